#include "encodings/iconv_handle.hpp"

#include <halyx/locale/encoding.hpp>

#include <cerrno>

namespace halyx {
namespace locale {
namespace conv {

struct incremental_converter::descriptor {
    locale::impl::iconv_handle cd;
};

namespace {

using result = incremental_converter::result;
using stop = incremental_converter::stop;

// What iconv's answer means, once the pointers have moved.
result outcome(std::size_t r, int err, std::size_t read, std::size_t written)
{
    result out;
    out.read = read;
    out.written = written;
    if (r != static_cast<std::size_t>(-1)) {
        out.inexact = r;
        return out;
    }
    switch (err) {
    case E2BIG: out.reason = stop::output_full; break;
    case EILSEQ: out.reason = stop::invalid; break;
    case EINVAL: out.reason = stop::incomplete; break;
    default:
        out.reason = stop::failure;
        out.system_error = err;
        break;
    }
    return out;
}

} // namespace

incremental_converter::incremental_converter(const std::string& to_charset, const std::string& from_charset)
    : cd_(new descriptor{locale::impl::iconv_handle(to_charset.c_str(), from_charset.c_str())})
{
    if (!cd_->cd.is_open())
        throw invalid_charset_error(to_charset + " or " + from_charset);
}

incremental_converter::incremental_converter(incremental_converter&& other) noexcept = default;
incremental_converter& incremental_converter::operator=(incremental_converter&& other) noexcept = default;
incremental_converter::~incremental_converter() = default;

bool incremental_converter::supports(const std::string& to_charset, const std::string& from_charset)
{
    return locale::impl::iconv_handle(to_charset.c_str(), from_charset.c_str()).is_open();
}

result incremental_converter::convert(const char* in, std::size_t in_size, char* out, std::size_t out_size)
{
    // iconv takes a null input as the request to finish: an empty piece
    // (an empty vector's data() may be null) must not end the shift state.
    if (in_size == 0)
        return result();
    const char* p = in;
    char none;
    char* o = out != nullptr ? out : &none; // a null output would mean "no output wanted" to iconv
    std::size_t in_left = in_size;
    std::size_t out_left = out_size;
    const std::size_t r = cd_->cd.convert(&p, &in_left, &o, &out_left);
    const int err = errno;
    return outcome(r, err, static_cast<std::size_t>(p - in), out_size - out_left);
}

result incremental_converter::finish(char* out, std::size_t out_size)
{
    char none;
    char* o = out != nullptr ? out : &none; // a null output would drop the sequence
    std::size_t out_left = out_size;
    const std::size_t r = cd_->cd.flush(&o, &out_left);
    const int err = errno;
    return outcome(r, err, 0, out_size - out_left);
}

void incremental_converter::reset() { cd_->cd.reset(); }

} // namespace conv
} // namespace locale
} // namespace halyx
