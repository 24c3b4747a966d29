/*
 * Turns the category stored in the exception into a message that names it and lists the possible
 * causes.
 */
#include <halyx/locale/category_not_served.hpp>

namespace halyx {
namespace locale {

const char* category_not_served::what() const noexcept
{
// The argument must be a string literal: adjacent literals join at compile time, so what() hands
// out static text, allocates nothing and cannot throw.
#define HALYX_NOT_SERVED(name)                                                                                \
    "no facet of category " name " in this locale: it was generated without " name                            \
    ", or no backend serving " name " was selected for it, or it is not a locale this library generated"
    switch (category_) {
    case cat_convert: return HALYX_NOT_SERVED("cat_convert");
    case cat_collation: return HALYX_NOT_SERVED("cat_collation");
    case cat_formatting: return HALYX_NOT_SERVED("cat_formatting");
    case cat_parsing: return HALYX_NOT_SERVED("cat_parsing");
    case cat_message: return HALYX_NOT_SERVED("cat_message");
    case cat_codepage: return HALYX_NOT_SERVED("cat_codepage");
    case cat_boundary: return HALYX_NOT_SERVED("cat_boundary") " (the \"icu\" backend serves it)";
    case cat_calendar: return HALYX_NOT_SERVED("cat_calendar");
    case cat_information: return HALYX_NOT_SERVED("cat_information");
    // Reached by a value that is not exactly one of the bits above, such as two categories
    // combined in one mask.
    default: return "no facet of a category this locale was not generated with";
    }
#undef HALYX_NOT_SERVED
}

} // namespace locale
} // namespace halyx
