/*
 * Prepares a response surface analysis, with stricter rules for designed tables than for others.
 * The constructor sorts design variables and samples into kinds, and the page hooks use these to
 * limit the sets and keep-out lists. On OK the variable types are checked first, then CheckAll
 * runs until it settles: 0 stops, 1 passes and 2 means the keep-out lists were changed. Only after
 * a 1 is a calculator made and handed on. Interaction and square terms are members of the X set
 * numbered after the table's own variables, so code comparing real variables strips them first.
 */
#include "setup/RespSurfDlg.h"

#include "base/Assert.h"
#include "calc/ResRSCalc.h"
#include "editing/EditorCmdRules.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "numeric/FloatArray.h"
#include "platform/UserHooks.h"
#include "sets/InteractionTermSet.h"
#include "sets/SetTypes.h"
#include "setup/AnalysisTasks.h"
#include "setup/PreAnalysisScans.h"
#include "setup/SheetStrings.h"
#include "setup/SheetVectors.h"
#include "store/Directory.h"

namespace {

// One chooser is shared by all sheets. It is created on first use, so it can be installed at any
// point during start-up.
opt::ReplicateChooser& TheChooser()
{
    static opt::ReplicateChooser c;
    return c;
}

int Info(const std::string& s)
{
    return SheetMessage(s, plat::MB_OK | plat::MB_ICONINFORMATION);
}

/// The table's vectors with the X set's term columns beside them.
const char* const kAllCategory =
    "You can't perform this analysis using all category variables in the X-variable set.";
const char* const kOneContinuous =
    "Response surface analysis is not available for designs of 1 or fewer continuous variables.";

} // namespace

// Passing an empty function removes the chooser; ValidateKeepOut then uses one that returns false.
void CRespSurfDlg::SetReplicateChooser(opt::ReplicateChooser c)
{
    TheChooser() = std::move(c);
}

CRespSurfDlg::CRespSurfDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage)
    : CAnaRSAoEDlg(pRawData, "Response Surface", bUseDataDefaults, bSimpleMode, nSelectPage)
{
    SetWeightsMode(5);
    SetMainTemplate(bSimpleMode ? 10009 : 10008);
    AddDesignPages(bSimpleMode ? 10103 : 10107, IsDesign() ? 10104 : 10111);
    EnsureContextSections(DIR_RS_ANALYSIS);
    std::vector<int32_t> design;
    GetDesignVars().FillArray(design);
    for (const int32_t v : design) {
        const CVarProps* p = m_VarProps.GetVarProps(v);
        if (!p)
            continue;
        // Variables of some other data type count in the total only, so the two kinds need not add
        // up to it.
        ++m_nDesignVars;
        if (p->GetDataType() == DT_CONTINUOUS)
            ++m_nContDesignVars;
        else if (p->GetDataType() == DT_CATEGORY)
            ++m_nCatDesignVars;
    }
    // Samples are numbered from 1. Both sets stay empty on a table without a design, and a sample
    // without properties belongs to neither.
    if (IsDesign()) {
        for (int32_t s = 1; s <= m_SamProps.GetNumOfElements(); ++s) {
            const CSamProps* p = m_SamProps.GetSamProps(s);
            if (p && p->GetSampleType() == SAMKIND_STAR)
                m_StarSamples.Add(s);
            else if (p && p->GetSampleType() == SAMKIND_CENTER)
                m_CenterSamples.Add(s);
        }
    }
}

CRespSurfDlg::~CRespSurfDlg() = default;

bool CRespSurfDlg::OnInitDialog()
{
    // Checked before anything is loaded: designs with multi-level category variables cannot be
    // analysed here, so the dialog ends at once.
    if (IsDesign() && !m_bNoMultiLevelCatDesignVars) {
        Info("Unable to run Response Surface analysis on a design with N-level catagory variables in the "
             "design "
             "part.");
        EndDialog(plat::IDCANCEL);
        return true;
    }
    ReadContextDir();
    if (CAnaRSAoEDlg::OnInitDialog())
        return true;
    SetHelpId(IsSimpleMode() ? 10009 : 10008);
    GotoPageControl(IDC_SET_COMBO, PAGE_SAMPLES);
    return false;
}

