#ifndef HALYX_LOCALE_SRC_BACKEND_STD_COLLATE_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_COLLATE_HPP

#include "backend_std/utf8_support.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// The collation of a standard library locale opened by name (taken from
/// it: made by name, it would open the locale again), with hashes that are
/// equal for texts with equal sort keys.
template<typename CharType>
class keyed_collate : public std::collate<CharType> {
public:
    explicit keyed_collate(const std::locale& named, std::size_t refs = 0);

protected:
    int do_compare(const CharType* b1, const CharType* e1, const CharType* b2, const CharType* e2) const override;
    std::basic_string<CharType> do_transform(const CharType* b, const CharType* e) const override;
    long do_hash(const CharType* b, const CharType* e) const override;

private:
    std::locale named_; // keeps collate_ alive
    const std::collate<CharType>* collate_;
};

/// `in` with the keyed_collate of the standard library's locale `name` for `type`
/// (narrow or wide); any other type returns `in` unchanged. UTF-8 byte
/// strings are compared by the narrow facet as they are.
std::locale
create_collate(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode);
/// The same with `named`, the standard library's locale of `name`, already opened.
std::locale create_collate(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support mode);

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
