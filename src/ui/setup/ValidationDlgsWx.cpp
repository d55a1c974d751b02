/*
 * Shows the set-up dialogs for cross validation and test set validation as wx windows over models
 * that hold the rules and values. Typed text goes to the model at once, while checks run through
 * CPendingCheck, and OK and the select buttons run a pending check before they act. Refresh copies
 * the model's state back into the controls, with m_bFilling set so that the handlers don't take
 * this for user input. The two Show functions initialise the model first, because the constructors
 * read their items and texts from it.
 */
#include "ui/setup/ValidationDlgsWx.h"

#include "appcore/AppCommands.h"
#include "options/CrossValSetupDlg.h"
#include "options/TestSetValSetupDlg.h"
#include "ui/setup/MemberSelectWx.h"
#include "ui/setup/OptionDlgsWx.h"
#include "ui/setup/Sheet.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

std::string Text(const wxTextCtrl* p)
{
    return p->GetValue().ToStdString();
}

/// A whole-number field: every character typed goes in (one dropped would leave another number,
/// 2,5 as 25); the field's check refuses what is not a whole number and says why.
wxTextCtrl* NumberField(wxWindow* parent, int id, int nMaxChars)
{
    auto* p = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    // The limit applies to what the user types; text set by the program is not cut by it.
    p->SetMaxLength(static_cast<unsigned long>(nMaxChars));
    return p;
}

} // namespace

// ------------------------------------------------------------------------------ cross validation

