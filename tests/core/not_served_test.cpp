// The library's own lookups of its facets say which category a locale lacks.
#include <halyx/locale/boundary.hpp>
#include <halyx/locale/category_not_served.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/date_time.hpp>
#include <halyx/locale/format_parser.hpp>
#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace hl = halyx::locale;

namespace {

// Builds a "C" locale with all categories but the given one, so that a failing lookup can be put
// down to that category alone.
std::locale generated_without(hl::category_mask category)
{
    hl::generator gen;
    gen.categories(hl::cat_all & ~category);
    return gen("C");
}

// The cookie must have been a std::ios pointer when it became a void pointer, since it is cast
// back to exactly that type.
void imbue_stream(void* cookie, const std::locale& loc)
{
    static_cast<std::ios*>(cookie)->imbue(loc);
}

struct lookup {
    const char* what;
    // Wrapped in a function so that the throwing call runs inside the try block below and not
    // while the table is built.
    std::function<void()> use;
    hl::category_mask missing;
    const char* name;
};

TEST(category_not_served, names_the_category_the_locale_lacks)
{
    const lookup rows[] = {
        {"to_upper without cat_convert",
         [] { hl::to_upper(std::string("x"), generated_without(hl::cat_convert)); }, hl::cat_convert, "cat_convert"},
        {"wide to_lower of a locale not generated",
         [] { hl::to_lower(std::wstring(L"X"), std::locale::classic()); }, hl::cat_convert, "cat_convert"},
        {"segment_index through posix",
         [] { hl::boundary::segment_index<char>(hl::boundary::boundary_type::word, "a b", hl::generator()("C")); },
         hl::cat_boundary, "cat_boundary"},
        {"calendar without cat_calendar",
         [] { hl::calendar(generated_without(hl::cat_calendar), "GMT"); }, hl::cat_calendar, "cat_calendar"},
        {"date_time of a locale not generated",
         [] { hl::date_time(0.0, hl::calendar(std::locale::classic(), "GMT")); }, hl::cat_calendar, "cat_calendar"},
        {"format option locale= without cat_information",
         [] {
             std::ostringstream ss;
             ss.imbue(generated_without(hl::cat_information));
             // std::ios is a virtual base of the stream and may lie at another address, so the
             // pointer is converted before it loses its type.
             hl::details::format_parser p(ss, static_cast<std::ios*>(&ss), imbue_stream);
             p.set_one_flag("locale", "de_DE");
         },
         hl::cat_information, "cat_information"},
    };
    for (const lookup& r : rows) {
        SCOPED_TRACE(r.what);
        // An exception of another type is not caught here; it leaves the test, which GoogleTest
        // then reports as failed.
        try {
            r.use();
            ADD_FAILURE() << "no exception";
        } catch (const hl::category_not_served& e) {
            EXPECT_EQ(e.category(), r.missing);
            // The message has to contain the category's name; the rest of its wording is left
            // open.
            EXPECT_NE(std::string(e.what()).find(r.name), std::string::npos) << e.what();
        }
    }
}

} // namespace
