#include "calendar/gregorian_tables.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace halyx {
namespace locale {
namespace util {
namespace gregorian {
namespace {

constexpr int month_lengths[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

constexpr int days_before_month[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// Sorted byte-wise: searched with std::lower_bound over strcmp.
constexpr const char* saturday_first[] = {
    "AE", "AF", "BH", "DJ", "DZ", "EG", "ER", "ET", "IQ", "IR", "JO", "KE",
    "KW", "LY", "MA", "OM", "QA", "SA", "SD", "SO", "SY", "TN", "YE",
};

constexpr const char* sunday_first[] = {
    "AR", "AS", "AZ", "BW", "CA", "CN", "FO", "GE", "GL", "GU", "HK", "IL",
    "IN", "JM", "JP", "KG", "KR", "LA", "MH", "MN", "MO", "MP", "MT", "NZ",
    "PH", "PK", "SG", "TH", "TT", "TW", "UM", "US", "UZ", "VI", "ZW",
};

// Territories whose first week needs four days of the new year; the rest
// count the week that holds 1 January.
constexpr const char* four_day_first_week[] = {
    "AD", "AN", "AT", "AX", "BE", "BG", "CH", "CZ", "DE", "DK", "EE", "ES", "FI", "FJ", "FO",
    "FR", "GB", "GF", "GG", "GI", "GP", "GR", "HU", "IE", "IM", "IS", "IT", "JE", "LI", "LT",
    "LU", "MC", "MQ", "NL", "NO", "PL", "PT", "RE", "RU", "SE", "SJ", "SK", "SM", "VA",
};

template<std::size_t N>
bool contains(const char* const (&list)[N], const char* code)
{
    const auto less = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
    const auto it = std::lower_bound(std::begin(list), std::end(list), code, less);
    return it != std::end(list) && std::strcmp(*it, code) == 0;
}

// Division rounding toward minus infinity, so that years before 1 count right.
std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t days_from_year_0(std::int64_t year)
{
    const std::int64_t y = year - 1;
    return 365 * y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
}

} // namespace

int days_in_month(bool leap, int month)
{
    return month_lengths[leap ? 1 : 0][month];
}

int days_from_1jan(bool leap, int month)
{
    return days_before_month[leap ? 1 : 0][month];
}

std::int64_t days_from_1970(std::int64_t year)
{
    static const std::int64_t epoch = days_from_year_0(1970);
    return days_from_year_0(year) - epoch;
}

int first_day_of_week(const char* territory)
{
    if (std::strcmp(territory, "MV") == 0)
        return 5;
    if (contains(saturday_first, territory))
        return 6;
    if (contains(sunday_first, territory))
        return 0;
    return 1;
}

int minimal_days_in_first_week(const char* territory)
{
    // No territory at all: ISO 8601's weeks, as its Monday start suggests.
    return *territory == '\0' || contains(four_day_first_week, territory) ? 4 : 1;
}

} // namespace gregorian
} // namespace util
} // namespace locale
} // namespace halyx
