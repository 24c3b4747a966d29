#ifndef HALYX_LOCALE_BOUNDARY_HPP
#define HALYX_LOCALE_BOUNDARY_HPP

// Text boundaries in a locale: characters, words, sentences, line breaks.
#include <halyx/locale/boundary/facets.hpp>
#include <halyx/locale/boundary/segment_index.hpp>
#include <halyx/locale/boundary/types.hpp>

#endif
