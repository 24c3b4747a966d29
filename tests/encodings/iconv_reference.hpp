#ifndef HALYX_TESTS_ENCODINGS_ICONV_REFERENCE_HPP
#define HALYX_TESTS_ENCODINGS_ICONV_REFERENCE_HPP

// The plain conversion loop the library must match: one iconv call per
// 64-unit output block, one input unit skipped after each invalid sequence,
// always a flushing call at the end. Written against raw iconv so that the
// library's own loop and its UTF-8 codec are compared with iconv itself.

#include <halyx/locale/encoding_errors.hpp>

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>

namespace halyx_test {

/// The conversion's result; empty when the library must throw
/// conversion_error (stop_on_invalid on bad input).
template<typename Out, typename In>
std::optional<std::basic_string<Out>> reference_convert(const char* to, const char* from,
                                                        const std::basic_string<In>& input,
                                                        halyx::locale::conv::method_type how)
{
    const bool stop = how == halyx::locale::conv::stop_on_invalid;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("test cannot open iconv ") + to + " from " + from);
    std::basic_string<Out> result;
    const char* pos = reinterpret_cast<const char*>(input.data());
    const char* const end = pos + input.size() * sizeof(In);
    bool flushing = false;
    std::optional<std::basic_string<Out>> answer;
    for (;;) {
        Out block[64];
        char* o = reinterpret_cast<char*>(block);
        size_t out_left = sizeof block;
        size_t in_left = static_cast<size_t>(end - pos);
        if (in_left == 0)
            flushing = true;
        const size_t r = flushing ? iconv(cd, nullptr, nullptr, &o, &out_left)
                                  : iconv(cd, const_cast<char**>(&pos), &in_left, &o, &out_left);
        const int err = errno;
        if (r != 0 && r != static_cast<size_t>(-1) && stop)
            break;
        result.append(block, (sizeof block - out_left) / sizeof(Out));
        if (r == static_cast<size_t>(-1)) {
            if (err == E2BIG)
                continue;
            if (stop)
                break;
            if ((err == EILSEQ || err == EINVAL) && !flushing) {
                pos += sizeof(In);
                continue;
            }
            answer = result;
            break;
        }
        if (flushing) {
            answer = result;
            break;
        }
    }
    iconv_close(cd);
    return answer;
}

} // namespace halyx_test

#endif
