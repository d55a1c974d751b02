// The creation road of the settings record: the object factory, the two halves of a new design,
// randomisation, and the generation of D-optimal and combined mixture designs from candidates.

#include "design/DesignDlgs.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "design/DesignProgress.h"
#include "design/DoptDsg.h"
#include "design/FracFactDsg.h"
#include "design/ScreeningDsg.h"
#include "design/SimplexDsg.h"
#include "matrix/VarLevel.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"

#include <algorithm>

// Tells file errors from the rest by their dynamic type. Only a CExtFileException gets the
// composed text with the heading.
void CDesignDlgs::ShowRoadError(const std::exception& e)
{
    if (dynamic_cast<const CExtFileException*>(&e)) {
        const std::string text = CaughtExceptionText("Cannot Proceed", e);
        KestErrorMsg(&e, text.c_str());
    } else {
        KestErrorMsg(&e, "");
    }
}

// --- the first half ----------------------------------------------------------------------------------------

void CDesignDlgs::CreateObListsForDesign(CVarPropsList& rVarProps, std::vector<std::string>& rNames,
                                         CRefPointList& rRefPoints)
{
    // All three lists are rebuilt from the record. Mixture variables come first, then process
    // variables, then the non-design ones, and each adds one entry to rVarProps and one to rNames,
    // so an index means the same variable in both.
    rVarProps.clear();
    rNames.clear();
    rRefPoints.clear();
    if (m_nDesignType == IDCD_MIXTURE)
        for (const CVar& v : m_MixAndDOptDes.m_MixVarArray) {
            auto p = std::make_unique<CVarProps>(static_cast<const CVarProps&>(v));
            ApplyUserFormat(*p);
            p->SetDesignVarKind(1);
            rVarProps.push_back(std::move(p));
            rNames.push_back(v.m_sName);
        }
    const bool bTwoLevel = AllDesVarsTwoLevel();
    for (const CVar& v : m_DesVarArray) {
        if (v.m_bDelete)
            continue;
        // Works on a copy of the CVarProps part, so the format and the levels added below do not
        // reach the variable in the record.
        auto p = std::make_unique<CVarProps>(static_cast<const CVarProps&>(v));
        ApplyUserFormat(*p);
        // The first matching branch wins. Continuous variables of an all two-level design go
        // through InsertStarAndCenterSamples, except in mixture and D-optimal designs. Any other
        // two-level variable gets a centre level, but only if the design has centre points.
        if (bTwoLevel && p->GetDataType() == DT_CONTINUOUS && m_nDesignType != IDCD_MIXTURE &&
            m_nDesignType != IDCD_D_OPTIMAL_NON_MIX)
            InsertStarAndCenterSamples(p.get());
        else if (p->GetVarLevelType() == VL_TWO_LEVEL && GetNumCenterPoints(NUM_TOTAL, false) > 0)
            AppendCentreLevel(*p);
        // A fractional factorial at full resolution that comes through DoCreateDesign is already
        // switched to IDCD_FULLFACT here and so gets kind 1.
        p->SetDesignVarKind(m_nDesignType == IDCD_FRACTFACT ? 2 : 1);
        rVarProps.push_back(std::move(p));
        rNames.push_back(v.m_sName);
    }
    for (const CVar& v : m_NonDesVarArray) {
        auto p = std::make_unique<CVarProps>(static_cast<const CVarProps&>(v));
        ApplyUserFormat(*p);
        rVarProps.push_back(std::move(p));
        rNames.push_back(v.m_sName);
    }
    for (const CDesRefPoint& r : m_RefPointArray) {
        auto p = std::make_unique<CRefPoint>();
        p->Initialize();
        p->SetName(r.GetName());
        p->SetNumber(r.GetNumber());
        rRefPoints.push_back(std::move(p));
    }
}

