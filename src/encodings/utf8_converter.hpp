/*
 * Declares the UTF-8 implementation of the base_converter interface, which holds no data members,
 * so its clones are interchangeable.
 */
#ifndef HALYX_LOCALE_SRC_ENCODINGS_UTF8_CONVERTER_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_UTF8_CONVERTER_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/util/base_converter.hpp>

#include <cstdint>

namespace halyx {
namespace locale {
namespace util {

/// Strict UTF-8.
class utf8_converter : public base_converter {
public:
    int max_len() const override;
    bool is_thread_safe() const override;
    base_converter* clone() const override;
    // Advances begin only past a character that was decoded successfully.
    std::uint32_t to_unicode(const char*& begin, const char* end) override;
    // Returns the number of bytes written, or an error value.
    std::uint32_t from_unicode(std::uint32_t u, char* begin, const char* end) override;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
