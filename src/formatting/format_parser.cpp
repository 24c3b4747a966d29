/*
 * Turns the key/value options of a format placeholder into stream state and later undoes them.
 * Constructing a parser snapshots the stream's precision, flags, `ios_info` and locale; each
 * `set_one_flag` call then changes the stream itself, except that a numeric key only records an
 * argument position and a locale goes out through the caller's callback. After the value is
 * written the caller has to call `restore()`, because the destructor puts nothing back.
 */
#include <halyx/locale/categories.hpp>
#include <halyx/locale/category_not_served.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/format_parser.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/time_zone.hpp>

#include "formatting/option_int.hpp"

namespace halyx {
namespace locale {
namespace details {

struct format_parser::data {
    // `ios_info::get` attaches a default record to a stream that has none, so constructing a
    // parser can already modify the stream. `saved_info` is a copy by value, which keeps later
    // option changes out of the snapshot.
    data(std::ios_base& ios, void* c, imbue_callback_type cb)
        : saved_precision(ios.precision()), saved_flags(ios.flags()), saved_info(ios_info::get(ios)),
          saved_locale(ios.getloc()), cookie(c), imbue_callback(cb)
    {
    }

    // Zero-based argument index; stays -1 until a numeric key is seen.
    int position = -1;
    std::streamsize saved_precision;
    std::ios_base::fmtflags saved_flags;
    ios_info saved_info;
    std::locale saved_locale;
    bool locale_changed = false;
    void* cookie;
    imbue_callback_type imbue_callback;
};

namespace {

// True for an empty string too, so `set_one_flag` rejects empty keys before asking.
bool all_digits(const std::string& s)
{
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

/// The style named by a value ("s", "medium", ...) among the four given, or 0.
std::uint64_t style_of(const std::string& v, std::uint64_t s, std::uint64_t m, std::uint64_t l, std::uint64_t f)
{
    if (v == "s" || v == "short")
        return s;
    if (v == "m" || v == "medium")
        return m;
    if (v == "l" || v == "long")
        return l;
    if (v == "f" || v == "full")
        return f;
    // 0 means "no such style"; callers test for it and leave the stream's current style alone.
    return 0;
}

int bounded(int v)
{
    return v > max_width_or_precision ? max_width_or_precision : v;
}

std::uint64_t date_style_of(const std::string& v)
{
    return style_of(v, date_style_short, date_style_medium, date_style_long, date_style_full);
}

std::uint64_t time_style_of(const std::string& v)
{
    return style_of(v, time_style_short, time_style_medium, time_style_long, time_style_full);
}

} // namespace

format_parser::format_parser(std::ios_base& ios, void* cookie, imbue_callback_type imbue_callback)
    : ios_(ios), d(new data(ios, cookie, imbue_callback))
{
}

format_parser::~format_parser() = default;

void format_parser::imbue(const std::locale& loc)
{
    // The stream is not imbued here: the callback decides what `cookie` refers to and where the
    // locale goes.
    d->imbue_callback(d->cookie, loc);
}

int format_parser::get_position()
{
    return d->position;
}

void format_parser::restore()
{
    ios_info::get(ios_) = d->saved_info;
    // Width is reset rather than saved, so a width option cannot leak into the next value written.
    ios_.width(0);
    ios_.flags(d->saved_flags);
    ios_.precision(d->saved_precision);
    if (d->locale_changed)
        imbue(d->saved_locale);
}

void format_parser::set_one_flag(const std::string& key, const std::string& value)
{
    if (key.empty())
        return;
    if (all_digits(key)) {
        // Positions are written from 1 and stored from 0: key "3" gives 2.
        d->position = option_int(key) - 1;
        return;
    }
    ios_info& state = ios_info::get(ios_);
    if (key == "num" || key == "number") {
        // Replaces the whole display field, so of several mode keys the last one wins. Without a
        // recognised value the stream's base and float format stay as they were.
        state.display_flags(display_number);
        if (value == "hex")
            ios_.setf(std::ios_base::hex, std::ios_base::basefield);
        else if (value == "oct")
            ios_.setf(std::ios_base::oct, std::ios_base::basefield);
        else if (value == "sci" || value == "scientific")
            ios_.setf(std::ios_base::scientific, std::ios_base::floatfield);
        else if (value == "fix" || value == "fixed")
            ios_.setf(std::ios_base::fixed, std::ios_base::floatfield);
    } else if (key == "cur" || key == "currency") {
        state.display_flags(display_currency);
        if (value == "iso")
            state.currency_flags(currency_style_iso);
        else if (value == "nat" || value == "national")
            state.currency_flags(currency_style_national);
    } else if (key == "per" || key == "percent") {
        state.display_flags(display_percent);
    } else if (key == "date") {
        state.display_flags(display_date);
        if (const auto style = date_style_of(value))
            state.date_flags(style);
    } else if (key == "time") {
        state.display_flags(display_time);
        if (const auto style = time_style_of(value))
            state.time_flags(style);
    } else if (key == "dt" || key == "datetime") {
        state.display_flags(display_date_time);
        // Date and time styles share the same spellings, so a non-zero date style guarantees a
        // time style as well.
        if (const auto style = date_style_of(value)) {
            state.date_flags(style);
            state.time_flags(time_style_of(value));
        }
    } else if (key == "ftime" || key == "strftime") {
        // Options reach the parser as narrow text, UTF-8 from a wide format
        // string; the pattern is stored in the stream's own character type.
        if (dynamic_cast<std::basic_ios<wchar_t>*>(&ios_) != nullptr)
            state.date_time_pattern_set().set(conv::to_utf<wchar_t>(value, "UTF-8", conv::skip_invalid).c_str());
        else
            state.date_time_pattern_set().set(value.c_str());
        // Switched only once the pattern is stored, so an exception while storing it leaves the
        // previous display mode.
        state.display_flags(display_pattern);
    } else if (key == "spell" || key == "spellout") {
        state.display_flags(display_spellout);
    } else if (key == "ord" || key == "ordinal") {
        state.display_flags(display_ordinal);
    } else if (key == "left" || key == "<") {
        ios_.setf(std::ios_base::left, std::ios_base::adjustfield);
    } else if (key == "right" || key == ">") {
        ios_.setf(std::ios_base::right, std::ios_base::adjustfield);
    } else if (key == "gmt") {
        state.time_zone("GMT");
    } else if (key == "local") {
        state.time_zone(time_zone::global());
    } else if (key == "timezone" || key == "tz") {
        state.time_zone(value);
    } else if (key == "w" || key == "width") {
        ios_.width(bounded(option_int(value)));
    } else if (key == "p" || key == "precision") {
        ios_.precision(bounded(option_int(value)));
    } else if (key == "locale") {
        // Only the first locale option saves, otherwise a second one would make `restore()` return
        // to the first option's locale. The flag is set before generating, so a throw further down
        // still leaves `restore()` a valid locale.
        if (!d->locale_changed) {
            d->saved_locale = ios_.getloc();
            d->locale_changed = true;
        }
        const std::string encoding =
            details::use_served_facet<info>(d->saved_locale, cat_information).get_string_property(info::info_encoding);
        generator gen;
        gen.categories(cat_formatting);
        // A name without an encoding takes that of the saved locale: "de_DE" becomes "de_DE.UTF-8"
        // on a UTF-8 stream, while "de_DE.ISO-8859-1" is used unchanged.
        const std::string name = value.find('.') == std::string::npos ? value + "." + encoding : value;
        imbue(gen.generate(name));
    }
}

} // namespace details
} // namespace locale
} // namespace halyx
