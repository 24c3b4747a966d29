#ifndef HALYX_LOCALE_DATE_TIME_FACET_HPP
#define HALYX_LOCALE_DATE_TIME_FACET_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <locale>

namespace halyx {
namespace locale {

class abstract_calendar;

/// Creates calendar engines for a locale.
class HALYX_LOCALE_API calendar_facet : public std::locale::facet {
public:
    static std::locale::id id;
    explicit calendar_facet(std::size_t refs = 0) : std::locale::facet(refs) {}
    /// A new engine; the caller owns it.
    virtual abstract_calendar* create_calendar() const = 0;
};

} // namespace locale
} // namespace halyx

#endif
