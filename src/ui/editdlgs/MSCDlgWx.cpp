/*
 * Builds the window for choosing or computing a scatter-correction model and the window for its
 * optional EMSC inputs, and installs the choosers they call on. The model decides whether the EMSC
 * page is shown and which page is active: OnStateShown brings the notebook in line with it, and
 * the notebook's page event carries the user's own page changes back. A flag keeps these two
 * directions from feeding each other. The page panel outlives its removal from the notebook, so
 * its controls and their contents stay in place while it is hidden.
 */
#include "ui/editdlgs/MSCDlgWx.h"

#include "ui/filedlg/FileChooserWx.h"
#include "ui/setup/OptionDlgsWx.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

constexpr int kGap = 4;
// Enough to write a list of numbers and ranges such as "1-5, 8"; letters are not in the set.
constexpr const char* kIntervalChars = "0123456789-, ";

} // namespace

// The model is kept a second time under its own type, since the page handling needs calls specific
// to CMSCDlg.
CMSCDlgWx::CMSCDlgWx(wxWindow* pParent, CMSCDlg& model) : CEditDlgWx(pParent, model), m_msc(model)
{
    const int b = FromDIP(kGap);
    // The two radios first: they form one group.
    wxWindow* useExisting = AddRadio(this, IDC_MSC_USE_EXISTING, "&Use existing MSC or EMSC model:", true);
    wxWindow* computeNew = AddRadio(this, IDC_MSC_COMPUTE_NEW, "&Compute and use new MSC or EMSC model:");
    // Creation order makes the group, sizer order makes the picture: the file row is placed
    // between the two radios although both exist already.
    Params()->Add(useExisting, 0, wxALL, b);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(AddEdit(this, IDC_MSC_MODEL_FILE, 300, false), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
    file->Add(AddButton(this, IDC_MSC_FIND, "&Find..."), 0, wxALIGN_CENTER_VERTICAL);
    Params()->Add(file, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, b);
    Params()->Add(computeNew, 0, wxALL, b);

    m_pBook = new wxNotebook(this, wxID_ANY);
    Register(1028, m_pBook);
    // page "MSC"
    auto* msc = new wxPanel(m_pBook);
    {
        auto* col = new wxBoxSizer(wxVERTICAL);
        auto* fn = new wxStaticBoxSizer(wxVERTICAL, msc, "Function");
        Register(IDC_MSC_FUNCTION_GROUP, fn->GetStaticBox());
        wxWindow* p = fn->GetStaticBox();
        // The three radios are made one after another, ahead of the formula texts, so that they
        // are consecutive children of the box; the grid then pairs each with its formula.
        wxWindow* r1 = AddRadio(p, IDC_MSC_FULL, "Full &MSC", true);
        wxWindow* r2 = AddRadio(p, IDC_MSC_OFFSET, "Common &offset");
        wxWindow* r3 = AddRadio(p, IDC_MSC_AMPLIFICATION, "Common &amplification");
        auto* grid = new wxFlexGridSizer(2, b, FromDIP(16));
        grid->Add(r1, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddStatic(p, IDC_MSC_FULL_TEXT, "X = ( X - a ) / b"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(r2, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddStatic(p, IDC_MSC_OFFSET_TEXT, "X = X - a"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(r3, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddStatic(p, IDC_MSC_AMPLIFICATION_TEXT, "X = X / b"), 0, wxALIGN_CENTER_VERTICAL);
        fn->Add(grid, 0, wxALL, b);
        col->Add(fn, 0, wxEXPAND | wxALL, b);
        col->Add(AddCheck(msc, IDC_MSC_ENABLE_EMSC, "Enable EMSC"), 0, wxALL, b);
        msc->SetSizer(col);
    }
    m_pBook->AddPage(msc, "MSC");
    // page "EMSC"
    m_pEMSCPage = new wxPanel(m_pBook);
    {
        wxWindow* p = m_pEMSCPage;
        auto* col = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxFlexGridSizer(4, b, FromDIP(12));
        grid->AddSpacer(0);
        // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
        grid->Add(AddStatic(p, IDC_EMSC_HEAD_SUBTRACT, "Model &&\nsubtract"), 0, wxALIGN_CENTER);
        grid->Add(AddStatic(p, IDC_EMSC_HEAD_MODEL, "Model only"), 0, wxALIGN_CENTER);
        grid->Add(AddStatic(p, IDC_EMSC_HEAD_UNUSED, "Not used"), 0, wxALIGN_CENTER);
        // One entry is one term of the model, and a, m and u are the ids for its three columns, in
        // the order of the headings above.
        const struct {
            int32_t nLabel;
            const char* sLabel;
            int32_t a, m, u;
        } rows[] = {
            {IDC_EMSC_CHANNEL_LABEL, "Channel number", IDC_EMSC_CHANNEL_SUBTRACT, IDC_EMSC_CHANNEL_MODEL,
             IDC_EMSC_CHANNEL_UNUSED},
            {IDC_EMSC_SQCHANNEL_LABEL, " Squared channel number", IDC_EMSC_SQCHANNEL_SUBTRACT,
             IDC_EMSC_SQCHANNEL_MODEL, IDC_EMSC_SQCHANNEL_UNUSED},
            {IDC_EMSC_SQSPECTRUM_LABEL, "Squared spectrum", IDC_EMSC_SQSPECTRUM_SUBTRACT,
             IDC_EMSC_SQSPECTRUM_MODEL, IDC_EMSC_SQSPECTRUM_UNUSED},
        };
        for (const auto& r : rows) {
            grid->Add(AddStatic(p, r.nLabel, r.sLabel), 0, wxALIGN_CENTER_VERTICAL);
            // The true in the first column starts a new group on each pass, so the nine radios act
            // as three separate choices, one per row. Without it, choosing for one term would
            // clear the others.
            grid->Add(AddRadio(p, r.a, "", true), 0, wxALIGN_CENTER);
            grid->Add(AddRadio(p, r.m, ""), 0, wxALIGN_CENTER);
            grid->Add(AddRadio(p, r.u, ""), 0, wxALIGN_CENTER);
        }
        col->Add(grid, 0, wxALL, b);
        auto* bg = new wxBoxSizer(wxHORIZONTAL);
        bg->Add(AddCheck(p, IDC_EMSC_BACKGROUND, "Spectral background information"), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
        bg->Add(AddButton(p, IDC_EMSC_SETUP, "Setup..."), 0, wxALIGN_CENTER_VERTICAL);
        col->Add(bg, 0, wxALL, b);
        m_pEMSCPage->SetSizer(col);
    }
    m_pBook->AddPage(m_pEMSCPage, "EMSC");
    // Room for the larger page, which comes and goes.
    m_pBook->SetMinSize(m_pBook->GetBestSize());
    Params()->Add(m_pBook, 0, wxEXPAND | wxALL, b);
    // Bound after both pages were added, so adding them here does not reach the model. Skip lets
    // the notebook finish its own handling of the change.
    m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        e.Skip();
        if (!m_bSyncing)
            m_msc.SetActivePage(e.GetSelection());
    });

    auto* sets = new wxFlexGridSizer(3, b, FromDIP(6));
    sets->AddGrowableCol(1);
    // Makes one line of the three-column grid: label, list field and the button that selects for
    // it. The middle column takes the spare width.
    auto row = [&](int32_t nLabel, const char* sLabel, int32_t nEdit, int32_t nButton, const char* sButton) {
        sets->Add(AddStatic(this, nLabel, sLabel), 0, wxALIGN_CENTER_VERTICAL);
        CExtEdit* e = AddEdit(this, nEdit, 160, false);
        e->SetLegalChars(kIntervalChars, true);
        sets->Add(e, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        sets->Add(AddButton(this, nButton, sButton), 0, wxALIGN_CENTER_VERTICAL);
    };
    row(IDC_MSC_TEST_LABEL, "Test sam&ples:", IDC_MSC_TEST_SAMS, IDC_MSC_SELECT_TEST, "Se&lect...");
    row(IDC_MSC_OMIT_LABEL, "Omit importa&nt variables:", IDC_MSC_OMIT_VARS, IDC_MSC_SELECT_OMIT,
        "Selec&t...");
    Params()->Add(sets, 0, wxEXPAND | wxALL, b);
    Finish();
}

void CMSCDlgWx::OnStateShown()
{
    // A state can be shown before the constructor has made the notebook.
    if (!m_pBook)
        return;
    // AddPage, RemovePage and SetSelection can all raise the page event. While the flag is set the
    // handler does not write the page to the model, so an intermediate selection cannot overwrite
    // the active page read further down.
    m_bSyncing = true;
    // The MSC page is at index 0 and never leaves, so a count above one means that the EMSC page
    // is in, at index 1.
    const bool bShown = m_pBook->GetPageCount() > 1;
    if (m_msc.IsEMSCPageShown() && !bShown) {
        // GTK does not turn to a hidden page.
        m_pEMSCPage->Show();
        m_pBook->AddPage(m_pEMSCPage, "EMSC");
    } else if (!m_msc.IsEMSCPageShown() && bShown) {
        // RemovePage only detaches the panel, whereas DeletePage would destroy it and leave
        // m_pEMSCPage dangling. As a detached panel is still a child of the notebook, it has to be
        // hidden explicitly.
        m_pBook->RemovePage(1);
        m_pEMSCPage->Hide();
    }
    // Comes after the pages are settled, because the index must exist. If the model turns the EMSC
    // page on and makes it active, the count goes from 1 to 2 first and only then is
    // SetSelection(1) valid.
    if (m_pBook->GetSelection() != m_msc.GetActivePage())
        m_pBook->SetSelection(size_t(m_msc.GetActivePage()));
    m_bSyncing = false;
}

CEMSCSetupInfoDlgWx::CEMSCSetupInfoDlgWx(wxWindow* pParent, CEMSCSetupInfoDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    wxStaticBoxSizer* inputs = AddGroup(Params(), "Optional EMSC inputs");
    wxWindow* p = inputs->GetStaticBox();
    auto* grid = new wxFlexGridSizer(4, b, FromDIP(6));
    grid->AddGrowableCol(1);
    // Three empty cells push the heading over the fourth column, where the weights are.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(p, wxID_ANY, "Subtraction weight"), 0, wxALIGN_CENTER);
    // A weight id of 0 marks a row without a weight field, as for the reference spectrum.
    const struct {
        const char* sLabel;
        int32_t nEdit, nButton;
        const char* sButton;
        int32_t nWeight;
    } rows[] = {
        {"Reference Spectrum:", IDC_SETUP_REF, IDC_SETUP_SELECT_REF, "Se&lect...", 0},
        {"Good Spectra:", IDC_SETUP_GOOD, IDC_SETUP_SELECT_GOOD, "Selec&t...", IDC_SETUP_GOOD_WEIGHT},
        {"Bad Spectra:", IDC_SETUP_BAD, IDC_SETUP_SELECT_BAD, "Sel&ect...", IDC_SETUP_BAD_WEIGHT},
    };
    for (const auto& r : rows) {
        grid->Add(new wxStaticText(p, wxID_ANY, r.sLabel), 0, wxALIGN_CENTER_VERTICAL);
        CExtEdit* e = AddEdit(p, r.nEdit, 160, false);
        e->SetLegalChars(kIntervalChars, true);
        grid->Add(e, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        grid->Add(AddButton(p, r.nButton, r.sButton), 0, wxALIGN_CENTER_VERTICAL);
        // Each row must fill four cells; without the spacer the "Good Spectra:" label would move
        // up into the weight column of the reference row.
        if (r.nWeight)
            grid->Add(AddEdit(p, r.nWeight, 70, false), 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->AddSpacer(0);
    }
    inputs->Add(grid, 0, wxEXPAND | wxALL, b);
    wxStaticBoxSizer* weights = AddGroup(Params(), "Channel weights");
    auto* w = new wxBoxSizer(wxHORIZONTAL);
    w->Add(AddButton(weights->GetStaticBox(), IDC_SETUP_WEIGHTS, "&Weights..."), 0,
           wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    w->Add(AddStatic(weights->GetStaticBox(), IDC_SETUP_WEIGHT_SUMMARY, "All 1.0"), 1,
           wxALIGN_CENTER_VERTICAL);
    weights->Add(w, 0, wxEXPAND | wxALL, b);
    auto* rw = new wxBoxSizer(wxHORIZONTAL);
    rw->Add(new wxStaticText(this, wxID_ANY, "Number of reweightings"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
            FromDIP(8));
    rw->Add(AddEdit(this, IDC_SETUP_REWEIGHTINGS, 50), 0, wxALIGN_CENTER_VERTICAL);
    Params()->Add(rw, 0, wxALL, b);
    Finish();
}

void InstallMSCEditDlgsWx()
{
    SetEditDlgRunner<CMSCDlg>([](CMSCDlg& m) {
        CMSCDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CEMSCSetupInfoDlg>([](CEMSCSetupInfoDlg& m) {
        CEMSCSetupInfoDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
    // The scatter-correction models whose variables fit the set chosen.
    SetMSCModelChooser([](int32_t nNumXVars, std::string& sPath) {
        SModelPrefs prefs;
        prefs.nMode = MODEL_MSC;
        prefs.nNumXVar = nNumXVars;
        std::vector<std::string> paths;
        // Cancelling and an empty choice both return false and leave sPath as it was. Of several
        // chosen files only the first is used.
        if (!ChooseModelFiles(wxGetActiveWindow(), {}, prefs, {}, paths) || paths.empty())
            return false;
        sPath = paths.front();
        return true;
    });
    SetEMSCWeightsRunner([](CWeightsDlg& d) { return ShowWeightsDlg(wxGetActiveWindow(), d) == wxID_OK; });
}
