/*
 * Runs the set-up sheet of three-way PLS regression: it restores earlier choices, keeps the
 * component limit in step with them, checks everything on OK and fills a calculator's model.
 * Changes to samples, keep-outs, centering or validation method lead to UpdateNumPCs, which hands
 * the working samples to both validation objects and derives the limit through GetMaxNumPCs. On
 * OK, ValidateSelections is repeated as long as it extends a keep-out set; only a result of 1 lets
 * SetModelParameters write the model and the sample properties. The keep-out sets hold table
 * numbers until that point and are turned into positions within their sets at the very end.
 */
#include "setup/Ana3DRegDlg.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "calc/Res3DPLSCalc.h"
#include "matrix/MatrixInfo.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "setup/Ana3DTasks.h"
#include "setup/AnaDlgs.h"
#include "setup/SheetStrings.h"
#include "store/Directory.h"
#include "store/SmallRecords.h"

#include <algorithm>

namespace {

S3DRegDialogs& TheDialogs()
{
    // A static inside the function is constructed on first use, so dialogs can be registered
    // during start-up whatever the initialization order of other globals.
    static S3DRegDialogs d;
    return d;
}

void Info(const std::string& s)
{
    SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

// Puts the argument in place of the first "%s" only; a text without one comes back unchanged. The
// text is taken by value, so the caller's message is not altered.
std::string WithArg(std::string f, const std::string& a)
{
    const size_t p = f.find("%s");
    if (p != std::string::npos)
        f.replace(p, 2, a);
    return f;
}

constexpr const char* kNotEnoughCV =
    "There are not enough samples in the selected sample set (or too many samples kept out)\nto create cross "
    "validation segments.\n\nMake sure at least three samples are left after selecting samples to keep out.";

} // namespace

// Replaces the whole group of hooks at once, for all sheets. A setup hook left empty acts like a
// cancelled dialog, and without the message-box hook the warning about minimum models is skipped.
void CAna3DRegDlg::SetDialogs(S3DRegDialogs d)
{
    TheDialogs() = std::move(d);
}

const S3DRegDialogs& CAna3DRegDlg::Dialogs()
{
    return TheDialogs();
}

CAna3DRegDlg::CAna3DRegDlg(CRaw3DData* pRawXData, CRawData* pRawYData, bool bRecalc, int32_t nSelectPage)
    : CAna3DDlgs(pRawXData, pRawYData, "Regression (Three-Way PLS)", bRecalc, nSelectPage)
{
    // Both validations are given the sheet's working property lists, which are base-class members
    // and therefore already constructed here.
    m_CrossValidation.Initialize(pRawXData, &m_SecVarProps, &m_SamProps);
    m_TestSetValidation.Initialize(pRawXData, &m_SecVarProps, &m_SamProps);
    m_nAnalysisKind = 8;
    SetMainTemplate(16054);
    AddPage(16057, PAGE3D_SAMPLES, "Samples");
    // The primary and secondary pages share one template; only the page key tells their controls
    // apart.
    AddPage(16056, PAGE3D_PRIVARS, "Pri. X-vars");
    AddPage(16056, PAGE3D_SECVARS, "Sec. X-vars");
    AddPage(16053, PAGE3D_YVARS, "Y-variables");
    EnsureContextSections(DIR_DIALOG_3DREG);
    m_nMethod = 6;
    SetHelpId(10003);
}

CAna3DRegDlg::~CAna3DRegDlg() = default;

// --- opening --------------------------------------------------------------------------------------

bool CAna3DRegDlg::OnInitDialog()
{
    // The base must open first, then the sheet's controls are created, because LoadContext writes
    // the stored values into them.
    CAna3DDlgs::OnInitDialog();
    for (int32_t id :
         {IDC3R_LEVERAGE, IDC3R_CROSSVAL, IDC3R_TESTSET, IDC3R_CV_SETUP, IDC3R_TS_SETUP, IDC3R_UNCERTAINTY,
          IDC3R_JK_BUTTON, IDC3R_OPT_PCS, IDC3R_MODEL_SIZE_LABEL, IDC3R_MODEL_SIZE, IDC3R_NUM_PCS_LABEL,
          IDC3D_NUM_PCS, IDC3D_CENTER, IDC3R_START_NOISE, IDC3D_ISSUE_WARNINGS, IDC3D_WARNING_LIMITS})
        m_controls.Create(0, id);
    // These controls stay disabled here. The two setup buttons are not in this list because
    // OnValidationMethod switches them with the chosen method.
    for (int32_t id :
         {IDC3R_LEVERAGE, IDC3R_UNCERTAINTY, IDC3R_JK_BUTTON, IDC3R_OPT_PCS, IDC3R_MODEL_SIZE_LABEL,
          IDC3R_MODEL_SIZE, IDC3R_START_NOISE, IDC3D_ISSUE_WARNINGS, IDC3D_WARNING_LIMITS})
        m_controls.Enable(0, id, false);
    // The position in this list is what is stored as "nModelSize", and OnOK compares it with 2 for
    // "Minimum", so the order must not change.
    for (const char* s : {"Full", "Compact", "Minimum"})
        m_controls.AddItem(0, IDC3R_MODEL_SIZE, s, 0);
    m_controls.SetCurSel(0, IDC3R_MODEL_SIZE, 0);
    // A provisional range; UpdateNumPCs narrows it to what the samples and variables permit.
    m_controls.SetRange(0, IDC3D_NUM_PCS, 1, 99);
    LoadContext();
    // Writes the flag for each primary variable, so those missing from the text are cleared as
    // well. It has to precede loading the pages, since a page's kept-out members are taken from
    // its property list. When recalculating, the viewer's sets are used in OnOK instead.
    if (!m_bRecalc) {
        const CSet keptOut(m_sPrimaryKeepOut);
        for (int32_t p = 1; p <= m_PriVarProps.GetNumOfElements(); ++p)
            if (CVectorProps* vp = m_PriVarProps.GetProperty(p))
                vp->SetKeptOut(keptOut.HasMember(p));
    }
    OnValidationMethod();
    LoadPage(PAGE3D_PRIVARS);
    LoadPage(PAGE3D_SECVARS);
    LoadPage(PAGE3D_YVARS);
    SetActivePage(PAGE3D_SAMPLES);
    // The boxes have to be restored before ShowWeightTexts, which derives the weight texts from
    // them.
    LoadWeightChoices();
    ShowWeightTexts();
    const CSet working = GetWorkingSamples();
    // The checks need the current working samples first. They may change values here and are asked
    // to stay silent, so stored settings that no longer fit are dealt with while opening.
    m_CrossValidation.SetSamSet(working, CSet());
    CheckCrossValidation(m_CrossValidation, 15, true, true);
    m_TestSetValidation.SetSamSet(working);
    m_TestSetValidation.CheckValues(15, true, true);
    UpdateNumPCs();
    m_controls.SetCheck(0, IDC3D_CENTER, 1);
    return false;
}

void CAna3DRegDlg::OnInitPage(int32_t nKey)
{
    CAna3DDlgs::OnInitPage(nKey);
    if (nKey == PAGE3D_SAMPLES) {
        // The frozen-sample controls exist on this page but cannot be used in this sheet.
        m_controls.Create(nKey, IDC3D_FROZEN_EDIT).bEnabled = false;
        m_controls.Create(nKey, IDC3D_FROZEN_SELECT).bEnabled = false;
    }
}

// Reads from two places: the runtime context, which may be absent, and the X table's own
// directory, which is always used. SaveContext writes the matching items, so a key or code changed
// in one must be changed in the other.
void CAna3DRegDlg::LoadContext()
{
    m_controls.SetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_ROWS, 1);
    m_controls.SetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_NAMES, 0);
    CDirectory* rt = m_pRuntimeContextDir;
    CDirectory& data = m_pRawXData->GetDataDefsDirectory();
    bool b = false;
    if (rt) {
        // The variable is set back to its default before each read, so a missing item does not
        // inherit the value read just before it.
        b = false;
        rt->GetDirItemBool(DIR_DIALOG_3DREG, "bCenter", b);
        m_controls.SetCheck(0, IDC3D_CENTER, b ? 1 : 0);
        b = false;
        rt->GetDirItemBool(DIR_DIALOG_3DREG, "bStartNoise", b);
        m_controls.SetCheck(0, IDC3R_START_NOISE, b ? 1 : 0);
        b = false;
        rt->GetDirItemBool(DIR_DIALOG_3DREG, "bWarnings", b);
        m_controls.SetCheck(0, IDC3D_ISSUE_WARNINGS, b ? 1 : 0);
    }
    int32_t n = -1;
    // A table without a stored choice starts on "(none)": OK waits for the user's Y table.
    if (data.GetDirItemInt(DIR_DIALOG_3DREG, "m_nYDataSelection", n))
        m_nYDataSelection = n;
    std::string s = " ";
    data.GetDirItemStr(DIR_DIALOG_3DREG, "sFileName", s);
    n = 6;
    data.GetDirItemInt(DIR_DIALOG_3DREG, "nRegressionMethod", n);
    m_nMethod = n;
    n = 3;
    if (rt)
        rt->GetDirItemInt(DIR_DIALOG_3DREG, "nValidationMethod", n);
    // The stored codes are those SaveContext writes: 3 cross validation, 2 test set, 1 otherwise.
    // A stored 1 leaves all three buttons unchecked, because leverage is not restored; OnOK then
    // asks for a method.
    m_controls.SetCheck(0, IDC3R_CROSSVAL, n == 3 ? 1 : 0);
    m_controls.SetCheck(0, IDC3R_TESTSET, n == 2 ? 1 : 0);
    m_controls.SetCheck(0, IDC3R_LEVERAGE, 0);
    n = 0;
    if (rt)
        rt->GetDirItemInt(DIR_DIALOG_3DREG, "nModelSize", n);
    // The clamp keeps a stored number outside the list from selecting an entry that does not
    // exist: 7 selects entry 2, -1 selects entry 0.
    m_controls.SetCurSel(0, IDC3R_MODEL_SIZE, std::clamp<int32_t>(n, 0, 2));
    // A recalculation takes the number of components from the runtime context, a new analysis
    // takes the one remembered with the X table. Without a stored value it is 20, which
    // UpdateNumPCs later lowers if the limit is smaller.
    n = 20;
    if (m_bRecalc) {
        if (rt)
            rt->GetDirItemInt(DIR_DIALOG_3DREG, "nNumberOfPC", n);
    } else {
        data.GetDirItemInt(DIR_DIALOG_3DREG, "nNumberOfPC", n);
    }
    m_controls.SetText(0, IDC3D_NUM_PCS, std::to_string(n));
    if (rt) {
        m_TestSetValidation.LoadContext(DIR_DIALOG_3DREG, rt);
        m_CrossValidation.LoadContext(DIR_DIALOG_3DREG, rt);
    }
    // Called for its effect, not its answer: when the section remembers another data file, the
    // pages are announced again.
    IsOtherDataFile(DIR_DIALOG_3DREG);
    CAna3DDlgs::LoadContext();
}

