// Helpers shared by the subcommands.
#include "tool.hpp"

#include <halyx/locale/category_names.hpp>

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/utf.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iostream>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tool {

// newlocale gives null for a name the C library does not have, and nothing is thrown here. handle_
// then stays null, and the other members test it before use, which lets a temporary c_locale serve
// as a test of whether a name exists.
c_locale::c_locale(const std::string& name)
    : handle_(newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0)))
{
    utf8_ = handle_ && langinfo(CODESET) == "UTF-8";
    // Comes after handle_ is set, since max_char_bytes() reads it. With no handle the answer is 1,
    // so valid_prefix tests handle_ before it looks at single_byte_.
    single_byte_ = max_char_bytes() == 1;
}

c_locale::~c_locale()
{
    // freelocale needs a locale object that newlocale really made.
    if (handle_)
        freelocale(static_cast<locale_t>(handle_));
}

std::string c_locale::langinfo(int item) const
{
    // The returned text belongs to the locale object, so it is copied into a string. text_encoding
    // depends on that, as it asks a temporary that is gone at the end of the statement.
    const char* s = handle_ ? nl_langinfo_l(static_cast<nl_item>(item), static_cast<locale_t>(handle_)) : nullptr;
    return s ? s : "";
}

void report_error(const std::string& message)
{
    std::cerr << "halyx-locale: " << message << '\n';
}

std::string environment_locale()
{
    return halyx::locale::category_names::from_environment().str();
}

// Accepts a name by its shape without asking the C library, so a well-formed name that is not
// installed still counts as a locale. Other spellings count when newlocale knows them.
bool looks_like_locale(const std::string& s)
{
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0)
        return true;
    // language_COUNTRY, then .codeset and @modifier in any spelling
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::size_t i = 0;
    while (i < s.size() && lower(s[i]))
        ++i;
    // For "de_DE.UTF-8", i is 2, s[2] is the underscore, D and E follow, and s[5] is the dot. The
    // test i + 3 <= s.size() comes before the indexing and keeps s[i + 2] in range.
    const bool shaped = i >= 2 && i <= 3 && i + 3 <= s.size() && s[i] == '_' && upper(s[i + 1]) &&
                        upper(s[i + 2]) && (i + 3 == s.size() || s[i + 3] == '.' || s[i + 3] == '@');
    if (shaped)
        return s.find_first_of("/ ") == std::string::npos;
    // Aliases and bare language names end up here. The empty string has to be refused first,
    // because newlocale reads "" as the environment's locale and would succeed.
    return !s.empty() && s.find('/') == std::string::npos && c_locale(s);
}

namespace {
// How many operands at the end of the list came after "--". It stays zero until
// set_operands_after_double_dash is called, so that call has to precede may_be_locale and
// take_locale.
std::size_t after_double_dash = 0;
} // namespace

void set_operands_after_double_dash(std::size_t n)
{
    after_double_dash = n;
}

bool may_be_locale(const std::vector<std::string>& operands)
{
    struct stat st {};
    // The first operand stood before "--" just when there are more operands than the count: with
    // two operands and a count of 1 it may be a locale, with a count of 2 it may not. An empty
    // list fails the same comparison, so front() is not reached. A name that stat finds is taken
    // as a file.
    return operands.size() > after_double_dash && stat(operands.front().c_str(), &st) != 0;
}

std::string take_locale(std::vector<std::string>& operands)
{
    if (!may_be_locale(operands) || !looks_like_locale(operands.front()))
        return std::string();
    std::string name = operands.front();
    // Removing the name leaves the file operands. The count after "--" stays right, since the
    // operand removed stood before it. When nothing is taken the list is untouched and the result
    // is empty, which make_locale reads as the environment's locale.
    operands.erase(operands.begin());
    return name;
}

void add_examples(CLI::App* app, std::initializer_list<const char*> lines)
{
    std::string text = "Examples:";
    for (const char* line : lines)
        text += std::string("\n  ") + line;
    app->footer(text);
}

bool c_locale::is_blank(int byte) const
{
    // As with the other byte tests here, the argument must be an unsigned char value or EOF; a
    // negative plain char has to be cast first. Without a locale the answer is false.
    return handle_ && isblank_l(byte, static_cast<locale_t>(handle_));
}

bool c_locale::is_alnum(int byte) const
{
    return handle_ && isalnum_l(byte, static_cast<locale_t>(handle_));
}

bool c_locale::is_print(int byte) const
{
    return handle_ && isprint_l(byte, static_cast<locale_t>(handle_));
}

int c_locale::to_upper(int byte) const
{
    return handle_ ? toupper_l(byte, static_cast<locale_t>(handle_)) : byte;
}

