// check-mo: judges compiled catalogs as the library's loader does and
// reports what would go wrong at run time: damaged tables, an unusable
// charset, a plural rule that does not compile or asks for forms the
// entries lack, entries that are not valid in their charset, keys the hash
// table cannot find. Each file is checked on its own: one that is not a
// regular file, too large or damaged is a problem of that file, never the
// end of the run, and each kind of problem is one line however many entries
// have it.
#include "format_placeholders.hpp"
#include "input.hpp"
#include "output.hpp"
#include "tool.hpp"

#include <halyx/locale/gnu_gettext.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string_view>
#include <memory>

namespace tool {
namespace {

namespace gg = halyx::locale::gnu_gettext;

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

// Standard input, read up to the loader's bound; throws the reason as text.
std::vector<char> read_standard_input()
{
    // The loader takes no catalog beyond 1 GiB.
    constexpr std::size_t max_catalog_size = std::size_t(1) << 30;
    std::vector<char> bytes;
    input in("-");
    std::vector<char> block(1 << 16);
    for (std::size_t n; (n = in.read(block.data(), block.size())) > 0;) {
        if (bytes.size() + n > max_catalog_size)
            throw std::runtime_error("not a usable catalog: Bad mo-file format (larger than 1 GiB)");
        bytes.insert(bytes.end(), block.data(), block.data() + n);
    }
    return bytes;
}

// Why the loader takes no catalog from the file, as a report line.
std::string file_problem(const gg::catalog_inspection& c)
{
    using state = gg::catalog_inspection::file_state;
    switch (c.state()) {
    case state::absent: return std::string("cannot be opened: ") + std::strerror(c.error());
    case state::not_regular: return "not a regular file: the library reads no catalog from it";
    case state::unreadable:
        return std::string("cannot be read: ") + (c.error() ? std::strerror(c.error()) : "it ends before its size");
    case state::rejected:
    case state::usable: break;
    }
    return "not a usable catalog: " + c.problem();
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
        gg::catalog_inspection c = path_ == "-" ? gg::catalog_inspection::from_bytes(read_standard_input())
                                                : gg::catalog_inspection::open(path_);
        if (!c.usable()) {
            problem(file_problem(c));
            return;
        }
        field("entries", std::to_string(c.entry_count()));
        field("byte order", c.big_endian() ? "big-endian" : "little-endian");
        field("hash table", c.hash_slots() ? std::to_string(c.hash_slots()) + " slots"
                                           : "none (the library indexes the entries at the first lookup)");
        const std::string header = c.header();
        const std::string charset = c.charset();
        field("charset", charset.empty() ? "(none: the texts are served as they are)" : charset);
        check_plural_rule(c, header);
        check_entries(c);
        field("library", "loads it");
    }

