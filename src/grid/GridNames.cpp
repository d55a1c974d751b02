// Renaming samples and variables in the grid's headers: the name box's keys, the start and the
// end of a name edit, and the two-part names of three-way tables.

#include "base/Assert.h"
#include "grid/GridController.h"
#include "matrix/SamProps.h"
#include "store/SmallRecords.h"

#include <algorithm>

namespace {

// Cuts spaces and tabs from both ends and leaves inner ones; blank text gives "". For " a b " b is
// 1 and e is 3, so three characters are kept.
std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

SGridRect Grow(SGridRect r, int32_t l, int32_t t, int32_t rt, int32_t b)
{
    return {r.left - l, r.top - t, r.right + rt, r.bottom + b};
}

/// Splits a name at its first "-": the part before it ("" without one) and the rest (the whole
/// text without one).
std::pair<std::string, std::string> SplitName(const std::string& s)
{
    const auto p = s.find('-');
    if (p == std::string::npos)
        return {std::string(), s};
    return {s.substr(0, p), s.substr(p + 1)};
}

} // namespace

// The last two numbers follow EndNameEdit's terms: whether to commit, and the end key, where 2 and
// 4 step back and 3 and 5 step forward.
SNameKeyResult NameEditKey(ENameKey key, bool bShift, bool bCtrl)
{
    switch (key) {
    case ENameKey::Up:
        return {true, 1, 4};
    case ENameKey::Down:
        return {true, 1, 5};
    case ENameKey::Left:
        return bCtrl ? SNameKeyResult{true, 1, 2} : SNameKeyResult{};
    case ENameKey::Right:
        return bCtrl ? SNameKeyResult{true, 1, 3} : SNameKeyResult{};
    case ENameKey::Tab:
        return {true, 1, bShift ? 2 : 3};
    case ENameKey::Enter:
        return {true, 1, 3};
    case ENameKey::Esc:
        return {true, 0, 0};
    default:
        return {};
    }
}

// Finds the name object behind an edit, so that SetName on the result renames the vector itself.
// nCol and nRow are screen numbers from 1 and are remapped to data numbers here. Callers must
// handle nullptr, which covers a number out of range and a row without properties.
CName* CGridController::EditedNameObj(const SEditEndInfo& info) const
{
    if (!m_pR)
        return nullptr;
    CGridData* g = m_pR->GetGridData();
    if (info.nKind == 0) {
        if (info.nCol < 1 || info.nCol > m_pR->GetNumCols())
            return nullptr;
        return g->GetColName(m_pR->RemapColNo(info.nCol));
    }
    if (info.nRow < 1 || info.nRow > m_pR->GetNumRows())
        return nullptr;
    const int32_t d = m_pR->RemapRowNo(info.nRow);
    // In mode 1 the row's name is the one held in its properties, so an edit has to change that
    // one.
    if (m_pR->GetSamNameMode() == 1) {
        CSamProps* p = g->GetRowProps(d);
        return p ? &p->GetNameObj() : nullptr;
    }
    return g->GetRowName(d);
}

std::string CGridController::EditedName(const SEditEndInfo& info) const
{
    const CName* n = EditedNameObj(info);
    return n ? n->GetName() : std::string();
}

SGridRect CGridController::NameRect(const SEditEndInfo& info) const
{
    if (info.nKind == 0)
        return Grow(m_pR->ColNameRangeToClientRect(info.nCol, info.nCol), 3, 1, 0, 1);
    return Grow(m_pR->RowNameRangeToClientRect(info.nRow, info.nRow), 1, 3, 1, 0);
}

// Takes over pInfo and opens the editor on the current name. EndNameEdit comes back here with the
// same info object to go on to a neighbour, hence the reset of bCommit and nEndKey left from the
// last edit.
void CGridController::StartNameEditing(const SGridRect& rect, std::unique_ptr<SEditEndInfo> pInfo)
{
    if (!VCHECK(pInfo != nullptr, "CEditorWnd::StartNameEditing-1") || !Ready())
        return;
    const std::string sName = EditedName(*pInfo);
    pInfo->bCommit = 0;
    pInfo->nEndKey = 0;
    m_pEdit = std::move(pInfo);
    m_bEditIsList = false;
    m_bEditIsName = true;
    ShowCursor(false);
    m_host.OpenNameEditor(rect, sName);
}

