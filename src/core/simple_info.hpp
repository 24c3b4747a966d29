#ifndef HALYX_LOCALE_SRC_CORE_SIMPLE_INFO_HPP
#define HALYX_LOCALE_SRC_CORE_SIMPLE_INFO_HPP

#include <halyx/locale/category_names.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <array>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// The info facet of a parsed locale name; immutable.
class simple_info : public info {
public:
    simple_info(const std::string& name, std::size_t refs = 0);
    simple_info(const std::string& name, const locale_data& data, std::size_t refs = 0, bool available = true);

    /// The info of a locale made from `names`: the parts describe the ctype
    /// name; `available` tells per category, in posix_category order.
    simple_info(const category_names& names, const locale_data& ctype, const std::array<bool, 6>& available);

    std::string get_string_property(string_property v) const override;
    int get_integer_property(integer_property v) const override;
    std::string get_category_name(category_mask cat) const override;
    bool get_category_available(category_mask cat) const override;

private:
    locale_data data_;
    std::string locale_name_;
    bool available_ = true;
    category_names names_;
    std::array<bool, 6> category_available_{};
};

/// `in` with the info facet of a locale made from `names`.
std::locale create_info(const std::locale& in, const category_names& names, const locale_data& ctype,
                        const std::array<bool, 6>& available);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
