// Which case converter a posix locale gets. Case conversion itself is in
// the contract tables, run over every backend.
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <string>

namespace hl = halyx::locale;
using how = hl::converter_base::conversion_type;

namespace {

std::locale convert_locale(const std::string& name)
{
    hl::generator gen;
    gen.categories(hl::cat_convert);
    return gen(name);
}

TEST(posix_convert, code_set_spellings_that_select_utf8)
{
    HALYX_REQUIRE_LOCALE("de_DE.utf8");
    // Whatever the name's spelling, the C library reports the code set as UTF-8.
    for (const char* name : {"de_DE.utf8", "de_DE.UTF-8", "de_DE.Utf-8"}) {
        const std::locale cv_locale = convert_locale(name);
        const auto& cv = std::use_facet<hl::converter<char>>(cv_locale);
        const std::string e = "\xc3\xa9";
        EXPECT_EQ(cv.convert(how::to_upper_case, e.data(), e.data() + e.size()), "\xc3\x89") << name;
    }
}

} // namespace
