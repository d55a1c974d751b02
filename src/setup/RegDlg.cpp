/*
 * Sets up a regression on top of the shared PCA and regression sheet. The checked radio drives the
 * method: a click or a stored setting first checks a radio, then OnMethodChanged copies it into
 * the sheet and adapts the controls, so that order must be kept. The chosen X set in turn decides
 * which sample sets are legal and how the keep-out lists are cleaned. Choices are read from the
 * data defaults by ReadContextDir and written back by WriteContextDir with the same codes.
 */
#include "setup/RegDlg.h"
#include "setup/ViewerRecalc.h"

#include "base/Codes.h"
#include "options/PropsList.h"
#include "options/SamPropsList.h"
#include "options/VarPropsList.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "setup/AnalysisTasks.h"
#include "setup/SheetStrings.h"
#include "store/Directory.h"

#include <algorithm>

namespace {

const char* const kAllSamples = "All Samples";

} // namespace

CRegDlg::CRegDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage)
    : CAnaPCARegDlg(pRawData, "Regression", bUseDataDefaults, bSimpleMode, nSelectPage)
{
    SetWeightsMode(2);
    SetMethod(METHOD_PLS1);
    SetMainTemplate(bSimpleMode ? 10004 : 10003);
    AddPage(10112, PAGE_SAMPLES, "Samples");
    AddPage(10110, PAGE_XVARS, "X-variables");
    AddPage(10100, PAGE_YVARS, "Y-variables");
    EnsureContextSections(DIR_REG_ANALYSIS);
}

void CRegDlg::CreateMainControls()
{
    CAnaPCARegDlg::CreateMainControls();
    m_controls.Create(0, IDC_METHOD_LABEL);
    m_controls.Create(0, IDC_PLS1);
    m_controls.Create(0, IDC_PLS2);
    // Simple mode has no PCR or MLR radio, which is why ReadContextDir turns those two stored
    // methods into PLS1 there.
    if (!IsSimpleMode()) {
        m_controls.Create(0, IDC_PCR);
        m_controls.Create(0, IDC_MLR);
    }
}

// Sets the four radios together, so checking one clears the rest.
void CRegDlg::CheckMethodRadio(int32_t nMethod)
{
    m_controls.SetCheck(0, IDC_PLS1, nMethod == METHOD_PLS1 ? 1 : 0);
    m_controls.SetCheck(0, IDC_PLS2, nMethod == METHOD_PLS2 ? 1 : 0);
    m_controls.SetCheck(0, IDC_PCR, nMethod == METHOD_PCR ? 1 : 0);
    m_controls.SetCheck(0, IDC_MLR, nMethod == METHOD_MLR ? 1 : 0);
}

int32_t CRegDlg::GetSelectedMethod() const
{
    if (m_controls.GetCheck(0, IDC_PLS1) == 1)
        return METHOD_PLS1;
    if (m_controls.GetCheck(0, IDC_PLS2) == 1)
        return METHOD_PLS2;
    if (m_controls.GetCheck(0, IDC_PCR) == 1)
        return METHOD_PCR;
    if (m_controls.GetCheck(0, IDC_MLR) == 1)
        return METHOD_MLR;
    // Callers test for a value above 0, so with no radio checked the sheet keeps the method it
    // had.
    return -1;
}

bool CRegDlg::OnInitDialog()
{
    const bool r = CAnaPCARegDlg::OnInitDialog();
    // The base class can end the dialog during its own start-up; the method controls are then left
    // alone.
    if (IsEnded())
        return r;
    // Mixture tables offer PLS only. A stored PCR or MLR is replaced by PLS1, and the radio is
    // checked before OnMethodChanged because that method reads the radio back.
    if (IsMixtureFileType()) {
        m_controls.Enable(0, IDC_PCR, false);
        m_controls.Enable(0, IDC_MLR, false);
        if (GetMethod() == METHOD_PCR || GetMethod() == METHOD_MLR) {
            SetMethod(METHOD_PLS1);
            CheckMethodRadio(METHOD_PLS1);
            OnMethodChanged();
        }
    }
    CheckMethodRadio(GetMethod());
    return r;
}

void CRegDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == 0 && nNotify == SN_CLICKED &&
        (nId == IDC_PLS1 || nId == IDC_PLS2 || nId == IDC_PCR || nId == IDC_MLR)) {
        // The radio must be checked first: OnMethodChanged takes the method from it, not from nId.
        CheckMethodRadio(nId == IDC_PLS1   ? METHOD_PLS1
                         : nId == IDC_PLS2 ? METHOD_PLS2
                         : nId == IDC_PCR  ? METHOD_PCR
                                           : METHOD_MLR);
        OnMethodChanged();
        return;
    }
    CAnaPCARegDlg::OnCommand(nPage, nId, nNotify);
}

void CRegDlg::OnMethodChanged()
{
    const int32_t m = GetSelectedMethod();
    if (m > 0)
        SetMethod(m);
    UpdateMethodControls(GetActivePageId());
    UpdateFrozenSamples();
    // MLR has its component field disabled, so the maximum is refreshed for the other methods
    // only.
    if (GetMethod() != METHOD_MLR)
        UpdateMaxNumPCs();
}

// Brings the main page, and the weights of the variable page nKey, in line with the method. It
// runs on a method change and on each page activation, so both branches set every control they
// share and can be repeated without harm.
void CRegDlg::UpdateMethodControls(int32_t nKey)
{
    const bool bMLR = GetMethod() == METHOD_MLR;
    if (bMLR) {
        m_controls.Enable(0, IDC_NUM_PCS, false);
        m_controls.Enable(0, IDC_NUMPCS_LABEL, false);
        // The size list falls back to its first entry under MLR, and WriteContextDir later stores
        // that entry.
        m_controls.SetCurSel(0, IDC_MODELSIZE, 0);
        m_controls.Enable(0, IDC_MODELSIZE_LABEL, false);
        m_controls.Enable(0, IDC_MODELSIZE, false);
        m_controls.SetText(0, IDC_CROSSVAL, "Full C&ross Validation");
        m_controls.Enable(0, IDC_CV_SETUP, false);
        m_controls.Show(0, IDC_CENTER, false);
        m_controls.Enable(0, IDC_STARTNOISE, false);
        SetMLRRestrictions(true);
    } else {
        SetMLRRestrictions(false);
        UpdateMaxNumPCs();
        m_controls.Enable(0, IDC_NUMPCS_LABEL, true);
        m_controls.Enable(0, IDC_MODELSIZE_LABEL, true);
        m_controls.Enable(0, IDC_MODELSIZE, true);
        m_controls.SetText(0, IDC_CROSSVAL, "C&ross Validation");
        // Leaving MLR does not simply enable the set-up button again; it stays off unless cross
        // validation is the chosen method.
        m_controls.Enable(0, IDC_CV_SETUP, GetValidationMethod() == VM_CROSSVAL);
        m_controls.Show(0, IDC_CENTER, true);
        m_controls.Enable(0, IDC_STARTNOISE, true);
    }
    IsJackKnifeOn();
    // Only the page passed in is updated, and only once loaded. The other variable page catches up
    // when OnActivatePage passes its key.
    if ((nKey == PAGE_XVARS || nKey == PAGE_YVARS) && IsPageLoaded(nKey)) {
        m_controls.Enable(nKey, IDC_WEIGHTS, !bMLR);
        UpdateWeightSummary(nKey);
    }
}

void CRegDlg::OnActivatePage(int32_t nKey, bool bFirst)
{
    CAnaPCARegDlg::OnActivatePage(nKey, bFirst);
    UpdateMethodControls(nKey);
}

bool CRegDlg::GetPredefinedSetName(int32_t nKey, std::string& sName)
{
    if (nKey == PAGE_SAMPLES) {
        sName = kAllSamples;
        return true;
    }
    sName.clear();
    return false;
}

// Decides whether a set may be offered on a page. Tables without a design accept any set that is
// neither empty nor hidden.
bool CRegDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    if (set.IsEmpty() || set.IsHidden())
        return false;
    if (!IsDesign())
        return true;
    // The tests below rely on design variables having the lowest numbers. With 4 design variables,
    // a set starting at variable 5 passes and one containing variable 3 does not.
    const int32_t nDesign = GetDesignVars().GetSize();
    if (nKey == PAGE_XVARS) {
        // The design variables themselves can serve as X unless one of them is a multi-level
        // category variable.
        if (IsDesignVarSet(set, false))
            return GetDesignVars().IsEmpty() ||
                   CSet::Intersection(GetDesignVars(), GetMultiLevelCategoryVars()).IsEmpty();
        return set.GetMin() > nDesign;
    }
    if (nKey == PAGE_YVARS)
        return set.GetMin() > nDesign;
    // With the design variables as X, only these three sample sets are legal. The answer depends
    // on m_XSet, so OnSetChanged has to refill the sample list when X changes.
    if (nKey == PAGE_SAMPLES && IsDesignVarSet(m_XSet, false)) {
        const std::string& s = set.GetSetName();
        return s == "Cube Samples" || s == "Design Samples" || s == kAllSamples;
    }
    return true;
}

