/*
 * Lets the user pick members of a set and keeps the result in a text field as positions. Two
 * numberings meet here: the field counts positions within a total set, while the sets passed to
 * the choosers hold member numbers. SelectPositionsIntoText turns the text into marked members,
 * runs the grid selector, a callback or CMemberSelectDlg, and turns the choice back into
 * positions. The dialog's rows come from MemberRows, which pairs both numbers with a name. A
 * cancelled choice leaves the text as it was.
 */
#include "ui/setup/MemberSelectWx.h"

#include "grid/GridSelector.h"

#include "ui/setup/OptionDlgsWx.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

std::vector<SMemberRow> MemberRows(const CSet& total, const CSet& offered,
                                   const std::function<std::string(int32_t nMember)>& name)
{
    std::vector<SMemberRow> rows;
    std::vector<int32_t> members;
    offered.FillArray(members);
    rows.reserve(members.size());
    for (int32_t m : members) {
        const int32_t pos = total.GetIndexFromMember(m);
        // Positions count from 1, so a smaller value means that m is not in the total. With total
        // 4, 7, 9 and offered 7, 8, 9, member 7 gets position 2, member 9 gets position 3 and 8
        // gets no row.
        if (pos < 1)
            continue;
        // Without a name function the rows are still made, with blank names.
        rows.push_back({m, pos, name ? name(m) : std::string()});
    }
    return rows;
}

CMemberSelectDlg::CMemberSelectDlg(wxWindow* pParent, const std::string& sTitle, std::vector<SMemberRow> rows,
                                   const CSet& marked)
    : wxDialog(optwx::ModalParent(pParent), wxID_ANY, wxString::FromUTF8(sTitle), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_rows(std::move(rows))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Select the members:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    // Several rows can be selected because wxLC_SINGLE_SEL is not given.
    m_pList = new wxListView(this, wxID_ANY, wxDefaultPosition, wxSize(320, 300), wxLC_REPORT);
    m_pList->AppendColumn("No:", wxLIST_FORMAT_RIGHT, 50);
    m_pList->AppendColumn("Name:", wxLIST_FORMAT_LEFT, 240);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Items go in by the order of m_rows and are not sorted afterwards. GetChosen depends on
        // this: it uses the item index as the index into m_rows.
        const long n = m_pList->InsertItem(static_cast<long>(i), std::to_string(m_rows[i].nPosition));
        m_pList->SetItem(n, 1, wxString::FromUTF8(m_rows[i].sName));
        if (marked.HasMember(m_rows[i].nMember))
            m_pList->Select(n, true);
    }
    // A first marked row far down would otherwise be out of sight at the opening.
    if (m_pList->GetFirstSelected() >= 0)
        m_pList->EnsureVisible(m_pList->GetFirstSelected());
    top->Add(m_pList, 1, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* all = new wxButton(this, wxID_ANY, "&All");
    auto* none = new wxButton(this, wxID_ANY, "&None");
    buttons->Add(all, 0, wxRIGHT, 6);
    buttons->Add(none, 0);
    buttons->AddStretchSpacer();
    // OK and Cancel need no handlers, since wxDialog ends the modal loop on these standard ids.
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();

    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        for (long i = 0; i < m_pList->GetItemCount(); ++i)
            m_pList->Select(i, true);
    });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        for (long i = 0; i < m_pList->GetItemCount(); ++i)
            m_pList->Select(i, false);
    });
}

CSet CMemberSelectDlg::GetChosen() const
{
    // The list returns -1 after the last selected row, which ends the loop; with no row selected
    // the result is an empty set.
    CSet chosen;
    for (long i = m_pList->GetFirstSelected(); i >= 0; i = m_pList->GetNextSelected(i))
        if (i < static_cast<long>(m_rows.size()))
            chosen.Add(m_rows[static_cast<size_t>(i)].nMember);
    return chosen;
}

bool ShowMemberSelectDlg(wxWindow* pParent, const std::string& sTitle, std::vector<SMemberRow> rows,
                         CSet& chosen)
{
    // The set serves as the marks first and is replaced only after OK, so Cancel keeps the
    // caller's choice.
    CMemberSelectDlg dlg(pParent, sTitle, std::move(rows), chosen);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    chosen = dlg.GetChosen();
    return true;
}

namespace {

/// The members of `offered` that the positions of the text name (an invalid text names none).
CSet MarkedMembers(const CSet& total, const CSet& offered, const std::string& sText)
{
    // Leading blanks are cut before the text is checked, and a text of blanks alone marks nothing.
    // With total 4, 7, 9 the positions 2 and 3 name the members 7 and 9; if just 9 is offered, 7
    // is dropped.
    const size_t b = sText.find_first_not_of(" \t");
    if (b == std::string::npos || !CSet::IsValid(std::string_view(sText).substr(b)))
        return CSet();
    return CSet::Intersection(total.IndicesToMembers(CSet(sText.substr(b))), offered);
}

} // namespace

bool SelectPositionsIntoText(wxWindow* pParent, const std::string& sTitle, const CSet& total,
                             const CSet& offered, const std::function<std::string(int32_t nMember)>& name,
                             std::string& sText, CRawData* pSamplesOf)
{
    CSet chosen = MarkedMembers(total, offered, sText);
    // The grid selector uses neither the title nor the names; those are for the list.
    const bool bOk = pSamplesOf
                         ? SelectTableVectors(*pSamplesOf, 2, offered, chosen, true, pParent)
                         : ShowMemberSelectDlg(pParent, sTitle, MemberRows(total, offered, name), chosen);
    if (!bOk)
        return false;
    // Members become positions again: 4 and 9 out of the total 4, 7, 9 are written as positions 1
    // and 3.
    sText = total.MembersToIndices(chosen).GetIntervalString();
    return true;
}

bool SelectPositionsIntoText(const CSet& total, const CSet& offered, std::string& sText,
                             const std::function<bool(const CSet& offered, CSet& chosen)>& choose)
{
    CSet chosen = MarkedMembers(total, offered, sText);
    // An empty callback counts as a cancelled choice.
    if (!choose || !choose(offered, chosen))
        return false;
    // The callback may return members outside the offer, so the intersection removes them before
    // the text is written.
    sText = total.MembersToIndices(CSet::Intersection(chosen, offered)).GetIntervalString();
    return true;
}
