/*
 * Keeps a designed table and its point structure in step: variables and samples live in the table,
 * while a center array and a reference array hold points whose replicates are linked to sample
 * numbers. A design is built either from variable descriptions or from the rows of a loaded file.
 * In both cases InitPtArrays sizes the arrays and SetPtReplicates gives them replicates. Then
 * AllocSamples writes new rows for the replicates, or MapMatrixSamples links existing rows to
 * them. The extension methods change the arrays first and then rewrite the affected rows.
 * Predefined sets and the run order are derived from the same variables and samples.
 */
#include "design/BaseDesign.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <map>

namespace {

// Passed by MapMatrixSamples as an argument to a "%s" format, so the text itself is not read as a
// format string. Any answer but Yes sets m_bRefuseOpen.
const char* const kLongRefNameText =
    "Reference Points names larger than 15 characters are not fully supported \nin Design tables. Click ' "
    "Yes ' "
    "to open your design table,then rename the\noffensive reference samples with shorter names to avoid "
    "problems in the future.\n\nDo you want to continue this operation?";

} // namespace

// --- random numbers ---------------------------------------------------------------------------------

std::mt19937_64& DesignRandomEngine()
{
    // Built on the first call and shared by all callers from then on, so a draw made for one
    // design moves the sequence on for the next.
    static std::mt19937_64 engine = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    return engine;
}

// Restarts the shared engine, which makes the draws that follow repeatable: the same seed and the
// same calls give the same run order. When this is the first use, the engine is first built with
// its random seed and then reseeded.
void SetDesignRandomSeed(uint64_t nSeed)
{
    DesignRandomEngine().seed(nSeed);
}

uint64_t DesignRandomBelow(uint64_t n)
{
    // Returns without a draw, so ranges of 0 or 1 leave the engine where it was. It also keeps n =
    // 0 away from the modulo below.
    if (n <= 1)
        return 0;
    // Rejection of the top partial block keeps every residue equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    // With n = 10, UINT64_MAX % 10 is 5, so the limit ends in ...610 and the six values from there
    // up to ...615 are drawn again. Below the limit each remainder from 0 to 9 occurs equally
    // often.
    uint64_t r;
    do
        r = DesignRandomEngine()();
    while (r >= limit);
    return r % n;
}

// --- construction -----------------------------------------------------------------------------------

CBaseDesign::CBaseDesign() = default;
CBaseDesign::~CBaseDesign() = default;

// Replaces both point arrays with new ones, so pointers got earlier from GetCenterPoint or
// ArrayOfSampleType must not be used afterwards. It has to run before the design is created or
// loaded, because the methods that work on the arrays check for them and give up when they are
// null.
void CBaseDesign::Initialize()
{
    CRawDesignData::Initialize();
    SetFileTypeCode(GetDesignFileTypeCode());
    m_paCenterPoints = std::make_unique<CCentPtAr>();
    m_paReferencePoints = std::make_unique<CRefPtAr>();
    m_NewSamProps.Initialize();
}

bool CBaseDesign::IsFileTypeAccepted(int32_t nFileTypeCode) const
{
    return CRawDesignData::IsFileTypeAccepted(nFileTypeCode);
}

// Reports the file named in m_sLoadFileName, which PostLoadFromFile stores before anything else
// can fail. It does not return, so callers carry on after it without an else branch.
void CBaseDesign::ThrowDamaged() const
{
    throw CExtFileException(FE_NOT_KEST_FILE, m_sLoadFileName);
}

// --- queries ------------------------------------------------------------------------------------------

int32_t CBaseDesign::CountDesignVars() const
{
    // Counts from the variable properties themselves, independently of GetNumDesignVar.
    // DesignVarsInPlace compares the two numbers, and UpdatePredefinedSets compares this one with
    // the size of the center array.
    int32_t n = 0;
    for (const auto& p : m_plVarProps)
        if (p->GetVarType() == VAR_DESIGNED)
            ++n;
    return n;
}

// Square terms are numbered by place among the design variables, from 1, not by column. With the
// columns designed, response, designed, the third column gives square term 2. The number advances
// before bSquare is asked, so a variable that is turned down still uses up its number.
void CBaseDesign::AddCrossAndSquareTerms(CInteractionTermSet& rTerms,
                                         const std::function<bool(const CVarProps&)>& bSquare) const
{
    rTerms.AddAllCrossTerms();
    int32_t i = 0;
    for (const auto& p : m_plVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        ++i;
        if (bSquare(*p))
            rTerms.AddSquareTerm(i);
    }
}

// Tests whether a loaded table can carry a design: the design variables must fill the first
// columns without a gap, and each needs a known level type, a known data type and 2 to
// MAX_LEVELS_NL levels. It changes nothing and reports nothing; the load methods turn false into
// ThrowDamaged.
bool CBaseDesign::DesignVarsInPlace() const
{
    // A design is made with 2 variables or more; an extension may have deleted all but one.
    const int32_t n = CountDesignVars();
    if (n < 1 || n > MAX_TOT_DVARS || n != GetNumDesignVar() || n > GetNumVar())
        return false;
    for (int32_t i = 0; i < GetNumVar(); ++i) {
        const CVarProps& p = *m_plVarProps[size_t(i)];
        // With 3 design variables in 5 columns, columns 0 to 2 must be designed and columns 3 and
        // 4 must not be. A response in column 1 fails here, and so does a design variable in
        // column 3.
        if ((p.GetVarType() == VAR_DESIGNED) != (i < n))
            return false;
        if (i >= n)
            continue;
        const int32_t nLevels = p.GetNumLevels(), t = p.GetVarLevelType();
        if (t != VL_TWO_LEVEL && t != VL_N_LEVEL && t != VL_REAL_VALUE)
            return false;
        if (nLevels < 2 || nLevels > MAX_LEVELS_NL)
            return false;
        if (p.GetDataType() != DT_CATEGORY && p.GetDataType() != DT_CONTINUOUS &&
            p.GetDataType() != DT_MIXTURE)
            return false;
    }
    return true;
}

// Gives the height of the first matrix, so rows that belong to no design point are counted too.
// Without a matrix it gives 0 after a failed check.
int32_t CBaseDesign::GetNumMatrixSamples()
{
    const CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!VCHECK(m != nullptr, "CBaseDesign::GetNumMatrixSamples(),1"))
        return 0;
    return m->GetHeight();
}

// Leveled designs are judged by the level type, since a two-level variable can carry a further
// level for center samples and would fail a plain count. Other designs are judged by the count. A
// table without design variables passes.
bool CBaseDesign::Is2LevelDesign() const
{
    for (const auto& p : m_plVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        if (IsLeveledDesign() ? p->GetVarLevelType() != VL_TWO_LEVEL : p->GetNumLevels() > 2)
            return false;
    }
    return true;
}

bool CBaseDesign::HasNoCategoryDesignVar() const
{
    for (const auto& p : m_plVarProps)
        if (p->GetVarType() == VAR_DESIGNED && p->GetDataType() == DT_CATEGORY)
            return false;
    return true;
}

// Returns the level count of the first variable. The others are compared with it by checks alone,
// so a difference is reported but does not change the result. It gives 0 when the design is not a
// two-level one or has no variables.
int32_t CBaseDesign::GetNumDefinedLevels() const
{
    if (!VCHECK(Is2LevelDesign(), "CBaseDesign::GetNumDefinedLevels()") || m_plVarProps.empty())
        return 0;
    const int32_t nNumLevels = m_plVarProps.front()->GetNumLevels();
    for (const auto& p : m_plVarProps)
        if (p->GetVarType() == VAR_DESIGNED)
            VCHECK_EXPR(nNumLevels == p->GetNumLevels(), "nNumLevels == pProps->GetNumLevels()",
                        "CBaseDesign::GetNumDefinedLevels()");
    return nNumLevels;
}

// Appends one entry per design variable in column order and does not clear the list, so the caller
// passes an empty one to get matching indexes. A two-level category variable is given LIA_N_LEVEL,
// because LIA_TWO_LEVEL also requires continuous data.
void CBaseDesign::FindLevelIndType(std::vector<int32_t>* ApanLevelIndType) const
{
    if (!VCHECK(ApanLevelIndType != nullptr, "CBaseDesign::FindLevelIndType()"))
        return;
    for (const auto& p : m_plVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        if (p->GetVarLevelType() == VL_REAL_VALUE)
            ApanLevelIndType->push_back(LIA_REAL_VALUE);
        else if (p->GetVarLevelType() == VL_TWO_LEVEL && p->GetDataType() == DT_CONTINUOUS)
            ApanLevelIndType->push_back(LIA_TWO_LEVEL);
        else
            ApanLevelIndType->push_back(LIA_N_LEVEL);
    }
}

// The point still belongs to the center array, so the pointer ends with DeletePoint or a new
// Initialize. Null is a normal answer here: it is what a design without a center point gives.
CDsgPoint* CBaseDesign::GetCenterPoint()
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::GetCenterPoint()"))
        return nullptr;
    return m_paCenterPoints->GetNumPoints() > 0 ? m_paCenterPoints->GetPoint(0) : nullptr;
}

// The number of runs from the design points, without center and reference samples, which
// CreateFromScratch adds itself. Callers read a negative value as a plan that cannot be made, so
// an overflowing count has to be given back as negative.
int64_t CBaseDesign::PlannedNumSamples() const
{
    return 0;
}

int32_t CBaseDesign::GetNumDesignPoints() const
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::GetNumDesignPoints()"))
        return 0;
    return m_paCenterPoints->GetNumPoints();
}

bool CBaseDesign::AssertValidDesign()
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::AssertValidDesign()") ||
        !VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::AssertValidDesign()"))
        return false;
    return m_paCenterPoints->IsValid() && m_paReferencePoints->IsValid();
}

// Counts the replicates that have no row yet, which is exactly how many rows must be added before
// AllocSamples can run. A null array counts as 0.
int64_t CBaseDesign::GetNumUnallocSamples() const
{
    int64_t n = 0;
    if (m_paCenterPoints)
        n += m_paCenterPoints->GetNumUnallocSamples();
    if (m_paReferencePoints)
        n += m_paReferencePoints->GetNumUnallocSamples();
    return n;
}

