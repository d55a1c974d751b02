/*
 * Collects enable and disable orders for one page and carries them out together in Apply, which
 * the destructor also calls. EnableControl records the control's present state on first mention
 * and later orders overwrite that entry. Apply holds back the disabling of the focused control
 * until the focus has moved. CUserSupport below is independent of this and reads the current user
 * from the application core.
 */
#include "setup/ControlEnabler.h"

#include "appcore/AppCore.h"
#include "store/User.h"

CControlEnabler::CControlEnabler(CControlSupport& controls, IFocusMover* pFocus, int32_t nPage)
    : m_controls(controls), m_pFocus(pFocus), m_nPage(nPage)
{}

// Orders still pending take effect here, so the controls and the focus mover must outlive this
// object.
CControlEnabler::~CControlEnabler()
{
    Apply();
}

int32_t CControlEnabler::FindControl(int32_t nId) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].nId == nId)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t CControlEnabler::AddControl(int32_t nId)
{
    if (!m_controls.Exists(m_nPage, nId))
        return -1;
    // Adds an entry without looking for an earlier one; EnableControl calls FindControl first to
    // keep one entry per control.
    m_entries.push_back({nId, m_controls.IsEnabled(m_nPage, nId), false, HINT_DEFAULT});
    return static_cast<int32_t>(m_entries.size()) - 1;
}

int32_t CControlEnabler::EnableControl(int32_t nId, bool bEnable, int32_t nHint)
{
    int32_t i = FindControl(nId);
    if (i < 0)
        i = AddControl(nId);
    if (i < 0)
        return -1;
    SEntry& e = m_entries[static_cast<size_t>(i)];
    // Compares with the last order, not with the live control. A repeated order also leaves the
    // earlier hint in place.
    if (e.bEnable == bEnable)
        return i;
    e.bEnable = bEnable;
    e.bChanged = true;
    e.nHint = nHint;
    return i;
}

void CControlEnabler::Apply()
{
    bool bMovedFocus = false;
    if (!m_entries.empty()) {
        int32_t nFocusPage = 0, nFocusId = 0;
        const bool bHasFocus = m_pFocus && m_pFocus->GetFocus(nFocusPage, nFocusId) && nFocusPage == m_nPage;
        const SEntry* pFocused = nullptr;
        for (const SEntry& e : m_entries) {
            if (bHasFocus && e.nId == nFocusId && !e.bEnable) {
                pFocused = &e;
                continue;
            }
            if (e.bChanged)
                m_controls.Enable(m_nPage, e.nId, e.bEnable);
        }
        // The other orders are already applied, so a hinted control that was enabled in this batch
        // can take the focus. SetFocusNext and SetFocusPrev outrank the entry's hint; a hint above
        // 2 is a control id, and an unusable one falls back to the next control.
        if (pFocused) {
            if (m_bFocusNext)
                m_pFocus->MoveFocus(true);
            else if (m_bFocusPrev)
                m_pFocus->MoveFocus(false);
            else if (pFocused->nHint == HINT_NEXT)
                m_pFocus->MoveFocus(true);
            else if (pFocused->nHint == HINT_PREV)
                m_pFocus->MoveFocus(false);
            else if (pFocused->nHint > HINT_NEXT && m_controls.Exists(m_nPage, pFocused->nHint) &&
                     m_controls.IsEnabled(m_nPage, pFocused->nHint))
                m_pFocus->SetFocus(m_nPage, pFocused->nHint);
            else
                m_pFocus->MoveFocus(true);
            m_controls.Enable(m_nPage, pFocused->nId, false);
            bMovedFocus = true;
        }
        m_entries.clear();
    }
    // A requested move happens once: it is skipped if the focus was already moved above.
    if (!bMovedFocus && m_pFocus) {
        if (m_bFocusNext)
            m_pFocus->MoveFocus(true);
        else if (m_bFocusPrev)
            m_pFocus->MoveFocus(false);
    }
    m_bFocusNext = m_bFocusPrev = false;
}

const std::string& CUserSupport::GetUserName()
{
    if (!pAppCore || pAppCore->UserIsSupervisor() || !pAppCore->GetCurUser())
        return m_sEmpty;
    // The returned reference points to this member, so the next call can change the text a caller
    // still holds.
    m_sName = pAppCore->GetCurUser()->GetName();
    return m_sName;
}

bool CUserSupport::GetUserInitials(std::string& rsName) const
{
    if (!pAppCore)
        return false;
    const std::string s = pAppCore->GetUserInitials(rsName);
    if (s.empty())
        return false;
    rsName = s;
    return true;
}
