#ifndef HALYX_LOCALE_SRC_FORMATTING_SCRATCH_IOS_HPP
#define HALYX_LOCALE_SRC_FORMATTING_SCRATCH_IOS_HPP

#include "formatting/numpunct_text.hpp"

#include <ios>
#include <locale>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// A growing output buffer whose text is read back as a pointer range.
template<typename CharType>
class text_buf : public std::basic_streambuf<CharType> {
public:
    using int_type = typename std::basic_streambuf<CharType>::int_type;
    using traits = std::char_traits<CharType>;

    text_buf() : storage_(64, CharType()) { clear(); }

    void clear() { this->setp(&storage_[0], &storage_[0] + storage_.size()); }
    const CharType* begin() const { return this->pbase(); }
    const CharType* end() const { return this->pptr(); }

protected:
    int_type overflow(int_type c) override
    {
        if (traits::eq_int_type(c, traits::eof()))
            return traits::not_eof(c);
        const auto used = this->pptr() - this->pbase();
        storage_.resize(storage_.size() * 2);
        this->setp(&storage_[0], &storage_[0] + storage_.size());
        this->pbump(static_cast<int>(used));
        *this->pptr() = traits::to_char_type(c);
        this->pbump(1);
        return c;
    }

private:
    std::basic_string<CharType> storage_;
};

/// Reads a char range that outlives it, for handing text to a standard reader.
class char_span_buf : public std::streambuf {
public:
    char_span_buf(const char* begin, const char* end)
    {
        char* b = const_cast<char*>(begin); // read only: the get area is never written
        setg(b, b, b + (end - begin));
    }
};

/// Stream states the facets format through in place of a temporary string
/// stream per value: one imbued with the classic locale, one that keeps the
/// default (global) locale, and a buffer for text that is measured before it
/// is written. One set per thread; a call that arrives while the set is in
/// use (a facet called back from inside another) or after it was destroyed
/// builds its own.
template<typename CharType>
struct scratch_ios {
    explicit scratch_ios(bool* retired = nullptr) : classic(nullptr), plain(nullptr), retired_(retired)
    {
        classic.imbue(std::locale::classic());
    }
    ~scratch_ios()
    {
        if (retired_)
            *retired_ = true;
    }
    scratch_ios(const scratch_ios&) = delete;
    scratch_ios& operator=(const scratch_ios&) = delete;

    std::basic_ios<CharType> classic;
    std::basic_ios<CharType> plain;
    text_buf<CharType> text;
    bool busy = false;
    // The number texts of the locale last asked for: a stream writes many
    // numbers through one locale. The copy keeps that locale's facets, and
    // so the texts, alive.
    std::locale texts_locale;
    const number_texts* texts = nullptr;
    bool texts_known = false;

private:
    bool* retired_; // set when the thread's shared set is destroyed
};

/// Lends the thread's scratch_ios, or a fresh one when it is in use.
template<typename CharType>
class scratch_lease {
public:
    scratch_lease()
    {
        // A thread's destructors may still write numbers after its shared set
        // is gone; the flag has no destructor and outlives it.
        thread_local bool retired = false;
        if (!retired) {
            thread_local scratch_ios<CharType> shared(&retired);
            if (!shared.busy)
                s_ = &shared;
        }
        if (s_ == nullptr) {
            own_.reset(new scratch_ios<CharType>);
            s_ = own_.get();
        }
        s_->busy = true;
    }
    ~scratch_lease() { s_->busy = false; }
    scratch_lease(const scratch_lease&) = delete;
    scratch_lease& operator=(const scratch_lease&) = delete;

    /// Classic-locale state with the flags and precision of `ios`.
    std::basic_ios<CharType>& classic_like(const std::ios_base& ios)
    {
        s_->classic.flags(ios.flags());
        s_->classic.precision(ios.precision());
        s_->classic.width(0);
        return s_->classic;
    }

    /// Classic-locale state with exactly these flags.
    std::basic_ios<CharType>& classic_with(std::ios_base::fmtflags flags)
    {
        s_->classic.flags(flags);
        s_->classic.precision(6);
        s_->classic.width(0);
        return s_->classic;
    }

    /// A state as a new string stream has it, with the current global locale.
    std::basic_ios<CharType>& fresh_default()
    {
        std::basic_ios<CharType>& p = s_->plain;
        const std::locale global;
        if (!(p.getloc() == global))
            p.imbue(global);
        p.flags(std::ios_base::skipws | std::ios_base::dec);
        p.precision(6);
        p.width(0);
        return p;
    }

    /// stream_number_texts(loc), remembered for the locale last asked for.
    const number_texts* number_texts_of(const std::locale& loc)
    {
        if (!s_->texts_known || !(s_->texts_locale == loc)) {
            s_->texts = stream_number_texts<CharType>(loc);
            s_->texts_locale = loc;
            s_->texts_known = true;
        }
        return s_->texts;
    }

    text_buf<CharType>& text()
    {
        s_->text.clear();
        return s_->text;
    }

private:
    std::unique_ptr<scratch_ios<CharType>> own_;
    scratch_ios<CharType>* s_ = nullptr;
};

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
