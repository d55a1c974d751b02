/*
 * Shows the files of a folder in a list, lets the user pick those that fit together, and keeps the
 * picked files and the name option for RunImportDialog. The model decides and the dialog mirrors
 * it: ListFolder fills the rows from the model's items, and OnSelChange sends the selection there
 * and applies the answer. Row i must stay item i of the model, so rows and model are always
 * refilled or emptied together. OnOk stores the results before the modal loop ends, because the
 * caller reads them afterwards.
 */
#include "plugins/bff3/ui/Bff3ImportDlg.h"

#include "platform/helpbook/HelpBook.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace bff3 {

namespace {

// The list's events that change the choice.
const wxEventTypeTag<wxListEvent> kListChanges[] = {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED,
                                                    wxEVT_LIST_ITEM_FOCUSED};

// Text held in std::string is taken as UTF-8 here; OnBrowse and OnFolderTyped convert back with
// utf8_string.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Drops the "\r" of each "\r\n", the line end the model puts in its information text: "a\r\nb"
// becomes "a\nb". A "\r" standing alone stays.
wxString Lines(std::string s)
{
    for (std::size_t n; (n = s.find("\r\n")) != std::string::npos;)
        s.erase(n, 1);
    return W(s);
}

} // namespace

CBff3ImportDlg::CBff3ImportDlg(wxWindow* pParent, const std::string& folder)
    : wxDialog(pParent, wxID_ANY, "Brimrose Import"), m_sHelpBook(plat::HelpBookPath())
{
    auto* look = new wxBoxSizer(wxHORIZONTAL);
    look->Add(new wxStaticText(this, wxID_ANY, "&Look in:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // With wxTE_PROCESS_ENTER the Enter key in this field sends wxEVT_TEXT_ENTER, which lists the
    // typed folder, instead of pressing the default button OK.
    m_pFolder =
        new wxTextCtrl(this, IDC_BFF3_FOLDER, "", wxDefaultPosition, wxSize(260, -1), wxTE_PROCESS_ENTER);
    look->Add(m_pFolder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    look->Add(new wxButton(this, IDC_BFF3_BROWSE, "&Browse..."), 0, wxALIGN_CENTER_VERTICAL);

    m_pList = new wxListCtrl(this, IDC_BFF3_LIST, wxDefaultPosition, wxSize(600, 220), wxLC_REPORT);
    // The six columns take the fields of ListText in order; ListFolder relies on that number.
    m_pList->AppendColumn("File name:", wxLIST_FORMAT_LEFT, 150);
    for (const char* h : {"X-vars", "First X-var", "Last X-var", "Step", "Samples"})
        m_pList->AppendColumn(h, wxLIST_FORMAT_RIGHT, 86);

    m_pAddName = new wxCheckBox(this, IDC_BFF3_ADDNAME, "&Add file name to sample name");
    m_pInfo = new wxTextCtrl(this, IDC_BFF3_INFO, "", wxDefaultPosition, wxSize(-1, 80),
                             wxTE_MULTILINE | wxTE_READONLY);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(look, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(m_pList, 1, wxEXPAND | wxBOTTOM, 8);
    left->Add(m_pAddName, 0, wxBOTTOM, 8);
    left->Add(new wxStaticText(this, wxID_ANY, "File information"), 0, wxBOTTOM, 2);
    left->Add(m_pInfo, 0, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_HELP, "&Help"));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 10);
    SetSizerAndFit(top);

    // The list is filled before its events are bound, so OnListChange does not run on a dialog
    // still being built.
    ListFolder(folder.empty() ? LastFolder() : folder);
    // Listing a folder enables OK in the model. Nothing is selected as the dialog opens, so model
    // and button are both set back.
    m_model.SetOkEnabled(false);
    FindWindow(wxID_OK)->Disable();

    for (auto type : kListChanges)
        m_pList->Bind(type, &CBff3ImportDlg::OnListChange, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_BFF3_BROWSE);
    Bind(
        wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnFolderTyped(); }, IDC_BFF3_FOLDER);
    // The handler does not skip the event, so the toolkit's own handling of OK, which would close
    // the dialog, does not run. OnOk can therefore refuse and keep the dialog open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, wxID_HELP);
    // F1 anywhere in the dialog, as its Help button (the helper process has no rule of the
    // program's that presses it).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // F1 with a modifier is passed on like any other key. Without Skip, the keys would not
        // reach the controls.
        if (e.GetKeyCode() == WXK_F1 && e.GetModifiers() == wxMOD_NONE)
            OnHelp();
        else
            e.Skip();
    });
}

