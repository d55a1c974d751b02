/*
 * Turns counted ticks into whole percentages and passes them to the status bar only when they
 * rise. A total of 0 ticks means not running: Tick and TickEach then do nothing, Init sets a total
 * of at least 1, and Exit puts it back to 0. Flags record what was begun in the user interface, so
 * that a restart or Exit ends exactly that.
 */
#include "base/ProgressIndicator.h"

#include "base/Assert.h"

#include "platform/UserHooks.h"

#include <algorithm>

CProgressIndicator::CProgressIndicator(int nNumTotalTicks, const char* sDescription, bool bWaitCursor)
{
    Init(nNumTotalTicks, sDescription, bWaitCursor);
}

CProgressIndicator::~CProgressIndicator()
{
    if (m_nNumTotalTicks != 0)
        Exit();
}

void CProgressIndicator::Init(int nNumTotalTicks, const char* sDescription, bool bWaitCursor)
{
    VCHECK(sDescription != nullptr, "CProgressIndicator::Init-1");
    m_sDescription = sDescription ? sDescription : "";
    VCHECK(nNumTotalTicks >= 1, "CProgressIndicator::Init-2");
    // A total below 1 would divide by zero in Tick: count it as one tick.
    m_nNumTotalTicks = nNumTotalTicks >= 1 ? nNumTotalTicks : 1;
    m_nNumTicks = 0;
    m_nLastPercent = 0;

    plat::UserHooks& hooks = plat::Hooks();
    if (hooks.HasMainWindow()) {
        // A restart ends the old bar first, so each ProgressBegin is matched by one ProgressEnd.
        if (m_bBar)
            hooks.ProgressEnd();
        hooks.ProgressBegin(m_sDescription); // the status bar adds the colon
        hooks.ProgressSetPos(0);
        m_bBar = true;
        m_bStatusBar = true;
    }
    if (bWaitCursor) {
        if (m_bWaitCursor)
            hooks.EndWaitCursor();
        hooks.BeginWaitCursor();
        m_bWaitCursor = true;
    }
}

void CProgressIndicator::Tick(int n)
{
    if (m_nNumTotalTicks == 0)
        return;
    m_nNumTicks += n;
    // The product is formed in 64 bits, because 30 million ticks times 100 no longer fit in 32.
    // The division rounds down: 2 of 3 ticks give 66.
    int64_t percent = static_cast<int64_t>(m_nNumTicks) * 100 / m_nNumTotalTicks;
    if (percent > m_nLastPercent) {
        m_nLastPercent = static_cast<int>(percent);
        if (m_bBar)
            plat::Hooks().ProgressSetPos(m_nLastPercent);
    }
}

void CProgressIndicator::TickEach(int n)
{
    if (m_nNumTotalTicks == 0)
        return;
    while (n > 0) {
        // The ticks that lift the percentage above the last one sent.
        const int64_t nTarget = ((int64_t(m_nLastPercent) + 1) * m_nNumTotalTicks + 99) / 100;
        // At least one tick is used up in each round, so the loop ends.
        const int64_t nNeed = std::max<int64_t>(nTarget - m_nNumTicks, 1);
        if (nNeed > n) {
            m_nNumTicks += n;
            return;
        }
        // All but the last needed tick are counted silently; Tick(1) then crosses the threshold
        // and sends the percentage.
        m_nNumTicks += int(nNeed - 1);
        n -= int(nNeed);
        Tick(1);
    }
}

void CProgressIndicator::Finish()
{
    m_nNumTicks = m_nNumTotalTicks;
    if (m_nLastPercent < 100) {
        m_nLastPercent = 100;
        if (m_bBar)
            plat::Hooks().ProgressSetPos(100);
    }
}

void CProgressIndicator::Exit()
{
    m_nNumTotalTicks = 0;
    m_nNumTicks = 0;
    plat::UserHooks& hooks = plat::Hooks();
    // Each flag is cleared once its part is undone, so a second Exit leaves the user interface
    // alone.
    if (m_bBar) {
        hooks.ProgressEnd();
        m_bBar = false;
    }
    if (m_bStatusBar) {
        hooks.RestoreStatusText();
        m_bStatusBar = false;
    }
    if (m_bWaitCursor) {
        hooks.EndWaitCursor();
        m_bWaitCursor = false;
    }
}
