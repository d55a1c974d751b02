// In-cell edits of values and levels: starting the edit box, checking and storing what was typed,
// and ending the edit.

#include "grid/GridController.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// Missing values are sorted out before ==, so two of them count as equal and a missing one never
// equals a number.
bool SameValue(float a, float b)
{
    return (IsMiss(a) && IsMiss(b)) || (!IsMiss(a) && !IsMiss(b) && a == b);
}

} // namespace

// Takes over pInfo and makes it the running edit. On an early return pInfo is destroyed and the
// edit state stays as it was, so OpenForCommit asks IsEditing() afterwards.
void CGridController::StartCellEditing(const SGridRect& rect, std::unique_ptr<SEditEndInfo> pInfo,
                                       const std::optional<std::string>& initialText)
{
    if (!VCHECK(pInfo != nullptr, "CEditorWnd::StartCellEdititing-1") || !Ready())
        return;
    const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(pInfo->nCol));
    const float* pVal = m_pR->GetCursorValuePtr();
    if (!v || !pVal)
        return;
    const int32_t mix = m_host.GetDefaults().nMixCompUnit;
    SCellEditStart st;
    st.rect = rect;
    if (v->GetVarLevelType() == 3) {
        st.bLevelList = false;
        if (initialText) {
            st.sText = *initialText;
            // Typed text replaces the old value, so it counts as modified from the start;
            // CommitValueText stores nothing for unmodified text.
            st.bModified = true;
        } else if (IsMiss(*pVal)) {
            st.sText = "m";
        } else {
            // A mixture value of 0.25 is shown as 25 in this unit; CommitValueText divides by 100
            // again.
            const float f = v->IsMixtureVar() && mix == 0 ? *pVal * 100.0f : *pVal;
            st.sText = FormatFloat(f, 1, 6);
        }
    } else {
        st.bLevelList = true;
        st.rect.bottom += 100;
        st.rect.right += 1;
        for (int32_t i = 0; i < v->GetNumLevels(); ++i)
            st.items.push_back(v->FormatCellValue(float(i), mix, false));
        // The "m" item comes right after the levels, so its index equals GetNumLevels(): with 3
        // levels it is item 3, which CommitLevel reads as missing.
        const bool bHasM = v->IsCategoryVar() && !v->IsDesignedVar();
        if (bHasM)
            st.items.push_back("m");
        if (IsMiss(*pVal))
            st.nSelected = bHasM ? v->GetNumLevels() : -1;
        else
            st.nSelected = int32_t(*pVal);
        // A preset level wins over typed text and is used once; left set, it would also preselect
        // in the next edit.
        if (m_nPresetLevelIdx != -1) {
            st.nSelected = m_nPresetLevelIdx;
            m_nPresetLevelIdx = -1;
        } else if (initialText && !initialText->empty()) {
            // The typed character searches the items as a key typed into the open list does.
            if (const int32_t n = FindLevelItem(st.items, *initialText); n >= 0) {
                st.nSelected = n;
                st.sSearch = *initialText;
            } else if (!m_bRecordedEdit) {
                ShowTypingHint("No level of this variable begins with \"" + *initialText + "\"");
            }
        }
    }
    // The state is in place before the host opens its editor. A recorded edit gets the state
    // alone, which is what CommitValueText and CommitLevel work from.
    m_pEdit = std::move(pInfo);
    m_bEditIsList = st.bLevelList;
    m_bEditIsName = false;
    if (!m_bRecordedEdit)
        m_host.OpenCellEditor(st);
}

// Returns the first item that begins with the typed text, ignoring case, or -1. For "Low",
// "Medium", "m" a typed "M" gives 1, not 2. Empty text would match the first item, so the caller
// keeps it out.
int32_t CGridController::FindLevelItem(const std::vector<std::string>& items, const std::string& sTyped)
{
    const std::string sLower = plat::ToLower(sTyped);
    for (size_t i = 0; i < items.size(); ++i)
        if (plat::ToLower(items[i]).starts_with(sLower))
            return int32_t(i);
    return -1;
}

// Checks text in the units the edit box shows. With no edit running or no such column it returns
// the same untouched result that CheckValue gives for an accepted value.
SValueCheck CGridController::IsValidValue(const std::string& sText)
{
    if (!m_pEdit || !m_pR)
        return {};
    const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(m_pEdit->nCol));
    return v ? CheckValue(*v, sText, false) : SValueCheck{};
}

