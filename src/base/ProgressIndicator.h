#pragma once
// The status-bar progress bar: a description and a bar from 0 to 100 % advanced by ticks. Reaches
// the user interface through plat::Hooks(); without a main window it keeps only its counters.
// Nothing here pumps messages.

#include <cstdint>
#include <string>

class CProgressIndicator {
public:
    CProgressIndicator() = default;
    /// Init with the same arguments.
    CProgressIndicator(int nNumTotalTicks, const char* sDescription, bool bWaitCursor);
    /// Exit when running.
    virtual ~CProgressIndicator();

    CProgressIndicator(const CProgressIndicator&) = delete;
    CProgressIndicator& operator=(const CProgressIndicator&) = delete;

    /// Starts (or restarts) the bar with the label "<description>:" at 0 %, optionally with the
    /// wait cursor. Checks "CProgressIndicator::Init-1" (description not null) and
    /// "CProgressIndicator::Init-2" (at least one tick).
    void Init(int nNumTotalTicks, const char* sDescription, bool bWaitCursor);
    /// Adds n ticks; the bar moves only when the whole percentage rises (percentages above 100 are
    /// sent as they are; the bar shows them full).
    void Tick(int n = 1);
    /// The same as n calls of Tick(1): every whole percentage passed on the way is sent.
    void TickEach(int n);
    /// Completes the bar (100 %) unless it got there already.
    void Finish();
    /// Removes the bar, puts the idle text back and ends the wait cursor.
    void Exit();

    bool IsRunning() const { return m_nNumTotalTicks != 0; }
    int GetNumTotalTicks() const { return m_nNumTotalTicks; }
    int GetNumTicks() const { return m_nNumTicks; }
    int GetLastPercent() const { return m_nLastPercent; }
    const std::string& GetDescription() const { return m_sDescription; }

private:
    std::string m_sDescription;
    int m_nNumTotalTicks = 0;
    int m_nNumTicks = 0;
    int m_nLastPercent = 0;
    bool m_bBar = false;        // a bar is shown in the status bar
    bool m_bStatusBar = false;  // the status bar text was changed
    bool m_bWaitCursor = false; // a wait cursor was begun
};