// Called from OnOK after the Y combo's position has been copied to m_nYDataSelection, which is
// stored here. The component number goes to both places, since LoadContext chooses between them by
// m_bRecalc.
void CAna3DRegDlg::SaveContext()
{
    CDirectory* rt = m_pRuntimeContextDir;
    CDirectory& data = m_pRawXData->GetDataDefsDirectory();
    if (rt) {
        rt->SetDirItemInt(DIR_DIALOG_3DREG, "nMatchingMethod",
                          m_controls.GetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_ROWS) != 0 ? 0 : 1);
        rt->SetDirItemBool(DIR_DIALOG_3DREG, "bCenter", m_controls.GetCheck(0, IDC3D_CENTER) != 0);
        rt->SetDirItemBool(DIR_DIALOG_3DREG, "bStartNoise", m_controls.GetCheck(0, IDC3R_START_NOISE) != 0);
        rt->SetDirItemBool(DIR_DIALOG_3DREG, "bWarnings", m_controls.GetCheck(0, IDC3D_ISSUE_WARNINGS) != 0);
    }
    data.SetDirItemInt(DIR_DIALOG_3DREG, "m_nYDataSelection", m_nYDataSelection);
    data.SetDirItemStr(DIR_DIALOG_3DREG, "sFileName", m_pRawXData->GetFileName());
    m_nMethod = 6;
    data.SetDirItemInt(DIR_DIALOG_3DREG, "nRegressionMethod", 6);
    const int32_t nVal = IsCrossValidation() ? 3 : IsTestSet() ? 2 : 1;
    // With nothing selected in the combo, the size falls back to entry 0, "Full".
    const int32_t nSize = std::max<int32_t>(m_controls.GetCurSel(0, IDC3R_MODEL_SIZE), 0);
    if (rt) {
        rt->SetDirItemInt(DIR_DIALOG_3DREG, "nValidationMethod", nVal);
        rt->SetDirItemInt(DIR_DIALOG_3DREG, "nModelSize", nSize);
        rt->SetDirItemInt(DIR_DIALOG_3DREG, "nNumberOfPC", GetNumPCsValue());
    }
    data.SetDirItemInt(DIR_DIALOG_3DREG, "nNumberOfPC", GetNumPCsValue());
    if (rt) {
        m_TestSetValidation.SaveContext(DIR_DIALOG_3DREG, rt);
        m_CrossValidation.SaveContext(DIR_DIALOG_3DREG, rt);
    }
    CAna3DDlgs::SaveContext();
}

