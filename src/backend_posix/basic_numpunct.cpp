#include "backend_posix/basic_numpunct.hpp"

#include <climits>
#include <langinfo.h>

namespace halyx {
namespace locale {
namespace impl_posix {
namespace {

std::string text(nl_item item, locale_t lc)
{
    const char* s = nl_langinfo_l(item, lc);
    return s != nullptr ? std::string(s) : std::string();
}

} // namespace

basic_numpunct::basic_numpunct(locale_t lc)
    : grouping(text(GROUPING, lc)), thousands_sep(text(THOUSANDS_SEP, lc)), decimal_point(text(DECIMAL_POINT, lc))
{
    // localeconv reports a grouping that starts with CHAR_MAX ("no further
    // grouping") as no grouping at all.
    if (!grouping.empty() && (static_cast<unsigned char>(grouping[0]) == CHAR_MAX ||
                              static_cast<unsigned char>(grouping[0]) == UCHAR_MAX))
        grouping.clear();
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
