#ifndef HALYX_LOCALE_SRC_MESSAGES_SYSTEM_SEGMENT_HPP
#define HALYX_LOCALE_SRC_MESSAGES_SYSTEM_SEGMENT_HPP

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// What this platform writes for a system-dependent segment of an MO
/// catalog: the <inttypes.h> expansion of "PRId64" and its kin, "I" for the
/// C library's flag of locale digits; null for a name it does not know.
const char* system_segment_value(const char* name);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