void CRespSurfDlg::ReadContextDir()
{
    IsContextFromOtherFile(DIR_RS_ANALYSIS);
}

void CRespSurfDlg::WriteContextDir()
{
    RememberContextFile(DIR_RS_ANALYSIS, m_pRawData->GetFileName());
}

void CRespSurfDlg::OnInitPage(int32_t nKey)
{
    InitDesignPage(nKey, IsDesign());
}

// Names the set a page starts from, which depends on whether the table is a design. A false result
// leaves the name empty; this happens for the Y page of a table without a design, where no set can
// be presumed to hold the responses.
bool CRespSurfDlg::GetPredefinedSetName(int32_t nKey, std::string& sName)
{
    sName.clear();
    switch (nKey) {
    case PAGE_XVARS:
        sName = SetTypeDisplayName(IsDesign() ? SET_DESIGNVARS : SET_CONTNONDESVARS);
        return true;
    case PAGE_YVARS:
        if (!IsDesign())
            return false;
        sName = SetTypeDisplayName(SET_RESPONSEVARS);
        return true;
    case PAGE_SAMPLES:
        sName = SetTypeDisplayName(IsDesign() ? SET_DESIGNSAMS : SET_ALLSAMS);
        return true;
    case PAGE_REFSAMPLES:
        sName = SetTypeDisplayName(SET_REFERENCESAMS);
        return true;
    default:
        return false;
    }
}

// Decides whether a set may be chosen on a page. Most limits apply to designs only, but the
// reference page accepts just its predefined set on any table.
bool CRespSurfDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    if (set.IsEmpty() || set.IsHidden())
        return false;
    switch (nKey) {
    case PAGE_XVARS:
        return !IsDesign() || (IsDesignVarSet(set, false) && m_bNoMultiLevelCatDesignVars);
    case PAGE_YVARS:
        // Responses are numbered after the design variables: with 3 of them, a set starting at
        // variable 4 passes and one containing variable 2 is refused.
        return !IsDesign() || set.GetMin() > m_nDesignVars;
    case PAGE_SAMPLES:
        return !IsDesign() || set.GetSetName() == SetTypeDisplayName(SET_DESIGNSAMS);
    case PAGE_REFSAMPLES:
        return set.GetSetName() == SetTypeDisplayName(SET_REFERENCESAMS);
    default:
        return true;
    }
}

