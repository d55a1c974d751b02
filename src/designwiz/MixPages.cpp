/*
 * Decides which effects the model of a mixture or D-optimal design holds, what purpose a classical
 * mixture design serves and which simplex design it uses. The three pages share one record,
 * reached through m_pMainObj, so a choice on one page changes what the next one offers: mixture
 * terms in the model lead to optimization and a centroid design, a model without them to screening
 * and an axial design. Variables are numbered with the mixture components first (1..m) and the
 * process variables after them (m+1..m+p), and the term collectors rely on that order. OnSetActive
 * brings a page's controls in line with the record, and the handlers write the record first and
 * then rebuild the display from it.
 */
#include "designwiz/MixPages.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"
#include "sets/VarWord.h"

#include <algorithm>

namespace {

void MessageInfo(const std::string& s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

/// Cross terms of variables f+1..f+c in pairs and their squares, filtered by their presence.
void CollectTerms(const CDesignDlgs& r, int32_t c, int32_t f, CVarWordSet& cross, CVarWord& squares,
                  bool bSkipPresent, bool bSkipAbsent, bool bNoException)
{
    // Both outputs start empty, so a caller can reuse the same sets for several collections
    // without mixing their results.
    cross.RemoveAll();
    squares = CVarWord();
    // The offset f picks the block: f = 0 with c = m gives the mixture components, f = m with c =
    // p the process variables. With m = 3 and p = 2 the process block is variables 4 and 5, giving
    // the single pair 4-5.
    for (int32_t i = 1; i <= c; ++i) {
        // Starting at i + 1 takes each pair once and leaves the variable's pairing with itself to
        // the square collector.
        for (int32_t j = i + 1; j <= c; ++j)
            r.CollectCrossTerm(f + i, f + j, &cross, bSkipPresent, bSkipAbsent);
        r.CollectSquareTerm(f + i, squares, bSkipPresent, bSkipAbsent, bNoException);
    }
}

/// Cross terms of every mixture component with every process variable.
void CollectMixProcTerms(const CDesignDlgs& r, int32_t m, int32_t p, CVarWordSet& cross, bool bSkipPresent,
                         bool bSkipAbsent)
{
    cross.RemoveAll();
    // Gives up to m * p terms, and none when either count is zero.
    for (int32_t i = 1; i <= m; ++i)
        for (int32_t j = m + 1; j <= m + p; ++j)
            r.CollectCrossTerm(i, j, &cross, bSkipPresent, bSkipAbsent);
}

int32_t NumMixVars(const CDesignDlgs& r)
{
    return int32_t(r.m_MixAndDOptDes.m_MixVarArray.size());
}

} // namespace

// Asks for the mixture terms with absent ones skipped, so whatever is collected is in the model.
// The purpose and design type pages use the answer to choose between the optimization/centroid and
// the screening/axial side.
bool HasMixtureModelTerms(const CDesignDlgs& r)
{
    CVarWordSet cross;
    CVarWord squares;
    const int32_t m = NumMixVars(r);
    // A model set up for fewer main variables than there are mixture components can't be asked
    // about their terms, so it counts as having none.
    if (m < 1 || r.m_ModelTerms.GetNumMainVars() < m)
        return false;
    CollectTerms(r, m, 0, cross, squares, false, true, false);
    return !cross.IsEmpty() || squares.GetLength() > 0;
}

// Multiplies the mixture points by the levels of one process variable after another: 10 points
// with variables of 3 and 2 levels give 60. A negative point count is taken as 0, and the result
// then stays 0.
int64_t CountMixtureCandidates(const CDesignDlgs& r, int64_t nMixPoints)
{
    // 2^62 fits a signed 64-bit integer and lies far above MAX_CANDIDATE_POINTS, so a saturated
    // count still fails the limit check.
    constexpr int64_t kCap = int64_t(1) << 62;
    int64_t n = std::max<int64_t>(nMixPoints, 0);
    for (const CVar& v : r.m_DesVarArray) {
        if (v.m_bDelete)
            continue;
        // A variable without levels counts as one level; a factor of 0 would wipe out the product
        // and also make the division below invalid.
        const int64_t k = std::max<int64_t>(v.GetNumLevels(), 1);
        // Dividing the cap tests for overflow before multiplying, since signed overflow is
        // undefined behaviour. Once the cap is reached, further factors leave it there.
        n = n > kCap / k ? kCap : n * k;
    }
    return n;
}

// ---- CDefineModelModel -----------------------------------------------------------------------------

CDefineModelModel::CDefineModelModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6037, "Define Model", 6108)
{
    // The methods of this page use m_pMainObj without testing it, so a record is a precondition of
    // the page.
    VCHECK_EXPR(pMainObj != nullptr, "pMainObj != NULL", "CDefineModel::CDefineModel");
}

