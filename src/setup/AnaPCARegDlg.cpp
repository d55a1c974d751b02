/*
 * Drives the setup sheet behind PCA and the regression methods: it keeps validation choice, frozen
 * samples, component limit and uncertainty test in step with each other, checks the data on OK and
 * builds the calculator that runs the analysis. The controls hold most of the settings, while the
 * sample and variable sets and two validation scheme objects hold the rest. The schemes work on
 * their own property lists, so the sheet's lists are copied to them before use and segment or test
 * codes are copied back afterwards. On OK, pending edits are applied first, then the checks repeat
 * until they settle, then the model is filled, and at the end the kept-out sets are turned into
 * positions. The PCA sheet at the end adds its own pages, set rules and stored defaults.
 */
#include "setup/AnaPCARegDlg.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Format.h"
#include "base/Hourglass.h"
#include "calc/CalibrationCalc.h"
#include "calc/ResMLRCalc.h"
#include "datatable/RawDesignData.h"
#include "numeric/FloatArray.h"
#include "numeric/Text.h"
#include "options/PropsList.h"
#include "options/SamPropsList.h"
#include "options/VarPropsList.h"
#include "platform/UserHooks.h"
#include "results/Model.h"
#include "setup/SheetStrings.h"
#include "setup/SheetVectors.h"
#include "store/Directory.h"

#include <algorithm>
#include <initializer_list>

