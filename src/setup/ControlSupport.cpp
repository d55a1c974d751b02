/*
 * Holds the state of a dialog's controls in a map keyed by page and control id, so sheets can work
 * without windows. Create has to come first: for an unknown control the setters do nothing and the
 * getters give neutral values such as an empty text, 0, false or -1. Setters for the program
 * report to the listener through Changed, while the User... setters store what the user entered
 * and do not call it.
 */
#include "setup/ControlSupport.h"

// Creating a control that already exists returns its present state, not a fresh one. Changes made
// through the reference do not reach the listener.
SControlState& CControlSupport::Create(int32_t nPage, int32_t nId)
{
    return m_controls[{nPage, nId}];
}

bool CControlSupport::Exists(int32_t nPage, int32_t nId) const
{
    return m_controls.count({nPage, nId}) != 0;
}

const SControlState* CControlSupport::Get(int32_t nPage, int32_t nId) const
{
    auto it = m_controls.find({nPage, nId});
    return it == m_controls.end() ? nullptr : &it->second;
}

SControlState* CControlSupport::Find(int32_t nPage, int32_t nId)
{
    auto it = m_controls.find({nPage, nId});
    return it == m_controls.end() ? nullptr : &it->second;
}

void CControlSupport::RemovePage(int32_t nPage)
{
    // erase returns the iterator that follows the removed entry, so the loop must not advance a
    // second time. Pointers and references to the removed states become invalid, and the listener
    // is not told.
    for (auto it = m_controls.begin(); it != m_controls.end();)
        it = it->first.first == nPage ? m_controls.erase(it) : std::next(it);
}

// Called after the new state is stored, so a listener that reads the control back sees the new
// value.
void CControlSupport::Changed(int32_t nPage, int32_t nId)
{
    if (m_listener)
        m_listener(nPage, nId);
}

std::string CControlSupport::GetText(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    return p ? p->sText : std::string();
}

int32_t CControlSupport::GetCheck(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    return p ? p->nCheck : 0;
}

bool CControlSupport::IsEnabled(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    // An unknown control counts as disabled, so callers who need the difference ask Exists first.
    return p && p->bEnabled;
}

bool CControlSupport::IsVisible(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    return p && p->bVisible;
}

int32_t CControlSupport::GetCurSel(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    // The answer -1 stands both for no selection and for an unknown control.
    return p ? p->nCurSel : -1;
}

bool CControlSupport::GetCurSelData(int32_t nPage, int32_t nId, int32_t& nData) const
{
    const SControlState* p = Get(nPage, nId);
    // On false nData is left as the caller set it.
    if (!p || p->nCurSel < 0 || p->nCurSel >= static_cast<int32_t>(p->items.size()))
        return false;
    nData = p->items[static_cast<size_t>(p->nCurSel)].nData;
    return true;
}

std::string CControlSupport::GetCurSelName(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    if (!p || p->nCurSel < 0 || p->nCurSel >= static_cast<int32_t>(p->items.size()))
        return {};
    const std::string& s = p->items[static_cast<size_t>(p->nCurSel)].sText;
    // Gives the first column of a line: "Set A|12|3" yields "Set A". Without a '|' find returns
    // npos, and substr then takes the whole text.
    return s.substr(0, s.find('|'));
}

int32_t CControlSupport::GetItemCount(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    return p ? static_cast<int32_t>(p->items.size()) : 0;
}

bool CControlSupport::IsModified(int32_t nPage, int32_t nId) const
{
    const SControlState* p = Get(nPage, nId);
    return p && p->bModified;
}

void CControlSupport::SetText(int32_t nPage, int32_t nId, const std::string& s)
{
    if (SControlState* p = Find(nPage, nId)) {
        p->sText = s;
        // Text set by the program does not count as a user edit, so the modified mark from earlier
        // typing is cleared.
        p->bModified = false;
        Changed(nPage, nId);
    }
}

void CControlSupport::SetCheck(int32_t nPage, int32_t nId, int32_t n)
{
    if (SControlState* p = Find(nPage, nId)) {
        p->nCheck = n;
        Changed(nPage, nId);
    }
}