int32_t CDefineModelModel::NumMix() const
{
    return NumMixVars(*m_pMainObj);
}

int32_t CDefineModelModel::NumProc() const
{
    return int32_t(m_pMainObj->m_DesVarArray.size());
}

bool CDefineModelModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    UpdateModelControls();
    return true;
}

int32_t CDefineModelModel::OnWizardBack()
{
    m_pMainObj->m_bShowConstraintSummary = true;
    return CGenPageModel::OnWizardBack();
}

// Collects the class twice with the same rules: once skipping absent terms, which leaves those in
// the model, and once unfiltered for the total. Comparing the two numbers gives the box state and
// tells OnWizardNext whether the mixture class is complete.
void CDefineModelModel::CountClass(int32_t nBox, int32_t& nSelected, int32_t& nTotal) const
{
    const CDesignDlgs& r = *m_pMainObj;
    const int32_t m = NumMix(), p = NumProc();
    CVarWordSet cross;
    CVarWord squares;
    auto count = [&](bool bSkipAbsent) {
        switch (nBox) {
        case IDC_MIX_INT_SQU:
            CollectTerms(r, m, 0, cross, squares, false, bSkipAbsent, false);
            // This box covers two kinds of terms, so both are counted together. Three mixture
            // components give 3 pairs plus the squares the collector admits.
            return cross.GetCount() + squares.GetLength();
        case IDC_PROC_INT:
            CollectTerms(r, p, m, cross, squares, false, bSkipAbsent, false);
            return cross.GetCount();
        case IDC_PROC_SQU:
            CollectTerms(r, p, m, cross, squares, false, bSkipAbsent, false);
            return squares.GetLength();
        default:
            CollectMixProcTerms(r, m, p, cross, false, bSkipAbsent);
            return cross.GetCount();
        }
    };
    nSelected = count(true);
    nTotal = count(false);
}

// Switches a whole class on or off in the model. Without a force flag it acts as a click: a
// checked box is cleared, while an unchecked or indeterminate one is completed. bForceOn wins if
// both flags are set.
void CDefineModelModel::EffectClass(int32_t nBox, bool bForceOn, bool bForceOff)
{
    CDesignDlgs& r = *m_pMainObj;
    const int32_t m = NumMix(), p = NumProc();
    int32_t& state = m_anState[size_t(Slot(nBox))];
    const bool bAdd = bForceOn || (!bForceOff && state != BOX_CHECKED);
    // This state is provisional: ShowIntSquEffects at the end derives it again from the model. A
    // class with no possible terms therefore falls back to unchecked after a click.
    state = bAdd ? BOX_CHECKED : BOX_UNCHECKED;
    const bool bProcess = nBox == IDC_PROC_INT || nBox == IDC_PROC_SQU;
    // The collectors may fill both outputs, so these two flags limit the change to the kinds the
    // box stands for. Clearing the process squares, for example, leaves the process interactions
    // alone.
    const bool bInteractions = nBox != IDC_PROC_SQU;
    const bool bSquares = nBox == IDC_MIX_INT_SQU || nBox == IDC_PROC_SQU;
    CVarWordSet cross;
    CVarWord squares;
    // Adding skips terms already present and removing skips absent ones, so the sets hold just the
    // difference to apply. The last argument is true just when process terms are removed.
    if (nBox == IDC_MIX_PROC_INT)
        CollectMixProcTerms(r, m, p, cross, bAdd, !bAdd);
    else if (nBox == IDC_MIX_INT_SQU)
        CollectTerms(r, m, 0, cross, squares, bAdd, !bAdd, false);
    else
        CollectTerms(r, p, m, cross, squares, bAdd, !bAdd, bProcess && !bAdd);
    CInteractionTermSet& t = r.m_ModelTerms;
    if (bInteractions) {
        if (bAdd)
            for (const CVarWord& w : cross)
                t.GetCrossTerms().AddSorted(w);
        else if (!cross.IsEmpty())
            t.RemoveCrossTerms(cross);
    }
    if (bSquares)
        t.GetSquareTerms() = bAdd ? (t.GetSquareTerms() | squares) : (t.GetSquareTerms() - squares);
    ShowIntSquEffects();
}

