#ifndef HALYX_LOCALE_SRC_MESSAGES_CATALOG_FILE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_CATALOG_FILE_HPP

#include "messages/file_image.hpp"
#include "messages/mo_file.hpp"

#include <halyx/locale/config.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// How reading a catalog file ended.
enum class catalog_file_status {
    read,        ///< `image` holds the whole file
    absent,      ///< it cannot be opened (missing, unreadable, a symlink loop): `error` says why
    not_regular, ///< a directory, FIFO, device or socket: never read
    rejected,    ///< not a catalog the reader takes (size, magic number, header): `problem` says why
    failed,      ///< reading it failed (`error`), or it ended before its size (`error` 0)
};

/// What tells one state of a file from another: a catalog whose identity
/// is unchanged need not be opened again.
struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;

    bool operator<(const file_identity& o) const
    {
        if (device != o.device)
            return device < o.device;
        if (inode != o.inode)
            return inode < o.inode;
        if (size != o.size)
            return size < o.size;
        return modified_ns < o.modified_ns;
    }
};

struct catalog_file {
    catalog_file_status status = catalog_file_status::absent;
    int error = 0;                  ///< errno of the call that failed
    const char* problem = nullptr;  ///< rejected: what is wrong with it, in words
    const char* message = nullptr;  ///< rejected and failed: what the catalog facet throws
    file_identity identity;         ///< set once the file is opened
    std::shared_ptr<const file_image> image;
};

/// Opens a catalog file as the catalog facet does: without blocking, only a
/// regular file, at most mo_file::max_image_size bytes, its header checked
/// against the file's size before the rest is touched; then mapped
/// read-only, or read once where it cannot be mapped. `skip_if` is asked
/// with the identity first (from stat, before anything is opened): true
/// stops there (status read, no image).
catalog_file read_catalog_file(const std::string& path,
                               const std::function<bool(const file_identity&)>& skip_if = nullptr);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
