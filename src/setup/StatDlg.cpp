/*
 * Takes the set-up of descriptive statistics from its first display to a filled calculator.
 * OnInitDialog reads the sub-group variables, loads the variables page and then shows the samples
 * page. OnOK lets CheckAll decide through OkChecksPass, then builds a CResStatsCalc from the
 * sheet's choices and hands it over with SetCalculator. m_SubGroupVars is the shared state: the
 * count texts, the sub-group dialog, the stored defaults and the calculator's flag all work from
 * it.
 */
#include "setup/StatDlg.h"

#include "base/Assert.h"
#include "calc/ResStatsCalc.h"
#include "calc/SampleGroupInfo.h"
#include "datatable/RawDesignData.h"
#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "options/SubGroupEngine.h"
#include "platform/UserHooks.h"
#include "setup/AnalysisTasks.h"
#include "setup/PreAnalysisScans.h"
#include "setup/SheetStrings.h"
#include "setup/SheetVectors.h"
#include "store/Directory.h"

namespace {

const int32_t kSubGroupControls[] = {IDC_SUBGROUPS_LABEL, IDC_VARIABLES_LABEL, IDC_GROUPS_LABEL,
                                     IDC_DEFINE_GROUPS,   IDC_SUBGROUP_VARS,   IDC_SUBGROUP_COUNT};

} // namespace

CStatDlg::CStatDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage)
    : CAnaDlgs(pRawData, "Statistics", bUseDataDefaults, bSimpleMode, nSelectPage)
{
    SetWeightsMode(3);
    SetMainTemplate(10023);
    AddPage(10101, PAGE_SAMPLES, "Samples");
    AddPage(10102, PAGE_XVARS, "Variables");
    EnsureContextSections(DIR_STAT_ANALYSIS);
}

CStatDlg::~CStatDlg() = default;

bool CStatDlg::OnInitDialog()
{
    // After a refusal none of the set-up below runs; true says that this sheet set no initial
    // focus, false at the end that it did.
    if (RefuseTooFewNonDesignVars(1))
        return true;
    CAnaDlgs::OnInitDialog();
    SetHelpId(10005);
    m_controls.Create(0, IDC_CROSS_CORRELATION);
    // Read before the samples page is activated below, because OnInitPage prints its counts from
    // m_SubGroupVars.
    ReadContextDir();
    LoadPage(PAGE_XVARS);
    SetActivePage(PAGE_SAMPLES);
    UpdateCrossCorrelation();
    GotoPageControl(IDC_SET_COMBO, PAGE_SAMPLES);
    return false;
}

void CStatDlg::OnInitPage(int32_t nKey)
{
    if (nKey == PAGE_SAMPLES) {
        m_controls.Create(nKey, IDC_SUBGROUPS_LABEL).sText = "Subgroups:";
        m_controls.Create(nKey, IDC_VARIABLES_LABEL).sText = "Variables,";
        m_controls.Create(nKey, IDC_GROUPS_LABEL).sText = "Groups";
        m_controls.Create(nKey, IDC_DEFINE_GROUPS);
        m_controls.Create(nKey, IDC_SUBGROUP_VARS).sText = "0";
        m_controls.Create(nKey, IDC_SUBGROUP_COUNT).sText = "0";
        // With fewer than two levelled variables the whole group of controls is disabled;
        // otherwise the "0" texts give way to counts of the current set.
        if (GetLevelledVars().GetSize() < 2)
            for (const int32_t id : kSubGroupControls)
                m_controls.Enable(nKey, id, false);
        else
            UpdateSubgroupCounts();
    }
    CAnaDlgs::OnInitPage(nKey);
}

bool CStatDlg::GetPredefinedSetName(int32_t nKey, std::string& sName)
{
    if (nKey == PAGE_XVARS) {
        sName = "Cont Non-Design Vars";
        return true;
    }
    if (nKey == PAGE_SAMPLES) {
        sName = "All Samples";
        return true;
    }
    sName.clear();
    return false;
}