void CAna3DRegDlg::LoadWeightChoices()
{
    const char* keys[] = {"bPriIncWeight", "bSecIncWeight", "bYIncWeight"};
    const int32_t pages[] = {PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_YVARS};
    // The two arrays run in parallel: key i belongs to the box on page i. SaveWeightChoices
    // repeats the same pairs and must stay in step. Without a runtime context the boxes are
    // cleared.
    for (int i = 0; i < 3; ++i) {
        bool b = false;
        if (m_pRuntimeContextDir)
            m_pRuntimeContextDir->GetDirItemBool(DIR_DIALOG_3DREG, keys[i], b);
        m_controls.SetCheck(pages[i], IDC3D_INCLUDE_WEIGHTS, b ? 1 : 0);
    }
}

void CAna3DRegDlg::SaveWeightChoices()
{
    if (!m_pRuntimeContextDir)
        return;
    const char* keys[] = {"bPriIncWeight", "bSecIncWeight", "bYIncWeight"};
    const int32_t pages[] = {PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_YVARS};
    for (int i = 0; i < 3; ++i)
        m_pRuntimeContextDir->SetDirItemBool(DIR_DIALOG_3DREG, keys[i],
                                             m_controls.GetCheck(pages[i], IDC3D_INCLUDE_WEIGHTS) != 0);
}

// --- commands -------------------------------------------------------------------------------------

void CAna3DRegDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    // The page test is essential: "Center Data" on the sheet and the Y data-table combo on page 2
    // share the id 1161. Without it, an event of the combo could be taken for the centering box.
    if (nPage == 0 && nNotify == SN_CLICKED) {
        switch (nId) {
        case IDC3R_LEVERAGE:
        case IDC3R_CROSSVAL:
        case IDC3R_TESTSET:
            // The three buttons are made exclusive by hand here: the clicked one is checked and
            // the other two cleared before the dependent controls are updated.
            m_controls.SetCheck(0, IDC3R_LEVERAGE, nId == IDC3R_LEVERAGE);
            m_controls.SetCheck(0, IDC3R_CROSSVAL, nId == IDC3R_CROSSVAL);
            m_controls.SetCheck(0, IDC3R_TESTSET, nId == IDC3R_TESTSET);
            OnValidationMethod();
            return;
        case IDC3R_CV_SETUP:
            OnSetupCrossValidation();
            return;
        case IDC3R_TS_SETUP:
            OnSetupTestSet();
            return;
        // Centering costs one sample in GetMaxNumPCs, so toggling it moves the limit.
        case IDC3D_CENTER:
            UpdateNumPCs();
            return;
        case IDC3R_START_NOISE:
            return;
        default:
            break;
        }
    }
    CAna3DDlgs::OnCommand(nPage, nId, nNotify);
}

bool CAna3DRegDlg::IsCrossValidation() const
{
    return m_controls.GetCheck(0, IDC3R_CROSSVAL) != 0;
}

bool CAna3DRegDlg::IsTestSet() const
{
    return m_controls.GetCheck(0, IDC3R_TESTSET) != 0;
}

// A text that is no whole number reads as 0, which ValidateSelections treats as no component
// chosen.
int32_t CAna3DRegDlg::GetNumPCsValue() const
{
    int32_t n = 0;
    return ReadWholeNumber32(m_controls.GetText(0, IDC3D_NUM_PCS), n) ? n : 0;
}

// Enables the setup button of the chosen method and recomputes the limit, because each method
// leaves a different number of samples for calibration. The buttons must be set before this is
// called.
void CAna3DRegDlg::OnValidationMethod()
{
    m_controls.Enable(0, IDC3R_CV_SETUP, IsCrossValidation());
    m_controls.Enable(0, IDC3R_TS_SETUP, IsTestSet());
    UpdateNumPCs();
}

// The limit is the smallest of 99, the samples left for the smallest calibration, and the larger
// of the two variable counts. Example: 20 working samples, 5 of them test samples, centering on,
// 10 primary and 50 secondary variables give min(99, min(20 - 5 - 1, 50)) = 14. With cross
// validation the biggest segment is subtracted instead of the test samples. The result can be zero
// or negative, so callers test for less than 1.
int32_t CAna3DRegDlg::GetMaxNumPCs()
{
    const int32_t nSec = (m_SecVarSet - m_SecKeepOut).GetSize();
    const int32_t nPri = (m_PriVarSet - m_PriKeepOut).GetSize();
    const int32_t nSam = GetWorkingSamples().GetSize();
    const int32_t c = m_controls.GetCheck(0, IDC3D_CENTER) != 0 ? 1 : 0;
    int32_t k = nSam;
    if (IsTestSet())
        k = nSam - m_TestSetValidation.GetNumOfTestSamples();
    else if (IsCrossValidation())
        k = nSam - m_CrossValidation.GetMaxSegmentSize();
    k -= c;
    return std::min<int32_t>(99, std::min(k, std::max(nPri, nSec)));
}

