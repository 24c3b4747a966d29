/*
 * Keeps one status line on standard error with the amount done and the average rate since
 * construction. advance() asks for redraws, show() drops those that come too soon, and finish()
 * draws the last totals and ends the line.
 */
#include "progress.hpp"

#include <cstdio>
#include <unistd.h>

namespace tool {

progress::progress(std::string what)
    : what_(std::move(what)), enabled_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()),
      last_(start_)
{}

progress::~progress()
{
    finish();
}

void progress::show(bool last)
{
    const auto now = std::chrono::steady_clock::now();
    if (!last && shown_ && now - last_ < std::chrono::milliseconds(250))
        return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double mib = static_cast<double>(done_) / (1 << 20);
    // \r and a cleared line: the indicator rewrites itself in place.
    std::fprintf(stderr, "\r\033[K%s: %.0f MiB, %.0f MiB/s", what_.c_str(), mib, seconds > 0 ? mib / seconds : 0.0);
    std::fflush(stderr);
    shown_ = true;
}

void progress::finish()
{
    if (!shown_)
        return;
    show(true);
    std::fputc('\n', stderr);
    // A second finish(), as from the destructor, then prints nothing.
    shown_ = false;
}

} // namespace tool
