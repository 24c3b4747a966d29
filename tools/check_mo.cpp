// check-mo: loads compiled catalogs as the library does and reports what
// would go wrong at run time: damaged tables, a missing charset, a plural
// rule that does not compile or asks for forms the entries lack, entries
// that are not valid in their charset, keys the hash table cannot find.
// Each file is checked on its own: one that is not a regular file, too
// large or damaged is a problem of that file, never the end of the run, and
// each kind of problem is one line however many entries have it.
#include "input.hpp"
#include "output.hpp"
#include "tool.hpp"

#include "messages/catalog_file.hpp"
#include "messages/catalog_header.hpp"
#include "messages/mo_file.hpp"
#include "messages/plural.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/gnu_gettext.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <memory>

namespace tool {
namespace {

namespace gg = halyx::locale::gnu_gettext;

// The raw header words, read with bounds checks, for what mo_file does not tell.
struct raw_catalog {
    const std::vector<char>& bytes;
    bool big_endian = false;

    bool word(std::uint64_t offset, std::uint32_t& out) const
    {
        if (offset + 4 > bytes.size())
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
        out = big_endian ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3])
                         : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
        return true;
    }
    // The whole key record of entry i (singular id, NUL, plural id), or false.
    bool key_record(std::uint32_t table, std::uint64_t i, std::string& out) const
    {
        std::uint32_t length = 0, offset = 0;
        if (!word(table + 8 * i, length) || !word(table + 8 * i + 4, offset) ||
            std::uint64_t(offset) + length >= bytes.size())
            return false;
        out.assign(bytes.data() + offset, length);
        return true;
    }
};

std::string shown(const std::string& key)
{
    std::string s;
    for (char c : key) {
        if (s.size() > 40) {
            s += "...";
            break;
        }
        s += c == '\4' ? std::string(" | ") : (static_cast<unsigned char>(c) < 0x20 ? std::string("?") : std::string(1, c));
    }
    return '"' + s + '"';
}

std::size_t form_count(const char* begin, const char* end)
{
    std::size_t forms = 1;
    for (const char* p = begin; p != end; ++p)
        forms += *p == '\0';
    return forms;
}

// The bytes of a catalog, read by the library's own catalog reader (without
// blocking, a regular file only, no larger than its bound, the header
// checked against the size); "-" is standard input, read up to the same
// bound. Throws the reason as text.
std::vector<char> read_catalog(const std::string& path)
{
    if (path == "-") {
        std::vector<char> bytes;
        input in(path);
        std::vector<char> block(1 << 16);
        for (std::size_t n; (n = in.read(block.data(), block.size())) > 0;) {
            if (bytes.size() + n > gg::mo_file::max_image_size)
                throw std::runtime_error("not a usable catalog: Bad mo-file format (larger than 1 GiB)");
            bytes.insert(bytes.end(), block.data(), block.data() + n);
        }
        return bytes;
    }
    gg::catalog_file f = gg::read_catalog_file(path);
    switch (f.status) {
    case gg::catalog_file_status::read:
        return std::move(f.bytes);
    case gg::catalog_file_status::absent:
        throw std::runtime_error(std::string("cannot be opened: ") + std::strerror(f.error));
    case gg::catalog_file_status::not_regular:
        throw std::runtime_error("not a regular file: the library reads no catalog from it");
    case gg::catalog_file_status::rejected:
        throw std::runtime_error(std::string("not a usable catalog: ") + f.message +
                                 (f.problem ? std::string(" (") + f.problem + ")" : std::string()));
    case gg::catalog_file_status::failed:
        break;
    }
    throw std::runtime_error(std::string("cannot be read: ") +
                             (f.error ? std::strerror(f.error) : "it ends before its size"));
}

class catalog_check {
public:
    catalog_check(const std::string& path, std::ostream& out)
        : path_(path), name_(path == "-" ? "standard input" : path), out_(out)
    {}

