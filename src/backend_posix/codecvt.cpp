#include "backend_posix/codecvt.hpp"
#include "backend_posix/mb2_iconv_converter.hpp"
#include "backend_posix/mb_iconv_converter.hpp"

#include "encodings/normalize_encoding.hpp"
#include "encodings/simple_encodings.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

#include <memory>

namespace halyx {
namespace locale {
namespace impl_posix {

namespace {

// The C library's names of the "C" locale's 7-bit code set: the plain
// ASCII converter serves them without iconv.
bool is_ascii(const std::string& normalised)
{
    return normalised == "ansix341968" || normalised == "ascii";
}

std::unique_ptr<util::base_converter> multibyte_converter(const std::string& encoding, int max_char_length)
{
    try {
        if (max_char_length > 2)
            return std::make_unique<mb_iconv_converter>(encoding, max_char_length);
        return std::make_unique<mb2_iconv_converter>(encoding);
    } catch (const std::exception&) {
        return nullptr; // unknown to iconv, or too long: ASCII
    }
}

} // namespace

std::locale create_codecvt(const std::locale& in, const std::string& encoding, unsigned type)
{
    return create_codecvt(in, encoding, type, 0);
}

std::locale create_codecvt(const std::locale& in, const std::string& encoding, unsigned type, int max_char_length)
{
    // Checked first: nothing is built for a type that gets no facet, and the
    // narrow facet converts nothing whatever the code set, so it needs no
    // tables.
    if (type != chars_narrow && type != chars_wide)
        return in;
    const std::string normalised = conv::impl::normalize_encoding(encoding.c_str());
    if (normalised == "utf8")
        return util::create_utf8_codecvt(in, type);
    if (type == chars_narrow)
        return util::create_codecvt(in, nullptr, type);
    if (is_ascii(normalised))
        return util::create_codecvt(in, nullptr, type);
    if (util::check_is_simple_encoding(encoding)) {
        try {
            return util::create_simple_codecvt(in, encoding, type);
        } catch (const conv::invalid_charset_error&) {
            // a single-byte name this iconv lacks: ASCII below
        }
    }
    return util::create_codecvt(in, multibyte_converter(encoding, max_char_length), type);
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
