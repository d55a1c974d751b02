/*
 * Builds one window for each transformation model and installs the runners of the edit dialogs.
 * Each constructor adds its groups to Params(), creates the controls as children of the group's
 * static box under the ids of its model, and ends with Finish(). The values and rules stay in the
 * models; the code here decides layout, labels and which optional rows exist. Similar dialogs
 * share a window class and differ by constructor arguments, which InstallEditDialogsWx() supplies.
 */
#include "ui/editdlgs/TransformDlgsWx.h"

#include "editdlgs/FillMissDlg.h"
#include "ui/editdlgs/CatVarDlgsWx.h"
#include "ui/editdlgs/ComputeDlgsWx.h"
#include "ui/editdlgs/DlgRunnerWx.h"
#include "ui/editdlgs/EditValueDlgsWx.h"
#include "ui/editdlgs/GridDlgsWx.h"
#include "ui/editdlgs/ImportDlgsWx.h"
#include "ui/editdlgs/MSCDlgWx.h"
#include "ui/editdlgs/MixVarsDlgWx.h"
#include "ui/editdlgs/ReorgDlgsWx.h"
#include "ui/editdlgs/SelectDlgsWx.h"
#include "ui/editdlgs/UserDefDlgsWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// In device-independent pixels: it goes through FromDIP() at each use, so the spacing follows the
// display's scaling.
constexpr int kGap = 4;