    // Prints the report; returns the number of problems. Nothing about one
    // file ends the run.
    int run()
    {
        out_ << name_ << '\n';
        try {
            check();
        } catch (const std::bad_alloc&) {
            problem("out of memory while checking it");
        } catch (const std::exception& e) {
            problem(std::string("cannot be checked: ") + e.what());
        }
        return finish();
    }

private:
    void check()
    {
        try {
            bytes_ = read_catalog(path_);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            problem(e.what());
            return;
        }
        raw_catalog raw{bytes_};
        std::uint32_t magic = 0;
        raw.word(0, magic);
        raw.big_endian = magic == 0xde120495u;

        std::unique_ptr<gg::mo_file> mo;
        try {
            std::vector<char> copy = bytes_;
            mo.reset(new gg::mo_file(copy));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            problem(std::string("not a usable catalog: ") + e.what());
            return;
        }
        std::uint32_t slots = 0, key_table = 0;
        raw.word(20, slots);
        raw.word(12, key_table);
        field("entries", std::to_string(mo->entry_count()));
        field("byte order", raw.big_endian ? "big-endian" : "little-endian");
        field("hash table", slots ? std::to_string(slots) + " slots" : "none (every entry is converted at load time)");

        std::string header;
        try {
            if (mo->entry_count() > 0)
                header = mo->value(0).first;
        } catch (const std::exception& e) {
            problem(std::string("header entry: ") + e.what());
        }
        const std::string charset = gg::extract(header, "charset=", " \r\n;");
        field("charset", charset.empty() ? "(none)" : charset);
        if (charset.empty())
            problem("no charset in the header: the library refuses the catalog");
        check_plural_rule(header);
        check_entries(*mo, raw, key_table, charset);
        check_library_load();
    }

    void field(const char* name, const std::string& value) { out_ << "  " << name << ": " << value << '\n'; }
    void problem(const std::string& what)
    {
        ++problems_;
        out_ << "  problem: " << what << '\n';
    }
    // A kind of fault of entries: reported once, with a count and the first.
    void entry_problem(const std::string& kind, const std::string& first)
    {
        auto found = entry_problems_.find(kind);
        if (found == entry_problems_.end()) {
            entry_order_.push_back(kind);
            entry_problems_[kind] = {1, first};
        } else {
            ++found->second.first;
        }
    }
    void report_entry_problems()
    {
        for (const std::string& kind : entry_order_) {
            const auto& p = entry_problems_[kind];
            problem(kind + ": " + std::to_string(p.first) + (p.first == 1 ? " entry, " : " entries, first ") +
                    p.second);
        }
    }
    int finish()
    {
        out_ << "  " << (problems_ ? std::to_string(problems_) + (problems_ == 1 ? " problem" : " problems") : "ok")
             << '\n';
        return problems_;
    }

    void check_plural_rule(const std::string& header)
    {
        const std::string text = gg::extract(header, "plural=", "\r\n;");
        const std::string nplurals = gg::extract(header, "nplurals=", " \r\n;");
        if (text.empty()) {
            field("plural rule", "(none: n == 1 gives the first form, other counts the second)");
            return;
        }
        const gg::lambda::plural_ptr rule = gg::lambda::compile(text.c_str());
        if (!rule) {
            field("plural rule", text);
            problem("the plural rule does not compile: n == 1 ? 0 : 1 is used instead");
            return;
        }
        // 64-bit: a rule may give INT_MAX, and nplurals is any digits.
        long long low = 0, high = 0;
        for (int n = 0; n <= 1000; ++n) {
            const long long v = (*rule)(n);
            low = n == 0 ? v : std::min(low, v);
            if (n == 0 || v > high)
                n_needing_most_ = n;
            high = n == 0 ? v : std::max(high, v);
        }
        forms_needed_ = std::max(0LL, high + 1);
        if (forms_needed_ == 0)
            n_needing_most_ = 2;
        field("plural rule", text + " (compiles; forms " + std::to_string(low) + ".." + std::to_string(high) +
                                 " for n in 0..1000)");
        if (low < 0)
            problem("the plural rule gives negative values: those counts get the first form");
        if (!nplurals.empty() && std::strtoll(nplurals.c_str(), nullptr, 10) < high + 1)
            problem("nplurals=" + nplurals + " but the rule asks for " + std::to_string(high + 1) + " forms");
    }

