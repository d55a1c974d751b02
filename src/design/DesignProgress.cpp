/*
 * Keeps a stack of nested progress ranges in two parallel vectors, sizes and positions, and turns
 * a percentage of the innermost range into one overall figure for the progress bar. Pushes and
 * pops must pair up, because a percentage is scaled by whichever range is on top.
 */
#include "design/DesignProgress.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <cmath>

bool CDesignProgress::CheckAbort()
{
    plat::Hooks().PumpMessages();
    return plat::Hooks().IsStopRequested();
}

void CDesignProgress::SetPercentComplete(int32_t percent)
{
    const size_t n = m_aRangeSize.size();
    if (!VCHECK(n >= 1 && n == m_aRangePos.size(), "CDesignProgress::SetPercentComplete-1"))
        return;
    // The enclosing range's position is where this one starts. With sizes 1.0 and 0.5 and the
    // outer range standing at 0.2, 50 percent gives 0.5 * 0.5 + 0.2 = 0.45, shown as 45.
    const float start = n >= 2 ? m_aRangePos[n - 2] : 0.0f;
    m_aRangePos[n - 1] = float(std::clamp(percent, 0, 100)) * m_aRangeSize[n - 1] / 100.0f + start;
    m_nShown = std::clamp(int32_t(std::lround(m_aRangePos[n - 1] * 100.0f)), 0, 100);
    plat::Hooks().ProgressSetPos(m_nShown);
}

void CDesignProgress::PushProgress(float fraction)
{
    if (!VCHECK(!m_aRangeSize.empty() && m_aRangeSize.size() == m_aRangePos.size(),
                "CDesignProgress::PushProgress-1"))
        return;
    m_aRangeSize.push_back(std::clamp(fraction, 0.0f, 1.0f) * m_aRangeSize.back());
    m_aRangePos.push_back(m_aRangePos.back());
}

void CDesignProgress::PopProgress()
{
    if (!VCHECK(m_aRangeSize.size() >= 2 && m_aRangeSize.size() == m_aRangePos.size(),
                "CDesignProgress::PopProgress-1"))
        return;
    SetPercentComplete(100);
    const float pos = m_aRangePos.back();
    m_aRangeSize.pop_back();
    m_aRangePos.pop_back();
    m_aRangePos.back() = pos;
}

void CDesignProgress::SetComplete()
{
    m_nShown = 100;
    plat::Hooks().ProgressSetPos(100);
}

bool CDesignProgress::Step(int32_t percent)
{
    SetPercentComplete(percent);
    return CheckAbort();
}