namespace {

/// Makes, initialises and fills a design of class D; null when the class refuses the request.
template <class D, class... Extra>
std::unique_ptr<CBaseDesign> Create(const CVarPropsList& props, const std::vector<std::string>& names,
                                    const CVarProps& dv, const CSamProps& ds, int32_t nCentre,
                                    CRefPointList& refs, int32_t nReps, const Extra&... extra)
{
    auto d = std::make_unique<D>();
    d->Initialize();
    // The trailing arguments are what only some classes take: the generator set of a fractional
    // factorial, the degree of a lattice, or the points flag of a centroid or axial design.
    if (!d->CreateFromScratch(props, names, dv, ds, nCentre, refs, nReps, extra...))
        return nullptr;
    return d;
}

/// A count for a design constructor: a replicate count beyond 32 bits is refused by the classes
/// (they stop far below).
int32_t Narrow(int64_t n)
{
    // Clamping keeps an oversized count recognisable: 2^32 + 1 becomes INT32_MAX, where a plain
    // cast would give 1 and pass for a real count.
    return int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

} // namespace

// Chooses the class by design type and, for mixtures, by design kind. A refusal comes back as
// null, whether a check here fails or the class itself declines. D-optimal designs are turned
// away, because CreateDesignFromDoptArray builds them.
std::unique_ptr<CBaseDesign> CDesignDlgs::CreateDesignFromScratch(const CVarPropsList& rVarProps,
                                                                  const std::vector<std::string>& rNames,
                                                                  CRefPointList& rRefPoints)
{
    const char* tag = "CDesignDlgs::CreateDesignFromScratch()";
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    const int32_t nCentre = GetNumCenterPoints(NUM_NEW, false);
    const int32_t nReps = Narrow(GetNumReplicates(NUM_NEW));
    switch (m_nDesignType) {
    case IDCD_FULLFACT:
        return Create<CFullFactDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps);
    case IDCD_CENCOMP:
        return Create<CCentCompDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps);
    case IDCD_PLACKETTBURMAN:
        return Create<CPlacBurmDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps);
    case IDCD_BOXBEHNKEN:
        return Create<CBoxBehnkenDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps);
    case IDCD_FRACTFACT: {
        // The table index is the power of two less one: 16 samples give 4 - 1 = 3. The second
        // check shifts back, 1 << 4 = 16, and so refuses a count such as 12. A count of 0 gives -1
        // and fails the first check.
        const int32_t nLog2Res = m_nNumCubeSamples > 0 ? LOG2(m_nNumCubeSamples) - 1 : -1;
        if (!VCHECK_EXPR(nLog2Res >= 0 && nLog2Res < MAX_FRAC_LOGSAMPLES,
                         "nLog2Res >=0 && nLog2Res < MAX_FRAC_LOGSAMPLES", tag) ||
            !VCHECK_EXPR((int64_t(1) << (nLog2Res + 1)) == m_nNumCubeSamples, "m_nNumCubeSamples == POW2",
                         tag))
            return nullptr;
        const int32_t k = GetNumDesVars(NUM_TOTAL, true);
        if (!VCHECK_EXPR(k >= 1 && k <= MAX_FRAC_DVARS, "nNumDesVars <= MAX_FRAC_DVARS", tag))
            return nullptr;
        CFracDsgGenerators table;
        table.Initialize();
        // Both indices start at 0, so 5 variables on 16 samples look up entry (4, 3). The check
        // below covers a combination for which the table has no set.
        const CGeneratorSet* pGenerators = table.GetGenerators(k - 1, nLog2Res);
        if (!VCHECK_EXPR(pGenerators != nullptr, "pGenerators", tag))
            return nullptr;
        return Create<CFracFactDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps, *pGenerators);
    }
    case IDCD_MIXTURE: {
        if (!VCHECK_EXPR(!IsDOptimalDesign(), "FALSE", tag))
            return nullptr;
        std::unique_ptr<CBaseDesign> d;
        switch (m_MixAndDOptDes.m_nMixDesignKind) {
        case MIXDES_LATTICE:
            d = Create<CLatticeDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps,
                                    m_MixAndDOptDes.m_nLatticeDegree);
            break;
        case MIXDES_CENTROID:
            d = Create<CCentroidDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps,
                                     m_MixAndDOptDes.m_bInteriorPoints);
            break;
        case MIXDES_AXIAL:
            d = Create<CAxialDsg>(rVarProps, rNames, dv, ds, nCentre, rRefPoints, nReps,
                                  m_MixAndDOptDes.m_bEndPoints);
            break;
        default:
            return nullptr;
        }
        // The mixture sum and the flag are in place before CompleteCreationOfNewDesign calls
        // CreateDataTable.
        if (d) {
            d->SetMixSum(m_MixAndDOptDes.m_fMixSum, false);
            d->SetPredefinedSetsFlag(m_MixAndDOptDes.m_bAllCombinations);
        }
        return d;
    }
    default:
        VCHECK_EXPR(false, "FALSE", tag);
        return nullptr;
    }
}

// Builds the design object but leaves it unfinished. The flag it sets is what
// CompleteCreationOfNewDesign asks for, so the two halves have to run in this order. m_pNewDesign
// must be empty on entry. A std::exception is shown to the user here and comes out as null, just
// like a refusal.
std::unique_ptr<CBaseDesign> CDesignDlgs::FirstPartOfCreateNewDesign()
{
    if (!VCHECK_EXPR(m_pNewDesign == nullptr, "pRawData == NULL",
                     "CDesignDlgs::FirstPartOfCreateNewDesign()-1"))
        return nullptr;
    CHourglass wait;
    std::unique_ptr<CBaseDesign> d;
    try {
        CVarPropsList props;
        std::vector<std::string> names;
        CRefPointList refs;
        CreateObListsForDesign(props, names, refs);
        switch (m_nDesignType) {
        case IDCD_FRACTFACT:
        case IDCD_FULLFACT:
        case IDCD_CENCOMP:
        case IDCD_PLACKETTBURMAN:
        case IDCD_BOXBEHNKEN:
            d = CreateDesignFromScratch(props, names, refs);
            break;
        case IDCD_D_OPTIMAL_NON_MIX:
            d = CreateDesignFromDoptArray(props, names, refs);
            break;
        case IDCD_MIXTURE:
            // The mixture type covers two roads: D-optimal mixtures are built from picked
            // candidates, the others from one of the simplex classes.
            d = IsDOptimalDesign() ? CreateDesignFromDoptArray(props, names, refs)
                                   : CreateDesignFromScratch(props, names, refs);
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "CDesignDlgs::FirstPartOfCreateNewDesign()-2");
            break;
        }
        // Raised only for a design that was really made. After a null result the flag stays as it
        // was.
        if (d)
            m_bDesignCreationStarted = true;
    } catch (const std::exception& e) {
        ShowRoadError(e);
        return nullptr;
    }
    return d;
}

