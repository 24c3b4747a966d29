/*
 * Merges inputs that are already sorted, or checks that one is, holding only a line or so of each
 * input besides its read buffer. A line_reader cuts its input into lines, and line_order compares
 * them through records made without a key. The merge keeps one head line for each reader and a
 * queue of reader indexes ordered by those heads.
 */
#include "line_merge.hpp"

#include "input.hpp"
#include "output.hpp"
#include "tool.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <queue>

namespace tool {
namespace {

// The lines of one input, one at a time.
class line_reader {
public:
    line_reader(const std::string& path, char delimiter) : in_(path), delimiter_(delimiter), buffer_(1 << 16) {}

    const std::string& name() const { return in_.name(); }

    // Gives the line without its delimiter. A last line lacking one still counts: "a\nb" gives "a"
    // and "b", while "a\n" gives just "a". False means the end, which `done_` remembers so that
    // the input is not read again.
    bool next(std::string& line)
    {
        line.clear();
        for (;;) {
            if (at_ == size_) {
                if (done_)
                    return !line.empty();
                size_ = in_.read(buffer_.data(), buffer_.size());
                at_ = 0;
                if (size_ == 0) {
                    done_ = true;
                    return !line.empty();
                }
            }
            const char* p = buffer_.data() + at_;
            const char* stop = static_cast<const char*>(std::memchr(p, delimiter_, size_ - at_));
            const std::size_t n = static_cast<std::size_t>((stop ? stop : buffer_.data() + size_) - p);
            // Appended, not assigned, because a line may run across several buffers.
            line.append(p, n);
            at_ += n;
            if (stop) {
                ++at_;
                return true;
            }
        }
    }

private:
    input in_;
    char delimiter_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, size_ = 0;
    bool done_ = false;
};

// A line as the order compares it: without a compact key.
sort_record record_of(const std::string& line)
{
    // The record points into `line`, so it holds only until that string changes. Marked no_key, it
    // makes the order compare the text itself.
    return {0, line.data(), nullptr, static_cast<std::uint32_t>(line.size()), sort_record::no_key};
}

} // namespace

int merge_inputs(const sort_settings& s, const std::vector<std::string>& files, const std::string& output_path)
{
    const line_order order(s);
    std::vector<std::unique_ptr<line_reader>> readers;
    std::vector<std::string> heads;
    for (const std::string& f : operands_or_stdin(files)) {
        readers.push_back(std::make_unique<line_reader>(f, s.delimiter));
        heads.emplace_back();
    }
    auto later = [&](std::size_t a, std::size_t b) {
        const int c = order.compare(record_of(heads[a]), record_of(heads[b]));
        // priority_queue puts its greatest element on top, hence the reversed sense. On a tie the
        // earlier operand goes first, which keeps the merge stable.
        return c != 0 ? c > 0 : a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> queue(later);
    for (std::size_t i = 0; i < readers.size(); ++i)
        if (readers[i]->next(heads[i]))
            queue.push(i);
    output_choice target(output_path);
    output& out = target.get();
    std::string previous;
    bool any = false;
    while (!queue.empty()) {
        // The index leaves the queue before its head is replaced, as changing a head still queued
        // would break the queue's order.
        const std::size_t i = queue.top();
        queue.pop();
        // Compared with the last line written, so with -u the first of several equal lines is the
        // one kept.
        const bool duplicate = s.unique && any && order.compare(record_of(previous), record_of(heads[i])) == 0;
        if (!duplicate) {
            out.write(heads[i]);
            out.put(s.delimiter);
            if (s.unique)
                previous = heads[i];
            any = true;
        }
        if (readers[i]->next(heads[i]))
            queue.push(i);
    }
    target.close();
    return ok;
}

int check_order(const sort_settings& s, const std::vector<std::string>& files, bool quiet)
{
    if (files.size() > 1)
        throw error("sort: extra operand '" + files[1] + "' not allowed with -" + (quiet ? "C" : "c"));
    const std::string path = files.empty() ? "-" : files[0];
    const line_order order(s);
    line_reader reader(path, s.delimiter);
    std::string previous, line;
    if (!reader.next(previous))
        return ok;
    for (std::size_t n = 2; reader.next(line); ++n) {
        const int c = order.compare(record_of(previous), record_of(line));
        // With -u the lines must rise strictly, and two equal ones are disorder too.
        if (c > 0 || (c == 0 && s.unique)) {
            if (!quiet)
                report_error("sort: " + path + ":" + std::to_string(n) + ": disorder: " + line);
            return findings;
        }
        // Swapping saves a copy; next clears the old text.
        previous.swap(line);
    }
    return ok;
}

} // namespace tool
