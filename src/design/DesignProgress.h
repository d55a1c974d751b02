#pragma once
// The percent progress of the long design calculations (candidate points, D-optimal selection):
// nested ranges, each a fraction of the one around it, a percentage within the innermost range,
// and the stop request. It reaches the user through the platform hooks (the progress bar, the
// message pump, the stop request) and serves the engine's D-optimal exchange as its abort dialog.

#include "engine/EngineHost.h"

#include <cstdint>
#include <vector>

class CDesignProgress : public CEngineProgressDlg {
public:
    CDesignProgress() = default;
    /// True when the user asked to stop (pending messages are pumped first).
    bool CheckAbort() override;
    /// Percent within the innermost range; the bar shows the overall position.
    void SetPercentComplete(int32_t percent) override;
    /// A range of the given fraction of the current one, starting where the current one stands.
    void PushProgress(float fraction);
    /// Completes the innermost range and returns to the one around it (check
    /// "CDesignProgress::PopProgress-1": a range was pushed).
    void PopProgress();
    /// The finished state: 100 %.
    void SetComplete();
    /// SetPercentComplete, pump, stop request: true when the calculation is to stop.
    bool Step(int32_t percent);

    /// The overall position shown last (0..100).
    int32_t GetShownPercent() const { return m_nShown; }
    size_t GetDepth() const { return m_aRangeSize.size(); }

private:
    std::vector<float> m_aRangeSize{1.0f};
    std::vector<float> m_aRangePos{0.0f};
    int32_t m_nShown = 0;
};
