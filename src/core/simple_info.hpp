#ifndef HALYX_LOCALE_SRC_CORE_SIMPLE_INFO_HPP
#define HALYX_LOCALE_SRC_CORE_SIMPLE_INFO_HPP

#include <halyx/locale/info.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace util {

/// The info facet of a parsed locale name; immutable.
class simple_info : public info {
public:
    simple_info(const std::string& name, std::size_t refs = 0);
    simple_info(const std::string& name, const locale_data& data, std::size_t refs = 0, bool available = true);

    std::string get_string_property(string_property v) const override;
    int get_integer_property(integer_property v) const override;

private:
    locale_data data_;
    std::string locale_name_;
    bool available_ = true;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