// Breaks the links between replicates and rows but leaves the table as it is. It must come before
// a second MapMatrixSamples on the same arrays, since a replicate that is still allocated makes
// the row that claims it count as damage.
void CBaseDesign::UnallocAllSamples()
{
    if (m_paCenterPoints)
        m_paCenterPoints->UnallocAllSamples();
    if (m_paReferencePoints)
        m_paReferencePoints->UnallocAllSamples();
}

// --- D-optimal selections ------------------------------------------------------------------------------

void CBaseDesign::MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                                 std::vector<int32_t>* panMarkedRows)
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::MapToDoptArray()"))
        return;
    // A D-optimal point array goes through MapPtArToDoptArray and GetDoptData. Other kinds convert
    // themselves and need the properties of all the variables to do so, hence the list of borrowed
    // pointers.
    if (m_paCenterPoints->GetDesignVarType() == dtDOptimal) {
        MapPtArToDoptArray(ArDoptArray, panRows, m_paCenterPoints.get());
    } else {
        std::vector<const CVarProps*> props;
        for (const auto& p : m_plVarProps)
            props.push_back(p.get());
        m_paCenterPoints->MapToDoptArray(ArDoptArray, props, panRows, 1, panMarkedRows, false);
    }
}

// There are no D-optimal values at this level: a call fails the check and leaves the buffer as it
// came.
void CBaseDesign::GetDoptData(std::vector<float>& /*ApafData*/, const CDsgPointArray& /*rPtAr*/,
                              int32_t /*AnPtNo*/)
{
    VCHECK_EXPR(false, "0", "CBaseDesign::GetDoptData");
}

void CBaseDesign::MapPtArToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                                     const CDsgPointArray* ApPtAr)
{
    if (!VCHECK(ApPtAr != nullptr, "CBaseDesign::MapPtArToDoptArray()"))
        return;
    // New rows go in behind the points the array already holds, so several point arrays can be
    // mapped one after the other into the same target.
    const int32_t nBase = ArDoptArray.GetNumPoints();
    // The lower bound of 1 keeps the division r / R below from dividing by zero when the design
    // has no replicate count.
    const int32_t R = std::max(GetNumReplicates(), 1);
    std::vector<float> v(size_t(ArDoptArray.Cols()), 0.0f);
    int32_t nRow = nBase;
    for (int32_t p = 0; p < ApPtAr->GetNumPoints(); ++p) {
        const int32_t r = ApPtAr->GetNumReplicates(p);
        if (r <= 0)
            continue;
        if (!VCHECK(nRow < ArDoptArray.Rows(), "CBaseDesign::MapPtArToDoptArray(),1"))
            break;
        GetDoptData(v, *ApPtAr, p);
        for (int32_t c = 0; c < ArDoptArray.Cols() && size_t(c) < v.size(); ++c)
            ArDoptArray.At(nRow, c) = v[size_t(c)];
        // A point gets one row however many replicates it has; the repeats show up as repeated row
        // numbers in panRows. With R = 2, a point of 6 replicates adds its row number 3 times, and
        // one of 5 adds it twice because the division drops the rest.
        if (panRows)
            panRows->insert(panRows->end(), size_t(r / R), nRow);
        ++nRow;
    }
    // Adds just the rows written by this call, also when the loop stopped early because the target
    // was full.
    ArDoptArray.Counts()[5] += nRow - nBase;
}

// Turns a list of selected points, which may name a point more than once, into a count per point.
// With 4 points, the list 0, 2, 2 gives the counts 1, 0, 2, 0. A number out of range fails its
// check and is left out, while the rest of the list still counts.
void CBaseDesign::SetDOptimalPoints(const std::vector<int32_t>& rRemainingPts, int32_t nSlackVar,
                                    float fCondNumber)
{
    const int32_t nNumPts = GetNumDesignPoints();
    std::vector<int32_t> counts(size_t(std::max(nNumPts, 0)), 0);
    SetMixOption(nSlackVar);
    SetCondNumber(fCondNumber);
    for (int32_t nPt : rRemainingPts)
        if (VCHECK_EXPR(nPt >= 0 && nPt < nNumPts, "rRemainingPts[ nPt ] < (DWORD)nNumPts",
                        "CBaseDesign::SetDOptimalPoints()"))
            ++counts[size_t(nPt)];
    SetDOptimalPtArrays(counts, 0);
}

// AranPoints may hold counts for other arrays in front, which AnStartPt skips. What remains must
// match the center array exactly: 10 counts with a start of 4 need 6 points. Otherwise the
// replicates are left unchanged.
void CBaseDesign::SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt)
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::SetDOptimalPtArrays()") ||
        !VCHECK(m_paCenterPoints->GetNumPoints() == int32_t(AranPoints.size()) - AnStartPt,
                "CBaseDesign::SetDOptimalPtArrays()"))
        return;
    m_paCenterPoints->SetIndividualReplicates(AranPoints, AnStartPt, 1);
}

// --- creation -------------------------------------------------------------------------------------------

bool CBaseDesign::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                    const std::vector<std::string>& AasVarNames,
                                    const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                    int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                    bool bCreateSamples)
{
    const char* tag = "CBaseDesign::CreateFromScratch";
    // Creation runs in stages: check the arguments, make a table with one dummy row, fill the
    // variables, set up the point arrays, then write the real rows. Failures before SetNumMixVars
    // leave the object as it was. Later ones return false with the table already made and, once
    // the reference points have been moved, with the caller's list emptied.
    if (!VCHECK(!ArlVarProps.empty(), "CBaseDesign::CreateFromScratch-1") ||
        !VCHECK(ArlVarProps.size() == AasVarNames.size(), "CBaseDesign::CreateFromScratch-2"))
        return false;
    // Mixture design variables, then the other design variables, then the rest.
    size_t i = 0;
    const size_t n = ArlVarProps.size();
    // The three loops share i, so together they walk the list once and enforce the column order.
    // For response, designed, the first two loops stop at the response and the third then meets a
    // design variable and refuses. DesignVarsInPlace expects the same order when the table is
    // loaded again.
    for (; i < n && ArlVarProps[i]->GetDataType() == DT_MIXTURE; ++i)
        VCHECK_EXPR(ArlVarProps[i]->GetVarType() == VAR_DESIGNED, "pVProps->GetVarType() == VAR_DESIGNED",
                    "CBaseDesign::CreateFromScratch-3");
    for (; i < n && ArlVarProps[i]->GetVarType() == VAR_DESIGNED; ++i)
        VCHECK_EXPR(ArlVarProps[i]->GetDataType() != DT_MIXTURE, "pVProps->GetDataType() != DT_MIXTURE",
                    "CBaseDesign::CreateFromScratch-4");
    for (; i < n; ++i)
        if (!VCHECK_EXPR(ArlVarProps[i]->GetVarType() != VAR_DESIGNED &&
                             ArlVarProps[i]->GetDataType() != DT_MIXTURE,
                         "VarPos == NULL", "CBaseDesign::CreateFromScratch-5"))
            return false;
    // Stays true as long as no design variable is a category or has level type VL_N_LEVEL;
    // real-value and mixture variables do not clear it. Center samples are allowed in that case
    // alone; otherwise their number must be exactly 0.
    bool bPure2Level = true;
    int32_t nMix = 0;
    for (const auto& p : ArlVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        const int32_t nNumLevels = p->GetNumLevels();
        switch (p->GetVarLevelType()) {
        case VL_TWO_LEVEL:
            // The LVL_2L constants are indexes into the level list, so each needs a count of at
            // least one more. The center level is required just when center samples are asked for.
            if (!VCHECK(nNumLevels >= LVL_2L_LOW + 1, "CBaseDesign::CreateFromScratch-6") ||
                !VCHECK(nNumLevels >= LVL_2L_HIGH + 1, "CBaseDesign::CreateFromScratch-7") ||
                !VCHECK(AnNumCenterSamples <= 0 || nNumLevels >= LVL_2L_CENTER + 1,
                        "CBaseDesign::CreateFromScratch-8"))
                return false;
            break;
        case VL_N_LEVEL:
        case VL_REAL_VALUE:
            if (!VCHECK(nNumLevels >= 2 && nNumLevels <= MAX_LEVELS_NL, "CBaseDesign::CreateFromScratch-9"))
                return false;
            if (p->GetVarLevelType() == VL_N_LEVEL)
                bPure2Level = false;
            break;
        default:
            VCHECK_EXPR(false, "Unknown VarLevelType", "CBaseDesign::CreateFromScratch-10");
            return false;
        }
        switch (p->GetDataType()) {
        case DT_CATEGORY:
            bPure2Level = false;
            break;
        case DT_CONTINUOUS:
            break;
        case DT_MIXTURE:
            ++nMix;
            break;
        default:
            VCHECK_EXPR(false, "Unknown DataType", "CBaseDesign::CreateFromScratch-11");
            return false;
        }
    }
    if (!VCHECK(bPure2Level ? AnNumCenterSamples >= 0 : AnNumCenterSamples == 0,
                "CBaseDesign::CreateFromScratch-12"))
        return false;
    for (const auto& r : ArlRefPoints)
        if (!VCHECK(r && !r->GetName().empty() && r->GetNumber() >= 1, "CBaseDesign::CreateFromScratch-13"))
            return false;
    // A long name is a matter for the user, so it gets a message instead of a check. Rows are
    // matched to their reference point by name when a file is loaded, so the name has to fit.
    for (const auto& r : ArlRefPoints)
        if (r->GetName().size() > MAX_REFPOINT_NAME) {
            StopMsg("The reference point name \"%s\" is longer than %d characters.\nGive it a shorter name.",
                    r->GetName().c_str(), int(MAX_REFPOINT_NAME));
            return false;
        }
    (void)tag;

    SetNumMixVars(nMix);
    CNameList vn, sn;
    for (const auto& s : AasVarNames)
        vn.push_back(MakeName(s));
    // The table is created with this one placeholder row. The real rows are added behind it and
    // the placeholder is deleted afterwards.
    sn.push_back(MakeName("Dummy sample!!"));
    CreateMatrix(int32_t(n), 1, rDefVarProps, rDefSamProps, std::move(vn), std::move(sn));
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!VCHECK_EXPR(m != nullptr, "pMatrixInfo != NULL", "CBaseDesign::CreateFromScratch-14"))
        return false;
    m->SetDataStorage(MDS_MEMORY);
    // Works on a copy, so the caller's descriptions stay as they are. A design variable without a
    // kind gets kind 1, and other variables are forced to 0.
    for (size_t k = 0; k < n; ++k) {
        CVarProps p(*ArlVarProps[k]);
        if (p.GetVarType() == VAR_DESIGNED && p.GetDesignVarKind() == 0)
            p.SetDesignVarKind(1);
        if (p.GetVarType() != VAR_DESIGNED)
            p.SetDesignVarKind(0);
        UpdateVar(m->GetStartCol() + int32_t(k), p, nullptr);
    }
    RecountVectors();
    if (!VCHECK(GetNumDesignVar() >= 2 && GetNumDesignVar() <= MAX_TOT_DVARS,
                "CBaseDesign::CreateFromScratch-15"))
        return false;
    if (!VCHECK(GetRefPoints().empty(), "CBaseDesign::CreateFromScratch-16"))
        return false;
    // The sum is 64 bits wide so that large replicate numbers cannot overflow before the limit is
    // tested. The points themselves change owner: after the loop ArlRefPoints holds null pointers,
    // which is why it is cleared.
    int64_t nRefSamples = 0;
    for (auto& r : ArlRefPoints) {
        nRefSamples += r->GetNumber();
        GetRefPoints().push_back(std::move(r));
    }
    ArlRefPoints.clear();

    // A plan of 16 runs with 3 center samples and reference points of 2 and 1 replicates gives 22.
    // A negative plan is turned into -1 before anything is added, so that the samples added cannot
    // lift it back to a valid looking total.
    const int64_t nPlanned = PlannedNumSamples();
    const int64_t nTotal = nPlanned < 0 ? -1 : nPlanned + std::max(AnNumCenterSamples, 0) + nRefSamples;
    if (nTotal < 0 || nTotal > MAX_DESIGN_SAMPLES) {
        StopMsg("The design would have more than %d runs.\nUse fewer variables, levels or replicates.",
                int(MAX_DESIGN_SAMPLES));
        return false;
    }

    // The order matters: InitPtArrays reads the names from GetRefPoints, which was filled above,
    // and SetPtReplicates takes the center count from m_nNumCenterSamples and then clears it.
    InitPtArrays();
    m_nNumCenterSamples = AnNumCenterSamples;
    SetPtReplicates();
    // Without samples the structure is complete but its replicates stay unallocated and the
    // placeholder row remains. The sample defaults are kept in m_NewSamProps for later rows.
    if (!bCreateSamples) {
        m_NewSamProps = rDefSamProps;
        m_bStructureReady = true;
        return true;
    }
    const int32_t nFirst = m->GetStartRow();
    const int64_t nNew = GetNumUnallocSamples();
    // For 22 new samples the table grows from 1 row to 23 and drops to 22 when the placeholder
    // goes. The matrix is fetched again after these changes, and its height must equal the number
    // of samples before any of them is written. With no samples to write, the placeholder stays.
    if (nNew > 0) {
        ExpandHeight(int32_t(nNew), rDefSamProps, "");
        DeleteSam(nFirst);
        m = GetRawDataMatrix();
        if (!VCHECK_EXPR(m && m->GetHeight() == nNew, "rM.GetHeight() == nNumNewSamples",
                         "CBaseDesign::CreateFromScratch-17"))
            return false;
        AllocSamples(nNew, m->GetStartRow());
    }
    // Design variables of a leveled design are locked more strictly than the others, since their
    // cells hold level numbers taken from the structure.
    for (auto& p : m_plVarProps)
        p->SetLockLevel(p->GetVarType() == VAR_DESIGNED && IsLeveledDesign() ? 2 : 1);
    for (auto& p : m_plSamProps)
        p->SetLockLevel(1);
    SetupRawVectorNumbers();
    m_bStructureReady = true;
    return true;
}

