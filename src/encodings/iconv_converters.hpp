#ifndef HALYX_LOCALE_SRC_ENCODINGS_ICONV_CONVERTERS_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_ICONV_CONVERTERS_HPP

#include "encodings/iconv_handle.hpp"
#include "encodings/normalize_encoding.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/encoding_errors.hpp>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

namespace halyx {
namespace locale {
namespace conv {
namespace impl {

/// iconv's names of the library's internal Unicode forms.
template<typename CharType>
const char* utf_name();
template<>
inline const char* utf_name<char>() { return "UTF-8"; }
template<>
inline const char* utf_name<wchar_t>() { return "UTF-32LE"; }

class converter_between {
public:
    virtual bool open(const char* to_charset, const char* from_charset, method_type how) = 0;
    virtual std::string convert(const char* begin, const char* end) = 0;
    virtual ~converter_between() = default;
};

template<typename CharType>
class converter_to_utf {
public:
    virtual bool open(const char* charset, method_type how) = 0;
    virtual std::basic_string<CharType> convert(const char* begin, const char* end) = 0;
    virtual ~converter_to_utf() = default;
};

template<typename CharType>
class converter_from_utf {
public:
    virtual bool open(const char* charset, method_type how) = 0;
    virtual std::string convert(const CharType* begin, const CharType* end) = 0;
    virtual ~converter_from_utf() = default;
};

/// The descriptor and method every iconv converter carries, and the loop
/// around iconv they share.
class iconverter_base {
public:
    bool do_open(const char* to, const char* from, method_type how)
    {
        how_ = how;
        // From the library's Unicode forms iconv drops what a loop skipping
        // one unit at a time drops: whole invalid or unconvertible
        // characters, never a byte that starts the next one. Inside iconv
        // that costs nothing per character, in the loop one call each.
        drops_itself_ = true;
        if (how == skip_invalid && drops_whole_characters(from) &&
            cd_.open((std::string(to) + "//IGNORE").c_str(), from))
            return true;
        drops_itself_ = names_ignore(to) || names_ignore(from);
        return cd_.open(to, from);
    }

    /// Converts [begin, end) as a loop of iconv calls would that handed over
    /// a fresh 64-unit block per call, appended each block, skipped one input
    /// unit after each invalid or cut-off sequence (skip_invalid) and
    /// finished with a flushing call, only in as few calls as possible: the
    /// output area is sized from the input and grows when iconv fills it.
    template<typename OutChar, typename InChar>
    std::basic_string<OutChar> real_convert(const InChar* begin, const InChar* end)
    {
        static_assert(sizeof(OutChar) == 1 || sizeof(OutChar) == 4, "char or UTF-32 output");
        const std::size_t in_units = static_cast<std::size_t>(end - begin);
        std::size_t capacity = initial_units<OutChar, InChar>(in_units);
        std::basic_string<OutChar> out;
        for (;;) {
            // With stop_on_invalid a full output area forces a restart with a
            // bigger one: iconv's count of irreversible conversions is lost
            // in a call that ends because the output is full.
            bool restart = false;
            out.resize(capacity);
            cd_.reset();
            const char* pos = reinterpret_cast<const char*>(begin);
            const char* const stop = reinterpret_cast<const char*>(end);
            std::size_t used = 0; // bytes written into out
            bool flushing = false;
            // Input bytes handed to one call. Some conversions cost iconv in
            // proportion to the input it is given, even when it stops at the
            // first byte; so after a skip it gets a small window, widened
            // again while calls succeed, and skipping stays linear.
            std::size_t window = static_cast<std::size_t>(stop - pos);
            for (;;) {
                std::size_t in_left = std::min(window, static_cast<std::size_t>(stop - pos));
                if (pos == stop)
                    flushing = true;
                const char* const call_start = pos;
                const bool whole_rest = in_left == static_cast<std::size_t>(stop - pos);
                char* const base = reinterpret_cast<char*>(&out[0]);
                char* o = base + used;
                std::size_t out_left = out.size() * sizeof(OutChar) - used;
                const std::size_t r = flushing ? cd_.flush(&o, &out_left) : cd_.convert(&pos, &in_left, &o, &out_left);
                const int err = errno;
                used = static_cast<std::size_t>(o - base);
                if (r != 0 && r != static_cast<std::size_t>(-1) && how_ == stop_on_invalid)
                    throw conversion_error();
                if (r != static_cast<std::size_t>(-1)) {
                    if (flushing)
                        break;
                    window = widened(window);
                    continue;
                }
                if (err == E2BIG) {
                    if (how_ == stop_on_invalid && !flushing) {
                        restart = true;
                        break;
                    }
                    out.resize(out.size() * 2);
                    continue;
                }
                // The window's end cut a character: not an error of the input.
                if (err == EINVAL && !flushing && !whole_rest) {
                    window = widened(window);
                    continue;
                }
                if (how_ == stop_on_invalid)
                    throw conversion_error();
                if (err != EILSEQ && err != EINVAL)
                    break; // some other failure: keep what was converted
                if (flushing)
                    break;
                // A descriptor that drops by itself reports having dropped
                // something wherever it stops, even at the end or with valid
                // input ahead: only a call of it that cannot move skips.
                if (drops_itself_ && pos != call_start)
                    continue;
                pos += sizeof(InChar);
                window = small_window * sizeof(InChar);
                // A skip that reaches the end still goes through the flushing
                // call: a stateful target needs its closing shift sequence.
            }
            if (restart) {
                capacity *= 2;
                continue;
            }
            out.resize(used / sizeof(OutChar));
            if (out.capacity() > 2 * out.size() + 64)
                out.shrink_to_fit();
            return out;
        }
    }

private:
    // Input units handed to iconv right after a skip: more than any one
    // character or shift sequence takes, so a window never starts with a
    // sequence it cuts.
    static constexpr std::size_t small_window = 32;

