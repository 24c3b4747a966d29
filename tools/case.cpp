// case: text upper- or lower-cased in a locale, streamed: each block is cut
// after a byte below 0x30 (a newline, a blank, punctuation), which in every
// code set a locale can have ends a character and a word.
#include "input.hpp"
#include "output.hpp"
#include "tool.hpp"

#include <halyx/locale/conversion.hpp>

#include <memory>

namespace tool {
namespace {

struct case_options {
    std::vector<std::string> operands;  // [NAME] MODE [FILE...]
    std::string output = "-";
};

bool is_mode(const std::string& s)
{
    return s == "upper" || s == "lower";
}

// Where the converted part of `text` may end: after the last newline, else
// after the last byte below 0x30, else nowhere (0). Bytes before `from`
// hold neither.
std::size_t safe_end(const std::string& text, std::size_t from)
{
    for (std::size_t i = text.size(); i > from; --i)
        if (text[i - 1] == '\n')
            return i;
    for (std::size_t i = text.size(); i > from; --i)
        if (static_cast<unsigned char>(text[i - 1]) < 0x30)
            return i;
    return 0;
}

int run_case(case_options& o)
{
    std::vector<std::string> operands = o.operands;
    const std::string name =
        !operands.empty() && !is_mode(operands.front()) ? operands.front() : environment_locale();
    if (!operands.empty() && !is_mode(operands.front()))
        operands.erase(operands.begin());
    if (operands.empty())
        throw error("case: MODE is required (upper or lower)");
    if (!is_mode(operands.front()))
        throw error("case: MODE must be upper or lower, not " + operands.front());
    const bool upper = operands.front() == "upper";
    operands.erase(operands.begin());

    const std::locale loc = make_locale(name);
    output_choice target(o.output);
    output& out = target.get();
    auto convert = [&](const std::string& text) {
        out.write(upper ? halyx::locale::to_upper(text, loc) : halyx::locale::to_lower(text, loc));
    };
    std::string pending;
    std::vector<char> block(1 << 16);
    for (const std::string& path : operands_or_stdin(operands)) {
        input in(path);
        for (std::size_t n; (n = in.read(block.data(), block.size())) > 0;) {
            const std::size_t from = pending.size();
            pending.append(block.data(), n);
            const std::size_t end = safe_end(pending, from);
            if (end == 0)
                continue;
            convert(pending.substr(0, end));
            pending.erase(0, end);
        }
    }
    if (!pending.empty())
        convert(pending);
    target.close();
    return ok;
}

} // namespace

command add_case(CLI::App& parent)
{
    auto o = std::make_shared<case_options>();
    CLI::App* app = parent.add_subcommand("case", "Upper- or lower-case text in a locale (text in the locale's "
                                                  "encoding), from FILEs or standard input.");
    app->add_option("operands", o->operands,
                    "[NAME] MODE [FILE...]: the locale (default: the environment's), upper or lower, and the input "
                    "files (default: standard input; - is standard input)")
        ->required();
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output");
    add_examples(app, {"halyx-locale case tr_TR.UTF-8 upper < text", "halyx-locale case de_DE.UTF-8 lower -o out.txt in.txt",
                       "echo 'straße' | LC_ALL=de_DE.UTF-8 halyx-locale case upper"});
    return {app, [o] { return run_case(*o); }};
}

} // namespace tool