bool CStatDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    if (set.IsEmpty() || set.IsHidden())
        return false;
    // On a design table, a set for a key below 4 must begin above the number of design variables:
    // with three of them, 4-9 is allowed and 3-9 is not.
    if (IsDesign() && nKey < 4)
        return set.GetMin() > GetDesignVars().GetSize();
    return true;
}

int CStatDlg::ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing)
{
    int r = CAnaDlgs::ValidateKeepOut(set, keptOut, nKey, bEditing);
    // The final checks keep the category variables out of the sheet's own keep-out list, so that
    // the check of an emptied selection and the refreshed edit see them.
    if (r == 1 && nKey == PAGE_XVARS && !bEditing)
        r = RemoveCatVariables(PAGE_XVARS, set, m_KeptOutXSet, true, false);
    return r;
}

void CStatDlg::OnSetChanged(int32_t nKey)
{
    if (nKey == PAGE_XVARS)
        UpdateCrossCorrelation();
}

void CStatDlg::UpdateCrossCorrelation()
{
    // Runs again whenever the X set changes, so it replaces a tick the user made earlier.
    m_controls.SetCheck(0, IDC_CROSS_CORRELATION, m_XSet.GetSpectraFlag() == 1 ? 0 : 1);
}

void CStatDlg::ReadContextDir()
{
    if (UseDataDefaults()) {
        std::string s;
        // The text is tested with IsValid before a CSet is built from it; a missing or invalid
        // entry gives an empty set.
        if (GetDataDefsDir().GetDirItemStr(DIR_DIALOG_ANALYSIS, "sGroupVars", s) && CSet::IsValid(s))
            // Only variables that can form sub-groups now are taken from the stored text.
            m_SubGroupVars = CSet::Intersection(CSet(s), GetLevelledVars());
        else
            m_SubGroupVars = CSet();
        UpdateSubgroupCounts();
    }
    IsContextFromOtherFile(DIR_STAT_ANALYSIS);
}

void CStatDlg::WriteContextDir()
{
    GetDataDefsDir().SetDirItemStr(DIR_DIALOG_ANALYSIS, "sGroupVars", m_SubGroupVars.GetIntervalString(-1));
    RememberContextFile(DIR_STAT_ANALYSIS, m_pRawData->GetFileName());
}

void CStatDlg::UpdateSubgroupCounts()
{
    m_controls.SetText(PAGE_SAMPLES, IDC_SUBGROUP_VARS, std::to_string(m_SubGroupVars.GetSize()));
    m_controls.SetText(PAGE_SAMPLES, IDC_SUBGROUP_COUNT,
                       std::to_string(m_VarProps.GetNumberOfSubGroups(m_SubGroupVars, m_pRawData)));
}

void CStatDlg::OnDefineGroups()
{
    if (!VCHECK_EXPR(!m_XSet.IsEmpty(), "!m_XVarSet.IsEmpty()", "CStatDlg::OnDefineGroups-1"))
        return;
    opt::CSubGroupEngine engine;
    const CSet candidates = GetLevelledVars();
    // The engine gets pointers to m_SubGroupVars and m_VarProps, and nothing is copied back here:
    // after OK the counts are simply recomputed from those two members.
    if (!engine.Initialize(&candidates, &m_SubGroupVars, m_pRawData, &m_VarProps, true))
        return;
    if (opt::RunSubGroupDialog(engine) == plat::IDOK)
        UpdateSubgroupCounts();
}

void CStatDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == PAGE_SAMPLES && nId == IDC_DEFINE_GROUPS && nNotify == SN_CLICKED) {
        // A keep-out edit waiting for its check decides first.
        if (PerformAction() != 0)
            OnDefineGroups();
        return;
    }
    CAnaDlgs::OnCommand(nPage, nId, nNotify);
}