// --- the second half, the road
// -------------------------------------------------------------------------------

void CDesignDlgs::CompleteCreationOfNewDesign(std::unique_ptr<CBaseDesign> ApDsg)
{
    // Takes over ApDsg for good. If a check fails or a step throws, the design is destroyed and
    // m_pNewDesign is not set, which is how the callers recognise the failure.
    CHourglass wait;
    if (!VCHECK_EXPR(ApDsg != nullptr, "ApDsg", "CDesignDlgs::CompleteCreationOfNewDesign()-1") ||
        !VCHECK_EXPR(m_bDesignCreationStarted, "m_bDesignCreationStarted",
                     "CDesignDlgs::CompleteCreationOfNewDesign()-2"))
        return;
    // The simplex designs have put off their data table until now. With process variables the
    // picked points have to be handed over before CreateDataTable runs. Without them there is no
    // pick to pass on.
    if (m_nDesignType == IDCD_MIXTURE && !IsDOptimalDesign()) {
        auto* pSimplex = dynamic_cast<CSimplexDsg*>(ApDsg.get());
        if (!VCHECK_EXPR(pSimplex != nullptr, "pSimplexDsg", "CDesignDlgs::CompleteCreationOfNewDesign()-3"))
            return;
        if (!m_DesVarArray.empty())
            pSimplex->SetDOptimalPoints(m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints,
                                        m_MixAndDOptDes.m_DoptPoints.m_nSlackVariable,
                                        m_MixAndDOptDes.m_DoptPoints.m_fConditionNo);
        pSimplex->CreateDataTable();
    }
    // Without a cross or square term in the record, the interactions held by the design are left
    // as they are.
    if (m_ModelTerms.GetCrossTerms().GetCount() > 0 || m_ModelTerms.GetNumSquareTerms() > 0)
        ApDsg->GetVarInteractions().WriteSelectedInteractions(m_ModelTerms);
    // Follows the data table, since the samples have to exist before they can be put in a run
    // order.
    Randomize(ApDsg.get());
    ApDsg->UpdatePredefinedSets();
    m_pNewDesign = std::move(ApDsg);
    // Dropped only once the design is stored. CreateNewDesign uses this flag to tell a half-made
    // design from a finished one.
    m_bDesignCreationStarted = false;
}

// Runs both halves in one go, for designs that are not created in two steps. An earlier design has
// to be taken out of m_pNewDesign first, as CreateNewDesign does.
bool CDesignDlgs::DoCreateDesign()
{
    if (!VCHECK_EXPR(m_pNewDesign == nullptr, "pRawData == NULL", "CDesignDlgs::DoCreateDesign()-1") ||
        !VCHECK_EXPR(!IsDesignCreatedInTwoSteps(), "!IsDesignCreatedInTwoSteps()",
                     "CDesignDlgs::DoCreateDesign()-2"))
        return false;
    CHourglass wait;
    const int32_t nType = m_nDesignType;
    // At full resolution a fractional factorial is a full factorial, so the type is switched while
    // the halves run. It is put back at the end, which both success and a caught exception reach,
    // so the record keeps the type that was chosen.
    if (m_nDesignType == IDCD_FRACTFACT && m_nResolution == FULL_FACT_RESOLUTION)
        m_nDesignType = IDCD_FULLFACT;
    bool bResult = false;
    try {
        if (auto d = FirstPartOfCreateNewDesign()) {
            CompleteCreationOfNewDesign(std::move(d));
            // The second half has no return value, so the stored pointer tells whether it went
            // through.
            bResult = m_pNewDesign != nullptr;
        }
    } catch (const std::exception& e) {
        ShowRoadError(e);
        // Without this, a failure in the second half would leave the record looking as if a
        // half-made design were waiting to be completed.
        m_bDesignCreationStarted = false;
        bResult = false;
    }
    m_nDesignType = nType;
    return bResult;
}