// Rebuilds the term list, the four box states and the info text from the model. Run it after a
// change to the terms, as nothing else keeps the display in step.
void CDefineModelModel::ShowIntSquEffects()
{
    const CDesignDlgs& r = *m_pMainObj;
    // The order of the names must match the variable numbers, mixture components first, or terms
    // would be listed under the wrong variables.
    std::vector<std::string> names;
    for (const CVar& v : r.m_MixAndDOptDes.m_MixVarArray)
        names.push_back(v.m_sName);
    for (const CVar& v : r.m_DesVarArray)
        names.push_back(v.m_sName);
    m_Terms.clear();
    if (r.m_ModelTerms.GetNumTerms() > 0)
        r.m_ModelTerms.BuildInteractionNameList(&m_Terms, names, 81, 0);
    for (int32_t nBox : {IDC_MIX_INT_SQU, IDC_PROC_INT, IDC_PROC_SQU, IDC_MIX_PROC_INT}) {
        int32_t nSel = 0, nTotal = 0;
        CountClass(nBox, nSel, nTotal);
        // An empty class has nSel == nTotal == 0, so the nSel > 0 test keeps it from showing as
        // checked. With 2 of 6 terms in the model the box is indeterminate.
        m_anState[size_t(Slot(nBox))] = nSel == nTotal && nSel > 0 ? BOX_CHECKED
                                        : nSel <= 0                ? BOX_UNCHECKED
                                                                   : BOX_INDETERMINATE;
    }
    ShowInfo();
}

void CDefineModelModel::ShowInfo()
{
    const CInteractionTermSet& t = m_pMainObj->m_ModelTerms;
    const int32_t n = NumMix() + NumProc();
    m_sInfo = "The model: the main effects of " + CountOf(n, "Variable") + ", " +
              CountOf(t.GetCrossTerms().GetCount(), "Interaction") + ", " +
              CountOf(t.GetNumSquareTerms(), "Square") + ".\r\n";
    // This case is tested first because UpdateModelControls doesn't update m_bSquaresAllowed when
    // it takes its branch for 10 or more variables.
    if (n >= 10 && m_pMainObj->IsDOptimalDesign())
        m_sInfo += "With 10 or more variables the model keeps the main effects only.";
    else if (!m_bSquaresAllowed)
        m_sInfo += "With 7 or more variables no squares can be added. Check a box to add its interactions, "
                   "or choose single effects with Modify.";
    else
        m_sInfo += "Check a box to add every effect of its class, clear it to remove them, or choose single "
                   "effects with Modify.";
}

// Fits the model and the boxes to the current number of variables and the design kind. Terms a
// disabled class may not hold are removed as well, since the user could no longer clear them with
// the box. It runs on entry and after the term dialog.
void CDefineModelModel::UpdateModelControls()
{
    CDesignDlgs& r = *m_pMainObj;
    const int32_t m = NumMix(), p = NumProc(), n = m + p;
    auto enable = [&](int32_t nBox, bool b) { m_abEnabled[size_t(Slot(nBox))] = b; };
    // The model was set up for another number of variables, so it is initialized again for main
    // variables 1..n. With n = 0 there is no interval to build and the model is left as it is.
    if (n > 0 && r.m_ModelTerms.GetNumMainVars() != n) {
        CSet all;
        all.AddInterval(1, n);
        r.m_ModelTerms.Initialize(all, n);
    }
    // Forcing the four classes off leaves the main effects. A design with 10 variables that isn't
    // D-optimal takes the other branch instead.
    if (n >= 10 && r.IsDOptimalDesign()) {
        enable(IDC_MIX_INT_SQU, false);
        enable(IDC_PROC_INT, false);
        enable(IDC_PROC_SQU, false);
        EffectClass(IDC_MIX_PROC_INT, false, true);
        EffectClass(IDC_MIX_INT_SQU, false, true);
        EffectClass(IDC_PROC_SQU, false, true);
        EffectClass(IDC_PROC_INT, false, true);
        enable(IDC_MIX_PROC_INT, false);
    } else {
        // The mixture box is disabled while extending, so the page itself adds the mixture terms
        // that go with a centroid design.
        if (r.IsExtend() && r.GetExtend() == DES_EXT_TO_CENTROID)
            EffectClass(IDC_MIX_INT_SQU, true, false);
        // Squares are open up to 6 variables in total, mixture and process together. The mixture
        // box closes at the same limit because it adds squares along with its interactions.
        m_bSquaresAllowed = n < 7;
        enable(IDC_MIX_INT_SQU, m >= 1 && m_bSquaresAllowed && !r.IsExtend());
        // An interaction needs two process variables.
        enable(IDC_PROC_INT, p > 1);
        if (p < 1 || !m_bSquaresAllowed) {
            enable(IDC_PROC_SQU, false);
            EffectClass(IDC_PROC_SQU, false, true);
        } else if (r.IsDOptimalDesign()) {
            enable(IDC_PROC_SQU, true);
        } else {
            // The box stays open while at least one process variable is outside the no-square set.
            // With p = 3 and all 3 in the set there is nothing to add, so the class is closed and
            // cleared.
            const bool b = r.GetNoSquareTermVarSet().GetSize() < p;
            enable(IDC_PROC_SQU, b);
            if (!b)
                EffectClass(IDC_PROC_SQU, false, true);
        }
        enable(IDC_MIX_PROC_INT, m >= 1 && p >= 1);
        if (!m_bSquaresAllowed)
            EffectClass(IDC_MIX_INT_SQU, false, true);
    }
    ShowIntSquEffects();
}

