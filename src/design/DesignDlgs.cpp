// The settings record: its variables, counts, star and centre levels, mixture bounds and model
// terms.

#include "design/DesignDlgs.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "design/FullFactDsg.h"
#include "design/Generators.h"
#include "design/ScreeningDsg.h"
#include "design/SimplexDsg.h"
#include "matrix/VarLevel.h"
#include "sets/VarWord.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

// Four mixture file types fall together into IDCD_MIXTURE, so the mapping cannot be reversed from
// the design type alone. A code without a design type gives 0.
int32_t FileTypeToDesignType(int32_t nFileTypeCode)
{
    switch (nFileTypeCode) {
    case FTC_DATA_DES_FULLFACTORIAL:
        return IDCD_FULLFACT;
    case FTC_DATA_DES_FRACFACTORIAL:
        return IDCD_FRACTFACT;
    case FTC_DATA_DES_PLACKETTBURMAN:
        return IDCD_PLACKETTBURMAN;
    case FTC_DATA_DES_CENTRALCOMPOSITE:
        return IDCD_CENCOMP;
    case FTC_DATA_DES_BOXBEHNKEN:
        return IDCD_BOXBEHNKEN;
    case FTC_DATA_DES_DOPTIMAL:
        return IDCD_D_OPTIMAL_NON_MIX;
    case FTC_DATA_DES_LATTICE:
    case FTC_DATA_DES_CENTROID:
    case FTC_DATA_DES_AXIAL:
    case FTC_DATA_DES_DOPTMIXTURE:
        return IDCD_MIXTURE;
    default:
        return 0;
    }
}

// The logarithm rounded down, found by counting shifts: 12 goes 6, 3, 1 and gives 3. Zero and
// negative input is reported and gives 0, the same answer as for 1.
int32_t LOG2(int64_t n)
{
    if (n <= 0) {
        VCHECK_EXPR(false, "FALSE", "LOG2");
        return 0;
    }
    int32_t k = 0;
    while (n > 1) {
        n >>= 1;
        ++k;
    }
    return k;
}

// The shift count is taken modulo 32, so 33 gives 2 and not an overflow, and 31 lands on the sign
// bit. Sizes that may grow large go through the 64-bit Pow2 further down, which answers -1 outside
// its range.
int32_t POW2(int32_t n)
{
    return int32_t(1u << (uint32_t(n) & 31u));
}

// --- CVar -------------------------------------------------------------------------------------------------

CVar::CVar(const CVar& src) : CVarProps(src)
{
    *this = src;
}

// Replaces only the variable's properties. The record's own fields (index, new and delete marks,
// name, keep-out levels, new-level flags) stay as they were, unlike in the assignment from another
// CVar below.
CVar& CVar::operator=(const CVarProps& src)
{
    CVarProps::operator=(src);
    return *this;
}

// Copies the properties and then each of the record's own fields by hand; the copy constructor
// relies on this too. A field added to CVar has to be added here, or copies lose it without
// notice.
CVar& CVar::operator=(const CVar& src)
{
    if (this == &src)
        return *this;
    CVarProps::operator=(src);
    m_nVarIndex = src.m_nVarIndex;
    m_bIsNew = src.m_bIsNew;
    m_bDelete = src.m_bDelete;
    m_nVarOption = src.m_nVarOption;
    m_bNoRandomize = src.m_bNoRandomize;
    m_sName = src.m_sName;
    m_nVarCount = src.m_nVarCount;
    m_KeepOutLevels = src.m_KeepOutLevels;
    m_NewLevelFlags = src.m_NewLevelFlags;
    return *this;
}

// Holds each level at most once, which is why RemoveKeepOutLevel can stop after erasing the first
// match.
void CVar::AddKeepOutLevel(int32_t n)
{
    if (!IsKeepOutLevel(n))
        m_KeepOutLevels.push_back(n);
}

void CVar::RemoveKeepOutLevel(int32_t n)
{
    auto it = std::find(m_KeepOutLevels.begin(), m_KeepOutLevels.end(), n);
    if (it != m_KeepOutLevels.end())
        m_KeepOutLevels.erase(it);
}

bool CVar::IsKeepOutLevel(int32_t n) const
{
    return std::find(m_KeepOutLevels.begin(), m_KeepOutLevels.end(), n) != m_KeepOutLevels.end();
}

// The flags are counted as zero or non-zero; their values do not matter. GetNumReplicates
// subtracts this count to find how many levels the existing samples could have used.
int32_t CVar::CountNewLevels() const
{
    return int32_t(
        std::count_if(m_NewLevelFlags.begin(), m_NewLevelFlags.end(), [](int32_t f) { return f != 0; }));
}

// --- CMixAndDOptDes ----------------------------------------------------------------------------------------

void CMixAndDOptDes::Reset()
{
    // The saved bounds go along with the variables they belong to, so UndoAdjust has nothing to
    // restore after a reset.
    m_MixVarArray.clear();
    m_ConstrArray.FreeArray();
    m_DoptArray.FreeArray();
    m_pDoptResult.reset();
    m_pSavedVarProps.reset();
    m_fMixSum = 1.0f;
    m_bUseConstraints = false;
    m_nMixPurpose = 2;
    m_nMixDesignKind = 0;
    m_nExiMixDesignKind = 1;
    m_nLatticeDegree = 2;
    m_nExiLatticeDegree = 0;
    m_bInteriorPoints = true;
    m_bExiInteriorPoints = false;
    m_bEndPoints = true;
    m_bExiEndPoints = true;
    m_bAllCombinations = false;
    m_DoptPoints.m_anPickedPoints.clear();
    m_nExiPointsPerReplicate = 0;
}