CCrossValSetupDlgWx::CCrossValSetupDlgWx(wxWindow* pParent, CCrossValSetupDlg& model, SampleNameFn name)
    : wxDialog(optwx::ModalParent(pParent), wxID_ANY, "Cross Validation Setup", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model), m_name(std::move(name)), m_pPending(new optwx::CPendingCheck(*this))
{
    using C = CCrossValSetupDlg;
    // The model is held by reference and must outlive the dialog. The controls are made first,
    // then their handlers are bound, and Refresh at the end gives them their first values.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 10);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Method:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pMethod = new wxChoice(this, C::IDC_METHOD);
    // Items are appended in the model's order, so the index selected in the control can be passed
    // to the model unchanged.
    for (const auto& item : model.GetMethodItems()) {
        m_pMethod->Append(item.sText);
    }
    grid->Add(m_pMethod, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, C::IDC_NUMSEG_LABEL, "Number of Se&gments:"), 0,
              wxALIGN_CENTER_VERTICAL);
    // Five characters allow entries up to 99999.
    m_pNumSeg = NumberField(this, C::IDC_NUMSEG, 5);
    grid->Add(m_pNumSeg);
    grid->Add(new wxStaticText(this, C::IDC_SAMPERSEG_LABEL, "S&amples per Segment:"), 0,
              wxALIGN_CENTER_VERTICAL);
    m_pSamPerSeg = NumberField(this, C::IDC_SAMPERSEG, 5);
    grid->Add(m_pSamPerSeg);
    grid->Add(new wxStaticText(this, C::IDC_CATVAR_LABEL, "Category &Variable:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pCatVar = new wxChoice(this, C::IDC_CATVAR);
    for (const auto& item : model.GetCategoryItems()) {
        m_pCatVar->Append(wxString::FromUTF8(item.sText));
    }
    grid->Add(m_pCatVar, 0, wxEXPAND);
    top->Add(grid, 0, wxALL, 8);

    // Single selection, because the edit below shows the samples of one current segment.
    m_pSegs = new wxListView(this, C::IDC_SEGLIST, wxDefaultPosition, wxSize(420, 180),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pSegs->AppendColumn("Seg. No.", wxLIST_FORMAT_LEFT, 70);
    m_pSegs->AppendColumn("No. of Spls.", wxLIST_FORMAT_LEFT, 90);
    m_pSegs->AppendColumn("Samples:", wxLIST_FORMAT_LEFT, 240);
    top->Add(m_pSegs, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* cur = new wxFlexGridSizer(3, 4, 6);
    cur->AddGrowableCol(1);
    cur->Add(new wxStaticText(this, C::IDC_CURSEG_LABEL, "Samples in C&urrent Segment:"), 0,
             wxALIGN_CENTER_VERTICAL);
    m_pCurSeg = new wxTextCtrl(this, C::IDC_CURSEG);
    m_pCurSeg->SetMaxLength(5000);
    cur->Add(m_pCurSeg, 1, wxEXPAND);
    auto* select = new wxButton(this, C::IDC_SELECT, "&Select...");
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelect(); });
    cur->Add(select);
    cur->Add(new wxStaticText(this, C::IDC_NOTFOUND_LABEL, "Samples Not Found in Any Segment:"), 0,
             wxALIGN_CENTER_VERTICAL);
    m_pNotFound =
        new wxTextCtrl(this, C::IDC_NOTFOUND, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    cur->Add(m_pNotFound, 1, wxEXPAND);
    // Fills the third cell of the second row, which has no button.
    cur->AddSpacer(1);
    top->Add(cur, 0, wxEXPAND | wxALL, 8);
    top->Add(OptionDlgButtons(*this, appcmd::HELP_CONTEXT_CROSS_VALIDATION), 0,
             wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);

    m_pMethod->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // A field edited but not yet checked belongs to the old method, so it is checked before
        // the model switches. If it is refused, the model keeps its method.
        if (!m_pPending->Run()) {
            return;
        }
        m_model.OnSelChangeMethod(m_pMethod->GetSelection());
        Refresh();
    });
    m_pCatVar->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.OnSelChangeCategory(m_pCatVar->GetSelection());
        Refresh();
    });
    m_pSegs->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        // Refresh selects a row itself, which raises this same event; without the test, filling
        // the list would call back into the model.
        if (m_bFilling) {
            return;
        }
        m_model.OnSelChangeSegment(static_cast<int32_t>(e.GetIndex()));
        // ChangeValue sends no text event, so the segment's samples are not written back to the
        // model as if they had been typed.
        m_pCurSeg->ChangeValue(m_model.GetText(CCrossValSetupDlg::IDC_CURSEG));
    });
    const std::pair<wxTextCtrl*, int> fields[] = {
        {m_pNumSeg, C::IDC_NUMSEG}, {m_pSamPerSeg, C::IDC_SAMPERSEG}, {m_pCurSeg, C::IDC_CURSEG}};
    for (const auto& [p, id] : fields) {
        // Plain copies of the pair's parts: C++17 does not let a lambda capture structured
        // bindings, and the handlers run long after the loop has ended.
        wxTextCtrl* pField = p;
        const int nId = id;
        pField->Bind(wxEVT_TEXT, [this, pField, nId](wxCommandEvent&) {
            if (!m_bFilling) {
                m_model.SetText(nId, Text(pField));
            }
        });
        // Picks the model's check by the id of the field. After an accepted value everything is
        // refreshed, since the number of segments, the samples per segment and the list can depend
        // on each other; a refused text stays in the field to be corrected.
        m_pPending->Watch(pField, [this, nId] {
            const bool bOk = nId == CCrossValSetupDlg::IDC_NUMSEG      ? m_model.OnNumSegChanged()
                             : nId == CCrossValSetupDlg::IDC_SAMPERSEG ? m_model.OnSamPerSegChanged()
                                                                       : m_model.OnCurSegChanged();
            if (bOk) {
                Refresh();
            }
            return bOk;
        });
    }
    Bind(wxEVT_BUTTON, &CCrossValSetupDlgWx::OnOK, this, wxID_OK);
    Refresh();
    CentreOnParent();
}

CCrossValSetupDlgWx::~CCrossValSetupDlgWx()
{
    // The dialog owns this object. It is deleted before the base class destroys the child windows,
    // so the watched fields still exist at this point.
    delete m_pPending;
}

