// sort: lines in a locale's collation order, with the same output bytes as
// sort(1) in that locale, faster and in less memory (see line_sorter.hpp).
#include "input.hpp"
#include "line_merge.hpp"
#include "line_sorter.hpp"
#include "sort_ordering.hpp"
#include "output.hpp"
#include "progress.hpp"
#include "tool.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/utf.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <langinfo.h>
#include <sys/resource.h>

namespace tool {
namespace {

struct sort_options {
    std::vector<std::string> operands;  // [NAME] [FILE...]
    std::string output = "-";
    bool unique = false;
    bool zero = false;
    bool stable = false;
    bool merge = false;
    bool check = false, quiet_check = false;
    std::size_t parallel = 0;  // 0: as many threads as help
    key_options global;        // -b -d -f -g -h -i -M -n -r -V
    std::vector<std::string> keys;
    std::string separator;
    std::string memory;
    // Tells -S with an empty argument, which parse_memory() refuses, from no -S at all, which
    // takes default_memory().
    bool memory_given = false;
    std::string temporary_directory;
    std::string backend = "posix";
    std::string level;  // empty: the locale's standard order
};

namespace hl = halyx::locale;

hl::collator_base::level_type level_named(const std::string& name)
{
    const char* const names[] = {"primary", "secondary", "tertiary", "quaternary", "identical"};
    // The position in names is cast to the level, so the order here must follow the values of
    // level_type, starting from 0.
    for (int i = 0; i < 5; ++i)
        if (name == names[i])
            return static_cast<hl::collator_base::level_type>(i);
    throw error("sort: --level must be primary, secondary, tertiary, quaternary or identical, not " + name);
}

// /proc/meminfo's field in bytes, or 0.
double meminfo(const char* field)
{
    std::ifstream f("/proc/meminfo");
    std::string name;
    double kib = 0;
    std::string unit;
    // Names in /proc/meminfo end in a colon, and callers pass it too. Reading stops at the first
    // line without a unit, since the next line's name is then taken as the unit and a number is
    // missing after it; MemTotal and MemAvailable come before such lines.
    while (f >> name >> kib >> unit)
        if (name == field)
            return kib * 1024;
    return 0;
}

// As sort(1) chooses its buffer: half the address-space and data limits,
// no more than the available memory or an eighth of all, whichever is more.
std::size_t default_memory()
{
    // Stands for no limit. With 16 GiB in all, 1 GiB available and no limits the result is 2 GiB,
    // an eighth of the total; an address-space limit of 2 GiB lowers it to 1 GiB.
    double size = 1e18;
    for (int resource : {RLIMIT_DATA, RLIMIT_AS}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            size = std::min(size, static_cast<double>(limit.rlim_cur));
    }
    size /= 2;
    const double memory = std::max(meminfo("MemAvailable:"), meminfo("MemTotal:") / 8);
    if (memory > 0)
        size = std::min(size, memory);
    return static_cast<std::size_t>(std::max(size, 1024.0 * 1024));
}

// SIZE as sort -S takes it, and nothing else: optional blanks and '+', a
// decimal whole number, then at most one of b, K (the default), M, G, T,
// P, E, Z, Y (k, m, g, t too) or %; with sort(1)'s three messages.
std::size_t parse_memory(const std::string& text)
{
    const std::string quoted = "'" + text + "'";
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    const std::size_t digits = at;
    unsigned long long n = 0;
    bool overflow = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const unsigned d = static_cast<unsigned>(text[at] - '0');
        // Tested before the multiplication, which would wrap: after 1844674407370955161 a 5 still
        // fits in 64 bits and a 6 does not. The flag stays set while the remaining digits are
        // passed over, so that the suffix is still found.
        overflow = overflow || n > (~0ULL - d) / 10;
        n = n * 10 + d;
    }
    if (at == digits)
        throw error("sort: invalid -S argument " + quoted);
    const std::string suffix = text.substr(at);
    // A number too large by itself is reported as such, but with anything after it the message
    // below about the suffix is used.
    if (overflow && suffix.empty())
        throw error("sort: -S argument " + quoted + " too large");
    // The index of a letter is its power of 1024: b is 0, K 1, M 2. So "10" gives 10240 bytes,
    // "10b" gives 10 and "2M" 2097152.
    static const std::string units = "bKMGTPEZY";
    std::size_t power = 1;  // of 1024
    bool percent = false;
    if (suffix.size() > 1 || overflow)
        throw error("sort: invalid suffix in -S argument " + quoted);
    if (suffix == "%") {
        percent = true;
    } else if (!suffix.empty()) {
        const char c = suffix[0];
        // Only k, m, g and t are accepted in lower case; B or p is not found in units and is
        // refused.
        const std::size_t u = units.find(c == 'k' || c == 'm' || c == 'g' || c == 't'
                                             ? static_cast<char>(c - 'a' + 'A') : c);
        if (u == std::string::npos)
            throw error("sort: invalid suffix in -S argument " + quoted);
        power = u;
    }
    if (percent) {
        // Computed as a double and capped at 1e18, because converting a double beyond the range of
        // size_t is undefined. Percentages above 100 are accepted, and an unreadable MemTotal
        // gives 0.
        const double bytes = meminfo("MemTotal:") * static_cast<double>(n) / 100;
        return static_cast<std::size_t>(std::min(bytes, 1e18));
    }
    for (std::size_t i = 0; i < power; ++i) {
        // For "16E" n is 2^54 before the sixth step, one more than this bound, so it is refused;
        // "15E" passes.
        if (n > ~0ULL / 1024)
            throw error("sort: -S argument " + quoted + " too large");
        n *= 1024;
    }
    return static_cast<std::size_t>(n);
}

std::string temporary_directory(const std::string& given)
{
    if (!given.empty())
        return given;
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp && *tmp ? tmp : "/tmp";
}

// Checks the options, fills a sort_settings and passes it to checking, merging or sorting. The
// settings hold pointers to the locale's facet and to tables, and a lambda that refers to c and
// alnum, so these locals must outlive every use of s.
int run_sort(const sort_options& o)
{
    std::vector<std::string> files = o.operands;
    const bool by_level = !o.level.empty();
    if (by_level && o.backend != "icu")
        throw error("sort: --level needs --backend icu (the " + o.backend + " backend has one collation strength)");
    const std::string name = take_locale(files);
    const std::locale loc = make_locale(name, o.backend);

    sort_settings s;
    s.collate = &std::use_facet<std::collate<char>>(loc);
    if (by_level) {
        s.levels = &hl::details::level_collator<char>(loc);
        s.level = level_named(o.level);
    }
    s.delimiter = o.zero ? '\0' : '\n';
    s.reverse = o.global.reverse;
    s.stable = o.stable;
    s.unique = o.unique;
    s.memory = o.memory_given ? parse_memory(o.memory) : default_memory();
    s.temporary_directory = temporary_directory(o.temporary_directory);
    // The two characters \0 stand for a NUL byte, which a command-line argument cannot contain.
    if (!o.separator.empty() && o.separator.size() != 1 && o.separator != "\\0")
        throw error("sort: the -t separator must be one byte, not " + o.separator);
    const std::string clash = o.global.incompatible();
    if (!clash.empty())
        throw error(clash);
    const c_locale c(name);
    const ordering_tables tables(c);
    for (const std::string& k : o.keys)
        s.keys.emplace_back(k, o.global);
    // Without -k, ordering letters apply to the whole line (-r alone
    // reverses the whole order anyway).
    if (s.keys.empty() && o.global.any() && !(o.global.plain() && !o.global.skip_start_blanks))
        s.keys.emplace_back(o.global);
    // Runs after the whole-line key is added, so that it gets the separator and blanks too.
    for (key_field& key : s.keys) {
        if (!o.separator.empty())
            key.separator(o.separator == "\\0" ? 0 : static_cast<unsigned char>(o.separator[0]));
        // Blanks as sort(1) finds them: the locale's, and the newline.
        key.blanks(tables.blanks());
    }
    // One plain key (or none) gets compact keys; anything else is compared
    // key by key.
    const bool plain = s.keys.empty() || (s.keys.size() == 1 && s.keys[0].options().plain() &&
                                         s.keys[0].options().reverse == o.global.reverse);
    if (!plain)
        s.ordering = &tables;
    s.threads = o.parallel > 0 ? o.parallel : 8;

    const bool utf8 = c.langinfo(CODESET) == "UTF-8";
    const bool single_byte = c.max_char_bytes() == 1;
    std::array<bool, 256> alnum{};
    // In a multibyte code set a byte from 0x80 up is only part of a character, so it is never
    // marked there; in a single-byte one the locale is asked about all 256.
    for (int b = 0; b < 256; ++b)
        alnum[static_cast<std::size_t>(b)] = (b < 0x80 || single_byte) && c.is_alnum(b);
    // Sorts text into three classes: invalid, valid, and alphanumeric when every character is a
    // letter or digit. The answer starts as alphanumeric and is only ever lowered, so empty UTF-8
    // or single-byte text comes out alphanumeric.
    s.classify = [&c, &alnum, utf8, single_byte](std::string_view text) {
        auto kind = sort_settings::alphanumeric;
        if (!utf8 && !single_byte) {
            // Other multibyte code sets: valid when the C library decodes it.
            if (!c.decodes(text))
                return sort_settings::invalid;
            // A byte from 0x80 up is unmarked in alnum, so text holding one counts as valid at
            // most, even if it belongs to a letter.
            for (const char ch : text)
                if (!alnum[static_cast<unsigned char>(ch)])
                    return sort_settings::valid;
            return kind;
        }
        for (auto p = text.begin(); p != text.end();) {
            const auto b = static_cast<unsigned char>(*p);
            // Single-byte text and ASCII are settled by table, a byte at a time. In UTF-8 the
            // bytes C3 A9 go on to decode(), which moves p past both and gives U+00E9.
            if (alnum[b] || b < 0x80 || !utf8) {
                // The loop goes on after this, as a later byte may still make the text invalid.
                if (!alnum[b])
                    kind = sort_settings::valid;
                ++p;
                continue;
            }
            const auto cp = halyx::locale::utf::utf_traits<char>::decode(p, text.end());
            if (cp == halyx::locale::utf::illegal || cp == halyx::locale::utf::incomplete)
                return sort_settings::invalid;
            if (!c.is_wide_alnum(static_cast<wchar_t>(cp)))
                kind = sort_settings::valid;
        }
        return kind;
    };

    // Checking takes precedence over merging, and neither writes through the target below; -o is
    // not consulted when checking.
    if (o.check || o.quiet_check)
        return check_order(s, files, o.quiet_check);
    if (o.merge)
        return merge_inputs(s, files, o.output);
    line_sorter sorter(s);
    progress shown("sort: reading");
    for (const std::string& path : operands_or_stdin(files)) {
        input in(path);
        sorter.read(in, shown);
    }
    // Ends the status line before sorted text can reach the same terminal.
    shown.finish();
    // Opened only now: -o may name one of the inputs.
    output_choice target(o.output);
    sorter.write(target.get());
    // A failure to flush or close FILE throws here, so ok is returned only after it is written;
    // for "-" nothing is closed until the tool ends.
    target.close();
    return ok;
}

} // namespace

