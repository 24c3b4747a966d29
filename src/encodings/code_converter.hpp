/*
 * Adapts a converter chosen at run time to the per-character interface that generic_codecvt calls
 * without virtual dispatch. The base calls begin_call once per conversion and passes the returned
 * state to each to_unicode or from_unicode step, which forwards to the converter picked there.
 */
#ifndef HALYX_LOCALE_SRC_ENCODINGS_CODE_CONVERTER_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_CODE_CONVERTER_HPP

#include "encodings/generic_codecvt.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/utf.hpp>
#include <halyx/locale/util/base_converter.hpp>

#include <cstddef>
#include <memory>

namespace halyx {
namespace locale {
namespace util {

/// A codecvt facet over an owned converter. A converter that is not
/// thread-safe is cloned for each call, so the facet may serve any thread.
template<typename CharType>
class code_converter : public generic_codecvt<CharType, code_converter<CharType>> {
public:
    struct call_state {
        std::unique_ptr<base_converter> own;
        // Points either at own or at the facet's shared converter; in the latter case own is null
        // and the state must not outlive the facet.
        base_converter* cvt;
    };

    explicit code_converter(std::unique_ptr<base_converter> cvt, std::size_t refs = 0)
        : generic_codecvt<CharType, code_converter<CharType>>(refs),
          cvt_(std::move(cvt)),
          max_len_(cvt_->max_len()),
          thread_safe_(cvt_->is_thread_safe())
    {
    }

    call_state begin_call() const
    {
        if (thread_safe_)
            return call_state{nullptr, cvt_.get()};
        std::unique_ptr<base_converter> copy(cvt_->clone());
        // Taken before the move: moving the unique_ptr leaves the object where it is, so p stays
        // valid.
        base_converter* const p = copy.get();
        return call_state{std::move(copy), p};
    }

    int max_encoding_length() const { return max_len_; }

    utf::code_point to_unicode(call_state& st, const char*& begin, const char* end) const
    {
        return st.cvt->to_unicode(begin, end);
    }

    utf::code_point from_unicode(call_state& st, utf::code_point u, char* begin, char* end) const
    {
        return st.cvt->from_unicode(u, begin, end);
    }

private:
    // Must be non-null and stay the first member: the constructor reads max_len_ and thread_safe_
    // through it, and members are initialised in declaration order.
    std::unique_ptr<base_converter> cvt_;
    int max_len_;
    bool thread_safe_;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