    static std::size_t widened(std::size_t window)
    {
        return window > std::numeric_limits<std::size_t>::max() / 2 ? std::numeric_limits<std::size_t>::max()
                                                                     : window * 2;
    }

    static bool drops_whole_characters(const char* from)
    {
        return std::strcmp(from, utf_name<wchar_t>()) == 0 || normalize_encoding(from) == "utf8";
    }

    // Whether iconv may have been told to drop by a suffix of the name; any
    // spelling of the word counts, since a wrong yes costs only a call.
    static bool names_ignore(const char* name)
    {
        std::string upper(name);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return upper.find("IGNORE") != std::string::npos;
    }

    template<typename OutChar, typename InChar>
    static std::size_t initial_units(std::size_t in_units)
    {
        // Output units per input unit: one for bytes to UTF-32 and mostly
        // so between byte encodings; wide to bytes needs more for UTF-8.
        std::size_t n = in_units;
        if (sizeof(OutChar) == 1)
            n += in_units / 2;
        if (sizeof(InChar) == 4)
            n += in_units;
        return n + 64;
    }

    ::halyx::locale::impl::iconv_handle cd_;
    method_type how_ = skip_invalid;
    bool drops_itself_ = false;
};

class iconv_between final : public converter_between, private iconverter_base {
public:
    bool open(const char* to_charset, const char* from_charset, method_type how) override
    {
        return do_open(to_charset, from_charset, how);
    }
    std::string convert(const char* begin, const char* end) override { return real_convert<char, char>(begin, end); }
};

template<typename CharType>
class iconv_to_utf final : public converter_to_utf<CharType>, private iconverter_base {
public:
    bool open(const char* charset, method_type how) override
    {
        return do_open(utf_name<CharType>(), charset, how);
    }
    std::basic_string<CharType> convert(const char* begin, const char* end) override
    {
        return real_convert<CharType, char>(begin, end);
    }
};

template<typename CharType>
class iconv_from_utf final : public converter_from_utf<CharType>, private iconverter_base {
public:
    bool open(const char* charset, method_type how) override
    {
        return do_open(charset, utf_name<CharType>(), how);
    }
    std::string convert(const CharType* begin, const CharType* end) override
    {
        return real_convert<char, CharType>(begin, end);
    }
};

} // namespace impl
} // namespace conv
} // namespace locale
} // namespace halyx

#endif