// Parses first, then tests the range. A refusal beeps and returns the characters to select: one at
// the parse position, or the whole text when the number is out of range.
SValueCheck CGridController::CheckValue(const CVarProps& v, const std::string& sText, bool bStoredUnits)
{
    SValueCheck res;
    float f = 0;
    int pos = 0;
    if (!String2FloatM(sText.c_str(), &f, &pos)) {
        res.bValid = false;
        // The clamps keep the selection inside the text: position 2 of 4 characters selects 2 to
        // 3, a position at the end selects nothing.
        res.nSelFrom = std::clamp(pos, 0, int(sText.size()));
        res.nSelTo = std::min(res.nSelFrom + 1, int(sText.size()));
        m_host.Beep();
        // A number typed with the decimal comma of the desktop is told why it is refused.
        if (const std::string note = DecimalCommaNote(sText); !note.empty())
            InformationMsg("%s", note.c_str());
        return res;
    }
    // A missing value has no range to meet and is accepted as it is.
    if (IsMiss(f))
        return res;
    const int32_t mix = m_host.GetDefaults().nMixCompUnit;
    // The limits are in stored units, so a typed 25 must become 0.25 before it is compared.
    if (v.IsMixtureVar() && mix == 0 && !bStoredUnits)
        f /= 100.0f;
    const float lo = v.GetMinValue(), hi = v.GetMaxValue();
    if (lo <= f && f <= hi)
        return res;
    const std::string sLo = v.FormatCellValue(lo, mix, false), sHi = v.FormatCellValue(hi, mix, false);
    InformationMsg("Values for this variable should be between %s and %s", sLo.c_str(), sHi.c_str());
    res.bValid = false;
    res.nSelFrom = 0;
    res.nSelTo = int32_t(sText.size());
    m_host.Beep();
    return res;
}

// Writes to the cell under the cursor, not to the one named in m_pEdit, so it has to run before
// FinishCellEdit moves the cursor. The host is told the remapped column and row.
void CGridController::StoreValue(float f)
{
    if (float* p = m_pR->GetCursorValuePtr())
        *p = f;
    m_host.SetModified(0x2);
    m_host.NotifyNewValue(m_pR->RemapColNo(m_pR->GetCursorPos().x), m_pR->RemapRowNo(m_pR->GetCursorPos().y));
    // A typed value can't be undone; a recorded one belongs to the task that made it.
    if (!m_bRecordedEdit)
        m_host.ClearUndoHistory();
}

void CGridController::EndValueEdit(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified)
{
    CommitValueText(bCommit, nEndKey, sText, bModified, false);
}

// Stores typed text and ends the edit; the result tells whether a value was written. Text that
// can't be parsed is dropped, yet the edit still closes. The range isn't tested here;
// CommitCellText calls CheckValue beforehand.
bool CGridController::CommitValueText(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified,
                                      bool bStoredUnits)
{
    if (!VCHECK(m_pEdit != nullptr && !m_bEditIsName, "pCellEditInfo != NULL") || !Ready())
        return false;
    bool bStored = false;
    if (bCommit && bModified) {
        const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(m_pEdit->nCol));
        float f = 0;
        int pos = 0;
        if (v && String2FloatM(sText.c_str(), &f, &pos)) {
            if (!IsMiss(f) && v->IsMixtureVar() && m_host.GetDefaults().nMixCompUnit == 0 && !bStoredUnits)
                f /= 100.0f;
            if (v->IsDesignedVar())
                m_host.SetDesignValuesEdited();
            StoreValue(f);
            bStored = true;
        }
    }
    FinishCellEdit(bCommit, nEndKey, bStored);
    return bStored;
}

void CGridController::EndLevelEdit(bool bCommit, int32_t nEndKey, int32_t nSelected)
{
    CommitLevel(bCommit, nEndKey, nSelected);
}

bool CGridController::CommitLevel(bool bCommit, int32_t nEndKey, int32_t nSelected)
{
    if (!VCHECK(m_pEdit != nullptr && !m_bEditIsName, "pCellEditInfo != NULL") || !Ready())
        return false;
    bool bStored = false;
    if (bCommit) {
        const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(m_pEdit->nCol));
        const float* p = m_pR->GetCursorValuePtr();
        if (v && p) {
            // Any index outside the levels means missing: with 3 levels both -1 and 3 do, while 1
            // stores 1.0.
            const float f = (nSelected < 0 || nSelected >= v->GetNumLevels()) ? fMissing : float(nSelected);
            // Choosing the level already there must not mark the document modified or clear the
            // undo history, as StoreValue would.
            if (!SameValue(f, *p)) {
                StoreValue(f);
                bStored = true;
            }
        }
    }
    FinishCellEdit(bCommit, nEndKey, bStored);
    return bStored;
}