namespace {

// One table of dialog callbacks for the whole program, built on first use. SetDialogs replaces it
// and Dialogs reads it, so a change reaches sheets that are already open.
SPCARegDialogs& TheDialogs()
{
    static SPCARegDialogs d;
    return d;
}

// Section and item of the user's context directory that remember whether OnOK still asks before
// making a Minimum or Micro model.
const char* const kSmartSection = "SmartMsgBox";
const char* const kCreateMinimumModel = "CreateMinimumModel";

int Info(const std::string& s)
{
    return SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

/// A message text with its one "%s" replaced (no other conversions are read).
/// The sheet's view of the table's vectors for the scans.
} // namespace

// Returned by reference so that OnOK can switch it on. It is held in memory and not written to a
// directory, so the choice ends with the program.
bool& LeverageNoticeOff()
{
    static bool b = false;
    return b;
}

// Replaces all the callbacks at once. An entry may be left empty: the code tests each one before
// the call and treats an empty one as a cancelled or skipped dialog, except the model size
// question, which falls back to a plain message box.
void CAnaPCARegDlg::SetDialogs(SPCARegDialogs d)
{
    TheDialogs() = std::move(d);
}

const SPCARegDialogs& CAnaPCARegDlg::Dialogs()
{
    return TheDialogs();
}

// --- construction ---------------------------------------------------------------------------------

CAnaPCARegDlg::CAnaPCARegDlg(CRawData* pRawData, std::string sCaption, bool bUseDataDefaults,
                             bool bSimpleMode, int32_t nSelectPage)
    : CAnaDlgs(pRawData, std::move(sCaption), bUseDataDefaults, bSimpleMode, nSelectPage)
{
    // Both schemes receive the same two lists, the ones SyncSchemeLists refills, so one refresh
    // serves cross validation and test set alike.
    m_CrossValidation.Initialize(m_pRawData, &m_SchemeVarProps, &m_SchemeSamProps);
    m_TestSet.Initialize(m_pRawData, &m_SchemeVarProps, &m_SchemeSamProps);
}

// Carries the sheet's variable and sample properties over to the schemes' lists. Codes that a
// scheme has written there are at risk from the next call, so TakeSchemeSampleCodes has to run
// before it when they must be kept.
void CAnaPCARegDlg::SyncSchemeLists()
{
    MergeInto(m_SchemeVarProps, m_VarProps);
    MergeInto(m_SchemeSamProps, m_SamProps);
}

// The way back from SyncSchemeLists, limited to the segment code and the test sample code; the
// other sample properties stay as the sheet has them.
void CAnaPCARegDlg::TakeSchemeSampleCodes()
{
    // The shorter list sets the bound, so a difference in length is harmless. Samples are numbered
    // from 1.
    const int32_t n = std::min<int32_t>(CountOf(m_SamProps), m_SchemeSamProps.GetNumOfElements());
    for (int32_t s = 1; s <= n; ++s) {
        const CSamProps* pFrom = m_SchemeSamProps.GetSamProps(s);
        CSamProps* pTo = SamPropsAt(m_SamProps, s);
        if (pFrom && pTo) {
            pTo->SetCrossValSegment(pFrom->GetCrossValSegment());
            pTo->SetTestSampleCode(pFrom->GetTestSampleCode());
        }
    }
}

CAnaPCARegDlg::~CAnaPCARegDlg() = default;

// Brings a stored number into the range of the component field: 0 becomes 1, 150 becomes 99 and 20
// stays 20.
int32_t CAnaPCARegDlg::ClampStoredNumPCs(int32_t n)
{
    return std::clamp<int32_t>(n, 1, 99);
}

// An index outside the list falls back to the first entry, not to the nearest one: with a last
// index of 1, a stored 3 gives 0 and not 1.
int32_t CAnaPCARegDlg::ClampStoredModelSize(int32_t n, int32_t nLast)
{
    return n >= 0 && n <= nLast ? n : 0;
}

void CAnaPCARegDlg::CreateMainControls()
{
    // The simple sheet has neither a component field nor an uncertainty test. UpdateMaxNumPCs and
    // IsJackKnifeOn test for those controls and leave early here, so a control added to this list
    // can wake up code that is now skipped.
    if (IsSimpleMode()) {
        for (int32_t id : std::initializer_list<int32_t>{IDC_LEVERAGE, IDC_CROSSVAL, IDC_TESTSET,
                                                         IDC_SIMPLE_SETUP, IDC_INFO_EDIT})
            m_controls.Create(0, id);
        return;
    }
    for (int32_t id : std::initializer_list<int32_t>{
             IDC_LEVERAGE, IDC_CROSSVAL, IDC_TESTSET, IDC_CV_SETUP, IDC_TS_SETUP, IDC_JACKKNIFE, IDC_JK_LABEL,
             IDC_JK_PCS, IDC_MODELSIZE_LABEL, IDC_MODELSIZE, IDC_NUMPCS_LABEL, IDC_NUM_PCS, IDC_CENTER,
             IDC_STARTNOISE, IDC_ISSUE_WARNINGS, IDC_WARNING_LIMITS})
        m_controls.Create(0, id);
    m_controls.SetText(0, IDC_JK_LABEL, "Opt PCs");
    // The item count before each insertion is also the item's value, so list position and model
    // size code agree. With a last index of 1, "Full" gets 0 and "Compact" gets 1, and the loop
    // stops when the count reaches 2.
    for (const char* s : {"Full", "Compact", "Minimum", "Micro"}) {
        const int32_t n = m_controls.GetItemCount(0, IDC_MODELSIZE);
        if (n > GetLastModelSizeIndex())
            break;
        m_controls.AddItem(0, IDC_MODELSIZE, s, n);
    }
}

bool CAnaPCARegDlg::OnInitDialog()
{
    // A design with nothing but design variables has nothing to analyse.
    if (RefuseTooFewNonDesignVars(1))
        return true;
    CAnaDlgs::OnInitDialog();
    const bool bReg = GetWeightsMode() == 2;
    SetHelpId(IsSimpleMode() ? (bReg ? 10004 : 10002) : (bReg ? 10003 : 10001));
    CreateMainControls();
    m_controls.Enable(0, IDC_JACKKNIFE, true);

    // Two sets are kept for frozen samples. The marked set remembers every sample marked as
    // frozen, while the other holds those in force for the present selection and is rebuilt from
    // the marked set by UpdateFrozenSamples.
    m_FrozenCalSamples = CSet();
    m_MarkedFrozenSamples = CSet();
    SyncSchemeLists();
    // Collects the marks from the segment codes already stored with the samples, which is why the
    // lists are synchronised just before. The lower bound of 1 keeps the range in order for an
    // empty table.
    m_SchemeSamProps.GetCrossValSegCode(CSet(1, std::max<int32_t>(m_pRawData->GetNumSam(), 1)),
                                        m_MarkedFrozenSamples, SRC_FROZEN_CAL_SAMPLE);

    // These defaults are set before ReadContextDir, which may replace them with stored values. In
    // the other order the stored settings would be lost.
    if (!IsSimpleMode()) {
        m_controls.Enable(0, IDC_STARTNOISE, true);
        m_controls.SetCurSel(0, IDC_MODELSIZE, 0);
        m_controls.SetRange(0, IDC_NUM_PCS, 1, 99);
        m_controls.SetCheck(0, IDC_CENTER, 1);
        m_controls.SetCheck(0, IDC_ISSUE_WARNINGS, 1);
        m_controls.Enable(0, IDC_ISSUE_WARNINGS, true);
        m_controls.Enable(0, IDC_WARNING_LIMITS, true);
    }

    // -1 stands for the optimal number of components, as the label in IsJackKnifeOn shows.
    m_nNumPCsInJackKnife = -1;
    ReadContextDir();
    // ReadContextDir can change the validation buttons without any notification, so the controls
    // that depend on them are brought in line here.
    OnValidationMethodChanged();
    LoadPage(PAGE_XVARS);
    if (GetMethod() != METHOD_PCA)
        LoadPage(PAGE_YVARS);
    SetActivePage(PAGE_SAMPLES);

    GiveSamplesToSchemes();
    // Silent, and allowed to change values: settings that do not suit the present samples may be
    // adjusted without a message. If cross validation gives way to leverage correction, the
    // buttons follow.
    CheckCrossValidation(m_CrossValidation, 15, true, true);
    m_TestSet.CheckValues(15, true, true);

    if (GetMethod() != METHOD_MLR)
        UpdateMaxNumPCs();
    // The PCA sheet places the focus itself and returns false, which by the dialog convention
    // tells the platform not to move it to the first control.
    if (GetMethod() == METHOD_PCA) {
        GotoPageControl(IDC_SET_COMBO, GetActivePageId());
        return false;
    }
    return true;
}

void CAnaPCARegDlg::OnInitPage(int32_t nKey)
{
    CAnaDlgs::OnInitPage(nKey);
    if (nKey == PAGE_XVARS) {
        m_controls.Create(nKey, IDC_INT_SQU);
        // OnSetChanged skips controls that do not exist yet, so it is called once the button has
        // been created, to give it its proper enabled state.
        OnSetChanged(PAGE_XVARS);
    } else if (nKey == PAGE_SAMPLES) {
        m_controls.Create(nKey, IDC_FROZEN_EDIT);
        m_controls.Create(nKey, IDC_FROZEN_SELECT);
        m_controls.SetText(nKey, IDC_FROZEN_EDIT, ConvertToIndexInterval(m_SamSet, m_FrozenCalSamples));
        // Gives the new controls their enabled state, which depends on the method, the validation
        // choice and whether any samples are in use.
        UpdateFrozenSamples();
    }
}

// --- settings -------------------------------------------------------------------------------------

bool CAnaPCARegDlg::ReadContextDir()
{
    // Without data defaults the values set in OnInitDialog stay as they are.
    if (!UseDataDefaults())
        return false;
    const CDirectory& defs = GetDataDefsDir();
    bool b = false;
    // A missing centring item clears the check box, unlike the two items below, where b is preset
    // to true and a missing item therefore means on.
    if (defs.GetDirItemBool(DIR_DIALOG_ANALYSIS, "bCenter", b))
        m_controls.SetCheck(0, IDC_CENTER, b ? 1 : 0);
    else
        m_controls.SetCheck(0, IDC_CENTER, 0);
    b = true;
    defs.GetDirItemBool(DIR_DIALOG_ANALYSIS, "bStartNoise", b);
    m_controls.SetCheck(0, IDC_STARTNOISE, b ? 1 : 0);
    b = true;
    defs.GetDirItemBool(DIR_DIALOG_ANALYSIS, "bWarnings", b);
    m_controls.SetCheck(0, IDC_ISSUE_WARNINGS, b ? 1 : 0);
    m_controls.Enable(0, IDC_WARNING_LIMITS, b);
    int32_t n = -1;
    defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumPCsInJackKnife", n);
    // Accepts -1 or a number from 1 to 99; all else becomes -1. So 5 stays 5, while 0 and 120 both
    // turn into the optimal number.
    m_nNumPCsInJackKnife = (n == -1 || (n >= 1 && n <= 99)) ? n : -1;
    b = false;
    defs.GetDirItemBool(DIR_DIALOG_ANALYSIS, "bJackKnife", b);
    m_controls.SetCheck(0, IDC_JACKKNIFE, b ? 1 : 0);
    return false;
}

// Saves under the same item names that ReadContextDir reads. OnOK calls it after the checks have
// passed, so refused settings do not become defaults.
void CAnaPCARegDlg::WriteContextDir()
{
    CDirectory& defs = GetDataDefsDir();
    defs.SetDirItemBool(DIR_DIALOG_ANALYSIS, "bCenter", m_controls.GetCheck(0, IDC_CENTER) != 0);
    defs.SetDirItemBool(DIR_DIALOG_ANALYSIS, "bStartNoise", m_controls.GetCheck(0, IDC_STARTNOISE) != 0);
    defs.SetDirItemBool(DIR_DIALOG_ANALYSIS, "bWarnings", m_controls.GetCheck(0, IDC_ISSUE_WARNINGS) != 0);
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumPCsInJackKnife", m_nNumPCsInJackKnife);
    defs.SetDirItemBool(DIR_DIALOG_ANALYSIS, "bJackKnife", m_controls.GetCheck(0, IDC_JACKKNIFE) != 0);
}

// --- commands -------------------------------------------------------------------------------------

void CAnaPCARegDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == PAGE_SAMPLES && nId == IDC_FROZEN_SELECT && nNotify == SN_CLICKED) {
        OnSelectFrozenSamples();
        return;
    }
    // Typing merely queues the check. Text such as "1-" on its way to "1-5" is therefore not
    // refused at each keystroke; the check comes with the next PerformAction.
    if (nPage == PAGE_SAMPLES && nId == IDC_FROZEN_EDIT && nNotify == SN_CHANGE) {
        RequestAction(nPage, nId);
        return;
    }
    // Page 0 is the sheet's main area; commands from the other pages go to the base class, apart
    // from the two frozen sample controls above.
    if (nPage != 0) {
        CAnaDlgs::OnCommand(nPage, nId, nNotify);
        return;
    }
    switch (nId) {
    case IDC_LEVERAGE:
    case IDC_CROSSVAL:
    case IDC_TESTSET:
        if (nNotify == SN_CLICKED) {
            SetValidationMethod(nId == IDC_CROSSVAL  ? VM_CROSSVAL
                                : nId == IDC_TESTSET ? VM_TESTSET
                                                     : VM_LEVERAGE);
            OnValidationMethodChanged();
        }
        return;
    case IDC_NUM_PCS:
        if (nNotify == SN_CHANGE) {
            RequestAction(0, IDC_NUM_PCS);
            // The uncertainty test needs at least two components and caps its own number at this
            // one, so it is brought up to date with each change. The return value is not needed.
            if (GetValidationMethod() == VM_CROSSVAL)
                IsJackKnifeOn();
        }
        return;
    case IDC_CV_SETUP:
        if (nNotify == SN_CLICKED)
            OnSetupCrossValidation();
        return;
    case IDC_TS_SETUP:
        if (nNotify == SN_CLICKED)
            OnSetupTestSet();
        return;
    case IDC_SIMPLE_SETUP:
        if (nNotify == SN_CLICKED) {
            // One button serves both schemes. Under leverage correction the call ends at once,
            // since OnSetupCrossValidation checks the method itself.
            if (GetValidationMethod() == VM_TESTSET)
                OnSetupTestSet();
            else
                OnSetupCrossValidation();
        }
        return;
    case IDC_JACKKNIFE:
        if (nNotify == SN_CLICKED)
            IsJackKnifeOn();
        return;
    case IDC_JK_PCS:
        if (nNotify == SN_CLICKED)
            OnJackKnifePCs();
        return;
    case IDC_CENTER:
        // Centring is one of the inputs to the component limit, so the limit has to be worked out
        // again. MLR has no components.
        if (nNotify == SN_CLICKED && GetMethod() != METHOD_MLR)
            UpdateMaxNumPCs();
        return;
    case IDC_WARNING_LIMITS:
        if (nNotify == SN_CLICKED)
            OnWarningLimits();
        return;
    default:
        CAnaDlgs::OnCommand(nPage, nId, nNotify);
    }
}

// --- validation method ----------------------------------------------------------------------------

int32_t CAnaPCARegDlg::GetValidationMethod() const
{
    // The buttons are the one place where the choice is stored. With neither of these two checked,
    // the answer is leverage correction, even if no button is set at all.
    if (m_controls.GetCheck(0, IDC_CROSSVAL) == 1)
        return VM_CROSSVAL;
    if (m_controls.GetCheck(0, IDC_TESTSET) == 1)
        return VM_TESTSET;
    return VM_LEVERAGE;
}

// Sets all three buttons, since setting one by program does not clear the others here. It does not
// update dependent controls: call OnValidationMethodChanged afterwards, as the callers do, or
// leave it to OnInitDialog during start-up.
void CAnaPCARegDlg::SetValidationMethod(int32_t nMethod)
{
    m_controls.SetCheck(0, IDC_LEVERAGE, nMethod == VM_LEVERAGE ? 1 : 0);
    m_controls.SetCheck(0, IDC_CROSSVAL, nMethod == VM_CROSSVAL ? 1 : 0);
    m_controls.SetCheck(0, IDC_TESTSET, nMethod == VM_TESTSET ? 1 : 0);
}

