#ifndef HALYX_LOCALE_HPP
#define HALYX_LOCALE_HPP

#include <halyx/locale/boundary.hpp>
#include <halyx/locale/categories.hpp>
#include <halyx/locale/category_names.hpp>
#include <halyx/locale/category_not_served.hpp>
#include <halyx/locale/collator.hpp>
#include <halyx/locale/config.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/date_time.hpp>
#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/format.hpp>
#include <halyx/locale/format_parser.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/global_locale.hpp>
#include <halyx/locale/gnu_gettext.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>
#include <halyx/locale/message.hpp>
#include <halyx/locale/text_argument.hpp>
#include <halyx/locale/time_zone.hpp>
#include <halyx/locale/utf.hpp>
#include <halyx/locale/util.hpp>
#include <halyx/locale/util/base_converter.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>
#include <halyx/locale/util/locale_data.hpp>
#include <halyx/locale/version.hpp>

#endif
