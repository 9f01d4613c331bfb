#pragma once
// A timer of the application's message loop: interval, enabled flag, event.
#include <chrono>
#include <functional>

namespace platform {

class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(TTimer const&) = delete;
    TTimer& operator=(TTimer const&) = delete;

    int Interval() const { return interval_ms_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void(TTimer*)> OnTimer;

    // Used by the message loop.
    std::chrono::steady_clock::time_point Due() const { return due_; }
    void Fire();

private:
    void Restart();

    int interval_ms_ = 1000;
    bool enabled_ = true;
    std::chrono::steady_clock::time_point due_;
};

}