void CAnaPCARegDlg::OnValidationMethodChanged()
{
    const int32_t vm = GetValidationMethod();
    m_controls.Enable(0, IDC_CV_SETUP, vm == VM_CROSSVAL && !HasMLRRestrictions());
    m_controls.Enable(0, IDC_TS_SETUP, vm == VM_TESTSET);
    if (IsSimpleMode())
        m_controls.SetText(
            0, IDC_INFO_EDIT,
            vm == VM_LEVERAGE ? "Leverage Correction may give too optimistic result and false indications of "
                                "optimal number of principal components.\nYou should validate your final "
                                "results using one of the other methods."
                              : "");
    // The order matters: the frozen samples depend on the method, and the component limit further
    // down counts them. UpdateMaxNumPCs ends with its own call to IsJackKnifeOn, so the direct
    // call matters for MLR and for sheets without a component field.
    UpdateFrozenSamples();
    IsJackKnifeOn();
    if (GetMethod() != METHOD_MLR)
        UpdateMaxNumPCs();
}

// Must run before a scheme is asked for counts, checks or segments, since the schemes do not
// follow the sheet by themselves. Frozen samples go to cross validation alone; the test set scheme
// sees every used sample.
void CAnaPCARegDlg::GiveSamplesToSchemes()
{
    SyncSchemeLists();
    const CSet used = GetUsedSamples();
    m_CrossValidation.SetSamSet(used, m_FrozenCalSamples);
    m_TestSet.SetSamSet(used);
}

int32_t CAnaPCARegDlg::NumTestSamples()
{
    return m_TestSet.GetNumOfTestSamples();
}

bool CAnaPCARegDlg::CheckCrossValidation(CCrossValidation& cv, uint32_t nFlags, bool bAllowChange,
                                         bool bSilent)
{
    const bool ok = cv.CheckValues(nFlags, &m_CatVars, bAllowChange, bSilent);
    // The scheme can decide that cross validation is impossible and turn to leverage correction.
    // The sheet then follows. OnValidationMethodChanged may lead back here through
    // UpdateMaxNumPCs, but the method is no longer cross validation by then, so the nesting ends.
    if (GetValidationMethod() == VM_CROSSVAL && cv.IsChangedToLevCorr()) {
        SetValidationMethod(VM_LEVERAGE);
        OnValidationMethodChanged();
    }
    return ok;
}

void CAnaPCARegDlg::OnSetupCrossValidation()
{
    if (!VCHECK(!m_XSet.IsEmpty(), "CAnaPCARegDlg::OnSetupCrossValidation-1"))
        return;
    if (GetValidationMethod() != VM_CROSSVAL)
        return;
    // Frozen samples stay in the calibration and cannot form segments, so they do not count here:
    // 10 used samples with 8 frozen leave 2, which is refused.
    const CSet samples = GetUsedSamples() - m_FrozenCalSamples;
    if (samples.GetSize() < 3) {
        Info(
            "There are not enough samples in the selected sample set (or too many samples kept out)\nto "
            "create "
            "cross validation segments.\n\nMake sure at least three samples are left after selecting samples "
            "to keep out.");
        return;
    }
    GiveSamplesToSchemes();
    // The dialog edits a copy, so cancelling leaves the scheme's settings as they were. A missing
    // dialog callback counts as a cancel.
    CCrossValidation copy(m_CrossValidation);
    CheckCrossValidation(copy, 2, true, true);
    if (!Dialogs().crossValSetup || Dialogs().crossValSetup(*this, copy) != plat::IDOK)
        return;
    m_CrossValidation = copy;
    // Hand-made segments live in the schemes' sample list, which the next use refills from the
    // sheet's copies: they go there now.
    TakeSchemeSampleCodes();
    // A new division can change the size of the largest segment, and with it the component limit.
    if (GetMethod() != METHOD_MLR)
        UpdateMaxNumPCs();
}

void CAnaPCARegDlg::OnSetupTestSet()
{
    if (!VCHECK(!m_XSet.IsEmpty(), "CAnaPCARegDlg::OnSetupTestSet-1"))
        return;
    if (GetValidationMethod() != VM_TESTSET)
        return;
    // Frozen samples are not subtracted here as they are for cross validation, because
    // UpdateFrozenSamples empties that set under every other method.
    if (GetUsedSamples().GetSize() < 3) {
        Info("There are not enough samples in the selected sample set (or too many samples kept out)\nto "
             "create a "
             "legal number of test samples.\n\nMake sure at least three samples are left after selecting "
             "samples "
             "to keep out.");
        return;
    }
    GiveSamplesToSchemes();
    // As with cross validation, the settings are edited on a copy that replaces the scheme after
    // OK and is dropped otherwise.
    CTestSetValidation copy(m_TestSet);
    copy.CheckValues(2, true, true);
    if (!Dialogs().testSetSetup || Dialogs().testSetSetup(*this, copy) != plat::IDOK)
        return;
    m_TestSet = copy;
    // Hand-picked test samples too.
    TakeSchemeSampleCodes();
    if (GetMethod() != METHOD_MLR)
        UpdateMaxNumPCs();
}

// --- frozen calibration samples -------------------------------------------------------------------

void CAnaPCARegDlg::UpdateFrozenSamples()
{
    // Emptied first, so that leaving cross validation releases the frozen samples. The marked set
    // is not touched, and the same samples return when the user switches back.
    m_FrozenCalSamples = CSet();
    const CSet used = GetUsedSamples();
    const bool bOn = GetMethod() != METHOD_MLR && GetValidationMethod() == VM_CROSSVAL && !used.IsEmpty();
    // Takes just the marks that are in use: marks {2, 5, 9} with samples 1 to 6 in use give {2,
    // 5}.
    if (bOn)
        m_FrozenCalSamples = CSet::Intersection(used, m_MarkedFrozenSamples);
    m_controls.Enable(PAGE_SAMPLES, IDC_FROZEN_EDIT, bOn);
    m_controls.Enable(PAGE_SAMPLES, IDC_FROZEN_SELECT, bOn);
    m_controls.SetText(PAGE_SAMPLES, IDC_FROZEN_EDIT, ConvertToIndexInterval(m_SamSet, m_FrozenCalSamples));
}

// Applies the text of the frozen field. The numbers in it are positions within the sample set, not
// sample numbers: with the set {10, 20, 30, 40}, "2-3" freezes samples 20 and 30. Blank text is
// valid and freezes none. On an error the old sets stay and the focus returns to the field.
bool CAnaPCARegDlg::ValidateFrozenSamples()
{
    const std::string sText = m_controls.GetText(PAGE_SAMPLES, IDC_FROZEN_EDIT);
    const size_t b = sText.find_first_not_of(" \t");
    CSet indices;
    bool bValid = true;
    if (b != std::string::npos) {
        const std::string t = sText.substr(b);
        if (!CSet::IsValid(t)) {
            Info(WithText("Syntax error:\n%s", t));
            bValid = false;
        } else {
            indices = CSet(t);
            // Positions run from 1 to the size of the set; one outside it refuses the whole text
            // rather than being dropped.
            if (indices.GetMin() < 1 || indices.GetMax() > m_SamSet.GetSize()) {
                Info("One or more of the members are not found in the set.");
                bValid = false;
            }
        }
    }
    if (bValid) {
        // Kept-out samples are taken away without a message, and the field is rewritten below, so
        // the user sees the numbers that really count.
        m_FrozenCalSamples = m_SamSet.IndicesToMembers(indices) - m_KeptOutSamSet;
        // Replaces the marks inside this sample set and leaves those outside it. With marks {2, 5,
        // 30}, the set 1 to 10 and new frozen samples {4}, the marks become {4, 30}.
        m_MarkedFrozenSamples -= m_SamSet;
        m_MarkedFrozenSamples += m_FrozenCalSamples;
        m_controls.SetText(PAGE_SAMPLES, IDC_FROZEN_EDIT,
                           ConvertToIndexInterval(m_SamSet, m_FrozenCalSamples));
    } else {
        GotoPageControl(IDC_FROZEN_EDIT, PAGE_SAMPLES);
    }
    if (GetMethod() != METHOD_MLR)
        UpdateMaxNumPCs();
    return bValid;
}

void CAnaPCARegDlg::OnSelectFrozenSamples()
{
    // With every sample kept out there is nothing to choose from.
    if (!Dialogs().frozenSelect || m_KeptOutSamSet.GetSize() >= m_SamSet.GetSize())
        return;
    CSet chosen = m_FrozenCalSamples;
    // The choice is written as text and then goes through the same check as typed input, at once
    // instead of at the next change of focus. After a cancel the text already in the field is
    // checked.
    if (Dialogs().frozenSelect(*this, GetUsedSamples(), chosen) == plat::IDOK)
        m_controls.SetText(PAGE_SAMPLES, IDC_FROZEN_EDIT, ConvertToIndexInterval(m_SamSet, chosen));
    RequestAction(PAGE_SAMPLES, IDC_FROZEN_EDIT);
    PerformAction();
}