// Copies the whole state of the model into the controls. Call it after any model change that can
// alter more than one field.
void CCrossValSetupDlgWx::Refresh()
{
    using C = CCrossValSetupDlg;
    m_bFilling = true;
    m_pMethod->SetSelection(m_model.GetMethodSel());
    m_pCatVar->SetSelection(m_model.GetCategorySel());
    // Labels are listed with their fields so that both are shown or hidden together. The method
    // choice is not in the list and stays usable.
    for (int id : {C::IDC_NUMSEG_LABEL, C::IDC_NUMSEG, C::IDC_SAMPERSEG_LABEL, C::IDC_SAMPERSEG,
                   C::IDC_CATVAR_LABEL, C::IDC_CATVAR, C::IDC_CURSEG_LABEL, C::IDC_CURSEG, C::IDC_SELECT,
                   C::IDC_NOTFOUND_LABEL, C::IDC_NOTFOUND}) {
        if (wxWindow* w = FindWindow(id)) {
            w->Enable(m_model.IsEnabled(id));
            w->Show(m_model.IsShown(id));
        }
    }
    m_pNumSeg->ChangeValue(m_model.GetText(C::IDC_NUMSEG));
    m_pSamPerSeg->ChangeValue(m_model.GetText(C::IDC_SAMPERSEG));
    m_pCurSeg->ChangeValue(m_model.GetText(C::IDC_CURSEG));
    m_pNotFound->ChangeValue(m_model.GetText(C::IDC_NOTFOUND));
    // Holds back repainting while the rows are deleted and added again.
    m_pSegs->Freeze();
    m_pSegs->DeleteAllItems();
    for (int32_t i = 0; i < m_model.GetSegmentCount(); ++i) {
        // A line has three parts divided by bars. For "1|3|1-3" the bars are at 1 and 3, so the
        // columns get "1", "3" and "1-3". The model has to supply both bars, and whatever follows
        // the second goes into the last column whole.
        const std::string s = m_model.GetSegmentLine(i);
        const size_t a = s.find('|');
        const size_t b = s.find('|', a + 1);
        m_pSegs->InsertItem(i, s.substr(0, a));
        m_pSegs->SetItem(i, 1, s.substr(a + 1, b - a - 1));
        m_pSegs->SetItem(i, 2, s.substr(b + 1));
    }
    // A negative selection means that there is no current segment, so no row is marked.
    if (m_model.GetSegmentSel() >= 0) {
        m_pSegs->Select(m_model.GetSegmentSel());
    }
    m_pSegs->Thaw();
    Layout();
    // Cleared after the row has been selected, because that selection is one of the events to be
    // ignored.
    m_bFilling = false;
}

// The pending field is checked first, then the model as a whole. Refresh also follows a refusal,
// so the controls show what the model holds while the dialog stays open.
void CCrossValSetupDlgWx::OnOK(wxCommandEvent&)
{
    if (!m_pPending->Run()) {
        return;
    }
    const bool bOk = m_model.OnOK();
    Refresh();
    if (bOk) {
        EndModal(wxID_OK);
    }
}

void CCrossValSetupDlgWx::OnSelect()
{
    // The picked samples go into the current segment, so there must be one; a refused pending edit
    // stops the action too.
    if (!m_pPending->Run() || m_model.GetSegmentSel() < 0) {
        return;
    }
    std::string sText = Text(m_pCurSeg);
    if (!SelectPositionsIntoText(this, "Select Samples of the Segment", m_model.GetTotalSamples(),
                                 m_model.GetSelectableSamples(), m_name, sText, m_model.GetRawData())) {
        return;
    }
    // OnCurSegChanged takes no argument and checks the model's own text, so the new text has to be
    // stored before the call.
    m_model.SetText(CCrossValSetupDlg::IDC_CURSEG, sText);
    if (m_model.OnCurSegChanged()) {
        Refresh();
    }
}

