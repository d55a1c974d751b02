#pragma once
// The templates of the statistics and design-analysis sheets, and the statistics sheet's "Sample
// Subgrouping" dialog in wxWidgets.

#include <wx/dialog.h>

namespace opt {
class CSubGroupEngine;
}
class wxListBox;
class wxStaticText;

/// "Sample Subgrouping": the group variables on the left, the available ones on the right, "<<<"
/// and ">>>" (or a double click) move the selected entries, the number of sub-groups below; OK is
/// enabled while the engine accepts the choice.
class CSubGroupDlgWx : public wxDialog {
public:
    CSubGroupDlgWx(wxWindow* pParent, opt::CSubGroupEngine& engine);
    /// Shows the engine's lists, count and acceptance.
    void Sync();
    wxListBox* GetGroupList() const { return m_pGroup; }
    wxListBox* GetAvailableList() const { return m_pAvailable; }

private:
    void Move(bool bToGroup);
    opt::CSubGroupEngine& m_engine;
    wxListBox* m_pGroup;
    wxListBox* m_pAvailable;
    wxStaticText* m_pCount;
};

/// Registers the templates of the statistics and analysis-of-effects sheets, the sub-group and
/// warning-limit dialogs they open, and Task > Statistics and Task > Analysis of Effects.
void InstallStatisticsSheetsWx();
