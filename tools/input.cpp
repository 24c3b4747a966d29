/*
 * Reads a file or standard input through a plain descriptor, turning failures into input_error
 * with the input's name and retrying reads a signal interrupted.
 */
#include "input.hpp"

#include "tool.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tool {

input::input(const std::string& path)
    : name_(path == "-" ? std::string("standard input") : path),
      fd_(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (fd_ < 0)
        throw input_error(path + ": " + std::strerror(errno));
}

input::~input()
{
    // Standard input is not this object's to close.
    if (fd_ != STDIN_FILENO)
        ::close(fd_);
}

std::size_t input::read(char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw input_error(name_ + ": " + std::strerror(errno));
    }
}

void input::read_all(std::string& to)
{
    std::size_t chunk = 1 << 16;
    const std::size_t hint = size_hint();
    if (hint > 0 && to.capacity() < to.size() + hint + 1)
        to.reserve(to.size() + hint + 1);
    for (;;) {
        const std::size_t used = to.size();
        // Keeps at least 64 KiB of room, so read is never asked for 0 bytes, whose result would
        // look like the end. Adding half the current size keeps copying low for long input.
        if (to.capacity() - used < chunk)
            to.reserve(used + std::max(chunk, used / 2));
        // The string must have the bytes before read may fill them; the unused tail is cut off
        // again below.
        to.resize(to.capacity());
        const std::size_t n = read(&to[used], to.size() - used);
        to.resize(used + n);
        if (n == 0)
            return;
    }
}

std::size_t input::size_hint() const
{
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return 0;
    // Only what lies after the current offset counts, as standard input may be partly read
    // already.
    const off_t at = lseek(fd_, 0, SEEK_CUR);
    return at >= 0 && at < st.st_size ? static_cast<std::size_t>(st.st_size - at) : 0;
}

std::vector<std::string> operands_or_stdin(const std::vector<std::string>& files)
{
    return files.empty() ? std::vector<std::string>{"-"} : files;
}

} // namespace tool