// Works in two ways. If the design is created in two steps, m_pNewDesign already holds the first
// half, which is completed here, or a finished design, which is randomised again if needed.
// Otherwise the design is built anew, and bKeepRunOrder asks for the former run order to be
// carried over where it still fits.
bool CDesignDlgs::CreateNewDesign(bool bKeepRunOrder)
{
    if (IsDesignCreatedInTwoSteps()) {
        if (!VCHECK_EXPR(m_pNewDesign != nullptr, "pRawData != NULL", "CDesignDlgs::CreateNewDesign()-1"))
            return false;
        if (m_bDesignCreationStarted) {
            // Moved out before the completion, which stores the finished design in m_pNewDesign
            // itself. If CompleteCreationOfNewDesign throws, the half-made object is destroyed and
            // m_pNewDesign stays empty.
            std::unique_ptr<CBaseDesign> d = std::move(m_pNewDesign);
            try {
                if (m_bExtend) {
                    CSet none;
                    CompleteCreationOfExtendedDesign(std::move(d), m_nExtend, none);
                } else {
                    CompleteCreationOfNewDesign(std::move(d));
                }
            } catch (const std::exception& e) {
                ShowRoadError(e);
                m_bDesignCreationStarted = false;
                return false;
            }
        } else {
            CSet set;
            std::vector<int32_t> vars;
            GetNoRandomizeVars(set, vars);
            // A new randomisation replaces the run order, so it is done only when a setting that
            // bears on it has changed: the set of variables left out, or the option that Randomize
            // stores as 1 or 0.
            if (m_pNewDesign->GetRandomizeSet() != set ||
                (m_pNewDesign->GetRandomizeOption() != 0) != m_bKeepRefTogether)
                Rerandomize();
        }
        return m_pNewDesign != nullptr;
    }
    // The former design has to leave m_pNewDesign, because DoCreateDesign refuses to run while one
    // is there. It lives on in old for the comparison below.
    std::unique_ptr<CBaseDesign> old = std::move(m_pNewDesign);
    m_SavedRunOrder.clear();
    if (old && bKeepRunOrder)
        m_SavedRunOrder = old->GetSamViewSequence();
    const bool bOk = m_bExtend ? DoExtendDesign() : DoCreateDesign();
    if (bOk && bKeepRunOrder && old && m_pNewDesign) {
        CSet set;
        std::vector<int32_t> vars;
        auto& seq = m_pNewDesign->GetSamViewSequence();
        // The old order is taken over only if sample counts, cube counts, randomisation settings
        // and sequence length all agree. Going from 20 samples to 22 keeps the fresh order, since
        // the old one says nothing about the two added samples.
        if (old->GetNumSam() == m_pNewDesign->GetNumSam() &&
            old->GetNumCubeSam() == m_pNewDesign->GetNumCubeSam() &&
            old->GetRandomizeOption() == m_pNewDesign->GetRandomizeOption() &&
            old->GetRandomizeSet() == m_pNewDesign->GetRandomizeSet() && seq.size() == m_SavedRunOrder.size())
            seq = m_SavedRunOrder;
    }
    // Dropped after a failure too, so a false result does not bring the former design back.
    old.reset();
    m_SavedRunOrder.clear();
    return bOk;
}

// Creates the design on demand: the first call with a variable in the record builds it, and later
// calls return the same one. A two-step design is not started here. The record keeps ownership,
// and the pointer is null if nothing could be made.
CBaseDesign* CDesignDlgs::GetNewDesign()
{
    const bool bVars = !m_DesVarArray.empty() || !m_MixAndDOptDes.m_MixVarArray.empty();
    if (!m_pNewDesign && bVars && !IsDesignCreatedInTwoSteps())
        CreateNewDesign(true);
    return m_pNewDesign.get();
}

// Hands the design over and leaves the record without one, so a later GetNewDesign may build
// another.
std::unique_ptr<CBaseDesign> CDesignDlgs::TakeNewDesign()
{
    return std::move(m_pNewDesign);
}

void CDesignDlgs::Rerandomize()
{
    if (!VCHECK_EXPR(m_pNewDesign != nullptr, "pRawData != NULL", "CDesignDlgs::Rerandomize()-1"))
        return;
    // In an extension the run order of the existing samples is kept: with 16 of them, clearing
    // starts at 17. Otherwise it starts at 1.
    m_pNewDesign->ClearSamViewSequence(m_bExtend ? m_nNumSamExisting + 1 : 1);
    Randomize(m_pNewDesign.get());
}

void CDesignDlgs::Randomize(CBaseDesign* ApDsg)
{
    if (!VCHECK_EXPR(ApDsg != nullptr, "ApDsg", "CDesignDlgs::Randomize()-1"))
        return;
    CSet set;
    std::vector<int32_t> vars;
    GetNoRandomizeVars(set, vars);
    ApDsg->Randomize(vars, m_bKeepRefTogether, m_bRerandomizeOld);
    // The option and the set are noted on the design so that CreateNewDesign can later compare
    // them with the record and see whether a new randomisation is due.
    ApDsg->SetRandomizeOption(m_bKeepRefTogether ? 1 : 0);
    ApDsg->GetRandomizeSet() = set;
}

