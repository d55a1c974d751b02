/*
 * Lets the user pick the source of each vector of a plot and the part of it to use, with all
 * decisions left to the model. The controls for each kind of source are built once per vector, and
 * ShowModel() then shows the panel that fits the current source. Events follow one path: the
 * handler passes the change to the model, then ShowModel() refills the whole dialog from it. Index
 * texts are handed over when their field loses focus and again at OK. Vectors are numbered from 1,
 * while their controls lie in an array from 0.
 */
#include "ui/viewer/GenDialogWx.h"

#include "base/ErrorMsg.h"
#include "grid/GridSelector.h"
#include "matrix/MatrixInfo.h"
#include "plotting/PlotTypes.h"
#include "sets/Set.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/viewer/DlgPictureWx.h"
#include "ui/viewer/ViewerWx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// One chooser shared by all dialogs of the program, created on first use. It is empty until
// SetFileChooser() is called, and OnBrowse() then falls back to the file dialog.
CGenDialogWx::FileChooser& Chooser()
{
    static CGenDialogWx::FileChooser f;
    return f;
}

wxString S(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Replaces the list and selects nSel. A null choice is ignored, and an nSel outside the list, such
// as -1, leaves nothing selected. Setting the selection from code sends no choice event, so the
// model isn't called back.
void Fill(wxChoice* c, const std::vector<std::string>& items, int32_t nSel)
{
    if (!c)
        return;
    c->Clear();
    for (const std::string& s : items)
        c->Append(S(s));
    if (nSel >= 0 && nSel < static_cast<int32_t>(items.size()))
        c->SetSelection(nSel);
}

} // namespace

// Takes effect for every dialog from the next "Browse" on; an empty function brings back the
// default.
void CGenDialogWx::SetFileChooser(FileChooser f)
{
    Chooser() = std::move(f);
}

CGenDialogWx::CGenDialogWx(wxWindow* pParent, CGenDialog& model)
    : wxDialog(pParent, wxID_ANY, S(model.GetCaption())), m_Model(model)
{
    SetHelpText(wxString::Format("%d", model.GetHelpID()));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* vectors = new wxBoxSizer(wxVERTICAL);
    // m_Vec has room for three vectors, so the model must not report more.
    for (int32_t k = 1; k <= model.GetNoOfVectors(); ++k)
        BuildVector(this, vectors, k);
    row->Add(vectors, 1, wxEXPAND);
    auto* side = new wxBoxSizer(wxVERTICAL);
    // The small picture of the plot in the frame 13041.
    auto* pic = new CDlgPictureWx(this, 13041, wxSize(82, 63), model.GetBitmapID());
    pic->SetName("plotPicture");
    side->Add(pic, 0, wxALL, 6);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    side->Add(ok, 0, wxEXPAND | wxALL, 4);
    side->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxALL, 4);
    side->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxEXPAND | wxALL, 4);
    BindViewerDialogHelp(*this);
    row->Add(side, 0);
    top->Add(row, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);
    // Runs before Fit(), so that the window is sized for the panels that are really shown and not
    // for all of them together.
    ShowModel();
    Fit();
    CentreOnParent();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // Cancel has its own handler so that the model hears of it before the modal loop ends.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_Model.OnCancel();
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
    // Skip() lets wxWidgets do its own initialising. The focus is set through CallAfter, once this
    // event is done, so that the default focus handling doesn't override it.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        e.Skip();
        CallAfter([this] { Focus(m_Model.GetFocusId()); });
    });
}

