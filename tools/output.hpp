// Output whose every write is checked: a full disk or a closed file is an
// error the user hears about, never lost text and exit status 0.
#ifndef HALYX_TOOLS_OUTPUT_HPP
#define HALYX_TOOLS_OUTPUT_HPP

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

/// A file descriptor written in full through a buffer; any failure throws
/// tool::error "NAME: reason", as input errors read.
class output {
public:
    /// Standard output.
    output();
    /// PATH, created or truncated when first written or closed, so that
    /// sort -o may name one of its inputs.
    explicit output(const std::string& path);
    ~output();
    output(const output&) = delete;
    output& operator=(const output&) = delete;

    void write(const char* data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }
    void put(char c)
    {
        if (buffer_.size() == capacity)
            flush();
        buffer_.push_back(c);
    }
    /// Writes what is buffered.
    void flush();
    /// Flushes and closes, reporting a failure of either; idempotent.
    void close();
    const std::string& name() const { return name_; }

private:
    static constexpr std::size_t capacity = 1 << 16;
    void open();
    [[noreturn]] void fail(int error_number) const;
    void write_fd(const char* data, std::size_t size);

    std::string path_;
    std::string name_;
    int fd_ = -1;
    bool closed_ = false;
    std::vector<char> buffer_;
};

/// The process's standard output, shared by std::cout and the commands.
output& standard_output();

/// Where -o FILE sends output: FILE, or standard output for "-".
class output_choice {
public:
    explicit output_choice(const std::string& path);
    output& get() { return file_ ? *file_ : standard_output(); }
    /// Closes FILE; standard output is closed once, when the tool ends.
    void close();

private:
    std::unique_ptr<output> file_;
};

/// A std::streambuf over an output: a failed write fails the stream and
/// keeps its message.
class output_streambuf : public std::streambuf {
public:
    explicit output_streambuf(output& out) : out_(out) {}
    /// The first failure's message, or empty.
    const std::string& failure() const { return failure_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    template <typename F>
    bool guarded(F f);

    output& out_;
    std::string failure_;
};

/// A std::ostream writing to an output.
class output_ostream : public std::ostream {
public:
    explicit output_ostream(output& out) : std::ostream(nullptr), buffer_(out) { rdbuf(&buffer_); }
    /// Flushes, throwing tool::error when anything could not be written.
    void finish();

private:
    output_streambuf buffer_;
};

/// Routes std::cout through standard_output(), so that stream writes are
/// checked as well; a failed write sets the stream's badbit and keeps the
/// error for finish_standard_output.
void route_cout_through_standard_output();

/// Flushes std::cout and closes standard output, throwing tool::error when
/// anything written could not be.
void finish_standard_output();

} // namespace tool

#endif
