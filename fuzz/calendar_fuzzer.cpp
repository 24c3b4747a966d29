// Sequences of calendar operations with arbitrary marks, values and zones:
// each must succeed or throw date_time_error, never reach undefined behaviour.
#include "fuzz_input.hpp"

#include <halyx/locale/date_time_facet.hpp>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace hl = halyx::locale;
using hl::abstract_calendar;
using mark = hl::period::marks::period_mark;

namespace {

const char* const territories[] = {"US", "DE", "SA", "MV", "", "us", "IL"};
const char* const zones[] = {"", "GMT", "UTC+3", "GMT-3:30", "GMT+14", "Europe/Paris", "UTC-12:45"};

mark any_mark(halyx_fuzz::fuzz_input& in)
{
    return static_cast<mark>(in.byte() % 20); // includes two values past the last mark
}

// Every field of every kind, so that reading reaches all table rows.
void read_all(const abstract_calendar& c)
{
    for (int m = 0; m < 20; ++m)
        for (int v = 0; v < 8; ++v)
            (void)c.get_value(static_cast<mark>(m), static_cast<abstract_calendar::value_type>(v));
    (void)c.get_time();
    (void)c.get_option(abstract_calendar::is_dst);
    HALYX_FUZZ_CHECK(c.get_option(abstract_calendar::is_gregorian) == 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The local-time path must see a zone with daylight saving time.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    std::unique_ptr<abstract_calendar> cal[2];
    for (auto& c : cal) {
        c.reset(hl::util::create_gregorian_calendar(territories[in.byte() % std::size(territories)]));
        try {
            c->set_time(hl::posix_time{in.integer<std::int64_t>() >> (in.byte() % 64), 0});
        } catch (const hl::date_time_error&) {
        }
    }

    for (int step = 0; step < 64 && !in.empty(); ++step) {
        abstract_calendar& c = *cal[in.byte() & 1];
        const abstract_calendar& other = *cal[1 - (&c == cal[1].get())];
        try {
            switch (in.byte() % 11) {
            case 0: c.set_value(any_mark(in), in.integer<int>()); break;
            case 1: c.set_value(any_mark(in), static_cast<std::int8_t>(in.byte())); break;
            case 2: c.normalize(); break;
            case 3:
                c.adjust_value(any_mark(in), static_cast<abstract_calendar::update_type>(in.byte() % 2),
                               in.integer<int>());
                break;
            case 4:
                c.adjust_value(any_mark(in), static_cast<abstract_calendar::update_type>(in.byte() % 2),
                               static_cast<std::int8_t>(in.byte()));
                break;
            case 5: c.set_timezone(zones[in.byte() % std::size(zones)]); break;
            case 6: c.set_timezone(in.short_string(12)); break;
            case 7: (void)c.difference(&other, any_mark(in)); break;
            case 8: c.set_time(hl::posix_time{in.integer<std::int64_t>(), 0}); break;
            case 9: {
                std::unique_ptr<abstract_calendar> copy(c.clone());
                HALYX_FUZZ_CHECK(copy->same(&c) && c.same(copy.get()));
                HALYX_FUZZ_CHECK(copy->get_time().seconds == c.get_time().seconds);
                HALYX_FUZZ_CHECK(copy->get_timezone() == c.get_timezone());
                break;
            }
            case 10: c.set_option(static_cast<abstract_calendar::calendar_option_type>(in.byte() % 2), 1); break;
            }
        } catch (const hl::date_time_error&) {
        }
        read_all(c);
    }
    return 0;
}