void CControlSupport::Enable(int32_t nPage, int32_t nId, bool b)
{
    if (SControlState* p = Find(nPage, nId)) {
        p->bEnabled = b;
        Changed(nPage, nId);
    }
}

void CControlSupport::Show(int32_t nPage, int32_t nId, bool b)
{
    if (SControlState* p = Find(nPage, nId)) {
        p->bVisible = b;
        Changed(nPage, nId);
    }
}

void CControlSupport::ResetContent(int32_t nPage, int32_t nId)
{
    if (SControlState* p = Find(nPage, nId)) {
        p->items.clear();
        // The old index would point into a list that is now empty.
        p->nCurSel = -1;
        Changed(nPage, nId);
    }
}

// Returns the index of the new item, 0 for the first one. The selection does not move, so a filled
// list has none until SetCurSel or SelectByData is called.
int32_t CControlSupport::AddItem(int32_t nPage, int32_t nId, const std::string& sText, int32_t nData)
{
    SControlState* p = Find(nPage, nId);
    if (!p)
        return -1;
    p->items.push_back({sText, nData});
    Changed(nPage, nId);
    return static_cast<int32_t>(p->items.size()) - 1;
}

void CControlSupport::SetItem(int32_t nPage, int32_t nId, int32_t nIndex, const std::string& sText,
                              int32_t nData)
{
    SControlState* p = Find(nPage, nId);
    if (!p || nIndex < 0 || nIndex >= static_cast<int32_t>(p->items.size()))
        return;
    // Replaces text and data in place, so the number of items and the selected index stay the
    // same.
    p->items[static_cast<size_t>(nIndex)] = {sText, nData};
    Changed(nPage, nId);
}

void CControlSupport::SetCurSel(int32_t nPage, int32_t nId, int32_t nIndex)
{
    if (SControlState* p = Find(nPage, nId)) {
        // An index outside the list clears the selection: with 3 items, 2 is accepted and 3 gives
        // -1. Items therefore have to be added before one is selected.
        p->nCurSel = nIndex >= 0 && nIndex < static_cast<int32_t>(p->items.size()) ? nIndex : -1;
        Changed(nPage, nId);
    }
}

bool CControlSupport::SelectByData(int32_t nPage, int32_t nId, int32_t nData)
{
    SControlState* p = Find(nPage, nId);
    if (!p)
        return false;
    // The first item with matching data wins if several share it. Without a match the old
    // selection stays and the listener is not called.
    for (size_t i = 0; i < p->items.size(); ++i) {
        if (p->items[i].nData == nData) {
            p->nCurSel = static_cast<int32_t>(i);
            Changed(nPage, nId);
            return true;
        }
    }
    return false;
}

void CControlSupport::SetRange(int32_t nPage, int32_t nId, int32_t nMin, int32_t nMax)
{
    if (SControlState* p = Find(nPage, nId)) {
        // The limits are just stored; a text already in the control is neither checked nor
        // adjusted.
        p->nMin = nMin;
        p->nMax = nMax;
        Changed(nPage, nId);
    }
}

// Changes the mark alone, without a call to the listener.
void CControlSupport::SetModified(int32_t nPage, int32_t nId, bool b)
{
    if (SControlState* p = Find(nPage, nId))
        p->bModified = b;
}

void CControlSupport::UserSetText(int32_t nPage, int32_t nId, const std::string& s)
{
    if (SControlState* p = Find(nPage, nId)) {
        p->sText = s;
        // Marks the text as typed by the user; the mark lasts until SetText or SetModified clears
        // it.
        p->bModified = true;
    }
}

void CControlSupport::UserSetCheck(int32_t nPage, int32_t nId, int32_t n)
{
    if (SControlState* p = Find(nPage, nId))
        p->nCheck = n;
}

void CControlSupport::UserSetCurSel(int32_t nPage, int32_t nId, int32_t nIndex)
{
    // Applies the same range rule as SetCurSel, so the stored index is valid for the list or -1.
    if (SControlState* p = Find(nPage, nId))
        p->nCurSel = nIndex >= 0 && nIndex < static_cast<int32_t>(p->items.size()) ? nIndex : -1;
}
