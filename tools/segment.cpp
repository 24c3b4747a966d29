// segment: text cut into characters, words, sentences or lines by the icu
// backend's boundary rules, one segment a line (or NUL-terminated).
#include "output.hpp"
#include "paragraphs.hpp"
#include "tool.hpp"

#include <halyx/locale/boundary.hpp>

#include <memory>
#include <sstream>

namespace tool {
namespace {

namespace hb = halyx::locale::boundary;

struct segment_options {
    std::vector<std::string> operands; // [NAME] [FILE...]
    bool chars = false, words = false, sentences = false, lines = false, nul = false;
    std::string kinds;
    std::string output = "-";
};

// Joins the rule bits of a comma-separated list: "number,letter" gives word_number | word_letter.
// Names must match exactly, without blanks, and an empty item as in "number,,letter" is refused.
hb::rule_type parse_kinds(const std::string& list)
{
    struct named {
        const char* name;
        hb::rule_type rule;
    };
    const named names[] = {{"number", hb::word_number}, {"letter", hb::word_letter}, {"kana", hb::word_kana},
                           {"ideographic", hb::word_ideographic}, {"none", hb::word_none}};
    hb::rule_type mask = 0;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        hb::rule_type rule = 0;
        for (const named& n : names)
            if (item == n.name)
                rule = n.rule;
        if (rule == 0)
            throw error("segment: --kind takes number, letter, kana, ideographic and none, not '" + item + "'");
        mask |= rule;
    }
    return mask;
}

bool ascii_alnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Where a long line may be cut so that the pieces' segments are the whole
// line's: characters break between two printable ASCII characters; words
// and line-break pieces after blanks between ASCII letters or digits (no
// rule looks across that). Sentences only end pieces at newlines: whether
// "Mr. Smith" ends one depends on the locale's abbreviations.
std::size_t cut_after_blanks(const std::string& text, std::size_t from)
{
    // Searches backwards for the latest cut, which leaves the least text pending. In "ab  cd" with
    // from 0, i stops at 5, where 'c' follows a blank, b goes back to 2, just after 'b', and the
    // result is 4, so the blanks stay with the first piece. Three characters are the least that
    // can match.
    for (std::size_t i = text.size(); i > from && i >= 3; --i) {
        if (!ascii_alnum(text[i - 1]) || text[i - 2] != ' ')
            continue;
        std::size_t b = i - 2;
        // The run of blanks may begin before from, in text searched earlier; only the character
        // after the cut has to be new.
        while (b > 0 && text[b - 1] == ' ')
            --b;
        // Punctuation before the blanks, as in "a, b", rules this place out, and the search goes
        // on further left.
        if (b > 0 && ascii_alnum(text[b - 1]))
            return i - 1;
    }
    return 0;
}

// Sentences get an empty cut_finder, which for_each_piece() tests before calling, so a line of any
// length is then held in memory until its newline.
cut_finder cut_for(hb::boundary_type type)
{
    switch (type) {
    case hb::boundary_type::character: return between_ascii;
    case hb::boundary_type::word:
    case hb::boundary_type::line: return cut_after_blanks;
    case hb::boundary_type::sentence: break;
    }
    return nullptr;
}

int run_segment(segment_options& o)
{
    // Each bool adds 0 or 1, so the sum rejects both a missing choice and a double one; the chain
    // below can then treat the last case as --lines.
    const int chosen = o.chars + o.words + o.sentences + o.lines;
    if (chosen != 1)
        throw error("segment: give exactly one of --chars, --words, --sentences, --lines");
    const hb::boundary_type type = o.chars ? hb::boundary_type::character
                                   : o.words ? hb::boundary_type::word
                                   : o.sentences ? hb::boundary_type::sentence
                                                 : hb::boundary_type::line;
    if (!o.kinds.empty() && type != hb::boundary_type::word)
        throw error("segment: --kind applies to --words only");
    // Without --kind all bits are set, so index.rule() can be called the same way in both cases.
    const hb::rule_type mask = o.kinds.empty() ? ~hb::rule_type(0) : parse_kinds(o.kinds);
    std::vector<std::string> operands = o.operands;
    const std::locale loc = make_icu_locale(take_locale(operands), "segment");
    const char end = o.nul ? '\0' : '\n';

    write_each_piece(
        operands, o.output,
        [&](const std::string& text, output& out) {
            // Boundaries are found for each piece by itself, which is right only because cut_for()
            // picks cuts that the chosen rules cannot see across.
            hb::segment_index<char> index(type, text, loc);
            index.rule(mask);
            for (const hb::segment<char>& s : index) {
                out.write(s.text());
                out.put(end);
            }
        },
        cut_for(type));
    return ok;
}

} // namespace

command add_segment(CLI::App& parent)
{
    // The options bind to fields of this object and are filled when the command line is parsed,
    // after this function has returned; the copy held by the returned lambda keeps it alive, as
    // the pointer to operands needs too.
    auto o = std::make_shared<segment_options>();
    CLI::App* app = parent.add_subcommand(
        "segment", "Cut text (in the locale's encoding) into user-perceived characters, words, sentences or "
                   "line-break pieces by the icu backend's rules, and print one segment a line.");
    app->add_option("operands", o->operands,
                    "[NAME] [FILE...]: the locale (default: the environment's) and the input files (default: "
                    "standard input; - is standard input)");
    app->add_flag("--chars", o->chars, "extended grapheme clusters");
    app->add_flag("--words", o->words, "words, numbers, and the spaces and punctuation between them");
    app->add_flag("--sentences", o->sentences, "sentences");
    app->add_flag("--lines", o->lines, "pieces between line-break opportunities");
    app->add_option("--kind", o->kinds,
                    "with --words, only these kinds, comma-separated: number, letter, kana, ideographic, none "
                    "(spaces and punctuation)");
    app->add_flag("-0,--null", o->nul, "end each segment with a NUL byte instead of a newline (exact for text "
                                       "that holds newlines)");
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output");
    add_examples(app, {"echo \"Don't stop at 3.14.\" | halyx-locale segment en_US.UTF-8 --words --kind letter,number",
                       "halyx-locale segment th_TH.UTF-8 --words < thai.txt",
                       "halyx-locale segment en_US.UTF-8 --sentences -0 book.txt | xargs -0 -n1 echo"});
    return {app, [o] { return run_segment(*o); }, &o->operands};
}

} // namespace tool