// Makes a separate CVarProps for each mixture variable, without the record's own fields. The order
// is that of m_MixVarArray, and CopyBounds depends on it when it pairs the two lists by index.
CVarPropsList CMixAndDOptDes::GetVarsAsOblist() const
{
    CVarPropsList l;
    l.reserve(m_MixVarArray.size());
    for (const CVar& v : m_MixVarArray)
        l.push_back(std::make_unique<CVarProps>(static_cast<const CVarProps&>(v)));
    return l;
}

int32_t CMixAndDOptDes::TestSimplexRegion() const
{
    return CSimplexDsg::TestSimplexRegion(GetVarsAsOblist(), m_fMixSum);
}

// The highest degree falls as components are added: 3 allow 5, 4 allow 4, 5 allow 3. Any other
// number of components, smaller ones included, gets 2.
int32_t CMixAndDOptDes::GetMaxLatticeDegree() const
{
    switch (m_MixVarArray.size()) {
    case 3:
        return 5;
    case 4:
        return 4;
    case 5:
        return 3;
    default:
        return 2;
    }
}

// Writes the lower and upper bound of each listed variable into the mixture variable at the same
// index. Lists of different length change nothing. A variable without exactly two continuous
// levels is reported and skipped or left partly unchanged, while the rest are still copied.
void CMixAndDOptDes::CopyBounds(const CVarPropsList& from, const char* tag)
{
    if (!VCHECK_EXPR(from.size() == m_MixVarArray.size(), "pVarProps", tag))
        return;
    for (size_t i = 0; i < from.size(); ++i) {
        const CVarLevelList& src = from[i]->GetLevels();
        CVarLevelList& des = m_MixVarArray[i].GetLevels();
        if (!VCHECK_EXPR(src.size() == 2, "pLevelListSrc->GetCount() == 2", tag) ||
            !VCHECK_EXPR(des.size() == 2, "pLevelListDes->GetCount() == 2", tag))
            continue;
        for (size_t l = 0; l < 2; ++l) {
            auto* s = dynamic_cast<const CVarLevelCont*>(src[l].get());
            auto* d = dynamic_cast<CVarLevelCont*>(des[l].get());
            if (VCHECK_EXPR(s != nullptr, "pSrcVarLevelCont != NULL", tag) &&
                VCHECK_EXPR(d != nullptr, "pDesVarLevelCont != NULL", tag))
                d->SetValue(s->GetValue());
        }
    }
}

void CMixAndDOptDes::AdjustToSimplex()
{
    CVarPropsList work = GetVarsAsOblist();
    // Saved before the bounds are written back, for UndoAdjust. There is room for one state only:
    // a second adjustment replaces it with the bounds the first one produced.
    m_pSavedVarProps = std::make_unique<CVarPropsList>(GetVarsAsOblist());
    CSimplexDsg::AdjustToSimplex(work, m_fMixSum);
    CopyBounds(work, "CMixAndDOptDes::AdjustToSimplex()");
}

void CMixAndDOptDes::UndoAdjust()
{
    if (!VCHECK_EXPR(m_pSavedVarProps != nullptr, "m_pSavedVarProps != NULL", "CMixAndDOptDes::UndoAdjust()"))
        return;
    CopyBounds(*m_pSavedVarProps, "CMixAndDOptDes::UndoAdjust()");
    // The saved bounds serve once; another undo without a new adjustment is reported and changes
    // nothing.
    m_pSavedVarProps.reset();
}

// --- CDesignDlgs: the record ------------------------------------------------------------------------------

CDesignDlgs::CDesignDlgs(const SDesignSession& session)
    : m_MixAndDOptDes(!(session.pUserDefs && session.pUserDefs->GetEdMixCompUnit() != 0)), m_Session(session)
{}

CDesignDlgs::~CDesignDlgs() = default;

// Without user defaults in the session the properties keep the format they came with.
void CDesignDlgs::ApplyUserFormat(CVarProps& p) const
{
    if (m_Session.pUserDefs) {
        p.SetFormatType(m_Session.pUserDefs->GetEdFormat());
        p.SetFormatPrecision(m_Session.pUserDefs->GetEdDecimals());
    }
}

// NUM_EXISTING is the stored count and ignores bSkipDeleted. With bSkipDeleted, NUM_NEW is
// therefore a net change and can be negative: 4 existing variables, 1 added and 2 deleted leave 3,
// and 3 - 4 gives -1.
int32_t CDesignDlgs::GetNumDesVars(int32_t AnKind, bool bSkipDeleted) const
{
    if (AnKind == NUM_EXISTING)
        return m_nNumDesVarsExisting;
    if (AnKind != NUM_NEW && AnKind != NUM_TOTAL)
        return 0;
    int32_t n = 0;
    for (const CVar& v : m_DesVarArray)
        if (!bSkipDeleted || !v.m_bDelete)
            ++n;
    return AnKind == NUM_NEW ? n - m_nNumDesVarsExisting : n;
}

