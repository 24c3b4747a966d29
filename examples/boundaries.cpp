// Words, sentences and line-break opportunities of a text, through the icu
// backend (the only one that cuts text). A library built without ICU has no
// boundaries to offer: the example says so and succeeds.
#include <halyx/locale.hpp>

#include <iostream>
#include <string>

namespace hl = halyx::locale;

int main()
{
#if HALYX_LOCALE_HAS_ICU
    namespace hb = halyx::locale::boundary;
    hl::localization_backend_manager backends = hl::localization_backend_manager::global();
    backends.select("icu", hl::cat_boundary);
    const std::locale loc = hl::generator(backends)("en_US.UTF-8");
    const std::string text = "Don't stop: Mr. Smith paid 3.14 \u20ac. Then he left.";

    hb::segment_index<char> words(hb::boundary_type::word, text, loc);
    words.rule(hb::word_letter | hb::word_number);  // no spaces, no punctuation
    std::cout << "words:";
    for (const hb::segment<char>& w : words)
        std::cout << " [" << w.str() << ']';
    std::cout << '\n';

    // "Mr." does not end an English sentence.
    std::cout << "sentences:";
    for (const hb::segment<char>& s : hb::segment_index<char>(hb::boundary_type::sentence, text, loc))
        std::cout << " [" << s.str() << ']';
    std::cout << '\n';

    std::cout << "a line may break after byte";
    for (const hb::segment<char>& piece : hb::segment_index<char>(hb::boundary_type::line, text, loc))
        std::cout << ' ' << piece.offset() + piece.length();
    std::cout << '\n';
#else
    std::cout << "this halyx-locale was built without the icu backend: no text boundaries\n";
#endif
}