// Lets the injected dialog edit a copy of the terms in a CSet. The model is written back on OK, so
// cancelling leaves it unchanged, and without a runner or variables nothing happens.
void CDefineModelModel::OnModify()
{
    if (!m_RunTermDlg)
        return;
    CDesignDlgs& r = *m_pMainObj;
    const int32_t n = NumMix() + NumProc();
    if (n < 1)
        return;
    std::vector<std::string> names;
    for (const CVar& v : r.m_MixAndDOptDes.m_MixVarArray)
        names.push_back(v.m_sName);
    for (const CVar& v : r.m_DesVarArray)
        names.push_back(v.m_sName);
    CSet set;
    set.AddInterval(1, n);
    set.SetIntSquTerms(r.m_ModelTerms);
    if (!m_RunTermDlg(set, names, NumMix()))
        return;
    set.GetIntSquTerms(&r.m_ModelTerms);
    // The dialog can pick single terms freely, so the limits are applied again. With 7 variables,
    // for example, a chosen process square is removed here.
    UpdateModelControls();
}

// Checks for each process variable that it interacts with none or all of the mixture components.
// With m = 3, terms 1-4 and 2-4 but not 3-4 give a count of 2 and fail.
bool CDefineModelModel::IsMixProcComplete() const
{
    const int32_t m = NumMix(), p = NumProc();
    for (int32_t j = m + 1; j <= m + p; ++j) {
        int32_t nIn = 0;
        // CVarWord takes zero-based variable numbers, while the loops count from 1 as the
        // collectors do.
        for (int32_t i = 1; i <= m; ++i)
            nIn += m_pMainObj->m_ModelTerms.HasIntSqu(CVarWord(i - 1) | CVarWord(j - 1)) ? 1 : 0;
        if (nIn != 0 && nIn != m)
            return false;
    }
    return true;
}

// Holds the user on the page with a message until the mixture terms are complete, then picks the
// next page. Single-term choices made through OnModify are what can leave a class partly filled.
int32_t CDefineModelModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    int32_t nSel = 0, nTotal = 0;
    CountClass(IDC_MIX_INT_SQU, nSel, nTotal);
    // Both none and all are accepted; a selection in between is refused.
    if (nSel > 0 && nSel != nTotal) {
        MessageInfo(
            "If one or more of the selected interaction and square effects contains mixture variables,  "
            "then all interactions and squares effects made from mixture variables must be included.");
        return -1;
    }
    if (!IsMixProcComplete()) {
        MessageInfo("At least one of the selected interaction effects is an interaction between a mixture "
                    "variable and a process variable.  When this is the case all interactions between this "
                    "process variable and all other mixture variables must be included.");
        return -1;
    }
    // An extension goes straight to the mixture design type page and skips the purpose page, which
    // is for new or modified classical mixture designs.
    if (r.IsExtend())
        return 6039;
    if (r.GetDesignType() == IDCD_MIXTURE && !r.IsDOptimalDesign())
        return 6038;
    return 6008;
}

// ---- CDesignPurposeModel ---------------------------------------------------------------------------

namespace {
// These flags are shared by all instances of the page. Each one blocks re-entry into its own
// handler, for instance while that handler's message box is open.
bool g_bScreeningBusy = false;
bool g_bOptimizationBusy = false;

/// Clears a re-entry flag when the handler leaves.
struct SBusy {
    explicit SBusy(bool& b) : m_b(b) { m_b = true; }
    ~SBusy() { m_b = false; }
    SBusy(const SBusy&) = delete;
    SBusy& operator=(const SBusy&) = delete;
    bool& m_b;
};
} // namespace