// Cleans a keep-out list and returns 1 to accept it or 0 to refuse. The base class checks come
// first, and the steps that may ask the user run only when editing is over.
int CRespSurfDlg::ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing)
{
    int r = CAnaDlgs::ValidateKeepOut(set, keptOut, nKey, bEditing);
    if (r != 1 || bEditing) {
        // During editing, a design still needs the terms of its kept-out main variables to follow
        // along.
        if (r == 1 && nKey == PAGE_XVARS && IsDesign())
            ExtendKeepOutWithTerms(set, PAGE_XVARS, false);
        return r;
    }
    if (nKey == PAGE_XVARS) {
        r = RemoveCatVariables(PAGE_XVARS, set, m_KeptOutXSet, !IsDesignVarSet(m_XSet, false), true);
    } else if (nKey == PAGE_YVARS) {
        r = RemoveCatVariables(PAGE_YVARS, set, m_KeptOutYSet, true, false);
        if (r == 1 && !KeepOutConflictingYVars(set, true,
                                               "Only response variables can be in the selected variable "
                                               "set.\n\nThe following conflicting variables will be kept "
                                               "out:\n    %s"))
            r = 0;
    } else if (nKey == PAGE_SAMPLES && IsDesign()) {
        // The sample checks form a chain, so a later one runs only if the earlier ones passed.
        // Cube samples must stay in, and so must star samples when the design has no category
        // variables. Center samples may go, subject to the replicate check.
        if (!RefuseKeptOut(
                set, GetCubeSamples(),
                "Keeping out cube samples is not supported in this version of %s.\n\nThe following cube "
                "samples will be removed from the keep out list:\n    %s"))
            r = 0;
        else if (m_bNoCatDesignVars &&
                 !RefuseKeptOut(
                     set, m_StarSamples,
                     "Keeping out star samples is not supported in this version of %s.\n\nThe following "
                     "star samples will be removed from the keep out list:\n    %s"))
            r = 0;
        else if (!m_CenterSamples.IsEmpty() &&
                 !CSet::Intersection(m_KeptOutSamSet, m_CenterSamples).IsEmpty()) {
            bool bChanged = false;
            // Without an installed chooser, a function that returns false and picks nothing takes
            // its place.
            const opt::ReplicateChooser choose =
                TheChooser() ? TheChooser() : opt::ReplicateChooser([](const CSet&, CSet&) { return false; });
            if (!m_SamProps.CheckForCenterReplicates(&m_SamSet, &m_KeptOutSamSet, &m_CenterSamples, choose,
                                                     &bChanged))
                r = 0;
            else if (bChanged) {
                MarkKeepOutEditChanged(PAGE_SAMPLES);
                RefreshKeepOutEdit(PAGE_SAMPLES);
            }
        }
    }
    // Main variables are put back before terms are added; the other way round, terms could be kept
    // out for a variable that stays in.
    if (r == 1 && nKey == PAGE_XVARS) {
        if (IsDesign())
            KeepMainVariablesIn();
        ExtendKeepOutWithTerms(set, PAGE_XVARS, false);
    }
    return r;
}

// After the base class accepts a changed variable list, the other variable page is brought in
// line. This matters only when the X and Y sets share a real variable.
int CRespSurfDlg::ApplyKeepOutEdit(int32_t nKey, bool& bChanged)
{
    const int r = CAnaRSAoEDlg::ApplyKeepOutEdit(nKey, bChanged);
    if (r != 1 || !bChanged || (nKey != PAGE_XVARS && nKey != PAGE_YVARS))
        return r;
    // Terms are stripped from a copy, so m_XSet keeps them.
    CSet mainX = m_XSet;
    RemoveTermMembers(mainX);
    if (CSet::Intersection(mainX, m_YSet).IsEmpty())
        return r;
    // A variable in both sets is kept out on both pages.
    CSet out;
    if (nKey == PAGE_XVARS) {
        m_VarProps.GetKeepOutSet(m_YSet, out);
        m_KeptOutYSet = out;
        MarkKeepOutEditChanged(PAGE_YVARS);
        RefreshKeepOutEdit(PAGE_YVARS);
    } else {
        m_VarProps.GetKeepOutSet(mainX, out);
        // A main variable kept out of X takes its interactions and squares with it.
        if (m_XSet.HasIntSquTerms())
            AddTermsOfKeptOutMainVars(m_XSet, out);
        m_KeptOutXSet = out;
        MarkKeepOutEditChanged(PAGE_XVARS);
        RefreshKeepOutEdit(PAGE_XVARS);
    }
    return r;
}

void CRespSurfDlg::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == 0 && nId == IDC_WARNING_LIMITS && nNotify == SN_CLICKED) {
        OnWarningLimits(0x1288);
        return;
    }
    CAnaRSAoEDlg::OnCommand(nPage, nId, nNotify);
}

