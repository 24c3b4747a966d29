#include "backend_std/collate.hpp"

#include "messages/pjw_hash.hpp"

namespace halyx {
namespace locale {
namespace impl_std {

namespace {

// libstdc++ hashes the text's own code units, so two texts with the same
// sort key could hash apart; hashing the key keeps them together.
template<typename CharType>
class keyed_collate : public std::collate_byname<CharType> {
public:
    explicit keyed_collate(const std::string& name) : std::collate_byname<CharType>(name) {}

protected:
    long do_hash(const CharType* b, const CharType* e) const override
    {
        const std::basic_string<CharType> key = this->do_transform(b, e);
        const char* p = reinterpret_cast<const char*>(key.data());
        return static_cast<long>(gnu_gettext::pjw_hash(p, p + key.size() * sizeof(CharType)));
    }
};

} // namespace

std::locale create_collate(const std::locale& in, const std::string& name, char_type_mask type, utf8_support /*mode*/)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new keyed_collate<char>(name));
    case chars_wide: return std::locale(in, new keyed_collate<wchar_t>(name));
    default: return in;
    }
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
