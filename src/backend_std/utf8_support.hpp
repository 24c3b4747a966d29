#ifndef HALYX_LOCALE_SRC_BACKEND_STD_UTF8_SUPPORT_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_UTF8_SUPPORT_HPP

namespace halyx {
namespace locale {
namespace impl_std {

/// How the "std" backend's factories treat the narrow character type.
enum class utf8_support {
    /// Not a UTF-8 locale (or the name fell back to "C"): the standard
    /// by-name facets are used as they are.
    not_utf8,
    /// A UTF-8 locale: narrow facets that only work byte by byte are replaced
    /// by ones derived from the wide facets of the same named locale.
    utf8_wide_assisted,
};

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
