// sort: lines of standard input in a locale's collation order. Each line's
// sort key is built once; sorting compares keys as bytes, which gives the
// order of comparing the lines themselves, for a fraction of the cost. Keys
// are built and runs sorted on several threads (facets are immutable, so
// they serve every thread), then the runs are merged.
#include "input.hpp"
#include "output.hpp"
#include "tool.hpp"

#include <halyx/locale/collator.hpp>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <thread>
#include <vector>

namespace tool {
namespace {

struct sort_options {
    std::vector<std::string> operands;  // [NAME] [FILE...]
    std::string output = "-";
    bool unique = false;
    bool reverse = false;
    std::string backend = "posix";
    std::string level;  // empty: the locale's standard order, ties broken by bytes
};

namespace hl = halyx::locale;

hl::collator_base::level_type level_named(const std::string& name)
{
    const char* const names[] = {"primary", "secondary", "tertiary", "quaternary", "identical"};
    for (int i = 0; i < 5; ++i)
        if (name == names[i])
            return static_cast<hl::collator_base::level_type>(i);
    throw error("sort: --level must be primary, secondary, tertiary, quaternary or identical, not " + name);
}

int run_sort(const sort_options& o)
{
    std::vector<std::string> files = o.operands;
    const bool by_level = !o.level.empty();
    const hl::collator_base::level_type level = by_level ? level_named(o.level) : hl::collator_base::tertiary;
    if (by_level && o.backend != "icu")
        throw error("sort: --level needs --backend icu (the " + o.backend + " backend has one collation strength)");
    const std::locale loc = make_locale(take_locale(files), o.backend);
    std::string input;
    for (const std::string& path : operands_or_stdin(files))
        tool::input(path).read_all(input);

    std::vector<std::pair<std::size_t, std::size_t>> lines;  // begin, length
    for (std::size_t begin = 0; begin < input.size();) {
        std::size_t end = input.find('\n', begin);
        if (end == std::string::npos)
            end = input.size();
        lines.emplace_back(begin, end - begin);
        begin = end + 1;
    }
    const auto& collate = std::use_facet<std::collate<char>>(loc);
    const hl::collator<char>* levels = by_level ? &hl::details::level_collator<char>(loc) : nullptr;
    std::vector<std::string> keys(lines.size());
    auto text = [&](std::size_t i) { return std::string_view(input.data() + lines[i].first, lines[i].second); };
    // Lines that collate equal are ordered by their bytes, as sort(1) does,
    // or, equal at a chosen level, keep their input order; with --unique the
    // first of them in the input is the one kept.
    auto before = [&](std::size_t a, std::size_t b) {
        const int c = keys[a].compare(keys[b]);
        if (c != 0)
            return o.reverse ? c > 0 : c < 0;
        if (o.unique || by_level)
            return a < b;
        return o.reverse ? text(b) < text(a) : text(a) < text(b);
    };

    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const std::size_t threads =
        std::max<std::size_t>(1, std::min<std::size_t>({std::thread::hardware_concurrency(), 8, lines.size() / 4096}));
    std::vector<std::size_t> bounds;  // runs [bounds[i], bounds[i + 1])
    for (std::size_t t = 0; t <= threads; ++t)
        bounds.push_back(lines.size() * t / threads);
    auto run_on_threads = [](std::size_t n, const auto& job) {
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < n; ++t)
            pool.emplace_back(job, t);
        job(0);
        for (auto& th : pool)
            th.join();
    };
    run_on_threads(threads, [&](std::size_t t) {
        for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i) {
            const char* b = input.data() + lines[i].first;
            keys[i] = levels ? levels->transform(level, b, b + lines[i].second) : collate.transform(b, b + lines[i].second);
        }
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(bounds[t]),
                  order.begin() + static_cast<std::ptrdiff_t>(bounds[t + 1]), before);
    });
    // Merge neighbouring runs pairwise, the pairs of one round in parallel.
    std::vector<std::size_t> merged(order.size());
    while (bounds.size() > 2) {
        const std::size_t pairs = (bounds.size() - 1) / 2;
        std::vector<std::size_t> next;
        for (std::size_t i = 0; i < bounds.size(); i += 2)
            next.push_back(bounds[i]);
        if (next.back() != bounds.back())
            next.push_back(bounds.back());
        run_on_threads(pairs + (bounds.size() - 1) % 2, [&](std::size_t p) {
            const auto at = [&](std::size_t k) { return order.begin() + static_cast<std::ptrdiff_t>(bounds[k]); };
            const auto out = merged.begin() + static_cast<std::ptrdiff_t>(bounds[2 * p]);
            if (2 * p + 2 < bounds.size())
                std::merge(at(2 * p), at(2 * p + 1), at(2 * p + 1), at(2 * p + 2), out, before);
            else
                std::copy(at(2 * p), at(2 * p + 1), out);
        });
        order.swap(merged);
        bounds.swap(next);
    }

    // Opened only now: -o may name one of the inputs.
    output_choice target(o.output);
    output& out = target.get();
    const std::string* previous = nullptr;
    for (std::size_t i : order) {
        if (o.unique && previous && *previous == keys[i])
            continue;
        previous = &keys[i];
        out.write(text(i));
        out.put('\n');
    }
    target.close();
    return ok;
}

} // namespace

command add_sort(CLI::App& parent)
{
    auto o = std::make_shared<sort_options>();
    CLI::App* app = parent.add_subcommand("sort", "Sort lines of standard input in a locale's collation order.");
    app->add_option("operands", o->operands,
                    "[NAME] [FILE...]: the locale (default: the environment's) and the input files (default: "
                    "standard input; - is standard input)");
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output; it may be an input");
    app->add_flag("--unique,-u", o->unique, "print only the first of lines that collate equal");
    app->add_flag("--reverse,-r", o->reverse, "reverse the order");
    add_backend_option(app, o->backend);
    app->add_option("--level", o->level,
                    "compare at this collation level (--backend icu): primary (base letters), secondary (and "
                    "accents), tertiary (and case), quaternary (and punctuation), identical; lines equal at it keep "
                    "their input order")
        ->check(CLI::IsMember({"primary", "secondary", "tertiary", "quaternary", "identical"}));
    add_examples(app, {"halyx-locale sort de_DE.UTF-8 words.txt > sorted.txt",
                       "halyx-locale sort sv_SE.UTF-8 -o names.txt names.txt",
                       "halyx-locale sort fr_FR.UTF-8 --backend icu --level primary -u < words"});
    return {app, [o] { return run_sort(*o); }};
}

} // namespace tool
