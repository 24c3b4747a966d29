// A failed allocation while a stream copies another's formatting state. Its
// own binary: it replaces the global operator new.
#include <halyx/locale/formatting.hpp>

#include "formatting/ios_prop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>

namespace {

/// Size of the next allocation to refuse, 0 for none.
std::atomic<std::size_t> refuse_size{0};

} // namespace

void* operator new(std::size_t n)
{
    std::size_t armed = n;
    if (n != 0 && refuse_size.compare_exchange_strong(armed, 0))
        throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

namespace hl = halyx::locale;
using prop = hl::impl::ios_prop<hl::ios_info>;

TEST(ios_info_allocation, failed_copy_on_copyfmt_leaves_both_streams_sound)
{
    std::ostringstream source;
    hl::ios_info::get(source).display_flags(hl::display_currency);
    std::ostringstream target;
    refuse_size = sizeof(hl::ios_info);
    target.copyfmt(source);
    ASSERT_EQ(refuse_size, 0u) << "the copy was not attempted";

    // The target shares nothing with the source and can get its own record.
    EXPECT_FALSE(prop::has(target));
    EXPECT_EQ(hl::ios_info::get(source).display_flags(), hl::display_currency);
    hl::ios_info::get(target).display_flags(hl::display_date);
    EXPECT_EQ(hl::ios_info::get(source).display_flags(), hl::display_currency);

    // Its callback is registered once: a further copy owns exactly one record
    // (a second registration would leak one, which the sanitizer build reports).
    std::ostringstream third;
    third.copyfmt(target);
    EXPECT_EQ(hl::ios_info::get(third).display_flags(), hl::display_date);
}

TEST(ios_info_allocation, failed_attach_leaves_the_stream_without_a_record)
{
    std::ostringstream s;
    refuse_size = sizeof(hl::ios_info);
    EXPECT_THROW(hl::ios_info::get(s), std::bad_alloc);
    EXPECT_FALSE(prop::has(s));
    EXPECT_EQ(hl::ios_info::get(s).display_flags(), hl::display_classic);
}

} // namespace