// --- components -----------------------------------------------------------------------------------

int32_t CAnaPCARegDlg::GetNumPCsValue() const
{
    // Text that is not a whole number gives 0, which lies below the field's range, so callers can
    // treat unreadable text and a typed 0 alike.
    int32_t n = 0;
    return ReadWholeNumber32(m_controls.GetText(0, IDC_NUM_PCS), n) ? n : 0;
}

void CAnaPCARegDlg::SetNumPCsValue(int32_t n)
{
    m_controls.SetText(0, IDC_NUM_PCS, std::to_string(n));
}

// Collects the counts that limit the components and leaves the arithmetic to ComputeMaxNumPCs. The
// result can be below 1, which callers take as too little data.
int32_t CAnaPCARegDlg::GetMaxNumPCs()
{
    setup::SPCLimitCounts c;
    c.nUsedX = (m_XSet - m_KeptOutXSet).GetSize();
    c.nUsedSamples = GetUsedSamples().GetSize();
    // The simple sheet has no centring box and is always centred; SetModelParameters follows the
    // same rule, so limit and model agree.
    c.bCenter = IsSimpleMode() || m_controls.GetCheck(0, IDC_CENTER) != 0;
    c.nValidation = GetValidationMethod();
    GiveSamplesToSchemes();
    // Just the counts of the method in use are filled in. Counting frozen samples or segments
    // under a test set would bring in figures that play no part in it.
    if (c.nValidation == VM_TESTSET) {
        c.nTestSamples = NumTestSamples();
    } else if (c.nValidation == VM_CROSSVAL) {
        c.nFrozen = m_FrozenCalSamples.GetSize();
        c.nLargestSegment = m_CrossValidation.GetMaxSegmentSize();
    }
    return setup::ComputeMaxNumPCs(c);
}

// Works out the limit and fits the field's range and enabled state to it. With bFitTheNumber the
// number itself is adjusted as well. Returns 0 for MLR and for sheets without the field, and then
// the stored limit is not updated.
int32_t CAnaPCARegDlg::UpdateMaxNumPCs(bool bFitTheNumber)
{
    if (GetMethod() == METHOD_MLR || !m_controls.Exists(0, IDC_NUM_PCS))
        return 0;
    GiveSamplesToSchemes();
    bool bValid = true;
    // Runs on many small changes, so the checks show no messages and may not alter the scheme's
    // values. A failed check gives a limit of 0.
    if (GetValidationMethod() == VM_TESTSET)
        bValid = m_TestSet.CheckValues(7, false, true);
    else if (GetValidationMethod() == VM_CROSSVAL)
        bValid = CheckCrossValidation(m_CrossValidation, 15, false, true);
    const int32_t nLimit = bValid ? std::max<int32_t>(0, GetMaxNumPCs()) : 0;
    // Kept for OnOK, which passes it to the model as the theoretical maximum, and for the simple
    // sheet, which uses it as the number of components.
    m_nComputedPCLimit = nLimit;
    if (nLimit > 0) {
        m_controls.SetRange(0, IDC_NUM_PCS, 1, nLimit);
        m_controls.Enable(0, IDC_NUM_PCS, true);
        // A number outside the new range, or none yet, becomes the limit; a text the user typed
        // that is no number is left for the field's check, which refuses it.
        const std::string sText = m_controls.GetText(0, IDC_NUM_PCS);
        int64_t n = 0;
        const bool bNumber = ReadWholeNumber(sText, n);
        // With a limit of 7, the texts "12", "0" and "" become 7, while "5" and "abc" are left
        // alone.
        if (bFitTheNumber && ((bNumber && (n < 1 || n > nLimit)) || IsBlankNumberText(sText)))
            SetNumPCsValue(nLimit);
    } else {
        m_controls.Enable(0, IDC_NUM_PCS, false);
    }
    // Comes last because the uncertainty test looks at both the enabled state and the number set
    // above.
    IsJackKnifeOn();
    return nLimit;
}

bool CAnaPCARegDlg::ValidateNumPCs()
{
    // The text typed is checked as it is: none of it becomes the limit.
    const int32_t nLimit = UpdateMaxNumPCs(false);
    // With the field disabled there is no number to check, so this counts as passed. CheckAll
    // stops the analysis later with a message that explains the cause.
    if (nLimit < 1) {
        m_controls.Enable(0, IDC_NUM_PCS, false);
        return true;
    }
    return CheckWholeNumberField(IDC_NUM_PCS, 1, nLimit);
}

// --- pages ----------------------------------------------------------------------------------------

void CAnaPCARegDlg::OnSetChanged(int32_t nKey)
{
    CAnaDlgs::OnSetChanged(nKey);
    if (nKey == PAGE_XVARS) {
        // Interaction and square terms need centred data, so the box is checked and locked. When
        // such a set is left, the box is unlocked but stays checked.
        if (UsesIntSquEffects() && m_XSet.HasIntSquTerms()) {
            m_controls.SetCheck(0, IDC_CENTER, 1);
            m_controls.Enable(0, IDC_CENTER, false);
        } else {
            m_controls.Enable(0, IDC_CENTER, true);
        }
        if (m_controls.Exists(PAGE_XVARS, IDC_KEEPOUT_EDIT)) {
            // A set of design variables without such terms has its keep-out controls locked.
            const bool b = !(IsDesignVarSet(m_XSet, false) && !m_XSet.HasIntSquTerms());
            m_controls.Enable(PAGE_XVARS, IDC_KEEPOUT_EDIT, b);
            m_controls.Enable(PAGE_XVARS, IDC_SELECT_KEEPOUT, b);
        }
        if (m_controls.Exists(PAGE_XVARS, IDC_INT_SQU)) {
            const int32_t t = m_XSet.GetSetType();
            m_controls.Enable(PAGE_XVARS, IDC_INT_SQU, t == SET_ANY || t == SET_ANYVARS || t == SET_ANYSAMS);
        }
    } else if (nKey == PAGE_SAMPLES) {
        UpdateFrozenSamples();
        // The limit counts used and frozen samples, so it follows the update of the frozen set.
        if (GetMethod() != METHOD_MLR)
            UpdateMaxNumPCs();
    }
}

int CAnaPCARegDlg::ApplyKeepOutEdit(int32_t nKey, bool& bChanged)
{
    const int r = CAnaDlgs::ApplyKeepOutEdit(nKey, bChanged);
    if (r == 1 && bChanged && GetMethod() != METHOD_PCA && (nKey == PAGE_XVARS || nKey == PAGE_YVARS) &&
        !CSet::Intersection(m_XSet, m_YSet).IsEmpty()) {
        // The X and Y sets share variables: the other page follows the keep-out marks.
        const int32_t nOther = nKey == PAGE_XVARS ? PAGE_YVARS : PAGE_XVARS;
        CSet& set = nOther == PAGE_XVARS ? m_XSet : m_YSet;
        CSet& keptOut = nOther == PAGE_XVARS ? m_KeptOutXSet : m_KeptOutYSet;
        MarkKeepOutEditChanged(nOther);
        // Terms are taken out of a copy because the keep-out marks are looked up for main
        // variables. The terms that belong to kept-out main variables are added again below for
        // the X page.
        CSet main = set;
        RemoveTermMembers(main);
        // Needed so that GetKeepOutSet reads the marks as they now stand in the sheet's own list.
        SyncSchemeLists();
        m_SchemeVarProps.GetKeepOutSet(main, keptOut);
        if (nOther == PAGE_XVARS)
            AddTermsOfKeptOutMainVars(m_XSet, m_KeptOutXSet);
        RefreshKeepOutEdit(nOther);
    }
    // Runs after every accepted edit, even an unchanged one, since used samples and X-variables
    // both feed the component limit.
    if (r == 1) {
        UpdateFrozenSamples();
        if (GetMethod() != METHOD_MLR)
            UpdateMaxNumPCs();
    }
    return r;
}

// Gives one number for each sample of the set, in set order: 1 for calibration, 0 for kept-out and
// test samples. With the set {3, 5, 8, 9}, 5 kept out and 9 as test sample, the result is 1, 0, 1,
// 0.
std::vector<int32_t> CAnaPCARegDlg::GetCalibrationFlags()
{
    CSet cal = GetUsedSamples();
    if (GetValidationMethod() == VM_TESTSET) {
        CSet test;
        GiveSamplesToSchemes();
        m_TestSet.CreateSamples(test);
        cal -= test;
    }
    std::vector<int32_t> flags(static_cast<size_t>(m_SamSet.GetSize()), 0);
    std::vector<int32_t> pos;
    m_SamSet.MembersToIndices(cal).FillArray(pos);
    // Positions count from 1 and the vector from 0, hence the shift by one.
    for (int32_t p : pos)
        if (p >= 1 && static_cast<size_t>(p) <= flags.size())
            flags[static_cast<size_t>(p - 1)] = 1;
    return flags;
}

