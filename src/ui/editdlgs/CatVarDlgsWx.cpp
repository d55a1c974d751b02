/*
 * Builds the wxWidgets windows for two category-variable dialogs and a three-page wizard, each
 * working on a model object passed in by reference. Control events hand values or actions to the
 * model, and the lists, selections and button states are then redrawn from what the model holds.
 * Helper functions at the top carry out that redraw and report exceptions. The wizard pages share
 * one model, reached through the owning wizard, and the model also decides which page comes next
 * or before. The function at the end registers the windows as runners, so it has to be called
 * before a model can open one of them.
 */
#include "ui/editdlgs/CatVarDlgsWx.h"

#include "ui/editdlgs/DlgRunnerWx.h"

#include "appcore/ListEditState.h"
#include "base/ErrorMsg.h"
#include "ui/controls/ExtListCtrl.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>

namespace {

// In device-independent pixels, so it has to go through FromDIP before it is used as a border or
// gap.
constexpr int kGap = 4;

// Model text is UTF-8 and is decoded here; text going back to the model uses utf8_string(), which
// keeps both directions in the same encoding.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// Guarded model action: a failure is reported and leaves the window open.
template <class F>
bool Guarded(F f)
{
    // The result of f is dropped, so a caller that needs a value captures a local by reference.
    // That local's starting value is what stands if f throws, so it has to be chosen as the
    // failure answer.
    try {
        f();
        return true;
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        return false;
    }
}

/// Rewrites a list from rows only where a cell differs (rows added or removed as needed).
template <class Rows>
void ShowRows(CExtListCtrl& list, const Rows& rows)
{
    // With 3 rows shown and 4 wanted, the whole list is rebuilt, which drops the selection;
    // callers that care restore it with SelectRow. With equal counts the items stay in place and
    // just the differing cells are written.
    if (list.GetRowCount() != int32_t(rows.size())) {
        list.DeleteAllRows();
        for (const auto& r : rows)
            list.AddRow(r);
    } else {
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t c = 0; c < rows[i].size(); ++c)
                if (list.GetCellText(int32_t(i), int32_t(c)) != rows[i][c])
                    list.SetCellText(int32_t(i), int32_t(c), rows[i][c]);
    }
    list.Refresh();
}

// Copies out the cell texts alone, giving ShowRows the nested vectors it indexes by row and
// column.
std::vector<std::vector<std::string>> Cells(const std::vector<SCvwRow>& rows)
{
    std::vector<std::vector<std::string>> v;
    for (const SCvwRow& r : rows)
        v.push_back(r.cells);
    return v;
}

