// Calendar arithmetic: adding months, rolling fields, differences and the
// territory's first day of the week.
#include <halyx/locale.hpp>

#include <iostream>

namespace hl = halyx::locale;
namespace period = hl::period;

int main()
{
    hl::generator gen;
    const hl::calendar de(gen("de_DE.UTF-8"), "GMT"), us(gen("en_US.UTF-8"), "GMT");

    // Months count from zero: month(0) with day(31) is 31 January, and the printing code adds 1 to
    // turn the value back into the usual number.
    const hl::date_time jan31(period::year(2024) + period::month(0) + period::day(31) + period::hour(12), de);
    const hl::date_time plus_month = jan31 + period::month(1);
    std::cout << "31 January 2024 + 1 month: " << plus_month.get(period::day()) << '.'
              << plus_month.get(period::month()) + 1 << '.' << plus_month.get(period::year()) << '\n';
    const hl::date_time february(period::year(2024) + period::month(1) + period::day(10), de);
    // The maximum depends on the month and year held, not on the day: 2024 is a leap year, so
    // February has 29 days.
    std::cout << "days in February 2024: " << february.maximum(period::day()) << '\n';

    hl::date_time december(period::year(2024) + period::month(11) + period::day(15), de);
    // December is month 11, so one step wraps to month 0 and leaves the year at 2024.
    december <<= period::month(1);  // rolls within the year
    std::cout << "December rolled by one month: month " << december.get(period::month()) + 1 << " of "
              << december.get(period::year()) << '\n';

    const hl::date_time christmas(period::year(2024) + period::month(11) + period::day(25) + period::hour(12), de);
    // Both dates are at 12:00 GMT, so whole days separate them: day 360 of 2024 minus day 31 gives
    // 329.
    std::cout << "days from 31 January to Christmas: " << jan31.difference(christmas, period::day()) << '\n';
    std::cout << "first day of the week: de " << de.first_day_of_week() << ", us " << us.first_day_of_week()
              << " (1 = Sunday)\n";
}