// --- uncertainty test and warnings ----------------------------------------------------------------

bool CAnaPCARegDlg::IsJackKnifeOn()
{
    if (!m_controls.Exists(0, IDC_JACKKNIFE))
        return false;
    // This method both answers and updates: it enables the controls, writes the label and may
    // lower the stored number. Several callers want just that effect and ignore the answer.
    const int32_t nPCs = GetNumPCsValue();
    const bool bApplies = GetMethod() != METHOD_MLR && GetValidationMethod() == VM_CROSSVAL &&
                          m_controls.IsEnabled(0, IDC_NUM_PCS) && nPCs >= 2;
    // The check mark itself is kept while the test does not apply, so it takes effect again once
    // cross validation with two or more components returns.
    if (!bApplies) {
        m_controls.Enable(0, IDC_JACKKNIFE, false);
        m_controls.Enable(0, IDC_JK_PCS, false);
        m_controls.Enable(0, IDC_JK_LABEL, false);
        m_controls.SetText(0, IDC_JK_LABEL, "--- PCs");
        return false;
    }
    m_controls.Enable(0, IDC_JACKKNIFE, true);
    const bool bChecked = m_controls.GetCheck(0, IDC_JACKKNIFE) != 0;
    m_controls.Enable(0, IDC_JK_PCS, bChecked);
    m_controls.Enable(0, IDC_JK_LABEL, bChecked);
    // The test cannot use more components than the model: a stored 6 with 4 in the field becomes
    // 4. The value -1 is never larger, so the optimal choice survives. The message appears just
    // when the test is checked.
    if (m_nNumPCsInJackKnife > nPCs) {
        m_nNumPCsInJackKnife = nPCs;
        if (bChecked)
            Info("Number of PCs to use during rotation in Jack-Knife has been updated.");
    }
    if (!bChecked)
        return false;
    m_controls.SetText(0, IDC_JK_LABEL,
                       m_nNumPCsInJackKnife == -1 ? "Opt #PCs" : StrFormat("%i PCs", m_nNumPCsInJackKnife));
    return true;
}

void CAnaPCARegDlg::OnJackKnifePCs()
{
    int32_t nMax = m_controls.IsEnabled(0, IDC_NUM_PCS) ? GetNumPCsValue() : 0;
    // In this weights mode, which the PCA sheet sets, a model with as many components as used
    // X-variables has its maximum lowered by one: 5 variables and 5 components offer 4.
    if (GetWeightsMode() == 1 && nMax == (m_XSet - m_KeptOutXSet).GetSize())
        --nMax;
    if (Dialogs().jackKnife) {
        int32_t n = m_nNumPCsInJackKnife;
        // A number beyond the maximum falls back to -1 instead of being cut. The bound is at least
        // 1, so 1 is accepted even when the maximum is 0.
        if (Dialogs().jackKnife(*this, n, nMax) == plat::IDOK)
            m_nNumPCsInJackKnife = (n == -1 || (n >= 1 && n <= std::max<int32_t>(nMax, 1))) ? n : -1;
    }
    // Also after a cancel, to bring label and enabled state back in line.
    IsJackKnifeOn();
}

void CAnaPCARegDlg::OnWarningLimits()
{
    if (!Dialogs().warningLimits)
        return;
    unsigned nLimits = 16307;
    if (GetMethod() == METHOD_MLR)
        nLimits = 0x3FDD;
    else if (GetMethod() != METHOD_PCA)
        nLimits = 0x3FB3;
    // The option bit is left out under a test set; the mask of limits depends on the method alone.
    const unsigned nOptions = GetValidationMethod() == VM_TESTSET ? 0u : 0x100u;
    Dialogs().warningLimits(*this, nLimits, nOptions, m_WarnLimits);
}

// --- the checks -----------------------------------------------------------------------------------

