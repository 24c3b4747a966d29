/*
 * Loads a catalog file into a `file_image`, with the cheap tests first. An optional `stat` lets
 * the caller skip a file it already holds; then the file is opened, its type, size and header are
 * checked, and only then is it mapped or read whole. Each step returns at once on failure, with a
 * status that separates no usable path, a refused file and a failed read.
 */
#include "messages/catalog_file.hpp"

#include "messages/file_descriptor.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

// Reads `count` bytes at `at` into `out`; the number read, short only at the
// end of the file, or -1 with errno set.
long long read_fully(int fd, char* out, std::size_t count, off_t at)
{
    std::size_t total = 0;
    while (total < count) {
        // `pread` may deliver less than asked, so the loop continues where it stopped: 60 of 100
        // bytes read leaves 40 to fetch at `at + 60`. The explicit offset also makes the header
        // read and the full read independent of each other.
        const ssize_t got = ::pread(fd, out + total, count - total, at + static_cast<off_t>(total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(total);
}

// Callers pass `errno` by value within the return expression, so it is captured before any
// destructor on the way out can change it.
catalog_file failure(catalog_file_status status, int error, const char* message, const char* problem = nullptr)
{
    catalog_file f;
    f.status = status;
    f.error = error;
    f.message = message;
    f.problem = problem;
    return f;
}

file_identity identity_of(const struct stat& st)
{
    file_identity identity;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::uint64_t>(st.st_size);
    // The cast comes before the multiplication so that it is done in 64 bits: 5 s and 20 ns give
    // 5000000020.
    identity.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return identity;
}

} // namespace

catalog_file read_catalog_file(const std::string& path, const std::function<bool(const file_identity&)>& skip_if)
{
    // A file opened before and unchanged costs one stat; only a new or
    // changed one is opened.
    if (skip_if) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            return failure(catalog_file_status::absent, errno, nullptr);
        if (!S_ISREG(st.st_mode))
            return failure(catalog_file_status::not_regular, 0, nullptr);
        // Returns without an image, so the caller must already hold the contents for this
        // identity.
        if (skip_if(identity_of(st))) {
            catalog_file f;
            f.status = catalog_file_status::read;
            f.identity = identity_of(st);
            return f;
        }
    }
    // Without O_NONBLOCK a FIFO would wait for a writer here.
    const file_descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return failure(catalog_file_status::absent, errno, nullptr);
    // The path may name another file by now, so type, size and identity are taken again from the
    // descriptor that is actually read.
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return failure(catalog_file_status::absent, errno, nullptr);
    if (!S_ISREG(st.st_mode))
        return failure(catalog_file_status::not_regular, 0, nullptr);

    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const file_identity identity = identity_of(st);
    // Checked before the size is used for a mapping or an allocation.
    if (size > mo_file::max_image_size)
        return failure(catalog_file_status::rejected, 0, "Bad mo-file format", "larger than 1 GiB");
    char head[mo_file::header_bytes];
    // A file shorter than the header gives only the bytes it has, and the checks below receive
    // that length.
    const std::size_t head_size = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof head));
    const long long got = read_fully(fd.get(), head, head_size, 0);
    if (got < 0)
        return failure(catalog_file_status::failed, errno, "Failed to read file");
    // The file shrank after `fstat`; no call failed, so the error is 0.
    if (static_cast<std::size_t>(got) < head_size)
        return failure(catalog_file_status::failed, 0, "Failed to read file");
    if (!mo_file::has_magic(head, head_size))
        return failure(catalog_file_status::rejected, 0, "Invalid file format", mo_file::header_problem(head, head_size, size));
    if (const char* problem = mo_file::header_problem(head, head_size, size))
        return failure(catalog_file_status::rejected, 0, "Bad mo-file format", problem);

    catalog_file f;
    f.identity = identity;
    f.image = file_image::map(fd.get(), static_cast<std::size_t>(size));
    // No mapping was made, so the whole file is read again from offset 0, header included.
    if (!f.image) {
        std::vector<char> bytes(static_cast<std::size_t>(size));
        const long long all = read_fully(fd.get(), bytes.data(), bytes.size(), 0);
        if (all < 0)
            return failure(catalog_file_status::failed, errno, "Failed to read file");
        if (static_cast<std::uint64_t>(all) < size)
            return failure(catalog_file_status::failed, 0, "Failed to read file");
        f.image = file_image::adopt(bytes);
    }
    f.status = catalog_file_status::read;
    return f;
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
