#pragma once
// The selection list of the set-up sheets and option dialogs: the members of a set, one row each
// with its position and name, several rows selectable. "&Select..." of the keep-out pages, of the
// frozen calibration samples, of the weights, cross-validation and test-set dialogs opens it and
// puts the choice into its field.

#include "sets/Set.h"

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRawData;
class wxListView;

/// One row of the list: the member (a table number), the position shown and the name.
struct SMemberRow {
    int32_t nMember = 0;
    int32_t nPosition = 0;
    std::string sName;
};

/// The rows of the members of `offered`, numbered by their positions within `total` (members of
/// `offered` outside `total` are left out), named by `name`.
std::vector<SMemberRow> MemberRows(const CSet& total, const CSet& offered,
                                   const std::function<std::string(int32_t nMember)>& name);

class CMemberSelectDlg : public wxDialog {
public:
    /// `marked`: the members selected at the opening.
    CMemberSelectDlg(wxWindow* pParent, const std::string& sTitle, std::vector<SMemberRow> rows,
                     const CSet& marked);
    /// The members of the selected rows.
    CSet GetChosen() const;
    wxListView* GetList() const { return m_pList; }

private:
    std::vector<SMemberRow> m_rows;
    wxListView* m_pList;
};

/// Runs the list modally (parented to the given or the active window); true after OK with the
/// chosen members in `chosen` (which holds the marked members on entry).
bool ShowMemberSelectDlg(wxWindow* pParent, const std::string& sTitle, std::vector<SMemberRow> rows,
                         CSet& chosen);

/// "&Select..." of a field that holds positions within `total`: offers the members of `offered`,
/// marks those the text names and, after OK, writes the choice back as positions. True after OK.
/// With the table the members are samples of, the grid selector shows its rows; else the list.
bool SelectPositionsIntoText(wxWindow* pParent, const std::string& sTitle, const CSet& total,
                             const CSet& offered, const std::function<std::string(int32_t nMember)>& name,
                             std::string& sText, CRawData* pSamplesOf = nullptr);

/// The same through a chooser of the members of `offered` (table numbers, the marked ones
/// preselected in `chosen`): the grid selector of the opener's table.
bool SelectPositionsIntoText(const CSet& total, const CSet& offered, std::string& sText,
                             const std::function<bool(const CSet& offered, CSet& chosen)>& choose);
