/*
 * Keeps a timer's next due time, counted anew whenever it is created, enabled, given an interval
 * or fired, and has Application know the timer for as long as it lives.
 */
#include "platform/timer.h"

#include "platform/application.h"

namespace platform {

TTimer::TTimer()
{
    Restart();
    Application.AddTimer(this);
}

TTimer::~TTimer()
{
    Application.RemoveTimer(this);
}

void TTimer::Restart()
{
    due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(interval_ms_);
}

void TTimer::SetInterval(int ms)
{
    interval_ms_ = ms;
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled && !enabled_)
        Restart();
    enabled_ = enabled;
}

void TTimer::Fire()
{
    // Restarting first lets the handler change the interval or disable the timer and have the last
    // word.
    Restart();
    if (OnTimer)
        OnTimer(this);
}

}
