// normalize: text in a Unicode normalization form, through the icu
// backend's converter facet, streamed.
#include "output.hpp"
#include "paragraphs.hpp"
#include "tool.hpp"

#include <halyx/locale/conversion.hpp>

#include <memory>

namespace tool {
namespace {

namespace hl = halyx::locale;

struct normalize_options {
    std::vector<std::string> operands; // [NAME] [FILE...]
    bool nfc = false, nfd = false, nfkc = false, nfkd = false;
    std::string output = "-";
};

int run_normalize(normalize_options& o)
{
    if (o.nfc + o.nfd + o.nfkc + o.nfkd != 1)
        throw error("normalize: give exactly one of --nfc, --nfd, --nfkc, --nfkd");
    const auto form = o.nfc ? hl::converter_base::norm_nfc
                      : o.nfd ? hl::converter_base::norm_nfd
                      : o.nfkc ? hl::converter_base::norm_nfkc
                               : hl::converter_base::norm_nfkd;
    std::vector<std::string> operands = o.operands;
    const std::locale loc = make_icu_locale(take_locale(operands), "normalize");
    // A newline, and an ASCII character after another, start a new
    // combining sequence in every form (no ASCII character composes with
    // what precedes it), so each piece normalizes as it would inside the
    // whole text.
    write_each_piece(
        operands, o.output, [&](const std::string& text, output& out) { out.write(hl::normalize(text, form, loc)); },
        between_ascii);
    return ok;
}

} // namespace

command add_normalize(CLI::App& parent)
{
    auto o = std::make_shared<normalize_options>();
    CLI::App* app = parent.add_subcommand(
        "normalize", "Write text (in the locale's encoding) in a Unicode normalization form, through the icu "
                     "backend.");
    app->add_option("operands", o->operands,
                    "[NAME] [FILE...]: the locale (default: the environment's) and the input files (default: "
                    "standard input; - is standard input)");
    app->add_flag("--nfc", o->nfc, "canonical composition");
    app->add_flag("--nfd", o->nfd, "canonical decomposition");
    app->add_flag("--nfkc", o->nfkc, "compatibility composition");
    app->add_flag("--nfkd", o->nfkd, "compatibility decomposition");
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output");
    add_examples(app, {"printf 'e\\xcc\\x81' | halyx-locale normalize en_US.UTF-8 --nfc | od -c",
                       "halyx-locale normalize de_DE.UTF-8 --nfkd -o plain.txt fancy.txt"});
    return {app, [o] { return run_normalize(*o); }, &o->operands};
}

} // namespace tool
