// A user may include the manipulators before the messages: names the
// message header looks up must not resolve inside halyx::locale::as.
#include <halyx/locale/manipulators.hpp>
#include <halyx/locale/message.hpp>
#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <sstream>

TEST(include_order, a_domain_is_set_on_a_stream_after_the_manipulators)
{
    std::ostringstream out;
    out.imbue(halyx::locale::generator()("C"));
    out << halyx::locale::as::domain("nothing-here") << halyx::locale::translate("shown as written");
    EXPECT_EQ(out.str(), "shown as written");
}