// Builds the group of vector k with the panels for a result and for a data table on top of each
// other in one box; ShowModel() decides which is visible. Control ids are derived from k, so
// FindWindow() can tell the same control of two vectors apart.
void CGenDialogWx::BuildVector(wxWindow* pParent, wxSizer* pSizer, int32_t k)
{
    // The focus handlers below capture this reference. It stays valid as long as the dialog,
    // because m_Vec is an array of fixed size inside it.
    SVecCtrls& c = m_Vec[static_cast<size_t>(k - 1)];
    auto* box = new wxStaticBoxSizer(wxVERTICAL, pParent, wxString());
    wxWindow* b = box->GetStaticBox();
    auto* label = new wxStaticText(b, GenCtrlId(k, 4), S(m_Model.GetSourceLabel(k)));
    wxFont font = label->GetFont().Bold();
    label->SetFont(font);
    box->Add(label, 0, wxALL, 2);
    auto* src = new wxBoxSizer(wxHORIZONTAL);
    // Read-only: the source changes through "Browse", not by typing.
    c.pSource =
        new wxTextCtrl(b, GenCtrlId(k, 3), wxString(), wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    src->Add(c.pSource, 1, wxALL, 2);
    c.pBrowse = new wxButton(b, GenCtrlId(k, GEN_BROWSE), "Browse");
    src->Add(c.pBrowse, 0, wxALL, 2);
    box->Add(src, 0, wxEXPAND);
    c.pBrowse->Bind(wxEVT_BUTTON, [this, k](wxCommandEvent&) { OnBrowse(k); });

    // A result: matrix, plane, rows or columns and the index.
    auto* res = new wxPanel(b, wxID_ANY);
    c.pResult = res;
    auto* rs = new wxFlexGridSizer(2, 2, 4);
    rs->Add(new wxStaticText(res, GenCtrlId(k, 11), "Matrix:"), 0, wxALIGN_CENTER_VERTICAL);
    c.pMatrix = new wxChoice(res, GenCtrlId(k, 10), wxDefaultPosition, wxSize(260, -1));
    rs->Add(c.pMatrix, 1, wxEXPAND);
    c.pPlaneLabel = new wxStaticText(res, GenCtrlId(k, 13), "Plane:");
    rs->Add(c.pPlaneLabel, 0, wxALIGN_CENTER_VERTICAL);
    c.pPlane = new wxChoice(res, GenCtrlId(k, 12));
    rs->Add(c.pPlane, 1, wxEXPAND);
    c.pRows = new wxRadioButton(res, GenCtrlId(k, 16), "Rows:", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    c.pCols = new wxRadioButton(res, GenCtrlId(k, 17), "Columns:");
    auto* rc = new wxBoxSizer(wxHORIZONTAL);
    rc->Add(c.pRows, 0, wxRIGHT, 6);
    rc->Add(c.pCols, 0);
    rs->Add(rc, 0);
    auto* idx = new wxBoxSizer(wxHORIZONTAL);
    c.pRCIndex =
        new wxTextCtrl(res, GenCtrlId(k, GEN_RC_INDEX), wxString(), wxDefaultPosition, wxSize(110, -1));
    idx->Add(c.pRCIndex, 1);
    auto* sel = new wxButton(res, GenCtrlId(k, 18), "Select...");
    sel->Bind(wxEVT_BUTTON, [this, k](wxCommandEvent&) { OnSelect(k); });
    idx->Add(sel, 0, wxLEFT, 4);
    rs->Add(idx, 1, wxEXPAND);
    res->SetSizer(rs);
    box->Add(res, 0, wxEXPAND | wxALL, 2);
    // The model may change planes, labels or the index in answer to a new matrix, so the whole
    // dialog is shown again and not just this list.
    c.pMatrix->Bind(wxEVT_CHOICE, [this, k](wxCommandEvent& e) {
        m_Model.OnSelChangeMatrix(k, e.GetSelection());
        ShowModel();
    });
    c.pPlane->Bind(wxEVT_CHOICE, [this, k](wxCommandEvent& e) {
        m_Model.OnSelChangePlane(k, e.GetSelection());
        ShowModel();
    });
    c.pRows->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) {
        m_Model.OnRows(k);
        ShowModel();
    });
    c.pCols->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) {
        m_Model.OnColumns(k);
        ShowModel();
    });
    // The index is handed over when the field is left, not at each key, so a half-typed range such
    // as "3-" isn't judged too early. Skip() is needed because the native control has to see the
    // focus event too. Focus lost while ShowModel() runs, or from a hidden panel, isn't user input
    // and is ignored.
    c.pRCIndex->Bind(wxEVT_KILL_FOCUS, [this, k, &c](wxFocusEvent& e) {
        e.Skip();
        if (m_bShowing || !c.pResult->IsShown())
            return;
        m_Model.OnKillFocusRCIndex(k, c.pRCIndex->GetValue().utf8_string());
        ShowModel();
    });

    // A data table: samples or variables, the index and the set.
    auto* dat = new wxPanel(b, wxID_ANY);
    c.pData = dat;
    auto* ds = new wxFlexGridSizer(2, 2, 4);
    // wxRB_GROUP starts a new pair, apart from "Rows" and "Columns" in the other panel.
    c.pSams =
        new wxRadioButton(dat, GenCtrlId(k, 31), "Samples", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    c.pVars = new wxRadioButton(dat, GenCtrlId(k, 32), "Variables");
    auto* sv = new wxBoxSizer(wxHORIZONTAL);
    sv->Add(c.pSams, 0, wxRIGHT, 6);
    sv->Add(c.pVars, 0);
    ds->Add(sv, 0);
    auto* sidx = new wxBoxSizer(wxHORIZONTAL);
    c.pSVIndex =
        new wxTextCtrl(dat, GenCtrlId(k, GEN_SV_INDEX), wxString(), wxDefaultPosition, wxSize(110, -1));
    sidx->Add(c.pSVIndex, 1);
    auto* ssel = new wxButton(dat, GenCtrlId(k, 33), "Select...");
    ssel->Bind(wxEVT_BUTTON, [this, k](wxCommandEvent&) { OnSelect(k); });
    sidx->Add(ssel, 0, wxLEFT, 4);
    ds->Add(sidx, 1, wxEXPAND);
    c.pSetLabel = new wxStaticText(dat, GenCtrlId(k, 35), "Var. Set:");
    ds->Add(c.pSetLabel, 0, wxALIGN_CENTER_VERTICAL);
    c.pSet = new wxChoice(dat, GenCtrlId(k, 36), wxDefaultPosition, wxSize(260, -1));
    ds->Add(c.pSet, 1, wxEXPAND);
    dat->SetSizer(ds);
    box->Add(dat, 0, wxEXPAND | wxALL, 2);
    c.pSams->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) {
        m_Model.OnSamples(k);
        ShowModel();
    });
    c.pVars->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) {
        m_Model.OnVariables(k);
        ShowModel();
    });
    // Works as the handler of the row and column index does, but for the sample or variable index
    // and its own panel.
    c.pSVIndex->Bind(wxEVT_KILL_FOCUS, [this, k, &c](wxFocusEvent& e) {
        e.Skip();
        if (m_bShowing || !c.pData->IsShown())
            return;
        m_Model.OnKillFocusSVIndex(k, c.pSVIndex->GetValue().utf8_string());
        ShowModel();
    });
    c.pSet->Bind(wxEVT_CHOICE, [this, k](wxCommandEvent& e) {
        m_Model.OnSelChangeSet(k, e.GetSelection());
        ShowModel();
    });

    // A data table in a matrix plot: a variable set and a sample set.
    if (k == 1 && m_Model.GetPlotType() == PT_MAT) {
        // Only the first vector of a PT_MAT plot gets this panel. For the others pMatrixSets stays
        // null, which is why ShowModel() and OnOK() test it. The two choices need no handler:
        // their selections are read at OK.
        auto* mat = new wxPanel(b, wxID_ANY);
        c.pMatrixSets = mat;
        auto* ms = new wxFlexGridSizer(2, 2, 4);
        ms->Add(new wxStaticText(mat, 13337, "Var. Set:"), 0, wxALIGN_CENTER_VERTICAL);
        c.pVarSets = new wxChoice(mat, IDC_GEN_VAR_SET, wxDefaultPosition, wxSize(260, -1));
        ms->Add(c.pVarSets, 1, wxEXPAND);
        ms->Add(new wxStaticText(mat, 13339, "Sam. Set:"), 0, wxALIGN_CENTER_VERTICAL);
        c.pSamSets = new wxChoice(mat, IDC_GEN_SAM_SET, wxDefaultPosition, wxSize(260, -1));
        ms->Add(c.pSamSets, 1, wxEXPAND);
        mat->SetSizer(ms);
        box->Add(mat, 0, wxEXPAND | wxALL, 2);
    }
    pSizer->Add(box, 0, wxEXPAND | wxALL, 4);
}

