// case: text upper-, lower- or title-cased or case-folded in a locale,
// streamed in blocks cut only where the result cannot depend on the cut.
// Bytes that are not valid text pass through unchanged, as tr and sed
// leave them.
#include "input.hpp"
#include "output.hpp"
#include "tool.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding_errors.hpp>

#include <algorithm>
#include <memory>

namespace tool {
namespace {

namespace hl = halyx::locale;

struct case_options {
    std::vector<std::string> operands;  // [NAME] MODE [FILE...]
    std::string output = "-";
    std::string backend = "posix";
    bool strict = false;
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

// Where a block may be cut so that converting the parts gives what
// converting the whole would: after the last newline; else after a blank
// followed by a visible ASCII byte (a blank is neither cased nor ignored by
// case rules, and ends a word in every locale's word rules); else, for
// modes that work on characters rather than words, between two ASCII
// letters or digits. In every code set a locale can have these bytes are
// whole characters. 0: nowhere in text[from, end).
std::size_t safe_end(const std::string& text, std::size_t from, bool words)
{
    for (std::size_t i = text.size(); i > from; --i)
        if (text[i - 1] == '\n')
            return i;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto visible = [](char c) { return c > ' ' && c < 0x7F; };
    auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const std::size_t low = from > 0 ? from - 1 : 0;
    for (std::size_t i = text.size(); i > low + 1; --i)
        if (blank(text[i - 2]) && visible(text[i - 1]))
            return i - 1;
    if (!words)
        for (std::size_t i = text.size(); i > low + 1; --i)
            if (alnum(text[i - 2]) && alnum(text[i - 1]))
                return i - 1;
    return 0;
}

// Converts pieces of one input, keeping bytes that are not valid text in
// the locale's code set as they are; remembers where the first was.
class case_writer {
public:
    case_writer(const hl::converter<char>& converter, hl::converter_base::conversion_type how, const c_locale& c)
        : converter_(converter), how_(how), c_(c)
    {}

    void start(const std::string& name)
    {
        name_ = name;
        line_ = 1;
        offset_ = 0;
        first_invalid_.clear();
    }

    void piece(const std::string& text, std::string& out)
    {
        std::string_view rest(text);
        while (!rest.empty()) {
            const std::size_t valid = c_.valid_prefix(rest);
            convert(rest.substr(0, valid), out);
            advance(rest.substr(0, valid));
            rest.remove_prefix(valid);
            if (rest.empty())
                break;
            invalid(rest.substr(0, 1), out);
            rest.remove_prefix(1);
        }
    }

    /// "FILE: line L, byte B" of the first invalid byte, or empty.
    const std::string& first_invalid() const { return first_invalid_; }

private:
    void convert(std::string_view text, std::string& out)
    {
        if (text.empty())
            return;
        try {
            out += converter_.convert(how_, text.data(), text.data() + text.size());
        } catch (const hl::conv::conversion_error&) {
            // what the code set's decoder took, the backend did not: kept too
            invalid(text, out);
        }
    }

    void invalid(std::string_view bytes, std::string& out)
    {
        if (first_invalid_.empty())
            first_invalid_ = name_ + ": line " + std::to_string(line_) + ", byte " + std::to_string(offset_);
        out.append(bytes.data(), bytes.size());
        advance(bytes);
    }

    void advance(std::string_view text)
    {
        line_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        offset_ += text.size();
    }

    const hl::converter<char>& converter_;
    hl::converter_base::conversion_type how_;
    const c_locale& c_;
    std::string name_;
    std::size_t line_ = 1, offset_ = 0;
    std::string first_invalid_;
};

int run_case(case_options& o)
{
    std::vector<std::string> operands = o.operands;
    // [NAME] MODE: a first operand that is not a mode is the locale.
    const bool named = may_be_locale(operands) && !is_mode(operands.front());
    // Empty: the environment's names, each category its own.
    const std::string name = named ? operands.front() : std::string();
    if (named)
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
    const c_locale c(name);
    const std::string encoding = text_encoding(name);
    case_writer writer(std::use_facet<hl::converter<char>>(loc), m->how, c);
    output_choice target(o.output);
    output& out = target.get();
    // --strict writes nothing unless every input is valid text.
    std::string held, converted;
    auto emit = [&](const std::string& text) {
        converted.clear();
        writer.piece(text, converted);
        if (o.strict && !writer.first_invalid().empty())
            throw error(writer.first_invalid() + ": not valid " + encoding + " text");
        if (o.strict)
            held += converted;
        else
            out.write(converted);
    };
    const bool words = m->how == hl::converter_base::to_title_case;
    int status = ok;
    std::string pending;
    std::vector<char> block(1 << 16);
    for (const std::string& path : operands_or_stdin(operands)) {
        try {
            input in(path);
            writer.start(in.name());
            for (std::size_t n; (n = in.read(block.data(), block.size())) > 0;) {
                const std::size_t from = pending.size();
                pending.append(block.data(), n);
                const std::size_t end = safe_end(pending, from, words);
                if (end == 0)
                    continue;
                emit(pending.substr(0, end));
                pending.erase(0, end);
            }
            if (!pending.empty())
                emit(pending);
            pending.clear();
        } catch (const input_error& e) {
            if (o.strict)
                throw;
            report_error(e.what());
            status = findings;
            pending.clear();
            continue;
        }
        if (!writer.first_invalid().empty()) {
            report_error("warning: " + writer.first_invalid() + ": not valid " + encoding +
                         " text; such bytes are written unchanged");
            status = findings;
        }
    }
    out.write(held);
    target.close();
    return status;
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
                    "standard input)");
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output");
    app->add_flag("--strict", o->strict,
                  "refuse input that is not valid text in the locale's encoding (exit status 2, no output) "
                  "instead of writing such bytes unchanged with a warning (exit status 1)");
    add_backend_option(app, o->backend);
    add_examples(app, {"halyx-locale case tr_TR.UTF-8 upper < text", "halyx-locale case de_DE.UTF-8 lower -o out.txt in.txt",
                       "echo 'straße' | halyx-locale case de_DE.UTF-8 upper --backend icu",
                       "echo 'hello wORLD' | halyx-locale case en_US.UTF-8 title --backend icu"});
    return {app, [o] { return run_case(*o); }, &o->operands};
}

} // namespace tool
