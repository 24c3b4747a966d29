#include <halyx/locale/formatting.hpp>
#include <halyx/locale/time_zone.hpp>

#include <cstdint>
#include <utility>

namespace halyx {
namespace locale {

ios_info::string_set::string_set(const string_set& other)
{
    if (other.bytes != nullptr) {
        bytes = new char[other.byte_count];
        std::memcpy(bytes, other.bytes, other.byte_count);
        byte_count = other.byte_count;
        char_type_id = other.char_type_id;
    }
}

ios_info::string_set& ios_info::string_set::operator=(const string_set& other)
{
    if (this != &other) {
        string_set copy(other);
        swap(copy);
    }
    return *this;
}

ios_info::string_set::~string_set()
{
    delete[] bytes;
}

void ios_info::string_set::swap(string_set& other) noexcept
{
    std::swap(char_type_id, other.char_type_id);
    std::swap(byte_count, other.byte_count);
    std::swap(bytes, other.bytes);
}

ios_info::ios_info() : time_zone_(time_zone::global()) {}
ios_info::ios_info(const ios_info& other) = default;
ios_info& ios_info::operator=(const ios_info& other) = default;
ios_info::~ios_info() = default;

void ios_info::display_flags(std::uint64_t flags) { flags_ = (flags_ & ~display_mask) | flags; }
void ios_info::currency_flags(std::uint64_t flags) { flags_ = (flags_ & ~currency_mask) | flags; }
void ios_info::date_flags(std::uint64_t flags) { flags_ = (flags_ & ~date_mask) | flags; }
void ios_info::time_flags(std::uint64_t flags) { flags_ = (flags_ & ~time_mask) | flags; }

ios_info& ios_info::get(std::ios_base& ios)
{
    return impl::ios_prop<ios_info>::get(ios);
}

namespace impl {
namespace {

void* const invalid_slot = reinterpret_cast<void*>(~std::uintptr_t(0));

bool holds_record(void* p)
{
    return p != nullptr && p != invalid_slot;
}

} // namespace

int ios_prop<ios_info>::get_id()
{
    static const int id = std::ios_base::xalloc();
    return id;
}

bool ios_prop<ios_info>::has(std::ios_base& ios)
{
    return holds_record(ios.pword(get_id()));
}

void ios_prop<ios_info>::set(const ios_info& value, std::ios_base& ios)
{
    const int id = get_id();
    void*& slot = ios.pword(id);
    if (slot == nullptr) {
        slot = new ios_info(value);
        ios.register_callback(callback, id);
    } else if (slot == invalid_slot) {
        slot = new ios_info(value);
    } else if (static_cast<ios_info*>(slot) != &value) {
        *static_cast<ios_info*>(slot) = value;
    }
}

ios_info& ios_prop<ios_info>::get(std::ios_base& ios)
{
    if (!has(ios))
        set(ios_info(), ios);
    return *static_cast<ios_info*>(ios.pword(get_id()));
}

void ios_prop<ios_info>::callback(std::ios_base::event ev, std::ios_base& ios, int index)
{
    void*& slot = ios.pword(index);
    if (!holds_record(slot))
        return;
    switch (ev) {
    case std::ios_base::copyfmt_event:
        // The slot was copied from the source stream and points at its record.
        // The standard library swallows exceptions from callbacks, so a copy
        // that cannot be made must leave the slot empty rather than shared.
        try {
            slot = new ios_info(*static_cast<ios_info*>(slot));
        } catch (...) {
            slot = nullptr;
        }
        break;
    case std::ios_base::imbue_event:
        static_cast<ios_info*>(slot)->on_imbue();
        break;
    case std::ios_base::erase_event:
        delete static_cast<ios_info*>(slot);
        slot = nullptr;
        break;
    }
}

} // namespace impl
} // namespace locale
} // namespace halyx
