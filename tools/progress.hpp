// A one-line progress indicator on standard error for long work: shown only
// when standard error is a terminal and the input passes 64 MiB.
#ifndef HALYX_TOOLS_PROGRESS_HPP
#define HALYX_TOOLS_PROGRESS_HPP

#include <chrono>
#include <cstddef>
#include <string>

namespace tool {

class progress {
public:
    /// `what` names the work ("convert", "sort: reading").
    explicit progress(std::string what);
    ~progress();
    progress(const progress&) = delete;
    progress& operator=(const progress&) = delete;

    /// `bytes` more are done.
    void advance(std::size_t bytes)
    {
        done_ += bytes;
        if (enabled_ && done_ >= threshold && (++calls_ % 16 == 0 || !shown_))
            show(false);
    }
    /// Ends the line, if one was shown.
    void finish();

private:
    static constexpr std::size_t threshold = std::size_t(64) << 20;
    void show(bool last);

    std::string what_;
    bool enabled_;
    bool shown_ = false;
    std::size_t done_ = 0;
    unsigned calls_ = 0;
    std::chrono::steady_clock::time_point start_, last_;
};

} // namespace tool

#endif