// Copies the model into the controls of every vector. It is called after each change, so it must
// not look like user input itself: m_bShowing silences the focus handlers, and ChangeValue sends
// no text event.
void CGenDialogWx::ShowModel()
{
    m_bShowing = true;
    for (int32_t k = 1; k <= m_Model.GetNoOfVectors(); ++k) {
        SVecCtrls& c = m_Vec[static_cast<size_t>(k - 1)];
        const SGenVecControls& m = m_Model.Controls(k);
        c.pSource->ChangeValue(S(m.sSource));
        const bool bResult =
            m.nChild == IDDV_RES_VEC_1 || m.nChild == IDDV_RES_VEC_2 || m.nChild == IDDV_RES_VEC_3;
        const bool bMatrixSets = m.nChild == IDDV_DAT_MAT;
        // Any other positive nChild counts as a data table. With 0 or less and no match, no inner
        // panel is shown, only the source line.
        const bool bData = !bResult && !bMatrixSets && m.nChild > 0;
        c.pResult->Show(bResult);
        c.pData->Show(bData);
        if (c.pMatrixSets)
            c.pMatrixSets->Show(bMatrixSets);
        if (bResult) {
            Fill(c.pMatrix, m.asMatrices, m.nMatrix);
            Fill(c.pPlane, m.asPlanes, m.nPlane);
            c.pPlane->Show(m.bPlaneShown);
            c.pPlaneLabel->SetLabel(S(m.sPlaneLabel));
            c.pPlaneLabel->Show(m.bPlaneShown);
            // The two radio buttons and the index field appear or vanish together: the model must
            // show them for this vector and not hide them for the plot as a whole.
            for (wxWindow* w : {static_cast<wxWindow*>(c.pRows), static_cast<wxWindow*>(c.pCols),
                                static_cast<wxWindow*>(c.pRCIndex)})
                w->Show(m.bRowColShown && !m_Model.HidesRowCol());
            c.pRows->SetLabel(S(m.sRowsLabel));
            c.pCols->SetLabel(S(m.sColsLabel));
            (m.nRowOrCol == M_ROW ? c.pRows : c.pCols)->SetValue(true);
            // The field is rewritten only if the text differs, which keeps the caret and selection
            // when nothing changed.
            if (c.pRCIndex->GetValue().utf8_string() != m.sRCIndex)
                c.pRCIndex->ChangeValue(S(m.sRCIndex));
            c.pRCIndex->Enable(m.bRCIndexEnabled);
            // The "Select..." button isn't kept in SVecCtrls, so it is found by its id.
            if (wxWindow* sel = FindWindow(GenCtrlId(k, 18)))
                sel->Enable(m_Model.IsSelectEnabled(k));
        }
        if (bData) {
            (m.nSamOrVar == M_SAM ? c.pSams : c.pVars)->SetValue(true);
            if (c.pSVIndex->GetValue().utf8_string() != m.sSVIndex)
                c.pSVIndex->ChangeValue(S(m.sSVIndex));
            c.pSVIndex->Enable(m.bSVIndexEnabled);
            if (wxWindow* sel = FindWindow(GenCtrlId(k, 33)))
                sel->Enable(m_Model.IsSelectEnabled(k));
            c.pSetLabel->SetLabel(S(m.sSetLabel));
            Fill(c.pSet, m.asSets, m.nSet);
        }
        if (bMatrixSets) {
            Fill(c.pSamSets, m.asSamSets, m.nSamSetSel);
            Fill(c.pVarSets, m.asVarSets, m.nVarSetSel);
        }
    }
    // OK follows the model after every change.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(m_Model.IsOkEnabled());
    // Panels may have been shown or hidden, so the controls are laid out anew and the window takes
    // the size they need.
    Layout();
    Fit();
    m_bShowing = false;
}