int CRegDlg::ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing)
{
    int r = CAnaPCARegDlg::ValidateKeepOut(set, keptOut, nKey, bEditing);
    // The checks below can ask the user questions, so they wait until editing is over; a refusal
    // by the base class is passed on.
    if (r != 1 || bEditing)
        return r;
    if (nKey == PAGE_XVARS) {
        r = RemoveCatVariables(PAGE_XVARS, set, keptOut, !IsDesignVarSet(m_XSet, false), true);
    } else if (nKey == PAGE_YVARS) {
        r = RemoveCatVariables(PAGE_YVARS, set, keptOut, !IsDesignVarSet(m_YSet, false), false);
    } else if (nKey == PAGE_SAMPLES && IsDesign() && IsDesignVarSet(m_XSet, false) &&
               GetMethod() != METHOD_MLR) {
        // On a design with the design variables as X, cube samples must stay in for the methods
        // other than MLR. The user either agrees to take them off the keep-out list or cancels,
        // which returns 0 and leaves the list unchanged.
        CSet cubes;
        std::vector<int32_t> members;
        keptOut.FillArray(members);
        for (int32_t s : members) {
            const CSamProps* p = SamPropsAt(m_SamProps, s);
            if (p && p->GetSampleType() == DPT_CUBE)
                cubes.Add(s);
        }
        if (!cubes.IsEmpty()) {
            std::string sText =
                "Keeping out cube samples is not supported in this version of %s.\n\nThe following "
                "cube samples will be removed from the keep out list:\n    %s";
            // Each call replaces the first placeholder still left, so the two lines must stay in
            // this order.
            sText.replace(sText.find("%s"), 2, "Veltrane");
            sText.replace(sText.find("%s"), 2, ConvertToIndexInterval(set, cubes));
            if (SheetMessage(sText, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
                return 0;
            keptOut -= cubes;
            MarkKeepOutEditChanged(PAGE_SAMPLES);
            RefreshKeepOutEdit(PAGE_SAMPLES);
        }
    }
    if (r == 1 && IsDesign() && nKey == PAGE_XVARS)
        KeepMainVariablesIn();
    // Terms are added last, so that they follow the main variables still kept out after the steps
    // above.
    if (r == 1 && nKey == PAGE_XVARS)
        ExtendKeepOutWithTerms(set, PAGE_XVARS, false);
    return r;
}

// A new X set can make the chosen sample set illegal, so the sample list is rebuilt through
// IsSetAllowed and the old choice is looked up again by name.
void CRegDlg::OnSetChanged(int32_t nKey)
{
    CAnaPCARegDlg::OnSetChanged(nKey);
    if (nKey == PAGE_XVARS && IsPageLoaded(PAGE_SAMPLES)) {
        // The name has to be saved before the list is emptied.
        const std::string sOld = m_controls.GetCurSelName(PAGE_SAMPLES, IDC_SET_COMBO);
        m_controls.ResetContent(PAGE_SAMPLES, IDC_SET_COMBO);
        m_controls.SetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "");
        FillSamplePage(PAGE_SAMPLES, true);
        bool bFound = false;
        const SControlState* pCombo = m_controls.Get(PAGE_SAMPLES, IDC_SET_COMBO);
        if (pCombo) {
            for (size_t i = 0; i < pCombo->items.size(); ++i) {
                const std::string& t = pCombo->items[i].sText;
                // List entries carry the set name up to the first bar, so an entry "All Samples|x"
                // matches "All Samples". An entry without a bar is compared whole.
                if (t.substr(0, t.find('|')) == sOld) {
                    m_controls.SetCurSel(PAGE_SAMPLES, IDC_SET_COMBO, static_cast<int32_t>(i));
                    bFound = true;
                    break;
                }
            }
        }
        if (!bFound && !sOld.empty())
            SheetMessage(
                "Selecting this x-variable set will make the selected sample set illegal.\nUsing the "
                "default sample set.",
                plat::MB_OK | plat::MB_ICONINFORMATION);
        // Applies the entry now selected, whether it is the old set or the default.
        ApplySetSelection(PAGE_SAMPLES, false);
    }
    if (GetMethod() != METHOD_MLR)
        UpdateMaxNumPCs();
}

// Restores the stored choices. Each default is set before its read and stays if the item is
// absent. The result tells whether the stored context came from another file.
bool CRegDlg::ReadContextDir()
{
    const CDirectory& defs = GetDataDefsDir();
    int32_t m = 3;
    defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nRegressionMethod", m);
    // A stored number outside the known methods falls back to PLS1.
    if (m < METHOD_PCR || m > METHOD_MLR)
        m = METHOD_PLS1;
    if (IsSimpleMode() && m != METHOD_PLS2)
        m = METHOD_PLS1;
    SetMethod(m);
    CheckMethodRadio(m);
    int32_t vm = m == METHOD_MLR ? 3 : 1;
    defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nValidationMethod", vm);
    // Stored codes are 3 for cross validation and 2 for a test set. Anything else means leverage,
    // except under MLR, which gets cross validation instead.
    if (vm == 3)
        SetValidationMethod(VM_CROSSVAL);
    else if (vm == 2)
        SetValidationMethod(VM_TESTSET);
    else
        SetValidationMethod(m == METHOD_MLR ? VM_CROSSVAL : VM_LEVERAGE);
    if (!IsSimpleMode()) {
        int32_t n = 0;
        defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nModelSize", n);
        m_controls.SetCurSel(0, IDC_MODELSIZE, ClampStoredModelSize(n, GetLastModelSizeIndex()));
        n = 20;
        defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nNumberOfPC", n);
        SetNumPCsValue(ClampStoredNumPCs(n));
    } else {
        // Simple mode keeps the stored number aside, so that WriteContextDir can put it back
        // instead of a value from the sheet.
        int32_t n = 20;
        defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "nNumberOfPC", n);
        m_nStoredNumPCs = ClampStoredNumPCs(n);
    }
    m_TestSet.LoadContext(DIR_REG_ANALYSIS);
    m_CrossValidation.LoadContext(DIR_REG_ANALYSIS);
    CAnaPCARegDlg::ReadContextDir();
    const bool bOther = IsContextFromOtherFile(DIR_REG_ANALYSIS);
    // Comes after the radio, validation method and sizes are restored, since it adapts the
    // controls to them.
    OnMethodChanged();
    return bOther;
}

