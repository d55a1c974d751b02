/*
 * Keeps a report list's cells as rows of strings and lets the user edit one cell at a time in a
 * small edit laid over it. The list runs in virtual mode, so the control asks OnGetItemText for
 * each text it paints and the rows here are the only copy. A double click leads to StartEditItem,
 * which asks the owner, places a CListEdit and fills it. The editor's keys, or its loss of focus,
 * run the cell check and then post EndEdit, which reports to the owner, stores the text, destroys
 * the editor and may open the next cell. SetupColumns has to run before rows are added.
 */
#include "ui/controls/ExtListCtrl.h"

#include "appcore/PrintLayout.h"
#include "base/Assert.h"
#include "platform/UserHooks.h"

#include <wx/dcclient.h>

#include <algorithm>

// ---- CListEdit ----------------------------------------------------------------------------------

CListEdit::CListEdit(CExtListCtrl* pList, const wxRect& rect, const listedit::SCellRules& rules)
    : CExtEdit(pList, wxID_ANY, wxEmptyString, rect.GetTopLeft(), rect.GetSize(),
               wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB),
      m_pList(pList), m_rules(rules)
{
    // A numeric cell needs a real range: the list's default bounds, 0 and 0, do not pass this
    // check. The minus sign is typeable only when the range reaches below zero.
    if (m_rules.bNumeric) {
        VCHECK(m_rules.nMin < m_rules.nMax, "CListEdit::Initialize-1");
        SetDataType(EXT_EDIT_NUM);
        if (m_rules.nMin < 0)
            SetLegalChars("-", true);
    } else {
        SetDataType(EXT_EDIT_TEXT);
    }
    SetMaxLength(m_rules.bNumeric ? 10 : 16);
    SetRequestOnLeave(false);
    // The char hook sees a key before dialog navigation does, so Tab and Enter reach HandleKey
    // instead of moving the focus. Keys it does not take are skipped on to normal typing.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (!HandleKey(e.GetKeyCode(), e.ShiftDown()))
            e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // A click elsewhere commits the cell (after its check) once the focus has moved.
        e.Skip();
        CExtListCtrl* list = m_pList;
        CListEdit* self = this;
        // Posted to the list, not to the editor, because the editor may be gone when the call
        // runs. For the same reason the comparison with GetEditor comes first: `self` is touched
        // only while it is still the open editor. m_bInCheck keeps the focus loss caused by the
        // refusal message from starting a second check.
        list->CallAfter([list, self] {
            if (list->GetEditor() != self || self->HasFocus() || self->m_bInCheck)
                return;
            if (self->Validate(list) == 1)
                list->EndEdit(listedit::LE_ENTER);
        });
    });
}

// Returns 1 when the text may be stored and 0 when it is refused. After a refusal the text is
// selected and the focus comes back, so the user can type over it at once.
int CListEdit::Validate(wxWindow*)
{
    const listedit::SCellCheck r = listedit::CheckCell(GetText(), m_rules);
    if (r.bOk)
        return 1;
    if (!r.sMessage.empty()) {
        m_bInCheck = true;
        plat::Hooks().MessageBox(r.sMessage, plat::MB_OK, 0);
        m_bInCheck = false;
    }
    if (r.bReplace)
        SetText(r.sReplacement);
    SelectAll();
    if (IsShownOnScreen())
        SetFocus();
    return 0;
}

// Esc ends the edit without a check; the other keys end it only when Validate accepts. A refused
// key still counts as handled, so it does not move the focus.
bool CListEdit::HandleKey(int nKeyCode, bool bShift)
{
    int32_t action = -1;
    switch (nKeyCode) {
    case WXK_ESCAPE:
        // EndEdit destroys this editor, so it is posted to run after the key handler has returned.
        m_pList->CallAfter([l = m_pList] { l->EndEdit(listedit::LE_CANCEL); });
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        action = listedit::LE_ENTER;
        break;
    case WXK_TAB:
        action = bShift ? listedit::LE_SHIFT_TAB : listedit::LE_TAB;
        break;
    case WXK_UP:
        action = listedit::LE_UP;
        break;
    case WXK_DOWN:
        action = listedit::LE_DOWN;
        break;
    default:
        return false;
    }
    if (Validate(m_pList) == 1)
        m_pList->CallAfter([l = m_pList, action] { l->EndEdit(action); });
    return true;
}

// ---- CExtListCtrl -------------------------------------------------------------------------------

CExtListCtrl::CExtListCtrl(wxWindow* pParent, wxWindowID id, bool bEditable, bool bNumeric, int32_t nMin,
                           int32_t nMax, bool bCheckNames, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(pParent, id, pos, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      m_bEditable(bEditable), m_bNumeric(bNumeric), m_bCheckNames(bCheckNames), m_nMin(nMin), m_nMax(nMax)
{
    Bind(wxEVT_LEFT_DCLICK, &CExtListCtrl::OnDoubleClick, this);
    // Where a text is cut depends on the column width, so a resized column needs all rows painted
    // again, after the control has taken the new width.
    Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& e) {
        e.Skip();
        CallAfter([this] { Refresh(); });
    });
}