int32_t CDesignDlgs::GetNumNonDesVars(int32_t AnKind) const
{
    const int32_t n = int32_t(m_NonDesVarArray.size());
    switch (AnKind) {
    case NUM_NEW:
        return n - m_nNumNonDesVarsExisting;
    case NUM_EXISTING:
        return m_nNumNonDesVarsExisting;
    case NUM_TOTAL:
        return n;
    default:
        return 0;
    }
}

// Counts reference points, not their samples; GetNumPlannedSamples adds up the samples from each
// point's own number.
int32_t CDesignDlgs::GetNumRefPoints(int32_t AnKind) const
{
    if (AnKind == NUM_TOTAL)
        return int32_t(m_RefPointArray.size());
    if (AnKind == NUM_NEW)
        return int32_t(std::count_if(m_RefPointArray.begin(), m_RefPointArray.end(),
                                     [](const CDesRefPoint& r) { return r.m_bIsNew; }));
    if (AnKind == NUM_EXISTING)
        return int32_t(std::count_if(m_RefPointArray.begin(), m_RefPointArray.end(),
                                     [](const CDesRefPoint& r) { return !r.m_bIsNew; }));
    return 0;
}

// Tells by the level type, so the length of the level list matters only for VL_REAL_VALUE. Deleted
// variables do not count, and a record without design variables answers true.
bool CDesignDlgs::AllDesVarsTwoLevel() const
{
    for (const CVar& v : m_DesVarArray) {
        if (v.m_bDelete)
            continue;
        if (v.GetVarLevelType() == VL_N_LEVEL ||
            (v.GetVarLevelType() == VL_REAL_VALUE && v.GetNumLevels() > 2))
            return false;
    }
    return true;
}

bool CDesignDlgs::NoCategoryDesVars() const
{
    return std::none_of(m_DesVarArray.begin(), m_DesVarArray.end(),
                        [](const CVar& v) { return !v.m_bDelete && v.GetDataType() == DT_CATEGORY; });
}

// The numbers are those of the model terms: from 1, mixture variables first. With 3 mixture
// variables the first design variable is number 4. Deleted variables are left out but still use up
// their number, so the others do not move.
CSet CDesignDlgs::GetNoSquareTermVarSet() const
{
    CSet s;
    const int32_t nMix = int32_t(m_MixAndDOptDes.m_MixVarArray.size());
    for (size_t j = 0; j < m_DesVarArray.size(); ++j) {
        const CVar& v = m_DesVarArray[j];
        if (!v.m_bDelete && (v.GetDataType() == DT_CATEGORY || v.GetNumLevels() == 2))
            s.Add(int32_t(j) + nMix + 1);
    }
    return s;
}

// Returns the record to an empty design with one replicate. The design type is not touched here,
// so a caller that wants another one has to set it itself.
void CDesignDlgs::ResetSettings(bool bModify, bool bExtend)
{
    m_bModify = bModify;
    m_bExtend = bExtend;
    m_bExiNotRead = true;
    m_bSettingsChanged = true;
    m_pNewDesign.reset();
    m_bDesignCreationStarted = false;
    m_nNumCubeSamples = 0;
    m_nResolution = 0;
    m_nNumCenterNew = 0;
    m_nNumCenterExisting = 0;
    m_bDropExistingCenter = false;
    m_bDefaultCenter = true;
    m_bUseSelectLevel = false;
    m_nNumCubeExisting = 0;
    m_nNumCubeKept = 0;
    m_nNumStarExisting = 0;
    m_nNumReplicates = 1;
    m_nNumReplicatesExisting = 0;
    m_nNumSamExisting = 0;
    // Below 1 and so outside the accepted range, which makes GetStarDistance use the rotatable
    // distance until a value is chosen.
    m_fStarDistance = -1.0f;
    m_nUnconfoundVar = -1;
    m_nNumDesVarsExisting = 0;
    m_nNumNonDesVarsExisting = 0;
    m_bHasEmptyResponses = false;
    m_pGeneratorList.reset();
    m_DesVarArray.clear();
    m_NonDesVarArray.clear();
    m_RefPointArray.clear();
    m_OrgSams = CSet();
    m_MixAndDOptDes.Reset();
    m_bUseConstraints = false;
    m_ConstrArray.FreeArray();
    m_DoptArray.FreeArray();
    m_ModelTerms.RemoveAll();
    m_nSlackVariable = -1;
    m_ProcVarNames.clear();
    m_MixVarNames.clear();
}

// --- size queries
// -------------------------------------------------------------------------------------------

namespace {

/// 2^n in 64 bits; -1 outside 0..62.
int64_t Pow2(int32_t n)
{
    return n >= 0 && n <= 62 ? int64_t(1) << n : -1;
}

} // namespace