// Returns wxID_OK or wxID_CANCEL and nothing else. If the model cannot be initialised, no window
// appears and the result is wxID_CANCEL. On OK the caller finds the settings in the model.
int ShowCrossValSetupDlg(wxWindow* pParent, CCrossValSetupDlg& model, SampleNameFn name)
{
    if (!model.OnInitDialog()) {
        return wxID_CANCEL;
    }
    CCrossValSetupDlgWx dlg(pParent, model, std::move(name));
    return dlg.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

// -------------------------------------------------------------------------------------- test set

CTestSetValSetupDlgWx::CTestSetValSetupDlgWx(wxWindow* pParent, CTestSetValSetupDlg& model, SampleNameFn name)
    : wxDialog(optwx::ModalParent(pParent), wxID_ANY, "Test Set Validation Setup"), m_model(model),
      m_name(std::move(name)), m_pPending(new optwx::CPendingCheck(*this))
{
    using T = CTestSetValSetupDlg;
    // Lays out three ways to choose the test samples, each a radio button with its own fields
    // beside it. The model decides which fields are enabled for the current choice.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* count = new wxBoxSizer(wxHORIZONTAL);
    count->Add(new wxStaticText(this, 1269, "Number of Samples:"), 0, wxRIGHT, 6);
    count->Add(new wxStaticText(this, T::IDC_TOTAL, model.GetTotalText()));
    top->Add(count, 0, wxALL, 8);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Test Samples");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    // The style starts the radio group; the group and random buttons made later without it belong
    // to the same group.
    grid->Add(new wxRadioButton(box, T::IDC_MANUAL, "&Manual Selection:", wxDefaultPosition, wxDefaultSize,
                                wxRB_GROUP),
              0, wxALIGN_CENTER_VERTICAL);
    auto* manual = new wxBoxSizer(wxHORIZONTAL);
    m_pTestSamples =
        new wxTextCtrl(box, T::IDC_TESTSAMPLES, wxEmptyString, wxDefaultPosition, wxSize(160, -1));
    m_pTestSamples->SetMaxLength(5000);
    manual->Add(m_pTestSamples, 1, wxRIGHT, 6);
    auto* select = new wxButton(box, T::IDC_SELECT, "&Select...");
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelect(); });
    manual->Add(select);
    grid->Add(manual, 1, wxEXPAND);
    grid->Add(new wxRadioButton(box, T::IDC_GROUP, "&Group Selection:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* groupRow = new wxBoxSizer(wxHORIZONTAL);
    m_pGroupVar = new wxChoice(box, T::IDC_GROUPVAR);
    for (const auto& item : model.GetGroupVarItems()) {
        m_pGroupVar->Append(wxString::FromUTF8(item.sText));
    }
    m_pOperation = new wxChoice(box, T::IDC_OPERATION);
    for (const auto& item : model.GetOperationItems()) {
        m_pOperation->Append(item.sText);
    }
    // Stays empty here, because its items depend on the group variable; FillLevels adds them.
    m_pLevel = new wxChoice(box, T::IDC_LEVEL);
    groupRow->Add(m_pGroupVar, 1, wxRIGHT, 4);
    groupRow->Add(m_pOperation, 0, wxRIGHT, 4);
    groupRow->Add(m_pLevel, 1);
    grid->Add(groupRow, 1, wxEXPAND);
    grid->Add(new wxRadioButton(box, T::IDC_RANDOM, "&Random Selection:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* randomRow = new wxBoxSizer(wxHORIZONTAL);
    randomRow->Add(new wxStaticText(box, T::IDC_NUMSAM_LABEL, "&Number of Test Samples:"), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The model gives the permitted length of the number, unlike the fixed five characters of the
    // cross validation fields.
    m_pNumSam = NumberField(box, T::IDC_NUMSAM, model.GetNumSamplesTextLimit());
    randomRow->Add(m_pNumSam);
    grid->Add(randomRow);
    group->Add(grid, 0, wxEXPAND | wxALL, 6);
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(OptionDlgButtons(*this, appcmd::HELP_CONTEXT_TEST_SET), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    for (int id : {T::IDC_MANUAL, T::IDC_GROUP, T::IDC_RANDOM}) {
        // Bound on the dialog although the buttons are children of the static box: command events
        // travel up to the parents, and the id picks the button.
        Bind(
            wxEVT_RADIOBUTTON,
            [this, id](wxCommandEvent&) {
                m_model.SetChoice(id);
                Refresh();
            },
            id);
    }
    m_pGroupVar->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.OnSelChangeGroupVariable(m_pGroupVar->GetSelection());
        // Another variable has other levels, so the list is built again; the remaining fields are
        // not affected and need no Refresh.
        FillLevels();
    });
    m_pOperation->Bind(wxEVT_CHOICE,
                       [this](wxCommandEvent&) { m_model.SetOperationSel(m_pOperation->GetSelection()); });
    m_pLevel->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_model.SetLevelSel(m_pLevel->GetSelection()); });
    for (wxTextCtrl* p : {m_pTestSamples, m_pNumSam}) {
        // The control's id is also the model's id for this text, so one handler body serves both
        // fields.
        const int id = p->GetId();
        p->Bind(wxEVT_TEXT, [this, p, id](wxCommandEvent&) {
            // Ignores changes made by Refresh and text in a field that the current choice has
            // disabled.
            if (!m_bFilling && p->IsEnabled()) {
                m_model.SetText(id, Text(p));
            }
        });
    }
    m_pPending->Watch(m_pTestSamples, [this] {
        const bool bOk = m_model.ValidateTestSamples();
        // A refusal refreshes the fields from the model, the reverse of the cross validation
        // dialog, which refreshes after an accepted value.
        if (!bOk) {
            Refresh();
        }
        return bOk;
    });
    m_pPending->Watch(m_pNumSam, [this] { return m_model.ValidateNumSamples(); });
    Bind(wxEVT_BUTTON, &CTestSetValSetupDlgWx::OnOK, this, wxID_OK);
    // The levels come before Refresh, which selects one of them by index and needs the items to be
    // there.
    FillLevels();
    Refresh();
    // Focus is set after Refresh has enabled the fields, since a disabled control cannot take it.
    if (wxWindow* w = FindWindow(model.GetFocusId())) {
        w->SetFocus();
    }
    CentreOnParent();
}

CTestSetValSetupDlgWx::~CTestSetValSetupDlgWx()
{
    delete m_pPending;
}

// Clearing the list also loses its selection, so the model's level is selected again at the end.
void CTestSetValSetupDlgWx::FillLevels()
{
    m_pLevel->Clear();
    for (const auto& item : m_model.GetLevelItems()) {
        m_pLevel->Append(wxString::FromUTF8(item.sText));
    }
    m_pLevel->SetSelection(m_model.GetLevelSel());
}

void CTestSetValSetupDlgWx::Refresh()
{
    using T = CTestSetValSetupDlg;
    m_bFilling = true;
    // The model's choice must be the id of one of the three radio buttons, as the window found is
    // used without a test. Setting it clears the others in the group and sends no event.
    static_cast<wxRadioButton*>(FindWindow(m_model.GetChoice()))->SetValue(true);
    // The manual and random buttons are not listed and stay enabled; the group button is, so the
    // model can rule that choice out.
    for (int id : {T::IDC_GROUP, T::IDC_TESTSAMPLES, T::IDC_SELECT, T::IDC_GROUPVAR, T::IDC_OPERATION,
                   T::IDC_LEVEL, T::IDC_NUMSAM_LABEL, T::IDC_NUMSAM}) {
        if (wxWindow* w = FindWindow(id)) {
            w->Enable(m_model.IsEnabled(id));
        }
    }
    m_pGroupVar->SetSelection(m_model.GetGroupVarSel());
    m_pOperation->SetSelection(m_model.GetOperationSel());
    m_pLevel->SetSelection(m_model.GetLevelSel());
    m_pTestSamples->ChangeValue(m_model.GetText(T::IDC_TESTSAMPLES));
    m_pNumSam->ChangeValue(m_model.GetText(T::IDC_NUMSAM));
    m_bFilling = false;
}

// Unlike the cross validation dialog, this one refreshes just after a refusal, and then moves the
// focus to the field that the model names. Wrong input thus keeps the dialog open with the cursor
// in place.
void CTestSetValSetupDlgWx::OnOK(wxCommandEvent&)
{
    if (!m_pPending->Run()) {
        return;
    }
    if (!m_model.OnOK()) {
        Refresh();
        if (wxWindow* w = FindWindow(m_model.GetFocusId())) {
            w->SetFocus();
        }
        return;
    }
    EndModal(wxID_OK);
}

void CTestSetValSetupDlgWx::OnSelect()
{
    if (!m_pPending->Run()) {
        return;
    }
    // The selector works on a copy of the text, so cancelling it leaves both the field and the
    // model unchanged.
    std::string sText = Text(m_pTestSamples);
    if (!SelectPositionsIntoText(this, "Select Test Samples", m_model.GetTotalSamples(),
                                 m_model.GetSelectableSamples(), m_name, sText, m_model.GetRawData())) {
        return;
    }
    m_model.SetText(CTestSetValSetupDlg::IDC_TESTSAMPLES, sText);
    // The field is updated here because Refresh follows just a refusal; ChangeValue avoids a
    // second write to the model through the text handler.
    m_pTestSamples->ChangeValue(wxString::FromUTF8(sText));
    if (!m_model.ValidateTestSamples()) {
        Refresh();
    }
}

// Follows the same contract as ShowCrossValSetupDlg: the model is initialised before the window
// reads it, and a failure there counts as a cancel.
int ShowTestSetValSetupDlg(wxWindow* pParent, CTestSetValSetupDlg& model, SampleNameFn name)
{
    if (!model.OnInitDialog()) {
        return wxID_CANCEL;
    }
    CTestSetValSetupDlgWx dlg(pParent, model, std::move(name));
    return dlg.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}