CExtListCtrl::~CExtListCtrl() = default;

// Call it once for a list: the columns are appended to those present, while m_nNumColumns takes
// just the new count.
void CExtListCtrl::SetupColumns(const std::vector<std::string>& titles, const std::vector<int>& widths,
                                const std::vector<int>& formats)
{
    if (!VCHECK(widths.size() == titles.size() && (formats.empty() || formats.size() == titles.size()),
                "CExtListCtrl::SetupColumns 1"))
        return;
    m_nNumColumns = static_cast<int32_t>(titles.size());
    for (size_t i = 0; i < titles.size(); ++i)
        AppendColumn(wxString::FromUTF8(titles[i]),
                     formats.empty() ? wxLIST_FORMAT_LEFT : static_cast<wxListColumnFormat>(formats[i]),
                     widths[i]);
    // Each row holds exactly one string per column; the cell accessors check only against
    // m_nNumColumns and rely on this.
    for (auto& row : m_rows)
        row.resize(titles.size());
}

// Widths of 50, 60 and 40 in a client area of 200 leave 50 over, so the last column grows to 90.
void CExtListCtrl::ReshapeColumns()
{
    if (!VCHECK(m_nNumColumns > 0, "CExtListCtrl::ReshapeColumns-1"))
        return;
    int total = 0;
    for (int i = 0; i < m_nNumColumns; ++i)
        total += GetColumnWidth(i);
    const int client = GetClientSize().x;
    if (total < client)
        SetColumnWidth(m_nNumColumns - 1, GetColumnWidth(m_nNumColumns - 1) + client - total);
}

// Missing cells become empty and surplus ones are dropped. Before SetupColumns the column count is
// -1, so a row added then keeps no texts. Returns the new row's index.
int32_t CExtListCtrl::AddRow(const std::vector<std::string>& cells)
{
    m_rows.push_back(cells);
    m_rows.back().resize(static_cast<size_t>(std::max(0, m_nNumColumns)));
    SetItemCount(static_cast<long>(m_rows.size()));
    Refresh();
    return static_cast<int32_t>(m_rows.size()) - 1;
}