// False means the call stopped before CloseNameEditor, so an edit in progress stays current; true
// means the editor was closed and, for end keys 2 to 5, opened again on the neighbouring name. A
// cancelled edit skips the renaming but still closes or moves on.
bool CGridController::EndNameEdit(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified)
{
    if (!VCHECK(m_pEdit != nullptr && m_bEditIsName, "pNameEditInfo != NULL") || !Ready())
        return false;
    // A call that arrives while AskTwoPartName is running is turned away, so m_pEdit cannot be
    // freed under the outer call, which still uses info.
    if (m_bInNameDialog)
        return false;
    SEditEndInfo& info = *m_pEdit;
    info.bCommit = bCommit ? 1 : 0;
    info.nEndKey = nEndKey;
    if (bCommit) {
        const std::string sNew = Trim(sText);
        CName* pName = EditedNameObj(info);
        if (bModified && pName && sNew != pName->GetName()) {
            const bool bTwoPart = (info.nKind == 0 && m_host.GetNumSecVars() > 0) ||
                                  (info.nKind == 1 && m_host.GetNumSecSams() > 0);
            if (bTwoPart) {
                // A typed dash gives both parts at once; otherwise the dialog asks for them,
                // starting from the parts of the present name.
                if (sNew.find('-') != std::string::npos) {
                    const auto [pri, sec] = SplitName(sNew);
                    if (!ApplyThreeWayName(info, Trim(pri), Trim(sec)))
                        return false;
                } else {
                    auto [pri, sec] = SplitName(pName->GetName());
                    m_bInNameDialog = true;
                    const bool bOk = m_host.AskTwoPartName(pri, sec);
                    m_bInNameDialog = false;
                    if (bOk) {
                        pri = Trim(pri);
                        sec = Trim(sec);
                        if (!ApplyThreeWayName(info, pri.empty() ? "*" : pri, sec.empty() ? "*" : sec))
                            return false;
                    }
                }
                m_host.SetModified(0x1);
                m_host.ClearUndoHistory();
            } else {
                pName->SetName(sNew);
                m_host.SetModified(0x1);
                if (info.nKind == 0)
                    m_host.NotifyNewColName(m_pR->RemapColNo(info.nCol), pName->GetName());
                else
                    m_host.NotifyNewRowName(m_pR->RemapRowNo(info.nRow), pName->GetName());
                m_host.ClearUndoHistory();
            }
        }
    }
    m_host.CloseNameEditor();
    const SEditorDefaults defs = m_host.GetDefaults();
    if (bCommit && info.nKind == 0 && defs.bAutoAdjustColumns && defs.bIncludeNameWidths)
        AdjustColWidth(info.nCol, true);
    InvalidateAll();
    m_host.Update();
    if (nEndKey >= 2 && nEndKey <= 5) {
        const bool bBack = nEndKey == 2 || nEndKey == 4;
        if (info.nKind == 0) {
            // The step stops at the ends: in column 5 of 5, end key 3 gives clamp(6, 1, 5) = 5 and
            // the same name is opened again.
            info.nCol = std::clamp(info.nCol + (bBack ? -1 : 1), 1, m_pR->GetNumCols());
            if (!m_pR->IsCellVisible(info.nCol, m_pR->GetScrollPos().y, m_nClientW, m_nClientH, true))
                MakeCellVisible(info.nCol, m_pR->GetScrollPos().y);
        } else {
            info.nRow = std::clamp(info.nRow + (bBack ? -1 : 1), 1, m_pR->GetNumRows());
            if (!m_pR->IsCellVisible(m_pR->GetScrollPos().x, info.nRow, m_nClientW, m_nClientH, true))
                MakeCellVisible(m_pR->GetScrollPos().x, info.nRow);
        }
        // Taken after any scrolling, since the rectangle is in client coordinates.
        const SGridRect rc = NameRect(info);
        std::unique_ptr<SEditEndInfo> p = std::move(m_pEdit);
        StartNameEditing(rc, std::move(p));
        return true;
    }
    m_pEdit.reset();
    m_bEditIsName = false;
    ShowCursor(true);
    return true;
}

// Renames a whole family of vectors, as each part of a two-part name is shared: the primary part
// goes to the vectors with the same primary number, the secondary part to those with the same
// secondary number. An empty part is written as "*".
bool CGridController::ApplyThreeWayName(SEditEndInfo& info, const std::string& sPrimary,
                                        const std::string& sSecondary)
{
    if (!m_pR)
        return false;
    try {
        const bool bCols = info.nKind == 0;
        const int32_t nSec = bCols ? m_host.GetNumSecVars() : m_host.GetNumSecSams();
        const int32_t nVecs = bCols ? m_pR->GetNumCols() : m_pR->GetNumRows();
        // rNo refers into info because EditedNameObj finds the name through it. The loops
        // overwrite it, so nKept puts the edited number back for the step to the next name.
        int32_t& rNo = bCols ? info.nCol : info.nRow;
        if (nSec <= 0 || rNo < 1 || rNo > nVecs)
            return false;
        auto data = [&](int32_t i) { return bCols ? m_pR->RemapColNo(i) : m_pR->RemapRowNo(i); };
        const int32_t d0 = data(rNo);
        // Secondary numbers run fastest. With nSec 3, data number 5 has p0 = 4 / 3 + 1 = 2 and s0
        // = 4 % 3 + 1 = 2; the primary pass then renames 4, 5 and 6, the secondary pass 2, 5, 8
        // and so on.
        const int32_t p0 = (d0 - 1) / nSec + 1, s0 = (d0 - 1) % nSec + 1;
        const int32_t nKept = rNo;
        auto rename = [&](bool bPrimary) {
            for (int32_t i = 1; i <= nVecs; ++i) {
                const int32_t d = data(i);
                if (bPrimary ? (d - 1) / nSec + 1 != p0 : (d - 1) % nSec + 1 != s0)
                    continue;
                rNo = i;
                CName* pName = EditedNameObj(info);
                if (!pName)
                    continue;
                const auto [oldPri, oldSec] = SplitName(pName->GetName());
                std::string sNew;
                if (bPrimary)
                    sNew = (sPrimary.empty() ? std::string("*") : sPrimary) + "-" + oldSec;
                else
                    sNew = oldPri + "-" + (sSecondary.empty() ? std::string("*") : sSecondary);
                pName->SetName(sNew);
                if (bCols)
                    m_host.NotifyNewColName(d, pName->GetName());
                else
                    m_host.NotifyNewRowName(d, pName->GetName());
                InvalidateAll();
            }
        };
        rename(true);
        rename(false);
        rNo = nKept;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