int CAnaPCARegDlg::AskToKeepOut(int32_t nKey, const std::string& sMessage, CSet& used, CSet& keptOut,
                                const CSet& found, bool bConstant)
{
    CSet* pPageSet = nullptr;
    // The answers shared with CheckAll start here: 0 stops, 1 goes on with the sets as they are,
    // and 2 says that samples or variables were kept out, so earlier checks no longer hold and
    // must run again.
    if (!GetPageSet(nKey, pPageSet) || pPageSet == nullptr)
        return 0;
    const std::string sText = WithText(sMessage.c_str(), ConvertToIndexInterval(*pPageSet, found));
    // Constant variables may normally stay if the user answers No. With cross validation and the
    // uncertainty test both checked that choice is not offered: they are kept out or the analysis
    // stops.
    const bool bCrossAndJackKnife =
        GetValidationMethod() == VM_CROSSVAL && m_controls.GetCheck(0, IDC_JACKKNIFE) != 0;
    if (bConstant && !bCrossAndJackKnife) {
        const int a = SheetMessage(sText, plat::MB_YESNOCANCEL | plat::MB_ICONEXCLAMATION);
        if (a == plat::IDNO)
            return 1;
        if (a != plat::IDYES)
            return 0;
    } else if (SheetMessage(sText, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK) {
        return 0;
    }
    // Both sets change together, so that used members and kept-out members stay apart. The page is
    // marked so that its keep-out field can show the new list.
    keptOut += found;
    used -= found;
    MarkKeepOutEditChanged(nKey);
    return 2;
}

// Returns false when the check has ended the run with its own message. Otherwise it returns true
// with the answer in ok, which may still be 0 after a cancel, so callers must look at both.
bool CAnaPCARegDlg::CheckConstantVariables(int32_t nKey, const CSet& usedVars, const CSet& cal,
                                           const setup::IVectorSource& src, int& ok)
{
    CSet found;
    // With nothing found, ok keeps the value the caller gave it.
    if (!setup::FindConstantVariables(src, usedVars, found, cal))
        return true;
    if (nKey == PAGE_XVARS && IsDesign() && IsDesignVarSet(m_XSet, false)) {
        // Main design variables cannot be kept out of such a set, so the user gets no choice here.
        // Constant interaction or square terms are not in this intersection and go on to the
        // ordinary question.
        const CSet mains = CSet::Intersection(found, GetDesignVars());
        if (!mains.IsEmpty()) {
            const std::string sList = ConvertToIndexInterval(m_XSet, mains);
            Info(WithText(
                GetValidationMethod() == VM_TESTSET
                    ? "The following main variables are constant: %s.\nMain variables can not be kept "
                      "out when this x-variable set is selected. The problem can probably be solved by "
                      "selecting an other test set.\nIt is impossible to continue with the current "
                      "selections."
                    : "The following main variables are constant: %s.\nMain variables can not be kept "
                      "out when this x-variable set is selected.\nIt is impossible to continue with the "
                      "current selections.",
                sList));
            ok = 0;
            return false;
        }
    }
    // A local copy takes the change to the used variables. The lasting result is in the kept-out
    // set, from which CheckAll works out the used variables again.
    CSet used = usedVars;
    ok = AskToKeepOut(nKey,
                      nKey == PAGE_XVARS
                          ? "The selected x-variable set contains constant variables.\n\nKeep out "
                            "the following constant variables?\n    %s"
                          : "The selected y-variable set contains constant variables.\n\nKeep out "
                            "the following constant variables?\n    %s",
                      used, nKey == PAGE_XVARS ? m_KeptOutXSet : m_KeptOutYSet, found, true);
    return true;
}

// Runs the checks in order, each one relying on those before it: sets, validation, constant
// variables, component limit, missing data. Each stage requires ok to be 1, so after a 2 the rest
// is skipped and RunChecksUntilSettled starts over with the smaller sets. pExt holds the
// interaction and square effects.
int CAnaPCARegDlg::CheckAll(const CFloatArray* pExt)
{
    const int32_t nMethod = GetMethod();
    const bool bPCA = nMethod == METHOD_PCA;
    int ok = 0;
    ClearKeepOutEditChanged(PAGE_XVARS);
    if (!bPCA)
        ClearKeepOutEditChanged(PAGE_YVARS);
    ClearKeepOutEditChanged(PAGE_SAMPLES);

    // Redraws the keep-out fields on the way out. It captures ok by reference and so returns the
    // value at the moment of the call.
    const auto refresh = [&]() {
        RefreshKeepOutEdit(PAGE_XVARS);
        if (!bPCA)
            RefreshKeepOutEdit(PAGE_YVARS);
        RefreshKeepOutEdit(PAGE_SAMPLES);
        return ok;
    };

    if (!CheckSetSelection(PAGE_XVARS, m_XSet, m_KeptOutXSet) ||
        !CheckSetSelection(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet))
        return refresh();
    CSet usedSam = GetUsedSamples();
    CSet usedX = m_XSet - m_KeptOutXSet;
    CSet usedY;
    if (bPCA) {
        ok = 1;
    } else {
        if (!CheckSetSelection(PAGE_YVARS, m_YSet, m_KeptOutYSet))
            return refresh();
        ok = 1;
        usedY = m_YSet - m_KeptOutYSet;
        // Compares the full sets, not the used ones, so a shared variable is refused even when it
        // is kept out on one side.
        if (!CSet::Intersection(m_XSet, m_YSet).IsEmpty()) {
            Info("The selected variable sets must be non-overlapping.\nIt is not sufficient to use the Keep "
                 "Out "
                 "list to distinguish between the X and Y variables.");
            ok = 0;
        } else if (nMethod == METHOD_PLS1 && usedY.GetSize() != 1) {
            // The number of Y-variables is counted after keeping out, so three selected with two
            // kept out are fit for PLS1.
            Info("PLS1 analysis requires that just one y-variable is selected.");
            ok = 0;
        } else if (nMethod == METHOD_PLS2 && usedY.GetSize() < 2) {
            Info("PLS2 analysis requires that more than one y-variable is selected.");
            ok = 0;
        }
    }

    bool bCrossInUse = false;
    if (ok == 1) {
        GiveSamplesToSchemes();
        if (IsSimpleMode()) {
            const unsigned q = plat::MB_YESNO | plat::MB_ICONEXCLAMATION;
            if (GetValidationMethod() == VM_LEVERAGE) {
                if (SheetMessage("Cross Validation is recommended.\n\nChange method to Cross Validation?",
                                 q) == plat::IDYES) {
                    SetValidationMethod(VM_CROSSVAL);
                    OnValidationMethodChanged();
                }
            } else if (GetValidationMethod() == VM_TESTSET &&
                       (nMethod == METHOD_PLS1 || nMethod == METHOD_PLS2)) {
                if (SheetMessage("Cross Validation is recommended.\n\nChange to Cross Validation?", q) ==
                    plat::IDYES) {
                    SetValidationMethod(VM_CROSSVAL);
                    OnValidationMethodChanged();
                }
            }
            // A switch to cross validation above also changes the frozen samples, so the schemes
            // are given the new sets before they are checked.
            GiveSamplesToSchemes();
        }
        if (GetValidationMethod() == VM_TESTSET) {
            // The second check runs just when the first has passed, which spares the user two
            // messages about one problem.
            ok = m_TestSet.CheckValues(2, true, false) && m_TestSet.CheckValues(3, true, false) ? 1 : 0;
        } else if (GetValidationMethod() == VM_CROSSVAL) {
            ok = CheckCrossValidation(m_CrossValidation, 2, true, false) &&
                         CheckCrossValidation(m_CrossValidation, 15, true, false)
                     ? 1
                     : 0;
            // Read again because the checks can turn cross validation into leverage correction.
            // The MLR rules below must go by the method that is left.
            bCrossInUse = GetValidationMethod() == VM_CROSSVAL;
        }
    }

    // The table's values, with the interaction and square effects beside them.
    const CSheetVectors src(*this, pExt);

    if (ok == 1) {
        // A variable has to vary among the calibration samples, since the model is built from
        // them. With values 1, 1, 1, 5 and the fourth sample in the test set, the variable is
        // constant.
        CSet cal = usedSam;
        if (GetValidationMethod() == VM_TESTSET) {
            CSet test;
            m_TestSet.CreateSamples(test);
            cal -= test;
        }
        if (!CheckConstantVariables(PAGE_XVARS, usedX, cal, src, ok))
            return 0;
        if (ok == 1 && !bPCA && !CheckConstantVariables(PAGE_YVARS, usedY, cal, src, ok))
            return 0;
        // The kept-out sets may have grown, so the used variables are taken from them afresh.
        usedX = m_XSet - m_KeptOutXSet;
        usedY = bPCA ? CSet() : m_YSet - m_KeptOutYSet;
    }

    if (ok == 1 && nMethod != METHOD_MLR) {
        // Worked out again because samples or variables may have been kept out since the field was
        // last updated.
        const int32_t nLimit = GetMaxNumPCs();
        m_nComputedPCLimit = nLimit;
        if (nLimit < 1) {
            m_controls.Enable(0, IDC_NUM_PCS, false);
            const int32_t vm = GetValidationMethod();
            Info(vm == VM_TESTSET ? "Too few calibration samples to run analysis.\nReduce the number of test "
                                    "samples or remove some samples from the keep out list."
                 : vm == VM_CROSSVAL
                     ? "Too many samples are included in the biggest cross validation segment.\nTry removing "
                       "samples from this segment or reduce the number of samples in the keep out list."
                     : "Too few samples to run the analysis.  Try removing samples from the keep out list.");
            ok = 0;
        } else if (!IsSimpleMode()) {
            // The simple sheet skips this part: it has no field and takes the limit itself as its
            // number.
            const int32_t n = GetNumPCsValue();
            if (nLimit < n) {
                if (SheetMessage(
                        StrFormat("Number of principal components must be smaller than or equal to %i. "
                                  "\nAdjusting this number to its maximum.",
                                  nLimit),
                        plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK) {
                    // Cancelling stops the run and leads back to the field, while OK goes on with
                    // the limit.
                    ok = 0;
                    GotoDlgItem(IDC_NUM_PCS);
                } else {
                    SetNumPCsValue(nLimit);
                }
            } else if (n == 0) {
                Info("At least one principal component has to be used.   Please change number of principal "
                     "components.");
                ok = 0;
            }
        }
    }

    // The tests below form one chain, so each pass deals with a single problem. After something
    // has been kept out, the next pass finds what remains.
    if (ok == 1) {
        CSet found;
        if (nMethod == METHOD_MLR) {
            const CSet vars = usedX + usedY;
            // The false asks for samples with any missing value, which MLR cannot use, in the X-
            // or Y-part. The other methods pass true first and so lose just the samples with no
            // value at all.
            if (setup::FindMissingVectors(src, setup::AXIS_SAMPLES, false, usedSam, found, &vars)) {
                ok = AskToKeepOut(PAGE_SAMPLES,
                                  "The selected sample set contains missing data.\nMLR cannot handle missing "
                                  "data.\n\nThe following offending samples will be kept out:\n    %s",
                                  usedSam, m_KeptOutSamSet, found, false);
            } else if (bCrossInUse && usedSam.GetSize() < usedX.GetSize() + 2) {
                Info(StrFormat(
                    "Too few samples to run cross validation.\nNumber of selected samples (=%i) must be "
                    "greater than the number of selected x-variables + 2 (=%i).",
                    usedSam.GetSize(), usedX.GetSize() + 2));
                ok = 0;
            } else if (!bCrossInUse && GetValidationMethod() == VM_TESTSET) {
                const int32_t nCal = usedSam.GetSize() - NumTestSamples();
                // At least one more calibration sample than X-variables is needed: 4 variables
                // with 4 samples are refused, with 5 they pass.
                if (usedX.GetSize() >= nCal) {
                    Info(StrFormat(
                        "Number of calibration samples (=%i) in MLR must be greater than the number of "
                        "selected x-variables (=%i) .",
                        nCal, usedX.GetSize()));
                    ok = 0;
                }
            } else if (!bCrossInUse && usedX.GetSize() >= usedSam.GetSize()) {
                Info(StrFormat("Number of selected samples (=%i) must be greater than the number of selected "
                               "x-variables (=%i).",
                               usedSam.GetSize(), usedX.GetSize()));
                ok = 0;
            }
        } else if (setup::FindMissingVectors(src, setup::AXIS_SAMPLES, true, usedSam, found, &usedX)) {
            // Empty samples go before empty variables, and variables are then judged over the
            // samples that are left.
            ok = AskToKeepOut(PAGE_SAMPLES,
                              "The selected sample set contains samples with all values missing in the "
                              "x-variable part.\n\n The following samples will be kept out:\n    %s",
                              usedSam, m_KeptOutSamSet, found, false);
        } else if (!bPCA &&
                   setup::FindMissingVectors(src, setup::AXIS_SAMPLES, true, usedSam, found, &usedY)) {
            ok = AskToKeepOut(PAGE_SAMPLES,
                              "The selected sample set contains samples with all values missing in the "
                              "y-variable part.\n\n The following samples will be kept out:\n    %s",
                              usedSam, m_KeptOutSamSet, found, false);
        } else if (setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedX, found, &usedSam)) {
            ok =
                AskToKeepOut(PAGE_XVARS,
                             "The selected x-variable set contains variables with all values missing.\n\nThe "
                             "following variables will be kept out:\n    %s",
                             usedX, m_KeptOutXSet, found, false);
        } else if (!bPCA) {
            if (setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedY, found, &usedSam)) {
                ok = AskToKeepOut(PAGE_YVARS,
                                  "The selected y-variable set contains variables with all values "
                                  "missing.\n\nThe following variables will be kept out:\n    %s",
                                  usedY, m_KeptOutYSet, found, false);
            } else if ((nMethod == METHOD_PLS1 || (nMethod == METHOD_PCR && usedY.GetSize() == 1)) &&
                       setup::FindMissingVectors(src, setup::AXIS_SAMPLES, false, usedSam, found, &usedY)) {
                // With a single Y-variable a missing value leaves the sample without any response,
                // so one gap is enough here. With several Y-variables such a sample may stay.
                ok = AskToKeepOut(PAGE_SAMPLES,
                                  "PLS1 and PCR with one y-variable cannot handle samples with missing "
                                  "y-values.\n\nThe following samples will be kept out:\n    %s.",
                                  usedSam, m_KeptOutSamSet, found, false);
            }
        }
    }
    return refresh();
}