// Makes nRow the sole selected row. Passing -1 clears the selection, since no selected index
// equals -1, and a row past the end also leaves nothing selected. The changes can raise selection
// events, so the wizard pages call this with m_bShowing set.
void SelectRow(CExtListCtrl& list, int32_t nRow)
{
    // GetNextItem searches after the index it is given, so the walk continues correctly even
    // though row i has just been deselected.
    for (long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = list.GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (i != nRow)
            list.SetItemState(i, 0, wxLIST_STATE_SELECTED);
    if (nRow >= 0 && nRow < list.GetRowCount())
        list.SetItemState(nRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Gives the first selected row, or -1 when there is none; the model is handed that -1 as it is.
int32_t SelectedRow(const CExtListCtrl& list)
{
    return int32_t(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

/// Names a window by its control id (the ids lie beyond the toolkit's window ids).
template <class W>
W* Named(W* w, int32_t nId)
{
    // Returning the same pointer lets a control be created, named and added to a sizer or map in
    // one expression.
    w->SetName(std::to_string(nId));
    return w;
}

} // namespace

// ---- method dialog ------------------------------------------------------------------------------

CContToCatVarDlgWx::CContToCatVarDlgWx(wxWindow* pParent, CContToCatVarDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    auto* text = new wxStaticText(this, wxID_ANY,
                                  "You have chosen to convert some continuous variable(s) to category "
                                  "variable(s). How would you like the conversion to be done?");
    // Without a wrap width the text would ask for its full length on one line and stretch the
    // dialog to match.
    text->Wrap(FromDIP(320));
    Params()->Add(text, 0, wxALL, b);
    Params()->Add(AddRadio(this, IDC_CTC_INDIVIDUAL, "New levels based upon &individual values", true), 0,
                  wxALL, b);
    Params()->Add(AddRadio(this, IDC_CTC_RANGES, "New levels based upon &ranges of values"), 0, wxALL, b);
    Finish();
}

// ---- ranges dialog ------------------------------------------------------------------------------

CCatVarRangesDlgWx::CCatVarRangesDlgWx(wxWindow* pParent, CCatVarRangesDlg& model)
    : CEditDlgWx(pParent, model), m_ranges(model)
{
    const int b = FromDIP(kGap);
    auto* guide =
        new wxStaticText(this, wxID_ANY,
                         "&For each selected variable in the combo box below, specify the desired "
                         "number of levels and how you want to specify their ranges. If you chose "
                         "to specify manually, you can modify the ranges in the list at the bottom.");
    guide->Wrap(FromDIP(420));
    Params()->Add(guide, 0, wxALL, b);
    Params()->Add(AddChoice(this, IDC_CVR_VARIABLE), 0, wxEXPAND | wxALL, b);
    auto* grid = new wxFlexGridSizer(2, b, FromDIP(8));
    // Each call adds a label and then an edit field, filling one row of the two-column grid. The
    // number of levels is added by hand below because it needs a spin control.
    auto field = [&](const char* sLabel, int32_t nId) {
        grid->Add(new wxStaticText(this, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddEdit(this, nId, 90, false, true), 0);
    };
    field("Number of different values:", IDC_CVR_NUMDIFF);
    field("Minimum value:", IDC_CVR_MIN);
    field("Maximum value:", IDC_CVR_MAX);
    grid->Add(new wxStaticText(this, wxID_ANY, "Desired &number of levels:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddSpinEdit(this, IDC_CVR_NUMLEVELS, IDC_CVR_NUMLEVELS_SPIN), 0);
    Params()->Add(grid, 0, wxALL, b);
    Params()->Add(
        AddRadio(this, IDC_CVR_EQUAL, "&Divide total range of variation into intervals of equal width", true),
        0, wxALL, b);
    Params()->Add(AddRadio(this, IDC_CVR_MANUAL, "&Specify each range manually"), 0, wxALL, b);
    m_pList = new CExtListCtrl(this, wxID_ANY, true, false, 0, 0, false, wxDefaultPosition,
                               wxSize(FromDIP(420), FromDIP(150)));
    m_pList->SetupColumns(
        {"No.", "Name", "From", "To"}, {FromDIP(45), FromDIP(120), FromDIP(90), FromDIP(90)},
        {wxLIST_FORMAT_RIGHT, wxLIST_FORMAT_LEFT, wxLIST_FORMAT_RIGHT, wxLIST_FORMAT_RIGHT});
    // The list is created with wxID_ANY; this call is what ties it to the id used for it on the
    // model side.
    Register(IDC_CVR_LEVELS, m_pList);
    // The result acts as a veto, hence the negation: true stops editing in a column the model does
    // not allow.
    m_pList->m_onBeginLabelEdit = [](int32_t, int32_t nCol) {
        return !CCatVarRangesDlg::CanEditColumn(nCol);
    };
    m_pList->m_onEndLabelEdit = [this](const SListEditInfo& info) {
        // The edit ended without a text, so there is nothing to give the model and no row to
        // redraw.
        if (!info.bHasText)
            return true;
        // Starts as true so that an exception, already reported by Guarded, does not also reopen
        // the cell. Only a false returned by OnLevelEdit does that.
        bool bOk = true;
        Guarded([&] { bOk = m_ranges.OnLevelEdit(info.nItem, info.nSubItem, info.sText); });
        // Runs whether the edit was accepted, refused or threw, so the cells are taken from the
        // model again in each case.
        ShowRows(*m_pList, m_ranges.LevelRows());
        if (!bOk) {
            // Copied by value because info is a reference that may be gone by the time the
            // deferred call runs.
            const int32_t nRow = info.nItem, nCol = info.nSubItem;
            // The same cell opens again once the list has moved on.
            CallAfter([this, nRow, nCol] {
                // The list may have opened an editor on another cell in the meantime. It is
                // cancelled first, so its text is not taken as an edit before the refused cell
                // opens again.
                if (m_pList->GetEditor())
                    m_pList->EndEdit(listedit::LE_CANCEL);
                m_pList->StartEditItem(nRow, nCol);
            });
        }
        return true;
    };
    Params()->Add(m_pList, 1, wxEXPAND | wxALL, b);
    Finish();
}

void CCatVarRangesDlgWx::OnStateShown()
{
    // Skipped while a cell editor is open, so that a refresh does not rewrite rows beneath the
    // text being typed. The end-of-edit handler does its own ShowRows.
    if (m_pList && !m_pList->GetEditor())
        ShowRows(*m_pList, m_ranges.LevelRows());
}

// ---- wizard pages -------------------------------------------------------------------------------

CCvwPageWx::CCvwPageWx(CCatVarWizardWx* pWizard, int32_t nTemplate, const std::string& sCaption)
    : CCommonPage(pWizard, sCaption), m_pOwner(pWizard), m_nTemplate(nTemplate)
{
    m_extras.Attach(this);
    SetName(std::to_string(nTemplate));
    Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& e) {
        if (e.GetPage() != this)
            return e.Skip();
        // Finish needs a level.
        if (e.GetDirection() && !GetNext()) {
            // A forward move with no next page is Finish; moving back never asks the model.
            // Starting from false means an exception in OnWizardFinish vetoes the change just as a
            // refusal does, and the wizard stays open.
            bool bOk = false;
            Guarded([&] { bOk = Model().OnWizardFinish(m_nTemplate); });
            if (!bOk)
                return e.Veto();
        }
        e.Skip();
    });
}

CCatVarWizard& CCvwPageWx::Model() const
{
    return m_pOwner->GetModel();
}

// Worked out from the model on each call, so a changed method on the name page reroutes the wizard
// at once. An id without a page gives nullptr, which wxWizard takes as the end of the sequence and
// shows as Finish.
wxWizardPage* CCvwPageWx::GetNext() const
{
    return m_pOwner->PageOf(Model().GetNextPage(m_nTemplate));
}

wxWizardPage* CCvwPageWx::GetPrev() const
{
    return m_pOwner->PageOf(Model().GetPrevPage(m_nTemplate));
}

// Runs on each entry to a page. ShowState comes last, after the base class has agreed and m_extras
// is known to have a property sheet, because the overrides use m_extras to enable and focus
// controls.
bool CCvwPageWx::OnSetActive()
{
    if (!CCommonPage::OnSetActive())
        return false;
    EnableWizardButton(wxID_BACKWARD, Model().HasBack(m_nTemplate));
    if (m_extras.GetPropertySheet() == nullptr)
        return false;
    ShowState();
    return true;
}

template <class F>
void CCvwPageWx::Act(F f)
{
    // Guarded swallows the exception, so ShowState runs after a failure too and the page shows
    // whatever state the action left in the model.
    Guarded(f);
    ShowState();
}

namespace {

// Takes the variable name and the way its levels are specified. Both are written to the model as
// the user changes them, so nothing has to be collected when the page is left.
class CNamePageWx : public CCvwPageWx {
public:
    explicit CNamePageWx(CCatVarWizardWx* w)
        : CCvwPageWx(w, IDD_CVW_NAME, "Category Variable Wizard - Enter Variable Name and Choosing Method")
    {
        const int b = FromDIP(kGap);
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* name = new wxStaticBoxSizer(wxVERTICAL, this, "Name");
        auto* note = new wxStaticText(name->GetStaticBox(), wxID_ANY,
                                      "All columns in a data table have an associated name. Please enter a "
                                      "name for your new category variable below.");
        note->Wrap(FromDIP(400));
        name->Add(note, 0, wxALL, b);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(name->GetStaticBox(), wxID_ANY, "&Category variable name:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        m_pName = Named(
            new wxTextCtrl(name->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(FromDIP(220), -1)),
            IDC_CVW_VARNAME);
        // The limit applies to characters in the control, not to the UTF-8 bytes stored in the
        // model: "é" uses one character of it but becomes two bytes.
        m_pName->SetMaxLength(CCVWNamePage::kMaxNameChars);
        row->Add(m_pName, 1, wxEXPAND);
        name->Add(row, 0, wxEXPAND | wxALL, b);
        top->Add(name, 0, wxEXPAND | wxALL, b);
        auto* method = new wxStaticBoxSizer(wxVERTICAL, this, "Method");
        wxWindow* p = method->GetStaticBox();
        method->Add(new wxStaticText(p, wxID_ANY,
                                     "How do you want to specify the levels of your new category variable?"),
                    0, wxALL, b);
        // wxRB_GROUP starts a new radio group, and the next button joins it by being created right
        // after without the flag. Creating another radio button between them would change the
        // grouping.
        m_pManual = Named(new wxRadioButton(p, wxID_ANY, "I want to specify the levels &manually",
                                            wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                          IDC_CVW_MANUAL);
        m_pSets = Named(
            new wxRadioButton(p, wxID_ANY, "I want my levels to be based on a collection of &sample sets"),
            IDC_CVW_FROM_SETS);
        method->Add(m_pManual, 0, wxALL, b);
        method->Add(m_pSets, 0, wxALL, b);
        top->Add(method, 0, wxEXPAND | wxALL, b);
        SetSizer(top);
        m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            Model().m_NamePage.m_sVarName = m_pName->GetValue().utf8_string();
        });
        auto method_ = [this](wxCommandEvent&) {
            // 0 stands for manual levels and 1 for sample sets. Both radio buttons share this
            // handler, so the state of m_pSets alone settles the value.
            Model().m_NamePage.m_nMethod = m_pSets->GetValue() ? 1 : 0;
            // Next or Finish follows the method.
            ResetButtons();
            // Has to follow ResetButtons, so that Back ends up disabled whatever that call set.
            EnableWizardButton(wxID_BACKWARD, false);
        };
        m_pManual->Bind(wxEVT_RADIOBUTTON, method_);
        m_pSets->Bind(wxEVT_RADIOBUTTON, method_);
    }
    void ShowState() override
    {
        CCVWNamePage& p = Model().m_NamePage;
        // The name is copied into the field just once; afterwards the control keeps its text and
        // the wxEVT_TEXT handler keeps the model in step. ChangeValue raises no wxEVT_TEXT, so
        // filling the field does not write back to the model.
        if (!p.IsCreated()) {
            p.OnCreate();
            m_pName->ChangeValue(Wx(p.m_sVarName));
        }
        (p.m_nMethod == 1 ? m_pSets : m_pManual)->SetValue(true);
    }

private:
    wxTextCtrl* m_pName;
    wxRadioButton* m_pManual;
    wxRadioButton* m_pSets;
};

// Builds both set lists alike, with single selection and the same columns. The parent p owns the
// list, while pPage serves only to scale the sizes.
CExtListCtrl* SetList(wxWindow* p, int32_t nId, wxWindow* pPage)
{
    auto* l = Named(new CExtListCtrl(p, wxID_ANY, false, false, 0, 0, false, wxDefaultPosition,
                                     wxSize(pPage->FromDIP(190), pPage->FromDIP(150))),
                    nId);
    l->SetSingleStyle(wxLC_SINGLE_SEL);
    l->SetupColumns({"Name", "Interval"}, {pPage->FromDIP(90), pPage->FromDIP(90)});
    return l;
}

// Shows selected and available sets side by side. The rows and the selected index of each list
// live in the model; the buttons run a model action and then redraw both lists.
class CSetsPageWx : public CCvwPageWx {
public:
    explicit CSetsPageWx(CCatVarWizardWx* w)
        : CCvwPageWx(w, IDD_CVW_SELSETS, "Category Variable Wizard - Select Sets")
    {
        const int b = FromDIP(kGap);
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* guide = Named(new wxStaticText(this, wxID_ANY, kCvwSetsGuide), IDC_CVW_GUIDE);
        guide->Wrap(FromDIP(430));
        top->Add(guide, 0, wxALL, b);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        left->Add(new wxStaticText(this, wxID_ANY, "&Selected Sets:"), 0, wxBOTTOM, b);
        m_pSel = SetList(this, IDC_CVW_SELECTED, this);
        left->Add(m_pSel, 1, wxEXPAND);
        auto* mid = new wxBoxSizer(wxVERTICAL);
        mid->AddStretchSpacer();
        for (auto [id, label] : {std::pair{IDC_CVW_ADD, "<< &Add"}, std::pair{IDC_CVW_REMOVE, "&Remove >>"},
                                 std::pair{IDC_CVW_DEFINE, "&Define"}})
            mid->Add(m_buttons[id] = Named(new wxButton(this, wxID_ANY, label), id), 0, wxEXPAND | wxALL, b);
        mid->AddStretchSpacer();
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(this, wxID_ANY, "A&vailable Sets:"), 0, wxBOTTOM, b);
        m_pAvail = SetList(this, IDC_CVW_AVAILABLE, this);
        right->Add(m_pAvail, 1, wxEXPAND);
        row->Add(left, 1, wxEXPAND | wxALL, b);
        row->Add(mid, 0, wxEXPAND);
        row->Add(right, 1, wxEXPAND | wxALL, b);
        top->Add(row, 1, wxEXPAND);
        SetSizer(top);
        for (CExtListCtrl* l : {m_pSel, m_pAvail}) {
            // One handler body serves both lists, so the id tells the model which of them changed.
            const int32_t nId = l == m_pSel ? IDC_CVW_SELECTED : IDC_CVW_AVAILABLE;
            auto changed = [this, l, nId](wxListEvent& e) {
                e.Skip();
                // Rebuilding a list can raise deselection events. Without this return, they could
                // overwrite the model's selection before ShowState has read it to restore it.
                if (m_bShowing)
                    return;
                Guarded([&] { Model().m_SelSetsPage.OnSelectRow(nId, SelectedRow(*l)); });
                ShowButtons();
            };
            l->Bind(wxEVT_LIST_ITEM_SELECTED, changed);
            // Deselection is reported as well, so the model learns of an empty selection. Moving
            // from row 2 to row 5 may therefore reach it as -1 and then 5.
            l->Bind(wxEVT_LIST_ITEM_DESELECTED, changed);
        }
        m_buttons[IDC_CVW_ADD]->Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { Model().m_SelSetsPage.OnAdd(); }); });
        m_buttons[IDC_CVW_REMOVE]->Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { Model().m_SelSetsPage.OnRemove(); }); });
        m_buttons[IDC_CVW_DEFINE]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // Works like Act but has its own catch, so that a failure is reported with a message
            // about the set editor. The page is redrawn in either case.
            try {
                Model().m_SelSetsPage.OnDefine();
            } catch (...) {
                ReportCaughtException("Unable to launch set editor", std::current_exception());
            }
            ShowState();
        });
    }
    void ShowState() override
    {
        CCVWSelSetsPage& p = Model().m_SelSetsPage;
        // Called on each redraw, without the IsCreated() test the other two pages make, and before
        // the rows are read.
        p.OnCreate();
        m_bShowing = true;
        // Rows go in before the selection, because SelectRow checks the index against the current
        // row count and a rebuild would drop a selection made earlier.
        ShowRows(*m_pAvail, Cells(p.AvailRows()));
        ShowRows(*m_pSel, Cells(p.SelRows()));
        SelectRow(*m_pAvail, p.m_nAvailSel);
        SelectRow(*m_pSel, p.m_nSelSel);
        // The interval column fits its widest text plus 20 pixels, but is never narrower than 90
        // scaled pixels. At 100% scaling a 100-pixel text gives 120, while a 50-pixel text gives
        // 70 and is raised to 90.
        m_pAvail->SetColumnWidth(1, std::max(FromDIP(90), TextWidth(*m_pAvail) + 20));
        m_pSel->SetColumnWidth(1, std::max(FromDIP(90), TextWidth(*m_pSel) + 20));
        m_bShowing = false;
        ShowButtons();
        // Zero means no request. Focus moves after ShowButtons because a control that is still
        // disabled cannot take it.
        if (const int32_t nFocus = p.TakeFocusRequest())
            m_extras.GotoDlgItem(nFocus);
    }

