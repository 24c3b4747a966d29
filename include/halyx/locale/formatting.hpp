#ifndef HALYX_LOCALE_FORMATTING_HPP
#define HALYX_LOCALE_FORMATTING_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <memory>
#include <string>
#include <typeinfo>

namespace halyx {
namespace locale {

// Display field: how a number written to the stream is shown.
constexpr std::uint64_t display_classic = 0;
constexpr std::uint64_t display_number = 1;
constexpr std::uint64_t display_currency = 2;
constexpr std::uint64_t display_percent = 3;
constexpr std::uint64_t display_date = 4;
constexpr std::uint64_t display_time = 5;
constexpr std::uint64_t display_date_time = 6;
constexpr std::uint64_t display_pattern = 7;
constexpr std::uint64_t display_spellout = 8;
constexpr std::uint64_t display_ordinal = 9;
constexpr std::uint64_t display_mask = 0x1F;

constexpr std::uint64_t currency_style_default = 0;
constexpr std::uint64_t currency_style_iso = 0x20;
constexpr std::uint64_t currency_style_national = 0x40;
constexpr std::uint64_t currency_mask = 0x60;

constexpr std::uint64_t time_style_default = 0;
constexpr std::uint64_t time_style_short = 0x80;
constexpr std::uint64_t time_style_medium = 0x100;
constexpr std::uint64_t time_style_long = 0x180;
constexpr std::uint64_t time_style_full = 0x200;
constexpr std::uint64_t time_mask = 0x380;

constexpr std::uint64_t date_style_default = 0;
constexpr std::uint64_t date_style_short = 0x400;
constexpr std::uint64_t date_style_medium = 0x800;
constexpr std::uint64_t date_style_long = 0xC00;
constexpr std::uint64_t date_style_full = 0x1000;
constexpr std::uint64_t date_mask = 0x1C00;

/// The library's formatting state of one stream: display mode, currency,
/// date and time styles, time zone, message domain and date/time pattern.
/// Each stream owns its own record; get it with `ios_info::get(stream)`.
class HALYX_LOCALE_API ios_info {
public:
    /// A copy of one NUL-terminated string that remembers its character type.
    class HALYX_LOCALE_API string_set {
    public:
        string_set() = default;
        /// Copies, assigns and exchanges the stored string.
        ///@{
        string_set(const string_set& other);
        string_set& operator=(const string_set& other);
        ///@}
        ~string_set();
        /// Exchanges the stored strings.
        void swap(string_set& other) noexcept;

        /// Stores a copy of the NUL-terminated `s`, remembering its character type.
        template<typename CharType>
        void set(const CharType* s)
        {
            std::size_t n = 0;
            while (s[n] != 0)
                ++n;
            const std::size_t size = sizeof(CharType) * (n + 1);
            std::unique_ptr<char[]> copy(new char[size]);
            std::memcpy(copy.get(), s, size);
            delete[] bytes;
            bytes = copy.release();
            byte_count = size;
            char_type_id = &typeid(CharType);
        }

        /// The stored string; std::bad_cast when empty or stored as another type.
        template<typename CharType>
        std::basic_string<CharType> get() const
        {
            if (char_type_id == nullptr || *char_type_id != typeid(CharType))
                throw std::bad_cast();
            std::basic_string<CharType> s(byte_count / sizeof(CharType), CharType());
            std::memcpy(&s[0], bytes, s.size() * sizeof(CharType));
            s.resize(std::char_traits<CharType>::length(s.c_str()));
            return s;
        }

    private:
        const std::type_info* char_type_id = nullptr;
        std::size_t byte_count = 0;
        char* bytes = nullptr;
    };

    ios_info();
    /// Copies the whole formatting state.
    ///@{
    ios_info(const ios_info& other);
    ios_info& operator=(const ios_info& other);
    ///@}
    ~ios_info();

    /// The display mode (`display_number`, `display_date`, ...), the currency
    /// style, the date style and the time style: each setter clears its field
    /// and ORs in the value as given, each getter answers its field alone.
    ///@{
    // Each setter clears its field and ORs in the value as given.
    void display_flags(std::uint64_t flags);
    void currency_flags(std::uint64_t flags);
    void date_flags(std::uint64_t flags);
    void time_flags(std::uint64_t flags);
    std::uint64_t display_flags() const { return flags_ & display_mask; }
    std::uint64_t currency_flags() const { return flags_ & currency_mask; }
    std::uint64_t date_flags() const { return flags_ & date_mask; }
    std::uint64_t time_flags() const { return flags_ & time_mask; }

    ///@}
    /// The id of the catalog domain translated output uses, and its setter.
    ///@{
    void domain_id(int id) { domain_id_ = id; }
    int domain_id() const { return domain_id_; }

    ///@}
    /// The time zone times are written and read in (empty: the process's local time).
    ///@{
    void time_zone(const std::string& tz) { time_zone_ = tz; }
    std::string time_zone() const { return time_zone_; }

    ///@}
    /// The strftime-style pattern as::ftime set.
    ///@{
    string_set& date_time_pattern_set() { return datetime_; }
    const string_set& date_time_pattern_set() const { return datetime_; }

    ///@}
    /// Called when the owning stream is imbued.
    void on_imbue() {}

    /// The record of `ios`, attached first when the stream has none.
    static ios_info& get(std::ios_base& ios);

private:
    std::uint64_t flags_ = 0;
    int domain_id_ = 0;
    std::string time_zone_;
    string_set datetime_;
};

} // namespace locale
} // namespace halyx

#endif