CDesignPurposeModel::CDesignPurposeModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6038, "Define Design Purpose", 6109)
{
    VCHECK_EXPR(pMainObj != nullptr, "pMainObj != NULL", "CDesignPurpose::CDesignPurpose 1");
}

int32_t CDesignPurposeModel::Purpose() const
{
    return m_pMainObj->m_MixAndDOptDes.m_nMixPurpose;
}

// Enables the purposes by the number of variables and applies the one that fits the model when the
// model's state has changed. If it hasn't, the user's earlier choice, such as coverage, is kept.
bool CDesignPurposeModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    CDesignDlgs& r = *m_pMainObj;
    const int32_t m = NumMixVars(r), p = r.GetNumDesVars(NUM_TOTAL, true);
    // Fills the text before the early return, so it is also current for designs of 2 variables or
    // fewer.
    ShowInfo();
    if (m + p <= 2)
        return true;
    int32_t f = 0;
    m_bOptimizationEnabled = m + p <= 6;
    // With more than 6 variables f stays 0 whatever the model holds, so screening is applied and
    // not the disabled optimization.
    if (m_bOptimizationEnabled)
        f = HasMixtureModelTerms(r) ? 1 : 0;
    m_bCoverageEnabled = m + p < 16;
    // Coverage is no longer available, so the remembered state is reset to a value that differs
    // from 0 and 1, which makes the test below choose a new purpose.
    if (!m_bCoverageEnabled && Purpose() == MIXPURPOSE_COVERAGE)
        m_nLastApplied = -99;
    if (m_bFirst) {
        m_bFirst = false;
        // Marks the present model state as already applied, so a design opened for modification
        // keeps its stored purpose on the first visit.
        if (r.IsModify())
            m_nLastApplied = f;
    }
    // A design kind of 0 means none has been chosen yet, so a purpose is applied even if the model
    // state is unchanged.
    if (m_nLastApplied != f || r.m_MixAndDOptDes.m_nMixDesignKind == 0) {
        // Must be set before the handlers run: they compare it with their own purpose and would
        // otherwise show the inconsistency message and change nothing.
        m_nLastApplied = f;
        if (f == 1)
            OnOptimization();
        else
            OnScreening();
    }
    ShowInfo();
    return true;
}

void CDesignPurposeModel::ShowInfo()
{
    switch (Purpose()) {
    case MIXPURPOSE_COVERAGE:
        m_sInfo = "Uniform coverage: a simplex-lattice design spreads the samples evenly over the mixture "
                  "region, as a calibration needs.";
        break;
    case MIXPURPOSE_SCREENING:
        m_sInfo = "Screening: an axial design shows which mixture variables matter; the model has no mixture "
                  "interactions or squares.";
        break;
    case MIXPURPOSE_OPTIMIZATION:
        m_sInfo = "Optimization: a simplex-centroid design with interior points; the model includes the "
                  "mixture interactions and squares.";
        break;
    default:
        m_sInfo = "Choose what the design is for.";
        break;
    }
    m_sInfo += "\r\nThe purpose must agree with the model of the previous page; the next page proposes the "
               "mixture design.";
    if (!m_bOptimizationEnabled)
        m_sInfo += "\r\nOptimization needs 6 variables or fewer.";
    if (!m_bCoverageEnabled)
        m_sInfo += "\r\nUniform coverage needs fewer than 16 variables.";
}

// Unlike the other two purposes, coverage isn't checked against the model, and it proposes the
// highest lattice degree the record allows.
void CDesignPurposeModel::OnCoverage()
{
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    mx.m_nMixPurpose = MIXPURPOSE_COVERAGE;
    mx.m_nMixDesignKind = MIXDES_LATTICE;
    mx.m_nLatticeDegree = mx.GetMaxLatticeDegree();
    ShowInfo();
}

void CDesignPurposeModel::OnScreening()
{
    if (g_bScreeningBusy)
        return;
    SBusy busy(g_bScreeningBusy);
    // m_nLastApplied stands for the model here: any value but 0 means screening doesn't fit, and
    // the record keeps its previous purpose.
    if (m_nLastApplied != 0) {
        MessageInfo(
            "Sorry, your choice of purpose is inconsistent with the model you specified in the previous "
            "dialog.  To fix this, you may either:\n- select \"Optimization\" as purpose\n- or go back "
            "to the Define Model dialog and remove the Mixture interactions and squares from your "
            "model.");
        return;
    }
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    mx.m_nMixPurpose = MIXPURPOSE_SCREENING;
    mx.m_nMixDesignKind = MIXDES_AXIAL;
    mx.m_bEndPoints = false;
    ShowInfo();
}

