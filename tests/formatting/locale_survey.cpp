// Runs the number and currency round trips over the locales named on the
// command line (under LOCPATH) and prints every problem; exit status 1 when
// there is one. scripts/survey_locales.sh runs it over every glibc locale.
//   locale_survey [--numbers] [--currency] NAME...
#include "locale_round_trips.hpp"

#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    bool numbers = false, currency = false;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        numbers = numbers || std::strcmp(argv[first], "--numbers") == 0;
        currency = currency || std::strcmp(argv[first], "--currency") == 0;
    }
    if (!numbers && !currency)
        numbers = currency = true;
    int bad_locales = 0;
    for (int i = first; i < argc; ++i) {
        for (const char* backend : {"posix", "std"}) {
            std::vector<std::string> problems;
            try {
                if (numbers)
                    problems = halyx_test::number_problems(backend, argv[i]);
                if (currency)
                    for (const std::string& p : halyx_test::currency_problems(backend, argv[i]))
                        problems.push_back(p);
            } catch (const std::exception& e) {
                problems.push_back(std::string("exception: ") + e.what());
            }
            for (const std::string& p : problems)
                std::cout << argv[i] << ' ' << backend << ": " << p << '\n';
            bad_locales += !problems.empty();
        }
    }
    std::cout << (argc - first) << " locales, " << bad_locales << " locale/backend pairs with problems\n";
    return bad_locales == 0 ? 0 : 1;
}