private:
    void ShowButtons()
    {
        const CCVWSelSetsPage& p = Model().m_SelSetsPage;
        m_extras.EnableDlgItem(IDC_CVW_ADD, p.IsAddEnabled());
        m_extras.EnableDlgItem(IDC_CVW_REMOVE, p.IsRemoveEnabled());
    }
    // Measures column 1 in the page's font. An empty list gives 0, which leaves the caller's
    // minimum width in force.
    int TextWidth(const CExtListCtrl& l) const
    {
        int w = 0;
        for (int32_t i = 0; i < l.GetRowCount(); ++i)
            w = std::max(w, GetTextExtent(Wx(l.GetCellText(i, 1))).x);
        return w;
    }
    CExtListCtrl* m_pSel;
    CExtListCtrl* m_pAvail;
    std::map<int32_t, wxButton*> m_buttons;
    // True while ShowState fills the lists, so that the handlers can tell its changes from the
    // user's.
    bool m_bShowing = false;
};

// Edits an ordered list of level names. Levels can be typed into the field or changed in the list
// cells, and the model decides after each step which row is selected and where the focus goes.
class CLevelsPageWx : public CCvwPageWx {
public:
    explicit CLevelsPageWx(CCatVarWizardWx* w)
        : CCvwPageWx(w, IDD_CVW_LEVELS, "Category Variable Wizard - Specify Levels")
    {
        const int b = FromDIP(kGap);
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* guide = Named(new wxStaticText(this, wxID_ANY, kCvwLevelsGuide), IDC_CVW_GUIDE);
        guide->Wrap(FromDIP(430));
        top->Add(guide, 0, wxALL, b);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "&Level name"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 FromDIP(6));
        // Return in the field adds the level typed, as Add does (the text stays selected for the next).
        m_pField = Named(new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(FromDIP(200), -1),
                                        wxTE_PROCESS_ENTER),
                         IDC_CVW_LEVELNAME);
        row->Add(m_pField, 1, wxEXPAND | wxRIGHT, b);
        row->Add(m_buttons[IDC_CVW_ADD] = Named(new wxButton(this, wxID_ANY, "&Add"), IDC_CVW_ADD), 0);
        top->Add(row, 0, wxEXPAND | wxALL, b);
        auto* body = new wxBoxSizer(wxHORIZONTAL);
        m_pList = Named(new CExtListCtrl(this, wxID_ANY, true, false, 0, 0, true, wxDefaultPosition,
                                         wxSize(FromDIP(260), FromDIP(150))),
                        IDC_CVW_LEVELS);
        m_pList->SetSingleStyle(wxLC_SINGLE_SEL);
        m_pList->SetupColumns({"No.", "Level"}, {FromDIP(45), FromDIP(120)});
        body->Add(m_pList, 1, wxEXPAND | wxALL, b);
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        for (auto [id, label] : {std::pair{IDC_CVW_REMOVE, "&Remove"}, std::pair{IDC_CVW_UP, "Move &Up"},
                                 std::pair{IDC_CVW_DOWN, "Move &Down"}})
            buttons->Add(m_buttons[id] = Named(new wxButton(this, wxID_ANY, label), id), 0, wxEXPAND | wxALL,
                         b);
        body->Add(buttons, 0);
        top->Add(body, 1, wxEXPAND);
        SetSizer(top);

        m_pField->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            Model().m_LevelsPage.m_sLevelName = m_pField->GetValue().utf8_string();
        });
        // OnAdd takes no argument; the typed name is already in m_sLevelName through the
        // wxEVT_TEXT handler above.
        m_pField->Bind(wxEVT_TEXT_ENTER,
                       [this](wxCommandEvent&) { Act([this] { Model().m_LevelsPage.OnAdd(); }); });
        auto changed = [this](wxListEvent& e) {
            e.Skip();
            if (m_bShowing)
                return;
            Guarded([&] { Model().m_LevelsPage.OnSelectRow(SelectedRow(*m_pList)); });
            ShowButtons();
        };
        m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, changed);
        m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, changed);
        // The model reworks its button states when the list gains focus. The event is skipped
        // first because the native control needs focus events for its own handling.
        m_pList->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            Guarded([&] { Model().m_LevelsPage.UpdateButtons(); });
            ShowButtons();
        });
        m_pList->m_onBeginLabelEdit = [](int32_t, int32_t nCol) {
            return !CCVWLevelsPage::CanEditColumn(nCol);
        };
        m_pList->m_onEndLabelEdit = [this](const SListEditInfo& info) {
            // Stays at -1 if OnEndEdit throws, so no further cell is opened after a failure.
            int32_t nNext = -1;
            // Called for each ended edit, with or without text, since the model also gets the
            // action that ended it. If it returns 3 and the list is already heading for row 3,
            // column 1, nothing more is done; otherwise that cell is opened in a deferred call.
            Guarded([&] { nNext = Model().m_LevelsPage.OnEndEdit(info.nItem, info.sText, info.nAction); });
            ShowRows(*m_pList, Cells(Model().m_LevelsPage.Rows()));
            // The next cell is always in the "Level" column.
            if (nNext >= 0 && (info.nNextItem != nNext || info.nNextSubItem != 1))
                CallAfter([this, nNext] {
                    // An editor opened in the meantime is left alone, unlike in the ranges dialog,
                    // where it is cancelled.
                    if (!m_pList->GetEditor())
                        m_pList->StartEditItem(nNext, 1);
                });
            return true;
        };
        using Fn = void (CCVWLevelsPage::*)();
        // Each button is paired with the model method it runs. The handler captures fn by value
        // because the loop variable is gone when the click comes; capturing a structured binding
        // this way needs C++20.
        for (auto [id, fn] : {std::pair<int, Fn>{IDC_CVW_ADD, &CCVWLevelsPage::OnAdd},
                              std::pair<int, Fn>{IDC_CVW_REMOVE, &CCVWLevelsPage::OnRemove},
                              std::pair<int, Fn>{IDC_CVW_UP, &CCVWLevelsPage::OnMoveUp},
                              std::pair<int, Fn>{IDC_CVW_DOWN, &CCVWLevelsPage::OnMoveDown}})
            m_buttons[id]->Bind(wxEVT_BUTTON, [this, fn](wxCommandEvent&) {
                Act([this, fn] { (Model().m_LevelsPage.*fn)(); });
            });
    }
    void ShowState() override
    {
        CCVWLevelsPage& p = Model().m_LevelsPage;
        if (!p.IsCreated()) {
            p.OnCreate();
            m_pField->ChangeValue(Wx(p.m_sLevelName));
        }
        // Stays set through ReshapeColumns, so selection events raised by any of the three list
        // calls do not reach the model.
        m_bShowing = true;
        ShowRows(*m_pList, Cells(p.Rows()));
        SelectRow(*m_pList, p.m_nSel);
        m_pList->ReshapeColumns();
        m_bShowing = false;
        ShowButtons();
        if (const int32_t nFocus = p.TakeFocusRequest()) {
            m_extras.GotoDlgItem(nFocus);
            if (nFocus == IDC_CVW_LEVELNAME && p.m_bSelectFieldText) {
                // Cleared at once, so one request selects the text once. The selection itself is
                // deferred until after the focus change, which may alter the selection on its own.
                p.m_bSelectFieldText = false;
                CallAfter([this] { m_pField->SelectAll(); });
            }
        }
    }

