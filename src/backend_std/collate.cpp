/*
 * Wraps a named locale's collation so that hashing agrees with its sort keys. Comparison and
 * transformation go straight to the named locale's facet, while the hash is computed over the
 * transformed key. The factory puts such a wrapper over the base locale for narrow or wide text,
 * and the resulting locale owns it.
 */
#include "backend_std/collate.hpp"

#include "messages/pjw_hash.hpp"

namespace halyx {
namespace locale {
namespace impl_std {

// The facet is looked up in the member copy, not in the argument, so the pointer stays valid after
// the caller's locale is gone. This relies on named_ being declared before collate_.
template<typename CharType>
keyed_collate<CharType>::keyed_collate(const std::locale& named, std::size_t refs)
    : std::collate<CharType>(refs), named_(named), collate_(&std::use_facet<std::collate<CharType>>(named_))
{
}

template<typename CharType>
int keyed_collate<CharType>::do_compare(const CharType* b1, const CharType* e1, const CharType* b2,
                                        const CharType* e2) const
{
    return collate_->compare(b1, e1, b2, e2);
}

template<typename CharType>
std::basic_string<CharType> keyed_collate<CharType>::do_transform(const CharType* b, const CharType* e) const
{
    return collate_->transform(b, e);
}

// libstdc++ hashes the text's own code units, so two texts with the same
// sort key could hash apart; hashing the key keeps them together.
template<typename CharType>
long keyed_collate<CharType>::do_hash(const CharType* b, const CharType* e) const
{
    const std::basic_string<CharType> key = collate_->transform(b, e);
    const char* p = reinterpret_cast<const char*>(key.data());
    // The hash runs over bytes, so the length is scaled by the unit size: a key of 3 units of 4
    // bytes hashes 12 bytes.
    return static_cast<long>(gnu_gettext::pjw_hash(p, p + key.size() * sizeof(CharType)));
}

template class keyed_collate<char>;
template class keyed_collate<wchar_t>;

std::locale create_collate(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode)
{
    return create_collate(in, std::locale(name), type, mode);
}

std::locale create_collate(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support /*mode*/)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new keyed_collate<char>(named));
    case chars_wide: return std::locale(in, new keyed_collate<wchar_t>(named));
    default: return in;
    }
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