// The reference points take their indexes from the order of GetRefPoints. SetPtReplicates and
// ExtAddReferenceSamples address them by that same index, so the list and the array must never be
// ordered differently.
void CBaseDesign::InitPtArrays()
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::InitPtArrays()") ||
        !VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::InitPtArrays()"))
        return;
    m_paCenterPoints->Initialize(CountDesignVars(), GetDesignVarType(), GetNumMixVars(), m_nCenterDoptIndex);
    std::vector<std::string> names;
    for (const auto& r : GetRefPoints())
        names.push_back(r->GetName());
    m_paReferencePoints->Initialize(names);
}

// Adds to what the arrays hold, so it belongs once after each InitPtArrays; a second call would
// count the reference replicates twice. The center count is used up here and set to -1.
void CBaseDesign::SetPtReplicates()
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::SetPtReplicates()"))
        return;
    if (m_nNumCenterSamples > 0)
        m_paCenterPoints->AddReplicates(m_nNumCenterSamples);
    m_nNumCenterSamples = -1;
    int32_t i = 0;
    for (const auto& r : GetRefPoints())
        m_paReferencePoints->AddReplicates(i++, std::max(r->GetNumber(), 0));
}

// Entry point after a file has been read. A table that already has this design's type code is
// rebuilt strictly by CreateFromMatrix; one of another type is converted by ExtendFromMatrix.
// Either way there must be exactly one matrix and at least one sample.
void CBaseDesign::PostLoadFromFile(const std::string& sFileName)
{
    m_sLoadFileName = sFileName;
    CRawDesignData::PostLoadFromFile(sFileName);
    if (m_plMatrices.size() != 1 || GetNumSam() == 0)
        ThrowDamaged();
    m_plMatrices.front()->SetDataStorage(MDS_MEMORY);
    if (GetFileTypeCode() == GetDesignFileTypeCode())
        CreateFromMatrix();
    else
        ExtendFromMatrix();
    SetupVarDataBufs();
}

// Rebuilds the point structure from the description and then demands that the rows agree with it.
// Any disagreement ends in ThrowDamaged, and m_bStructureReady is set just when the whole table
// has been matched.
void CBaseDesign::CreateFromMatrix()
{
    if (!DesignVarsInPlace())
        ThrowDamaged();
    for (const auto& r : GetRefPoints())
        if (!r || r->GetName().empty() || r->GetNumber() < 1)
            ThrowDamaged();
    // With 8 cube, 6 star, 3 center and 2 reference samples, a leveled design must plan 14 runs
    // and nDesign is 19. The table may hold more than 19 rows, as some may lie outside the design,
    // but not fewer.
    const int64_t nPlanned = PlannedNumSamples();
    const int64_t nDesign =
        int64_t(GetNumCubeSam()) + GetNumStarSam() + GetNumCenterSam() + GetNumRefSamReplicates();
    // Leveled designs know their run count from the description; mixture and D-optimal designs
    // take theirs from the rows (a selection may have dropped points).
    if (nPlanned < 0 || nPlanned > MAX_DESIGN_SAMPLES ||
        (GetDesignVarType() == dtLeveled && nPlanned != int64_t(GetNumCubeSam()) + GetNumStarSam()) ||
        nDesign > GetNumSam())
        ThrowDamaged();
    // The run order, when there is one, is a permutation of the design samples 1..N.
    const auto& seq = GetSamViewSequence();
    if (!seq.empty()) {
        if (int64_t(seq.size()) != nDesign)
            ThrowDamaged();
        // Entry 0 is unused because samples are numbered from 1. For 3 samples the order 2, 3, 1
        // passes, while 1, 1, 3 fails at the second 1. With the length already equal to nDesign,
        // having no repeat and no number out of range proves that none is missing.
        std::vector<bool> seen(seq.size() + 1, false);
        for (int32_t s : seq) {
            if (s < 1 || s > nDesign || seen[size_t(s)])
                ThrowDamaged();
            seen[size_t(s)] = true;
        }
    }
    InitPtArrays();
    m_nNumCenterSamples = GetNumCenterSam();
    SetPtReplicates();
    // Compares the replicates just set up with the counts stored in the file, before any row is
    // linked. Mixture designs are exempt because points may have been dropped from them.
    if (!IsMixtureDesign() && GetNumUnallocSamples() != nDesign)
        ThrowDamaged();
    MapMatrixSamples();
    m_bStructureReady = true;
}

// Turns a table of another design type into this one. Existing rows are linked to the new points,
// rewritten to match them and renamed, and then rows are added for replicates that found none.
void CBaseDesign::ExtendFromMatrix()
{
    // Has to be read before SetFileTypeCode overwrites it, because converting the sample notation
    // and the sample names depends on the type the table had.
    const int32_t nOldType = GetFileTypeCode();
    if (!CanExtendFrom(*this) || !DesignVarsInPlace())
        ThrowDamaged();
    SetFileTypeCode(GetDesignFileTypeCode());
    ConvertSampleLINCodes(nOldType);
    for (const auto& r : GetRefPoints())
        if (!r || r->GetName().empty() || r->GetNumber() < 1)
            ThrowDamaged();
    const int64_t nPlanned = PlannedNumSamples();
    if (nPlanned < 0 || nPlanned > MAX_DESIGN_SAMPLES)
        ThrowDamaged();
    InitPtArrays();
    m_nNumCenterSamples = GetNumCenterSam();
    SetPtReplicates();
    // While this flag is set, MapMatrixSamples accepts rows whose stored point number differs from
    // the new one, and replicates without a row. Both are normal here: UpdateAllSampleData writes
    // the new point numbers and AllocMissingSamples supplies the rows.
    m_bExtending = true;
    MapMatrixSamples();
    m_bExtending = false;
    UpdateAllSampleData();
    ConvertSampleNames(nOldType);
    AllocMissingSamples();
    ClearNRMembers();
    m_bStructureReady = true;
}

