/*
 * Sets up an analysis of effects on a design table and creates its calculator. The constructor
 * works out whether all design variables have two levels, and that flag later decides both the
 * sample set offered and the calculator class. OnOK repeats CheckAll until it settles: a pass
 * deals with one finding, since keeping members out changes the sets the next test has to look at.
 * RegisterEffectsSheet ties the sheet to its Task command and turns away tables of other types.
 */
#include "setup/AoEDlg.h"

#include "base/Assert.h"
#include "calc/ResAoE2LCalc.h"
#include "calc/ResAoENLCalc.h"
#include "datatable/RawDesignData.h"
#include "design/Generators.h"
#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "platform/UserHooks.h"
#include "sets/SetTypes.h"
#include "setup/AnalysisTasks.h"
#include "setup/PreAnalysisScans.h"
#include "setup/SheetStrings.h"
#include "setup/SheetVectors.h"
#include "store/Directory.h"

namespace {

int Info(const std::string& s)
{
    return SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

} // namespace

CAoEDlg::CAoEDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage)
    : CAnaRSAoEDlg(pRawData, "Analysis of Effects", bUseDataDefaults, bSimpleMode, nSelectPage)
{
    VCHECK_EXPR(IsDesign(), "m_pRawData->IsDesignDataSet()", "CAoEDlg::CAoEDlg-1");
    SetWeightsMode(4);
    SetMainTemplate(bSimpleMode ? 10007 : 10006);
    AddDesignPages(10103, 10104);
    EnsureContextSections(DIR_AOE_ANALYSIS);
    // Starts true only when there are design variables; a single one without properties or with
    // another level type clears it. Variables 1 to 3 with a three-level variable 2 thus give
    // false.
    m_bTwoLevel = !GetDesignVars().IsEmpty();
    std::vector<int32_t> design;
    GetDesignVars().FillArray(design);
    for (const int32_t v : design)
        if (const CVarProps* p = m_VarProps.GetVarProps(v); !p || p->GetVarLevelType() != VL_TWO_LEVEL)
            m_bTwoLevel = false;
}

CAoEDlg::~CAoEDlg() = default;

bool CAoEDlg::OnInitDialog()
{
    ReadContextDir();
    if (CAnaRSAoEDlg::OnInitDialog())
        return true;
    SetHelpId(IsSimpleMode() ? 10007 : 10006);
    GotoPageControl(IDC_SET_COMBO, PAGE_SAMPLES);
    return false;
}

void CAoEDlg::ReadContextDir()
{
    m_nEffects = 2;
    if (!IsSimpleMode()) {
        // Read into a local so that a stored value other than 1 or 2 can't reach m_nEffects; the
        // default 2 then stands. Simple mode doesn't look at the stored value.
        int32_t n = 2;
        if (GetDataDefsDir().GetDirItemInt(DIR_DIALOG_ANALYSIS, "nEffects", n) && (n == 1 || n == 2))
            m_nEffects = n;
    }
    if (GetFileTypeCode() == 1001) {
        const auto* pDesign = dynamic_cast<const CRawDesignData*>(m_pRawData);
        std::unique_ptr<CGeneratorSet> gens =
            pDesign ? CreateGeneratorSet(pDesign->GetGenerators()) : nullptr;
        if (VCHECK_EXPR(gens && gens->GetCount() > 0, "pGeneratorSet->GetCount() > 0",
                        "CAoEDlg::ReadContextDir-1")) {
            // A shortest word of three letters, as in I = ABC, means that a main effect can't be
            // told apart from a two-factor interaction (A from BC). The choice then becomes 1,
            // overriding the stored one.
            if (gens->CreateDefRelationSet()->GetMinLength() == 3)
                m_nEffects = 1;
        }
    }
    IsContextFromOtherFile(DIR_AOE_ANALYSIS);
}

void CAoEDlg::WriteContextDir()
{
    RememberContextFile(DIR_AOE_ANALYSIS, m_pRawData->GetFileName());
    GetDataDefsDir().SetDirItemInt(DIR_DIALOG_ANALYSIS, "nEffects", m_nEffects);
}

void CAoEDlg::OnInitPage(int32_t nKey)
{
    InitDesignPage(nKey, true);
}

