// A failure inside one of sort's worker threads reaches the caller once
// every thread is joined, instead of ending the process.
#include "parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace {

TEST(run_parallel, rethrows_a_workers_failure_after_joining_all)
{
    for (std::size_t failing : {std::size_t(0), std::size_t(3)}) {
        std::atomic<int> finished{0};
        EXPECT_THROW(tool::run_parallel(6,
                                        [&](std::size_t i) {
                                            if (i == failing)
                                                throw std::bad_alloc();
                                            ++finished;
                                        }),
                     std::bad_alloc);
        EXPECT_EQ(finished.load(), 5);
    }
}

} // namespace