void CDesignPurposeModel::OnOptimization()
{
    if (g_bOptimizationBusy)
        return;
    SBusy busy(g_bOptimizationBusy);
    // The counterpart of the test in OnScreening: a model without mixture terms can't be used for
    // optimization.
    if (m_nLastApplied == 0) {
        MessageInfo(
            "Sorry, your choice of purpose is inconsistent with the model you specified in the previous "
            "dialog.  To fix this, you may either:\n- select \"Screening\" as purpose\n- or go back to "
            "the Define Model dialog and add Mixture interactions and squares to your model.");
        return;
    }
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    mx.m_nMixPurpose = MIXPURPOSE_OPTIMIZATION;
    mx.m_nMixDesignKind = MIXDES_CENTROID;
    mx.m_bInteriorPoints = true;
    ShowInfo();
}

// ---- CMixDesTypeModel ------------------------------------------------------------------------------

CMixDesTypeModel::CMixDesTypeModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6039, "Design Type (Mixture)", 6110)
{
    VCHECK_EXPR(pMainObj != nullptr, "pMainObj != NULL", "CMixDesType::CMixDesType 1");
}

bool CMixDesTypeModel::NewOrModified() const
{
    return !m_pMainObj->IsExtend();
}

int32_t CMixDesTypeModel::Kind() const
{
    return m_pMainObj->m_MixAndDOptDes.m_nMixDesignKind;
}

// Opens the design types the model or the kind of extension permits, then replays the stored
// choice through Refresh. In an extension it may also correct the stored degree or interior
// points, so entering the page can change the record.
bool CMixDesTypeModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    CDesignDlgs& r = *m_pMainObj;
    CMixAndDOptDes& mx = r.m_MixAndDOptDes;
    const int32_t p = r.GetNumDesVars(NUM_TOTAL, true), m = NumMixVars(r);
    if (NewOrModified()) {
        const bool f = HasMixtureModelTerms(r);
        // Centroid and axial exclude each other, depending on whether the model has mixture terms.
        // The lattice is independent of that and needs fewer than 16 variables.
        m_bCentroidEnabled = m_bInteriorEnabled = f;
        m_bAxialEnabled = m_bEndPointsEnabled = !f;
        m_bLatticeEnabled = m_bDegreeEnabled = p + m < 16;
        m_nDegreeMin = 1;
        m_nDegreeMax = 5;
        m_bSpinEnabled = true;
    } else {
        // An extension starts with everything closed; the cases below open just what can be added
        // to the existing design.
        m_bLatticeEnabled = m_bDegreeEnabled = m_bCentroidEnabled = m_bInteriorEnabled = m_bAxialEnabled =
            m_bEndPointsEnabled = m_bSpinEnabled = false;
        switch (r.GetExtend()) {
        case DES_EXT_INC_LATTICE_DEGREE:
            m_bLatticeEnabled = m_bDegreeEnabled = true;
            // The points of a degree 1 lattice are the pure components, which occur in a lattice
            // of any degree, so degrees 1 to 5 are open. A stored degree outside that range falls
            // back to 1.
            if (mx.m_nExiLatticeDegree == 1) {
                if (mx.m_nLatticeDegree > 5 || mx.m_nLatticeDegree < mx.m_nExiLatticeDegree)
                    mx.m_nLatticeDegree = mx.m_nExiLatticeDegree;
                m_nDegreeMin = mx.m_nExiLatticeDegree;
                m_nDegreeMax = 5;
                m_bSpinEnabled = true;
            } else if (mx.m_nExiLatticeDegree == 2) {
                // Degree 2 uses halves, which are also quarters but not thirds. A lattice of
                // degree 4 therefore contains the existing points and one of degree 3 doesn't, so
                // 4 is the single choice.
                mx.m_nLatticeDegree = 4;
                m_nDegreeMin = m_nDegreeMax = 4;
            } else {
                VCHECK_EXPR(false, "FALSE", "CMixDesType::OnSetActive() 1 ");
            }
            break;
        case DES_EXT_TO_CENTROID:
            // If the existing design already has its interior points, nothing is opened.
            if (!mx.m_bExiInteriorPoints) {
                m_bCentroidEnabled = true;
                if (mx.m_nExiMixDesignKind == MIXDES_LATTICE) {
                    m_bInteriorEnabled = m_bSpinEnabled = true;
                } else {
                    // Extending a design that isn't a lattice fixes the choice to no interior
                    // points, and the record is set to match the closed box.
                    mx.m_bInteriorPoints = false;
                    m_bInteriorEnabled = false;
                }
            }
            break;
        case DES_EXT_TO_LATTICE:
            m_bLatticeEnabled = m_bDegreeEnabled = m_bSpinEnabled = true;
            break;
        default:
            break;
        }
    }
    // With fewer than 3 mixture components the stored type isn't replayed, and the spin range and
    // point count keep their values.
    if (m >= 3)
        Refresh();
    ShowInfo();
    return true;
}