bool CAoEDlg::GetPredefinedSetName(int32_t nKey, std::string& sName)
{
    switch (nKey) {
    case PAGE_XVARS:
        sName = SetTypeDisplayName(SET_DESIGNVARS);
        return true;
    case PAGE_YVARS:
        sName = SetTypeDisplayName(SET_CONTNONDESVARS);
        return true;
    case PAGE_SAMPLES:
        // Has to pick the same set type as IsSetAllowed does for this page, which compares by this
        // very name; if they differed, the predefined set would be refused.
        sName = SetTypeDisplayName(m_bTwoLevel ? SET_CUBECENTER : SET_DESIGNSAMS);
        return true;
    case PAGE_REFSAMPLES:
        sName = SetTypeDisplayName(SET_REFERENCESAMS);
        return true;
    default:
        sName.clear();
        return false;
    }
}

bool CAoEDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    // Comes before the page rules, so GetMin below is asked only of sets that have members.
    if (set.IsEmpty() || set.IsHidden())
        return false;
    switch (nKey) {
    case PAGE_XVARS:
        return IsDesignVarSet(set, true);
    case PAGE_YVARS:
        // The lowest member decides: with 3 design variables, 4-7 is allowed and 3-7 is not.
        return set.GetMin() > GetNumDesignVars();
    case PAGE_SAMPLES:
        return set.GetSetName() == SetTypeDisplayName(m_bTwoLevel ? SET_CUBECENTER : SET_DESIGNSAMS);
    case PAGE_REFSAMPLES:
        return set.GetSetName() == SetTypeDisplayName(SET_REFERENCESAMS);
    default:
        return true;
    }
}

int CAoEDlg::ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing)
{
    // The x page skips the base class check and relies on the term handling at the end.
    int r = nKey == PAGE_XVARS ? 1 : CAnaDlgs::ValidateKeepOut(set, keptOut, nKey, bEditing);
    // These checks can ask or tell the user something, so they wait until editing is over. On the
    // y page the conflict check runs only if the category check passed.
    if (r == 1 && !bEditing) {
        if (nKey == PAGE_YVARS) {
            r = RemoveCatVariables(PAGE_YVARS, set, m_KeptOutYSet, true, false);
            if (r == 1 &&
                !KeepOutConflictingYVars(
                    set, IsSimpleMode(),
                    IsSimpleMode()
                        ? "Only response variables can be in the selected variable set.\n\nThe following "
                          "conflicting variables will be kept out:\n    %s"
                        : "Only response and uncontrolled variables can be in the selected \n variable "
                          "set.\n\nThe following conflicting variables will be kept out:\n    %s"))
                r = 0;
        } else if (nKey == PAGE_SAMPLES &&
                   !RefuseKeptOut(set, GetCubeSamples(),
                                  "Keeping out cube samples is not supported in this version of %s.\n\nThe "
                                  "following cube samples will be removed from the keep out list:\n    %s")) {
            r = 0;
        }
    }
    // Unlike the checks above, this part also runs while editing, and it doesn't alter the answer.
    if (r == 1 && nKey == PAGE_XVARS) {
        KeepMainVariablesIn();
        ExtendKeepOutWithTerms(set, PAGE_XVARS, false);
    }
    return r;
}

void CAoEDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == 0 && nId == IDC_WARNING_LIMITS && nNotify == SN_CLICKED) {
        OnWarningLimits(0x1280);
        return;
    }
    CAnaRSAoEDlg::OnCommand(nPage, nId, nNotify);
}

