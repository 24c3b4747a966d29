#include "line_sorter.hpp"

#include "parallel.hpp"
#include "tool.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <queue>
#include <unistd.h>

namespace tool {
namespace {

std::uint32_t checked_size(std::size_t n, const char* what)
{
    if (n > 0xFFFFFFFFu)
        throw error(std::string("sort: ") + what + " longer than 4 GiB");
    return static_cast<std::uint32_t>(n);
}

constexpr std::size_t longest_keyed_line = std::size_t(64) << 10;

} // namespace

std::uint64_t key_prefix(const char* key, std::size_t size)
{
    std::uint64_t p = 0;
    bool in_primary = true;
    for (std::size_t i = 0; i < 8; ++i) {
        in_primary = in_primary && i < size && key[i] != '\1';
        p = (p << 8) | (in_primary ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return p;
}

// Levels are separated by byte 1 and no weight is below 2: cutting after a
// level and dropping a later level's trailing 2s keeps every strict order
// of the full key (a key that was a prefix stays one).
std::uint32_t line_order::make_key(std::string_view line, std::string& key) const
{
    if (!keyed())
        return sort_record::no_key;
    std::string_view text = key_text(line);
    text = text.substr(0, std::min(text.size(), text.find('\0')));  // sort(1) compares up to NUL first
    // A key several times as long as a huge line would cost more memory
    // than the comparisons it saves.
    if (text.size() > longest_keyed_line)
        return sort_record::no_key;
    const auto kind = s_.classify ? s_.classify(text) : sort_settings::valid;
    if (kind == sort_settings::invalid)
        return sort_record::no_key;
    const std::string full = transform(text);
    const bool three = kind == sort_settings::alphanumeric;
    const int levels = three ? 3 : 1;
    int level = 1;
    const char* p = full.data();
    const char* const end = p + full.size();
    while (p != end) {
        const char* stop = static_cast<const char*>(std::memchr(p, '\1', static_cast<std::size_t>(end - p)));
        const char* level_end = stop ? stop : end;
        if (level > 1)
            while (level_end != p && level_end[-1] == '\2')
                --level_end;
        key.append(p, level_end);
        if (!stop || ++level > levels)
            break;
        key.push_back('\1');
        p = stop + 1;
    }
    return three ? sort_record::three_levels : 0;
}

std::string line_order::transform(std::string_view text) const
{
    const char* const b = text.data();
    return s_.levels ? s_.levels->transform(s_.level, b, b + text.size()) : s_.collate->transform(b, b + text.size());
}

int line_order::collate(std::string_view a, std::string_view b) const
{
    const char* const pa = a.data();
    const char* const pb = b.data();
    return s_.levels ? s_.levels->compare(s_.level, pa, pa + a.size(), pb, pb + b.size())
                     : s_.collate->compare(pa, pa + a.size(), pb, pb + b.size());
}

// Strings holding NUL compare piece by piece, as sort(1) compares them: the
// C library's collation stops at a NUL.
int line_order::collate_segments(std::string_view a, std::string_view b) const
{
    for (;;) {
        const std::size_t na = std::min(a.size(), a.find('\0'));
        const std::size_t nb = std::min(b.size(), b.find('\0'));
        const int c = collate(a.substr(0, na), b.substr(0, nb));
        if (c != 0)
            return c;
        const bool more_a = na < a.size(), more_b = nb < b.size();
        if (!more_a || !more_b)
            return more_a ? 1 : (more_b ? -1 : 0);
        a.remove_prefix(na + 1);
        b.remove_prefix(nb + 1);
    }
}

int line_order::exact(std::string_view a, std::string_view b) const
{
    const std::string_view ka = key_text(a), kb = key_text(b);
    const int c = ka == kb ? 0 : collate_segments(ka, kb);
    if (c != 0 || s_.unique || s_.stable || s_.keys.empty())
        return c;
    return a == b ? 0 : collate_segments(a, b);
}

// What the keys decide: where the primary levels differ, or both keys hold
// three levels and differ; otherwise 0.
int line_order::by_keys(const sort_record& a, const sort_record& b) const
{
    if ((a.key_size | b.key_size) & sort_record::no_key)
        return 0;
    const std::size_t na = a.key_bytes(), nb = b.key_bytes(), n = std::min(na, nb);
    std::size_t i = 0;
    while (i < n && a.key[i] == b.key[i])
        ++i;
    if (i == n && na == nb)
        return 0;
    const int c = i < n ? (static_cast<unsigned char>(a.key[i]) < static_cast<unsigned char>(b.key[i]) ? -1 : 1)
                        : (na < nb ? -1 : 1);
    if ((a.key_size & b.key_size & sort_record::three_levels) != 0)
        return c;
    // The primary levels are equal when the common part ends the first of
    // them, or the shorter key ends where the longer one's first level does.
    const bool primary_equal = std::memchr(a.key, '\1', i) != nullptr ||
                               (i == n && (na > nb ? a.key[n] : b.key[n]) == '\1');
    return primary_equal ? 0 : c;
}

int line_order::compare_key(const key_field& k, std::string_view a, std::string_view b) const
{
    const key_options& o = k.options();
    const ordering_tables& t = *s_.ordering;
    if (o.numeric)
        return t.numeric(a, b);
    if (o.general_numeric)
        return t.general_numeric(a, b);
    if (o.human)
        return t.human(a, b);
    if (o.month)
        return t.month(a, b);
    if (o.version)
        return version_compare(a, b);
    if (o.fold || o.dictionary || o.printable)
        return collate_segments(t.translated(a, o), t.translated(b, o));
    return a == b ? 0 : collate_segments(a, b);
}

// Key after key, each with its own letters, then (unless -s or -u) the
// whole lines, reversed by -r only.
int line_order::key_by_key(std::string_view a, std::string_view b) const
{
    for (const key_field& k : s_.keys) {
        const int c = compare_key(k, k.of(a), k.of(b));
        if (c != 0)
            return k.options().reverse ? -c : c;
    }
    if (s_.unique || s_.stable)
        return 0;
    const int c = a == b ? 0 : collate_segments(a, b);
    return s_.reverse ? -c : c;
}

int line_order::compare(const sort_record& a, const sort_record& b) const
{
    if (!keyed())
        return key_by_key(std::string_view(a.line, a.line_size), std::string_view(b.line, b.line_size));
    int c = (a.key_size | b.key_size) & sort_record::no_key ? 0 : (a.prefix < b.prefix ? -1 : (a.prefix > b.prefix ? 1 : 0));
    if (c == 0)
        c = by_keys(a, b);
    if (c == 0)
        c = exact(std::string_view(a.line, a.line_size), std::string_view(b.line, b.line_size));
    return s_.reverse ? -c : c;
}

// Keys of one thread, in blocks that never move.
class line_sorter::key_store {
public:
    explicit key_store(std::size_t block_size) : block_size_(block_size) {}

    const char* store(const std::string& key)
    {
        static const char empty = 0;
        if (key.empty())
            return &empty;
        if (room_ < key.size()) {
            const std::size_t size = std::max(block_size_, key.size());
            blocks_.push_back(std::make_unique<char[]>(size));
            cursor_ = blocks_.back().get();
            room_ = size;
        }
        char* at = cursor_;
        std::memcpy(at, key.data(), key.size());
        cursor_ += key.size();
        room_ -= key.size();
        return at;
    }

private:
    std::size_t block_size_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cursor_ = nullptr;
    std::size_t room_ = 0;
};

// Every sorted run lives in one unlinked temporary file, one after the
// other, so that open files stay three whatever the number of runs; a run
// merged into a longer one gives its disk space back.
class line_sorter::spill_file {
public:
    explicit spill_file(const std::string& directory) : directory_(directory)
    {
        std::string path = directory + "/halyx-locale-sort.XXXXXX";
        fd_ = mkstemp(&path[0]);
        if (fd_ < 0)
            throw error("sort: cannot create a temporary file in " + directory + ": " + std::strerror(errno));
        unlink(path.c_str());
    }
    ~spill_file() { close(fd_); }
    spill_file(const spill_file&) = delete;
    spill_file& operator=(const spill_file&) = delete;

    std::uint64_t end() const { return end_; }

    void append(const char* p, std::size_t n)
    {
        while (n > 0) {
            const ssize_t w = ::pwrite(fd_, p, n, static_cast<off_t>(end_));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                fail("write");
            p += w;
            n -= static_cast<std::size_t>(w);
            end_ += static_cast<std::uint64_t>(w);
        }
    }

    std::size_t read(std::uint64_t at, char* p, std::size_t n) const
    {
        for (;;) {
            const ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(at));
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                fail("read");
        }
    }

    // Where the file system cannot punch holes the space stays in use
    // until the end, which is all.
    void release(const run& r) const
    {
#ifdef FALLOC_FL_PUNCH_HOLE
        if (r.size > 0)
            (void)fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(r.begin),
                            static_cast<off_t>(r.size));
#else
        (void)r;
#endif
    }

    [[noreturn]] void fail(const char* what) const
    {
        throw error(std::string("sort: cannot ") + what + " a temporary file in " + directory_ + ": " +
                    std::strerror(errno));
    }

    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    int fd_ = -1;
    std::uint64_t end_ = 0;
};

// Writes one run at the end of the spill file.
class line_sorter::run_writer {
public:
    run_writer(spill_file& file, std::size_t buffer) : file_(file), begin_(file.end()), capacity_(buffer)
    {
        buffer_.reserve(capacity_);
    }