// Sets the recommendation for the purpose and calls the handler of the stored kind, so that
// enables, spin range, point count and text are rebuilt in the same way as after a click.
void CMixDesTypeModel::Refresh()
{
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    switch (mx.m_nMixPurpose) {
    case MIXPURPOSE_COVERAGE:
        m_sRecommended = "Lattice design of degree " + std::to_string(mx.GetMaxLatticeDegree());
        break;
    case MIXPURPOSE_SCREENING:
        m_sRecommended = "Axial design without end points";
        break;
    case MIXPURPOSE_OPTIMIZATION:
        m_sRecommended = "Centroid design with interior points";
        break;
    default:
        m_sRecommended.clear();
        break;
    }
    switch (Kind()) {
    case MIXDES_LATTICE:
        OnLattice();
        break;
    case MIXDES_CENTROID:
        OnCentroid();
        break;
    case MIXDES_AXIAL:
        OnAxial();
        break;
    default:
        UpdatePoints();
        break;
    }
}

void CMixDesTypeModel::OnLattice()
{
    m_pMainObj->m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    // In an extension the enables set by OnSetActive must stand, so the handlers of the three
    // types change them just for new or modified designs.
    if (NewOrModified()) {
        m_bDegreeEnabled = true;
        m_bInteriorEnabled = m_bEndPointsEnabled = false;
    }
    m_nSpinMin = 0;
    // Spin positions count from 0 and degrees from 1, so a highest degree of 5 gives positions 0
    // to 4.
    m_nSpinMax = m_nDegreeMax - 1;
    UpdatePoints();
}

void CMixDesTypeModel::OnCentroid()
{
    m_pMainObj->m_MixAndDOptDes.m_nMixDesignKind = MIXDES_CENTROID;
    if (NewOrModified()) {
        m_bDegreeEnabled = false;
        m_bInteriorEnabled = true;
        m_bEndPointsEnabled = false;
    }
    m_nSpinMin = 0;
    // For this type the spin button is a two-way switch: 1 is with interior points, 0 without.
    m_nSpinMax = 1;
    UpdatePoints();
}

void CMixDesTypeModel::OnAxial()
{
    m_pMainObj->m_MixAndDOptDes.m_nMixDesignKind = MIXDES_AXIAL;
    if (NewOrModified()) {
        m_bDegreeEnabled = m_bInteriorEnabled = false;
        m_bEndPointsEnabled = true;
    }
    m_nSpinMin = 0;
    m_nSpinMax = 1;
    UpdatePoints();
}

void CMixDesTypeModel::OnInterior(bool b)
{
    m_pMainObj->m_MixAndDOptDes.m_bInteriorPoints = b;
    UpdatePoints();
}

void CMixDesTypeModel::OnEndPoints(bool b)
{
    m_pMainObj->m_MixAndDOptDes.m_bEndPoints = b;
    UpdatePoints();
}

void CMixDesTypeModel::OnDegree(int32_t n)
{
    // Values outside 1..5 are ignored and the record keeps its degree. Those inside are clamped to
    // the range open now: with the range 4..4, typing 3 gives 4.
    if (n < 1 || n > 5)
        return;
    m_pMainObj->m_MixAndDOptDes.m_nLatticeDegree = std::clamp(n, m_nDegreeMin, m_nDegreeMax);
    UpdatePoints();
}