/// A row: a window, then (optionally) a second one at the right.
wxBoxSizer* Row(wxWindow* a, wxWindow* b = nullptr, int nGap = 6)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(a, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
    if (b)
        row->Add(b, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

} // namespace

// ---- Savitzky-Golay ----------------------------------------------------------------------------

CSGolayDlgWx::CSGolayDlgWx(wxWindow* pParent, CSGolayDlgBase& model, bool bDerivative)
    : CEditDlgWx(pParent, model)
{
    wxStaticBoxSizer* params = AddGroup(Params(), "Parameters");
    wxWindow* p = params->GetStaticBox();
    // The same window serves derivative and smoothing. The smoothing dialog passes false and gets
    // no control for IDC_SG_DERIV_ORDER.
    if (bDerivative)
        params->Add(Row(new wxStaticText(p, wxID_ANY, "Derivative order:"), AddChoice(p, IDC_SG_DERIV_ORDER)),
                    0, wxALL, FromDIP(kGap));
    auto* points = new wxStaticBoxSizer(wxVERTICAL, p, "Smoothing points");
    // The radios and edits of the inner box are children of its own window, not of the outer
    // group's, so both radios have one parent.
    wxWindow* q = points->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, FromDIP(kGap), FromDIP(6));
    // The radios carry no label; the text beside each one in column 1 names the choice. The first
    // radio goes with one number, the second with two, left and right.
    grid->Add(AddRadio(q, IDC_SG_SYMMETRIC, "", true), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(q, wxID_ANY, "Number of smoothing points:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddSpinEdit(q, IDC_SG_POINTS, IDC_SG_POINTS_SPIN));
    grid->Add(AddRadio(q, IDC_SG_SEPARATE, ""), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(q, wxID_ANY, "Number of &left side points:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddSpinEdit(q, IDC_SG_LEFT, IDC_SG_LEFT_SPIN));
    // The second radio covers two rows, so the row of the right side points has an empty cell in
    // column 0. Without it the text would slide under the radios and the spin edit under the
    // texts.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(q, wxID_ANY, "Number of &right side points:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddSpinEdit(q, IDC_SG_RIGHT, IDC_SG_RIGHT_SPIN));
    points->Add(grid, 0, wxALL, FromDIP(kGap));
    params->Add(points, 0, wxEXPAND | wxALL, FromDIP(kGap));
    params->Add(AddLabelledSpinEdit(p, "&Polynomial order:", IDC_SG_POLY, IDC_SG_POLY_SPIN), 0,
                wxEXPAND | wxALL, FromDIP(kGap));
    params->Add(AddStatic(p, IDC_SG_POINTS_TEXT, "The number of smoothing points is 32000"), 0, wxALL,
                FromDIP(kGap));
    Finish();
}

// ---- segment smoothing ---------------------------------------------------------------------------

CSegmentDlgWx::CSegmentDlgWx(wxWindow* pParent, CEditScopeDlg& model, int32_t nEditId, int32_t nSpinId,
                             const char* sLabel, const char* sNote)
    : CEditDlgWx(pParent, model)
{
    // Three filters share this layout, so the ids and the label come from the caller. They must be
    // ids that the given model knows, since CEditScopeDlg alone does not tell which filter it is.
    wxStaticBoxSizer* params = AddGroup(Params(), "Parameters");
    wxWindow* p = params->GetStaticBox();
    params->Add(AddLabelledSpinEdit(p, sLabel, nEditId, nSpinId), 0, wxEXPAND | wxALL, FromDIP(kGap));
    // A null note leaves the line out; of the installed dialogs the Gaussian filter is the one
    // that passes a text.
    if (sNote)
        params->Add(new wxStaticText(p, wxID_ANY, sNote), 0, wxALL, FromDIP(kGap));
    Finish();
}

// ---- Norris --------------------------------------------------------------------------------------

CNorrisDlgWx::CNorrisDlgWx(wxWindow* pParent, CDerivateNorrisDlg& model) : CEditDlgWx(pParent, model)
{
    // Segment and difference are both plain spin edits here; their limits are not set in this
    // window.
    wxStaticBoxSizer* params = AddGroup(Params(), "Parameters");
    wxWindow* p = params->GetStaticBox();
    params->Add(AddLabelledSpinEdit(p, "Segment size (for &averaging):", IDC_SEGMENT, IDC_SEGMENT_SPIN), 0,
                wxEXPAND | wxALL, FromDIP(kGap));
    params->Add(AddLabelledSpinEdit(p, "Di&fference (Xk - Xk-1):", IDC_DIFFERENCE, IDC_DIFFERENCE_SPIN), 0,
                wxEXPAND | wxALL, FromDIP(kGap));
    Finish();
}

CGapDerivDlgWx::CGapDerivDlgWx(wxWindow* pParent, CGapDerivDlgBase& model, bool bSegment)
    : CEditDlgWx(pParent, model)
{
    wxStaticBoxSizer* params = AddGroup(Params(), "Parameters");
    wxWindow* p = params->GetStaticBox();
    // The order choice uses the same id as in the Savitzky-Golay window, so one id names the
    // derivative order in both.
    params->Add(Row(new wxStaticText(p, wxID_ANY, "Derivative order:"), AddChoice(p, IDC_SG_DERIV_ORDER)), 0,
                wxALL, FromDIP(kGap));
    params->Add(AddLabelledSpinEdit(p, "Gap size (number of points):", IDC_GAP, IDC_GAP_SPIN), 0,
                wxEXPAND | wxALL, FromDIP(kGap));
    // The gap-segment derivative has this second size. For the Norris gap derivative the flag is
    // false and IDC_SEGMENT has no control in the window.
    if (bSegment)
        params->Add(AddLabelledSpinEdit(p, "Segment size (number of points):", IDC_SEGMENT, IDC_SEGMENT_SPIN),
                    0, wxEXPAND | wxALL, FromDIP(kGap));
    Finish();
}

// ---- normalisation -------------------------------------------------------------------------------

CNormalizeDlgWx::CNormalizeDlgWx(wxWindow* pParent, CNormalizeDlg& model) : CEditDlgWx(pParent, model)
{
    wxStaticBoxSizer* type = AddGroup(Params(), "Type");
    wxWindow* p = type->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, FromDIP(kGap), FromDIP(8));
    // Each call fills exactly one row of two cells. A radio without a formula gets a spacer, since
    // otherwise the next radio would land in the formula column and every later row would be
    // shifted.
    auto radio = [&](int32_t nId, const char* sLabel, const char* sFormula, bool bFirst = false) {
        grid->Add(AddRadio(p, nId, sLabel, bFirst), 0, wxALIGN_CENTER_VERTICAL);
        if (sFormula)
            grid->Add(new wxStaticText(p, wxID_ANY, sFormula), 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->AddSpacer(0);
    };
    // Only the first call passes true, which starts the radio group; a radio added before this one
    // would have to take the flag over.
    radio(IDC_NORM_AREA, "Area &normalization", nullptr, true);
    radio(IDC_NORM_UNIT, "&Unit vector normalization", nullptr);
    // The formulas are label text and nothing is computed here. As an example, a sample with the
    // values -2, 4, 7 is divided by 3 for the mean, by 7 for the maximum and by 7 - (-2) = 9 for
    // the range.
    radio(IDC_NORM_MEAN, "&Mean normalization:", "X(i,k) = X(i,k) / Abs( Mean( X(i,*)))");
    radio(IDC_NORM_MAX, "M&aximum normalization:", "X(i,k) = X(i,k) / Max( Abs( X(i,*)))");
    radio(IDC_NORM_RANGE, "&Range normalization:", "X(i,k) = X(i,k) / ( Max( X(i,*) ) - Min( X(i,*)))");
    radio(IDC_NORM_PEAK, "&Peak normalization", nullptr);
    // The formulas keep clear of the frame's right edge.
    auto* formulas = new wxBoxSizer(wxHORIZONTAL);
    formulas->Add(grid, 0, wxRIGHT, FromDIP(2 * kGap));
    type->Add(formulas, 0, wxALL, FromDIP(kGap));
    // The peak variable is chosen by number or with "Select...". The row stands outside the grid,
    // because its four controls would not fit the two columns.
    auto* peak = new wxBoxSizer(wxHORIZONTAL);
    peak->Add(new wxStaticText(p, wxID_ANY, "Var:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    peak->Add(AddSpinEdit(p, IDC_NORM_PEAK_VAR, IDC_NORM_PEAK_SPIN), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              FromDIP(6));
    peak->Add(AddEdit(p, IDC_NORM_PEAK_NAME, 160, false, true), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              FromDIP(6));
    peak->Add(AddButton(p, IDC_NORM_SELECT, "Select..."), 0, wxALIGN_CENTER_VERTICAL);
    // The margin is 4 + 16 = 20 units on the left, right and bottom, which indents the row below
    // the peak radio.
    type->Add(peak, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(kGap + 16));
    Finish();
}

// ---- noise, spectroscopic ------------------------------------------------------------------------

CNoiseDlgWx::CNoiseDlgWx(wxWindow* pParent, CNoiseDlg& model) : CEditDlgWx(pParent, model)
{
    wxStaticBoxSizer* params = AddGroup(Params(), "Parameters");
    wxWindow* p = params->GetStaticBox();
    // The columns are label, edit and unit. The proportional noise is a percentage; the additive
    // noise is a standard deviation and leaves its unit cell empty.
    auto* grid = new wxFlexGridSizer(3, FromDIP(kGap), FromDIP(6));
    grid->Add(new wxStaticText(p, wxID_ANY, "&Proportional noise:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddEdit(p, IDC_NOISE_PROP, 80, false));
    grid->Add(new wxStaticText(p, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(p, wxID_ANY, "SDev for &additive noise:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddEdit(p, IDC_NOISE_ADD, 80, false));
    grid->AddSpacer(0);
    params->Add(grid, 0, wxALL, FromDIP(kGap));
    Finish();
}

CSpecTransDlgWx::CSpecTransDlgWx(wxWindow* pParent, CSpecTransDlg& model) : CEditDlgWx(pParent, model)
{
    // One group holds all five radios, so that they are one radio group of the window.
    wxStaticBoxSizer* type = AddGroup(Params(), "Type");
    wxWindow* p = type->GetStaticBox();
    const int b = FromDIP(kGap);
    type->Add(
        AddRadio(p, IDC_SPEC_ABS_REFL, "Absorbance to reflectance or Absorbance to &transmittance", true), 0,
        wxALL, b);
    type->Add(AddRadio(p, IDC_SPEC_REFL_ABS, "Reflectance to absorbance or Transmittance to &absorbance"), 0,
              wxALL, b);
    type->Add(AddRadio(p, IDC_SPEC_KUBELKA, "Reflectance to &Kubelka-Munk"), 0, wxALL, b);
    // A bold text separates the unit conversions instead of a second box, which keeps the two
    // radios below it in the group of the three above.
    auto* unit = new wxStaticText(p, wxID_ANY, "Unit Conversion");
    unit->SetFont(unit->GetFont().Bold());
    type->Add(unit, 0, wxLEFT | wxRIGHT | wxTOP, b * 2);
    type->Add(AddRadio(p, IDC_SPEC_WN_NM, "Wavenumber (cm-1) to Nanometer (nm)"), 0, wxALL, b);
    type->Add(AddRadio(p, IDC_SPEC_NM_WN, "Nanometer (nm) to Wavenumber (cm-1)"), 0, wxALL, b);
    // A check box, independent of the radios: it can be set whichever conversion is chosen.
    type->Add(AddCheck(p, IDC_SPEC_UNIT_IN_NAME, "Include cm-1 or nm in unit variable name"), 0, wxALL, b);
    Finish();
}

// ---- SNV, baseline, centre and scale -------------------------------------------------------------

CSNVDlgWx::CSNVDlgWx(wxWindow* pParent, CSNVDlg& model) : CEditDlgWx(pParent, model)
{
    // There are no parameters, so nothing is added to Params(), but Finish() is still called as in
    // the other windows.
    Finish();
}

CBaselineDlgWx::CBaselineDlgWx(wxWindow* pParent, CBaselineDlg& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    wxStaticBoxSizer* method = AddGroup(Params(), "Method");
    wxWindow* p = method->GetStaticBox();
    method->Add(new wxStaticText(p, wxID_ANY, "How do you want to transform the baseline?"), 0, wxALL, b);
    // These are check boxes and not radios, so offset and linear correction can be chosen
    // together.
    method->Add(AddCheck(p, IDC_BASE_OFFSET, "Baseline &offset"), 0, wxALL, b);
    method->Add(AddCheck(p, IDC_BASE_CORRECTION, "&Linear baseline correction"), 0, wxALL, b);
    // Each entry lists the label id, the label text, the id of the variable label, then the ids of
    // the edit, the spin and the name. The entries are matched by position, and swapped ids would
    // still compile.
    AddVarRows(AddGroup(Params(), "Baseline correction variables", nullptr, IDC_BASE_GROUP),
               {{IDC_BASE_FIRST_LABEL, "&1st:", IDC_BASE_FIRST_VAR_LABEL, IDC_BASE_FIRST, IDC_BASE_FIRST_SPIN,
                 IDC_BASE_FIRST_NAME},
                {IDC_BASE_SECOND_LABEL, "&2nd:", IDC_BASE_SECOND_VAR_LABEL, IDC_BASE_SECOND,
                 IDC_BASE_SECOND_SPIN, IDC_BASE_SECOND_NAME}},
               b);
    Finish();
}

CCenterScaleDlgWx::CCenterScaleDlgWx(wxWindow* pParent, CCenterScaleDlg& model) : CEditDlgWx(pParent, model)
{
    wxStaticBoxSizer* t = AddGroup(Params(), "Transformation ");
    wxWindow* p = t->GetStaticBox();
    // Centering and scaling are independent check boxes, so either one, both or neither can be
    // ticked.
    t->Add(AddCheck(p, IDC_CS_MEAN, "&Mean Center"), 0, wxALL, FromDIP(kGap));
    t->Add(AddCheck(p, IDC_CS_SCALE, "&Standard Deviation Scale"), 0, wxALL, FromDIP(kGap));
    Finish();
}

// The window's header only forward-declares CFillMissDlg. Passing the model on to the base class
// needs the full definition, hence the include of editdlgs/FillMissDlg.h above.
CFillMissDlgWx::CFillMissDlgWx(wxWindow* pParent, CFillMissDlg& model) : CEditDlgWx(pParent, model)
{
    wxStaticBoxSizer* params = AddGroup(Params(), "Parameters");
    wxWindow* p = params->GetStaticBox();
    params->Add(Row(new wxStaticText(p, wxID_ANY, "Method"), AddChoice(p, IDC_FILL_METHOD)), 0, wxALL,
                FromDIP(kGap));
    params->Add(AddCheck(p, IDC_FILL_SCALE, "Scale data before estimating missing values"), 0, wxALL,
                FromDIP(kGap));
    Finish();
}

// The single entry point for the edit dialogs: it first calls the installers of the other dialog
// groups, then registers the windows built here. A new transformation dialog needs its own line
// below, with its model class first and its window class second.
void InstallEditDialogsWx()
{
    InstallComputeDialogsWx();
    InstallReorgEditDlgsWx();
    InstallUserDefDlgsWx();
    InstallMSCEditDlgsWx();
    InstallCatVarDialogsWx();
    InstallMixVarsDialogWx();
    InstallSelectDlgsWx();
    InstallEditValueDlgsWx();
    InstallGridDlgsWx();
    InstallImportDlgsWx();
    InstallDlgRunner<CFillMissDlg, CFillMissDlgWx>();
    // The argument is what the window's constructor takes after the parent and the model: true
    // adds the derivative order, false leaves it out for smoothing.
    InstallDlgRunner<CDerivateSGolayDlg, CSGolayDlgWx>(true);
    InstallDlgRunner<CSmoothSGolayDlg, CSGolayDlgWx>(false);
    // The casts give the arguments the constructor's own parameter types. In a template call a
    // bare nullptr is deduced as std::nullptr_t, not as a const char*.
    InstallDlgRunner<CSmoothMovAvgDlg, CSegmentDlgWx>(
        int32_t(IDC_SEGMENT), int32_t(IDC_SEGMENT_SPIN),
        "Segment size (for &averaging):", static_cast<const char*>(nullptr));
    // The median and Gaussian filters use the same pair of ids, different from the moving
    // average's; each window has its own model, so the ids do not clash.
    InstallDlgRunner<CMedianFilterDlg, CSegmentDlgWx>(
        int32_t(IDC_FILTER_SEGMENT), int32_t(IDC_FILTER_SEGMENT_SPIN), "Segment size (number of points)",
        static_cast<const char*>(nullptr));
    InstallDlgRunner<CGaussianFilterDlg, CSegmentDlgWx>(
        int32_t(IDC_FILTER_SEGMENT), int32_t(IDC_FILTER_SEGMENT_SPIN), "Segment size (number of points)",
        "Standard deviation is 2");
    InstallDlgRunner<CDerivateNorrisDlg, CNorrisDlgWx>();
    // Here false means a gap alone, and true adds the segment size.
    InstallDlgRunner<CDerivateNorrisGapDlg, CGapDerivDlgWx>(false);
    InstallDlgRunner<CDerivateGapSegmentDlg, CGapDerivDlgWx>(true);
    InstallDlgRunner<CNormalizeDlg, CNormalizeDlgWx>();
    InstallDlgRunner<CNoiseDlg, CNoiseDlgWx>();
    InstallDlgRunner<CSpecTransDlg, CSpecTransDlgWx>();
    InstallDlgRunner<CSNVDlg, CSNVDlgWx>();
    InstallDlgRunner<CBaselineDlg, CBaselineDlgWx>();
    InstallDlgRunner<CCenterScaleDlg, CCenterScaleDlgWx>();
}