long double c_locale::to_long_double(const std::string& text, std::size_t& used) const
{
    char* end = nullptr;
    // The decimal separator is the locale's: where it is a comma, "1,5x" gives 1.5 and used is 3.
    // If no number starts the text, end stays at its beginning and used is 0. Without a handle,
    // strtold follows the current locale of the process.
    const long double x = handle_ ? strtold_l(text.c_str(), &end, static_cast<locale_t>(handle_))
                                  : std::strtold(text.c_str(), &end);
    used = static_cast<std::size_t>(end - text.c_str());
    return x;
}

bool c_locale::is_wide_alnum(wchar_t c) const
{
    return handle_ && iswalnum_l(static_cast<wint_t>(c), static_cast<locale_t>(handle_));
}

std::size_t c_locale::max_char_bytes() const
{
    if (!handle_)
        return 1;
    // MB_CUR_MAX takes no locale argument and reads the calling thread's current one, so this
    // locale is installed for the one reading and the previous one is put back.
    const locale_t previous = uselocale(static_cast<locale_t>(handle_));
    const std::size_t n = MB_CUR_MAX;
    uselocale(previous);
    return n;
}

// Returns the number of bytes before the first sequence that does not decode, or text.size() if
// all of it does. In UTF-8, "ab" followed by the byte 0xFF gives 2. Without a locale the result is
// 0.
std::size_t c_locale::valid_prefix(std::string_view text) const
{
    if (!handle_)
        return 0;
    if (utf8_) {
        for (auto p = text.begin(); p != text.end();) {
            if (static_cast<unsigned char>(*p) < 0x80) {
                ++p;
                continue;
            }
            // decode moves p forward, so the start of the sequence is kept to report where the bad
            // one begins, not where decoding gave up.
            const auto start = p;
            const auto cp = halyx::locale::utf::utf_traits<char>::decode(p, text.end());
            if (cp == halyx::locale::utf::illegal || cp == halyx::locale::utf::incomplete)
                return static_cast<std::size_t>(start - text.begin());
        }
        return text.size();
    }
    // Every byte is a character of a single-byte code set ("C" included,
    // whose C library decoder refuses bytes above 0x7F).
    if (single_byte_)
        return text.size();
    // mbrtowc also works in the thread's current locale. The loop below leaves by break and not by
    // return, so that the previous locale is restored on each way out.
    const locale_t previous = uselocale(static_cast<locale_t>(handle_));
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < text.size()) {
        // The result is -1 for an invalid sequence and -2 for one cut off by the end of the text.
        // Both end the prefix before that character.
        const std::size_t n = std::mbrtowc(nullptr, text.data() + at, text.size() - at, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2))
            break;
        // mbrtowc returns 0 for a NUL character, which still takes up one byte; adding 0 would
        // leave the loop at the same place for ever.
        at += n == 0 ? 1 : n;
    }
    uselocale(previous);
    return at;
}

halyx::locale::localization_backend_manager routed_to(const std::string& backend)
{
    halyx::locale::localization_backend_manager m = halyx::locale::localization_backend_manager::global();
    const std::vector<std::string> known = m.get_all_backends();
    const bool has_icu = std::find(known.begin(), known.end(), "icu") != known.end();
    // "auto" is not the name of a backend, so it is handled before the lookup below. If the
    // library was built without icu, it amounts to posix alone.
    if (backend == "auto") {
        // posix where the C library has the name, icu where only ICU does.
        m.select("posix", halyx::locale::cat_all);
        if (has_icu)
            m.fallback("icu");
        return m;
    }
    // The check in add_backend_option accepts "icu" whatever the build has; a backend that is not
    // built in is caught here.
    if (std::find(known.begin(), known.end(), backend) == known.end())
        throw error("unknown backend: " + backend + " (this build has posix, std" +
                    (std::find(known.begin(), known.end(), "icu") != known.end() ? ", icu)" : ")"));
    m.select(backend, halyx::locale::cat_all);
    return m;
}

void add_backend_option(CLI::App* app, std::string& backend)
{
    // CLI11 writes to backend while parsing, so the string must outlive the parse. No default is
    // set here: without the option it keeps what the caller put in it.
    app->add_option("--backend", backend,
                    "the backend every category comes from: posix (default), std, icu, or auto: posix where the C "
                    "library has the locale, icu where only ICU has it, saying so in one line on standard error")
        ->check(CLI::IsMember({"posix", "std", "icu", "auto"}));
}

