#ifndef HALYX_LOCALE_SRC_FACETS_CASE_TABLES_HPP
#define HALYX_LOCALE_SRC_FACETS_CASE_TABLES_HPP

// Mappings for case_converter that ask a backend's own mapping once per
// locale and answer from a table afterwards. The table holds what the
// locale says (Turkish 'i' upper-cases to U+0130), only faster.

#include <array>
#include <cstddef>
#include <utility>

namespace halyx {
namespace locale {
namespace facets {

/// `Map` (upper/lower of any code point) with the 128 ASCII answers kept:
/// plain ASCII text is the common case and costs no call into the platform.
template<typename Map>
class ascii_cached {
public:
    explicit ascii_cached(Map map) : map_(std::move(map))
    {
        for (char32_t c = 0; c < 128; ++c) {
            upper_[c] = map_.upper(c);
            lower_[c] = map_.lower(c);
        }
    }

    char32_t upper(char32_t c) const { return c < 128 ? upper_[c] : map_.upper(c); }
    char32_t lower(char32_t c) const { return c < 128 ? lower_[c] : map_.lower(c); }

private:
    Map map_;
    std::array<char32_t, 128> upper_{};
    std::array<char32_t, 128> lower_{};
};

/// The case of every byte of a single-byte code set, from `map` (upper and
/// lower of a byte value, answering byte values).
class byte_table {
public:
    template<typename Map>
    explicit byte_table(const Map& map)
    {
        for (std::size_t b = 0; b < 256; ++b) {
            upper_[b] = static_cast<unsigned char>(map.upper(static_cast<unsigned char>(b)));
            lower_[b] = static_cast<unsigned char>(map.lower(static_cast<unsigned char>(b)));
        }
    }

    char32_t upper(char32_t c) const { return c < 256 ? upper_[c] : c; }
    char32_t lower(char32_t c) const { return c < 256 ? lower_[c] : c; }

private:
    std::array<unsigned char, 256> upper_{};
    std::array<unsigned char, 256> lower_{};
};

} // namespace facets
} // namespace locale
} // namespace halyx

#endif