void CExtListCtrl::SetCellText(int32_t nRow, int32_t nCol, const std::string& s)
{
    if (nRow < 0 || nRow >= GetRowCount() || nCol < 0 || nCol >= m_nNumColumns)
        return;
    m_rows[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = s;
    RefreshItem(nRow);
}

// A position outside the table gives a shared empty string, so the reference is valid either way;
// do not hold it while rows are added or deleted.
const std::string& CExtListCtrl::GetCellText(int32_t nRow, int32_t nCol) const
{
    static const std::string empty;
    if (nRow < 0 || nRow >= GetRowCount() || nCol < 0 || nCol >= m_nNumColumns)
        return empty;
    return m_rows[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
}

void CExtListCtrl::DeleteAllRows()
{
    m_rows.clear();
    SetItemCount(0);
    Refresh();
}

std::string CExtListCtrl::GetDisplayText(int32_t nRow, int32_t nCol) const
{
    const std::string& s = GetCellText(nRow, nCol);
    wxClientDC dc(const_cast<CExtListCtrl*>(this));
    dc.SetFont(GetFont());
    // A column 100 wide leaves 88 for the text.
    const int room = GetColumnWidth(nCol) - 4 - 2 * 4; // the control's own cell padding
    return printlayout::FitWithEllipsis(
        s, room, [&dc](const std::string& t) { return dc.GetTextExtent(wxString::FromUTF8(t)).x; });
}

wxString CExtListCtrl::OnGetItemText(long nItem, long nColumn) const
{
    return wxString::FromUTF8(GetDisplayText(static_cast<int32_t>(nItem), static_cast<int32_t>(nColumn)));
}

void CExtListCtrl::SelectItem(int32_t nRow)
{
    SetItemState(nRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// The search starts after nStart, so -1 begins at the first row; the result is -1 when nothing is
// selected.
int32_t CExtListCtrl::GetNextSelectedItem(int32_t nStart) const
{
    return static_cast<int32_t>(GetNextItem(nStart, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// Compares the first column without regard to case, from the row after nStart to the end, and does
// not wrap round.
bool CExtListCtrl::SelectNextItemByText(int32_t nStart, const std::string& sText)
{
    for (int32_t r = nStart + 1; r < GetRowCount(); ++r)
        if (wxString::FromUTF8(GetCellText(r, 0)).IsSameAs(wxString::FromUTF8(sText), false)) {
            SelectItem(r);
            return true;
        }
    return false;
}

wxRect CExtListCtrl::CellRect(int32_t nRow, int32_t nCol)
{
    EnsureVisible(nRow);
    wxRect r;
    GetSubItemRect(nRow, nCol, r);
    // Scroll the cell into view horizontally.
    const wxSize client = GetClientSize();
    // In a client area 200 wide, a cell at 150 with width 80 ends at 229 and scrolls by 29. One
    // 300 wide cannot fit, so it scrolls by 150 and its left edge lands at 0.
    int dx = 0;
    if (r.GetRight() > client.x)
        dx = r.GetRight() - client.x;
    if (r.x - dx < 0)
        dx = r.x;
    if (dx != 0) {
        ScrollList(dx, 0);
        GetSubItemRect(nRow, nCol, r);
    }
    r.Inflate(2, 0);
    r.y -= 1;
    r.height += 3;
    return r.Intersect(wxRect(client));
}

bool CExtListCtrl::StartEditItem(int32_t nRow, int32_t nCol)
{
    if (!m_bEditable || m_pListEdit || nRow < 0 || nRow >= GetRowCount() || nCol < 0 || nCol >= m_nNumColumns)
        return false;
    SelectItem(nRow);
    // Recorded before the owner is asked, so its callback can already read the cell through
    // GetEditItem and GetEditSubItem.
    m_nEditItem = nRow;
    m_nEditSubItem = nCol;
    if (m_onBeginLabelEdit && m_onBeginLabelEdit(nRow, nCol))
        return false;
    listedit::SCellRules rules;
    rules.bNumeric = m_bNumeric;
    rules.nMin = m_nMin;
    rules.nMax = m_nMax;
    rules.bCheckNames = m_bCheckNames;
    if (m_bCheckNames)
        for (int32_t r = 0; r < GetRowCount(); ++r)
            if (r != nRow)
                rules.names.push_back(GetCellText(r, nCol));
    m_pListEdit = new CListEdit(this, CellRect(nRow, nCol), rules);
    m_pListEdit->SetFont(GetFont());
    m_pListEdit->SetText(GetCellText(nRow, nCol));
    m_pListEdit->SelectAll();
    m_pListEdit->SetFocus();
    return true;
}

void CExtListCtrl::EndEdit(int32_t action)
{
    if (!m_pListEdit)
        return;
    if (!VCHECK(m_nNumColumns > 0, "CExtListCtrl::PreTranslateMessage-1"))
        return;
    SListEditInfo info;
    info.nItem = m_nEditItem;
    info.nSubItem = m_nEditSubItem;
    info.nAction = action;
    if (action != listedit::LE_CANCEL) {
        // A cancelled edit is still reported to the owner, but without text, and the cell stays as
        // it was.
        info.bHasText = true;
        info.sText = m_pListEdit->GetText();
    }
    int32_t nextRow = -1, nextCol = -1;
    const bool bNext = listedit::NextCell(action, m_nEditItem, m_nEditSubItem, GetRowCount(), m_nNumColumns,
                                          nextRow, nextCol);
    info.nNextItem = bNext ? nextRow : -1;
    info.nNextSubItem = bNext ? nextCol : -1;
    const bool bOwnerStored = m_onEndLabelEdit && m_onEndLabelEdit(info);
    if (!bOwnerStored && info.bHasText)
        SetCellText(m_nEditItem, m_nEditSubItem, info.sText);
    CListEdit* editor = m_pListEdit;
    // Cleared before the next cell is opened, since StartEditItem refuses while an editor is set;
    // a posted focus check also finds its editor replaced and stops.
    m_pListEdit = nullptr;
    editor->Destroy();
    Refresh();
    Update();
    if (bNext)
        StartEditItem(nextRow, nextCol);
    else
        SetFocus();
}

void CExtListCtrl::OnDoubleClick(wxMouseEvent& e)
{
    if (!m_bEditable || m_pListEdit) {
        e.Skip();
        return;
    }
    int flags = 0;
    const long row = HitTest(e.GetPosition(), flags);
    if (row < 0 || !VCHECK(m_nNumColumns > 0, "CExtListCtrl::OnLButtonDblClk 1"))
        return;
    // The column: the first whose right edge lies right of the point.
    int x = -GetScrollPos(wxHORIZONTAL);
    // With widths 80 and 60 scrolled by 30, the right edges lie at 50 and 110, so a click at 70
    // edits column 1. A click beyond the last column opens nothing.
    for (int32_t c = 0; c < m_nNumColumns; ++c) {
        x += GetColumnWidth(c);
        if (x > e.GetX()) {
            StartEditItem(static_cast<int32_t>(row), c);
            return;
        }
    }
}