// Returns the number of the first new sample, taken before the table grows: with 19 samples and 3
// new ones it is 20. For a count of 0 nothing is added and the result is one past the last sample.
int32_t CBaseDesign::ExpandMatrixSamples(int32_t AnNumNewSamples)
{
    VCHECK(AnNumNewSamples >= 0, "CBaseDesign::ExpandMatrixSamples,1");
    const int32_t nFirst = GetNumSam() + 1;
    if (AnNumNewSamples > 0) {
        CSamProps p;
        p.Initialize();
        ExpandHeight(AnNumNewSamples, p, "");
    }
    return nFirst;
}

void CBaseDesign::AllocMissingSamples()
{
    const int32_t nOld = GetNumMatrixSamples();
    const int64_t n = GetNumUnallocSamples();
    if (n <= 0)
        return;
    // The limit applies to the whole table, so rows outside the design count as well.
    if (n + nOld > MAX_DESIGN_SAMPLES) {
        StopMsg("The design would have more than %d runs.", int(MAX_DESIGN_SAMPLES));
        return;
    }
    const int32_t nFirst = ExpandMatrixSamples(int32_t(n));
    AllocSamples(n, nFirst);
    SetupRawVectorNumbers();
    // Starts at the old row count, so only the rows added here are locked and the existing ones
    // keep their lock level.
    for (size_t i = size_t(nOld); i < m_plSamProps.size(); ++i)
        m_plSamProps[i]->SetLockLevel(1);
}

// --- samples -----------------------------------------------------------------------------------------------

int32_t CBaseDesign::GetSampleData(const CDsgPointArray& AraPtAr, int32_t AnPtNo, int32_t AnReplNo,
                                   std::vector<float>* ApData, CSamProps* ApProps, std::string* ApsName)
{
    // Describes one replicate as a table row: cell values, sample properties and row name. The
    // result is the sample number linked to the replicate; UpdatePtArSampleData takes -1 as
    // nothing to update, which is also the answer to a bad argument. ApData must be at least as
    // long as the number of design variables, and its size decides how many cells are filled.
    const int32_t nD = AraPtAr.GetNumVars();
    if (!VCHECK(AnPtNo >= 0 && AnPtNo < AraPtAr.GetNumPoints(), "CBaseDesign::GetSampleData") ||
        !VCHECK(AnReplNo >= 0 && AnReplNo < AraPtAr.GetPoint(AnPtNo)->GetNumReplicates(),
                "CBaseDesign::GetSampleData") ||
        !VCHECK(ApData != nullptr, "CBaseDesign::GetSampleData") ||
        !VCHECK_EXPR(int32_t(ApData->size()) >= nD, "nV >= nD", "CBaseDesign::GetSampleData") ||
        !VCHECK(ApProps != nullptr && ApsName != nullptr, "CBaseDesign::GetSampleData"))
        return -1;
    const int32_t nV = int32_t(ApData->size());
    switch (AraPtAr.GetDesignVarType()) {
    case dtLeveled: {
        std::vector<int32_t> levels;
        AraPtAr.GetLevelValue(&levels, AnPtNo);
        // The cells of a leveled design hold level numbers, not the values of the levels. Levels
        // 0, 1, -1 become 0.0, 1.0 and a missing value, and a point without levels becomes missing
        // throughout.
        for (int32_t i = 0; i < nD; ++i)
            (*ApData)[size_t(i)] =
                levels.empty() || levels[size_t(i)] < 0 ? fMissing : float(levels[size_t(i)]);
        break;
    }
    case dtSimplex: {
        std::vector<const CVarProps*> props;
        for (const auto& p : m_plVarProps)
            props.push_back(p.get());
        AraPtAr.GetRealValue(*ApData, AnPtNo, props);
        break;
    }
    case dtDOptimal:
        GetDoptData(*ApData, AraPtAr, AnPtNo);
        break;
    default:
        VCHECK_EXPR(false, "Unknown design variable type", "CBaseDesign::GetSampleData");
    }
    // Columns behind the design variables are given as missing. A caller that updates an existing
    // row must put the measured values back before writing, as UpdatePtArSampleData does.
    for (int32_t i = nD; i < nV; ++i)
        (*ApData)[size_t(i)] = fMissing;
    ApProps->SetSampleType(AraPtAr.GetPtArType());
    ApProps->SetDesignPoint(AnPtNo);
    ApProps->SetReplicate(AnReplNo);
    // The name in the properties is the notation of the point, whereas the readable row name goes
    // out through ApsName. MapMatrixSamples finds the point again by this notation, so the two
    // must not be swapped.
    ApProps->SetName(AraPtAr.GetLIN(AnPtNo));
    *ApsName = AraPtAr.GetSamName(AnPtNo, AnReplNo);
    return AraPtAr.GetPoint(AnPtNo)->GetSampleIdx(AnReplNo);
}

// Fills rows that already exist, from nFirstSamNo on, with the unallocated replicates of one array
// and links them. It returns the next free sample number. After a failed check that is nFirstSamNo
// itself, from which AllocSamples sees that nothing was placed.
int32_t CBaseDesign::AllocArraySamples(CDsgPointArray* ApPtAr, int64_t nNumFreeSamples, int32_t nFirstSamNo)
{
    if (!VCHECK(ApPtAr != nullptr, "CBaseDesign::AllocArraySamples()"))
        return nFirstSamNo;
    const int64_t nUnalloc = ApPtAr->GetNumUnallocSamples();
    if (nUnalloc == 0)
        return nFirstSamNo;
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!VCHECK(nNumFreeSamples >= nUnalloc, "CBaseDesign::AllocArraySamples()") ||
        !VCHECK(m != nullptr, "CBaseDesign::AllocArraySamples()"))
        return nFirstSamNo;
    CSamProps props;
    props.Initialize();
    std::vector<float> values(size_t(GetNumVar()), fMissing);
    std::string sName;
    int32_t nSamNo = nFirstSamNo;
    ApPtAr->ResetCursor();
    int32_t p = 0, r = 0;
    while (CDsgPoint* pt = ApPtAr->GetNextUnallocSample(&p, &r)) {
        if (!VCHECK_EXPR(nSamNo - nFirstSamNo < nNumFreeSamples, "nSamNo < nNumFreeSamples",
                         "CBaseDesign::AllocArraySamples()"))
            break;
        GetSampleData(*ApPtAr, p, r, &values, &props, &sName);
        UpdateSam(nSamNo, props, values.data());
        const size_t idx = size_t(nSamNo - m->GetStartRow());
        if (idx < m->GetRowNames().size())
            m->GetRowNames()[idx]->SetName(sName);
        // Links the replicate to its row; from here on it no longer counts as unallocated.
        pt->AllocSample(nSamNo);
        ++nSamNo;
    }
    return nSamNo;
}

// Takes exactly as many rows as there are unallocated replicates, center samples first. With 3
// center and 2 reference samples from number 17, the center ones get 17 to 19, next is 20, rest is
// 5 - 3 = 2, and the reference ones get 20 and 21.
void CBaseDesign::AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo)
{
    if (!VCHECK(m_paCenterPoints && m_paReferencePoints, "CBaseDesign::AllocSamples()") ||
        !VCHECK(AnNumNewSamples ==
                    m_paCenterPoints->GetNumUnallocSamples() + m_paReferencePoints->GetNumUnallocSamples(),
                "CBaseDesign::AllocSamples()"))
        return;
    const int32_t next = AllocArraySamples(m_paCenterPoints.get(), AnNumNewSamples, AnFirstSamNo);
    const int64_t rest = AnNumNewSamples - (next - AnFirstSamNo);
    if (!VCHECK(rest == m_paReferencePoints->GetNumUnallocSamples(), "CBaseDesign::AllocSamples()"))
        return;
    if (rest > 0)
        AllocArraySamples(m_paReferencePoints.get(), rest, next);
}

// Brings rows that are already linked back in line with their points after the structure has
// changed. Replicates without a row are passed over, and the row names are not touched.
void CBaseDesign::UpdatePtArSampleData(const CDsgPointArray* ApPtAr)
{
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!VCHECK_EXPR(m != nullptr, "pMI != NULL", "CBaseDesign::UpdatePtArSampleData(),1") || !ApPtAr)
        return;
    const int32_t nV = m->GetWidth(), nD = std::min(CountDesignVars(), nV);
    std::vector<float> values(size_t(nV), fMissing), current(size_t(nV), fMissing);
    CSamProps props;
    props.Initialize();
    std::string sName;
    for (int32_t p = 0; p < ApPtAr->GetNumPoints(); ++p)
        for (int32_t r = 0; r < ApPtAr->GetPoint(p)->GetNumReplicates(); ++r) {
            const int32_t idx = GetSampleData(*ApPtAr, p, r, &values, &props, &sName);
            if (idx == -1)
                continue;
            const int64_t pos = int64_t(idx) - m->GetStartRow();
            if (!VCHECK_EXPR(pos >= 0 && pos < int64_t(m_plSamProps.size()), "SamPos != NULL",
                             "CBaseDesign::UpdatePtArSampleData(),2"))
                continue;
            // The row is read first because GetSampleData gives missing values behind the design
            // columns. With 3 design variables in 5 columns, columns 3 and 4 are taken from the
            // table, which is what keeps measured responses from being lost.
            m->CopyRowVector(current.data(), idx, nullptr, m->GetStartPln());
            for (int32_t i = nD; i < nV; ++i)
                values[size_t(i)] = current[size_t(i)];
            // Starts from the sample's own properties and replaces just the four that tie it to a
            // point, so that others, such as the lock level, survive.
            CSamProps copy(*m_plSamProps[size_t(pos)]);
            copy.SetSampleType(props.GetSampleType());
            copy.SetDesignPoint(props.GetDesignPoint());
            copy.SetReplicate(props.GetReplicate());
            copy.SetName(props.GetName());
            // Leveled designs alone hand over cell values here; for the others the call carries
            // the new properties and no values.
            UpdateSam(idx, copy, IsLeveledDesign() ? values.data() : nullptr);
        }
}

void CBaseDesign::UpdateAllSampleData()
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::UpdateAllSampleData(),1") ||
        !VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::UpdateAllSampleData(),2"))
        return;
    UpdatePtArSampleData(m_paCenterPoints.get());
    UpdatePtArSampleData(m_paReferencePoints.get());
}