int32_t CAna3DRegDlg::UpdateNumPCs(bool bFitTheNumber)
{
    // The sheet's controls are created only in OnInitDialog; a call before that has no field to
    // update and answers 0.
    if (!m_controls.Exists(0, IDC3D_NUM_PCS))
        return 0;
    // Both validations get the current samples before any check, because GetMaxNumPCs asks them
    // for the test sample count or the biggest segment.
    const CSet working = GetWorkingSamples();
    m_CrossValidation.SetSamSet(working, CSet());
    m_TestSetValidation.SetSamSet(working);
    bool bOk = true;
    if (IsTestSet())
        bOk = m_TestSetValidation.CheckValues(7, false, true);
    else if (IsCrossValidation())
        bOk = CheckCrossValidation(m_CrossValidation, 15, false, true);
    // A failed check counts as a limit of 0, which disables the field rather than offering a range
    // based on invalid segments or test samples.
    const int32_t nLimit = bOk ? std::max<int32_t>(0, GetMaxNumPCs()) : 0;
    if (nLimit < 1) {
        m_controls.Enable(0, IDC3D_NUM_PCS, false);
    } else {
        m_controls.SetRange(0, IDC3D_NUM_PCS, 1, nLimit);
        m_controls.Enable(0, IDC3D_NUM_PCS, true);
        // A number outside the new range, or none yet, becomes the limit; a text the user typed
        // that is no number is left for the field's check, which refuses it.
        const std::string sText = m_controls.GetText(0, IDC3D_NUM_PCS);
        int64_t v = 0;
        const bool bNumber = ReadWholeNumber(sText, v);
        // With a limit of 14, "20", "0" and an empty field all become "14", while "8" stays and
        // "abc" is left alone. ValidateNumPCs passes false, so that the user's entry is judged and
        // not replaced.
        if (bFitTheNumber && ((bNumber && (v < 1 || v > nLimit)) || IsBlankNumberText(sText)))
            m_controls.SetText(0, IDC3D_NUM_PCS, std::to_string(nLimit));
    }
    return nLimit;
}

// Checks the given object, which may be the sheet's own or the copy a setup dialog is to edit. If
// the check changed the method to leverage correction, the sheet's buttons follow.
bool CAna3DRegDlg::CheckCrossValidation(CCrossValidation& cv, uint32_t nFlags, bool bAllowChange,
                                        bool bSilent)
{
    if (cv.GetNumberOfSegments() == 2) {
        // Shown even where the check is asked to stay silent: two segments never validate.
        Info(kNotEnoughCV);
        return false;
    }
    const bool bOk = cv.CheckValues(nFlags, &m_CatVarSet, bAllowChange, bSilent);
    if (IsCrossValidation() && cv.IsChangedToLevCorr()) {
        // The buttons are switched before OnValidationMethod is called: that call reaches
        // UpdateNumPCs, which would enter this check again if cross validation were still chosen.
        m_controls.SetCheck(0, IDC3R_LEVERAGE, 1);
        m_controls.SetCheck(0, IDC3R_CROSSVAL, 0);
        OnValidationMethod();
    }
    return bOk;
}

void CAna3DRegDlg::OnSetupCrossValidation()
{
    const CSet working = GetWorkingSamples();
    if (!VCHECK_EXPR(!m_SecVarSet.IsEmpty(), "!xVarSet.IsEmpty()", "CAna3DRegDlg::OnSetupCrossValidation"))
        return;
    if (!IsCrossValidation())
        return;
    // Fewer than three working samples are refused before the validation object is touched.
    if (working.GetSize() < 3) {
        Info(kNotEnoughCV);
        return;
    }
    m_CrossValidation.SetSamSet(working, CSet());
    // The dialog edits a copy, so cancelling it, a failed check or a missing dialog leaves the
    // sheet's segments as they were. Only IDOK copies the result back, after which the limit is
    // recomputed, since the biggest segment may have changed.
    CCrossValidation copy(m_CrossValidation);
    if (!CheckCrossValidation(copy, 2, true, true))
        return;
    if (!Dialogs().crossValSetup || Dialogs().crossValSetup(*this, copy) != plat::IDOK)
        return;
    m_CrossValidation = copy;
    UpdateNumPCs();
}

void CAna3DRegDlg::OnSetupTestSet()
{
    const CSet working = GetWorkingSamples();
    if (!VCHECK_EXPR(!m_SecVarSet.IsEmpty(), "!xVarSet.IsEmpty()", "CAna3DRegDlg::OnSetupTestSet"))
        return;
    if (!IsTestSet())
        return;
    if (working.GetSize() < 3) {
        Info("There are not enough samples in the selected sample set (or too many samples kept out)\nto "
             "create "
             "a legal number of test samples.\n\nMake sure at least three samples are left after selecting "
             "samples to keep out.");
        return;
    }
    m_TestSetValidation.SetSamSet(working);
    // As with cross validation, a copy is edited and taken over only on IDOK; a new number of test
    // samples changes the calibration samples and so the limit.
    CTestSetValidation copy(m_TestSetValidation);
    if (!copy.CheckValues(2, true, true))
        return;
    if (!Dialogs().testSetSetup || Dialogs().testSetSetup(*this, copy) != plat::IDOK)
        return;
    m_TestSetValidation = copy;
    UpdateNumPCs();
}

// --- base hooks -----------------------------------------------------------------------------------

bool CAna3DRegDlg::IsSetAllowed(const CSet& set, int32_t /*nKey*/)
{
    return !set.IsEmpty() && !set.IsHidden();
}

int CAna3DRegDlg::CheckSetSelection(const CSet& set, CSet& keepOut, bool bHasEdit, int32_t nKey,
                                    bool bEditing)
{
    const int r = CAna3DDlgs::CheckSetSelection(set, keepOut, bHasEdit, nKey, bEditing);
    // Category variables are looked for only after the base check has passed, outside editing, and
    // never on the samples page.
    if (r != 1 || bEditing || nKey == PAGE3D_SAMPLES)
        return r;
    // For a design set of secondary variables, keeping out is not allowed. The last argument
    // limits the search to N-level category variables. A cancelled question turns the result into
    // 0, so the selection is refused.
    const bool bAllow = !(nKey == PAGE3D_SECVARS && IsDesignVarSet(m_SecVarSet));
    return RemoveCatVariables(nKey, set, keepOut, bAllow, true) ? 1 : 0;
}