    // The text after `name` in the header, up to one of `ends`.
    static std::string header_field(const std::string& header, const std::string& name, const char* ends)
    {
        const std::size_t at = header.find(name);
        if (at == std::string::npos)
            return std::string();
        const std::size_t begin = at + name.size();
        return header.substr(begin, header.find_first_of(ends, begin) - begin);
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

    void check_plural_rule(const gg::catalog_inspection& c, const std::string& header)
    {
        const std::string text = header_field(header, "plural=", "\r\n;");
        const std::string nplurals = header_field(header, "nplurals=", " \r\n;");
        if (text.empty()) {
            field("plural rule", "(none: n == 1 gives the first form, other counts the second)");
            return;
        }
        if (!c.plural_rule_compiles()) {
            field("plural rule", text);
            problem("the plural rule does not compile: n == 1 ? 0 : 1 is used instead");
            return;
        }
        unsigned long low = 0, high = 0;
        for (unsigned long n = 0; n <= 1000; ++n) {
            const unsigned long v = c.plural_value(n);
            low = n == 0 ? v : std::min(low, v);
            if (n == 0 || v > high)
                n_needing_most_ = static_cast<int>(n);
            high = n == 0 ? v : std::max(high, v);
        }
        const unsigned long count = c.plural_count();
        // Forms at or beyond nplurals are the first form.
        const unsigned long used = count != 0 ? std::min(high, count - 1) : high;
        forms_needed_ = used == ~0ul ? used : used + 1;
        field("plural rule", text + " (compiles; forms " + std::to_string(low) + ".." + std::to_string(high) +
                                 " for n in 0..1000)");
        if (count != 0 && high >= count)
            problem("nplurals=" + nplurals + " but the rule asks for " + std::to_string(high + 1) +
                    " forms: counts beyond nplurals get the first form");
    }

    void check_entries(const gg::catalog_inspection& c)
    {
        // A system-dependent entry may expand to the key of a plain one; a
        // lookup of that key finds the plain entry, as GNU gettext's does.
        std::set<std::string> found_keys;
        for (std::size_t i = 1; i < c.entry_count() && c.hash_slots() != 0; ++i) {
            const gg::catalog_inspection::entry e = c.entry_at(i);
            if (e.readable && e.found)
                found_keys.insert(e.key);
        }
        for (std::size_t i = 0; i < c.entry_count(); ++i) {
            const gg::catalog_inspection::entry e = c.entry_at(i);
            if (!e.readable) {
                entry_problem("entries that cannot be read", "entry " + std::to_string(i) + ": " + e.fault);
                continue;
            }
            if (e.plural && i > 0 && e.forms < forms_needed_)
                entry_problem("plural entries with fewer forms than the rule needs (n = " +
                                  std::to_string(n_needing_most_) + " shows the first form)",
                              shown(e.key) + " with " + std::to_string(e.forms) + " of " + std::to_string(forms_needed_));
            if (!e.valid)
                entry_problem("entries that are not valid " + c.charset(), shown(e.key));
            if (i > 0 && c.hash_slots() != 0 && !e.found && !found_keys.count(e.key))
                entry_problem("entries the hash table cannot find", shown(e.key));
            if (i > 0)
                check_placeholders(e);
        }
        report_entry_problems();
    }

    // A message id written in the library's format syntax (a numbered
    // placeholder, every brace parsing) must keep its placeholders in every
    // translation: the same set, each parsing. (The
    // plural id is not at hand: a plural entry's forms may drop the id's
    // placeholders but not name others.)
    void check_placeholders(const gg::catalog_inspection::entry& e)
    {
        const std::size_t eot = e.key.find('\4');
        const std::string id = eot == std::string::npos ? e.key : e.key.substr(eot + 1);
        const placeholders wanted = placeholders_of(id);
        if (!wanted.parses || !wanted.numbered || wanted.positions.empty())
            return;  // not written for the library's format strings
        std::string_view forms(e.translation);
        for (std::size_t form = 0; form < std::max<std::size_t>(e.forms, 1); ++form) {
            const std::size_t end = std::min(forms.size(), forms.find('\0'));
            const std::string_view text = forms.substr(0, end);
            forms.remove_prefix(std::min(forms.size(), end + 1));
            if (text.empty())
                continue;  // untranslated: the id is shown
            const placeholders got = placeholders_of(text);
            const std::string where = shown(e.key) + (e.plural ? " form " + std::to_string(form) : std::string());
            if (!got.parses || !got.numbered) {
                entry_problem("translations with placeholders the library cannot parse", where + ": " + shown(std::string(text)));
                continue;
            }
            std::string extra, missing;
            for (const std::string& p : got.positions)
                if (!wanted.positions.count(p))
                    extra += " {" + p + "}";
            for (const std::string& p : wanted.positions)
                if (!got.positions.count(p) && !e.plural)
                    missing += " {" + p + "}";
            if (!extra.empty() || !missing.empty())
                entry_problem("translations whose placeholders differ from the message id's",
                              where + (extra.empty() ? "" : ": not in the id:" + extra) +
                                  (missing.empty() ? "" : ": missing:" + missing));
        }
    }

    std::string path_;
    std::string name_;
    std::ostream& out_;
    std::map<std::string, std::pair<std::size_t, std::string>> entry_problems_;  // kind: count, first
    std::vector<std::string> entry_order_;
    // Forms the rule asks for, and the first count asking for the most.
    unsigned long forms_needed_ = 2;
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
