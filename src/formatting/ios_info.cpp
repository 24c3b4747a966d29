#include <halyx/locale/formatting.hpp>
#include <halyx/locale/time_zone.hpp>

#include "formatting/stream_info.hpp"

#include <cstdint>
#include <memory>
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
    return impl::stream_info(ios);
}

namespace impl {
namespace {

void* const invalid_slot = reinterpret_cast<void*>(~std::uintptr_t(0));

} // namespace

int ios_prop<ios_info>::get_id()
{
    return ios_info_slot();
}

bool ios_prop<ios_info>::has(std::ios_base& ios)
{
    return holds_ios_info(ios.pword(get_id()));
}

void ios_prop<ios_info>::set(const ios_info& value, std::ios_base& ios)
{
    const int id = get_id();
    void*& slot = ios.pword(id);
    if (slot == nullptr) {
        // Registered before the record is attached, so that a failed
        // registration leaves the slot as it was and nothing owned by no one.
        std::unique_ptr<ios_info> record(new ios_info(value));
        ios.register_callback(callback, id);
        slot = record.release();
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
    if (!holds_ios_info(slot))
        return;
    switch (ev) {
    case std::ios_base::copyfmt_event:
        // The slot was copied from the source stream and points at its record.
        // The standard library swallows exceptions from callbacks, so a copy
        // that cannot be made must not leave the record shared: the slot is
        // marked empty, with this callback still registered.
        try {
            slot = new ios_info(*static_cast<ios_info*>(slot));
        } catch (...) {
            slot = invalid_slot;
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
