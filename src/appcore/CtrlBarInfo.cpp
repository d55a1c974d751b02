/*
 * Passes show and hide requests to the bound bar and records who hid it, so that OnBarClosedByUser
 * can tell the user's closing from the program's.
 */
#include "appcore/CtrlBarInfo.h"

#include "base/Assert.h"

void CCtrlBarInfo::SetControlBar(ICtrlBar* pBar)
{
    VCHECK(pBar != nullptr, "CCtrlBarInfo::SetControlBar-1");
    m_pBar = pBar;
}

void CCtrlBarInfo::Show(bool bShow, bool bDelay)
{
    if (!VCHECK(m_pBar != nullptr, "CCtrlBarInfo::Show-1"))
        return;
    // Set before ShowBar, so a close reported during that call already finds the program's choice.
    m_bHiddenByProgram = !bShow;
    m_pBar->ShowBar(bShow, bDelay);
}

void CCtrlBarInfo::Hide(bool bDelay)
{
    if (!VCHECK(m_pBar != nullptr, "CCtrlBarInfo::Hide-1"))
        return;
    m_bHiddenByProgram = true;
    m_pBar->ShowBar(false, bDelay);
}

bool CCtrlBarInfo::IsVisible() const
{
    if (!VCHECK(m_pBar != nullptr, "CCtrlBarInfo::IsVisible-1"))
        return false;
    return m_pBar->IsBarVisible();
}

void CCtrlBarInfo::OnBarClosedByUser()
{
    if (!m_bHiddenByProgram)
        m_bEnabled = false;
}