// Starts an edit at a given cell without the user. The cursor moves first because the lock test,
// the value pointer and StoreValue depend on it; it stays there even when the cell turns out to be
// locked.
bool CGridController::OpenForCommit(int32_t nCol, int32_t nRow)
{
    if (!Ready() || IsEditing() || m_host.IsDocLocked() || !CanModify(0x2) || nCol < 1 ||
        nCol > m_pR->GetNumCols() || nRow < 1 || nRow > m_pR->GetNumRows())
        return false;
    m_pR->SetCursorPos({nCol, nRow});
    if (m_pR->IsCursorCellLocked())
        return false;
    auto info = std::make_unique<SEditEndInfo>();
    info->nKind = 2;
    info->nCol = nCol;
    info->nRow = nRow;
    info->bCommit = 1;
    StartCellEditing(m_pR->GetCursorRect(), std::move(info), std::nullopt);
    return IsEditing();
}

bool CGridController::CommitCellText(int32_t nCol, int32_t nRow, const std::string& sText)
{
    const CVarProps* v = Ready() && nCol >= 1 && nCol <= m_pR->GetNumCols()
                             ? m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(nCol))
                             : nullptr;
    if (!v)
        return false;
    // While set, no editor opens and StoreValue keeps the undo history. It must be cleared on
    // exceptions too, or later edits by hand would be treated as recorded.
    m_bRecordedEdit = true;
    bool bStored = false;
    try {
        if (OpenForCommit(nCol, nRow)) {
            if (m_bEditIsList) {
                // A level list takes the item of that text.
                const int32_t mix = m_host.GetDefaults().nMixCompUnit;
                int32_t n = -1;
                // Needs the exact text, unlike the prefix search for typed keys; the first match
                // ends the loop.
                for (int32_t i = 0; i < v->GetNumLevels() && n < 0; ++i)
                    if (v->FormatCellValue(float(i), mix, false) == sText)
                        n = i;
                if (n < 0 && sText == "m" && v->IsCategoryVar() && !v->IsDesignedVar())
                    n = v->GetNumLevels();
                // Without a match n is -1 and bCommit false, so the edit closes and the cell isn't
                // set to missing.
                bStored = CommitLevel(n >= 0, 0, n);
            } else {
                // The text is in stored units, so 0.25 for a mixture variable stays 0.25. A
                // refused value still goes through CommitValueText, which then just ends the edit.
                const bool bValid = CheckValue(*v, sText, true).bValid;
                bStored = CommitValueText(bValid, 0, sText, true, true);
            }
        }
    } catch (...) {
        m_bRecordedEdit = false;
        throw;
    }
    m_bRecordedEdit = false;
    return bStored;
}

bool CGridController::CommitCellLevel(int32_t nCol, int32_t nRow, int32_t nLevel)
{
    m_bRecordedEdit = true;
    bool bStored = false;
    try {
        // A column without a level list can't take a level; its edit is closed with nothing
        // stored.
        if (OpenForCommit(nCol, nRow))
            bStored =
                m_bEditIsList ? CommitLevel(true, 0, nLevel) : CommitValueText(false, 0, "", false, true);
    } catch (...) {
        m_bRecordedEdit = false;
        throw;
    }
    m_bRecordedEdit = false;
    return bStored;
}

void CGridController::FinishCellEdit(bool bCommit, int32_t nEndKey, bool /*bStored*/)
{
    // Copied now because m_pEdit is gone by the time the column width is adjusted.
    const int32_t nEditedCol = m_pEdit->nCol;
    // Read once before the cursor moves. Inside a selection keys 2 to 5 step through the selection
    // instead of going left, right, up or down; key 0 leaves the cursor in place.
    const bool bInSel = m_pR->IsCursorInSelection();
    switch (nEndKey) {
    case 1:
        m_pR->AdvanceCursor(false);
        break;
    case 2:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorLeft();
        break;
    case 3:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorRight();
        break;
    case 4:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorUp();
        break;
    case 5:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorDown();
        break;
    default:
        break;
    }
    // The edit is over before the host closes its editor, so m_pEdit is already null during that
    // call.
    m_pEdit.reset();
    m_host.CloseCellEditor();
    if (bCommit && m_host.GetDefaults().bAutoAdjustColumns && nEditedCol >= 1 &&
        nEditedCol <= m_pR->GetNumCols())
        AdjustColWidth(nEditedCol, true);
    InvalidateAll();
    if (nEndKey != 0 && !m_pR->IsCursorVisible(m_nClientW, m_nClientH, true))
        MakeCursorVisible();
    m_host.Update();
}
