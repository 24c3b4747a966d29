#include "backend_std/time_put_from_base.hpp"

#include <ios>
#include <memory>
#include <sstream>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {
namespace {

/// A buffer-less stream imbued with `l`, kept per thread and reused while
/// the thread formats with an equal locale: making and imbuing a stream
/// costs more than the formatting itself.
template<typename CharType>
std::ios_base& stream_for(const std::locale& l)
{
    struct cached_stream {
        std::locale imbued = std::locale::classic();
        std::basic_ios<CharType> ios{nullptr};
    };
    thread_local std::unique_ptr<cached_stream> cache;
    if (!cache) {
        cache.reset(new cached_stream);
        cache->ios.imbue(cache->imbued);
    }
    if (!(cache->imbued == l)) {
        cache->ios.imbue(l);
        cache->imbued = l;
    }
    return cache->ios;
}

} // namespace

template<typename CharType>
time_put_from_base<CharType>::time_put_from_base(const std::locale& named_locale, std::size_t refs)
    : util::flagged_time_put<CharType>(refs),
      named_locale_(named_locale),
      named_put_(&std::use_facet<std::time_put<CharType>>(named_locale_))
{
}

template<typename CharType>
typename time_put_from_base<CharType>::iter_type
time_put_from_base<CharType>::do_put(iter_type out, std::ios_base& /*ios*/, CharType fill, const std::tm* t,
                                     char format, char modifier) const
{
    // The named facet reads its names and patterns through the stream's
    // locale, so it gets a stream of its own locale; it writes only to `out`.
    return named_put_->put(out, stream_for<CharType>(named_locale_), fill, t, format, modifier);
}

template<typename CharType>
typename time_put_from_base<CharType>::iter_type
time_put_from_base<CharType>::do_put_flagged(iter_type out, std::ios_base& /*ios*/, CharType fill, const std::tm* t,
                                             const util::strftime_directive& directive) const
{
    std::basic_stringbuf<CharType> buf;
    named_put_->put(std::ostreambuf_iterator<CharType>(&buf), stream_for<CharType>(named_locale_), fill, t,
                    directive.conversion, directive.modifier);
    const std::basic_string<CharType> text
        = util::flagged_text<CharType>(directive, buf.str(), named_locale_);
    return std::copy(text.begin(), text.end(), out);
}

template class time_put_from_base<char>;
template class time_put_from_base<wchar_t>;

} // namespace impl_std
} // namespace locale
} // namespace halyx