void CMixDesTypeModel::OnSpin(int32_t nPos)
{
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    switch (Kind()) {
    case MIXDES_LATTICE:
        // Position 2 means degree 3. The clamp matters when the lowest degree is above 1, because
        // the spin range still starts at position 0.
        mx.m_nLatticeDegree = std::clamp(nPos + 1, m_nDegreeMin, m_nDegreeMax);
        break;
    case MIXDES_CENTROID:
        mx.m_bInteriorPoints = nPos != 0;
        break;
    case MIXDES_AXIAL:
        mx.m_bEndPoints = nPos != 0;
        break;
    default:
        break;
    }
    Refresh();
}

// Returns to the type recommended for the purpose; without a known purpose that is the centroid.
// The options of the other types are reset too, so switching type afterwards starts from the
// recommended settings.
void CMixDesTypeModel::OnReset()
{
    CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    mx.m_nMixDesignKind = mx.m_nMixPurpose == MIXPURPOSE_COVERAGE    ? MIXDES_LATTICE
                          : mx.m_nMixPurpose == MIXPURPOSE_SCREENING ? MIXDES_AXIAL
                                                                     : MIXDES_CENTROID;
    mx.m_nLatticeDegree = mx.GetMaxLatticeDegree();
    mx.m_bInteriorPoints = true;
    mx.m_bEndPoints = false;
    Refresh();
}

// Derives the spin position from the record, the reverse of OnSpin, and counts the points of the
// chosen type. The count must be stored before ShowInfo, which prints it.
void CMixDesTypeModel::UpdatePoints()
{
    const CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    switch (Kind()) {
    case MIXDES_LATTICE:
        m_nSpinPos = mx.m_nLatticeDegree - 1;
        break;
    case MIXDES_CENTROID:
        m_nSpinPos = mx.m_bInteriorPoints ? 1 : 0;
        break;
    case MIXDES_AXIAL:
        m_nSpinPos = mx.m_bEndPoints ? 1 : 0;
        break;
    default:
        m_nPoints = 0;
        ShowInfo();
        return;
    }
    // A negative result is shown as 0 points.
    m_nPoints = std::max(m_pMainObj->GetNumSimplexPoints(), 0);
    ShowInfo();
}

void CMixDesTypeModel::ShowInfo()
{
    const CMixAndDOptDes& mx = m_pMainObj->m_MixAndDOptDes;
    switch (Kind()) {
    case MIXDES_LATTICE:
        m_sInfo = "Simplex-Lattice Design of degree " + std::to_string(mx.m_nLatticeDegree);
        break;
    case MIXDES_CENTROID:
        m_sInfo = std::string("Simplex-Centroid Design ") + (mx.m_bInteriorPoints ? "with" : "without") +
                  " interior points";
        break;
    case MIXDES_AXIAL:
        m_sInfo = std::string("Axial Design ") + (mx.m_bEndPoints ? "with" : "without") + " end points";
        break;
    default:
        m_sInfo = "Choose one of the mixture designs below.";
        // Without a chosen type there is no point count or recommendation to add.
        return;
    }
    m_sInfo += ": " + CountOf(m_nPoints, "Mixture Point") + ".\r\n";
    if (!NewOrModified())
        m_sInfo += "The existing design and the kind of extension decide which choices are open.";
    else if (!m_sRecommended.empty())
        m_sInfo += "Recommended for the purpose: " + m_sRecommended + "; Reset goes back to it.";
}

int32_t CMixDesTypeModel::OnWizardBack()
{
    if (m_bFirstInSheet)
        return EndSheet(WIZ_BACK);
    if (NewOrModified())
        return 0;
    // An extension that raises the lattice degree goes back to another page than the rest, which
    // return to the model page.
    return m_pMainObj->GetExtend() == DES_EXT_INC_LATTICE_DEGREE ? 6026 : 6037;
}

int32_t CMixDesTypeModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    // The limit is checked here for designs that aren't D-optimal; D-optimal ones pass on without
    // it.
    if (!r.IsDOptimalDesign()) {
        const int64_t n = CountMixtureCandidates(r, std::max(r.GetNumSimplexPoints(), 0));
        // Exactly 10000 points are still accepted. A lattice of 15 points with five process
        // variables of 3 levels gives 15 * 243 = 3645 and passes; a sixth gives 10935 and is
        // refused.
        if (n > MAX_CANDIDATE_POINTS) {
            MessageInfo(
                "Too many candiate points: " + std::to_string(n) +
                ".\r\nThe maximum number of candidate points is " + std::to_string(MAX_CANDIDATE_POINTS) +
                ".\r\nTry to reduce number of points by removing some process variables or reducing the "
                "lattice order.");
            return -1;
        }
    }
    return r.IsExtend() ? 6017 : 6008;
}
