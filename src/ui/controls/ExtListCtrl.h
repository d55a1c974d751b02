#pragma once
// A report list whose cells the user edits in place: a double click opens a small edit over the
// cell; Enter, Tab, Shift+Tab, Up and Down end the edit (after the cell's check) and may move on
// to the next cell, Esc cancels. The owner is asked before a cell is edited and told the result
// afterwards. Texts wider than their column are shown cut with "...".

#include "appcore/ListEditState.h"
#include "ui/controls/ExtControls.h"

#include <wx/listctrl.h>

#include <functional>
#include <string>
#include <vector>

class CExtListCtrl;

/// The result of an edit as the owner hears it.
struct SListEditInfo {
    int32_t nItem = 0;      ///< row of the edited cell
    int32_t nSubItem = 0;   ///< its column
    bool bHasText = false;  ///< the edit was committed (action not 0)
    std::string sText;      ///< the editor's text
    int32_t nNextItem = -1; ///< the cell the edit moves to, -1 when none
    int32_t nNextSubItem = -1;
    int32_t nAction = 0; ///< listedit::Action
};

/// The in-place editor of one cell.
class CListEdit : public CExtEdit {
public:
    CListEdit(CExtListCtrl* pList, const wxRect& rect, const listedit::SCellRules& rules);
    /// The cell's check; a refusal tells the user, may replace the text by the violated bound and
    /// keeps the editor open.
    int Validate(wxWindow* pParent) override;
    /// Enter, Tab, Shift+Tab, Up, Down and Esc; false for any other key.
    bool HandleKey(int nKeyCode, bool bShift);

    /// A refusal is being told (the focus leaves for the message).
    bool m_bInCheck = false;

private:
    CExtListCtrl* m_pList;
    listedit::SCellRules m_rules;
};

class CExtListCtrl : public wxListCtrl {
public:
    CExtListCtrl(wxWindow* pParent, wxWindowID id, bool bEditable, bool bNumeric = false, int32_t nMin = 0,
                 int32_t nMax = 0, bool bCheckNames = false, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~CExtListCtrl() override;

    /// Columns with their titles, widths and formats (wxLIST_FORMAT_*; left when none given).
    void SetupColumns(const std::vector<std::string>& titles, const std::vector<int>& widths,
                      const std::vector<int>& formats = {});
    /// Widens the last column to fill the client area (never narrows).
    void ReshapeColumns();

    int32_t AddRow(const std::vector<std::string>& cells);
    void SetCellText(int32_t nRow, int32_t nCol, const std::string& s);
    const std::string& GetCellText(int32_t nRow, int32_t nCol) const;
    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    void DeleteAllRows();
    /// The text as drawn in its column: cut with "..." when wider than the column less 4.
    std::string GetDisplayText(int32_t nRow, int32_t nCol) const;

    void SelectItem(int32_t nRow);
    int32_t GetNextSelectedItem(int32_t nStart) const;
    bool SelectNextItemByText(int32_t nStart, const std::string& sText);

    /// Opens the editor over the cell (asks the owner first); false when none was opened.
    bool StartEditItem(int32_t nRow, int32_t nCol);
    /// Ends the open edit with `action` (what the editor's keys post), possibly moving on.
    void EndEdit(int32_t action);
    CListEdit* GetEditor() const { return m_pListEdit; }
    int32_t GetEditItem() const { return m_nEditItem; }
    int32_t GetEditSubItem() const { return m_nEditSubItem; }

    /// Asked before a cell is edited: true refuses the cell.
    std::function<bool(int32_t nRow, int32_t nCol)> m_onBeginLabelEdit;
    /// Told after an edit: true when the owner stored the value itself.
    std::function<bool(const SListEditInfo&)> m_onEndLabelEdit;

protected:
    wxString OnGetItemText(long nItem, long nColumn) const override;

private:
    wxRect CellRect(int32_t nRow, int32_t nCol);
    void OnDoubleClick(wxMouseEvent& e);

    bool m_bEditable;
    bool m_bNumeric;
    bool m_bCheckNames;
    int32_t m_nMin, m_nMax;
    int32_t m_nNumColumns = -1;
    std::vector<std::vector<std::string>> m_rows;
    CListEdit* m_pListEdit = nullptr;
    int32_t m_nEditItem = 0, m_nEditSubItem = 0;
};