// Knows the center and reference arrays. For another sample type it gives null, which
// MapMatrixSamples treats as damage unless MapDesignRow has already dealt with the row.
CDsgPointArray* CBaseDesign::ArrayOfSampleType(int32_t nSampleType)
{
    switch (nSampleType) {
    case PTA_CENTER:
        return m_paCenterPoints.get();
    case PTA_REFERENCE:
        return m_paReferencePoints.get();
    default:
        return nullptr;
    }
}

// Links each design row to the replicate it stands for: the sample type picks the array, the
// notation picks the point and the replicate number picks the place within it. The arrays must be
// set up with free replicates beforehand. A row that fits nowhere throws, so links made for
// earlier rows may remain when this ends early.
void CBaseDesign::MapMatrixSamples()
{
    const CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!m)
        ThrowDamaged();
    std::map<const CDsgPointArray*, CLINIndex> indexes;
    bool bTruncatedRef = false;
    const int32_t nFirst = m->GetStartRow();
    for (size_t i = 0; i < m_plSamProps.size(); ++i) {
        const CSamProps& props = *m_plSamProps[i];
        const int32_t nType = props.GetSampleType();
        if (nType == DPT_NONDESIGN)
            continue;
        if (MapDesignRow(props, nFirst + int32_t(i),
                         i < m->GetRowNames().size() ? m->GetRowNames()[i]->GetName() : std::string()))
            continue;
        CDsgPointArray* arr = ArrayOfSampleType(nType);
        if (!arr)
            ThrowDamaged();
        // The notation index of an array is built when its first row turns up and then reused, so
        // an array is not searched again for every row. It stays valid because the loop adds and
        // removes no points.
        auto found = indexes.find(arr);
        if (found == indexes.end())
            found = indexes.emplace(arr, arr->BuildLINIndex()).first;
        const CLINIndex& idx = found->second;
        const std::string& sLIN = props.GetName();
        auto it = idx.find(sLIN);
        if (it == idx.end() && nType == PTA_REFERENCE && sLIN.size() > MAX_REFPOINT_NAME) {
            // An older file kept the whole name in the rows but only 15 characters in the point.
            it = idx.find(sLIN.substr(0, MAX_REFPOINT_NAME));
            bTruncatedRef = it != idx.end();
        }
        if (it == idx.end())
            ThrowDamaged();
        const int32_t p = it->second, r = props.GetReplicate();
        CDsgPoint* pt = arr->GetPoint(p);
        // Each replicate can be claimed once. Two rows that both name replicate 0 of the same
        // point are damage, and so is replicate 3 of a point that has 3, since replicates count
        // from 0.
        if (!pt || r < 0 || r >= pt->GetNumReplicates() || pt->IsAllocated(r))
            ThrowDamaged();
        // Cube points are found by notation alone: an extended cube keeps its points in the order
        // of its edits, a rebuilt one in standard order.
        if (!m_bExtending && nType != PTA_CUBE && props.GetDesignPoint() != p)
            ThrowDamaged();
        const int32_t nSamNo = nFirst + int32_t(i);
        pt->AllocSampleAtRepl(nSamNo, r);
        // Cube rows also pass on the number read from their row name, so that the array knows
        // which numbers are taken. A name that does not follow the pattern is passed over without
        // an error.
        if (auto* cube = dynamic_cast<CCubePtAr*>(arr)) {
            int32_t nNameNo = -1, nReplNo = -1;
            if (i < m->GetRowNames().size() &&
                ParseCubeSamName(m->GetRowNames()[i]->GetName(), &nNameNo, &nReplNo))
                cube->ClaimNameNo(p, nNameNo);
        }
    }
    // Outside an extension every planned replicate must have found its row by now. Simplex designs
    // are exempt, as they may lack rows for some points.
    if (!m_bExtending && GetDesignVarType() != dtSimplex && GetNumUnallocSamples() != 0)
        ThrowDamaged();
    AfterMapMatrixSamples();
    // Asked once and after the whole table has been matched, so a damaged file fails without
    // troubling the user first. Refusing sets a flag and does not throw.
    if (bTruncatedRef && ExclamationMsg("%s", kLongRefNameText) != plat::IDYES)
        m_bRefuseOpen = true;
}

// --- predefined sets --------------------------------------------------------------------------------------

void CBaseDesign::AddSetConditional(CSetList& rSetList, std::unique_ptr<CSet> ApSet)
{
    // Puts a freshly made set into the list in place of the one of the same type. The three
    // SET_ANY types never count as a match, because many sets may share them. An empty set is not
    // stored, and it removes the set it would have replaced.
    if (!VCHECK_EXPR(ApSet != nullptr, "ApSet != NULL", "CBaseDesign::AddSetConditional()"))
        return;
    auto found = std::find_if(rSetList.begin(), rSetList.end(), [&](const std::unique_ptr<CSet>& s) {
        const int32_t t = s->GetSetType();
        return t != SET_ANY && t != SET_ANYVARS && t != SET_ANYSAMS && t == ApSet->GetSetType();
    });
    if (!ApSet->IsEmpty()) {
        // Copies into the existing object instead of exchanging it, so its place in the list and
        // pointers to it stay good.
        if (found != rSetList.end())
            **found = *ApSet;
        else
            rSetList.push_back(std::move(ApSet));
    } else if (found != rSetList.end()) {
        rSetList.erase(found);
    }
}

void CBaseDesign::UpdatePredefinedSets()
{
    CRawDesignData::UpdatePredefinedSets();
    // Before the structure is built, and while the table's variables and the structure disagree
    // (between a column's removal and the design's own step), the design sets wait.
    if (!m_bStructureReady || !m_paCenterPoints || m_paCenterPoints->GetNumVars() != CountDesignVars())
        return;
    const int32_t varTypes[] = {
        SET_DESIGNVARS,     SET_DESIGNINTVARS,  SET_DESIGNSQUVARS,   SET_DESIGNINTSQUVARS, SET_NONDESVARS,
        SET_CONTDESIGNVARS, SET_CONTNONDESVARS, SET_RESPONSEVARS,    SET_NONCTRLVARS,      SET_CONSTANTVARS,
        SET_PROCESSVARS,    SET_MIXTUREVARS,    SET_DESIGNDEFMODVARS};
    const int32_t samTypes[] = {SET_DESIGNSAMS,  SET_REFERENCESAMS, SET_CUBESAMS,
                                SET_CENTERSAMS,  SET_STARSAMS,      SET_CUBECENTER,
                                SET_SURFACESAMS, SET_INTERIORSAMS,  SET_LATTICESAMS};
    // The sets are first built completely apart from the lists. Sets that turn out to be empty or
    // unsuited to the design type can then be dropped before the lists change.
    std::map<int32_t, std::unique_ptr<CSet>> sets;
    for (int32_t t : varTypes) {
        sets[t] = std::make_unique<CSet>();
        sets[t]->SetSetType(t);
    }
    for (int32_t t : samTypes) {
        sets[t] = std::make_unique<CSet>();
        sets[t]->SetSetType(t);
    }
    auto add = [&](int32_t t, int32_t n) { sets[t]->Add(n); };
    // Assigning an empty set also loses the type, which AddSetConditional needs to find and erase
    // the old set. That is why the type is set again.
    auto empty = [&](int32_t t) {
        *sets[t] = CSet();
        sets[t]->SetSetType(t);
    };
    int32_t n = 1;
    for (const auto& p : m_plVarProps) {
        const bool bDesign = p->GetVarType() == VAR_DESIGNED;
        switch (p->GetVarType()) {
        case VAR_DESIGNED:
            // The interaction and model sets start out with the design variables too. The steps
            // after this loop either give them their terms or empty them, so none is left holding
            // just the main variables.
            for (int32_t t : {SET_DESIGNVARS, SET_DESIGNINTVARS, SET_DESIGNSQUVARS, SET_DESIGNINTSQUVARS,
                              SET_DESIGNDEFMODVARS})
                add(t, n);
            break;
        case VAR_RESPONSE:
            add(SET_RESPONSEVARS, n);
            add(SET_NONDESVARS, n);
            break;
        case VAR_CONSTANT:
            add(SET_CONSTANTVARS, n);
            add(SET_NONDESVARS, n);
            break;
        case VAR_NONCONTROLLABLE:
            add(SET_NONCTRLVARS, n);
            add(SET_NONDESVARS, n);
            break;
        default:
            VCHECK_EXPR(false, "Unknown Variable Type encountered!", "CBaseDesign::UpdatePredefinedSets(),1");
        }
        switch (p->GetDataType()) {
        case DT_CATEGORY:
            break;
        case DT_CONTINUOUS:
            if (bDesign) {
                add(SET_CONTDESIGNVARS, n);
                add(SET_PROCESSVARS, n);
            } else {
                add(SET_CONTNONDESVARS, n);
            }
            break;
        case DT_MIXTURE:
            add(SET_MIXTUREVARS, n);
            break;
        default:
            VCHECK_EXPR(false, "Unknown Variable Data Type encountered!",
                        "CBaseDesign::UpdatePredefinedSets(),2");
        }
        ++n;
    }
    if (!sets[SET_DESIGNVARS]->IsEmpty()) {
        const int32_t nMain = sets[SET_DESIGNVARS]->GetSize();
        CInteractionTermSet T;
        T.Initialize(*sets[SET_DESIGNVARS], nMain);
        GetAllowedInteractions(&T);
        // T holds the allowed terms of both kinds. A loses its squares and B its cross terms. If T
        // has one cross term and one square, A and B end up with one term each.
        CInteractionTermSet A(T), B(T);
        A.GetSquareTerms() = CVarWord();
        B.GetCrossTerms().RemoveAll();
        auto give = [&](int32_t t, const CInteractionTermSet& terms) {
            if (terms.GetNumTerms() > 0)
                sets[t]->SetIntSquTerms(terms);
            else
                empty(t);
        };
        give(SET_DESIGNINTVARS, A);
        give(SET_DESIGNSQUVARS, B);
        give(SET_DESIGNINTSQUVARS, T);
        const int32_t code = GetFileTypeCode();
        // Only these file types carry a stored model, so the set made from GetVarInteractions
        // exists for them alone and is emptied for others.
        if (code == FTC_DATA_DES_DOPTIMAL ||
            (code >= FTC_DATA_DES_LATTICE && code <= FTC_DATA_DES_DOPTMIXTURE)) {
            sets[SET_DESIGNDEFMODVARS]->GetVarInteractions() = GetVarInteractions();
            if (sets[SET_DESIGNDEFMODVARS]->GetNumIntSquTerms() == 0)
                empty(SET_DESIGNDEFMODVARS);
        } else {
            empty(SET_DESIGNDEFMODVARS);
        }
        if (IsMixtureDesign()) {
            empty(SET_DESIGNINTVARS);
            empty(SET_DESIGNSQUVARS);
        }
        // With a stored model, the separate interaction and square sets are dropped in its favour.
        // The combined set goes too unless the predefined sets flag is on.
        if (!sets[SET_DESIGNDEFMODVARS]->IsEmpty()) {
            empty(SET_DESIGNINTVARS);
            empty(SET_DESIGNSQUVARS);
            if (!GetPredefinedSetsFlag())
                empty(SET_DESIGNINTSQUVARS);
        }
    }
    int32_t s = 1;
    for (const auto& p : m_plSamProps) {
        switch (p->GetSampleType()) {
        case DPT_NONDESIGN:
            break;
        case DPT_CUBE:
            for (int32_t t : {SET_CUBESAMS, SET_DESIGNSAMS, SET_CUBECENTER, SET_LATTICESAMS})
                add(t, s);
            break;
        case DPT_REFERENCE:
            add(SET_REFERENCESAMS, s);
            break;
        case DPT_STAR:
            add(SET_STARSAMS, s);
            add(SET_DESIGNSAMS, s);
            break;
        case DPT_CENTER:
            for (int32_t t : {SET_CENTERSAMS, SET_DESIGNSAMS, SET_CUBECENTER})
                add(t, s);
            break;
        case DPT_VERTEX:
        case DPT_CENTROID:
            add(SET_SURFACESAMS, s);
            add(SET_DESIGNSAMS, s);
            break;
        case DPT_INTERIOR:
            add(SET_INTERIORSAMS, s);
            add(SET_DESIGNSAMS, s);
            break;
        default:
            VCHECK_EXPR(false, "Unknown Sample Type encountered!", "CBaseDesign::UpdatePredefinedSets(),3");
        }
        ++s;
    }
    // Samples of type DPT_CUBE were added to both the cube and the lattice sets above. The file
    // type now decides which of the two names applies, and the other is emptied.
    if (GetFileTypeCode() == FTC_DATA_DES_LATTICE) {
        empty(SET_CUBESAMS);
        empty(SET_CUBECENTER);
    } else {
        empty(SET_LATTICESAMS);
    }
    // Without cube samples this set would merely repeat the center set. The test has to follow the
    // lattice step, which may have just emptied the cube set.
    if (sets[SET_CUBESAMS]->IsEmpty())
        empty(SET_CUBECENTER);
    if (!IsMixtureDesign()) {
        empty(SET_PROCESSVARS);
        empty(SET_MIXTUREVARS);
    }
    // The choice of default sets is noted before the lists change and restored afterwards, because
    // AddSetConditional can erase sets as well as append them.
    const SDefaultSets d = RememberDefaultSets();
    for (int32_t t : varTypes)
        AddSetConditional(m_plVarSets, std::move(sets[t]));
    for (int32_t t : samTypes)
        AddSetConditional(m_plSamSets, std::move(sets[t]));
    RestoreDefaultSets(d);
}

