// What every subcommand of halyx-locale shares.
#ifndef HALYX_TOOLS_TOOL_HPP
#define HALYX_TOOLS_TOOL_HPP

#include <CLI/CLI.hpp>

#include <halyx/locale/localization_backend.hpp>

#include <functional>
#include <initializer_list>
#include <locale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

/// Exit statuses.
constexpr int ok = 0;
constexpr int findings = 1;  ///< the command ran, and found something wrong
constexpr int failure = 2;   ///< bad arguments or input

/// A failure the user can act on: one line on stderr, then the exit status
/// (2 unless the input itself was at fault, as for iconv's status 1).
class error : public std::runtime_error {
public:
    explicit error(const std::string& what, int status = failure) : std::runtime_error(what), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

/// "halyx-locale: MESSAGE" on standard error, for failures a command
/// reports and goes on after.
void report_error(const std::string& message);

/// A subcommand: registered with its options, run once parsed.
struct command {
    CLI::App* app;
    std::function<int()> run;
    /// Where its operands go: those after "--" are appended here unparsed,
    /// so that "-0.5" or "-file" is an operand (null: CLI11 sees "--").
    std::vector<std::string>* operands = nullptr;
};

/// How many of the command's last operands came after "--"; none of them
/// is ever taken for a locale.
void set_operands_after_double_dash(std::size_t n);
using command_factory = command (*)(CLI::App& parent);

command add_tour(CLI::App& parent);
command add_info(CLI::App& parent);
command add_format(CLI::App& parent);
command add_convert(CLI::App& parent);
command add_sort(CLI::App& parent);
command add_case(CLI::App& parent);
command add_translate(CLI::App& parent);
command add_calendar(CLI::App& parent);
command add_check_mo(CLI::App& parent);
command add_segment(CLI::App& parent);
command add_normalize(CLI::App& parent);

/// A C library locale_t, owned.
class c_locale {
public:
    /// Null when the C library does not know `name`.
    explicit c_locale(const std::string& name);
    ~c_locale();
    c_locale(const c_locale&) = delete;
    c_locale& operator=(const c_locale&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }
    /// nl_langinfo_l for this locale.
    std::string langinfo(int item) const;
    /// isblank_l for one byte.
    bool is_blank(int byte) const;
    /// isalnum_l for one byte, iswalnum_l for a wide character.
    bool is_alnum(int byte) const;
    bool is_wide_alnum(wchar_t c) const;
    /// isprint_l and toupper_l for one byte.
    bool is_print(int byte) const;
    int to_upper(int byte) const;
    /// strtold_l of `text`; `used` is the number of bytes it read (0: none).
    long double to_long_double(const std::string& text, std::size_t& used) const;
    /// The longest character of the locale's code set, in bytes (MB_CUR_MAX).
    std::size_t max_char_bytes() const;
    /// Whether the bytes are whole, valid characters of the code set.
    bool decodes(std::string_view text) const { return valid_prefix(text) == text.size(); }
    /// The length of the longest start of `text` made of whole, valid
    /// characters of the code set.
    std::size_t valid_prefix(std::string_view text) const;

private:
    void* handle_;
    bool utf8_ = false;
    bool single_byte_ = true;
};

/// The environment's locale as every POSIX tool finds it, each category from
/// LC_ALL, its own variable, then LANG: one name, or the categories' names
/// in setlocale's mixed form. For showing; the tool makes its locales from
/// an empty name, which the library reads the same way.
std::string environment_locale();

/// Whether an operand names a locale rather than a file or a value: "C",
/// "POSIX", C.codeset, language_COUNTRY[.codeset][@modifier], or a name the
/// C library knows.
bool looks_like_locale(const std::string& operand);

/// Whether the first of `operands` may be a locale: it came before "--"
/// and is not the name of an existing file.
bool may_be_locale(const std::vector<std::string>& operands);

/// Takes the first operand when it names a locale (looks_like_locale and
/// may_be_locale); otherwise "", the environment's locale.
std::string take_locale(std::vector<std::string>& operands);

/// A complete locale by name (empty: the environment's, each category its own,
/// falling back to "C" one by one as setlocale does); a name given must be
/// one the C library knows, else tool::error (the library itself would fall
/// back to "C").
/// Every category comes from `backend` (posix, std or icu; icu also takes
/// the names only ICU has data for). auto is posix where the C library has
/// the name, else icu with a line on standard error.
std::locale make_locale(const std::string& name, const std::string& backend = "posix");
/// Tells the user on standard error that `name` fell back to "C".
void warn_unavailable(const std::string& name);
/// The same, with the tool's own catalog for the tour's messages.
std::locale make_locale_with_catalog(const std::string& name, const std::string& backend = "posix");
/// A locale wholly made by the "icu" backend (empty name: the
/// environment's); tool::error naming `command` when the library was built
/// without it.
std::locale make_icu_locale(const std::string& name, const std::string& command);

/// --backend posix|std|icu|auto (default posix); icu is offered when it is built in.
void add_backend_option(CLI::App* app, std::string& backend);

/// A copy of the process-wide registry with every category routed to
/// `backend`; tool::error when this build lacks it.
halyx::locale::localization_backend_manager routed_to(const std::string& backend);

/// The encoding of the text a locale's facets write: the C library's code
/// set, which a name without one (de_DE@euro) still has.
std::string text_encoding(const std::string& name);

/// Where the tool's compiled catalogs are: beside the binary, or installed.
std::string catalog_directory();

/// Ends a subcommand's --help with examples, one command line each.
void add_examples(CLI::App* app, std::initializer_list<const char*> lines);

/// Text in `encoding` as UTF-8 (invalid bytes dropped), for the terminal.
std::string to_utf8(const std::string& text, const std::string& encoding);
std::string from_utf8(const std::string& text, const std::string& encoding);

/// Columns that UTF-8 text takes on a terminal (East Asian wide = 2).
std::size_t display_width(const std::string& utf8);

} // namespace tool

#endif
