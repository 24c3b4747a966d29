// Sorting words in a locale's collation order, with sort keys for speed.
#include <halyx/locale.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace hl = halyx::locale;

int main()
{
    hl::generator gen;
    const std::locale de = gen("de_DE.UTF-8");
    std::vector<std::string> words{"Zürich", "Äpfel", "apple", "Zoo", "Öl", "Ofen", "été", "eagle"};

    std::vector<std::string> bytes = words;
    std::sort(bytes.begin(), bytes.end());
    std::sort(words.begin(), words.end(), hl::comparator<char>(de));
    std::cout << "in German:";
    for (const auto& w : words)
        std::cout << ' ' << w;
    std::cout << "\nas bytes: ";
    for (const auto& w : bytes)
        std::cout << ' ' << w;
    std::cout << '\n';

    // Many comparisons: build each key once, then compare keys as bytes.
    std::map<std::string, std::string> by_key;
    for (const auto& w : words)
        by_key[hl::sort_key(w, de)] = w;
    std::cout << "first by key: " << by_key.begin()->second << '\n';
    std::cout << "compare(Öl, Ofen) = " << hl::compare(std::string("Öl"), std::string("Ofen"), de) << '\n';
}