command add_sort(CLI::App& parent)
{
    // Shared with the lambda returned below, since parsing fills the fields and the command runs
    // after this function has returned.
    auto o = std::make_shared<sort_options>();
    CLI::App* app = parent.add_subcommand("sort", "Sort lines of FILEs or standard input in a locale's collation "
                                                  "order, with the output of sort(1) in that locale.");
    app->add_option("operands", o->operands,
                    "[NAME] [FILE...]: the locale (default: the environment's) and the input files (default: "
                    "standard input; - is standard input)");
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output; it may be an input");
    // -h is sort(1)'s human numbers here; help is --help.
    app->set_help_flag("--help", "print this help and exit");
    app->add_flag("--unique,-u", o->unique, "print only the first of lines that compare equal");
    app->add_flag("--reverse,-r", o->global.reverse, "reverse the order");
    app->add_flag("-b,--ignore-leading-blanks", o->global.skip_start_blanks, "ignore blanks before a key");
    app->add_flag("-d,--dictionary-order", o->global.dictionary, "compare only blanks, letters and digits");
    app->add_flag("-f,--ignore-case", o->global.fold, "fold lower case to upper case");
    app->add_flag("-g,--general-numeric-sort", o->global.general_numeric,
                  "compare as floating-point numbers (strtold in the locale)");
    app->add_flag("-h,--human-numeric-sort", o->global.human, "compare numbers with SI prefixes: 2K, 1G");
    app->add_flag("-i,--ignore-nonprinting", o->global.printable, "compare only printable bytes");
    app->add_flag("-M,--month-sort", o->global.month, "compare the locale's month names: unknown < JAN < ... < DEC");
    app->add_flag("-n,--numeric-sort", o->global.numeric,
                  "compare numbers with the locale's decimal point and thousands separator");
    app->add_flag("-V,--version-sort", o->global.version, "compare version numbers within text");
    app->add_flag("-s,--stable", o->stable, "keep lines whose keys compare equal in input order");
    app->add_flag("-c,--check", o->check, "check that the input is sorted; report the first disorder");
    app->add_flag("-C", o->quiet_check, "check that the input is sorted, silently");
    app->add_flag("-m,--merge", o->merge, "merge inputs that are sorted already");
    app->add_option("--parallel", o->parallel, "sort on at most N threads")->check(CLI::PositiveNumber);
    app->add_flag("-z,--zero-terminated", o->zero, "lines end with NUL, not newline");
    // Repeated -k options add up in the order given, which is the order of s.keys.
    app->add_option("-k,--key", o->keys,
                    "sort by a key POS1[,POS2], POS = F[.C][LETTERS] (fields and bytes count from 1; C 0 of POS2 is "
                    "the field's end; LETTERS among bdfghiMnrV as the options), as sort(1) takes it; may be repeated")
        ->take_all();
    app->add_option("-t,--field-separator", o->separator, "fields end at this byte, not at blanks");
    app->add_option("-S,--buffer-size", o->memory,
                    "memory for lines and keys before sorted runs go to temporary files: a number with b, K "
                    "(default), M, G, T or % (default: as sort(1) chooses)");
    app->add_option("-T,--temporary-directory", o->temporary_directory,
                    "directory for temporary files (default: $TMPDIR or /tmp)");
    add_backend_option(app, o->backend);
    // The parser refuses other names; the list must match the one in level_named().
    app->add_option("--level", o->level,
                    "compare at this collation level (--backend icu): primary (base letters), secondary (and "
                    "accents), tertiary (and case), quaternary (and punctuation), identical; lines equal at it keep "
                    "their input order")
        ->check(CLI::IsMember({"primary", "secondary", "tertiary", "quaternary", "identical"}));
    add_examples(app, {"halyx-locale sort de_DE.UTF-8 words.txt > sorted.txt",
                       "halyx-locale sort sv_SE.UTF-8 -t , -k 3,3n -k 2,2 -o people.csv people.csv",
                       "halyx-locale sort fr_FR.UTF-8 --backend icu --level primary -u < words"});
    return {app,
            [o, app] {
                // Asked when the command runs, since nothing has been counted before parsing. app
                // belongs to parent, which has to live until then.
                o->memory_given = app->count("-S") > 0;
                return run_sort(*o);
            },
            &o->operands};
}

} // namespace tool