void CAna3DRegDlg::OnSetChanged(int32_t nKey)
{
    if (nKey == PAGE3D_SECVARS) {
        m_controls.Enable(0, IDC3D_CENTER, true);
        if (m_controls.Exists(PAGE3D_SECVARS, IDC3D_KEEPOUT) && !m_bRecalc) {
            // A design set without interaction or square terms locks the keep-out edit and its
            // Select button; with such terms, or for another set, they are available. During a
            // recalculation their state is left alone.
            const bool bDesign = IsDesignVarSet(m_SecVarSet) && !m_SecVarSet.HasIntSquTerms();
            m_controls.Enable(PAGE3D_SECVARS, IDC3D_KEEPOUT, !bDesign);
            m_controls.Enable(PAGE3D_SECVARS, IDC3D_SELECT, !bDesign);
        }
    } else if (nKey == PAGE3D_SAMPLES) {
        UpdateNumPCs();
    }
}

int CAna3DRegDlg::ApplyKeepOutEdit(int32_t nKey, bool& bChanged)
{
    const int r = CAna3DDlgs::ApplyKeepOutEdit(nKey, bChanged);
    // Kept-out members are subtracted in GetMaxNumPCs, so an applied edit can move the limit. A
    // refused edit changes nothing here.
    if (r == 1)
        UpdateNumPCs();
    return r;
}

bool CAna3DRegDlg::ValidateNumPCs()
{
    // The text typed is checked as it is: none of it becomes the limit.
    const int32_t nLimit = UpdateNumPCs(false);
    // With no valid range there is nothing to compare the text with, so the field is disabled and
    // passes. ValidateSelections later refuses the analysis with a message that tells the reason.
    if (nLimit < 1) {
        m_controls.Enable(0, IDC3D_NUM_PCS, false);
        return true;
    }
    return CheckWholeNumberField(IDC3D_NUM_PCS, 1, nLimit,
                                 "Please enter an integer between 1 and " + std::to_string(nLimit) + ".");
}

// Flags are placed by position in the sample set, not by table number. Example: for the set 2, 4,
// 6, 8 with 4 kept out and 8 as test sample, the working samples left are 2 and 6, their positions
// are 1 and 3, and the result is 1, 0, 1, 0. With cross validation, all working samples are
// flagged.
std::vector<int32_t> CAna3DRegDlg::GetCalibrationSampleFlags()
{
    CSet working = GetWorkingSamples();
    if (IsTestSet()) {
        m_TestSetValidation.SetSamSet(working);
        CSet test;
        m_TestSetValidation.CreateSamples(test);
        working -= test;
    }
    std::vector<int32_t> flags(static_cast<size_t>(m_SamSet.GetSize()), 0);
    opt::ForEachMember(m_SamSet.MembersToIndices(working), [&](int32_t i) {
        if (i >= 1 && i <= static_cast<int32_t>(flags.size()))
            flags[static_cast<size_t>(i - 1)] = 1;
    });
    return flags;
}

// --- OK -------------------------------------------------------------------------------------------

bool CAna3DRegDlg::MatchSampleNames()
{
    // Names are compared row by row, so row 5 of X needs the same name as row 5 of Y. Members of
    // the sample set are compared even when kept out, a missing name counts as empty, and rows
    // beyond the shorter list are not looked at. Tables without row names pass.
    if (m_controls.GetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_NAMES) == 0)
        return true;
    std::unique_ptr<CMatrixInfo> pX = m_pRawXData->CreateMatrixInfo(0, false);
    std::unique_ptr<CMatrixInfo> pY = m_pRawYData->CreateMatrixInfo(0, false);
    if (!pX || !pY || !pX->GetRowNames() || !pY->GetRowNames())
        return true;
    const CNameList& xn = *pX->GetRowNames();
    const CNameList& yn = *pY->GetRowNames();
    for (size_t i = 0; i < xn.size() && i < yn.size(); ++i) {
        if (!m_SamSet.HasMember(static_cast<int32_t>(i) + 1))
            continue;
        const std::string a = xn[i] ? xn[i]->GetName() : std::string();
        const std::string b = yn[i] ? yn[i]->GetName() : std::string();
        if (a == b)
            continue;
        if (SheetMessage(
                "Some sample names of the X-data do not have a match in the Y-data. Matching Y-samples by "
                "name is not possible.Matching Y-samples by order will be applied.\n Do you want to "
                "continue? ",
                plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
            return false;
        // After the user agrees, the sheet falls back to matching by order and stops, so the
        // question is asked once however many names differ.
        m_controls.SetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_ROWS, 1);
        m_controls.SetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_NAMES, 0);
        break;
    }
    return true;
}

