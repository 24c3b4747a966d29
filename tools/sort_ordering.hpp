// The orderings of sort's key options, as sort(1) compares in a locale:
// numbers (-n, -g, -h), month names (-M), versions (-V), and text with
// bytes folded to upper case (-f) or left out (-d, -i). Bytes are
// classified one by one, as sort(1) does.
#ifndef HALYX_TOOLS_SORT_ORDERING_HPP
#define HALYX_TOOLS_SORT_ORDERING_HPP

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

class c_locale;

/// The ordering letters of one key (or the global options).
struct key_options {
    bool numeric = false, general_numeric = false, human = false, month = false, version = false;
    bool fold = false, dictionary = false, printable = false, reverse = false;
    bool skip_start_blanks = false, skip_end_blanks = false;

    /// Any letter at all: a key without one takes the global options.
    bool any() const
    {
        return numeric || general_numeric || human || month || version || fold || dictionary || printable ||
               reverse || skip_start_blanks || skip_end_blanks;
    }
    /// Compares text by collation alone (blanks skipped or not).
    bool plain() const
    {
        return !numeric && !general_numeric && !human && !month && !version && !fold && !dictionary && !printable;
    }
    /// Sets the option of one letter; false when it is not one.
    bool set(char letter, bool at_end);
    /// sort(1)'s complaint about letters that exclude each other, or empty.
    std::string incompatible() const;
};

/// What the orderings need to know of the locale.
class ordering_tables {
public:
    explicit ordering_tables(const c_locale& c);

    bool blank(char c) const { return blanks_[byte(c)]; }
    const std::array<bool, 256>& blanks() const { return blanks_; }

    int numeric(std::string_view a, std::string_view b) const;
    int general_numeric(std::string_view a, std::string_view b) const;
    int human(std::string_view a, std::string_view b) const;
    int month(std::string_view a, std::string_view b) const;
    /// The text -f, -d and -i compare: bytes left out or folded.
    std::string translated(std::string_view text, const key_options& o) const;

private:
    static std::size_t byte(char c) { return static_cast<unsigned char>(c); }
    std::string_view skip_blanks(std::string_view s) const;
    int month_of(std::string_view s) const;
    int unit_order(std::string_view s) const;

    const c_locale& c_;
    std::array<bool, 256> blanks_{}, alnum_{}, print_{};
    std::array<char, 256> upper_{};
    int decimal_point_ = '.';
    int thousands_sep_ = -1;  // none
    std::vector<std::string> months_;  // upper case, blanks left out
};

/// The version order of sort -V (file names with version numbers).
int version_compare(std::string_view a, std::string_view b);

} // namespace tool

#endif