// Delivers the same variable numbers twice, as a set to store and compare and as an array for the
// design's Randomize. Both stay empty unless randomisation is restricted. Numbers start at 1, with
// the mixture variables first.
void CDesignDlgs::GetNoRandomizeVars(CSet& ArSet, std::vector<int32_t>& ArArray) const
{
    ArSet = CSet();
    ArArray.clear();
    if (!m_bRestrictRandom)
        return;
    auto add = [&](int32_t n) {
        ArArray.push_back(n);
        ArSet.Add(n);
    };
    int32_t nOffset = 0;
    if (m_nDesignType == IDCD_MIXTURE) {
        const auto& mix = m_MixAndDOptDes.m_MixVarArray;
        for (size_t j = 0; j < mix.size(); ++j)
            if (mix[j].m_bNoRandomize)
                add(int32_t(j) + 1);
        nOffset = int32_t(mix.size());
    }
    for (size_t j = 0; j < m_DesVarArray.size(); ++j) {
        const CVar& v = m_DesVarArray[j];
        // A deleted variable takes no number, so those after it move down. Without mixture
        // variables and with the second of three deleted, the third gets -1 + 2 + 1 = 2, which
        // matches its place in the lists of CreateObListsForDesign.
        if (v.m_bDelete)
            --nOffset;
        else if (v.m_bNoRandomize)
            add(nOffset + int32_t(j) + 1);
    }
}

// --- D-optimal and constrained mixture generation ---------------------------------------------------------

void CDesignDlgs::GetVariableLevels(const std::vector<CVar>& rVars, std::vector<int32_t>* pCounts,
                                    CFloatArray& rLevels, int32_t AnOffsetIndex) const
{
    const char* tag = "CDesignDlgs::GetVariableLevels()";
    if (!VCHECK_EXPR(AnOffsetIndex >= 0 && AnOffsetIndex < rLevels.Rows(),
                     "AnOffsetIndex >= 0 && AnOffsetIndex < ArafLevels.Rows()", tag) ||
        !VCHECK(pCounts != nullptr, tag))
        return;
    // r counts only the variables that are kept, so the rows have no gaps. InitializeDoptArray
    // calls this for the mixture variables at offset 0 and then for the process variables at
    // offset nMix, which makes entry n of the counts belong to row n of the levels.
    int32_t r = -1;
    for (const CVar& v : rVars) {
        if (v.m_bDelete)
            continue;
        ++r;
        if (!VCHECK_EXPR(v.GetNumLevels() >= 2, "pObList->GetCount() >= 2", tag))
            return;
        pCounts->push_back(v.GetNumLevels());
        for (int32_t l = 0; l < v.GetNumLevels(); ++l) {
            // The level's index stands for a category variable, which has no numeric level: its
            // levels become 0, 1, 2 and so on.
            float f = float(l);
            if (v.GetDataType() != DT_CATEGORY) {
                auto* p = dynamic_cast<const CVarLevelCont*>(v.GetLevel(l));
                if (!VCHECK_EXPR(p != nullptr, "pVarLevelCont != NULL", tag))
                    return;
                f = p->GetValue();
            }
            if (AnOffsetIndex + r < rLevels.Rows() && l < rLevels.Cols())
                rLevels.ElementAt(AnOffsetIndex + r, l) = f;
        }
    }
}

// Deleted variables do not count. The result is 0 when none is left, and InitializeDoptArray then
// falls back on two columns.
int32_t CDesignDlgs::GetMaxNumLevels(const std::vector<CVar>& rVars) const
{
    int32_t n = 0;
    for (const CVar& v : rVars)
        if (!v.m_bDelete)
            n = std::max(n, v.GetNumLevels());
    return n;
}

// Takes the first level as the lower bound and the last as the upper one, so the levels have to be
// in ascending order: 10, 20, 40 gives 10 and 40. Each count must be at least 1, which
// GetVariableLevels ensures by asking for two levels.
void CDesignDlgs::GetVariableBounds(const std::vector<int32_t>& rCounts, const CFloatArray& rLevels,
                                    CFloatArray* pUpper, CFloatArray* pLower) const
{
    if (!VCHECK(pUpper != nullptr && pLower != nullptr, "CDesignDlgs::GetVariableBounds()"))
        return;
    const int32_t n = int32_t(rCounts.size());
    pUpper->FreeArray();
    pLower->FreeArray();
    pUpper->SetSize(n, 1);
    pLower->SetSize(n, 1);
    for (int32_t i = 0; i < n; ++i) {
        pLower->ElementAt(i, 0) = rLevels.ElementAt(i, 0);
        pUpper->ElementAt(i, 0) = rLevels.ElementAt(i, rCounts[size_t(i)] - 1);
    }
}