// Counts the possible terms of the X set and those still in use. All four results are 0 when the
// set has no terms.
void CRespSurfDlg::CountIntSquTerms(int32_t& nInt, int32_t& nSqu, int32_t& nUsedInt, int32_t& nUsedSqu) const
{
    nInt = nSqu = nUsedInt = nUsedSqu = 0;
    if (!m_XSet.HasIntSquTerms())
        return;
    // The terms are rebuilt from the main variables, so kept-out ones are included in nInt and
    // nSqu.
    CSet main = m_XSet;
    RemoveTermMembers(main);
    CInteractionTermSet terms;
    main.GetIntSquTerms(&terms);
    nSqu = terms.GetNumSquareTerms();
    nInt = terms.GetNumTerms() - nSqu;
    const int32_t n = GetNumTableVars();
    // Terms are numbered after the table's variables, interactions first. With 10 variables, 3
    // interactions and 3 squares, members 11 to 13 are interactions and 14 to 16 squares.
    // CheckCollinearity relies on the same order.
    for (int32_t k = 1; k <= nInt + nSqu; ++k) {
        if (m_KeptOutXSet.HasMember(n + k))
            continue;
        (k <= nInt ? nUsedInt : nUsedSqu)++;
    }
}

// Builds a matrix with a row per used sample and a column per used X member, terms included. The
// caller owns the result.
std::unique_ptr<CFloatArray> CRespSurfDlg::GetRealDataMatrix(const CFloatArray* pExt) const
{
    std::vector<int32_t> rows, cols;
    (m_SamSet - m_KeptOutSamSet).FillArray(rows);
    (m_XSet - m_KeptOutXSet).FillArray(cols);
    auto out = std::make_unique<CFloatArray>(int32_t(rows.size()), int32_t(cols.size()));
    for (size_t j = 0; j < cols.size(); ++j) {
        const std::vector<float> column = GetMatrixData(pExt, true, cols[j], nullptr);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Sample numbers start at 1 and positions at 0: used samples 2, 4 and 5 fill rows 0, 1
            // and 2 from positions 1, 3 and 4. A position beyond the column gives 0.
            const size_t at = size_t(rows[i] - 1);
            (*out)(int32_t(i), int32_t(j)) = at < column.size() ? column[at] : 0.0f;
        }
    }
    out->SetValid(true);
    return out;
}