int CAoEDlg::CheckAll()
{
    // The marks are cleared at the start so that those found at the end come from this pass alone.
    ClearKeepOutEditChanged(PAGE_YVARS);
    ClearKeepOutEditChanged(PAGE_SAMPLES);
    bool bRefChanged = false;
    // Every return below goes through this, so the keep-out edits catch up with the sets even when
    // the pass ends in a refusal. bRefChanged is captured by reference and read at that moment.
    const auto refresh = [&](int r) {
        RefreshKeepOutEdit(PAGE_YVARS);
        RefreshKeepOutEdit(PAGE_SAMPLES);
        if (bRefChanged)
            RefreshRefKeepOut();
        return r;
    };
    if (!CheckDesignSets())
        return refresh(0);
    const auto [usedSam, usedRef, usedX, usedY] = UsedDesignSets();
    const CSet allUsed = usedSam + usedRef;
    const CSheetVectors src(*this);
    CSet found;
    // Variables come before samples: a y-variable without any data would otherwise make every used
    // sample count as incomplete, and the samples would be kept out instead of the variable.
    if (setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedY, found, &allUsed))
        return refresh(KeepOutAllMissingVars(PAGE_YVARS, found));
    if (HasRefSamples() &&
        setup::FindMissingVectors(src, setup::AXIS_SAMPLES, false, usedRef, found, &usedY)) {
        bRefChanged = true;
        return refresh(KeepOutMissingRefSamples("AoE", found));
    }
    if (setup::FindMissingVectors(src, setup::AXIS_SAMPLES, false, usedSam, found, &usedY)) {
        // Cube samples can't be kept out (ValidateKeepOut refuses it), so the y-variables with
        // gaps in them are offered instead. If samples 2 and 12 have gaps and only 2 is a cube
        // sample, this pass asks about the variables missing in 2; sample 12 is left to a later
        // pass.
        const CSet cubes = CSet::Intersection(found, GetCubeSamples());
        if (!cubes.IsEmpty()) {
            CSet vars;
            setup::GetMissingInSamples(src, cubes, vars, usedY);
            return refresh(
                AskToKeepOut(PAGE_YVARS,
                             "Some of the selected cube samples contain missing data.\nAoE cannot handle "
                             "missing data.\n\nThe following corresponding y-variables will be kept "
                             "out:\n    %s.",
                             m_KeptOutYSet, vars));
        }
        return refresh(KeepOutMissingSamples("AoE", found));
    }
    // Too few samples for the model is refused here, before a calculator exists.
    if (usedSam.GetSize() < usedX.GetSize() + 1) {
        // With 4 x-variables, 4 samples are refused and 5 are enough.
        Info("Number of selected samples (=" + std::to_string(usedSam.GetSize()) +
             ") must be at least the number of selected x-variables + 1 (=" +
             std::to_string(usedX.GetSize() + 1) + ").");
        return refresh(0);
    }
    return refresh(1);
}

void CAoEDlg::OnOK()
{
    GotoDlgItem(SHEET_IDOK);
    if (!OkChecksPass([&] { return CheckAll(); }))
        return;
    std::unique_ptr<CResData> calc;
    if (m_bTwoLevel)
        calc = std::make_unique<CResAoE2LCalc>();
    else
        calc = std::make_unique<CResAoENLCalc>();
    calc->Initialize();
    // A cast to a reference throws std::bad_cast on a mismatch instead of giving null, so both
    // calculator classes must derive from CResAnOfEffData.
    auto& aoe = dynamic_cast<CResAnOfEffData&>(*calc);
    aoe.SetIsTwoLevelDesign(m_bTwoLevel);
    // Follows the terms actually present in the chosen x set, not the remembered m_nEffects.
    aoe.SetAnalysedEffects(m_XSet.HasIntSquTerms() ? 3 : 1);
    aoe.SetNumPCs(0);
    aoe.SetIncludeRefSamsInPCA(false);
    // Ownership leaves here, so `aoe` must not be used after this call; settings belong above it.
    FinishDesignOk(std::move(calc));
}

void RegisterEffectsSheet()
{
    CStdEditorDoc::SetAnalysisTask(ID_TASK_ANALYSISOFEFFECTS, [](CStdEditorDoc& doc) {
        const CRawData* pRaw = doc.GetRawData();
        if (!VCHECK_EXPR(pRaw != nullptr, "m_pRawData != NULL", "CStdEditorDoc::OnTaskAnalysisofeffects-1"))
            return;
        const int32_t c = pRaw->GetFileTypeCode();
        // Tested before a sheet is built, because the CAoEDlg constructor asserts a design table.
        // Code 1007 goes on, 1008 gets the message.
        if (!((c >= 1001 && c <= 1007) || (c >= 1060 && c <= 1063))) {
            Info("Analysis of Effects can't be run on a non-design data table");
            return;
        }
        // The factory is made on the spot instead of being stored like those of the other tasks,
        // so this command doesn't depend on RefreshTaskRunners.
        RunTwoWayAnalysisTask(doc, [](CRawData& table) -> std::unique_ptr<CAnaDlgs> {
            return std::make_unique<CAoEDlg>(&table, false, false, 0);
        });
    });
}