// Counts the cube points without replicates, leaving out deleted variables. The answer is -1 when
// a power of two cannot be formed, and 0 when the number of variables is outside what a
// Plackett-Burman or Box-Behnken design takes. Star points are counted in GetNumStarPoints.
int64_t CDesignDlgs::GetNumCubePoints(int32_t AnKind)
{
    const int32_t nDesignType = m_nDesignType;
    VCHECK(nDesignType != IDCD_MIXTURE && nDesignType != IDCD_D_OPTIMAL_NON_MIX,
           "CDesignDlgs::GetNumCubePoints-1");
    const int32_t k = GetNumDesVars(NUM_TOTAL, true);
    if (m_bExtend && AnKind != NUM_NEW && AnKind != NUM_EXISTING && AnKind != NUM_TOTAL)
        return 0;
    if (!m_bExtend && AnKind != NUM_NEW && AnKind != NUM_TOTAL) {
        VCHECK_EXPR(false, "FALSE", "CDesignDlgs::GetNumCubePoints-2");
        return 0;
    }
    // Turns a total into the kind asked for. Outside an extension the total is also the new
    // number. In an extension the new part is the total less the existing points, and -1 has to be
    // passed on before that subtraction, or it would become an ordinary-looking count.
    auto split = [&](int64_t total, int64_t existing) -> int64_t {
        if (!m_bExtend)
            return total;
        if (AnKind == NUM_EXISTING)
            return existing;
        if (total < 0)
            return -1;
        return AnKind == NUM_TOTAL ? total : total - existing;
    };
    switch (nDesignType) {
    case IDCD_FRACTFACT:
        if (!m_bExtend)
            return m_nNumCubeSamples;
        // Each generator halves the design: 5 variables with 2 generators need 2^3 = 8 points. For
        // NUM_EXISTING the total is not used, so the 0 merely spares building the generator set.
        return split(AnKind == NUM_EXISTING ? 0 : Pow2(k - GetReduction(NUM_NEW)), m_nNumCubeExisting);
    case IDCD_FULLFACT: {
        int64_t prod = 1;
        for (const CVar& v : m_DesVarArray)
            if (!v.m_bDelete) {
                // The number of level combinations: 2, 3 and 4 levels give 24. A variable without
                // levels counts as one, so that it cannot turn the product into 0.
                prod *= std::max(v.GetNumLevels(), 1);
                if (prod > MAX_DESIGN_SAMPLES)
                    prod = MAX_DESIGN_SAMPLES + 1; // saturated: far above what is built
            }
        return split(prod, m_nNumCubeKept);
    }
    case IDCD_CENCOMP:
        return split(Pow2(k), m_nNumCubeKept);
    case IDCD_PLACKETTBURMAN:
        if (m_bExtend || AnKind == NUM_EXISTING)
            return 0;
        return k >= MIN_PB_DVARS && k <= MAX_PB_DVARS ? CPlacBurmCubePtAr::CalcNumPoints(k) : 0;
    case IDCD_BOXBEHNKEN:
        if (m_bExtend || AnKind == NUM_EXISTING)
            return 0;
        return k >= MIN_BB_DVARS && k <= MAX_BB_DVARS ? CBoxBehnkenCubePtAr::CalcNumPoints(k) : 0;
    case IDCD_MIXTURE: {
        if (IsDoptArrayUsed())
            VCHECK_EXPR(false, "!IsDoptArrayUsed()", "CDesignDlgs::GetNumCubePoints-3");
        const int64_t n = 2 * int64_t(m_MixAndDOptDes.m_MixVarArray.size()) +
                          m_ModelTerms.GetCrossTerms().GetCount() + m_ModelTerms.GetNumSquareTerms();
        return split(n, m_nNumCubeExisting);
    }
    default:
        VCHECK_EXPR(false, "FALSE", "CDesignDlgs::GetNumCubePoints-4");
        return 0;
    }
}

int64_t CDesignDlgs::GetNumStarPoints(int32_t AnKind) const
{
    if (AnKind == NUM_EXISTING)
        return m_nNumStarExisting;
    if (AnKind != NUM_NEW && AnKind != NUM_TOTAL)
        return 0;
    if (m_nDesignType != IDCD_CENCOMP)
        return m_nNumStarExisting;
    // Two star points for each remaining design variable, so 3 variables need 6.
    const int64_t total = 2 * int64_t(GetNumDesVars(NUM_TOTAL, true));
    return AnKind == NUM_TOTAL ? total : total - m_nNumStarExisting;
}

// The centre samples added when the user chose none. They apply only while the default is on and
// no new centre samples are set, and in an extension only if the existing ones are dropped.
// Central composite and Box-Behnken designs get 0 here because GetNumCenterPoints gives them at
// least one itself.
int32_t CDesignDlgs::GetNumAutoCenterPoints() const
{
    if (!m_bDefaultCenter || (m_bExtend && !m_bDropExistingCenter) || m_nNumCenterNew != 0)
        return 0;
    switch (m_nDesignType) {
    case IDCD_FULLFACT:
    case IDCD_FRACTFACT:
    case IDCD_PLACKETTBURMAN:
        return 2;
    case IDCD_D_OPTIMAL_NON_MIX:
    case IDCD_MIXTURE:
        return 3;
    default:
        return 0;
    }
}

