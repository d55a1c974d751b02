/*
 * Builds the windows of two dialogs and registers runners that open them modally over their
 * models. The constructors create controls under the model's ids through the helpers of
 * CEditDlgWx, which also carry clicks and typing to the model, so little event code is left here.
 * Both constructors end with Finish, which opens the model and shows its state, so a control the
 * model fills must exist before that call. After that the model decides what shows, and the guided
 * dialog follows its expanded flag by showing or hiding a block and re-fitting itself.
 */
#include "ui/editdlgs/ComputeDlgsWx.h"

#include "base/ErrorMsg.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <exception>

namespace {

// In device-independent pixels: it has to go through FromDIP before a sizer gets it.
constexpr int kGap = 4;

} // namespace

CComputeDlgWx::CComputeDlgWx(wxWindow* pParent, CComputeDlg& model) : CEditDlgWx(pParent, model)
{
    wxStaticBoxSizer* expr = AddGroup(Params(), "E&xpression");
    wxWindow* p = expr->GetStaticBox();
    const int b = FromDIP(kGap);
    auto* combo = static_cast<wxComboBox*>(AddEditCombo(p, IDC_COMPUTE_EXPRESSION, 340));
    // Without this limit wxEVT_TEXT_MAXLEN would not arrive and the handler below would stay
    // silent.
    combo->SetMaxLength(long(compexpr::kMaxChars));
    // Text the field refuses is named once the key or paste is over (one box for a burst of keys).
    combo->Bind(wxEVT_TEXT_MAXLEN, [this, &model](wxCommandEvent&) {
        // The first refused character queues the report. Ten more arriving before the queue runs
        // find the flag set and return, so the model is told once.
        if (m_bCutPending)
            return;
        m_bCutPending = true;
        CallAfter([this, &model] {
            // Cleared before the model is called, so an exception cannot leave it set and silence
            // later reports.
            m_bCutPending = false;
            try {
                model.OnExpressionCut();
            } catch (...) {
                ReportCaughtException("Unable to proceed", std::current_exception());
            }
        });
    });
    expr->Add(combo, 0, wxEXPAND | wxALL, b);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* examples = new wxBoxSizer(wxVERTICAL);
    examples->Add(new wxStaticText(p, wxID_ANY, "Examples:"), 0, wxBOTTOM, b);
    examples->Add(new wxStaticText(p, wxID_ANY,
                                   "V1 = V1 / 2 + SIN( V8 / V9 )\nS1 = S1 * LN( S2 )\nX = LN( ABS( X )) - e"),
                  0, wxLEFT, FromDIP(12));
    row->Add(examples, 1, wxALL, b);
    row->Add(AddButton(p, IDC_COMPUTE_BUILD, "Build Expression"), 0, wxALIGN_BOTTOM | wxALL, b);
    expr->Add(row, 0, wxEXPAND);
    // Comes last because it shows the model's state in the controls registered so far and then
    // sizes the window to them.
    Finish();
}

