/*
 * Shows the dialog in which a sample set, a variable set or both are picked from combos, and
 * installs the functions that open it and the member list for choosing vectors. The dialog model
 * owns the combo contents; the window binds its combos to them after the model has been
 * initialised and unbinds them on destruction. While the dialog exists it is also the parent
 * window of the model's scope. Define, OK and Help pass straight to the model or to one help slot
 * shared by the whole program.
 */
#include "ui/sets/ScopeDlgsWx.h"

#include "base/ErrorMsg.h"
#include "base/HelpHook.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "ui/setup/MemberSelectWx.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Built on first use, so the slot can be set at start-up whatever the order of static
// initialisation.
CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

} // namespace

void SetScopeDlgHelp(std::function<void(int32_t nContext)> help)
{
    Help().Set(std::move(help));
}

bool ShowScopeDlgHelp(int32_t nContext)
{
    return Help().Show(nContext);
}

CScopeDlgWx::CScopeDlgWx(wxWindow* pParent, CScopeDlgModel& model)
    : CExtDialog(pParent, model.GetDialogId(), "n/a"), m_model(model)
{
    SetName("scope-dialog");
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Scope");
    wxWindow* pBox = box->GetStaticBox();
    const wxSize comboSize(FromDIP(270), -1);
    // Adds a label, a combo and its define button, and returns the combo for the member pointer.
    // Window ids are shifted but names keep the control id: 38035 gets window id 18035 and the
    // name "38035".
    auto addRow = [&](const char* sLabel, int nComboId, const char* sDefine, int nDefineId) {
        box->Add(new wxStaticText(pBox, wxID_ANY, sLabel), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(6));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* combo = new CSetComboBox(pBox, ScopeDlgWindowId(nComboId), wxDefaultPosition, comboSize);
        combo->SetName(std::to_string(nComboId));
        combo->InitColumns();
        row->Add(combo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        auto* define = new CExtButton(pBox, ScopeDlgWindowId(nDefineId), sDefine);
        define->SetName(std::to_string(nDefineId));
        // Passes on the unshifted control id, which is the one the model knows.
        define->Bind(wxEVT_BUTTON, [this, nDefineId](wxCommandEvent&) { OnDefine(nDefineId); });
        row->Add(define, 0, wxALIGN_CENTER_VERTICAL);
        box->Add(row, 0, wxEXPAND | wxALL, FromDIP(6));
        return combo;
    };
    if (model.HasSamCombo())
        m_pSamCombo = addRow(model.SamLabel(), IDC_SCOPE_SAMSET_COMBO, "&Define...", IDC_SCOPE_DEFINE_SAMSET);
    if (model.HasVarCombo())
        m_pVarCombo =
            addRow(model.VarLabel(), IDC_SCOPE_VARSET_COMBO, model.VarDefineLabel(), IDC_SCOPE_DEFINE_VARSET);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(box, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(top);

    // The model fills the combos; the windows show them from then on.
    if (CScopeInfo* pScope = m_model.GetScope()) {
        // The old parent is kept for the destructor. From here on, windows the scope opens can be
        // placed over this dialog.
        m_pOldScopeParent = pScope->GetParentWindow();
        pScope->SetParentWindow(this);
    }
    // Caught here because an exception leaving the constructor would skip the destructor, and the
    // scope would keep a pointer to a dead window.
    try {
        m_model.OnInitDialog();
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
    }
    // The caption is read only after OnInitDialog; until then the title is a placeholder.
    SetTitle(Wx(m_model.GetWindowCaption()));
    // A combo pointer is null when the model has no such combo, so each use tests it.
    if (m_pSamCombo)
        m_pSamCombo->BindModel(&m_model.SamCombo());
    if (m_pVarCombo)
        m_pVarCombo->BindModel(&m_model.VarCombo());
    Fit();
    if (m_pSamCombo)
        m_pSamCombo->SetFocus();
    else if (m_pVarCombo)
        m_pVarCombo->SetFocus();

    // The base handler is removed so that OnOkButton alone decides whether OK closes the dialog.
    Unbind(wxEVT_BUTTON, &CExtDialog::OnOK, static_cast<CExtDialog*>(this), wxID_OK);
    Bind(wxEVT_BUTTON, &CScopeDlgWx::OnOkButton, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CScopeDlgWx::OnHelp, this, wxID_HELP);
    CentreOnParent();
}

// The combos are destroyed later, by the base class, so they let go of the model first. The scope
// gets its former parent back, as this window is about to vanish.
CScopeDlgWx::~CScopeDlgWx()
{
    if (m_pSamCombo)
        m_pSamCombo->BindModel(nullptr);
    if (m_pVarCombo)
        m_pVarCombo->BindModel(nullptr);
    if (CScopeInfo* pScope = m_model.GetScope())
        pScope->SetParentWindow(m_pOldScopeParent);
}

void CScopeDlgWx::OnDefine(int nId)
{
    try {
        m_model.OnDefine(nId);
    } catch (...) {
        ReportCaughtException("Unable to launch set editor", std::current_exception());
    }
}

void CScopeDlgWx::OnOkButton(wxCommandEvent&)
{
    try {
        // The focus goes to OK first: a field that refuses to give it up keeps the dialog open.
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->SetFocus();
        // The outcome of the pending check goes to the model, which has the last word: the dialog
        // closes only if its OnOK returns true. After an exception it stays open.
        const bool bArrived = OnPerformAction() > 0;
        if (m_model.OnOK(bArrived))
            EndModal(wxID_OK);
    } catch (...) {
        ReportCaughtException("Cannot Proceed", std::current_exception());
    }
}

void CScopeDlgWx::OnHelp(wxCommandEvent&)
{
    Help().Show(m_model.GetHelpContext());
}

void InstallScopeDialogsWx()
{
    SetScopeDlgRunner([](CScopeDlgModel& model) {
        // The model carries its parent as an untyped pointer, which has to be a wxWindow or null;
        // null falls back to the active window.
        auto* pParent = static_cast<wxWindow*>(model.GetParentWindow());
        CScopeDlgWx dlg(pParent ? pParent : ActiveParent(), model);
        return dlg.ShowModal() == wxID_OK ? plat::IDOK : plat::IDCANCEL;
    });
}

void InstallGridSelectorListWx()
{
    // Turns the request into rows for the member list and the user's choice back into the caller's
    // numbering. Each return of false leaves the caller's selection as it was.
    SetGridSelectorRunner([](const SGridSelectRequest& r, CSet& selection) {
        if (!r.pCandidates)
            return false;
        // Offered: the candidates whose positions are not excluded.
        CSet offered;
        int32_t nPos = 0;
        for (const CSetItem& it : r.pCandidates->GetItems())
            for (int32_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
                if (!r.pExcluded || !r.pExcluded->HasMember(++nPos))
                    offered.Add(n);
        const CMatrix* pMatrix = r.pTable ? r.pTable->GetRawDataMatrix() : nullptr;
        const bool bVars = r.nOrientation == 1;
        // Vector numbers start at 1 and the name list at 0. A number beyond the list, or a table
        // without a matrix, gives an empty name.
        auto name = [&](int32_t n) -> std::string {
            if (!pMatrix)
                return std::string();
            const CNameList& names = bVars ? pMatrix->GetColNames() : pMatrix->GetRowNames();
            return (n >= 1 && n <= static_cast<int32_t>(names.size())) ? names[size_t(n) - 1]->GetName()
                                                                       : std::string();
        };
        // The selection in and out as vector numbers or as positions among the candidates.
        CSet marked;
        if (r.bVecNumbers) {
            marked = selection;
        } else {
            for (const CSetItem& it : selection.GetItems())
                for (int32_t p = it.nStartVectorNo; p <= it.nEndVectorNo; ++p)
                    if (const int32_t m = r.pCandidates->GetMemberFromIndex(p))
                        marked.Add(m);
        }
        std::vector<SMemberRow> rows = MemberRows(*r.pCandidates, offered, name);
        // Goes in as the preselection and comes back as the result.
        CSet chosen = marked;
        if (!ShowMemberSelectDlg(static_cast<wxWindow*>(r.pParentWindow),
                                 bVars ? "Select Variables" : "Select Samples", std::move(rows), chosen))
            return false;
        // The list allows several marks even when one is wanted, so the lowest is kept: 4 and 9
        // become 4.
        if (!r.bMultiple && chosen.GetSize() > 1)
            chosen = CSet(chosen.GetMin(), chosen.GetMin());
        CSet out;
        if (r.bVecNumbers) {
            out = chosen;
        } else {
            // The reverse of the conversion above; a vector that is not a candidate has index 0
            // and is dropped.
            for (const CSetItem& it : chosen.GetItems())
                for (int32_t m = it.nStartVectorNo; m <= it.nEndVectorNo; ++m)
                    if (const int32_t p = r.pCandidates->GetIndexFromMember(m))
                        out.Add(p);
        }
        selection = out;
        return true;
    });
}
