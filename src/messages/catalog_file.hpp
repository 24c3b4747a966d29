#ifndef HALYX_LOCALE_SRC_MESSAGES_CATALOG_FILE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_CATALOG_FILE_HPP

#include "messages/mo_file.hpp"

#include <halyx/locale/config.hpp>

#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// How reading a catalog file ended.
enum class catalog_file_status {
    read,        ///< `bytes` holds the whole file
    absent,      ///< it cannot be opened (missing, unreadable, a symlink loop): `error` says why
    not_regular, ///< a directory, FIFO, device or socket: never read
    rejected,    ///< not a catalog the reader takes (size, magic number, header): `problem` says why
    failed,      ///< reading it failed (`error`), or it ended before its size (`error` 0)
};

struct catalog_file {
    catalog_file_status status = catalog_file_status::absent;
    int error = 0;                  ///< errno of the call that failed
    const char* problem = nullptr;  ///< rejected: what is wrong with it, in words
    const char* message = nullptr;  ///< rejected and failed: what the catalog facet throws
    std::vector<char> bytes;
};

/// Reads a catalog file as the catalog facet does: opened without blocking,
/// only a regular file, at most mo_file::max_image_size bytes, and its
/// header checked against the file's size before the rest is read.
catalog_file read_catalog_file(const std::string& path);

/// The catalog at `path`, or null when there is none there (nothing to
/// open, or not a regular file); a file that is there but unusable throws
/// std::runtime_error ("Bad mo-file format", "Invalid file format", "Failed
/// to read file").
std::shared_ptr<mo_file> open_catalog_file(const std::string& path);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