CGuidedExpnDlgWx::CGuidedExpnDlgWx(wxWindow* pParent, CGuidedExpnDlg& model)
    : CEditDlgWx(pParent, model), m_expn(model)
{
    const int b = FromDIP(kGap);
    // The two flags mean no digit filter and read-only: the field shows an expression of any
    // length and sends no text changes to the model.
    auto* display = AddEdit(this, IDC_GE_DISPLAY, 420, false, true);

    Params()->Add(display, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* disp = new wxStaticBoxSizer(wxVERTICAL, this, "Display");
    // The true starts a new radio group here and again at "Sample" below. Without the second one
    // the four radio buttons would exclude one another across both boxes.
    disp->Add(AddRadio(disp->GetStaticBox(), IDC_GE_NUMBERS, "Numbers", true), 0, wxALL, b);
    disp->Add(AddRadio(disp->GetStaticBox(), IDC_GE_NAMES, "Names"), 0, wxALL, b);
    upper->Add(disp, 0, wxEXPAND | wxRIGHT, FromDIP(6));
    wxStaticBoxSizer* ins = new wxStaticBoxSizer(wxVERTICAL, this, "Insert");
    wxWindow* q = ins->GetStaticBox();
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(AddRadio(q, IDC_GE_SAMPLE, "Sample", true), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    radios->Add(AddRadio(q, IDC_GE_VARIABLE, "Variable"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    wxWindow* block = AddButton(q, IDC_GE_BLOCK, "X");
    block->SetToolTip(CGuidedExpnDlg::kBlockTip);
    radios->Add(block, 0, wxALIGN_CENTER_VERTICAL);
    ins->Add(radios, 0, wxALL, b);
    ins->Add(AddChoice(q, IDC_GE_ELEMENTS), 0, wxEXPAND | wxALL, b);
    upper->Add(ins, 1, wxEXPAND);
    Params()->Add(upper, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    // The button groups: captions from the model, laid out in rows.
    auto caption = [&](int32_t nId) { return wxString::FromUTF8(model.GetText(nId)); };
    // Makes one labelled box of buttons, filled row by row in the order of ids. The caption is
    // read from the model once, while building; ShowState replaces it later if the model holds
    // another non-empty text.
    auto grid = [&](wxSizer* pTo, const char* sLabel, const std::vector<int32_t>& ids, int nCols) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, sLabel);
        auto* g = new wxGridSizer(nCols, b, b);
        for (int32_t n : ids)
            g->Add(AddButton(box->GetStaticBox(), n, caption(n)), 0, wxEXPAND);
        box->Add(g, 0, wxEXPAND | wxALL, b);
        pTo->Add(box, 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    };
    std::vector<int32_t> arith;
    // Takes the ids as one unbroken run including both ends, so an id placed between them becomes
    // a button here. The digits and the trigonometric functions below depend on their ids in the
    // same way.
    for (int32_t n = IDC_GE_EQUAL; n <= IDC_GE_MAX; ++n)
        arith.push_back(n);
    grid(Params(), "Arithmetic Functions", arith, 6);
    std::vector<int32_t> digits;
    for (int32_t n = IDC_GE_DIGIT1; n <= IDC_GE_DIGIT0; ++n)
        digits.push_back(n);
    digits.push_back(IDC_GE_COMMA);
    digits.push_back(IDC_GE_POINT);
    grid(Params(), "Numbers", digits, 6);
    Params()->Add(AddButton(this, IDC_GE_MORE, "More >>"), 0, wxALIGN_RIGHT | wxBOTTOM, FromDIP(6));

    m_pLower = new wxBoxSizer(wxVERTICAL);
    std::vector<int32_t> trig;
    for (int32_t n = IDC_GE_SIN; n <= IDC_GE_ATAN2; ++n)
        trig.push_back(n);
    grid(m_pLower, "Trigonometric Functions", trig, 5);
    grid(m_pLower, "Other Functions", {IDC_GE_SIGN, IDC_GE_ANINT, IDC_GE_AINT}, 5);
    Params()->Add(m_pLower, 0, wxEXPAND);

    ButtonColumn()->AddSpacer(FromDIP(12));
    ButtonColumn()->Add(AddButton(this, IDC_GE_CLEAR, "Clear"), 0, wxEXPAND | wxBOTTOM, b);
    ButtonColumn()->Add(AddButton(this, IDC_GE_UNDO, "Undo"), 0, wxEXPAND);
    // Matches the initial false of m_bExpanded, so the first OnStateShown, called from Finish,
    // acts only if the model starts expanded. It also keeps the block out of the first size
    // measurement.
    Params()->Show(m_pLower, false);
    Finish();
}

void CGuidedExpnDlgWx::OnStateShown()
{
    // Runs after each ShowState, so it returns unless the expanded flag has changed; otherwise
    // every click would re-fit the window and undo a size the user has set.
    if (!m_pLower || m_expn.IsExpanded() == m_bExpanded)
        return;
    m_bExpanded = m_expn.IsExpanded();
    Params()->Show(m_pLower, m_bExpanded, true);
    // The window grows or shrinks to what shows.
    GetSizer()->SetSizeHints(this);
    Fit();
}

void InstallComputeDialogsWx()
{
    // The window lives on the stack for one run. Its destructor lets go of the model before the
    // runner returns, so the caller can read the model's results and run it again.
    SetEditDlgRunner<CComputeDlg>([](CComputeDlg& m) {
        CComputeDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CGuidedExpnDlg>([](CGuidedExpnDlg& m) {
        CGuidedExpnDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
}
