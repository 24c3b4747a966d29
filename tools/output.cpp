/*
 * Collects output in memory and passes it to a file descriptor, turning system errors into
 * exceptions that carry the output's name. Bytes go from write() through the buffer to write_fd(),
 * which opens a named file on first need. The stream classes put std::ostream on top: they hold
 * back the exception's text until a finish function throws it. A caller must end with close(),
 * since the destructor drops whatever is still buffered.
 */
#include "output.hpp"

#include "tool.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace tool {

output::output() : name_("standard output"), fd_(STDOUT_FILENO) { buffer_.reserve(capacity); }

output::output(const std::string& path) : path_(path), name_(path) { buffer_.reserve(capacity); }

output::~output()
{
    if (fd_ > STDERR_FILENO)
        ::close(fd_);
}

void output::open()
{
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        fail(errno);
}

void output::fail(int error_number) const
{
    throw error(name_ + ": " + std::strerror(error_number));
}

void output::write_fd(const char* data, std::size_t size)
{
    // Tested before the open below: close() leaves fd_ at -1, so a late write would otherwise
    // reopen the path and truncate the finished file.
    if (closed_)
        fail(EBADF);
    if (fd_ < 0)
        open();
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        // A write may be partial: if 4 of 10 bytes go out, the next round offers the remaining 6.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void output::write(const char* data, std::size_t size)
{
    if (buffer_.size() + size <= capacity) {
        buffer_.insert(buffer_.end(), data, data + size);
        return;
    }
    // Earlier bytes leave first, which keeps the order when a large block then bypasses the
    // buffer.
    flush();
    if (size >= capacity)
        write_fd(data, size);
    else
        buffer_.insert(buffer_.end(), data, data + size);
}

void output::flush()
{
    if (buffer_.empty())
        return;
    // Emptied first: a failed write is reported once, not again at close.
    std::vector<char> pending;
    pending.swap(buffer_);
    buffer_.reserve(capacity);
    write_fd(pending.data(), pending.size());
}

void output::close()
{
    if (closed_)
        return;
    if (fd_ < 0)
        open();  // an empty output still creates its file
    // Must precede closed_ = true, or write_fd() would refuse the pending bytes with EBADF.
    flush();
    closed_ = true;
    const int fd = fd_;
    // Cleared before closing, so the destructor cannot close the same descriptor again when fail()
    // throws.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
}

output_choice::output_choice(const std::string& path)
    : file_(path == "-" ? nullptr : std::make_unique<output>(path))
{}

void output_choice::close()
{
    if (file_)
        file_->close();
}

output& standard_output()
{
    // Never destroyed: std::cout may still be flushed during exit.
    static output* const out = new output;
    return *out;
}

template <typename F>
bool output_streambuf::guarded(F f)
{
    // After one failure nothing more is written, and the first message is the one kept.
    if (!failure_.empty())
        return false;
    try {
        f();
        return true;
    } catch (const error& e) {
        failure_ = e.what();
        return false;
    }
}

output_streambuf::int_type output_streambuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return guarded([&] { out_.put(ch); }) ? c : traits_type::eof();
}

std::streamsize output_streambuf::xsputn(const char* s, std::streamsize n)
{
    return guarded([&] { out_.write(s, static_cast<std::size_t>(n)); }) ? n : 0;
}

int output_streambuf::sync()
{
    return guarded([&] { out_.flush(); }) ? 0 : -1;
}

void output_ostream::finish()
{
    // Flushing first brings out errors of bytes still buffered; the recorded message is then
    // preferred to the bare stream state.
    flush();
    if (!buffer_.failure().empty())
        throw error(buffer_.failure());
    if (!*this)
        throw error("the report: write error");
}

namespace {

output_streambuf& cout_buffer()
{
    // Never destroyed: std::cout may still be flushed during exit.
    static output_streambuf* const buffer = new output_streambuf(standard_output());
    return *buffer;
}

} // namespace

void route_cout_through_standard_output()
{
    std::cout.rdbuf(&cout_buffer());
}

void finish_standard_output()
{
    std::cout.flush();
    if (!cout_buffer().failure().empty())
        throw error(cout_buffer().failure());
    if (!std::cout)
        throw error("standard output: write error");
    // Closing comes last because the flush above still needs the descriptor; errors reported only
    // by close also throw here.
    standard_output().close();
}

} // namespace tool