CBff3ImportDlg::~CBff3ImportDlg()
{
    // The list reports its caret and selection while the window base destroys it, after this
    // dialog's members are gone: it stops reaching them first.
    for (auto type : kListChanges)
        m_pList->Unbind(type, &CBff3ImportDlg::OnListChange, this);
}

// Reuses the help window when there is one, else makes it. An exception on the way ends in the
// same warning as a topic that cannot be shown.
void CBff3ImportDlg::OnHelp()
{
    // (an event handler's: nothing leaves it)
    try {
        CBff3HelpFrame* help = m_pHelp.get();
        const bool bNew = !help;
        if (bNew)
            m_pHelp = help = new CBff3HelpFrame(this);
        if (help->ShowTopic(m_sHelpBook, kHelpTopic))
            return;
        // A window made for this call has nothing to show and goes; one that was already open
        // stays.
        if (bNew)
            help->Destroy();
    } catch (...) {
    }
    // Guarded separately, since the warning builds windows too and may itself throw.
    try {
        Warn("Unable to start the help.\n" + m_sHelpBook);
    } catch (...) {
    }
}

// Both OK and Cancel end the modal loop through this override, so the help window is taken down
// with either.
void CBff3ImportDlg::EndModal(int retCode)
{
    if (CBff3HelpFrame* help = m_pHelp.get())
        help->Destroy();
    wxDialog::EndModal(retCode);
}

void CBff3ImportDlg::OnListChange(wxListEvent&)
{
    OnSelChange();
}

void CBff3ImportDlg::ListFolder(const std::string& folder)
{
    wxBusyCursor busy;
    m_model.List(folder);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_pFolder->ChangeValue(W(folder));
    m_pFolder->SetInsertionPointEnd();
    m_pList->DeleteAllItems();
    long row = 0;
    for (const auto& info : m_model.Items()) {
        std::string text = ListText(info);
        std::vector<std::string> fields;
        // Cuts the row text at each "|": "a.dat|700|1100" gives three fields, for columns 0 to 2.
        // Text without a bar gives one field, so fields[0] exists for every row.
        for (std::size_t b = 0;;) {
            const std::size_t e = text.find('|', b);
            fields.push_back(text.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos)
                break;
            b = e + 1;
        }
        const long i = m_pList->InsertItem(row++, W(fields[0]));
        // Fields past the sixth are dropped, and missing ones leave their cells empty.
        for (std::size_t c = 1; c < fields.size() && c < 6; ++c)
            m_pList->SetItem(i, static_cast<int>(c), W(fields[c]));
    }
    FindWindow(wxID_OK)->Enable(m_model.IsOkEnabled());
    Paint();
}

// Gives one flag per row, indexed like the model's items, as its OnSelChange, Chosen and
// ChosenProblem expect.
std::vector<bool> CBff3ImportDlg::Selection() const
{
    std::vector<bool> sel(static_cast<std::size_t>(m_pList->GetItemCount()), false);
    for (long i = 0; i < m_pList->GetItemCount(); ++i)
        sel[static_cast<std::size_t>(i)] = m_pList->GetItemState(i, wxLIST_STATE_SELECTED) != 0;
    return sel;
}