void CRegDlg::WriteContextDir()
{
    // The run-time context can be absent; the defaults below are written either way.
    if (CDirectory* pRun = GetRunTimeContextDir()) {
        if (!pRun->DirectoryExists(DIR_REG_ANALYSIS))
            pRun->CreateDirectory(DIR_REG_ANALYSIS);
        pRun->SetDirItemStr(DIR_REG_ANALYSIS, "sFileName", m_pRawData->GetFileName());
    }
    CDirectory& defs = GetDataDefsDir();
    const int32_t m = GetSelectedMethod();
    if (m > 0)
        SetMethod(m);
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "nRegressionMethod", GetMethod());
    const int32_t vm = GetValidationMethod();
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "nValidationMethod",
                       vm == VM_CROSSVAL  ? 3
                       : vm == VM_TESTSET ? 2
                                          : 1);
    // A list without a selection is stored as entry 0, never as a negative index.
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "nModelSize",
                       std::max<int32_t>(0, m_controls.GetCurSel(0, IDC_MODELSIZE)));
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "nNumberOfPC",
                       IsSimpleMode() ? m_nStoredNumPCs : GetNumPCsValue());
    m_TestSet.SaveContext(DIR_REG_ANALYSIS);
    CAnaPCARegDlg::WriteContextDir();
    m_CrossValidation.SaveContext(DIR_REG_ANALYSIS);
}

// The factories run later, once per task. Each sheet keeps a pointer to the table, which must
// outlive it.
void RegisterPCARegSheets()
{
    SetPcaSheetFactory([](CRawData& table) -> std::unique_ptr<CAnaDlgs> {
        return std::make_unique<CPCADlg>(&table, false, false, 0);
    });
    SetRegressionSheetFactory([](CRawData& table) -> std::unique_ptr<CAnaDlgs> {
        return std::make_unique<CRegDlg>(&table, false, false, 0);
    });
    RegisterViewerRecalc();
}