    void append(const sort_record& r)
    {
        const std::uint32_t sizes[2] = {r.line_size, r.key_size};
        put(reinterpret_cast<const char*>(sizes), sizeof sizes);
        put(r.line, r.line_size);
        put(r.key, r.key_bytes());
    }
    run finish()
    {
        flush();
        return {begin_, file_.end() - begin_};
    }

private:
    void put(const char* p, std::size_t n)
    {
        if (buffer_.size() + n > capacity_)
            flush();
        if (n > capacity_)
            file_.append(p, n);
        else
            buffer_.insert(buffer_.end(), p, p + n);
    }
    void flush()
    {
        file_.append(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    spill_file& file_;
    std::uint64_t begin_;
    std::size_t capacity_;
    std::vector<char> buffer_;
};

// Reads one run back, record by record, through its own buffer.
class line_sorter::run_reader {
public:
    run_reader(const spill_file& file, const run& r, std::size_t buffer)
        : file_(file), at_(r.begin), end_(r.begin + r.size), capacity_(buffer)
    {}

    // The next record, valid until the next call; false at the end.
    bool next(sort_record& r)
    {
        if (!fill(8))
            return false;
        std::uint32_t sizes[2];
        std::memcpy(sizes, buffer_.data() + used_, sizeof sizes);
        const std::size_t total = 8 + std::size_t(sizes[0]) + (sizes[1] & ~sort_record::flags);
        if (!fill(total))
            throw error("sort: a temporary file in " + file_.directory() + " was cut short");
        r.line = buffer_.data() + used_ + 8;
        r.line_size = sizes[0];
        r.key = r.line + sizes[0];
        r.key_size = sizes[1];
        r.prefix = key_prefix(r.key, r.key_bytes());
        used_ += total;
        return true;
    }

private:
    // At least `n` unread bytes in the buffer, or false at the end. A
    // record longer than the buffer (one huge line) gets a buffer of its
    // size, given back once the reader moves past it.
    bool fill(std::size_t n)
    {
        if (buffer_.size() - used_ >= n)
            return true;
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ = 0;
        if (buffer_.capacity() > 2 * capacity_ && n <= capacity_ && buffer_.size() <= capacity_)
            std::vector<char>(buffer_.begin(), buffer_.end()).swap(buffer_);
        while (buffer_.size() < n && at_ < end_) {
            const std::size_t have = buffer_.size();
            const std::size_t want = static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max(capacity_, n) - have, end_ - at_));
            buffer_.resize(have + want);
            const std::size_t got = file_.read(at_, buffer_.data() + have, want);
            buffer_.resize(have + got);
            at_ += got;
            if (got == 0)
                break;
        }
        return buffer_.size() >= n;
    }

