/*
 * Builds a three-page notebook over the export model and keeps the two in step. Combo and radio
 * changes go to the model at once, and ShowState then puts the model's selections and enabled
 * states back into the controls. Text fields are not tracked while typing; Read collects them on
 * OK, before the model checks everything. Controls carry the model's ids mapped through
 * FormatCtrlId, which is how Window finds a control from a model number.
 */
#include "ui/impexp/JcampExportDlgWx.h"

#include "base/ErrorMsg.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

} // namespace

CJcampExportDlgWx::CJcampExportDlgWx(wxWindow* pParent, CJcampExportSheet& model)
    : CExtDialog(pParent, wxID_ANY, "JCAMP-DX Export"), m_Model(model)
{
    auto id = [](int n) { return FormatCtrlId(n); };
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pBook = new wxNotebook(this, wxID_ANY);
    // Creates a combo for a model list and connects it. The captured pointer c stays valid because
    // the page owns the control and the handler is bound to that same control.
    auto list = [&](wxWindow* page, int nId, int nWidth) {
        CExtComboBox* c = nullptr;
        if (nId == IDC_JXP_SAMSET || nId == IDC_JXP_XSET || nId == IDC_JXP_YSET) {
            // The set lists: the name and the member count right-aligned.
            auto* sets = new CSetComboBox(page, id(nId), wxDefaultPosition, wxSize(FromDIP(nWidth), -1));
            sets->InitColumns();
            c = sets;
        } else {
            c = new CExtComboBox(page, id(nId), wxDefaultPosition, wxSize(FromDIP(nWidth), -1));
        }
        const std::vector<std::string>& e = model.GetEntries(nId);
        // Entries are added in the model's order, so the combo's index can be handed to
        // SetSelection on the model as it is. No entry is selected yet; the ShowState at the end
        // of the constructor does that.
        for (size_t i = 0; i < e.size(); ++i)
            c->AddItem(e[i], long(i));
        c->Bind(wxEVT_COMBOBOX, [this, c, nId](wxCommandEvent&) {
            m_Model.SetSelection(nId, c->GetSelection());
            ShowState();
        });
        return c;
    };
    // No handler is bound here: the text reaches the model through Read.
    auto edit = [&](wxWindow* page, int nId) {
        return new wxTextCtrl(page, id(nId), Wx(model.GetText(nId)), wxDefaultPosition,
                              wxSize(FromDIP(260), -1));
    };
    auto row = [](wxWindow* page, wxFlexGridSizer* g, const char* sLabel, wxWindow* c) {
        g->Add(new wxStaticText(page, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
        g->Add(c, 1, wxEXPAND);
    };

    auto* sets = new wxPanel(m_pBook);
    auto* sg = new wxFlexGridSizer(3, 6, 8);
    const struct {
        int nList, nDefine;
        const char* sLabel;
    } setRows[] = {{IDC_JXP_SAMSET, IDC_JXP_DEFINE_SAM, "&Sample set:"},
                   {IDC_JXP_XSET, IDC_JXP_DEFINE_X, "&X-variable set:"},
                   {IDC_JXP_YSET, IDC_JXP_DEFINE_Y, "&Y-variable set:"}};
    for (const auto& r : setRows) {
        row(sets, sg, r.sLabel, list(sets, r.nList, 260));
        auto* define = new CExtButton(sets, id(r.nDefine), "Define...");
        define->Enable(model.IsEnabled(r.nDefine));
        sg->Add(define);
        // The handler outlives the constructor, while r refers to an array local to it, so the id
        // is copied for the capture.
        const int nDefine = r.nDefine;
        define->Bind(wxEVT_BUTTON, [this, nDefine](wxCommandEvent&) {
            try {
                // The lists are refilled when Define returns true; otherwise the combos keep their
                // entries and selection.
                if (m_Model.Define(nDefine))
                    ShowSetLists();
            } catch (const std::exception& e) {
                ReportCaughtException("Unable to launch set editor", e);
            }
        });
    }
    auto* st = new wxBoxSizer(wxVERTICAL);
    st->Add(sg, 0, wxALL, 8);
    sets->SetSizer(st);
    // The order of the AddPage calls matters: the page handler compares a notebook index with
    // PAGE_FILEINFO, and a refused OK uses the model's page number as a notebook index.
    m_pBook->AddPage(sets, "Sets");

    auto* info = new wxPanel(m_pBook);
    auto* ig = new wxFlexGridSizer(2, 6, 8);
    row(info, ig, "&Title:", edit(info, IDC_JXP_TITLE));
    row(info, ig, "&Origin:", edit(info, IDC_JXP_ORIGIN));
    row(info, ig, "O&wner:", edit(info, IDC_JXP_OWNER));
    row(info, ig, "Data &formats:", list(info, IDC_JXP_FORMAT, 140));
    auto* it = new wxBoxSizer(wxVERTICAL);
    it->Add(ig, 0, wxALL, 8);
    info->SetSizer(it);
    m_pBook->AddPage(info, "File Info");

    auto* sample = new wxPanel(m_pBook);
    auto* pt = new wxBoxSizer(wxVERTICAL);
    // This button opens the radio group that the text button below joins.
    auto* names = new wxRadioButton(sample, id(IDC_JXP_USENAMES), "Use sample &names from data table",
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* text = new wxRadioButton(sample, id(IDC_JXP_USETEXT), "Use &text:");
    pt->Add(names, 0, wxALL, 6);
    auto* tr = new wxBoxSizer(wxHORIZONTAL);
    tr->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    tr->Add(edit(sample, IDC_JXP_TEXT), 1);
    pt->Add(tr, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* pg = new wxFlexGridSizer(2, 6, 8);
    row(sample, pg, "&Sampling procedure:", edit(sample, IDC_JXP_SAMPLING));
    row(sample, pg, "Data &processing:", edit(sample, IDC_JXP_PROCESSING));
    row(sample, pg, "&Data type:", list(sample, IDC_JXP_DATATYPE, 260));
    row(sample, pg, "&X units:", list(sample, IDC_JXP_XUNITS, 260));
    row(sample, pg, "&Y units:", list(sample, IDC_JXP_YUNITS, 260));
    pt->Add(pg, 0, wxALL, 6);
    sample->SetSizer(pt);
    m_pBook->AddPage(sample, "Sample Info");
    names->SetValue(model.GetUseSampleNames());
    text->SetValue(!model.GetUseSampleNames());
    // Makes a handler with the answer fixed in it, so the choice depends on which button sent the
    // event and not on reading the buttons' states.
    auto radio = [this](bool bNames) {
        return [this, bNames](wxCommandEvent&) {
            m_Model.SetUseSampleNames(bNames);
            ShowState();
        };
    };
    names->Bind(wxEVT_RADIOBUTTON, radio(true));
    text->Bind(wxEVT_RADIOBUTTON, radio(false));
    m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // The model is told each time File Info comes up, and the controls are refreshed because
        // its values or enabled states may have changed by then.
        if (e.GetSelection() == CJcampExportSheet::PAGE_FILEINFO) {
            m_Model.ShowFileInfo();
            ShowState();
        }
        // Skip lets the notebook's own processing of the page change go on.
        e.Skip();
    });

    top->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new CExtButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // Must come after the pages are built, since ShowState looks the controls up by id and passes
    // over those it cannot find.
    ShowState();
}

// FindWindow searches the children recursively, so controls on the notebook's pages are found as
// well. The result is null when no control has the id.
wxWindow* CJcampExportDlgWx::Window(int nId) const
{
    return FindWindow(FormatCtrlId(nId));
}

// Copies selections from the model to the combos, then enables the format list and the sample
// text. The typed text is not written back, so refreshing in the middle of editing loses nothing.
void CJcampExportDlgWx::ShowState()
{
    for (int n : {IDC_JXP_SAMSET, IDC_JXP_XSET, IDC_JXP_YSET, IDC_JXP_FORMAT, IDC_JXP_DATATYPE,
                  IDC_JXP_XUNITS, IDC_JXP_YUNITS})
        if (auto* c = dynamic_cast<CExtComboBox*>(Window(n))) {
            // A negative selection in the model means that no entry is chosen, and the combo is
            // cleared to match.
            const int s = m_Model.GetSelection(n);
            if (s >= 0)
                c->SetSelection(s);
            else
                c->SetSelection(wxNOT_FOUND);
        }
    for (int n : {IDC_JXP_FORMAT, IDC_JXP_TEXT})
        if (wxWindow* w = Window(n))
            w->Enable(m_Model.IsEnabled(n));
}

// Rebuilds the three set lists after a set was defined. Clearing drops the combos' selections, so
// ShowState follows to restore them from the model.
void CJcampExportDlgWx::ShowSetLists()
{
    for (int n : {IDC_JXP_SAMSET, IDC_JXP_XSET, IDC_JXP_YSET})
        if (auto* c = dynamic_cast<CExtComboBox*>(Window(n))) {
            c->Clear();
            const std::vector<std::string>& e = m_Model.GetEntries(n);
            for (size_t i = 0; i < e.size(); ++i)
                c->AddItem(e[i], long(i));
        }
    ShowState();
}

// Takes the six text fields as UTF-8, the sample text included even while it is disabled. It must
// run before the model's Ok, which would otherwise judge the texts from before the user's edits.
void CJcampExportDlgWx::Read()
{
    for (int n :
         {IDC_JXP_TITLE, IDC_JXP_ORIGIN, IDC_JXP_OWNER, IDC_JXP_TEXT, IDC_JXP_SAMPLING, IDC_JXP_PROCESSING})
        if (auto* t = dynamic_cast<wxTextCtrl*>(Window(n)))
            m_Model.SetText(n, t->GetValue().utf8_string());
}

// A true result lets the dialog close. A refusal or a reported exception returns false and leaves
// it open with the entries in place.
bool CJcampExportDlgWx::TransferDataFromWindow()
{
    try {
        Read();
        if (m_Model.Ok())
            return true;
        // The page is switched before the focus is set, because a control on a hidden page cannot
        // take the focus.
        m_pBook->SetSelection(static_cast<size_t>(m_Model.GetPage()));
        if (wxWindow* w = Window(m_Model.GetFocus()))
            w->SetFocus();
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

// The model's Open may refuse, and then no dialog appears and the caller gets the same false as
// for a cancel. The model is declared before the dialog, so it outlives the dialog that refers to
// it.
bool RunJcampExportDialog(const CRawData& doc, CScopeInfo* pScope, CJcampExportChoice& choice)
{
    CJcampExportSheet model(doc, pScope, choice);
    if (!model.Open())
        return false;
    CJcampExportDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}