// --- run order
// -----------------------------------------------------------------------------------------------

int32_t CBaseDesign::RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                    std::vector<int32_t>* ApanExpmSeq)
{
    // Randomize calls this twice for a group: without a pool to learn how many samples need a
    // position, then with a pool of that many positions to hand them out. A design without center
    // points has none to place here.
    if (!VCHECK(ApanExpmSeq != nullptr, "CBaseDesign::RandomizeGroup,2") ||
        !VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::RandomizeGroup,3"))
        return 0;
    if (m_paCenterPoints->GetNumPoints() == 0)
        return 0;
    return m_paCenterPoints->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq);
}

// Fills the pool with the numbers AnStart to AnStart + AnCount - 1 in random order, each once. For
// 4 numbers from 5, the work list is 5, 6, 7, 8; a draw of index 1 takes 6, and 8 moves into the
// gap to leave 5, 8, 7. A count of 0 or less leaves the pool empty.
void CBaseDesign::MakeRandomSet(std::vector<int32_t>* ApanPool, int32_t AnCount, int32_t AnStart)
{
    if (!VCHECK_EXPR(ApanPool != nullptr, "ApanPool != NULL", "CBaseDesign::MakeRandomSet,1") ||
        !VCHECK_EXPR(ApanPool->empty(), "ApanPool->GetSize() == 0", "CBaseDesign::MakeRandomSet,2"))
        return;
    std::vector<int32_t> work;
    work.reserve(size_t(std::max(AnCount, 0)));
    for (int32_t i = 0; i < AnCount; ++i)
        work.push_back(AnStart + i);
    while (!work.empty()) {
        const size_t k = size_t(DesignRandomBelow(work.size()));
        ApanPool->push_back(work[k]);
        work[k] = work.back();
        work.pop_back();
    }
}

// Cuts the run order back to the samples before AnStartSam while keeping their relative order.
// With 3, 1, 5, 2, 4 and a start of 4, the result is 3, 1, 2. A start one past the last sample
// removes nothing.
void CBaseDesign::ClearSamViewSequence(int32_t AnStartSam)
{
    auto& rSequence = GetSamViewSequence();
    if (!VCHECK_EXPR(AnStartSam <= int32_t(rSequence.size()) + 1, "AnStartSam <= rSequence.GetSize() + 1",
                     "CBaseDesign::ClearSamViewSequence,1"))
        return;
    rSequence.erase(
        std::remove_if(rSequence.begin(), rSequence.end(), [&](int32_t s) { return s >= AnStartSam; }),
        rSequence.end());
    VCHECK_EXPR(int32_t(rSequence.size()) == AnStartSam - 1, "rSequence.GetSize() == AnStartSam - 1",
                "CBaseDesign::ClearSamViewSequence,2");
}

void CBaseDesign::Randomize(const std::vector<int32_t>& AanGroupVars, bool bKeepRefTogether,
                            bool bIncludeNotPerformed)
{
    // Gives positions to the samples that have none and keeps the order of those already placed.
    // With bIncludeNotPerformed, samples without a measured response lose their place and are
    // drawn again. The work is done in a copy, so a failed check leaves the old run order as it
    // was.
    const int32_t nNumVars = GetNumVar();
    if (!VCHECK_EXPR(int32_t(AanGroupVars.size()) <= nNumVars, "AanGroupVars.GetSize() <= nNumVars",
                     "CBaseDesign::Randomize,1"))
        return;
    for (int32_t v : AanGroupVars) {
        // Group variables arrive numbered from 1, while the properties and CVarWord count from 0.
        const int32_t nVarNo = v - 1;
        if (!VCHECK_EXPR(nVarNo >= 0 && nVarNo < nNumVars, "nVarNo < nNumVars", "CBaseDesign::Randomize,2") ||
            !VCHECK_EXPR(m_plVarProps[size_t(nVarNo)]->GetVarType() == VAR_DESIGNED,
                         "pVarProps->GetVarType() == VAR_DESIGNED", "CBaseDesign::Randomize,3"))
            return;
    }
    // Grouping forces the reference samples together, since they belong to no combination of
    // levels. It follows that when they are mixed in, there are no group variables.
    const bool bRefTogether = bKeepRefTogether || !AanGroupVars.empty();
    const int32_t nNumSams =
        int32_t(int64_t(GetNumCubeSam()) + GetNumStarSam() + GetNumCenterSam() + GetNumRefSamReplicates());
    // Which samples were performed: at least one continuous response cell not missing.
    std::vector<bool> performed(size_t(std::max(nNumSams, 0)), false);
    if (bIncludeNotPerformed) {
        CMatrix* pM = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
        if (!VCHECK_EXPR(pM != nullptr, "pM != NULL", "CBaseDesign::Randomize,4"))
            return;
        std::vector<float> row(size_t(pM->GetWidth()));
        for (int32_t s = 1; s <= nNumSams && s <= GetNumSam(); ++s) {
            pM->CopyRowVector(row.data(), pM->GetStartRow() + s - 1, nullptr, pM->GetStartPln());
            // One measured continuous response is enough for a sample to count as performed.
            // Category responses are not looked at.
            for (int32_t v = 0; v < nNumVars; ++v) {
                const CVarProps& p = *m_plVarProps[size_t(v)];
                if (p.GetVarType() == VAR_RESPONSE && p.GetDataType() == DT_CONTINUOUS &&
                    !IsMiss(row[size_t(v)]))
                    performed[size_t(s - 1)] = true;
            }
        }
    }
    auto& seq = GetSamViewSequence();
    const int32_t nOld = int32_t(seq.size());
    if (!VCHECK_EXPR(nOld <= nNumSams, "nNumOldSams <= GetNumSamples()", "CBaseDesign::Randomize,5"))
        return;
    // Counts the reference samples that will keep their position. The remaining ones, whether
    // newly added or not yet performed, are drawn further down.
    int32_t nRefPlaced = 0;
    for (int32_t s : seq) {
        if (!VCHECK_EXPR(s >= 1 && s <= nOld, "nSamNo_1-1 < nNumOldSams", "CBaseDesign::Randomize,6"))
            return;
        if (m_plSamProps[size_t(s - 1)]->GetSampleType() == DPT_REFERENCE &&
            (!bIncludeNotPerformed || performed[size_t(s - 1)]))
            ++nRefPlaced;
    }
    const int32_t nNewRef = GetNumRefSamReplicates() - nRefPlaced;
    std::vector<int32_t> order = seq;
    int32_t nKept = nOld;
    // Moves the performed samples to the front and pads with -1. For the order 2, 4, 1, 3 with
    // samples 1 and 4 performed, the list becomes 4, 1, -1, -1 and nKept is 2, so the new
    // positions start at 3.
    if (bIncludeNotPerformed) {
        std::vector<int32_t> kept;
        for (int32_t s : order)
            if (performed[size_t(s - 1)])
                kept.push_back(s);
        nKept = int32_t(kept.size());
        kept.resize(order.size(), -1);
        order = kept;
    }
    // Turns the list round so that it gives the position of each sample, with -1 for none yet. The
    // order 4, 1, -1, -1 becomes 2, -1, -1, 1.
    std::vector<int32_t> map(size_t(nOld), -1);
    for (int32_t p = 0; p < nOld; ++p) {
        const int32_t s = order[size_t(p)];
        if (s == -1)
            continue;
        if (!VCHECK_EXPR(s >= 1 && s <= nOld, "nSamNo_1 <= nNumSams", "CBaseDesign::Randomize,7"))
            return;
        map[size_t(s - 1)] = p + 1;
    }
    map.resize(size_t(nNumSams), -1);
    CVarWord groupWord;
    for (int32_t v : AanGroupVars)
        groupWord = groupWord | CVarWord(v - 1);
    std::vector<int32_t> numLevels;
    for (const auto& p : m_plVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        // A real-value variable gets one level more when the design has center samples, so the
        // number of combinations walked through below grows with it.
        numLevels.push_back(p->GetNumLevels() +
                            (p->GetVarLevelType() == VL_REAL_VALUE && GetNumCenterSam() > 0 ? 1 : 0));
    }
    if (!VCHECK_EXPR(int32_t(numLevels.size()) == GetNumDesignVar(), "nVarNo == GetNumDesignVar()",
                     "CBaseDesign::Randomize,8"))
        return;
    // Variables outside the grouping stay at -1 and the group variables start at level 0.
    // IncrementLevels then counts through the group variables alone.
    CLevelArray group(numLevels.size(), -1);
    group.SetAtLevel(groupWord, 0);
    int32_t next = nKept + 1;
    std::vector<int32_t> pool;
    // Goes through the combinations of group levels like a counter and ends when they are back at
    // zero: variables of 2 and 3 levels give 6 passes. Each group gets the next block of
    // positions, shuffled within itself. Without group variables there is a single pass over
    // everything.
    do {
        int32_t nCount = RandomizeGroup(group, nullptr, &map);
        // Mixed-in reference samples share the pool of the group. RandomizeGroup uses part of it,
        // and what is left goes to the reference samples after the loop. There is just one pass in
        // this case, so nNewRef is added once.
        if (!bRefTogether)
            nCount += nNewRef;
        if (nCount > 0) {
            pool.clear();
            MakeRandomSet(&pool, nCount, next);
            next += nCount;
            RandomizeGroup(group, &pool, &map);
        }
        if (groupWord.GetLength() == 0)
            break;
        group.IncrementLevels(numLevels, groupWord);
    } while (!group.IsZero(groupWord));
    // Drawn after the groups, so reference samples kept together take the last positions of the
    // run order.
    if (bRefTogether) {
        VCHECK_EXPR(pool.empty(), "anPositionPool.GetSize() == 0", "CBaseDesign::Randomize,9");
        pool.clear();
        MakeRandomSet(&pool, nNewRef, next);
        next += nNewRef;
    }
    if (nNewRef > 0)
        m_paReferencePoints->MapGroupSamples(group, &pool, &map);
    // Turns positions by sample back into samples by position. The map 2, 4, 3, 1 means that
    // sample 1 runs second and sample 4 first, which gives the run order 4, 1, 3, 2.
    std::vector<int32_t> result(size_t(nNumSams), 0);
    for (int32_t i = 1; i <= nNumSams; ++i) {
        const int32_t pos = map[size_t(i - 1)];
        if (!VCHECK_EXPR(pos >= 1 && pos <= nNumSams, "nPosNo_1 >= 1", "CBaseDesign::Randomize,10"))
            return;
        result[size_t(pos - 1)] = i;
    }
    seq = result;
}