// --- OK -------------------------------------------------------------------------------------------

std::unique_ptr<CResData> CAnaPCARegDlg::CreateCalculator() const
{
    // Each call makes a new object that belongs to the caller. An unknown method gives null, which
    // OnOK reports and then stops.
    switch (GetMethod()) {
    case METHOD_PCA:
        return std::make_unique<CResPCACalc>();
    case METHOD_PCR:
        return std::make_unique<CResPCRCalc>();
    case METHOD_PLS1:
        return std::make_unique<CResPLS1Calc>();
    case METHOD_PLS2:
        return std::make_unique<CResPLS2Calc>();
    case METHOD_MLR:
        return std::make_unique<CResMLRCalc>();
    default:
        return nullptr;
    }
}

void CAnaPCARegDlg::SetModelParameters(CModel& model)
{
    const int32_t nMethod = GetMethod();
    // Done once, before any codes are written. The branches below then call SetSamSet directly and
    // not GiveSamplesToSchemes, as another synchronisation could overwrite new codes before they
    // are copied back.
    SyncSchemeLists();
    model.SetName("");
    model.SetDataName(m_pRawData->GetFileName());
    model.SetDataVersion(m_pRawData->GetDataVersion());
    model.SetCalibrationMethod(nMethod);
    model.SetNumPCs(IsSimpleMode() ? m_nComputedPCLimit : GetNumPCsValue());
    const CSet used = GetUsedSamples();
    switch (GetValidationMethod()) {
    case VM_TESTSET: {
        model.SetValidationMethod(VAL_METHOD_TESTSET);
        // The scheme's method number is turned into the model's selection code. A number not
        // listed trips the check and leaves the selection at 0.
        const int32_t m = m_TestSet.GetMethod();
        int32_t nSel = 0;
        if (m == 1096)
            nSel = TSS_RANDOM;
        else if (m == 1098)
            nSel = TSS_MANUALLY;
        else if (m == 1101)
            nSel = TSS_GROUP;
        else
            VCHECK(false, "CAnaPCARegDlg::SetModelParameters-1");
        model.SetTestSetSelection(nSel);
        model.SetSegmentSelection(0);
        m_TestSet.SetSamSet(used);
        CSet test;
        m_TestSet.CreateSamples(test);
        // Limits the test samples to those in use, so that the two counts below add up: 20 used
        // samples with 5 in the test set leave 15 for calibration.
        test = CSet::Intersection(test, used);
        m_SchemeSamProps.SetTestSamples(used, test);
        // Copies the codes to the sheet's own list, from which later synchronisation starts.
        TakeSchemeSampleCodes();
        model.SetNumTestSam(test.GetSize());
        model.SetNumCalSam(used.GetSize() - test.GetSize());
        model.SetNumCVS(0);
        break;
    }
    case VM_CROSSVAL: {
        model.SetValidationMethod(VAL_METHOD_CROSS);
        model.SetTestSetSelection(0);
        m_CrossValidation.SetSamSet(used, m_FrozenCalSamples);
        // Marks the frozen samples in the schemes' list under their own code, so that the set can
        // be read back from the samples, as OnInitDialog does.
        if (!m_FrozenCalSamples.IsEmpty() && !used.IsEmpty())
            m_SchemeSamProps.SetCrossValSegCode(m_SamSet, m_FrozenCalSamples, SRC_FROZEN_CAL_SAMPLE);
        // MLR and the simple sheet use full cross validation whatever the scheme was set to.
        if (nMethod == METHOD_MLR || IsSimpleMode())
            m_CrossValidation.SetMethod(SS_FULL);
        const int32_t nSegSel = m_CrossValidation.GetMethod();
        model.SetSegmentSelection(nSegSel);
        if (nSegSel == SS_CATVAR) {
            const int32_t nCatVar = m_CrossValidation.GetCategoryVar();
            // The model wants the rank of the variable among the category variables, not its
            // number in the table. With category variables at 2, 4 and 6 and number 4 chosen, the
            // count is 2.
            int32_t nCount = 0;
            bool bReached = false;
            for (int32_t v = 1; v <= m_SchemeVarProps.GetNumOfElements() && !bReached; ++v) {
                const CVarProps* p = m_SchemeVarProps.GetVarProps(v);
                if (p && p->GetDataType() == DT_CATEGORY)
                    ++nCount;
                bReached = v == nCatVar;
            }
            VCHECK(bReached && nCount >= 1, "CAnaPCARegDlg::SetModelParameters-2");
            model.SetSegSelCatVarNo(nCount);
        }
        std::vector<CSet> segments;
        const int32_t n = m_CrossValidation.CreateSamples(segments);
        VCHECK(n == m_CrossValidation.GetNumberOfSegments(), "CAnaPCARegDlg::SetModelParameters-3");
        // The codes have to be written before TakeSchemeSampleCodes copies them, or the sheet
        // would keep the former segments.
        m_CrossValidation.ApplySegmentCodes(segments, n);
        TakeSchemeSampleCodes();
        model.SetNumTestSam(0);
        // Every used sample counts as calibration here, since each segment is left out just for a
        // time and there is no separate test set.
        model.SetNumCalSam(used.GetSize());
        model.SetNumCVS(n);
        break;
    }
    default:
        model.SetValidationMethod(VAL_METHOD_LEVERAGE);
        model.SetTestSetSelection(0);
        model.SetSegmentSelection(0);
        model.SetNumTestSam(0);
        model.SetNumCalSam(used.GetSize());
        model.SetNumCVS(0);
        break;
    }
    if (nMethod == METHOD_MLR) {
        model.SetStartNoise(0);
    } else {
        // The simple sheet has no such box: start noise is on for a design table and off for
        // others.
        model.SetStartNoise(IsSimpleMode() ? (IsDesign() ? 1 : 0)
                                           : m_controls.GetCheck(0, IDC_STARTNOISE) != 0);
        model.SetCenteringMethod(IsSimpleMode() || m_controls.GetCheck(0, IDC_CENTER) != 0 ? MC_MEAN
                                                                                           : MC_ORIGO);
    }
}