// Tests whether the used X columns are independent enough for a model. It returns 1 if so, 2 after
// moving terms to the keep-out list, and 0 if the user cancels or no terms are left to drop.
int CRespSurfDlg::CheckCollinearity(const CFloatArray* pExt)
{
    const CSet usedSam = m_SamSet - m_KeptOutSamSet;
    const CSet usedX = m_XSet - m_KeptOutXSet;
    if (usedSam.IsEmpty() || usedX.IsEmpty())
        return 0;
    int32_t nInt = 0, nSqu = 0, nUsedInt = 0, nUsedSqu = 0;
    CountIntSquTerms(nInt, nSqu, nUsedInt, nUsedSqu);
    std::unique_ptr<CFloatArray> X = GetRealDataMatrix(pExt);
    // Used main variables are what remains without the used terms: 9 used members with 3
    // interactions and 3 squares give 3.
    const int32_t nMain = usedX.GetSize() - nUsedInt - nUsedSqu;
    if (CResRSCalc::IsFullRank(*X, nMain))
        return 1;
    const int32_t n = GetNumTableVars();
    const auto keepOutTerms = [&](int32_t nFirst, int32_t nLast) {
        for (int32_t k = nFirst; k <= nLast; ++k)
            m_KeptOutXSet.Add(n + k);
        MarkKeepOutEditChanged(PAGE_XVARS);
        RefreshKeepOutEdit(PAGE_XVARS);
        return 2;
    };
    // Squares are given up before interactions, so a repeated check can still pass with the
    // interactions in place.
    if (nUsedSqu > 0) {
        if (SheetMessage(
                "Co-linearities in the selected x-data prohibits a model. \nMoving square effects to the "
                "keep out list.",
                plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
            return 0;
        return keepOutTerms(nInt + 1, nInt + nSqu);
    }
    if (nUsedInt > 0) {
        if (SheetMessage(
                "Co-linearities in the selected x-data prohibits a model. \nMoving interaction effects to "
                "the keep out list.",
                plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
            return 0;
        // The range also covers the squares, but at this point they are all kept out already, so
        // only the interactions are new.
        return keepOutTerms(1, nInt + nSqu);
    }
    Info("Co-linearities in the selected x-data prohibits a  model. \nTry PLS regression instead and make a "
         "response surface plot from that model.");
    return 0;
}

// Runs the checks in a fixed order and leaves at the first that fails or changes a list. A later
// check can thus rely on the earlier ones, and the caller must run it again after a change.
int CRespSurfDlg::CheckAll(const CFloatArray* pExt)
{
    for (const int32_t k : {PAGE_XVARS, PAGE_YVARS, PAGE_SAMPLES})
        ClearKeepOutEditChanged(k);
    bool bRefChanged = false;
    // Every exit goes through this, so the keep-out fields show the lists as the checks left them.
    const auto refresh = [&](int r) {
        for (const int32_t k : {PAGE_XVARS, PAGE_YVARS, PAGE_SAMPLES})
            RefreshKeepOutEdit(k);
        if (bRefChanged)
            RefreshRefKeepOut();
        return r;
    };
    if (!CheckDesignSets())
        return refresh(0);
    const auto [usedSam, usedRef, usedX, usedY] = UsedDesignSets();
    if (usedX.GetSize() == 1) {
        Info("Response Surface Analysis requires more than one X-variable");
        return refresh(0);
    }
    // The whole sets are compared, not just the used members, so keeping a shared variable out
    // does not resolve the overlap.
    CSet mainX = m_XSet;
    RemoveTermMembers(mainX);
    if (!CSet::Intersection(mainX, m_YSet).IsEmpty()) {
        Info("The selected variable sets must be non-overlapping.\nIt is not sufficient to use the Keep Out "
             "list "
             "to distinguish between the X and Y variables.");
        return refresh(0);
    }
    const CSet inPlay = usedSam + usedRef;
    const CSheetVectors src(*this, pExt);
    CSet found;
    // Variables come before samples: a variable with no values at all would otherwise make every
    // sample look incomplete. X is searched only on tables without a design.
    if (!IsDesign() && setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedX, found, &inPlay))
        return refresh(KeepOutAllMissingVars(PAGE_XVARS, found));
    if (setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedY, found, &inPlay))
        return refresh(KeepOutAllMissingVars(PAGE_YVARS, found));
    if (IsDesign()) {
        if (HasRefSamples() &&
            setup::FindMissingVectors(src, setup::AXIS_SAMPLES, false, usedRef, found, &usedY)) {
            bRefChanged = true;
            return refresh(KeepOutMissingRefSamples("Response Surface analysis", found));
        }
        if (setup::FindMissingVectors(src, setup::AXIS_SAMPLES, false, usedSam, found, &usedY)) {
            const struct {
                const CSet& kind;
                const char* sWhich;
            } kinds[] = {{GetCubeSamples(), "cube"}, {m_StarSamples, "star"}, {m_CenterSamples, "center"}};
            // Incomplete cube, star or center samples stay in, and the y-variables lacking their
            // values are kept out instead. The first kind affected ends this pass; the others are
            // found when the checks run again.
            for (const auto& k : kinds) {
                const CSet inKind = CSet::Intersection(found, k.kind);
                if (inKind.IsEmpty())
                    continue;
                CSet vars;
                setup::GetMissingInSamples(src, inKind, vars, usedY);
                return refresh(
                    AskToKeepOut(PAGE_YVARS,
                                 std::string("Some of the selected ") + k.sWhich +
                                     " samples contain missing data.\nResponse Surface analysis cannot "
                                     "handle missing data.\n\nThe following corresponding y-variables "
                                     "will be kept out:\n    %s",
                                 m_KeptOutYSet, vars));
            }
            // Incomplete samples of no special kind can be kept out themselves.
            return refresh(KeepOutMissingSamples("Response Surface analysis", found));
        }
    } else if (const CSet usedXY = usedX + usedY;
               setup::FindMissingVectors(src, setup::AXIS_SAMPLES, false, usedSam, found, &usedXY)) {
        return refresh(KeepOutMissingSamples("Response Surface analysis", found));
    }
    // Terms count as x-variables here. With 9 used members, 10 samples are refused and 11 are
    // enough.
    if (usedSam.GetSize() <= usedX.GetSize() + 1) {
        Info("Number of selected samples (=" + std::to_string(usedSam.GetSize()) +
             ") must be greater than the number of selected x-variables + 1 (=" +
             std::to_string(usedX.GetSize() + 1) + ").");
        return refresh(0);
    }
    // The independence test is made only for tables without a design.
    if (!IsDesign())
        return refresh(CheckCollinearity(pExt));
    return refresh(1);
}

void CRespSurfDlg::OnOK()
{
    GotoDlgItem(SHEET_IDOK);
    if (PerformAction() == 0)
        return;
    const int32_t nCode = GetFileTypeCode();
    if ((nCode == 1000 || nCode == 1070) &&
        !CSet::Intersection(m_XSet, m_pRawData->GetMixVarSet()).IsEmpty()) {
        Info("You can't perform this analysis using mixture variables in the X-variable set.");
        return;
    }
    // Looks at the design as a whole, whatever the user kept out; the used X variables are judged
    // separately below.
    if (IsDesign()) {
        if (m_nCatDesignVars == m_nDesignVars) {
            Info(kAllCategory);
            return;
        }
        if (m_nContDesignVars <= 1) {
            Info(kOneContinuous);
            return;
        }
    }
    CSet mainX = m_XSet;
    RemoveTermMembers(mainX);
    std::vector<int32_t> used;
    (mainX - m_KeptOutXSet).FillArray(used);
    int32_t nCont = 0, nCat = 0;
    // Any type other than category counts as continuous, and a variable without properties counts
    // as neither.
    for (const int32_t v : used)
        if (const CVarProps* p = m_VarProps.GetVarProps(v))
            (p->GetDataType() == DT_CATEGORY ? nCat : nCont)++;
    if (mainX.GetSize() == nCat) {
        Info(kAllCategory);
        return;
    }
    // At least two continuous main variables must remain in use; terms do not count towards them.
    if (nCont <= 1) {
        Info(kOneContinuous);
        return;
    }
    // The term columns are built once and shared by all passes, which change only the keep-out
    // lists. They must live until the checks are done.
    const std::unique_ptr<CFloatArray> pExt = CreateMatrixWithIntSquEffectsOnly();
    if (RunChecksUntilSettled([&] { return CheckAll(pExt.get()); }) != 1)
        return;
    auto calc = std::make_unique<CResRSCalc>();
    calc->Initialize();
    // The type depends on whether the X set has terms, even if all of them are kept out.
    calc->SetModelType(m_XSet.HasIntSquTerms() ? 3 : 1);
    calc->SetNumPCs(0);
    calc->SetReserved(0);
    calc->SetNumEVs(0);
    // Ownership of the calculator passes on here, so calc must not be used afterwards.
    FinishDesignOk(std::move(calc));
}

// Installs the task handler; a new sheet is made for each run and borrows the table, which must
// outlive it.
void RegisterResponseSurfaceSheet()
{
    CStdEditorDoc::SetAnalysisTask(ID_TASK_RESPONSESURFACE, [](CStdEditorDoc& doc) {
        RunTwoWayAnalysisTask(doc, [](CRawData& table) -> std::unique_ptr<CAnaDlgs> {
            return std::make_unique<CRespSurfDlg>(&table, false, false, 0);
        });
    });
}