std::locale make_locale(const std::string& requested, const std::string& backend)
{
    halyx::locale::generator gen(routed_to(backend));
    // The environment's names, each category its own, fall back to "C" one
    // by one as setlocale's do.
    if (requested.empty())
        return gen(requested);
    const std::string& name = requested;
    // The library falls back to "C" for names the C library lacks; a user
    // who typed a name wants to hear about it. ICU keywords in the variant
    // (@calendar=hebrew) are the icu backend's, not the C library's.
    const std::size_t at = name.find('@');
    // In "ar_SA.UTF-8@calendar=islamic" the '=' after '@' marks keywords, so the C library is
    // asked about "ar_SA.UTF-8". "de_DE@euro" has no '=' and is looked up whole.
    const bool keywords = at != std::string::npos && name.find('=', at) != std::string::npos;
    if (c_locale(keywords ? name.substr(0, at) : name))
        return gen(name);
    // icu serves the names ICU has data for, whatever the C library has.
    if (backend == "icu" || backend == "auto") {
        std::locale made = gen(name); // auto routes it all to icu, the C library lacking it
        // Getting a locale object back does not prove that the name was found, so the info facet
        // is asked. If it says no, control falls through to the error below.
        if (std::use_facet<halyx::locale::info>(made).available()) {
            if (backend == "auto")
                std::cerr << "halyx-locale: " << name << " is not available to the C library; using the icu backend\n";
            return made;
        }
    }
    throw error("unknown locale: " + name + " (not available to the C library; check LOCPATH or locale -a)");
}

void warn_unavailable(const std::string& name)
{
    std::cerr << "halyx-locale: warning: locale " << name << " is not available here; its numbers, dates, "
              << "collation and case follow \"C\" (generate it with localedef or locale-gen, or set LOCPATH)\n";
}

std::string text_encoding(const std::string& name)
{
    // An empty name means the environment's locale, as newlocale reads it. A name the C library
    // lacks gives an empty codeset and so ends as UTF-8.
    const std::string codeset = c_locale(name).langinfo(CODESET);
    return codeset.empty() ? "UTF-8" : codeset;
}

// Uses icu whatever --backend says, and fails early if the library was built without it. The name
// itself is not checked here as make_locale does; command is there for the error text.
std::locale make_icu_locale(const std::string& requested, const std::string& command)
{
    namespace hl = halyx::locale;
    const std::vector<std::string> built = hl::localization_backend_manager::global().get_all_backends();
    if (std::find(built.begin(), built.end(), "icu") == built.end())
        throw error(command + ": needs the icu backend, which this build of the library does not have");
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("icu");
    hl::generator gen(m);
    return gen(requested);
}

std::locale make_locale_with_catalog(const std::string& name, const std::string& backend)
{
    // The locale returned is dropped; the call matters for the errors it throws and for the notice
    // it prints when "auto" turns to icu. The locale with messages needs a generator that has its
    // path and domain before gen(name) runs.
    make_locale(name, backend);  // the same checks of the name and the backend
    halyx::locale::generator gen(routed_to(backend));
    gen.add_messages_path(catalog_directory());
    gen.add_messages_domain("halyx-locale");
    return gen(name);
}

std::string catalog_directory()
{
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", &exe[0], exe.size());
    // readlink cuts a long path without an error and adds no terminator. A result that fills the
    // buffer may therefore be cut short and is treated like a failure, which gives the relative
    // directory "locale".
    if (n <= 0 || static_cast<std::size_t>(n) >= exe.size())
        return "locale";
    exe.resize(static_cast<std::size_t>(n));
    const std::string dir = exe.substr(0, exe.rfind('/'));
    const std::string beside = dir + "/locale";
    // The German catalog is the probe for the whole directory. For /opt/bin/halyx-locale,
    // /opt/bin/locale is used if it holds that file; otherwise the result is
    // /opt/bin/../share/locale.
    if (access((beside + "/de/LC_MESSAGES/halyx-locale.mo").c_str(), R_OK) == 0)
        return beside;
    return dir + "/../share/locale";
}

std::string to_utf8(const std::string& text, const std::string& encoding)
{
    return halyx::locale::conv::to_utf<char>(text, encoding, halyx::locale::conv::skip_invalid);
}

std::string from_utf8(const std::string& text, const std::string& encoding)
{
    return halyx::locale::conv::from_utf<char>(text, encoding, halyx::locale::conv::skip_invalid);
}

// Counts terminal columns of UTF-8 text, decoding it by hand so that malformed bytes cannot stop
// it: a byte that starts no sequence counts as one column.
std::size_t display_width(const std::string& s)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the string is shortened, so the loop below does not
        // read past it.
        if (i + len > s.size())
            len = s.size() - i;
        // The mask strips the length bits of the lead byte. For C3 A9, len is 2 and the mask 0x1F,
        // leaving 3; shifting by 6 and adding 0x29 gives 0xE9.
        char32_t c = len == 1 ? b : (b & (0x7F >> len));
        for (std::size_t k = 1; k < len; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        if ((c >= 0x300 && c < 0x370) || c == 0x200B || (c >= 0xFE00 && c < 0xFE10))
            continue;  // combining marks take no column
        // East Asian and fullwidth ranges take two columns: U+65E5 lies between 0x2E80 and 0xA4CF
        // and adds 2.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

} // namespace tool