// NUM_MIN and NUM_MAX give the range the user may choose from; the other kinds give counts. A
// category variable rules out centre samples altogether, as it has no middle value. The method is
// not const: asking for a count can change m_nNumCenterNew.
int32_t CDesignDlgs::GetNumCenterPoints(int32_t AnKind, bool bNoDefault)
{
    if (!NoCategoryDesVars())
        return 0;
    const bool bTwoLevel = AllDesVarsTwoLevel();
    if (AnKind == NUM_MIN || AnKind == NUM_MAX) {
        // Existing centre samples that are kept already meet the design's need, so the minimum for
        // new ones can fall to 0.
        const bool bStay = m_bExtend && m_nNumCenterExisting >= 1 && !m_bDropExistingCenter;
        const bool bMin = AnKind == NUM_MIN;
        switch (m_nDesignType) {
        case IDCD_FRACTFACT:
        case IDCD_FULLFACT:
            return bMin ? 0 : (bTwoLevel ? 26 : 0);
        case IDCD_CENCOMP:
            return bMin ? (bStay ? 0 : 1) : 26;
        case IDCD_PLACKETTBURMAN:
            return bMin ? 0 : 26;
        case IDCD_BOXBEHNKEN:
            return bMin ? 1 : 26;
        case IDCD_D_OPTIMAL_NON_MIX:
        case IDCD_MIXTURE:
            if (bMin)
                return bTwoLevel ? (bStay ? 0 : 2) : 0;
            return bTwoLevel ? 26 : 0;
        default:
            VCHECK_EXPR(false, "FALSE", "CDesignDlgs::GetNumCenterPoints-1");
            return 0;
        }
    }
    if (!bTwoLevel)
        return 0;
    // These two designs need a centre sample, so the first query for a count stores 1 when neither
    // new nor kept ones are there. The value stays in the record after the call.
    if ((m_nDesignType == IDCD_CENCOMP || m_nDesignType == IDCD_BOXBEHNKEN) && m_nNumCenterNew == 0 &&
        (!m_bExtend || m_nNumCenterExisting == 0 || m_bDropExistingCenter))
        m_nNumCenterNew = 1;
    const int32_t nAuto = bNoDefault ? 0 : GetNumAutoCenterPoints();
    switch (AnKind) {
    case NUM_NEW:
        return m_nNumCenterNew + nAuto;
    case NUM_EXISTING:
        return m_bDropExistingCenter ? 0 : m_nNumCenterExisting;
    case NUM_TOTAL:
        return m_nNumCenterNew + (m_bDropExistingCenter ? 0 : m_nNumCenterExisting) + nAuto;
    default:
        return 0;
    }
}

void CDesignDlgs::SetNumCenterPoints(int32_t AnValue, int32_t AnKind)
{
    switch (AnKind) {
    case NUM_NEW:
        m_nNumCenterNew = AnValue;
        break;
    case NUM_EXISTING:
        m_nNumCenterExisting = AnValue;
        break;
    case NUM_TOTAL:
        // A total below the existing number is raised to it, since the existing samples are not
        // taken away one by one. With 3 existing, a total of 5 stores 2 new and a total of 2
        // stores 0; if the existing ones are dropped, the total of 5 is stored as new in full.
        AnValue = std::max(AnValue, m_nNumCenterExisting);
        m_nNumCenterNew = m_bDropExistingCenter ? AnValue : AnValue - m_nNumCenterExisting;
        break;
    default:
        break;
    }
}

// The recommended number for the current number of variables, or 0 for a design type or size
// without one. In that case nothing is stored, even with bStore, and the present setting stays.
int32_t CDesignDlgs::GetDefaultNumCenterPoints(bool bStore)
{
    const int32_t k = GetNumDesVars(NUM_TOTAL, true);
    int32_t n = 0;
    if (m_nDesignType == IDCD_CENCOMP && k >= 2 && k <= 6)
        n = CCentCompDsg::CalcNumPoints(k);
    else if (m_nDesignType == IDCD_BOXBEHNKEN && k >= MIN_BB_DVARS && k <= MAX_BB_DVARS)
        n = CBoxBehnkenCubePtAr::CalcNumCenterSamples(k);
    if (bStore && n != 0)
        SetNumCenterPoints(n, NUM_TOTAL);
    return n;
}

// In an extension, deleting a variable makes points that differed only in it coincide, and the
// existing samples become extra replicates. NUM_NEW includes these besides the replicates the user
// adds.
int64_t CDesignDlgs::GetNumReplicates(int32_t AnKind)
{
    if (AnKind == NUM_EXISTING)
        return m_nNumReplicatesExisting;
    if (AnKind != NUM_NEW && AnKind != NUM_TOTAL)
        return 0;
    int64_t r = 0;
    if (m_bExtend) {
        int64_t factor = 1;
        switch (m_nExiType) {
        case IDCD_FRACTFACT:
            if (m_nExtend != DES_EXT_TO_FULL && m_nExtend != DES_EXT_TO_CCD && GetNumDeletedVars() > 0) {
                // A deleted variable that takes a generator with it leaves the number of points as
                // it was, so only the other deletions merge points. With 2 variables deleted and
                // the generators going from 3 to 2, n is 2 - 1 = 1 and the replicates double.
                const int32_t n = GetNumDeletedVars() - (GetReduction(2) - GetReduction(1));
                factor = n > 0 ? Pow2(std::min(n, 40)) : 1;
            }
            break;
        case IDCD_FULLFACT:
        case IDCD_D_OPTIMAL_NON_MIX:
        case IDCD_MIXTURE:
            for (const CVar& v : m_DesVarArray)
                if (v.m_bDelete) {
                    // Levels added in this extension have no samples yet, so they merge nothing: a
                    // deleted variable with 4 levels, 1 of them new, multiplies by 3.
                    factor *= std::max(v.GetNumLevels() - v.CountNewLevels(), 1);
                    factor = std::min<int64_t>(factor, int64_t(1) << 40);
                }
            break;
        case IDCD_CENCOMP:
            factor = Pow2(std::min(GetNumDeletedVars(), 40));
            break;
        default:
            VCHECK_EXPR(false, "FALSE", "CDesignDlgs::GetNumReplicates-1");
            break;
        }
        // Only the gain is kept here, as the existing replicates are added below for NUM_TOTAL.
        // One existing replicate and a deleted three-level variable give 3 - 1 = 2 gained.
        r = int64_t(m_nNumReplicatesExisting) * factor - m_nNumReplicatesExisting;
    }
    r += m_nNumReplicates;
    if (AnKind == NUM_TOTAL)
        r += m_nNumReplicatesExisting;
    return r;
}

