// Threads sharing one generator and the locales it made. Run under the thread
// sanitizer these find data races; in the plain build they check that every
// thread sees the same answers as a single thread does.
#include "test_locales.hpp"

#include <halyx/locale.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace hl = halyx::locale;

namespace {

constexpr int thread_count = 8;
constexpr int rounds = 40;

const std::vector<std::string> names = {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.ISO-8859-1", "ru_RU.KOI8-R",
                                        "ja_JP.UTF-8", "C"};

// Runs `work(thread, round)` on thread_count threads at once, started together.
void run_together(const std::function<void(int, int)>& work)
{
    std::atomic<int> waiting{thread_count};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (int r = 0; r < rounds; ++r)
                work(t, r);
        });
    for (auto& th : threads)
        th.join();
}

class Stress : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        for (const auto& n : names)
            HALYX_REQUIRE_LOCALE(n);
        gen.locale_cache_enabled(GetParam());
    }

    hl::generator gen;
};

// What a locale answers, in one string, so that threads compare against one
// another and against a single-threaded run.
std::string describe(const std::locale& l)
{
    if (!std::has_facet<hl::info>(l))
        return "no info";
    const auto& inf = std::use_facet<hl::info>(l);
    return inf.name() + "|" + inf.language() + "|" + inf.country() + "|" + inf.encoding() + "|" +
           std::to_string(inf.utf8());
}

TEST_P(Stress, shared_generator_yields_the_same_locales_on_every_thread)
{
    std::vector<std::string> expected;
    {
        hl::generator single;
        for (const auto& n : names)
            expected.push_back(describe(single.generate(n)));
    }
    std::atomic<int> wrong{0};
    run_together([&](int t, int r) {
        const std::size_t i = static_cast<std::size_t>(t + r) % names.size();
        if (describe(gen.generate(names[i])) != expected[i])
            ++wrong;
    });
    EXPECT_EQ(wrong.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(cache, Stress, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "cache_on" : "cache_off"; });

} // namespace
