/*
 * Loops a character encoding's one-character steps over whole buffers, as std::codecvt callers
 * such as file streams expect. The size of the character type picks the specialization: one-byte
 * characters keep the standard facet, four-byte ones get their own conversions. These cast
 * themselves to Impl, take a fresh call state and run until the input ends, the limit is reached
 * or a character fails. No state outlives a call, so callers resume from the returned positions,
 * which fall between characters.
 */
#ifndef HALYX_LOCALE_GENERIC_CODECVT_HPP
#define HALYX_LOCALE_GENERIC_CODECVT_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/utf.hpp>

#include <cstddef>
#include <cwchar>
#include <locale>

namespace halyx {
namespace locale {

/// Common base of the library's codecvt facets.
class generic_codecvt_base {};

/// A std::codecvt between CharType and narrow bytes, built from the
/// per-character steps of Impl (the derived facet), called without virtual
/// dispatch. Impl provides:
///   call_state begin_call() const;           // per do_in/do_out/do_length call
///   utf::code_point to_unicode(call_state&, const char*& begin, const char* end) const;
///   utf::code_point from_unicode(call_state&, utf::code_point, char* begin, char* end) const;
///   int max_encoding_length() const;
///   static constexpr bool ascii_identity;    // bytes 0..127 are U+0000..U+007F
/// The special results utf::illegal and utf::incomplete mean what they mean
/// for util::base_converter. The mbstate_t argument is never used.
template<typename CharType, typename Impl, int CharSize = sizeof(CharType)>
class generic_codecvt;

/// For char: no conversion at all.
template<typename CharType, typename Impl>
class HALYX_LOCALE_API generic_codecvt<CharType, Impl, 1> : public std::codecvt<CharType, char, std::mbstate_t>,
                                                            public generic_codecvt_base {
public:
    explicit generic_codecvt(std::size_t refs = 0) : std::codecvt<CharType, char, std::mbstate_t>(refs) {}
};

/// For 32-bit characters holding UTF-32.
template<typename CharType, typename Impl>
class HALYX_LOCALE_API generic_codecvt<CharType, Impl, 4> : public std::codecvt<CharType, char, std::mbstate_t>,
                                                            public generic_codecvt_base {
    using base = std::codecvt<CharType, char, std::mbstate_t>;

public:
    using typename base::result;
    using typename base::state_type;

    explicit generic_codecvt(std::size_t refs = 0) : base(refs) {}

protected:
    result do_in(state_type&, const char* from, const char* from_end, const char*& from_next, CharType* to,
                 CharType* to_end, CharType*& to_next) const override
    {
        // Impl must derive from this very specialization, or the cast is undefined.
        const Impl& impl = static_cast<const Impl&>(*this);
        typename Impl::call_state st = impl.begin_call();
        result r = base::ok;
        bool stopped = false;
        while (to < to_end && from < from_end) {
            // Where char is signed, byte 0xE9 is negative and would pass as ASCII without the
            // cast. The run bypasses st, so an Impl with ascii_identity must not need to see these
            // bytes.
            if (Impl::ascii_identity && static_cast<unsigned char>(*from) < 0x80) {
                // Each byte yields one character here, so the shorter remainder bounds both
                // buffers: 5 bytes and 3 free slots give n = 3. The outer loop condition keeps n
                // at least 1, which the do loop relies on.
                const std::ptrdiff_t n = from_end - from < to_end - to ? from_end - from : to_end - to;
                const char* const run_end = from + n;
                do
                    *to++ = static_cast<CharType>(*from++);
                while (from != run_end && static_cast<unsigned char>(*from) < 0x80);
                continue;
            }
            const char* const start = from;
            const utf::code_point c = impl.to_unicode(st, from, from_end);
            if (c == utf::incomplete || c == utf::illegal) {
                // to_unicode may have moved into the sequence. With UTF-8 input ending in E2 82,
                // the result is partial and from_next points at E2, so the caller can pass both
                // bytes again with the rest.
                from = start;
                r = c == utf::incomplete ? base::partial : base::error;
                stopped = true;
                break;
            }
            *to++ = static_cast<CharType>(c);
        }
        // Input left over here means the output filled up; empty input is ok even with no room.
        if (!stopped)
            r = from == from_end ? base::ok : base::partial;
        from_next = from;
        to_next = to;
        return r;
    }

    result do_out(state_type&, const CharType* from, const CharType* from_end, const CharType*& from_next,
                  char* to, char* to_end, char*& to_next) const override
    {
        const Impl& impl = static_cast<const Impl&>(*this);
        typename Impl::call_state st = impl.begin_call();
        result r = base::ok;
        bool stopped = false;
        while (to < to_end && from < from_end) {
            const utf::code_point c = static_cast<utf::code_point>(*from);
            if (Impl::ascii_identity && c < 0x80) {
                *to++ = static_cast<char>(c);
                ++from;
                continue;
            }
            if (!utf::is_valid_codepoint(c)) {
                r = base::error;
                stopped = true;
                break;
            }
            const utf::code_point n = impl.from_unicode(st, c, to, to_end);
            if (n == utf::incomplete || n == utf::illegal) {
                r = n == utf::incomplete ? base::partial : base::error;
                stopped = true;
                break;
            }
            // On success n is the number of bytes written. Moving from only now leaves a failed
            // character first in the unread input.
            ++from;
            to += n;
        }
        if (!stopped)
            r = from == from_end ? base::ok : base::partial;
        from_next = from;
        to_next = to;
        return r;
    }

    // Returns bytes, not characters: for UTF-8 bytes 41 C3 A9 42 and max 2 the result is 3. A
    // truncated or invalid sequence ends the count before it.
    int do_length(state_type&, const char* from, const char* from_end, std::size_t max) const override
    {
        const Impl& impl = static_cast<const Impl&>(*this);
        typename Impl::call_state st = impl.begin_call();
        const char* const start = from;
        while (max > 0 && from < from_end) {
            const char* const before = from;
            const utf::code_point c = impl.to_unicode(st, from, from_end);
            if (c == utf::incomplete || c == utf::illegal) {
                from = before;
                break;
            }
            --max;
        }
        return static_cast<int>(from - start);
    }

    result do_unshift(state_type&, char* to, char*, char*& to_next) const override
    {
        to_next = to;
        return base::ok;
    }

    // Zero means the number of bytes per character varies, so a file buffer cannot turn a
    // character offset into a byte offset by multiplying.
    int do_encoding() const noexcept override { return 0; }
    bool do_always_noconv() const noexcept override { return false; }
    int do_max_length() const noexcept override { return static_cast<const Impl&>(*this).max_encoding_length(); }
};

} // namespace locale
} // namespace halyx

#endif