// Joins both constraint arrays into one, with the mixture constraints in the first columns. With 3
// mixture variables, 2 process variables and one constraint of each sort, the result has 6 rows
// and 2 columns. Process coefficients move from rows 0 and 1 to rows 3 and 4, and both closing
// values land in row 5. Coefficients for the other group of variables stay 0.
CFloatArray CDesignDlgs::CombineConstraints() const
{
    const CFloatArray& mix = m_MixAndDOptDes.GetConstrArray();
    const CFloatArray& proc = m_ConstrArray;
    const int32_t nMix = int32_t(m_MixAndDOptDes.m_MixVarArray.size());
    const int32_t nProc = GetNumDesVars(NUM_TOTAL, true);
    const int32_t cMix = mix.Cols(), cProc = proc.Cols();
    CFloatArray c(nMix + nProc + 1, cMix + cProc);
    if (cMix + cProc > 0)
        c.Fill(0.0f);
    for (int32_t j = 0; j < cMix; ++j) {
        for (int32_t i = 0; i < nMix && i < mix.Rows(); ++i)
            c.ElementAt(i, j) = mix.ElementAt(i, j);
        if (mix.Rows() > 0)
            c.ElementAt(nMix + nProc, j) = mix.ElementAt(mix.Rows() - 1, j);
    }
    for (int32_t j = 0; j < cProc; ++j) {
        for (int32_t i = 0; i < nProc && i < proc.Rows(); ++i)
            c.ElementAt(nMix + i, cMix + j) = proc.ElementAt(i, j);
        if (proc.Rows() > 0)
            c.ElementAt(nMix + nProc, cMix + j) = proc.ElementAt(proc.Rows() - 1, j);
    }
    return c;
}

// Prepares the candidate array in one of two forms. Process variables alone are described by all
// their levels. As soon as mixture variables take part, only a lower and an upper bound per
// variable go in, together with the mixture sum.
void CDesignDlgs::InitializeDoptArray(CDoptArray* pArray, bool AbMixVars, bool AbProcVars)
{
    const char* tag = "CDesignDlgs::InitializeDoptArray()";
    if (!VCHECK_EXPR(AbMixVars || AbProcVars, "AbMixVars == TRUE || AbProcVars == TRUE", tag) ||
        !VCHECK(pArray != nullptr, tag))
        return;
    int32_t nMix = 0, nProc = 0, nL = 0;
    const int32_t cProc = m_ConstrArray.Cols();
    auto counts = std::make_unique<std::vector<int32_t>>();
    auto levels = std::make_unique<CFloatArray>();
    if (AbMixVars) {
        nL = 2;
        nMix = int32_t(m_MixAndDOptDes.m_MixVarArray.size());
        // An array with constraints needs one row per variable and a closing row. An array without
        // columns passes whatever its row count, because there is nothing to apply.
        if (!VCHECK_EXPR(nMix == m_MixAndDOptDes.GetConstrArray().Rows() - 1 ||
                             m_MixAndDOptDes.GetConstrArray().Cols() == 0,
                         "nNumMixVars == m_MixAndDOptDes.GetConstrArray().Rows() - 1", tag))
            return;
    }
    if (AbProcVars) {
        nL = GetMaxNumLevels(m_DesVarArray);
        nProc = GetNumDesVars(NUM_TOTAL, true);
        if (!VCHECK_EXPR(nProc == m_ConstrArray.Rows() - 1 || m_ConstrArray.Cols() == 0,
                         "nNumDesVars == GetConstrArray().Rows() - 1", tag))
            return;
    }
    // The process variables may have replaced the 2 set for the mixture variables, so the minimum
    // is applied again. Both bounds of a mixture variable need a column.
    levels->SetSize(nMix + nProc, std::max(nL, 2));
    if (nMix + nProc > 0)
        levels->Fill(0.0f);
    if (AbMixVars && nMix > 0)
        GetVariableLevels(m_MixAndDOptDes.m_MixVarArray, counts.get(), *levels, 0);
    if (AbProcVars && nProc > 0)
        GetVariableLevels(m_DesVarArray, counts.get(), *levels, nMix);
    if (!AbMixVars) {
        // Here the counts and levels pass to the array. On the mixture roads only the bounds are
        // handed over, and counts and levels end with this function.
        pArray->Initialize3(std::move(counts), std::move(levels), m_ConstrArray, cProc,
                            DOPT_CANDIDATE_CAPACITY);
        return;
    }
    auto upper = std::make_unique<CFloatArray>(), lower = std::make_unique<CFloatArray>();
    GetVariableBounds(*counts, *levels, upper.get(), lower.get());
    const CFloatArray& mix = m_MixAndDOptDes.GetConstrArray();
    if (!AbProcVars) {
        pArray->Initialize2(std::move(upper), std::move(lower), mix, mix.Cols(), nMix,
                            m_MixAndDOptDes.m_fMixSum, DOPT_CANDIDATE_CAPACITY);
    } else {
        const CFloatArray combined = CombineConstraints();
        pArray->Initialize2(std::move(upper), std::move(lower), combined, combined.Cols(), nMix,
                            m_MixAndDOptDes.m_fMixSum, DOPT_CANDIDATE_CAPACITY);
    }
}

bool CDesignDlgs::IsDoptArrayUsed() const
{
    return (IsDOptimalDesign() && !IsExtend()) || IsDesignCreatedInTwoSteps();
}

