#ifndef HALYX_LOCALE_SRC_MESSAGES_RECENT_CATALOGS_HPP
#define HALYX_LOCALE_SRC_MESSAGES_RECENT_CATALOGS_HPP

#include "messages/catalog.hpp"

#include <chrono>
#include <string>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// catalog::open through a process-wide memo of paths: a path looked at
/// less than recheck_interval() ago answers as it did then (the catalog, no
/// file, or the same problem) without asking the file system, so that a
/// generate() naming many domains does not stat every candidate file each
/// time. Past the interval the file is looked at again, and a changed file
/// is opened afresh.
catalog::opened open_recent(const std::string& path);

/// One second unless set.
std::chrono::steady_clock::duration recheck_interval();
void set_recheck_interval(std::chrono::steady_clock::duration interval);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
