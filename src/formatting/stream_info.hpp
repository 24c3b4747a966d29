#ifndef HALYX_LOCALE_SRC_FORMATTING_STREAM_INFO_HPP
#define HALYX_LOCALE_SRC_FORMATTING_STREAM_INFO_HPP

#include <halyx/locale/formatting.hpp>

namespace halyx {
namespace locale {
namespace impl {

/// ios_info::get for the library's own facets: the same record, reached
/// without going through the exported entry points on every number.
ios_info& stream_info(std::ios_base& ios);

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
