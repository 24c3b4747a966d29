/*
 * Exercises the process-wide zone name and the copy of it that a stream's ios_info holds. Setting
 * a name returns the previous one, as an exchange. Each test ends by setting the empty name again,
 * because the first one expects to find it.
 */
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/time_zone.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace hl = halyx::locale;

namespace {

TEST(time_zone, starts_empty_and_swaps_in_new_names)
{
    EXPECT_EQ(hl::time_zone::global(), "");
    EXPECT_EQ(hl::time_zone::global("GMT"), "");
    EXPECT_EQ(hl::time_zone::global(), "GMT");
    // Stored as given, not checked or normalised.
    EXPECT_EQ(hl::time_zone::global(" utc+1 "), "GMT");
    EXPECT_EQ(hl::time_zone::global(), " utc+1 ");
    hl::time_zone::global("");
}

TEST(time_zone, streams_keep_the_zone_they_started_with)
{
    hl::time_zone::global("GMT+3");
    std::ostringstream before;
    // A standard stream has no zone until its ios_info is asked for, so this call has to come
    // before the global name changes.
    hl::ios_info::get(before);
    hl::time_zone::global("UTC-1");
    std::ostringstream after;
    EXPECT_EQ(hl::ios_info::get(before).time_zone(), "GMT+3");
    EXPECT_EQ(hl::ios_info::get(after).time_zone(), "UTC-1");
    hl::time_zone::global("");
}

TEST(time_zone, concurrent_readers_and_writers_see_whole_names)
{
    const std::vector<std::string> names = {"GMT+1", "a rather long zone name past any small buffer", ""};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Odd threads swap names in and look at the one they replaced, even threads only read. t
        // is captured by value because the loop goes on changing it.
        threads.emplace_back([&names, t] {
            for (int i = 0; i < 2000; ++i) {
                const std::string seen = (t % 2) ? hl::time_zone::global(names[i % names.size()])
                                                 : hl::time_zone::global();
                EXPECT_TRUE(seen == names[0] || seen == names[1] || seen == names[2]) << seen;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // Comes after the joins, so that no writer can overwrite it.
    hl::time_zone::global("");
}

} // namespace