// The number of points comes from the class that belongs to the kind, without a design being
// built. A result of -1 means that the kind has no such formula and must not be used as a count.
int32_t CDesignDlgs::GetNumSimplexPoints() const
{
    const int32_t nMix = int32_t(m_MixAndDOptDes.m_MixVarArray.size());
    const bool bProc = !m_DesVarArray.empty();
    switch (m_MixAndDOptDes.m_nMixDesignKind) {
    case MIXDES_LATTICE:
        return CLatticeDsg::CalcNumPoints(nMix, m_MixAndDOptDes.m_nLatticeDegree, bProc);
    case MIXDES_CENTROID:
        return CCentroidDsg::CalcNumPoints(nMix, m_MixAndDOptDes.m_bInteriorPoints, bProc);
    case MIXDES_AXIAL:
        return CAxialDsg::CalcNumPoints(nMix, m_MixAndDOptDes.m_bEndPoints);
    default:
        return -1;
    }
}

namespace {

/// The model of the candidates: the record's, or the linear model when none was chosen.
CInteractionTermSet ModelFor(const CInteractionTermSet& terms, int32_t nK)
{
    // The record's terms are used only if they were made for exactly nK variables. A set for
    // another number is treated as if none had been chosen. With nK = 4 the linear model then
    // covers variables 1 to 4.
    if (terms.GetNumMainVars() == nK)
        return terms;
    CInteractionTermSet t;
    CSet all;
    if (nK > 0)
        all.AddInterval(1, nK);
    t.Initialize(all, nK);
    return t;
}

} // namespace

// Fills pArray with candidate points in one of two ways. A new D-optimal design calculates them
// from the bounds or levels and the constraints. Any other design, and every extension, builds the
// first half of a design and maps its points. That half-made design stays in m_pNewDesign, where
// CreateNewDesign can complete it.
bool CDesignDlgs::GenerateDOPTarray(CDoptArray* pArray, std::vector<int32_t>* pFixed, CBaseDesign** ApDsg,
                                    std::vector<int32_t>* pPointMap)
{
    const char* tag = "CDesignDlgs::GenerateDOPTarray()";
    if (!VCHECK_EXPR(m_nDesignType == IDCD_MIXTURE || m_nDesignType == IDCD_D_OPTIMAL_NON_MIX,
                     "nDesignType == IDCD_MIXTURE || nDesignType == IDCD_D_OPTIMAL_NON_MIX", tag) ||
        !VCHECK(pArray != nullptr && pFixed != nullptr, tag))
        return false;
    // An earlier design has to go first, because FirstPartOfCreateNewDesign refuses to run while
    // one is held.
    m_pNewDesign.reset();
    m_bDesignCreationStarted = false;
    CDesignProgress progress;
    // The array borrows a local object, so it has to let go of it before this function returns.
    // The reset after the try block is reached by the normal path and after a caught exception.
    pArray->SetProgress(&progress);
    plat::Hooks().ProgressBegin("Calculation progress: New design");
    progress.SetPercentComplete(0);
    bool bResult = false;
    try {
        InitializeDoptArray(pArray, !m_MixAndDOptDes.m_MixVarArray.empty(), !m_DesVarArray.empty());
        const int32_t nK = pArray->GetNumVars();
        if (!IsDOptimalDesign() || IsExtend()) {
            std::unique_ptr<CBaseDesign> d;
            if (!IsExtend()) {
                d = FirstPartOfCreateNewDesign();
            } else {
                CSet keep;
                d = FirstPartOfExtendingADesign(GetExtend(), keep);
            }
            if (VCHECK_EXPR(d != nullptr, "(*ApDsg) != NULL", tag)) {
                // The point map is asked for only with a new design. For an extension null is
                // passed, and the caller's map is not filled.
                d->MapToDoptArray(*pArray, pFixed, IsExtend() ? nullptr : pPointMap);
                m_pNewDesign = std::move(d);
                // The caller gets a borrowed pointer. The design itself stays with the record.
                if (ApDsg)
                    *ApDsg = m_pNewDesign.get();
                pArray->SetModel(ModelFor(m_ModelTerms, nK), m_nSlackVariable);
                bResult = true;
            }
        } else {
            plat::Hooks().SetStatusText("Calculating Vertices...");
            // Each step runs only if the one before it returned 0, so r ends up with the code of
            // the first step that failed. Code 2 is reported as too many points, other codes by
            // their number.
            int32_t r = pArray->CalcVertices(true);
            if (r == 0) {
                plat::Hooks().SetStatusText("Calculating Centroids...");
                r = pArray->CalcCentroids(true);
            }
            // Cube points are calculated only without mixture variables.
            if (r == 0 && m_nDesignType == IDCD_D_OPTIMAL_NON_MIX) {
                plat::Hooks().SetStatusText("Calculating Cube Points...");
                r = pArray->CalcCubePoints(true);
            }
            if (r == 0 && GetNumCenterPoints(NUM_NEW, false) > 0)
                r = pArray->CalcCenterPoint();
            if (r == 0) {
                // The centre point was added last, so its index is the number of points less one.
                // It is fixed once per centre point: with 30 candidates and 3 centre points, index
                // 29 goes in three times.
                for (int32_t i = 0; i < GetNumCenterPoints(NUM_NEW, false); ++i)
                    pFixed->push_back(pArray->GetNumPoints() - 1);
                pArray->SetModel(ModelFor(m_ModelTerms, nK), m_nSlackVariable);
                bResult = true;
            } else if (r == 2) {
                InformationMsg("Unable to create D-Optimal Array.  Too many points.");
            } else {
                InformationMsg(
                    "Unable to create D-Optimal Array (Error number: %i ).  You may try to generate it "
                    "again.",
                    int(r));
            }
        }
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to proceed", e);
        bResult = false;
    }
    pArray->SetProgress(nullptr);
    plat::Hooks().ProgressEnd();
    return bResult;
}

