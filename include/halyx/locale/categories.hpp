#ifndef HALYX_LOCALE_CATEGORIES_HPP
#define HALYX_LOCALE_CATEGORIES_HPP

#include <cstdint>

namespace halyx {
namespace locale {

/// Set of locale categories, one bit each.
using category_mask = std::uint32_t;

constexpr category_mask cat_convert = 0x1;     ///< case conversion
constexpr category_mask cat_collation = 0x2;
constexpr category_mask cat_formatting = 0x4;
constexpr category_mask cat_parsing = 0x8;
constexpr category_mask cat_message = 0x10;
constexpr category_mask cat_codepage = 0x20;
constexpr category_mask cat_boundary = 0x40;   ///< text boundaries; only the "icu" backend serves it
constexpr category_mask cat_calendar = 0x10000;
constexpr category_mask cat_information = 0x20000;
constexpr category_mask cat_all = 0xFFFFFFFFu;

/// Set of character types, one bit each.
using char_type_mask = std::uint32_t;

constexpr char_type_mask chars_narrow = 0x1;   ///< char
constexpr char_type_mask chars_wide = 0x2;     ///< wchar_t holding UTF-32
constexpr char_type_mask chars_utf16 = 0x4;    ///< no backend provides facets
constexpr char_type_mask chars_utf32 = 0x8;    ///< no backend provides facets
constexpr char_type_mask chars_all = 0xFFFF;

} // namespace locale
} // namespace halyx

#endif