    const spill_file& file_;
    std::uint64_t at_, end_;
    std::size_t capacity_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

namespace {

// With -u, only the first of lines comparing equal goes out.
class emitter {
public:
    emitter(const line_order& order, bool unique) : order_(order), unique_(unique) {}

    template <typename Sink>
    void operator()(const sort_record& r, const Sink& sink)
    {
        if (unique_) {
            if (has_previous_ && order_.compare(previous_, r) == 0)
                return;
            line_.assign(r.line, r.line_size);
            key_.assign(r.key, r.key_bytes());
            previous_ = r;
            previous_.line = line_.data();
            previous_.key = key_.data();
            has_previous_ = true;
        }
        sink(r);
    }

private:
    const line_order& order_;
    bool unique_;
    bool has_previous_ = false;
    sort_record previous_{};
    std::string line_, key_;
};

} // namespace

line_sorter::line_sorter(const sort_settings& s) : s_(s), order_(s) {}

line_sorter::~line_sorter() = default;

std::size_t line_sorter::chunk_limit() const
{
    // Lines and records take a quarter of the budget; keys, up to about
    // 2.5 times the text, most of the rest.
    return std::max<std::size_t>(s_.memory / 4, std::size_t(64) << 10);
}

void line_sorter::read(input& in, progress& shown)
{
    const std::size_t block = std::min(std::size_t(1) << 20, chunk_limit());
    const std::size_t hint = in.size_hint();
    if (hint > 0)
        text_.reserve(std::min(text_.size() + hint + 1, chunk_limit() + block));
    for (;;) {
        text_.reserve_more(block);
        const std::size_t used = text_.size();
        const std::size_t n = in.read(text_.data() + used, block);
        if (n == 0)
            break;
        text_.grow(n);
        shown.advance(n);
        lines_in_text_ += static_cast<std::size_t>(std::count(text_.data() + used, text_.data() + used + n,
                                                              s_.delimiter));
        if (text_.size() + sizeof(sort_record) * lines_in_text_ >= chunk_limit() && lines_in_text_ > 0)
            spill();
    }
    // Each file's last line ends where the file does.
    if (!text_.empty() && text_.back() != s_.delimiter) {
        text_.push_back(s_.delimiter);
        ++lines_in_text_;
    }
}

void line_sorter::sort_chunk(std::size_t lines_end)
{
    records_.clear();
    records_.reserve(lines_in_text_);
    for (std::size_t begin = 0; begin < lines_end;) {
        const char* p = text_.data() + begin;
        const char* stop = static_cast<const char*>(std::memchr(p, s_.delimiter, lines_end - begin));
        const std::size_t size = static_cast<std::size_t>((stop ? stop : text_.data() + lines_end) - p);
        records_.push_back({0, p, nullptr, checked_size(size, "a line"), 0});
        begin += size + 1;
    }
    const std::size_t threads = std::min(s_.threads, worker_count(records_.size(), 4096));
    keys_.clear();
    for (std::size_t t = 0; t < threads; ++t)
        keys_.push_back(std::make_unique<key_store>(io_buffer()));
    bounds_.clear();
    for (std::size_t t = 0; t <= threads; ++t)
        bounds_.push_back(records_.size() * t / threads);
    const line_order& order = order_;
    run_parallel(threads, [&](std::size_t t) {
        std::string key;
        key_store& store = *keys_[t];
        const auto first = records_.begin() + static_cast<std::ptrdiff_t>(bounds_[t]);
        const auto last = records_.begin() + static_cast<std::ptrdiff_t>(bounds_[t + 1]);
        for (auto r = first; r != last; ++r) {
            key.clear();
            const std::uint32_t flags = order.make_key(std::string_view(r->line, r->line_size), key);
            r->key = store.store(key);
            r->key_size = checked_size(key.size(), "a sort key");
            if (r->key_size & sort_record::flags)
                throw error("sort: a sort key longer than 1 GiB");
            r->key_size |= flags;
            r->prefix = key_prefix(r->key, key.size());
        }
        // Lines comparing equal keep their input order, as in sort(1):
        // also when their bytes differ, and -u keeps the first.
        std::sort(first, last, [&](const sort_record& a, const sort_record& b) {
            const int c = order.compare(a, b);
            return c != 0 ? c < 0 : a.line < b.line;
        });
    });
}

// Picks the least of the sorted ranges' heads, ties to the earlier range.
template <typename Emit>
void line_sorter::merge_sorted(const Emit& emit)
{
    std::vector<std::size_t> head(bounds_.begin(), bounds_.end() - 1);
    const std::size_t ranges = head.size();
    for (;;) {
        std::size_t best = ranges;
        for (std::size_t t = 0; t < ranges; ++t)
            if (head[t] < bounds_[t + 1] &&
                (best == ranges || order_.compare(records_[head[t]], records_[head[best]]) < 0))
                best = t;
        if (best == ranges)
            return;
        emit(records_[head[best]++]);
    }
}

void line_sorter::spill()
{
    const char* const last = static_cast<const char*>(memrchr(text_.data(), s_.delimiter, text_.size()));
    const std::size_t end = static_cast<std::size_t>(last - text_.data()) + 1;
    sort_chunk(end);
    if (!spilled_)
        spilled_ = std::make_unique<spill_file>(s_.temporary_directory);
    run_writer run(*spilled_, io_buffer());
    emitter unique(order_, s_.unique);
    merge_sorted([&](const sort_record& r) { unique(r, [&](const sort_record& x) { run.append(x); }); });
    runs_.push_back(run.finish());
    records_.clear();
    records_.shrink_to_fit();
    keys_.clear();
    text_.erase_front(end);
    text_.shrink(chunk_limit() + (std::size_t(1) << 20));
    lines_in_text_ = static_cast<std::size_t>(std::count(text_.data(), text_.data() + text_.size(), s_.delimiter));
}

std::size_t line_sorter::io_buffer() const
{
    return std::min(std::max(s_.memory / 64, std::size_t(16) << 10), std::size_t(1) << 20);
}

template <typename Emit>
void line_sorter::merge_runs(const std::vector<run>& runs, const Emit& emit)
{
    std::vector<std::unique_ptr<run_reader>> readers;
    for (const run& r : runs)
        readers.push_back(std::make_unique<run_reader>(*spilled_, r, io_buffer()));
    struct head {
        sort_record record;
        std::size_t run;
    };
    auto later = [&](const head& a, const head& b) {
        const int c = order_.compare(a.record, b.record);
        return c != 0 ? c > 0 : a.run > b.run;
    };
    std::priority_queue<head, std::vector<head>, decltype(later)> heads(later);
    for (std::size_t i = 0; i < readers.size(); ++i) {
        head h{{}, i};
        if (readers[i]->next(h.record))
            heads.push(h);
    }
    while (!heads.empty()) {
        head h = heads.top();
        heads.pop();
        emit(h.record);
        if (readers[h.run]->next(h.record))
            heads.push(h);
    }
}

void line_sorter::write(output& out)
{
    auto to_output = [&](const sort_record& r) {
        out.write(r.line, r.line_size);
        out.put(s_.delimiter);
    };
    emitter unique(order_, s_.unique);
    auto emit = [&](const sort_record& r) { unique(r, to_output); };
    if (runs_.empty()) {
        sort_chunk(text_.size());
        merge_sorted(emit);
        return;
    }
    if (!text_.empty())
        spill();
    // As sort(1): at most 16 runs merged at once, the earliest first, each
    // merge appended as a new run, so that buffers stay few.
    const std::size_t fan_in = 16;
    std::size_t first = 0;
    while (runs_.size() - first > fan_in) {
        const std::vector<run> group(runs_.begin() + static_cast<std::ptrdiff_t>(first),
                                     runs_.begin() + static_cast<std::ptrdiff_t>(first + fan_in));
        first += fan_in;
        run_writer merged(*spilled_, io_buffer());
        emitter group_unique(order_, s_.unique);
        merge_runs(group, [&](const sort_record& r) { group_unique(r, [&](const sort_record& x) { merged.append(x); }); });
        runs_.push_back(merged.finish());
        for (const run& r : group)
            spilled_->release(r);
    }
    merge_runs(std::vector<run>(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.end()), emit);
}

} // namespace tool