// Makes a combined mixture design without any selection, by taking all its combinations as picked.
// The half-made design stays in m_pNewDesign and the pick in m_DoptPoints, from where
// CompleteCreationOfNewDesign passes it to the simplex design.
bool CDesignDlgs::GenerateDesignUsingFullFactorialCombinations()
{
    const char* tag = "CDesignDlgs::GenerateDesignUsingFullFactorialCombinations()";
    if (!VCHECK_EXPR(m_nDesignType == IDCD_MIXTURE, "nDesignType == IDCD_MIXTURE", tag) ||
        !VCHECK_EXPR(!IsDOptimalDesign(), "!IsDOptimalDesign()", tag))
        return false;
    m_pNewDesign.reset();
    m_bDesignCreationStarted = false;
    try {
        std::unique_ptr<CBaseDesign> d;
        if (!IsExtend()) {
            d = FirstPartOfCreateNewDesign();
        } else {
            CSet keep;
            d = FirstPartOfExtendingADesign(GetExtend(), keep);
        }
        if (!VCHECK_EXPR(d != nullptr, "pRawData != NULL", tag))
            return false;
        m_pNewDesign = std::move(d);
        const int32_t n = m_pNewDesign->GetNumDesignPoints();
        // One point is held back from the full pick and serves as the centre point. With 13 design
        // points and 2 centre points, SetAllPoints(12) is followed by index 12 twice. An extension
        // that really adds a level to a process variable holds none back.
        int32_t skip = 1;
        if (IsExtend() && GetExtend() == DES_EXT_ADD_LEVELS) {
            auto it = std::find_if(m_DesVarArray.begin(), m_DesVarArray.end(),
                                   [](const CVar& v) { return v.CountNewLevels() > 0; });
            if (it != m_DesVarArray.end())
                skip = 0;
        }
        CDoptResult res;
        res.SetAllPoints(n - skip);
        for (int32_t i = 0, c = GetNumCenterPoints(NUM_TOTAL, false); i < c; ++i)
            res.m_anPickedPoints.push_back(n - skip);
        m_MixAndDOptDes.m_DoptPoints = res;
        return true;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to proceed", e);
        return false;
    }
}

// Turns the candidates and the picked points in m_DoptPoints into a design, so both have to be
// there before the first half runs. Without candidates the result is null. The candidate array
// stays with the record, and the design only receives a pointer to it.
std::unique_ptr<CBaseDesign> CDesignDlgs::CreateDesignFromDoptArray(const CVarPropsList& rVarProps,
                                                                    const std::vector<std::string>& rNames,
                                                                    CRefPointList& rRefPoints)
{
    const char* tag = "CDesignDlgs::CreateDesignFromDoptArray()";
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    CDoptArray* pCand = m_MixAndDOptDes.m_pDoptResult.get();
    if (!VCHECK_EXPR(pCand != nullptr, "m_pDoptResult != NULL", tag))
        return nullptr;
    const int32_t nReps = Narrow(GetNumReplicates(NUM_NEW));
    std::unique_ptr<CBaseDesign> out;
    // No centre count is passed on this road. GenerateDOPTarray has already entered the centre
    // points among the fixed candidates.
    if (m_nDesignType == IDCD_D_OPTIMAL_NON_MIX) {
        auto d = std::make_unique<CDoptCubeDsg>();
        d->Initialize();
        if (!d->CreateFromDoptArray(rVarProps, rNames, dv, ds, rRefPoints, pCand,
                                    &m_MixAndDOptDes.m_DoptPoints, nReps))
            return nullptr;
        out = std::move(d);
    } else if (m_nDesignType == IDCD_MIXTURE && IsDOptimalDesign()) {
        auto d = std::make_unique<CDoptMixDsg>();
        d->Initialize();
        if (!d->CreateFromDoptArray(rVarProps, rNames, dv, ds, rRefPoints, pCand,
                                    &m_MixAndDOptDes.m_DoptPoints, nReps))
            return nullptr;
        // Only the mixture class is given a sum, since the other branch has no mixture variables.
        d->SetMixSum(m_MixAndDOptDes.m_fMixSum, false);
        out = std::move(d);
    } else {
        VCHECK_EXPR(false, "FALSE", tag);
        return nullptr;
    }
    // The D-optimal options travel with the design: the first as its result value, the second as
    // its design setting (the third stays with the record).
    out->SetResInfoValue(m_nDoptOption1);
    // ReadExisting gets both values back from the design, as m_nExiDoptOption1 and
    // m_nExiDoptOption2.
    out->SetDesignSetting(m_nDoptOption2);
    return out;
}