void CDesignDlgs::SetNumReplicates(int32_t AnValue, int32_t AnKind)
{
    switch (AnKind) {
    case NUM_NEW:
        m_nNumReplicates = AnValue;
        break;
    case NUM_EXISTING:
        m_nNumReplicatesExisting = AnValue;
        break;
    case NUM_TOTAL:
        // Takes no account of replicates gained from deleted variables.
        // GetNumReplicates(NUM_TOTAL) gives AnValue back when there are none, and otherwise adds
        // the gain on top.
        m_nNumReplicates = AnValue - m_nNumReplicatesExisting;
        break;
    default:
        break;
    }
}

// Works out the size before anything is built. -1 means it cannot be told from the counts, and
// MAX_DESIGN_SAMPLES + 1 stands for too many.
int64_t CDesignDlgs::GetNumPlannedSamples()
{
    if (m_nDesignType == IDCD_MIXTURE || m_nDesignType == IDCD_D_OPTIMAL_NON_MIX)
        return -1; // taken from the chosen points
    const int64_t nCube = GetNumCubePoints(NUM_TOTAL);
    const int64_t nReps = GetNumReplicates(NUM_TOTAL);
    if (nCube < 0 || nReps < 0)
        return -1;
    // Tested before multiplying, so that two huge factors never meet in the product.
    if (nCube > MAX_DESIGN_SAMPLES || nReps > MAX_DESIGN_SAMPLES)
        return MAX_DESIGN_SAMPLES + 1;
    int64_t n = nCube * nReps;
    // Cube and star points are replicated, centre and reference samples are not. Three variables,
    // 2 replicates and 3 centre samples give 8 * 2 + 6 * 2 + 3 = 31.
    if (m_nDesignType == IDCD_CENCOMP)
        n += GetNumStarPoints(NUM_TOTAL) * nReps;
    n += GetNumCenterPoints(NUM_TOTAL, false);
    for (const CDesRefPoint& r : m_RefPointArray)
        n += std::max(r.GetNumber(), 0);
    return n;
}

// Builds a new set from the stored generator list on each call, and the caller owns it. Null,
// after a report, means that there is no list or that no set could be made from it.
std::unique_ptr<CGeneratorSet> CDesignDlgs::ExistingGenerators(bool bDeleted) const
{
    if (!VCHECK_EXPR(m_pGeneratorList != nullptr, "pGeneratorList != NULL", "CDesignDlgs::GetReduction-1"))
        return nullptr;
    auto set = CreateGeneratorSet(*m_pGeneratorList);
    if (!VCHECK_EXPR(set != nullptr, "pGeneratorSet != NULL", "CDesignDlgs::GetReduction-2"))
        return nullptr;
    // From the last index down, so that the indices still to come stay right even if a deletion
    // moves later variables forward. CVarWord takes the index from 0.
    if (bDeleted)
        for (int32_t i = int32_t(m_DesVarArray.size()) - 1; i >= 0; --i)
            if (m_DesVarArray[size_t(i)].m_bDelete)
                set->DeleteVariable(CVarWord(i));
    return set;
}

// The number of generators, by which the exponent of the fractional design is reduced. Kind 1
// counts them after the deleted variables are taken out, kind 2 as they were read;
// GetNumReplicates uses the difference. Without a generator set the answer is 0.
int32_t CDesignDlgs::GetReduction(int32_t AnKind) const
{
    if (AnKind < 1)
        return 0;
    if (AnKind == 3) {
        VCHECK_EXPR(false, "FALSE", "CDesignDlgs::GetReduction-3");
        return 0;
    }
    if (AnKind > 3)
        return 0;
    auto set = ExistingGenerators(AnKind == 1);
    return set ? set->GetCount() : 0;
}

// The resolution left after deletions is the length of the shortest word in the defining relation.
// It applies only when a fractional factorial design is being extended; otherwise the call is
// reported and gives 0.
int32_t CDesignDlgs::CalculateResolution() const
{
    if (!VCHECK_EXPR(IsExtend(), "IsExtend() == TRUE", "CDesignDlgs::CalculateResolution-1") ||
        !VCHECK_EXPR(GetExiType() == IDCD_FRACTFACT, "GetExiType() == IDCD_FRACTFACT",
                     "CDesignDlgs::CalculateResolution-2"))
        return 0;
    auto set = ExistingGenerators(true);
    if (!set)
        return 0;
    auto drs = set->CreateDefRelationSet();
    if (!VCHECK_EXPR(drs != nullptr, "pDRS != NULL", "CDesignDlgs::CalculateResolution-3"))
        return 0;
    const int32_t n = drs->GetMinLength();
    // No word left means that no effects are confounded any more, which counts as a full
    // factorial.
    return n < 1 ? FULL_FACT_RESOLUTION : n;
}