    void check_entries(const gg::mo_file& mo, const raw_catalog& raw, std::uint32_t key_table, const std::string& charset)
    {
        bool charset_usable = !charset.empty();
        for (std::size_t i = 0; i < mo.entry_count(); ++i) {
            const int index = static_cast<int>(i);
            std::string record;
            gg::mo_file::pair_type value;
            const char* key = nullptr;
            try {
                key = mo.key_at(index);
                value = mo.value(index);
            } catch (const std::exception& e) {
                entry_problem("entries that cannot be read", "entry " + std::to_string(i) + ": " + e.what());
                continue;
            }
            raw.key_record(key_table, i, record);
            const bool plural = record.find('\0') != std::string::npos;
            const std::size_t forms = form_count(value.first, value.second);
            if (plural && i > 0 && forms < forms_needed_)
                entry_problem("plural entries with fewer forms than the rule needs (n = " +
                                  std::to_string(n_needing_most_) + " shows the original)",
                              shown(key) + " with " + std::to_string(forms) + " of " + std::to_string(forms_needed_));
            if (charset_usable) {
                try {
                    halyx::locale::conv::to_utf<char>(key, key + std::char_traits<char>::length(key), charset,
                                                      halyx::locale::conv::stop_on_invalid);
                    halyx::locale::conv::to_utf<char>(value.first, value.second, charset,
                                                      halyx::locale::conv::stop_on_invalid);
                } catch (const halyx::locale::conv::invalid_charset_error&) {
                    problem("charset " + charset + " is not supported: the library refuses the catalog");
                    charset_usable = false;
                } catch (const halyx::locale::conv::conversion_error&) {
                    entry_problem("entries that are not valid " + charset, shown(key));
                }
            }
            if (i > 0 && mo.has_hash_table()) {
                const std::string stored = key;
                const std::size_t eot = stored.find('\4');
                const std::string context = eot == std::string::npos ? std::string() : stored.substr(0, eot);
                const std::string id = eot == std::string::npos ? stored : stored.substr(eot + 1);
                gg::mo_file::pair_type found{nullptr, nullptr};
                try {
                    found = mo.find(eot == std::string::npos ? nullptr : context.c_str(), id.c_str());
                } catch (const std::exception&) {
                }
                if (found.first != value.first)
                    entry_problem("entries the hash table cannot find", shown(key));
            }
        }
        report_entry_problems();
    }

    // The catalog facet exactly as a generated locale builds it.
    void check_library_load()
    {
        gg::messages_info info;
        info.locale_language = "xx";
        info.locale_encoding = "UTF-8";
        info.domain_list.emplace_back("check");
        info.search_paths.push_back("catalog");
        const std::vector<char> bytes = bytes_;
        info.file_loader = [bytes](const std::string&, const std::string&) { return bytes; };
        try {
            std::unique_ptr<halyx::locale::message_format<char>> narrow(gg::create_messages_facet<char>(info));
            std::unique_ptr<halyx::locale::message_format<wchar_t>> wide(gg::create_messages_facet<wchar_t>(info));
            field("library", "loads it");
        } catch (const std::exception& e) {
            problem(std::string("the library refuses it: ") + e.what());
        }
    }

    std::string path_;
    std::string name_;
    std::ostream& out_;
    std::vector<char> bytes_;
    std::map<std::string, std::pair<std::size_t, std::string>> entry_problems_;  // kind: count, first
    std::vector<std::string> entry_order_;
    // Forms the rule asks for, and the first count asking for the most.
    std::uint64_t forms_needed_ = 2;
    int n_needing_most_ = 2;
    int problems_ = 0;
};

struct check_options {
    std::vector<std::string> files;
    std::string output = "-";
};

} // namespace

command add_check_mo(CLI::App& parent)
{
    auto o = std::make_shared<check_options>();
    CLI::App* app = parent.add_subcommand(
        "check-mo", "Check compiled gettext catalogs (.mo) as the library loads them: entries, byte order, hash "
                    "table, charset, plural rule, missing plural forms, invalid text. Exit status 1 when any "
                    "catalog has a problem.");
    app->add_option("FILE", o->files, "catalogs to check (- is standard input)")->required();
    app->add_option("-o,--output", o->output, "write the report to FILE instead of standard output");
    add_examples(app, {"halyx-locale check-mo locale/*/LC_MESSAGES/app.mo",
                       "msgfmt -o - de.po | halyx-locale check-mo -"});
    return {app, [o] {
                output_choice target(o->output);
                output_ostream report(target.get());
                int problems = 0;
                for (const std::string& f : o->files)
                    problems += catalog_check(f, report).run();
                report.finish();
                target.close();
                return problems ? findings : ok;
            }};
}

} // namespace tool
