/*
 * Defines the identity objects under which std::locale files the library's facets, and a function
 * that has the standard library number them at a chosen moment.
 */
#include "ids.hpp"

#include <halyx/locale/boundary.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/message.hpp>

namespace halyx {
namespace locale {

std::locale::id info::id;
std::locale::id calendar_facet::id;
// The braces matter: without an initialiser, an explicit specialisation of a static member is a
// declaration, and the identity would have no definition to link to.
template<> std::locale::id converter<char>::id{};
template<> std::locale::id converter<wchar_t>::id{};
template<> std::locale::id base_message_format<char>::id{};
template<> std::locale::id base_message_format<wchar_t>::id{};
template<> std::locale::id boundary::boundary_indexing<char>::id{};
template<> std::locale::id boundary::boundary_indexing<wchar_t>::id{};

namespace impl {

// An identity keeps the index it got first, so the order of the queries counts on the first call
// and a repeat changes nothing.
void number_facet_ids()
{
    // A has_facet query assigns the identity its index; the answers do not matter.
    const std::locale l = std::locale::classic();
    (void)std::has_facet<boundary::boundary_indexing<char>>(l);
    (void)std::has_facet<converter<char>>(l);
    (void)std::has_facet<base_message_format<char>>(l);
    (void)std::has_facet<boundary::boundary_indexing<wchar_t>>(l);
    (void)std::has_facet<converter<wchar_t>>(l);
    (void)std::has_facet<base_message_format<wchar_t>>(l);
    (void)std::has_facet<info>(l);
    (void)std::has_facet<calendar_facet>(l);
}

} // namespace impl
} // namespace locale
} // namespace halyx