int32_t CDesignDlgs::GetNumDeletedVars() const
{
    return int32_t(
        std::count_if(m_DesVarArray.begin(), m_DesVarArray.end(), [](const CVar& v) { return v.m_bDelete; }));
}

// The fourth root of the 2^k cube points, written as 2^(k/4): 4 variables give 2.0, 3 give about
// 1.68. AnOffset shifts k, to ask about a design with more or fewer variables.
float CDesignDlgs::GetRotatableStarDistance(int32_t AnOffset) const
{
    const float e = float(GetNumDesVars(NUM_TOTAL, true) + AnOffset) / 4.0f;
    return std::pow(2.0f, e);
}

float CDesignDlgs::GetStarDistance(int32_t AnOffset) const
{
    const float r = GetRotatableStarDistance(AnOffset);
    // A chosen distance holds only between 1 and the rotatable one. With 4 variables 1.5 is kept,
    // while 2.5 gives 2.0. The setting itself is not changed, so it can apply again when variables
    // are added.
    return m_fStarDistance >= 1.0f && m_fStarDistance <= r ? m_fStarDistance : r;
}

bool CDesignDlgs::IsDOptimalDesign() const
{
    if (m_nDesignType == IDCD_D_OPTIMAL_NON_MIX)
        return true;
    // The regular mixture designs need a simplex region without further constraints; any other
    // mixture falls back to D-optimal selection.
    if (m_nDesignType == IDCD_MIXTURE)
        return HasMultiLinearConstraints() || !m_MixAndDOptDes.IsSimplexRegion();
    return false;
}

// Holds for a regular mixture design combined with design variables. Variables marked as deleted
// still count here, because only the length of the list is tested.
bool CDesignDlgs::IsDesignCreatedInTwoSteps() const
{
    return m_nDesignType == IDCD_MIXTURE && !IsDOptimalDesign() && !m_DesVarArray.empty();
}

// For a mixture the constraint switch alone is enough once there are mixture variables. The
// record's own constraints count only if the array has a column as well.
bool CDesignDlgs::HasMultiLinearConstraints() const
{
    if (m_nDesignType == IDCD_MIXTURE && m_MixAndDOptDes.m_bUseConstraints &&
        !m_MixAndDOptDes.m_MixVarArray.empty())
        return true;
    return m_bUseConstraints && m_ConstrArray.Cols() >= 1;
}

// One more than the highest number among names such as "<New Ref 3>", compared without regard to
// case. "<New Ref 3>" and "<new ref 7>" give 8; with no such name the answer is 1. Gaps are not
// filled.
int32_t CDesignDlgs::GetNextNewRefNumber() const
{
    static const std::string kPrefix = "<New Ref ";
    int64_t nMax = 0;
    for (const CDesRefPoint& r : m_RefPointArray) {
        const std::string& s = r.GetName();
        if (s.size() < kPrefix.size())
            continue;
        bool bSame = true;
        for (size_t i = 0; i < kPrefix.size() && bSame; ++i)
            bSame = std::tolower(static_cast<unsigned char>(s[i])) ==
                    std::tolower(static_cast<unsigned char>(kPrefix[i]));
        const size_t end = s.find('>', kPrefix.size());
        if (!bSame || end == std::string::npos)
            continue;
        // The number as far as it reads (leading blanks and a sign allowed, as a C conversion).
        size_t b = kPrefix.size();
        // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
        // first.
        while (b < end && std::isspace(static_cast<unsigned char>(s[b])))
            ++b;
        if (b < end && s[b] == '+')
            ++b;
        int64_t n = 0;
        // If nothing can be read or the number is too large, n keeps its 0 and the name does not
        // affect the maximum. The cap on the next line leaves room for the final + 1.
        std::from_chars(s.data() + b, s.data() + end, n);
        nMax = std::max(nMax, std::min<int64_t>(n, INT32_MAX - 1));
    }
    return int32_t(nMax + 1);
}

// --- levels
// --------------------------------------------------------------------------------------------------

void CDesignDlgs::InsertStarAndCenterSamples(CVarProps* pVarProps)
{
    const char* tag = "CDesignDlgs::InsertStarAndCenterSamples()";
    if (!VCHECK_EXPR(pVarProps != nullptr, "pVarProps", tag) ||
        !VCHECK_EXPR(pVarProps->GetNumLevels() == 2, "pVarProps->GetNumLevels() == 2", tag) ||
        !VCHECK_EXPR(pVarProps->GetDataType() == DT_CONTINUOUS, "pVarProps->GetDataType() == DT_CONTINUOUS",
                     tag) ||
        !VCHECK_EXPR(m_nDesignType != IDCD_MIXTURE && m_nDesignType != IDCD_D_OPTIMAL_NON_MIX,
                     "nDesignType != IDCD_MIXTURE && nDesignType != IDCD_D_OPTIMAL_NON_MIX", tag))
        return;
    CVarLevelList& levels = pVarProps->GetLevels();
    auto* pLow = dynamic_cast<CVarLevelCont*>(levels[0].get());
    auto* pHigh = dynamic_cast<CVarLevelCont*>(levels[1].get());
    if (!VCHECK_EXPR(pLow != nullptr && pHigh != nullptr, "pVarLevelCont != NULL", tag))
        return;
    const float low = pLow->GetValue(), high = pHigh->GetValue();
    const float centre = (low + high) / 2.0f;
    auto append = [&](float f) {
        auto l = std::make_unique<CVarLevelCont>();
        l->Initialize();
        l->SetValue(f);
        levels.push_back(std::move(l));
    };
    // The order of the appended levels is fixed: centre, then low star, then high star. Without
    // centre samples the star levels move up by one place.
    if (GetNumCenterPoints(NUM_TOTAL, false) > 0)
        append(centre);
    if (m_nDesignType == IDCD_CENCOMP) {
        const float d = GetStarDistance(0);
        // The star distance is measured in half ranges from the centre. Low 10, high 20 and a
        // distance of 1.5 give the centre 15 and the stars 7.5 and 22.5.
        append(centre - d * (centre - low));
        append(centre + d * (high - centre));
    }
}

