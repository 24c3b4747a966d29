/*
 * Tests the formatting record that the library hangs on a stream, and the storage that holds it.
 * ios_info::get creates the record on first use in a slot of the stream, and ios_prop owns it
 * there through a stream callback that copies or frees it as the stream is copied or destroyed.
 * The tests go from the record alone, with its packed flag fields and its pattern, to its life on
 * a stream. Several of them end by destroying streams that hold records, so that a leak or a
 * double free shows up under a sanitizer.
 */
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/time_zone.hpp>

#include "formatting/ios_prop.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

namespace hl = halyx::locale;

namespace {

// Asking whether a record exists must not create one, while get creates it and then returns the
// same object each time.
TEST(ios_info, fresh_stream_gets_a_default_record_once)
{
    hl::time_zone::global("GMT+4");
    std::ostringstream ss;
    EXPECT_FALSE(hl::impl::ios_prop<hl::ios_info>::has(ss));
    hl::ios_info& info = hl::ios_info::get(ss);
    // The record took its zone when it was created, so resetting the global one here must not
    // change the "GMT+4" expected below.
    hl::time_zone::global("");
    EXPECT_TRUE(hl::impl::ios_prop<hl::ios_info>::has(ss));
    EXPECT_EQ(&hl::ios_info::get(ss), &info);
    EXPECT_EQ(info.display_flags(), hl::display_classic);
    EXPECT_EQ(info.currency_flags(), 0u);
    EXPECT_EQ(info.date_flags(), 0u);
    EXPECT_EQ(info.time_flags(), 0u);
    EXPECT_EQ(info.domain_id(), 0);
    EXPECT_EQ(info.time_zone(), "GMT+4");
    // No pattern has been set, and an unset pattern has no character type that get could match.
    EXPECT_THROW(info.date_time_pattern_set().get<char>(), std::bad_cast);
}

TEST(ios_info, the_slot_index_is_fixed_at_load_time)
{
    // CTest runs each test in a process of its own, so nothing has asked the
    // library for its slot yet: one taken on first use would come after
    // this one. (A static link runs the library's initialisers among the
    // program's own, in no fixed order, so only main() is surely later.)
    const int taken_now = std::ios_base::xalloc();
    // xalloc hands out increasing indices, so a smaller one was taken earlier.
    const int id = hl::impl::ios_prop<hl::ios_info>::get_id();
    EXPECT_LT(id, taken_now);
    std::ostringstream os;
    hl::ios_info::get(os);
    EXPECT_EQ(hl::impl::ios_prop<hl::ios_info>::get_id(), id);
}

// The four settings are read and written separately although they share storage. Changing one must
// replace its old value and leave the other three as they were.
TEST(ios_info, fields_are_independent)
{
    hl::ios_info info;
    info.currency_flags(hl::currency_style_national);
    info.display_flags(hl::display_number);
    info.time_flags(hl::time_style_long);
    info.date_flags(hl::date_style_short);
    EXPECT_EQ(info.currency_flags(), hl::currency_style_national);
    EXPECT_EQ(info.display_flags(), hl::display_number);
    EXPECT_EQ(info.time_flags(), hl::time_style_long);
    EXPECT_EQ(info.date_flags(), hl::date_style_short);
    // Second values for two of the fields: the old bits have to be cleared first, or number and
    // date-time display would be mixed.
    info.display_flags(hl::display_date_time);
    info.date_flags(hl::date_style_full);
    EXPECT_EQ(info.display_flags(), hl::display_date_time);
    EXPECT_EQ(info.date_flags(), hl::date_style_full);
    EXPECT_EQ(info.time_flags(), hl::time_style_long);
    EXPECT_EQ(info.currency_flags(), hl::currency_style_national);
    // The setter ORs the argument in unmasked; the getters mask.
    info.display_flags(0x20 | hl::display_percent);
    EXPECT_EQ(info.display_flags(), hl::display_percent);
    EXPECT_EQ(info.currency_flags(), hl::currency_style_national | hl::currency_style_iso);
}

// Both the copy constructor and assignment must duplicate the pattern, so that a later change to
// one record does not show in the other.
TEST(ios_info, copies_own_their_pattern)
{
    hl::ios_info a;
    a.domain_id(3);
    a.time_zone("UTC");
    a.display_flags(hl::display_pattern);
    a.date_time_pattern_set().set("%Y-%m-%d");
    hl::ios_info b(a);
    a.date_time_pattern_set().set("%H");
    EXPECT_EQ(b.date_time_pattern_set().get<char>(), "%Y-%m-%d");
    EXPECT_EQ(b.domain_id(), 3);
    EXPECT_EQ(b.time_zone(), "UTC");
    EXPECT_EQ(b.display_flags(), hl::display_pattern);
    b = a;
    EXPECT_EQ(b.date_time_pattern_set().get<char>(), "%H");
    const hl::ios_info& self = b;
    // Assigning a record to itself must not drop the pattern before it has been copied.
    b = self;
    EXPECT_EQ(b.date_time_pattern_set().get<char>(), "%H");
}

// A pattern can be read back only as the character type it was set with; another type throws
// std::bad_cast instead of reinterpreting the bytes.
TEST(string_set, keeps_the_character_type)
{
    hl::ios_info::string_set narrow;
    narrow.set("%x %X");
    EXPECT_EQ(narrow.get<char>(), "%x %X");
    EXPECT_THROW(narrow.get<wchar_t>(), std::bad_cast);

    hl::ios_info::string_set wide;
    wide.set(L"\u00e9t\u00e9 %Y");
    EXPECT_EQ(wide.get<wchar_t>(), L"\u00e9t\u00e9 %Y");
    EXPECT_THROW(wide.get<char>(), std::bad_cast);

    // Swapping has to exchange the character types along with the text, or each side would refuse
    // its new content.
    narrow.swap(wide);
    EXPECT_EQ(narrow.get<wchar_t>(), L"\u00e9t\u00e9 %Y");
    EXPECT_EQ(wide.get<char>(), "%x %X");

    // An unset value can be copied and assigned like any other, and assigning it over a set one
    // makes that one unset again.
    hl::ios_info::string_set empty;
    hl::ios_info::string_set copy(empty);
    EXPECT_THROW(copy.get<char>(), std::bad_cast);
    copy = wide;
    copy = static_cast<const hl::ios_info::string_set&>(copy);
    EXPECT_EQ(copy.get<char>(), "%x %X");
    copy = empty;
    EXPECT_THROW(copy.get<char>(), std::bad_cast);

    hl::ios_info::string_set blank;
    blank.set("");
    EXPECT_EQ(blank.get<char>(), "");
}

// copyfmt first copies the slot's raw pointer and then runs the callbacks, so for a moment both
// streams point to one record. The callback has to replace it with a copy, or both would free it.
TEST(ios_info_lifecycle, copyfmt_gives_a_private_copy)
{
    // On the heap so that it can be destroyed before the copy is read.
    auto b = std::make_unique<std::ostringstream>();
    hl::ios_info::get(*b).display_flags(hl::display_currency);
    hl::ios_info::get(*b).date_time_pattern_set().set("%d");
    std::ostringstream a;
    a.copyfmt(*b);
    EXPECT_EQ(hl::ios_info::get(a).display_flags(), hl::display_currency);
    EXPECT_NE(&hl::ios_info::get(a), &hl::ios_info::get(*b));
    hl::ios_info::get(a).display_flags(hl::display_date);
    EXPECT_EQ(hl::ios_info::get(*b).display_flags(), hl::display_currency);
    b.reset();
    EXPECT_EQ(hl::ios_info::get(a).display_flags(), hl::display_date);
    EXPECT_EQ(hl::ios_info::get(a).date_time_pattern_set().get<char>(), "%d");

    // Copying again into a stream that has its own record frees that record,
    // and the copy follows the same cycle (checked by the sanitizer build).
    std::ostringstream c;
    hl::ios_info::get(c).display_flags(hl::display_time);
    c.copyfmt(a);
    EXPECT_EQ(hl::ios_info::get(c).display_flags(), hl::display_date);
    std::ostringstream d;
    d.copyfmt(c);
    // Copying from a stream without a record takes the record away from c; d, which was copied
    // from c earlier, keeps its own.
    c.copyfmt(std::ostringstream());
    // Must come before the get on c below, which creates a new record.
    EXPECT_FALSE(hl::impl::ios_prop<hl::ios_info>::has(c));
    EXPECT_EQ(hl::ios_info::get(d).display_flags(), hl::display_date);
    EXPECT_EQ(hl::ios_info::get(c).display_flags(), hl::display_classic);
}

// imbue runs the stream's callbacks as well, and for that event the record has to stay in place,
// at the same address.
TEST(ios_info_lifecycle, imbue_keeps_the_record)
{
    std::wostringstream ss;
    hl::ios_info& info = hl::ios_info::get(ss);
    info.time_zone("GMT+1");
    ss.imbue(std::locale::classic());
    EXPECT_EQ(&hl::ios_info::get(ss), &info);
    EXPECT_EQ(info.time_zone(), "GMT+1");
}

// The first set on a stream stores a copy of the value, and later ones assign to the record
// already there, even when the value passed is that very record.
TEST(ios_info_lifecycle, set_attaches_or_assigns)
{
    using prop = hl::impl::ios_prop<hl::ios_info>;
    hl::ios_info value;
    value.domain_id(7);
    std::ostringstream ss;
    prop::set(value, ss);
    EXPECT_EQ(prop::get(ss).domain_id(), 7);
    value.domain_id(8);
    prop::set(value, ss);
    EXPECT_EQ(prop::get(ss).domain_id(), 8);
    prop::set(prop::get(ss), ss);
    EXPECT_EQ(prop::get(ss).domain_id(), 8);

    // An all-ones slot counts as empty: a new record is stored, and the
    // callback already registered with the stream is not registered twice
    // (a second registration would free the record twice).
    std::ostringstream marked;
    marked.pword(prop::get_id()) = reinterpret_cast<void*>(~std::uintptr_t(0));
    // The marker stands for a callback that is already registered. Without this line nothing would
    // free the record that get stores below.
    marked.register_callback(prop::callback, prop::get_id());
    EXPECT_FALSE(prop::has(marked));
    EXPECT_EQ(hl::ios_info::get(marked).domain_id(), 0);
    EXPECT_TRUE(prop::has(marked));
}

} // namespace