// Gives the focus to a control by id and selects its text, so that typing replaces it. An id of 0
// or less, an unknown id or a control in a hidden panel changes nothing.
void CGenDialogWx::Focus(int32_t nId)
{
    if (nId <= 0)
        return;
    wxWindow* w = FindWindow(nId);
    if (!w || !w->IsShownOnScreen())
        return;
    w->SetFocus();
    if (auto* t = dynamic_cast<wxTextCtrl*>(w))
        t->SelectAll();
}

void CGenDialogWx::OnBrowse(int32_t k)
{
    // Exceptions are caught and reported here, as in OnSelect() and OnOK(), because they must not
    // pass through the event loop of wxWidgets.
    try {
        std::string sPath;
        bool bChosen = false;
        // The program's chooser of File > Open, on its type of all tables and results.
        bChosen = Chooser() ? Chooser()(this, sPath) : ChooseOpenFile(this, sPath, "Browse", 0);
        // Cancelling, or an empty path, leaves the vector's source as it was.
        if (!bChosen || sPath.empty())
            return;
        m_Model.OnBrowse(k, sPath);
        ShowModel();
        // The model says which control comes next after the new source.
        Focus(m_Model.GetFocusId());
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CGenDialogWx::OnSelect(int32_t k)
{
    try {
        // The grid selector over the vector's matrix, whose rows or columns it numbers from 1.
        const SGenSelectOffer o = m_Model.SelectOffer(k);
        std::unique_ptr<CMatrixInfo> pMatrix = m_Model.SelectMatrix(k);
        // Without numbers to offer or a matrix to show, the selector isn't opened.
        if (o.nLast < o.nFirst || !pMatrix)
            return;
        // Shifts the model's numbers to the selector's. With an offer of 0 to 4 the shift is 1 and
        // the allowed set "1-5"; a current index of 3 is marked as 4, and a picked 4 goes back as
        // 3.
        const int32_t nShift = 1 - o.nFirst;
        const CSet allowed("1-" + std::to_string(o.nLast - o.nFirst + 1));
        CSet chosen;
        // An index text that isn't a valid set opens the selector with nothing marked, and members
        // outside the offer are dropped.
        if (CSet::IsValid(o.sIndex)) {
            std::vector<int32_t> members;
            CSet(o.sIndex).FillArray(members);
            for (const int32_t n : members)
                if (n >= o.nFirst && n <= o.nLast)
                    chosen.Add(n + nShift);
        }
        const CSet none;
        CDlgSelector selector(o.bRows ? 2 : 1, 1, &allowed, &chosen, &none, true);
        // pMatrix is declared before the selector, so the matrix lives until the selector is gone.
        selector.InstallMatrix(*pMatrix, "");
        CSet picked;
        // Cancelling or picking nothing keeps the old index.
        if (!selector.Launch(&picked, false, this) || picked.IsEmpty())
            return;
        std::vector<int32_t> members;
        picked.FillArray(members);
        CSet index;
        for (const int32_t n : members)
            index.Add(n - nShift);
        // The model gets the picked numbers in its own numbering, as interval text.
        m_Model.OnSelectChosen(k, index.GetIntervalString());
        ShowModel();
    } catch (...) {
        ReportCaughtException("Unable to launch editor dialog", std::current_exception());
    }
}

// Hands the visible input of each vector to the model, then lets it decide. If it refuses, the
// dialog stays open, shows the model's state and moves to the control it names.
void CGenDialogWx::OnOK()
{
    try {
        for (int32_t k = 1; k <= m_Model.GetNoOfVectors(); ++k) {
            SVecCtrls& c = m_Vec[static_cast<size_t>(k - 1)];
            // The texts are read again here because Enter can press OK without the index field
            // losing focus, so its handler may not have run. Only the visible panel counts; a
            // hidden one may hold text from an earlier source.
            if (c.pResult->IsShown())
                m_Model.TakeIndexText(k, c.pRCIndex->GetValue().utf8_string());
            else if (c.pData->IsShown())
                m_Model.TakeIndexText(k, c.pSVIndex->GetValue().utf8_string());
            else if (c.pMatrixSets && c.pMatrixSets->IsShown())
                m_Model.SetMatrixSets(c.pSamSets->GetSelection(), c.pVarSets->GetSelection());
        }
        if (m_Model.OnOK()) {
            EndModal(wxID_OK);
            return;
        }
        ShowModel();
        Focus(m_Model.GetFocusId());
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}