void CAna3DRegDlg::OnOK()
{
    // The Y table is used without further null checks below and in MatchSampleNames and
    // SetModelParameters, so this test has to stay first.
    if (!m_pRawYData) {
        Info("No y-variable set selected.");
        return;
    }
    if (!m_bRecalc) {
        bool bChanged = false;
        // A keep-out text still being edited on the secondary page is applied before its set is
        // counted; a refused text ends the OK.
        if (IsPageLoaded(PAGE3D_SECVARS) && ApplyKeepOutEdit(PAGE3D_SECVARS, bChanged) == 0)
            return;
    } else {
        // For a recalculation the keep-out sets handed over by the viewer replace those of the
        // sheet.
        m_PriKeepOut = m_RecalcPriKeepOut;
        m_SecKeepOut = m_RecalcSecKeepOut;
    }
    const CSet B = GetWorkingSamples();
    const CSet* pAll = m_pRawYData->FindSamSetByType(SET_ALLSAMS);
    // Each working sample must exist in the Y table. Example: with 10 Y rows and working samples 1
    // to 12, the intersection has 10 members, fewer than 12, and OK is refused.
    if (!pAll || CSet::Intersection(*pAll, B).GetSize() < B.GetSize()) {
        SheetMessage("Number of Samples in Y Variable Set does not match with sample set", plat::MB_OK);
        return;
    }
    if ((m_PriVarSet - m_PriKeepOut).GetSize() < 2) {
        Info("N-way PLS requires that more than one Primary-variable is selected.");
        return;
    }
    if ((m_SecVarSet - m_SecKeepOut).GetSize() < 2) {
        Info("N-way PLS requires that more than one Secondary-variable is selected.");
        return;
    }
    m_pRawXData->SetupRawVectorNumbers();
    m_pRawYData->SetupRawVectorNumbers();
    if (!MatchSampleNames())
        return;
    // Focus is put on OK first, so that focus found elsewhere after PerformAction shows that a
    // field has claimed it; the OK then stops and leaves the user there.
    GotoDlgItem(SHEET_IDOK);
    if (PerformAction() <= 0 || GetFocusPage() != 0 || GetFocusId() != SHEET_IDOK)
        return;
    const int32_t nModelSize = std::max<int32_t>(m_controls.GetCurSel(0, IDC3R_MODEL_SIZE), 0);
    if (nModelSize == 2 && m_pCurUserContextDir) {
        const char* kSection = "SmartMsgBox";
        if (!m_pCurUserContextDir->DirectoryExists(kSection))
            m_pCurUserContextDir->CreateDirectory(kSection);
        bool bAsk = true;
        m_pCurUserContextDir->GetDirItemBool(kSection, "CreateMinimumModel", bAsk);
        if (bAsk && Dialogs().smartMsgBox) {
            bool bDontShow = false;
            const int r = Dialogs().smartMsgBox(
                "You have selected a Minimum size for this model.This means you cannot open it in a Viewer, "
                "the "
                "model can only be used for prediction and/or classification.\n\nAlways create a Full or "
                "Compact model and verify it in the Viewer before creating a Minimum model.",
                bDontShow);
            // The answer is stored inverted, as whether to ask again, and before the cancel test,
            // so "don't show again" is remembered even when the user cancels.
            m_pCurUserContextDir->SetDirItemBool(kSection, "CreateMinimumModel", !bDontShow);
            if (r == plat::IDCANCEL)
                return;
        }
    }
    // A result of 2 means that a keep-out set was extended. Everything is then checked again,
    // since fewer samples or variables can make others constant, invalidate segments or lower the
    // limit.
    int r = 2;
    while (r == 2)
        r = ValidateSelections();
    if (IsTestSet()) {
        CSet manual;
        m_TestSetValidation.GetManualTestSamples(&manual);
        // Method 1098 is the manual selection, as SetModelParameters maps it, so its test samples
        // are counted from the list. A single test sample is refused only when more than one Y
        // variable remains.
        const int32_t nTest = m_TestSetValidation.GetMethod() == 1098 ? manual.GetSize()
                                                                      : m_TestSetValidation.GetNumOfSamples();
        if (nTest == 1 && (m_YVarSet - m_YKeepOut).GetSize() > 1) {
            Info("There are not enough samples for Test Set Validation.\nMake sure atleast 2 samples are "
                 "there for "
                 "analysis");
            return;
        }
    }
    if (r == 1) {
        if (m_nMethod != 6)
            m_nMethod = 6;
        auto pCalc = std::make_unique<CRes3DPLSCalc>();
        pCalc->Initialize();
        StoreDefaultSets();
        pCalc->GetDataSetInfo().SetRawData(*m_pRawXData);
        C3DModel& model = pCalc->GetModel();
        // This also writes test and segment codes into m_SamProps, so it must run before
        // SetPropertyLists takes the sheet's properties into the tables.
        SetModelParameters(model);
        model.SetTheoreticalMaxNumPCs(m_nMaxNumPCs);
        if (model.GetSegmentSelection() == SS_CATVAR)
            model.SetCatVarLevels(m_CrossValidation.GetCatLevelArray());
        SetWarningLimit(*pCalc);
        SetPropertyLists();
        pCalc->SetModelSize(nModelSize);
        // Ownership passes to the sheet here and pCalc is empty afterwards, so the model, warning
        // limits and size must be set before this line.
        SetCalculator(std::move(pCalc));
        // From table numbers to positions within the set: with samples 3, 5, 8 and 5 kept out, the
        // set becomes 2. This must follow the last calculation with these sets, because
        // GetMaxNumPCs and others subtract them as table numbers, and it must happen only once.
        m_SamKeepOut = m_SamSet.MembersToIndices(m_SamKeepOut);
        m_SecKeepOut = m_SecVarSet.MembersToIndices(m_SecKeepOut);
        m_PriKeepOut = m_PriVarSet.MembersToIndices(m_PriKeepOut);
        m_YKeepOut = m_YVarSet.MembersToIndices(m_YKeepOut);
        m_nYDataSelection = m_controls.GetCurSel(PAGE3D_YVARS, IDC3D_YDATA);
        SaveContext();
        SaveWeightChoices();
        CAna3DDlgs::OnOK();
    } else if (r == 0 && !IsCrossValidation() && !IsTestSet() &&
               m_controls.GetCheck(0, IDC3R_LEVERAGE) == 0) {
        // Neither validation is chosen: the sheet says what is missing instead of doing nothing.
        Info("No validation method selected.\nChoose Cross Validation or Test Set.");
        GotoDlgItem(IDC3R_CROSSVAL);
    }
    // Also reached when validation did not succeed, so the application gets the current segment
    // count even though the sheet stays open.
    if (IsCrossValidation() && pAppCore)
        pAppCore->SetNum3DCrossValSegments(m_CrossValidation.GetNumberOfSegments());
}

// The samples the model is fitted on: all given ones, less the test samples when a test set is
// chosen. The test samples come from m_TestSetValidation, so the caller must have handed it the
// same working samples before.
CSet CAna3DRegDlg::CalibrationSamples(const CSet& working)
{
    CSet samples = working;
    if (IsTestSet()) {
        CSet test;
        m_TestSetValidation.CreateSamples(test);
        samples -= test;
    }
    return samples;
}