int CStatDlg::CheckAll()
{
    int r = 0;
    if (CheckXAndSampleSets()) {
        // The search covers only what is still in use: variables 1-5 with 2 kept out leave 1 and
        // 3-5.
        const CSet usedSam = m_SamSet - m_KeptOutSamSet;
        const CSet usedX = m_XSet - m_KeptOutXSet;
        const CSheetVectors src(*this);
        CSet found;
        // Samples are searched before variables, and one call asks about one axis at most. The
        // answer 1 is given only when neither search finds anything.
        if (setup::FindMissingVectors(src, setup::AXIS_SAMPLES, true, usedSam, found, &usedX))
            r = AskToKeepOut(PAGE_SAMPLES,
                             "The selected sample set contains samples with all values missing.\n\n The "
                             "following samples will be kept out:\n    %s",
                             m_KeptOutSamSet, found);
        else if (setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedX, found, &usedSam))
            r = AskToKeepOut(PAGE_XVARS,
                             "The selected x-variable set contains variables with all values missing.\n\nThe "
                             "following variables will be kept out:\n    %s",
                             m_KeptOutXSet, found);
        else
            r = 1;
    }
    // Both edits are refreshed whatever the answer, even 0, because the checks above can change
    // the kept-out lists.
    RefreshKeepOutEdit(PAGE_XVARS);
    RefreshKeepOutEdit(PAGE_SAMPLES);
    return r;
}

void CStatDlg::OnOK()
{
    // Takes the focus off an edit that may still be waiting for its check.
    GotoDlgItem(SHEET_IDOK);
    if (!OkChecksPass([&] { return CheckAll(); }))
        return;

    auto calc = std::make_unique<CResStatsCalc>();
    calc->Initialize();
    ApplyRawDataChoices();
    // One variable alone forms no sub-groups: a set holding only variable 4 is emptied and the
    // flag becomes 0, while 4 and 6 together give 1.
    if (m_SubGroupVars.GetSize() < 2) {
        m_SubGroupVars = CSet();
        calc->SetSubgroupFlag(0);
    } else {
        calc->SetSubgroupFlag(1);
    }
    // Must follow the step above, so that a dropped single variable is not marked as a sub-group
    // variable.
    m_VarProps.SetVarNoInSubGroup(m_SubGroupVars, true);

    // The groups as the calculator counts them: over the table's level variables.
    CSampleGroupInfo::CVarPropsPtrList levelVars;
    // Table variables are numbered from 1. The list owns its entries, so each is a copy, made
    // after the sub-group marks were set in m_VarProps. A real-valued variable is taken only when
    // it is a designed one.
    for (int32_t v = 1; v <= GetNumTableVars(); ++v)
        if (const CVarProps* p = m_VarProps.GetVarProps(v);
            p && (p->GetVarLevelType() != VL_REAL_VALUE || p->IsDesignedVar()))
            levelVars.push_back(std::make_unique<CVarProps>(*p));
    const CSampleGroupInfo groups(&levelVars, m_pRawData, nullptr);
    calc->SetNumGroups(groups.CalcNumMainGroups() + groups.CalcNumSubgroups() + NUM_PREDEFINED_GROUPS);
    calc->SetReserved1(0);
    calc->SetCrossCorrelation(m_controls.GetCheck(0, IDC_CROSS_CORRELATION) != 0);
    SetPropertyLists();
    SetCalculator(std::move(calc));

    // CheckAll subtracts the kept-out lists from the selected sets as member numbers, so this
    // conversion has to wait until no check will run again. Converting twice would treat positions
    // as members.
    m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
    m_KeptOutXSet = m_XSet.MembersToIndices(m_KeptOutXSet);
    m_KeptOutYSet = CSet();
    WriteContextDir();
    FinishOk();
}

void RegisterStatisticsSheet()
{
    CStdEditorDoc::SetAnalysisTask(ID_TASK_STATISTICS, [](CStdEditorDoc& doc) {
        // The task runner supplies the table; the sheet is built with data defaults and simple
        // mode off.
        RunTwoWayAnalysisTask(doc, [](CRawData& table) -> std::unique_ptr<CAnaDlgs> {
            return std::make_unique<CStatDlg>(&table, false, false, 0);
        });
    });
}
