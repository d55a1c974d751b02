#pragma once
// A timer that polls a condition, for the GUI tests that wait inside a modal loop.

#include <functional>
#include <utility>
#include <wx/timer.h>

namespace test {

/// Runs `f` every 100 ms until it answers true.
class CPoll : public wxTimer {
public:
    explicit CPoll(std::function<bool()> f) : m_f(std::move(f)) { Start(100); }
    void Notify() override
    {
        if (!bDone && m_f())
            bDone = true;
        if (bDone)
            Stop();
    }
    bool bDone = false;

private:
    std::function<bool()> m_f;
};

} // namespace test