// One pass over the selections: 1 means ready, 0 refused or cancelled, 2 that members were kept
// out and another pass is needed. Sets are checked first, then the validation method, constant
// variables, the component number, category variables and finally missing data.
int CAna3DRegDlg::ValidateSelections()
{
    int r = 0;
    for (int32_t k : {PAGE3D_YVARS, PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_SAMPLES})
        ClearKeepOutEditChanged(k);
    ClearReadFailure();
    auto refresh = [&] {
        for (int32_t k : {PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_YVARS, PAGE3D_SAMPLES})
            RefreshKeepOutEdit(k);
    };
    // The tests stop at the first failure, so the user is told about one page at a time, in this
    // order.
    if (!CheckPageSet(PAGE3D_SECVARS, m_SecVarSet, m_SecKeepOut) ||
        !CheckPageSet(PAGE3D_PRIVARS, m_PriVarSet, m_PriKeepOut) ||
        !CheckPageSet(PAGE3D_YVARS, m_YVarSet, m_YKeepOut) ||
        !CheckPageSet(PAGE3D_SAMPLES, m_SamSet, m_SamKeepOut)) {
        refresh();
        return 0;
    }
    // Local copies of what is really used: samples, secondary, primary and Y variables without
    // their kept-out members. The scans work on these while the keep-out sets are extended.
    CSet B = GetWorkingSamples();
    CSet E = m_SecVarSet - m_SecKeepOut;
    CSet D = m_PriVarSet - m_PriKeepOut;
    CSet C = m_YVarSet - m_YKeepOut;
    m_CrossValidation.SetSamSet(B, CSet());
    m_TestSetValidation.SetSamSet(B);
    if (IsTestSet())
        r = m_TestSetValidation.CheckValues(2, true, false) && m_TestSetValidation.CheckValues(3, true, false)
                ? 1
                : 0;
    else if (IsCrossValidation())
        r = CheckCrossValidation(m_CrossValidation, 2, true, false) &&
                    CheckCrossValidation(m_CrossValidation, 15, true, false)
                ? 1
                : 0;
    else if (m_controls.GetCheck(0, IDC3R_LEVERAGE) != 0)
        r = 1; // switched to leverage correction by the check of this pass
    if (r == 1) {
        // Constancy is judged on the calibration samples alone: a variable that varies only among
        // the test samples is constant for the fit. The user may decline these proposals, which
        // gives 1 and lets the pass go on.
        CSet P = CalibrationSamples(B);
        CSet found;
        if (FindConstantPriSecVars(3, D, E, found, P))
            r = ConfirmKeepOut(
                PAGE3D_PRIVARS,
                "The selected primary x-variable set contains constant variables.\n\nKeep out the "
                "following constant variables?\n    %s",
                D, m_PriKeepOut, found, true);
        if (FindConstantPriSecVars(4, D, E, found, P))
            r = ConfirmKeepOut(
                PAGE3D_SECVARS,
                "The selected secondary x-variable set contains constant variables.\n\nKeep out "
                "the following constant variables?\n    %s",
                E, m_SecKeepOut, found, true);
        if (FindConstantVectors(2, C, found, P))
            r = ConfirmKeepOut(
                PAGE3D_YVARS,
                "The selected y-variable set contains constant variables.\n\nKeep out the following "
                "constant variables?\n    %s",
                C, m_YKeepOut, found, true);
        // A scan that cannot read its data answers false, just as if nothing had been found. The
        // flag tells the two apart and stops the OK; it was cleared at the start of the pass.
        if (HasReadFailure())
            r = 0;
    }
    if (r == 1) {
        // The value is kept in a member because OnOK stores it in the model as the theoretical
        // maximum.
        m_nMaxNumPCs = GetMaxNumPCs();
        if (m_nMaxNumPCs < 1) {
            m_controls.Enable(0, IDC3D_NUM_PCS, false);
            Info(IsTestSet()
                     ? "Too few calibration samples to run analysis.\nReduce the number of test samples or "
                       "remove some samples from the keep out list."
                 : IsCrossValidation()
                     ? "Too many samples are included in the biggest cross validation segment.\nTry removing "
                       "samples from this segment or reduce the number of samples in the keep out list."
                     : "Too few samples to run the analysis.  Try removing samples from the keep out list.");
            // The message depends on what used up the samples: the test set, the biggest segment,
            // or the keep-out list.
            r = 0;
        } else if (GetNumPCsValue() > m_nMaxNumPCs) {
            if (SheetMessage("Number of principal components must be smaller than or equal to " +
                                 std::to_string(m_nMaxNumPCs) + ". \nAdjusting this number to its maximum.",
                             plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) == plat::IDCANCEL) {
                r = 0;
                GotoDlgItem(IDC3D_NUM_PCS);
            } else {
                m_controls.SetText(0, IDC3D_NUM_PCS, std::to_string(m_nMaxNumPCs));
            }
        } else if (GetNumPCsValue() == 0) {
            Info("At least one principal component has to be used.   Please change number of principal "
                 "components.");
            r = 0;
        }
        CSet cats;
        FindYCatVars(cats);
        // Only category variables not yet kept out raise the question, so it does not come back on
        // the next pass.
        const CSet newCats = cats - m_YKeepOut;
        if (!newCats.IsEmpty()) {
            if (SheetMessage(
                    WithArg("The selected y-variable set contains category variables.\n\nThe following "
                            "variables will be kept out:\n %s",
                            newCats.GetIntervalString(-1)),
                    plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
                return 0;
            m_YKeepOut += cats;
            C -= cats;
            MarkKeepOutEditChanged(PAGE3D_YVARS);
        }
    }
    if (r == 1) {
        CSet P = CalibrationSamples(B);
        // Unfolded columns of the used primary and secondary variables.
        const int32_t nSec = std::max<int32_t>(m_pRawXData->GetNumSecVars(), 1);
        CSet cols;
        opt::ForEachMember(
            D, [&](int32_t p) { opt::ForEachMember(E, [&](int32_t s) { cols.Add((p - 1) * nSec + s); }); });
        CSet found;
        // Rows are scanned only over the columns in use, so a sample with values merely in unused
        // columns counts as missing. These questions offer no "No": the answer is 2 or 0, and the
        // remaining scans, which require 1, wait for the next pass.
        if (FindMissingVectors(0, false, true, P, found, &cols))
            r = ConfirmKeepOut(
                PAGE3D_SAMPLES,
                "The selected sample set contains samples with all values missing in the x-variable "
                "part.\n\n The following samples will be kept out:\n    %s",
                B, m_SamKeepOut, found, false);
        P -= found;
        if (r == 1 && FindMissingVectors(2, false, true, P, found, &C))
            r = ConfirmKeepOut(
                PAGE3D_SAMPLES,
                "The selected sample set contains samples with all values missing in the y-variable "
                "part.\n\n The following samples will be kept out:\n    %s",
                B, m_SamKeepOut, found, false);
        P -= found;
        // Variables are scanned over the calibration samples, so one that has values only in test
        // samples is also reported as missing.
        if (r == 1 && FindMissingPriSecVars(3, true, D, E, found, &P))
            r = ConfirmKeepOut(PAGE3D_PRIVARS,
                               "The selected primary x-variable set contains variables with all values "
                               "missing.\n\nThe following variables will be kept out:\n    %s",
                               D, m_PriKeepOut, found, false);
        if (r == 1 && FindMissingPriSecVars(4, true, D, E, found, &P))
            r = ConfirmKeepOut(PAGE3D_SECVARS,
                               "The selected secondary x-variable set contains variables with all values "
                               "missing.\n\nThe following variables will be kept out:\n    %s",
                               E, m_SecKeepOut, found, false);
        if (r == 1 && FindMissingVectors(2, true, true, C, found, &P))
            r = ConfirmKeepOut(
                PAGE3D_YVARS,
                "The selected y-variable set contains variables with all values missing.\n\nThe "
                "following variables will be kept out:\n    %s",
                C, m_YKeepOut, found, false);
        if (HasReadFailure())
            r = 0;
    }
    refresh();
    return r;
}

// Writes the choices into the model. Each validation branch sets the method, both selection codes
// and all three counts, so no value is left over from another method. The keep-out sets must still
// hold table numbers here.
void CAna3DRegDlg::SetModelParameters(C3DModel& model)
{
    model.SetName("");
    model.SetDataName(m_pRawXData->GetFileName());
    model.SetDataVersion(m_pRawXData->GetDataVersion());
    model.SetCalibrationMethod(m_nMethod);
    model.SetYDataName(m_pRawYData->GetFileName());
    std::string sType;
    FTC2Str(m_pRawYData->GetFileTypeCode(), sType);
    model.SetYDataType(sType);
    model.SetPriXVarScaling(m_controls.GetCheck(PAGE3D_PRIVARS, IDC3D_INCLUDE_WEIGHTS) != 0);
    model.SetXVarScaling(m_controls.GetCheck(PAGE3D_SECVARS, IDC3D_INCLUDE_WEIGHTS) != 0);
    model.SetYVarScaling(m_controls.GetCheck(PAGE3D_YVARS, IDC3D_INCLUDE_WEIGHTS) != 0);
    model.SetNumPCs(GetNumPCsValue());
    const CSet R = GetWorkingSamples();
    if (IsTestSet()) {
        model.SetValidationMethod(VAL_METHOD_TESTSET);
        switch (m_TestSetValidation.GetMethod()) {
        case 1096:
            model.SetTestSetSelection(TSS_RANDOM);
            break;
        case 1098:
            model.SetTestSetSelection(TSS_MANUALLY);
            break;
        case 1101:
            model.SetTestSetSelection(TSS_GROUP);
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "CAna3DRegDlg::SetModelParameters() 1");
            break;
        }
        model.SetSegmentSelection(0);
        m_TestSetValidation.SetSamSet(R);
        CSet test;
        // The test samples are marked in the sheet's sample properties, and the counts follow from
        // them: 20 working samples with 5 test samples give 15 for calibration.
        m_TestSetValidation.CreateSamples(test);
        m_SamProps.SetTestSamples(R, test);
        const int32_t nTest = m_TestSetValidation.GetNumOfTestSamples();
        model.SetNumTestSam(nTest);
        model.SetNumCalSam(R.GetSize() - nTest);
        model.SetNumCVS(0);
    } else if (IsCrossValidation()) {
        model.SetValidationMethod(VAL_METHOD_CROSS);
        model.SetTestSetSelection(0);
        m_CrossValidation.SetSamSet(R, CSet());
        const int32_t nSel = m_CrossValidation.GetMethod();
        model.SetSegmentSelection(nSel);
        if (nSel == SS_CATVAR) {
            // The model wants the chosen variable's rank among the category variables, not its
            // column number. If columns 2 and 4 are categories and 4 is chosen, the loop ends with
            // nLast 4 and nCount 2, and 2 is stored. If the column is not found, nLast stops at
            // the list's size and the check below reports it.
            int32_t nCount = 0, nLast = 0;
            const ::CVarPropsList& vps = m_pRawXData->GetVarPropsList();
            for (size_t i = 0; i < vps.size(); ++i) {
                if (vps[i] && vps[i]->GetDataType() == DT_CATEGORY)
                    ++nCount;
                nLast = static_cast<int32_t>(i) + 1;
                if (nLast == m_CrossValidation.GetCategoryVar())
                    break;
            }
            VCHECK_EXPR(nLast == m_CrossValidation.GetCategoryVar(),
                        "nRawVectorNo == CrossValidation.GetCategoryVar()",
                        "CAna3DRegDlg::SetModelParameters() 3");
            VCHECK_EXPR(nCount > 0, "nCatVarNo > 0", "CAna3DRegDlg::SetModelParameters() 4");
            model.SetSegSelCatVarNo(nCount);
        }
        std::vector<CSet> segments;
        const int32_t n = m_CrossValidation.CreateSamples(segments);
        VCHECK_EXPR(m_CrossValidation.GetNumberOfSegments() == n,
                    "CrossValidation.GetNumberOfSegments() == nTemp", "CAna3DRegDlg::SetModelParameters() 5");
        // Segment codes start at 1, so the first segment in the vector gets code 1.
        for (size_t k = 0; k < segments.size(); ++k)
            m_SamProps.SetCrossValSegCode(m_SamSet, segments[k], static_cast<int32_t>(k) + 1);
        model.SetNumTestSam(0);
        // In cross validation each working sample counts as a calibration sample, unlike in the
        // limit of GetMaxNumPCs, which leaves out the biggest segment.
        model.SetNumCalSam(R.GetSize());
        model.SetNumCVS(n);
    } else {
        model.SetValidationMethod(VAL_METHOD_LEVERAGE);
        model.SetTestSetSelection(0);
        model.SetSegmentSelection(0);
        model.SetNumTestSam(0);
        model.SetNumCalSam(R.GetSize());
        model.SetNumCVS(0);
    }
    model.SetCenteringMethod(m_controls.GetCheck(0, IDC3D_CENTER) != 0 ? MC_MEAN : 0);
}

// Installs the factory through which the sheet is created from an X table alone; the Y table is
// then chosen on page 2. The sheet keeps a pointer to the table, so the table must outlive it.
void Register3DRegressionSheet()
{
    Set3DRegressionSheetFactory(
        [](CRaw3DData& t) -> std::unique_ptr<CAna3DDlgs> { return std::make_unique<CAna3DRegDlg>(&t); });
}
