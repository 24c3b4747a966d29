#ifndef HALYX_LOCALE_UTIL_HPP
#define HALYX_LOCALE_UTIL_HPP

// The per-character converters and the codecvt facets made from them.
#include <halyx/locale/util/base_converter.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

#endif
