// case: text upper-, lower- or title-cased or case-folded in a locale,
// streamed: each block is cut after a byte below 0x30 (a newline, a blank,
// punctuation), which in every code set a locale can have ends a character
// and a word.
#include "input.hpp"
#include "output.hpp"
#include "tool.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding_errors.hpp>

#include <memory>

namespace tool {
namespace {

namespace hl = halyx::locale;

struct case_options {
    std::vector<std::string> operands;  // [NAME] MODE [FILE...]
    std::string output = "-";
    std::string backend = "posix";
};

struct mode {
    const char* name;
    hl::converter_base::conversion_type how;
};

const mode modes[] = {
    {"upper", hl::converter_base::to_upper_case},
    {"lower", hl::converter_base::to_lower_case},
    {"fold", hl::converter_base::to_lower_case_alt},
    {"title", hl::converter_base::to_title_case},
};

const mode* find_mode(const std::string& s)
{
    for (const mode& m : modes)
        if (s == m.name)
            return &m;
    return nullptr;
}

bool is_mode(const std::string& s)
{
    return find_mode(s) != nullptr;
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
        throw error("case: MODE is required (upper, lower, fold or title)");
    const mode* m = find_mode(operands.front());
    if (m == nullptr)
        throw error("case: MODE must be upper, lower, fold or title, not " + operands.front());
    operands.erase(operands.begin());
    // The other backends would return the text unchanged.
    if (m->how == hl::converter_base::to_title_case && o.backend != "icu")
        throw error("case: title needs --backend icu (the " + o.backend + " backend has no title case)");

    const std::locale loc = make_locale(name, o.backend);
    const auto& converter = std::use_facet<hl::converter<char>>(loc);
    output_choice target(o.output);
    output& out = target.get();
    auto convert = [&](const std::string& text) {
        try {
            out.write(converter.convert(m->how, text.data(), text.data() + text.size()));
        } catch (const hl::conv::conversion_error&) {
            throw error("case: the input is not valid text in the encoding of " + name);
        }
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
    CLI::App* app = parent.add_subcommand("case", "Upper-, lower- or title-case or case-fold text in a locale (text "
                                                  "in the locale's encoding), from FILEs or standard input.");
    app->add_option("operands", o->operands,
                    "[NAME] MODE [FILE...]: the locale (default: the environment's); upper, lower, fold (lower case "
                    "in posix and std) or title (--backend icu); and the input files (default: standard input; - is "
                    "standard input)")
        ->required();
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output");
    add_backend_option(app, o->backend);
    add_examples(app, {"halyx-locale case tr_TR.UTF-8 upper < text", "halyx-locale case de_DE.UTF-8 lower -o out.txt in.txt",
                       "echo 'straße' | halyx-locale case de_DE.UTF-8 upper --backend icu",
                       "echo 'hello wORLD' | halyx-locale case en_US.UTF-8 title --backend icu"});
    return {app, [o] { return run_case(*o); }};
}

} // namespace tool