void CBff3ImportDlg::OnSelChange()
{
    // Deselecting a row below raises another list event, which comes back here while the work is
    // half done. The flag makes that inner call return at once.
    if (m_bInChange)
        return;
    m_bInChange = true;
    std::vector<bool> sel = Selection();
    // Gives -1 when no row has the caret; the model then keeps its information text.
    const long focus = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    m_model.OnSelChange(sel, static_cast<int>(focus));
    // The model has cleared the flags of rows that do not agree with the reference. Rows still
    // selected on screen are brought in line with it.
    for (long i = 0; i < m_pList->GetItemCount(); ++i)
        if (!sel[static_cast<std::size_t>(i)] && m_pList->GetItemState(i, wxLIST_STATE_SELECTED))
            m_pList->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    FindWindow(wxID_OK)->Enable(m_model.IsOkEnabled());
    m_pInfo->ChangeValue(Lines(m_model.Info()));
    Paint();
    m_bInChange = false;
}

// Greys the rows that do not agree with the reference. Without a reference every row has the
// normal text colour, so this must run after each change of the model.
void CBff3ImportDlg::Paint()
{
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    for (long i = 0; i < m_pList->GetItemCount(); ++i)
        m_pList->SetItemTextColour(i, m_model.IsCompatible(static_cast<int>(i)) ? text
                                                                                : wxColour(128, 128, 128));
    m_pList->Refresh();
}

void CBff3ImportDlg::OnBrowse()
{
    // Opens at the folder listed last, even if other text has been typed into the field since.
    wxDirDialog dlg(nullptr, "Select the folder where you want to search for Brimrose files",
                    m_model.Folder(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // Cancelling returns before this, so the present list and selection stay as they are.
    ListFolder(dlg.GetPath().utf8_string());
    m_pFolder->SetFocus();
    m_pFolder->SelectAll();
}

void CBff3ImportDlg::OnFolderTyped()
{
    const std::string text = m_pFolder->GetValue().utf8_string();
    const std::string warning = CheckTypedFolder(text);
    if (warning.empty()) {
        ListFolder(text);
        return;
    }
    // A folder that fails the check leaves no rows of the earlier one behind. The model keeps its
    // folder name through Clear, so Browse still starts there.
    m_pList->DeleteAllItems();
    m_model.Clear();
    FindWindow(wxID_OK)->Disable();
    Warn(warning);
    m_pFolder->SetFocus();
}

void CBff3ImportDlg::Warn(const std::string& text)
{
    // A dialog of our own rather than the toolkit's message box, which runs outside the loop.
    wxDialog box(this, wxID_ANY, "Warning");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(&box, wxID_ANY, W(text));
    // Wrapped before the sizer is fitted, so that the box gets the height of the broken lines.
    label->Wrap(420);
    sizer->Add(label, 0, wxALL, 12);
    sizer->Add(box.CreateButtonSizer(wxOK), 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    box.SetSizerAndFit(sizer);
    box.ShowModal();
}

void CBff3ImportDlg::OnOk()
{
    // a chosen file that cannot be read in full is named here, and the choice stays open
    if (const std::string problem = m_model.ChosenProblem(Selection()); !problem.empty()) {
        Warn(problem);
        return;
    }
    m_bAddFileName = m_pAddName->GetValue();
    m_chosen = m_model.Chosen(Selection());
    // Reached only on an accepted choice, so folders that were merely looked at are not
    // remembered.
    SaveLastFolder(m_model.Folder());
    EndModal(wxID_OK);
}

// Has the signature of FileChooser. Both outputs are written only after OK, so a cancelled dialog
// leaves the caller's values alone.
bool RunImportDialog(std::vector<CBff3FileInfo>& chosen, bool& bAddFileName)
{
    // Without an application object no window can be made, and the import is answered as if
    // cancelled.
    if (!wxTheApp)
        return false;
    CBff3ImportDlg dlg(nullptr);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    chosen = dlg.Chosen();
    bAddFileName = dlg.AddFileName();
    return true;
}

} // namespace bff3