// --- extension ---------------------------------------------------------------------------------------------

void CBaseDesign::ExtAddCenterSamples(int32_t AnNumNewCenterSamples)
{
    // Adds replicates to the structure alone. They have no row yet and count as unallocated until
    // AllocSamples writes them.
    if (!VCHECK(AnNumNewCenterSamples >= 0, "CBaseDesign::ExtAddCenterSamples(),1") ||
        !VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::ExtAddCenterSamples(),2"))
        return;
    if (AnNumNewCenterSamples >= 1)
        m_paCenterPoints->AddReplicates(AnNumNewCenterSamples);
    VCHECK(AssertValidDesign(), "CBaseDesign::ExtAddCenterSamples(),3");
}

bool CBaseDesign::ExtAddReferencePoints(CRefPointList& rlRefPoints)
{
    if (rlRefPoints.empty())
        return true;
    if (!VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::ExtAddReferencePoints(),1"))
        return false;
    // The names are tested before anything is added, so a refusal leaves both the design and the
    // caller's list untouched.
    for (const auto& r : rlRefPoints)
        if (r && r->GetName().size() > MAX_REFPOINT_NAME) {
            StopMsg("The reference point name \"%s\" is longer than %d characters.\nGive it a shorter name.",
                    r->GetName().c_str(), int(MAX_REFPOINT_NAME));
            return false;
        }
    std::vector<std::string> names;
    for (const auto& r : rlRefPoints)
        names.push_back(r ? r->GetName() : std::string());
    // Gives the index of the first new point. The loop raises it for each entry, skipped ones
    // included, so that p keeps matching the names that were passed.
    int32_t p = m_paReferencePoints->AddPoints(names);
    for (auto& r : rlRefPoints) {
        if (!VCHECK_EXPR(r != nullptr, "pRefPt != NULL", "CBaseDesign::ExtAddReferencePoints(),2") ||
            !VCHECK_EXPR(r->GetNumber() >= 1, "pRefPt->GetNumReplicates() >= 1",
                         "CBaseDesign::ExtAddReferencePoints(),3") ||
            !VCHECK_EXPR(!r->GetName().empty(), "!(pRefPt->GetName().IsEmpty())",
                         "CBaseDesign::ExtAddReferencePoints(),4")) {
            ++p;
            continue;
        }
        // Read before the move, after which r is null.
        const int32_t nReps = r->GetNumber();
        GetRefPoints().push_back(std::move(r));
        m_paReferencePoints->AddReplicates(p, nReps);
        ++p;
    }
    rlRefPoints.clear();
    VCHECK(AssertValidDesign(), "CBaseDesign::ExtAddReferencePoints(),5");
    return true;
}

// The list must name the existing reference points in the same order, with 0 for those that get
// nothing new. A point of 2 replicates given 3 more ends at 5, in the point list and in the array
// alike. A failed check stops the loop, and additions made before it stay.
void CBaseDesign::ExtAddReferenceSamples(const CRefPointList& ArlRefPtNames)
{
    if (!VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::ExtAddReferenceSamples(),1"))
        return;
    const int32_t nPR = m_paReferencePoints->GetNumPoints();
    if (!VCHECK_EXPR(int32_t(ArlRefPtNames.size()) == nPR, "ArlRefPtNames.GetCount() == nPR",
                     "CBaseDesign::ExtAddReferenceSamples(),2") ||
        !VCHECK_EXPR(int32_t(GetRefPoints().size()) == nPR, "GetRefPoints().GetCount() == nPR",
                     "CBaseDesign::ExtAddReferenceSamples(),3"))
        return;
    for (int32_t i = 0; i < nPR; ++i) {
        CRefPoint& org = *GetRefPoints()[size_t(i)];
        const CRefPoint& add = *ArlRefPtNames[size_t(i)];
        if (!VCHECK_EXPR(org.GetName() == add.GetName(), "pOrgRefPt->GetName() == pNewRefPt->GetName()",
                         "CBaseDesign::ExtAddReferenceSamples(),4") ||
            !VCHECK_EXPR(add.GetNumber() >= 0, "nNumNewRepl >= 0", "CBaseDesign::ExtAddReferenceSamples(),5"))
            return;
        org.SetNumber(org.GetNumber() + add.GetNumber());
        m_paReferencePoints->AddReplicates(i, add.GetNumber());
    }
    VCHECK(AssertValidDesign(), "CBaseDesign::ExtAddReferenceSamples(),6");
}

// Expects the new level to be in the variable's list already: AnNewLevelNo is its place there,
// from 0, and the arrays are then brought into line. Mixture variables stand first and cannot take
// levels, hence the lower bound on AnVarNo.
void CBaseDesign::ExtAddLevel(int32_t AnVarNo, int32_t AnNewLevelNo)
{
    const char* tag = "CBaseDesign::ExtAddLevel()-1";
    if (!VCHECK(ExtAddLevelsAllowed(), tag) || !VCHECK(AnVarNo >= 0, tag) ||
        !VCHECK(AnVarNo < GetNumDesignVar(), tag) || !VCHECK(AnVarNo >= GetNumMixVars(), tag) ||
        !VCHECK(size_t(AnVarNo) < m_plVarProps.size(), tag))
        return;
    const int32_t nNumLevels = m_plVarProps[size_t(AnVarNo)]->GetNumLevels();
    if (!VCHECK(AnNewLevelNo >= 0, tag) || !VCHECK(AnNewLevelNo < nNumLevels, tag))
        return;
    AddLevelPtAr(AnVarNo, AnNewLevelNo);
    UpdateAllSampleData();
    VCHECK(AssertValidDesign(), tag);
}

void CBaseDesign::ExtAddLevel(CVarProps* ApVariable, const CVarLevel* before,
                              std::unique_ptr<CVarLevel> ApNewLevel)
{
    const char* tag = "CBaseDesign::ExtAddLevel";
    if (!VCHECK(ExtAddLevelsAllowed(), tag) || !VCHECK(ApVariable != nullptr, tag) ||
        !VCHECK(ApNewLevel != nullptr, tag) || !VCHECK(ApVariable->GetDataType() != DT_MIXTURE, tag) ||
        !VCHECK(ApVariable->GetVarType() == VAR_DESIGNED, tag))
        return;
    auto pos = std::find_if(m_plVarProps.begin(), m_plVarProps.end(),
                            [&](const std::unique_ptr<CVarProps>& p) { return p.get() == ApVariable; });
    if (!VCHECK_EXPR(pos != m_plVarProps.end(), "VarPos != NULL", tag))
        return;
    const int32_t nVarNo = int32_t(pos - m_plVarProps.begin());
    CVarLevelList& levels = ApVariable->GetLevels();
    // The variable is about to become an n-level one, so what follows its first two levels is
    // dropped and does not turn into an ordinary level.
    if (ApVariable->GetVarLevelType() == VL_TWO_LEVEL && levels.size() > 2)
        levels.resize(2);
    int32_t nLevelNo;
    // With two levels and before pointing at the second, the new level gets number 1 and the old
    // second one moves to 2. With before null it is appended as number 2. The number is worked out
    // ahead of the insertion, which makes the iterator invalid.
    if (before) {
        auto at = std::find_if(levels.begin(), levels.end(),
                               [&](const std::unique_ptr<CVarLevel>& l) { return l.get() == before; });
        if (!VCHECK_EXPR(at != levels.end(), "LvlPos != NULL", tag))
            return;
        nLevelNo = int32_t(at - levels.begin());
        levels.insert(at, std::move(ApNewLevel));
    } else {
        levels.push_back(std::move(ApNewLevel));
        nLevelNo = int32_t(levels.size()) - 1;
    }
    ApVariable->SetVarLevelType(VL_N_LEVEL);
    ExtAddLevel(nVarNo, nLevelNo);
}

// Center samples are turned into reference samples first, because a design with an n-level
// variable cannot have them; CreateFromScratch applies the same rule. No update is asked for,
// since ExtAddLevel rewrites the rows once afterwards.
void CBaseDesign::AddLevelPtAr(int32_t AnVarNo, int32_t AnNewLevelNo)
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::AddLevelPtAr(),1") ||
        !VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::AddLevelPtAr(),2"))
        return;
    ConvertCenterSamplesToReference(false, false);
    m_paCenterPoints->AddLevel(AnVarNo, AnNewLevelNo);
    m_paReferencePoints->AddLevel(AnVarNo, AnNewLevelNo);
}

// Hands the center replicates and their rows over to a new reference point, so measured samples
// survive a change that leaves the design without a center. The point is added to GetRefPoints and
// to the array together, which keeps their indexes equal.
void CBaseDesign::ConvertCenterSamplesToReference(bool AbUpdate, bool AbKeepCenterPoint)
{
    const char* tag = "CBaseDesign::ConvertCenterSamplesToReference()";
    if (!VCHECK(m_paCenterPoints != nullptr, tag) || !VCHECK(m_paReferencePoints != nullptr, tag))
        return;
    const int32_t n =
        m_paCenterPoints->GetNumPoints() > 0 ? m_paCenterPoints->GetPoint(0)->GetNumReplicates() : 0;
    if (n > 0) {
        auto ref = std::make_unique<CRefPoint>();
        ref->Initialize();
        ref->SetName("Former Center");
        ref->SetNumber(n);
        GetRefPoints().push_back(std::move(ref));
        const int32_t p = m_paReferencePoints->AddPoints(std::vector<std::string>{"Former Center"});
        CDsgPoint* pt = m_paReferencePoints->GetPoint(p);
        pt->AbsorbPoint(m_paCenterPoints->GetPoint(0));
        CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
        // Marks the rows taken over by putting "Ref " before their names. Replicates that have no
        // row yet are skipped.
        if (VCHECK_EXPR(m != nullptr, "pMI != NULL", "CBaseDesign::ConvertCenterSamplesToReference() 3"))
            for (int32_t r = 0; r < pt->GetNumReplicates(); ++r) {
                const int32_t s = pt->GetSampleIdx(r);
                const int64_t idx = int64_t(s) - m->GetStartRow();
                if (s >= 0 && idx >= 0 && idx < int64_t(m->GetRowNames().size())) {
                    CName& name = *m->GetRowNames()[size_t(idx)];
                    name.SetName("Ref " + name.GetName());
                }
            }
        if (!AbKeepCenterPoint)
            m_paCenterPoints->DeletePoint(0);
    }
    // Reached with a point still there when the center had no replicates to hand over, so the
    // empty point is removed as well.
    if (!AbKeepCenterPoint && m_paCenterPoints->GetNumPoints() > 0) {
        VCHECK_EXPR(m_paCenterPoints->GetNumReplicates(0) == 0, "m_paCenterPoints->GetNumReplicates() == 0",
                    "CBaseDesign::ConvertCenterSamplesToReference(),3");
        m_paCenterPoints->DeletePoint(0);
    }
    if (AbUpdate) {
        m_paCenterPoints->SetCommonReplicates(0);
        UpdateAllSampleData();
        VCHECK(AssertValidDesign(), "CBaseDesign::ConvertCenterSamplesToReference(),4");
    }
}

void CBaseDesign::DeleteVariablePtAr(int32_t AnVarNo)
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::DeleteVariablePtAr(),1") ||
        !VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::DeleteVariablePtAr(),2"))
        return;
    if (m_paCenterPoints->GetNumPoints() > 0)
        m_paCenterPoints->DeleteVariable(AnVarNo);
    m_paReferencePoints->DeleteVariable(AnVarNo);
}

// Called after the column has left the table, while the arrays still have the variable. AnVarNo is
// its number from before the removal, so with 4 design variables left, 0 to 4 are valid.
void CBaseDesign::ExtDeleteVariable(int32_t AnVarNo)
{
    const char* tag = "CBaseDesign::ExtDeleteVariable()-1";
    if (!VCHECK(ExtDeleteVariablesAllowed(), tag) || !VCHECK(AnVarNo >= 0, tag) ||
        !VCHECK(AnVarNo < GetNumDesignVar() + 1, tag))
        return;
    DeleteVariablePtAr(AnVarNo);
    UpdateAllSampleData();
    VCHECK(AssertValidDesign(), tag);
}

void CBaseDesign::DeleteMixVariablePtAr(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams)
{
    if (!VCHECK(m_paCenterPoints != nullptr, "CBaseDesign::DeleteMixVariablePtAr(),1") ||
        !VCHECK(m_paReferencePoints != nullptr, "CBaseDesign::DeleteMixVariablePtAr(),2"))
        return;
    m_paCenterPoints->DeleteMixVariable(AnVarNo, ApanDeletedSams);
    m_paReferencePoints->DeleteMixVariable(AnVarNo, ApanDeletedSams);
}

// Removing a mixture variable can take samples with it, so rows, run order, notations and links
// are brought up to date in turn. As in ExtDeleteVariable the column is already gone, and at least
// 3 mixture variables must remain.
void CBaseDesign::ExtDeleteMixVariable(int32_t AnVarNo)
{
    const char* tag = "CBaseDesign::ExtDeleteMixVariable()";
    if (!VCHECK(ExtDeleteMixVariablesAllowed(), tag) || !VCHECK(AnVarNo >= 0, tag) ||
        !VCHECK(AnVarNo < GetNumMixVars() + 1, tag) || !VCHECK(GetNumMixVars() >= 3, tag))
        return;
    std::vector<int32_t> deleted;
    DeleteMixVariablePtAr(AnVarNo, &deleted);
    // Read before DeleteSams, because the renumbering below works with the old sample numbers.
    const int32_t nBefore = GetNumSam();
    if (!deleted.empty()) {
        CSet D;
        for (int32_t s : deleted)
            D.Add(s);
        DeleteSams(D);
    }
    std::vector<int32_t> newNo(size_t(nBefore) + 1, 0);
    std::vector<bool> gone(size_t(nBefore) + 1, false);
    for (int32_t s : deleted)
        if (s >= 1 && s <= nBefore)
            gone[size_t(s)] = true;
    // Maps old sample numbers to new ones. With 6 samples and 2 and 5 deleted, samples 1, 3, 4, 6
    // become 1, 2, 3, 4, and the run order 5, 3, 1, 6, 2, 4 becomes 2, 1, 4, 3.
    for (int32_t s = 1, k = 0; s <= nBefore; ++s)
        newNo[size_t(s)] = gone[size_t(s)] ? 0 : ++k;
    auto& seq = GetSamViewSequence();
    std::vector<int32_t> kept;
    for (int32_t s : seq)
        if (s >= 1 && s <= nBefore && !gone[size_t(s)])
            kept.push_back(newNo[size_t(s)]);
    seq = kept;
    // The notation has one character per variable, so the one at AnVarNo goes: with AnVarNo 1,
    // "xyz" becomes "xz". Reference and non-design samples are left alone. This must precede
    // MapMatrixSamples, which looks the points up by the shortened notation.
    for (auto& p : m_plSamProps)
        if (p->GetSampleType() != DPT_REFERENCE && p->GetSampleType() != DPT_NONDESIGN) {
            std::string s = p->GetName();
            if (size_t(AnVarNo) < s.size())
                s.erase(size_t(AnVarNo), 1);
            p->SetName(s);
        }
    // The sample numbers held by the replicates are those from before the deletion. The links are
    // dropped and made again from the rows.
    UnallocAllSamples();
    MapMatrixSamples();
    const int32_t m = GetMixOption();
    // The option holds the index of a mixture variable, or -1 for none. If it is 3, deleting
    // variable 1 makes it 2, deleting variable 3 makes it -1, and deleting variable 4 leaves it
    // alone.
    if (m != -1)
        SetMixOption(m == AnVarNo ? -1 : (AnVarNo < m ? m - 1 : m));
    std::vector<float> values(size_t(GetNumVar()), fMissing);
    CSamProps tmp;
    std::string sName;
    for (int32_t s = 1; s <= GetNumSam(); ++s) {
        const CSamProps& p = *m_plSamProps[size_t(s - 1)];
        if (p.GetSampleType() != DPT_CENTER || !m_paCenterPoints || m_paCenterPoints->GetNumPoints() == 0)
            continue;
        GetSampleData(*m_paCenterPoints, p.GetDesignPoint(), p.GetReplicate(), &values, &tmp, &sName);
        UpdateSam(s, CSamProps(p), values.data());
    }
    VCHECK(AssertValidDesign(), tag);
}