void CAnaPCARegDlg::OnOK()
{
    const int32_t nMethod = GetMethod();
    // The notice informs and does not stop the run. An answer of true turns it off for the rest of
    // the program's run.
    m_bLeverageWarningOff = LeverageNoticeOff();
    if (!m_bLeverageWarningOff && (nMethod == METHOD_PLS1 || nMethod == METHOD_PLS2) &&
        GetValidationMethod() == VM_LEVERAGE && Dialogs().leverageNotice) {
        if (Dialogs().leverageNotice())
            LeverageNoticeOff() = true;
    }

    // A pending validation that fails keeps the sheet open.
    GotoDlgItem(SHEET_IDOK);
    if (PerformAction() == 0)
        return;

    // An empty selection of -1 becomes 0, the first size in the list. MLR has no choice of size.
    int32_t nModelSize =
        nMethod == METHOD_MLR ? 0 : std::max<int32_t>(0, m_controls.GetCurSel(0, IDC_MODELSIZE));
    if (nModelSize == MS_MINIMUM || nModelSize == MS_MICRO) {
        CDirectory* pUser = GetCurUserContextDir();
        EnsureSection(pUser, kSmartSection);
        // Preset to true, so that the question is asked when there is no user directory or no
        // stored answer.
        bool bAsk = true;
        if (pUser)
            pUser->GetDirItemBool(kSmartSection, kCreateMinimumModel, bAsk);
        if (bAsk) {
            const std::string sText =
                "You have selected a Minimum or Micro size for this model.This means you cannot open it in a "
                "Viewer, the model can only be used for prediction and/or classification.\n\nAlways create a "
                "Full or Compact model and verify it in the Viewer before creating a Minimum or Micro "
                "model.\n";
            bool bDontShow = false;
            const int a = Dialogs().smartMsgBox
                              ? Dialogs().smartMsgBox(sText, bDontShow)
                              : SheetMessage(sText, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION);
            // Saved before the answer is looked at, so that "don't show" is remembered even when
            // the user cancels.
            if (pUser)
                pUser->SetDirItemBool(kSmartSection, kCreateMinimumModel, !bDontShow);
            if (a == plat::IDCANCEL)
                return;
        }
    }

    // Made before the checks, which look for constant and missing values in the effect columns as
    // well as in the table.
    const std::unique_ptr<CFloatArray> pExt = CreateMatrixWithIntSquEffectsOnly();
    if (RunChecksUntilSettled([&] { return CheckAll(pExt.get()); }) == 0)
        return;

    // Held locally until SetCalculator takes it, so a return before that point frees it.
    std::unique_ptr<CResData> calc = CreateCalculator();
    if (!calc) {
        Info("Unable to allocate memory for analysis");
        return;
    }
    calc->Initialize();
    ApplyRawDataChoices();
    calc->GetDataSetInfo().SetRawData(*m_pRawData);

    const CSet used = GetUsedSamples();
    GiveSamplesToSchemes();
    // Full cross validation has one segment for each sample. Samples kept out during the checks
    // change that number: going from 20 to 18 used samples brings the segments to 18.
    if (m_CrossValidation.GetMethod() == SS_FULL && m_CrossValidation.GetNumberOfSegments() != used.GetSize())
        m_CrossValidation.SetNumberOfSegments(used.GetSize());

    // The casts rely on CreateCalculator having chosen the class by the same method number. A new
    // method must be added in both places.
    CModel& model = nMethod == METHOD_MLR ? static_cast<CResMLRData&>(*calc).GetModel()
                                          : static_cast<CResPxxData&>(*calc).GetModel();
    // Comes after the segment count has been corrected, because the count and the segments made
    // there are compared.
    SetModelParameters(model);
    if (nMethod >= METHOD_PCA && nMethod <= METHOD_PLS2) {
        model.SetTheoreticalMaxNumPCs(m_nComputedPCLimit);
        if (model.GetSegmentSelection() == SS_CATVAR)
            model.SetCatVarLevels(m_CrossValidation.GetCatLevelArray());
    }
    if (nMethod != METHOD_MLR) {
        // The weight summaries are read from the schemes' variable list, which therefore has to
        // match the sheet's.
        SyncSchemeLists();
        calc->SetXWeightCode(m_SchemeVarProps.GetWeightSummary(m_XSet, m_KeptOutXSet));
        if (nMethod != METHOD_PCA)
            calc->SetYWeightCode(m_SchemeVarProps.GetWeightSummary(m_YSet, m_KeptOutYSet));
    }
    SetWarningLimit(*calc);
    SetPropertyLists();
    if (IsJackKnifeOn()) {
        model.SetUseJackKnife(1);
        model.SetNumPCsInJackKnife(m_nNumPCsInJackKnife);
    }
    calc->SetModelSize(nModelSize);

    // From here on the kept-out sets hold positions within their sets.
    m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
    m_KeptOutXSet = m_XSet.MembersToIndices(m_KeptOutXSet);
    // Comes after the conversion above, since the positions refer to the X-set with its terms
    // still in it.
    if (m_XSet.HasIntSquTerms())
        RemoveTermMembers(m_XSet);
    m_KeptOutYSet = m_YSet.MembersToIndices(m_KeptOutYSet);
    const int32_t nXSize = m_XSet.GetSize(), nYSize = m_YSet.GetSize();
    // The move hands over the pointer and leaves the object where it is, so the model reference
    // above is not moved along with it.
    SetCalculator(std::move(calc));

    WriteContextDir();
    if (model.GetSegmentSelection() == SS_CATVAR) {
        // Builds the variable number from the set sizes without terms: 4 X-variables, 1 Y-variable
        // and index 0 give 4 + 1 + 1 + 0 = 6.
        m_CrossValidation.SetCategoryVar(nXSize + nYSize + 1 + m_CrossValidation.m_nCatVarIndex);
        m_CrossValidation.SaveContext(DIR_DIALOG_ANALYSIS);
    }
    FinishOk();
    if (GetValidationMethod() == VM_CROSSVAL && pAppCore)
        pAppCore->SetLastNumSegments(m_CrossValidation.GetNumberOfSegments());
}

// --- the PCA sheet --------------------------------------------------------------------------------

CPCADlg::CPCADlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage)
    : CAnaPCARegDlg(pRawData, "Principal Component Analysis", bUseDataDefaults, bSimpleMode, nSelectPage)
{
    SetMainTemplate(bSimpleMode ? 10002 : 10001);
    AddPage(10112, PAGE_SAMPLES, "Samples");
    AddPage(10110, PAGE_XVARS, "Variables");
    EnsureContextSections(DIR_PCA_ANALYSIS);
    // The method and weights mode steer the shared code: here they leave out the Y page, choose
    // the help page and lower the component maximum for the uncertainty test.
    SetMethod(METHOD_PCA);
    SetWeightsMode(1);
}

// Names the set proposed for each page. Other pages have none, so the name is cleared and false
// returned.
bool CPCADlg::GetPredefinedSetName(int32_t nKey, std::string& sName)
{
    if (nKey == PAGE_XVARS) {
        sName = "Cont Non-Design Vars";
        return true;
    }
    if (nKey == PAGE_SAMPLES) {
        sName = IsDesign() ? "Design Samples" : "All Samples";
        return true;
    }
    sName.clear();
    return false;
}

bool CPCADlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    if (set.IsEmpty() || set.IsHidden())
        return false;
    // Design variables come first in the table, so the smallest member tells whether one is
    // present. With 3 design variables, {3, 7} is refused and {4, 7} allowed.
    if (IsDesign() && nKey == PAGE_XVARS && set.GetMin() <= GetDesignVars().GetSize())
        return false;
    return true;
}

int CPCADlg::ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing)
{
    int r = CAnaPCARegDlg::ValidateKeepOut(set, keptOut, nKey, bEditing);
    // Category variables are handled when the edit is complete, not during typing. Terms follow
    // last, once the list of kept-out main variables is settled.
    if (r == 1 && nKey == PAGE_XVARS && !bEditing) {
        r = RemoveCatVariables(PAGE_XVARS, set, keptOut, true, true);
        if (r == 1)
            ExtendKeepOutWithTerms(set, PAGE_XVARS, false);
    }
    return r;
}

void CPCADlg::OnSetChanged(int32_t nKey)
{
    CAnaPCARegDlg::OnSetChanged(nKey);
    // The base class updates the limit for the samples page. PCA needs it for the variables page
    // too, since the number of used X-variables is part of the limit.
    UpdateMaxNumPCs();
}

bool CPCADlg::ReadContextDir()
{
    const CDirectory& defs = GetDataDefsDir();
    int32_t vm = 1;
    defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nValidationMethod", vm);
    // Stored as 1, 2 or 3, the numbers WriteContextDir uses; a missing or unknown value gives
    // leverage correction. The controls that depend on it are updated by OnInitDialog after this
    // method returns.
    SetValidationMethod(vm == 3 ? VM_CROSSVAL : vm == 2 ? VM_TESTSET : VM_LEVERAGE);
    if (!IsSimpleMode()) {
        int32_t n = 0;
        defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nModelSize", n);
        m_controls.SetCurSel(0, IDC_MODELSIZE, ClampStoredModelSize(n, GetLastModelSizeIndex()));
        // 20 is the start value when none is stored. UpdateMaxNumPCs later lowers a number that is
        // too large for the data.
        n = 20;
        defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nNumberOfPC", n);
        SetNumPCsValue(ClampStoredNumPCs(n));
    }
    m_TestSet.LoadContext(DIR_PCA_ANALYSIS);
    m_CrossValidation.LoadContext(DIR_PCA_ANALYSIS);
    // The result of the base call is not used. What is returned is whether the stored context came
    // from another data file.
    CAnaPCARegDlg::ReadContextDir();
    return IsContextFromOtherFile(DIR_PCA_ANALYSIS);
}

void CPCADlg::WriteContextDir()
{
    // The file name is recorded just when a run-time directory exists; the settings below are
    // saved in either case.
    if (CDirectory* pRun = GetRunTimeContextDir()) {
        EnsureSection(pRun, DIR_PCA_ANALYSIS);
        pRun->SetDirItemStr(DIR_PCA_ANALYSIS, "sFileName", m_pRawData->GetFileName());
    }
    CDirectory& defs = GetDataDefsDir();
    const int32_t vm = GetValidationMethod();
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "nValidationMethod",
                       vm == VM_CROSSVAL  ? 3
                       : vm == VM_TESTSET ? 2
                                          : 1);
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "nModelSize",
                       std::max<int32_t>(0, m_controls.GetCurSel(0, IDC_MODELSIZE)));
    // The simple sheet has no number field, and reading it would give 0, so the limit that was
    // used is stored instead.
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "nNumberOfPC",
                       IsSimpleMode() ? m_nComputedPCLimit : GetNumPCsValue());
    m_TestSet.SaveContext(DIR_PCA_ANALYSIS);
    m_CrossValidation.SaveContext(DIR_PCA_ANALYSIS);
    CAnaPCARegDlg::WriteContextDir();
}