private:
    // Add is not touched here, so it stays available whatever is selected in the list.
    void ShowButtons()
    {
        const CCVWLevelsPage& p = Model().m_LevelsPage;
        m_extras.EnableDlgItem(IDC_CVW_REMOVE, p.IsRemoveEnabled());
        m_extras.EnableDlgItem(IDC_CVW_UP, p.IsUpEnabled());
        m_extras.EnableDlgItem(IDC_CVW_DOWN, p.IsDownEnabled());
    }
    wxTextCtrl* m_pField;
    CExtListCtrl* m_pList;
    std::map<int32_t, wxButton*> m_buttons;
    bool m_bShowing = false;
};

} // namespace

// All pages are created up front, though the chosen method may lead past some of them. The order
// of the AddPage calls does not set the route; that comes from the ids the model returns, looked
// up by PageOf.
CCatVarWizardWx::CCatVarWizardWx(wxWindow* pParent, CCatVarWizard& model)
    : CCommonWizard(pParent, model.GetCaption(), model.GetFirstPage()), m_model(model)
{
    SetName("CatVarWizard");
    AddPage(new CNamePageWx(this));
    AddPage(new CSetsPageWx(this));
    AddPage(new CLevelsPageWx(this));
}

// Searches the pages for a template id. The cast skips any page of another class, and an unknown
// id gives nullptr, which GetNext and GetPrev pass on as "no page".
CCvwPageWx* CCatVarWizardWx::PageOf(int32_t nTemplate) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* p = dynamic_cast<CCvwPageWx*>(GetPage(i)); p && p->GetTemplate() == nTemplate)
            return p;
    return nullptr;
}

void InstallCatVarDialogsWx()
{
    InstallDlgRunner<CContToCatVarDlg, CContToCatVarDlgWx>();
    InstallDlgRunner<CCatVarRangesDlg, CCatVarRangesDlgWx>();
    SetCatVarWizardRunner([](CCatVarWizard& m) {
        // The cast is unchecked, so the stored pointer must have come from a wxWindow*. A null one
        // falls back to ActiveParent().
        wxWindow* pParent = static_cast<wxWindow*>(m.GetParentWindow());
        CCatVarWizardWx w(pParent ? pParent : ActiveParent(), m);
        // The wizard is a local and is destroyed on return. The user's choices outlast it because
        // the pages wrote them into m, and the caller gets true only for wxID_OK.
        return w.Run() == wxID_OK;
    });
}