// Adds the midpoint whatever the record's centre count or design type is. A variable that is not
// continuous with two levels is passed over without a report, so this can be called on any
// variable.
void CDesignDlgs::AppendCentreLevel(CVarProps& p)
{
    if (p.GetDataType() != DT_CONTINUOUS || p.GetNumLevels() != 2)
        return;
    auto* pLow = dynamic_cast<const CVarLevelCont*>(p.GetLevel(0));
    auto* pHigh = dynamic_cast<const CVarLevelCont*>(p.GetLevel(1));
    if (!pLow || !pHigh)
        return;
    auto l = std::make_unique<CVarLevelCont>();
    l->Initialize();
    l->SetValue((pLow->GetValue() + pHigh->GetValue()) / 2.0f);
    p.GetLevels().push_back(std::move(l));
}

// --- model terms
// ------------------------------------------------------------------------------------------------

void CDesignDlgs::CollectCrossTerm(int32_t v, int32_t w, CVarWordSet* pList, bool bNotIfHeld,
                                   bool bNotIfNotHeld) const
{
    if (!VCHECK(pList != nullptr, "CDesignDlgs::CollectCrossTerm-1") ||
        !VCHECK(v >= 1 && w >= 1 && v <= 64 && w <= 64 && v != w, "CDesignDlgs::CollectCrossTerm-2"))
        return;
    // Variables are numbered from 1, but the letters of a word from 0: variables 1 and 3 make the
    // word of letters 0 and 2.
    const CVarWord word = CVarWord(v - 1) | CVarWord(w - 1);
    const bool bHeld = m_ModelTerms.HasIntSqu(word);
    // Each flag shuts out one group. Both false collects the term whether or not the model holds
    // it; false and true, as in RemoveVariableFromModel, collects only terms the model holds.
    if ((bHeld && !bNotIfHeld) || (!bHeld && !bNotIfNotHeld))
        pList->AddSorted(word);
}

void CDesignDlgs::CollectSquareTerm(int32_t v, CVarWord& rSquares, bool bNotIfHeld, bool bNotIfNotHeld,
                                    bool bNoLevelCheck) const
{
    if (!VCHECK(v >= 1 && v <= 64, "CDesignDlgs::CollectSquareTerm-1"))
        return;
    // In a regular mixture design, two-level and category design variables are given no square
    // term. bNoLevelCheck skips this test.
    if (!bNoLevelCheck && m_nDesignType == IDCD_MIXTURE && !IsDOptimalDesign() &&
        GetNoSquareTermVarSet().HasMember(v))
        return;
    // A word of a single letter stands for the square of that variable, so all squares fit
    // together in one word and are joined with a union.
    const CVarWord word(v - 1);
    const bool bHeld = m_ModelTerms.HasIntSqu(word);
    if ((bHeld && !bNotIfHeld) || (!bHeld && !bNotIfNotHeld))
        rSquares = rSquares | word;
}

// Takes out the variable's cross terms, its square and its main term. v counts from 1 with the
// mixture variables first, and design variables marked as deleted keep their number.
void CDesignDlgs::RemoveVariableFromModel(int32_t v)
{
    const int32_t n = int32_t(m_MixAndDOptDes.m_MixVarArray.size() + m_DesVarArray.size());
    if (!VCHECK(v >= 1 && v <= n, "CDesignDlgs::RemoveVariableFromModel-1"))
        return;
    // All terms to remove are gathered while the model is still unchanged, since the collecting
    // methods ask the model what it holds.
    CVarWordSet cross;
    for (int32_t w = 1; w <= n; ++w)
        if (w != v)
            CollectCrossTerm(v, w, &cross, false, true);
    CVarWord squares;
    CollectSquareTerm(v, squares, false, true, false);
    if (!cross.IsEmpty())
        m_ModelTerms.RemoveCrossTerms(cross);
    if (squares.GetLength() > 0)
        m_ModelTerms.GetSquareTerms() = m_ModelTerms.GetSquareTerms() - squares;
    // The main term goes last, and only if the model has that many main variables; a variable it
    // does not cover needs no removal.
    if (m_ModelTerms.GetNumMainVars() >= v) {
        CSet main;
        main.Add(v);
        m_ModelTerms.RemoveVariables(main);
    }
}
