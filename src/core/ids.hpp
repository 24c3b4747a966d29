#ifndef HALYX_LOCALE_SRC_CORE_IDS_HPP
#define HALYX_LOCALE_SRC_CORE_IDS_HPP

namespace halyx {
namespace locale {
namespace impl {

/// Makes the standard library number the library's facet identities, in a
/// fixed order. Called once while the library loads.
void number_facet_ids();

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
