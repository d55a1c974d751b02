/*
 * Keeps the points of a design and hands out their replicates to samples. Coordinates (m_paCoords)
 * and replicate data (m_paPoints) are two parallel arrays of m_nNumPoints entries, so points must
 * be added and deleted in both at once. Initialize fixes the variables and then calls AddPoints;
 * after that, levels and variables can change, and CompactArray merges points that have become
 * equal. Homogenous arrays add one replicate count shared by all points, while reference and cube
 * arrays carry a further list, of names or name numbers, in step with the points. Most methods
 * check their arguments first and leave the array as it is when a check fails.
 */
#include "design/PointArray.h"

#include "base/Assert.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"

#include <algorithm>
#include <charconv>

namespace {

/// The letter of design variable n as effect words write it: A..Z, then a..z.
char VarLetter(int32_t n)
{
    if (n >= 0 && n < 26)
        return char('A' + n);
    if (n >= 26 && n < 52)
        return char('a' + n - 26);
    return '?';
}

float LevelValue(const CVarProps* p, int32_t nIdx)
{
    // Null properties, a missing level and a level that is not continuous all give 0. The cast
    // below is valid only because the kind was tested first.
    const CVarLevel* l = p ? p->GetLevel(nIdx) : nullptr;
    if (l && l->GetLevelKind() == CVarLevel::LK_CONTINUOUS)
        return static_cast<const CVarLevelCont*>(l)->GetValue();
    return 0.0f;
}

} // namespace

// --- CDsgPointArray ---------------------------------------------------------------------------------

int32_t CDsgPointArray::Initialize(const std::vector<int32_t>& AanVarNumLevels,
                                   const std::vector<int32_t>& AanLevelIndType, int32_t AnNumPoints)
{
    // An array can be set up once; Reset must come before a second call. Any failed check here
    // returns the current number of points and changes nothing.
    if (!VCHECK(!m_bInitialized, "CDsgPointArray::Initialize(),1") ||
        !VCHECK(int32_t(AanVarNumLevels.size()) <= MAX_TOT_DVARS, "CDsgPointArray::Initialize(),2") ||
        !VCHECK(AanVarNumLevels.size() == AanLevelIndType.size(), "CDsgPointArray::Initialize(),3"))
        return m_nNumPoints;
    for (int32_t n : AanVarNumLevels)
        if (!VCHECK((n >= 2) && (n <= MAX_LEVELS_NL), "CDsgPointArray::Initialize(),4"))
            return m_nNumPoints;
    if (!VCHECK(AnNumPoints >= 0, "CDsgPointArray::Initialize(),5"))
        return m_nNumPoints;
    // The variables must be known before AddPoints runs, because each new coordinate is created
    // with GetNumVars() entries.
    m_nNumVars = int32_t(AanVarNumLevels.size());
    m_anNumLevels = AanVarNumLevels;
    m_anLevelIndType = AanLevelIndType;
    const int32_t r = AddPoints(AnNumPoints);
    m_bInitialized = true;
    return r;
}

CDsgPoint* CDsgPointArray::GetPoint(int32_t AnPointNo)
{
    // The array keeps ownership. The pointer survives added points, since only the owning pointers
    // move, but it ends with DeletePoint, Reset or a merge.
    return AnPointNo >= 0 && AnPointNo < m_nNumPoints ? m_paPoints[size_t(AnPointNo)].get() : nullptr;
}

const CDsgPoint* CDsgPointArray::GetPoint(int32_t AnPointNo) const
{
    return AnPointNo >= 0 && AnPointNo < m_nNumPoints ? m_paPoints[size_t(AnPointNo)].get() : nullptr;
}

CPtCoord* CDsgPointArray::GetCoord(int32_t AnPointNo)
{
    return AnPointNo >= 0 && AnPointNo < m_nNumPoints ? m_paCoords[size_t(AnPointNo)].get() : nullptr;
}

const CPtCoord* CDsgPointArray::GetCoord(int32_t AnPointNo) const
{
    return AnPointNo >= 0 && AnPointNo < m_nNumPoints ? m_paCoords[size_t(AnPointNo)].get() : nullptr;
}

int32_t CDsgPointArray::GetNumVarLevels(int32_t AnVarNo) const
{
    // An unknown variable has 0 levels and causes no failed check, so AddLevel can be compared
    // before and after even for a bad number.
    return AnVarNo >= 0 && AnVarNo < int32_t(m_anNumLevels.size()) ? m_anNumLevels[size_t(AnVarNo)] : 0;
}

void CDsgPointArray::GetLevelValue(std::vector<int32_t>* ApanLevels, int32_t AnPointNo) const
{
    const CPtCoord* c = GetCoord(AnPointNo);
    if (!VCHECK(ApanLevels != nullptr, "CPtCoord::GetLevelValue()") || !c)
        return;
    c->GetLevelValue(ApanLevels);
}

void CDsgPointArray::GetRealValue(std::vector<float>& /*arValues*/, int32_t /*AnPointNo*/,
                                  const std::vector<const CVarProps*>& /*plVarProps*/) const
{
    VCHECK(false, "CDsgPointArray::GetRealValue");
}

int32_t CDsgPointArray::GetNumReplicates(int32_t AnPointNo) const
{
    // An empty array answers 0 before the point number is looked at, so no check fails there.
    if (m_nNumPoints == 0)
        return 0;
    if (!VCHECK(AnPointNo >= 0, "CDsgPointArray::GetNumReplicates()") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CDsgPointArray::GetNumReplicates()") ||
        !VCHECK(GetPoint(AnPointNo) != nullptr, "CDsgPointArray::GetNumReplicates()"))
        return 0;
    return GetPoint(AnPointNo)->GetNumReplicates();
}

bool CDsgPointArray::IsTwoLevel() const
{
    // An array without variables counts as two-level, since there is no variable to contradict it.
    return std::all_of(m_anNumLevels.begin(), m_anNumLevels.end(), [](int32_t n) { return n <= 2; });
}

bool CDsgPointArray::IsSamePoint(int32_t AnPt1, int32_t AnPt2) const
{
    if (!VCHECK(AnPt1 >= 0, "CDsgPointArray::IsSamePoint(),1") ||
        !VCHECK(AnPt1 < GetNumPoints(), "CDsgPointArray::IsSamePoint(),2") ||
        !VCHECK(AnPt2 >= 0, "CDsgPointArray::IsSamePoint(),3") ||
        !VCHECK(AnPt2 < GetNumPoints(), "CDsgPointArray::IsSamePoint(),4"))
        return false;
    return m_paCoords[size_t(AnPt1)]->GetValueString() == m_paCoords[size_t(AnPt2)]->GetValueString();
}

void CDsgPointArray::MapToDoptArray(CDoptArray& ArDoptArray, const std::vector<const CVarProps*>& plVarProps,
                                    std::vector<int32_t>* panRows, int32_t AnBaseReps,
                                    std::vector<int32_t>* panMarkedRows, bool bMarkAll) const
{
    // New rows go behind those already in the target, and all points must fit before the first one
    // is written.
    int32_t nDoptIndex = ArDoptArray.GetNumPoints();
    if (!VCHECK(nDoptIndex + GetNumPoints() <= ArDoptArray.Rows(), "CDsgPointArray::MapToDoptArray,1") ||
        !VCHECK(AnBaseReps > 0, "CDsgPointArray::MapToDoptArray,2"))
        return;
    std::vector<float> v(size_t(GetNumVars()), 0.0f);
    for (int32_t j = 0; j < GetNumPoints(); ++j) {
        GetRealValue(v, j, plVarProps);
        for (int32_t c = 0; c < std::min(GetNumVars(), ArDoptArray.Cols()); ++c)
            ArDoptArray.At(nDoptIndex, c) = v[size_t(c)];
        // The row number is listed once for every full set of base replicates: 6 replicates with a
        // base of 2 list it 3 times.
        if (panRows)
            panRows->insert(panRows->end(), size_t(GetNumReplicates(j) / AnBaseReps), nDoptIndex);
        if (panMarkedRows) {
            bool bMark = bMarkAll;
            // Unless all rows are to be marked, a point is marked when exactly one mixture
            // variable has a digit above 1 in its notation. With three mixture variables "211" is
            // marked, but "221" and "111" are not. Characters other than digits are not counted.
            if (!bMark) {
                const std::string s = GetLIN(j);
                int nAbove1 = 0;
                for (int32_t i = 0; i < ArDoptArray.GetNumMixVars() && i < int32_t(s.size()); ++i)
                    if (s[size_t(i)] >= '0' && s[size_t(i)] <= '9' && s[size_t(i)] - '0' > 1)
                        ++nAbove1;
                bMark = nAbove1 == 1;
            }
            if (bMark)
                panMarkedRows->push_back(nDoptIndex);
        }
        ++nDoptIndex;
    }
    auto& c = ArDoptArray.Counts();
    // Counter 5 receives whatever counters 0 to 4 do not cover, so that the six add up to the
    // number of rows now filled.
    c[5] = nDoptIndex - (c[0] + c[1] + c[2] + c[3] + c[4]);
}

int32_t CDsgPointArray::GetDoptIndex(int32_t /*AnPtNo*/) const
{
    VCHECK(false, "CDsgPointArray::GetDoptIndex");
    return -1;
}

std::string CDsgPointArray::PointKey(int32_t AnPointNo) const
{
    // There is no range check here; callers pass numbers below GetNumPoints().
    return m_paCoords[size_t(AnPointNo)]->GetValueString();
}

bool CDsgPointArray::HasUniquePoints() const
{
    CLINIndex seen;
    // emplace refuses a key that is already there, so the first repeated point ends the search. An
    // empty array has unique points.
    for (int32_t i = 0; i < GetNumPoints(); ++i)
        if (!seen.emplace(PointKey(i), i).second)
            return false;
    return true;
}

int32_t CDsgPointArray::AddPoints(int32_t AnNumAddPoints)
{
    // The result is the number of the first new point, which is the old count, so callers can fill
    // the points from there on.
    const int32_t p = m_nNumPoints;
    if (!VCHECK(AnNumAddPoints >= 0, "CDsgPointArray::AddPoints()"))
        return p;
    // In a homogenous array a new point must start with the common replicate count, or the points
    // would no longer be alike. In other arrays it starts with none.
    const int32_t nReps = dynamic_cast<const CHomogenousPtAr*>(this)
                              ? static_cast<const CHomogenousPtAr*>(this)->GetCommonReplicates()
                              : 0;
    // With the room reserved, the two push_back calls below cannot fail, so both arrays always
    // grow together.
    m_paCoords.reserve(size_t(p) + size_t(AnNumAddPoints));
    m_paPoints.reserve(size_t(p) + size_t(AnNumAddPoints));
    for (int32_t i = 0; i < AnNumAddPoints; ++i) {
        std::unique_ptr<CPtCoord> c;
        if (IsLeveled())
            c = std::make_unique<CPtCoordNL>();
        else
            c = std::make_unique<CPtCoordCont>();
        c->Initialize(GetNumVars());
        auto pt = std::make_unique<CDsgPoint>();
        pt->Initialize(nReps);
        m_paCoords.push_back(std::move(c));
        m_paPoints.push_back(std::move(pt));
        // Counting point by point keeps m_nNumPoints right even if creating a later point throws.
        ++m_nNumPoints;
    }
    return p;
}

void CDsgPointArray::AddReplicates(int32_t AnPtNo, int32_t AnIncReps)
{
    if (!VCHECK(AnPtNo >= 0, "CDsgPointArray::AddReplicates(),1") ||
        !VCHECK(AnPtNo < GetNumPoints(), "CDsgPointArray::AddReplicates(),2") ||
        !VCHECK(AnIncReps >= 0, "CDsgPointArray::AddReplicates(),3"))
        return;
    m_paPoints[size_t(AnPtNo)]->AddReplicates(AnIncReps);
}

void CDsgPointArray::AddReplicates(int32_t AnIncReps)
{
    if (!VCHECK(AnIncReps >= 0, "CDsgPointArray::AddReplicates()") || AnIncReps == 0)
        return;
    for (auto& p : m_paPoints)
        p->AddReplicates(AnIncReps);
}

void CDsgPointArray::DeletePoint(int32_t AnPointNo)
{
    // A point that still has samples is not deleted; they have to be released or moved to another
    // point first.
    if (!VCHECK(AnPointNo >= 0, "CDsgPointArray::DeletePoint(),1") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CDsgPointArray::DeletePoint(),2") ||
        !VCHECK(m_paPoints[size_t(AnPointNo)]->GetNumAllocSamples() == 0, "CDsgPointArray::DeletePoint(),3"))
        return;
    // All later points move down by one, so any point number above this one that a caller has
    // stored is out of date.
    m_paCoords.erase(m_paCoords.begin() + AnPointNo);
    m_paPoints.erase(m_paPoints.begin() + AnPointNo);
    --m_nNumPoints;
}

void CDsgPointArray::AddLevel(int32_t AnVarNo, int32_t AnLevel)
{
    // AnLevel is the place the new level takes, from 0 up to the present count, which appends it.
    // A variable with 3 levels accepts 0 to 3.
    if (!VCHECK(AnVarNo >= 0, "CDsgPointArray::AddLevel(),1") ||
        !VCHECK(AnVarNo < GetNumVars(), "CDsgPointArray::AddLevel(),2") ||
        !VCHECK(AnLevel >= 0, "CDsgPointArray::AddLevel(),3") ||
        !VCHECK(AnLevel < GetNumVarLevels(AnVarNo) + 1, "CDsgPointArray::AddLevel(),4") ||
        !VCHECK(GetNumVarLevels(AnVarNo) < MAX_LEVELS_NL, "CDsgPointArray::AddLevel(),5"))
        return;
    int32_t& n = m_anNumLevels[size_t(AnVarNo)];
    ++n;
    // From three levels on the variable is written with the N-level characters, as "-+" has signs
    // for only two factorial levels.
    if (n >= 3)
        m_anLevelIndType[size_t(AnVarNo)] = LIA_N_LEVEL;
    // Points already present must learn of the insertion, since they store level numbers counted
    // by the old scale.
    for (auto& c : m_paCoords)
        c->AddLevel(AnVarNo, AnLevel);
}

void CDsgPointArray::DeleteVariable(int32_t AnVarNo)
{
    // Only variables behind the mixture variables are accepted here. Mixture variables go through
    // DeleteMixVariable, which also lowers their own count.
    if (!VCHECK(AnVarNo < GetNumVars(), "CDsgPointArray::DeleteVariable(),1") ||
        !VCHECK(AnVarNo >= GetNumMixVars(), "CDsgPointArray::DeleteVariable(),2") || AnVarNo < 0)
        return;
    m_anNumLevels.erase(m_anNumLevels.begin() + AnVarNo);
    m_anLevelIndType.erase(m_anLevelIndType.begin() + AnVarNo);
    --m_nNumVars;
    for (auto& c : m_paCoords)
        c->DeleteVariable(AnVarNo);
    // Points that differed only in the deleted variable are now equal and have to be merged. In a
    // full cube of three two-level variables, 8 points become 4 pairs.
    CompactArray();
}

void CDsgPointArray::DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams)
{
    if (!VCHECK(AnVarNo >= 0, "CDsgPointArray::DeleteMixVariable,1") ||
        !VCHECK(AnVarNo < GetNumMixVars(), "CDsgPointArray::DeleteMixVariable,2") ||
        !VCHECK(ApanDeletedSams != nullptr, "CDsgPointArray::DeleteMixVariable,3"))
        return;
    m_anNumLevels.erase(m_anNumLevels.begin() + AnVarNo);
    m_anLevelIndType.erase(m_anLevelIndType.begin() + AnVarNo);
    // The variable counts in both totals, so both go down; the mixture variables stay the first
    // m_nNumMixVars ones.
    --m_nNumVars;
    --m_nNumMixVars;
    for (auto& c : m_paCoords)
        c->DeleteVariable(AnVarNo);
    CompactArray();
}

int32_t CDsgPointArray::AllocSampleByLIN(const std::string& sLIN, int32_t AnReplNo, int32_t AnDataIdx)
{
    // The first point with this notation decides. If its replicate cannot be allocated the result
    // is -1, the same as for a notation that is not found.
    for (int32_t p = 0; p < GetNumPoints(); ++p)
        if (GetLIN(p) == sLIN)
            return m_paPoints[size_t(p)]->AllocSampleAtRepl(AnDataIdx, AnReplNo) ? p : -1;
    return -1;
}

void CDsgPointArray::CompactArray()
{
    // The first point of every notation (IsSamePoint compares what the notation is built from).
    CLINIndex first;
    for (int32_t i = 0; i < GetNumPoints(); ++i)
        first.emplace(PointKey(i), i);
    // Going from the end down, a deletion shifts only points that have already been handled, so
    // the numbers stored in the index stay right for the rest of the loop.
    for (int32_t i = GetNumPoints() - 1; i >= 1; --i) {
        const int32_t j = first[PointKey(i)];
        // Here j equals i when the point is the first of its kind, and that one is kept.
        if (j >= i || !IsSamePoint(i, j))
            continue;
        // The earlier point has to take over first: DeletePoint refuses a point that still has
        // samples, and it destroys the point's data.
        m_paPoints[size_t(j)]->AbsorbPoint(m_paPoints[size_t(i)].get());
        DeletePoint(i);
    }
}

int32_t CDsgPointArray::MapGroupSamples(const CLevelArray& ArGroup, std::vector<int32_t>* ApanIndexPool,
                                        std::vector<int32_t>* ApanSampleMap) const
{
    if (!VCHECK(ArGroup.GetSize() == GetNumVars(), "CDsgPointArray::MapGroupSamples,1") ||
        !VCHECK(ApanSampleMap != nullptr, "CDsgPointArray::MapGroupSamples,3"))
        return 0;
    // Counts the samples that belong to the group and have no entry in the map yet. Without an
    // index pool the map is not touched, so a caller can learn how many indexes are needed before
    // supplying them.
    int32_t nCount = 0;
    CLevelArray levels;
    for (int32_t p = 0; p < GetNumPoints(); ++p) {
        GetLevelValue(&levels, p);
        // A point belongs when it agrees with every fixed level of the group; free entries of -1
        // accept any level.
        if (!ArGroup.IsSuperSpaceOf(levels))
            continue;
        const CDsgPoint& pt = *m_paPoints[size_t(p)];
        for (int32_t r = 0; r < pt.GetNumReplicates(); ++r) {
            // Sample numbers start at 1 while the map starts at 0, hence n - 1. A number below 1
            // means the replicate has no sample.
            const int32_t n = pt.GetSampleIdx(r);
            if (n < 1)
                continue;
            if (!VCHECK(n - 1 < int32_t(ApanSampleMap->size()), "CDsgPointArray::MapGroupSamples,4"))
                continue;
            int32_t& e = (*ApanSampleMap)[size_t(n - 1)];
            // An entry of 0 or more is already mapped, perhaps by another group, and is neither
            // changed nor counted.
            if (e >= 0)
                continue;
            ++nCount;
            if (ApanIndexPool) {
                // The sample has been counted already, so with an exhausted pool the result can
                // exceed the number of entries filled. Indexes are taken from the back: a pool of
                // 7, 3 gives out 3 first.
                if (!VCHECK(!ApanIndexPool->empty(), "CDsgPointArray::MapGroupSamples,5"))
                    continue;
                e = ApanIndexPool->back();
                ApanIndexPool->pop_back();
            }
        }
    }
    return nCount;
}

void CDsgPointArray::Reset()
{
    m_paCoords.clear();
    m_paPoints.clear();
    m_anNumLevels.clear();
    m_anLevelIndType.clear();
    m_nNumVars = 0;
    m_nNumPoints = 0;
    // Clearing the flag is what lets Initialize accept the array again.
    m_bInitialized = false;
}

int64_t CDsgPointArray::GetNumUnallocSamples() const
{
    // Summed in 64 bits, because the replicates of all points together may exceed the range of a
    // single 32-bit count.
    int64_t n = 0;
    for (const auto& p : m_paPoints)
        n += p->GetNumReplicates() - p->GetNumAllocSamples();
    return n;
}

int64_t CDsgPointArray::GetNumSamples() const
{
    int64_t n = 0;
    for (const auto& p : m_paPoints)
        n += p->GetNumReplicates();
    return n;
}

CDsgPoint* CDsgPointArray::GetNextUnallocSample(int32_t* pnPtNo, int32_t* pnReplNo)
{
    // The position is kept in the members between calls, and it is advanced before it is tested,
    // so each call goes on behind the last result. Take one point with two replicates, the first
    // allocated: the first call passes (0, 0) and returns (0, 1), and the second returns null.
    for (;;) {
        if (m_nCursorPoint >= GetNumPoints())
            return nullptr;
        if (m_nCursorPoint < 0) {
            m_nCursorPoint = 0;
            m_nCursorRepl = 0;
        } else if (m_nCursorRepl + 1 < GetNumReplicates(m_nCursorPoint)) {
            ++m_nCursorRepl;
        } else {
            ++m_nCursorPoint;
            m_nCursorRepl = 0;
        }
        if (m_nCursorPoint >= GetNumPoints()) {
            // The cursor is parked just behind the last point, so further calls keep returning
            // null.
            m_nCursorPoint = GetNumPoints();
            return nullptr;
        }
        CDsgPoint* p = m_paPoints[size_t(m_nCursorPoint)].get();
        // The replicate number is tested as well, because moving to a new point sets it to 0 even
        // if that point has no replicates.
        if (m_nCursorRepl < p->GetNumReplicates() && !p->IsAllocated(m_nCursorRepl)) {
            if (pnPtNo)
                *pnPtNo = m_nCursorPoint;
            if (pnReplNo)
                *pnReplNo = m_nCursorRepl;
            return p;
        }
    }
}

void CDsgPointArray::UnallocAllSamples()
{
    for (auto& p : m_paPoints)
        p->UnallocAll();
}

void CDsgPointArray::AddDoptReplicates(int32_t AnIncReps, int32_t AnBaseReps)
{
    if (AnIncReps < 1)
        return;
    if (!VCHECK(AnBaseReps > 0, "CDsgPointArray::AddDoptReplicates(),1"))
        return;
    for (int32_t p = 0; p < GetNumPoints(); ++p) {
        const int32_t c = GetNumReplicates(p);
        // Each point must hold a whole number of base sets, otherwise it cannot be said how often
        // it was chosen. A point that fails is skipped and the others go on.
        if (!VCHECK(c % AnBaseReps == 0, "CDsgPointArray::AddDoptReplicates(),2"))
            continue;
        // Extra replicates follow the weight of the point: with a base of 2, a point with 4
        // replicates counts twice, so an increase of 3 adds 6.
        m_paPoints[size_t(p)]->AddReplicates(AnIncReps * (c / AnBaseReps));
    }
}

void CDsgPointArray::SetVariableLevel(int32_t AnVarNo, int32_t AnLevel, int32_t AnFirstPoint,
                                      int32_t AnNumPoints)
{
    // A negative count means all points from AnFirstPoint on: with 10 points and a start at 4 it
    // becomes 6, and the last point is 9.
    if (AnNumPoints < 0)
        AnNumPoints = GetNumPoints() - AnFirstPoint;
    const int32_t nLast = AnFirstPoint + AnNumPoints - 1;
    // All checks come before the first change, so the range is set completely or not at all. A
    // count of 0 is valid even at the end of the array; nLast is then one below the start and the
    // loop does not run.
    if (!VCHECK(AnVarNo >= 0, "CDsgPointArray::SetVariableLevel(),1") ||
        !VCHECK(AnVarNo < GetNumVars(), "CDsgPointArray::SetVariableLevel(),2") ||
        !VCHECK(AnLevel >= 0, "CDsgPointArray::SetVariableLevel(),3") ||
        !VCHECK(AnLevel < GetNumVarLevels(AnVarNo), "CDsgPointArray::SetVariableLevel(),4") ||
        !VCHECK(AnFirstPoint >= 0, "CDsgPointArray::SetVariableLevel(),5") ||
        !VCHECK(AnFirstPoint < GetNumPoints() || AnNumPoints == 0, "CDsgPointArray::SetVariableLevel(),6") ||
        !VCHECK(nLast < GetNumPoints(), "CDsgPointArray::SetVariableLevel(),7"))
        return;
    for (int32_t p = AnFirstPoint; p <= nLast; ++p)
        m_paCoords[size_t(p)]->SetVarValue(AnVarNo, AnLevel);
}

void CDsgPointArray::SetIndividualReplicates(const std::vector<int32_t>& ArRepFactors, int32_t AnFirst,
                                             int32_t AnNumRepl)
{
    if (!VCHECK(AnNumRepl > 0, "CDsgPointArray::SetIndividualReplicates,0") ||
        !VCHECK(AnFirst >= 0 && int64_t(AnFirst) + GetNumPoints() <= int64_t(ArRepFactors.size()),
                "CDsgPointArray::SetIndividualReplicates,0"))
        return;
    // The count is taken before the loop because deletions shrink the array while there is still
    // one factor to read per original point. Here i follows the factors and k follows the points
    // that remain.
    const int32_t P = GetNumPoints();
    int32_t k = 0;
    for (int32_t i = AnFirst; i < AnFirst + P; ++i) {
        const int32_t f = ArRepFactors[size_t(i)];
        if (f == 0) {
            // The next point moves into place k, so k is not advanced. The point must have no
            // samples, since DeletePoint would then keep it and k would fall behind the factors.
            DeletePoint(k);
            continue;
        }
        // The factor states the wanted total, so only the difference is added. With 3 replicates
        // per set and factors 2, 0, 1 on points that have 3 each, the first grows by 3, the second
        // goes and the third stays. Replicates are never taken away.
        const int32_t nIncRepl = f * AnNumRepl - GetNumReplicates(k);
        if (VCHECK(nIncRepl >= 0, "CDsgPointArray::SetIndividualReplicates,1") &&
            VCHECK(nIncRepl % AnNumRepl == 0, "CDsgPointArray::SetIndividualReplicates,2") && nIncRepl > 0)
            AddReplicates(k, nIncRepl);
        ++k;
    }
}

CLINIndex CDsgPointArray::BuildLINIndex() const
{
    CLINIndex idx;
    idx.reserve(size_t(GetNumPoints()));
    // For a repeated notation the first point stays in the index, matching what AllocSampleByLIN
    // finds. The index is a snapshot and has to be rebuilt when points, levels or variables
    // change.
    for (int32_t p = 0; p < GetNumPoints(); ++p)
        idx.emplace(GetLIN(p), p);
    return idx;
}

// --- CHomogenousPtAr ----------------------------------------------------------------------------------

int32_t CHomogenousPtAr::GetNumReplicates(int32_t AnPointNo) const
{
    // Answers from the shared count rather than from the point, so every change of replicates has
    // to update both.
    if (!VCHECK(AnPointNo >= 0, "CHomogenousPtAr::GetNumReplicates()") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CHomogenousPtAr::GetNumReplicates()"))
        return 0;
    return m_nNumReplicates;
}

void CHomogenousPtAr::AddReplicates(int32_t /*AnPtNo*/, int32_t /*AnIncReps*/)
{
    // Adding to a single point would break the rule that all points have the same number, so this
    // form only reports a failed check.
    VCHECK(false, "CHomogenousPtAr::Addreplicates");
}

void CHomogenousPtAr::AddReplicates(int32_t AnIncReps)
{
    if (!VCHECK(AnIncReps >= 0, "CHomogenousPtAr::AddReplicates()"))
        return;
    // The points and the shared count grow by the same amount; AddPoints later gives that count to
    // new points.
    CDsgPointArray::AddReplicates(AnIncReps);
    m_nNumReplicates += AnIncReps;
}

void CHomogenousPtAr::CompactArray()
{
    CDsgPointArray::CompactArray();
    if (GetNumPoints() == 0)
        return;
    // Merging can change the replicates of the remaining points, so the shared count is read again
    // from the first of them. The loop then confirms that the others agree, which holds only if
    // every point took part in equally many merges.
    const int32_t nNumReplicates = m_paPoints[0]->GetNumReplicates();
    m_nNumReplicates = nNumReplicates;
    for (int32_t nPtNo = 0; nPtNo < GetNumPoints(); ++nPtNo)
        if (!VCHECK(GetPoint(nPtNo)->GetNumReplicates() == nNumReplicates,
                    "CHomogenousPtAr::CompactArray(),1"))
            break;
}

void CHomogenousPtAr::Reset()
{
    CDsgPointArray::Reset();
    m_nNumReplicates = 0;
}

// --- CRefPtAr ----------------------------------------------------------------------------------------

void CRefPtAr::Initialize(const std::vector<std::string>& asNames)
{
    // Reference points have no design variables, hence the two empty lists; only the number of
    // names matters.
    CDsgPointArray::Initialize({}, {}, int32_t(asNames.size()));
    // Both lengths limit the loop because Initialize may have been refused, and the names may then
    // differ in number from the points.
    for (size_t i = 0; i < asNames.size() && i < m_asNames.size(); ++i)
        m_asNames[i] = asNames[i];
}

int32_t CRefPtAr::AddPoints(int32_t AnNumAddPoints)
{
    if (!VCHECK(AnNumAddPoints >= 0, "CRefPtAr::AddPoints()-1,1"))
        return GetNumPoints();
    const int32_t p = CDsgPointArray::AddPoints(AnNumAddPoints);
    // Each point needs an entry in the name list. New ones are empty until a caller fills them in.
    m_asNames.resize(size_t(GetNumPoints()));
    return p;
}

int32_t CRefPtAr::AddPoints(const std::vector<std::string>& asNames)
{
    const int32_t p = AddPoints(int32_t(asNames.size()));
    for (size_t i = 0; i < asNames.size(); ++i)
        m_asNames[size_t(p) + i] = asNames[i];
    return p;
}

std::string CRefPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (GetNumPoints() == 0)
        return {};
    if (!VCHECK(AnPointNo >= 0, "CRefPtAr::GetSamName()") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CRefPtAr::GetSamName()"))
        return {};
    const int32_t n = GetNumReplicates(AnPointNo);
    // A point without replicates has no sample to name, so the empty text is returned before the
    // replicate number is checked.
    if (n == 0)
        return {};
    if (!VCHECK(AnReplNo >= 0, "CRefPtAr::GetSamName()") || !VCHECK(AnReplNo < n, "CRefPtAr::GetSamName()"))
        return {};
    // A reference called "Ref" gives "Ref-a" for its first replicate and "Ref-b" for its second.
    return m_asNames[size_t(AnPointNo)] + "-" + ReplicateLetters(AnReplNo);
}

std::string CRefPtAr::GetLIN(int32_t AnPointNo) const
{
    if (GetNumPoints() == 0)
        return {};
    if (!VCHECK(AnPointNo >= 0, "CRefPtAr::GetLIN()") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CRefPtAr::GetLIN()"))
        return {};
    // The name takes the place of the level notation, so a search by notation finds a reference
    // point by its name.
    return m_asNames[size_t(AnPointNo)];
}

void CRefPtAr::GetLevelValue(std::vector<int32_t>* ApanLevels, int32_t /*AnPointNo*/) const
{
    if (VCHECK(ApanLevels != nullptr, "CRefPtAr::GetLevelValue()"))
        ApanLevels->clear();
}

bool CRefPtAr::IsSamePoint(int32_t AnPt1, int32_t AnPt2) const
{
    if (!VCHECK(AnPt1 >= 0, "CDsgPointArray::IsSamePoint(),1") ||
        !VCHECK(AnPt1 < GetNumPoints(), "CDsgPointArray::IsSamePoint(),2") ||
        !VCHECK(AnPt2 >= 0, "CDsgPointArray::IsSamePoint(),3") ||
        !VCHECK(AnPt2 < GetNumPoints(), "CDsgPointArray::IsSamePoint(),4"))
        return false;
    // Without variables the coordinates cannot tell two references apart, so the names are
    // compared instead.
    return m_asNames[size_t(AnPt1)] == m_asNames[size_t(AnPt2)];
}

void CRefPtAr::AddReplicates(int32_t /*AnIncReps*/)
{
    VCHECK(false, "CRefPtAr::AddReplicates()");
}

void CRefPtAr::DeletePoint(int32_t AnPointNo)
{
    const int32_t n = GetNumPoints();
    CDsgPointArray::DeletePoint(AnPointNo);
    // The base class may refuse the deletion. The name is dropped only when the count has really
    // gone down, which keeps names and points in step.
    if (GetNumPoints() < n)
        m_asNames.erase(m_asNames.begin() + AnPointNo);
}

int32_t CRefPtAr::MapGroupSamples(const CLevelArray& /*ArGroup*/, std::vector<int32_t>* ApanIndexPool,
                                  std::vector<int32_t>* ApanSampleMap) const
{
    // The group is not looked at: reference samples count for every group. Unlike the base
    // version, this one cannot be used merely to count, as it requires a pool.
    if (!VCHECK(ApanIndexPool != nullptr, "CRefPtAr::MapGroupSamples,2") ||
        !VCHECK(ApanSampleMap != nullptr, "CRefPtAr::MapGroupSamples,3"))
        return 0;
    int32_t nCount = 0;
    for (const auto& pt : m_paPoints)
        for (int32_t r = 0; r < pt->GetNumReplicates(); ++r) {
            const int32_t n = pt->GetSampleIdx(r);
            if (n < 1 || !VCHECK(n - 1 < int32_t(ApanSampleMap->size()), "CRefPtAr::MapGroupSamples,4"))
                continue;
            int32_t& e = (*ApanSampleMap)[size_t(n - 1)];
            if (e >= 0)
                continue;
            // Counted before the pool is tested, so a result larger than the number of mapped
            // entries shows that indexes ran out.
            ++nCount;
            if (!VCHECK(!ApanIndexPool->empty(), "CRefPtAr::MapGroupSamples,5"))
                continue;
            e = ApanIndexPool->back();
            ApanIndexPool->pop_back();
        }
    return nCount;
}

void CRefPtAr::Reset()
{
    CDsgPointArray::Reset();
    m_asNames.clear();
}

// --- CCentPtAr ---------------------------------------------------------------------------------------

void CCentPtAr::Initialize(int32_t AnNumVars, int32_t eDesignType, int32_t AnNumMixVars, int32_t AnDoptIndex)
{
    if (!VCHECK((AnNumVars > 0) && (AnNumVars <= MAX_TOT_DVARS), "CCentPtAr::Initialize()"))
        return;
    m_nNumMixVars = AnNumMixVars;
    m_eDesignType = eDesignType;
    // The index has a meaning only in a D-optimal design; for the other kinds it is held at -1.
    m_nDoptIndex = eDesignType == dtDOptimal ? AnDoptIndex : -1;
    CDsgPointArray::Initialize(std::vector<int32_t>(size_t(AnNumVars), 2),
                               std::vector<int32_t>(size_t(AnNumVars), LIA_TWO_LEVEL), 1);
    // GetCoord gives null if the point was not created. Otherwise every variable is put on the
    // centre level.
    if (CPtCoord* c = GetCoord(0))
        c->SetValue(std::vector<int32_t>(size_t(AnNumVars), LVL_2L_CENTER));
}

std::string CCentPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!VCHECK(AnPointNo == 0, "CCentPtAr::GetSamName()") ||
        !VCHECK(AnReplNo >= 0, "CCentPtAr::GetSamName()") ||
        !VCHECK(AnReplNo < GetNumReplicates(AnPointNo), "CCentPtAr::GetSamName()"))
        return {};
    return "Cent-" + ReplicateLetters(AnReplNo);
}

std::string CCentPtAr::GetLIN(int32_t AnPointNo) const
{
    VCHECK(AnPointNo == 0, "CCentPtAr::GetLIN()");
    // One '0' per variable, the character of the centre level: three variables give "000".
    return std::string(size_t(GetNumVars()), '0');
}

void CCentPtAr::GetRealValue(std::vector<float>& arValues, int32_t AnPointNo,
                             const std::vector<const CVarProps*>& plVarProps) const
{
    // Only the centre of a mixture design is worked out here, and it needs at least one mixture
    // variable for the division below.
    if (!VCHECK(m_eDesignType == dtSimplex, "CCentPtAr::GetNormalizedValue") ||
        !VCHECK(!IsLeveled(), "CCentPtAr::GetNormalizedValue,1") ||
        !VCHECK(AnPointNo == 0, "CCentPtAr::GetNormalizedValue,2") ||
        !VCHECK(m_nNumMixVars > 0, "CCentPtAr::GetNormalizedValue,3"))
        return;
    const float fRecip = 1.0f / float(m_nNumMixVars);
    if (arValues.size() < size_t(GetNumVars()))
        arValues.resize(size_t(GetNumVars()));
    for (int32_t i = 0; i < GetNumVars(); ++i) {
        const CVarProps* p = size_t(i) < plVarProps.size() ? plVarProps[size_t(i)] : nullptr;
        if (!VCHECK(p != nullptr, "CCentPtAr::GetNormalizedValue,2"))
            return;
        const float L1 = LevelValue(p, 0), L2 = LevelValue(p, 1);
        // A mixture variable goes up from its low value by an equal share of its range: with three
        // of them running from 0 to 1, each gets about 0.333 and they sum to 1. Other variables
        // take the midpoint, so 20 and 40 give 30.
        arValues[size_t(i)] = i < m_nNumMixVars ? L1 + (L2 - L1) * fRecip : (L1 + L2) / 2.0f;
    }
}

int32_t CCentPtAr::GetDoptIndex(int32_t AnPtNo) const
{
    VCHECK(AnPtNo == 0, "CCentPtAr::GetDoptIndex,1");
    VCHECK(GetDesignVarType() == dtDOptimal, "CCentPtAr::GetDoptIndex,2");
    return m_nDoptIndex;
}

int32_t CCentPtAr::AddPoints(int32_t AnNumAddPoints)
{
    // There is only one centre point; more centre samples are made as replicates of it.
    if (!VCHECK(AnNumAddPoints >= 0, "CCentPtAr::AddPoints()") ||
        !VCHECK(GetNumPoints() + AnNumAddPoints <= 1, "CCentPtAr::AddPoints()"))
        return GetNumPoints();
    return CHomogenousPtAr::AddPoints(AnNumAddPoints);
}

void CCentPtAr::AddReplicates(int32_t AnPtNo, int32_t AnIncReps)
{
    if (!VCHECK(AnPtNo == 0, "CCentPtAr::Addreplicates"))
        return;
    // Since point 0 is the only one, adding to it is the same as adding to the whole array, which
    // also updates the shared count.
    AddReplicates(AnIncReps);
}

void CCentPtAr::AddLevel(int32_t /*AnVarNo*/, int32_t /*AnLevel*/)
{
    VCHECK(GetNumPoints() == 0, "CCentPtAr::AddLevel(),2");
}

// --- CStarPtAr ---------------------------------------------------------------------------------------

void CStarPtAr::Initialize(int32_t AnNumVars)
{
    if (!VCHECK((AnNumVars > 0) && (AnNumVars <= MAX_TOT_DVARS), "CStarPtAr::Initialize()"))
        return;
    // Two points per variable, one on each side of the centre.
    CDsgPointArray::Initialize(std::vector<int32_t>(size_t(AnNumVars), 2),
                               std::vector<int32_t>(size_t(AnNumVars), LIA_TWO_LEVEL), 2 * AnNumVars);
    for (int32_t k = 0; k < AnNumVars; ++k)
        for (int32_t h = 0; h < 2; ++h) {
            // Point 2k is the low star of variable k and 2k + 1 the high one, with all other
            // variables at the centre. GetSamName and GetLIN work the variable and side out from
            // the point number alone, so this order must not change.
            std::vector<int32_t> lv(size_t(AnNumVars), LVL_2L_CENTER);
            lv[size_t(k)] = h ? LVL_2L_HIGHSTAR : LVL_2L_LOWSTAR;
            if (CPtCoord* c = GetCoord(2 * k + h))
                c->SetValue(lv);
        }
}

std::string CStarPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!VCHECK(AnPointNo >= 0, "CStarPtAr::GetSamName(),1") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CStarPtAr::GetSamName(),2") ||
        !VCHECK(AnReplNo >= 0, "CStarPtAr::GetSamName(),3") ||
        !VCHECK(AnReplNo < GetNumReplicates(AnPointNo), "CStarPtAr::GetSamName(),4"))
        return {};
    // Even numbers are low and odd ones high: point 3 belongs to variable 1 and its first
    // replicate is called "*H:B-a".
    std::string s = AnPointNo % 2 == 0 ? "*L:" : "*H:";
    s += VarLetter(AnPointNo / 2);
    s += "-";
    s += ReplicateLetters(AnReplNo);
    return s;
}

std::string CStarPtAr::GetLIN(int32_t AnPointNo) const
{
    if (!VCHECK(AnPointNo >= 0, "CStarPtAr::GetLIN(),1") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CStarPtAr::GetLIN(),2"))
        return {};
    const int32_t k = AnPointNo / 2;
    // Starts with all variables at the centre and changes just one: with three variables point 3
    // gives "0S0".
    std::string s(size_t(GetNumVars()), '0');
    if (k < GetNumVars())
        s[size_t(k)] = AnPointNo % 2 == 0 ? 's' : 'S';
    return s;
}

void CStarPtAr::AddLevel(int32_t AnVarNo, int32_t AnLevel)
{
    // Star points exist only for two-level variables, so a level can be added only while there are
    // no points.
    if (!VCHECK(GetNumPoints() == 0, "CStarPtAr::AddLevel(),1"))
        return;
    CHomogenousPtAr::AddLevel(AnVarNo, AnLevel);
}

// --- CCubePtAr ---------------------------------------------------------------------------------------

std::string CCubePtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!VCHECK(AnPointNo >= 0, "CCubePtAr::GetSamName()") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CCubePtAr::GetSamName()") ||
        !VCHECK(AnReplNo >= 0, "CCubePtAr::GetSamName()") ||
        !VCHECK(AnReplNo < GetNumReplicates(AnPointNo), "CCubePtAr::GetSamName()"))
        return {};
    // A point without a name number, stored as -1, is named with "XXX" in place of the digits.
    // ParseCubeSamName does not read such a name back.
    const int32_t n = size_t(AnPointNo) < m_anPointNameNos.size() ? m_anPointNameNos[size_t(AnPointNo)] : -1;
    std::string s = "Cube";
    if (n >= 0 && n <= 999) {
        // Writes three digits by hand and ends the text with a zero character: number 42 gives
        // "042", and the first replicate is "Cube042a".
        char buf[4] = {char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10), 0};
        s += buf;
    } else {
        s += "XXX";
    }
    s += ReplicateLetters(AnReplNo);
    return s;
}

std::string CCubePtAr::GetLIN(int32_t AnPointNo) const
{
    if (!VCHECK(AnPointNo >= 0, "CCubePtAr::GetLIN()") ||
        !VCHECK(AnPointNo < GetNumPoints(), "CCubePtAr::GetLIN()"))
        return {};
    std::string sLIN = m_paCoords[size_t(AnPointNo)]->GetLINXL(m_anLevelIndType);
    // The notation must have one character per variable, since readers take the position as the
    // variable number.
    VCHECK(int32_t(sLIN.size()) == GetNumVars(), "CCubePtAr::GetLIN()");
    return sLIN;
}

int32_t CCubePtAr::AddPoints(int32_t AnNumAddPoints)
{
    const int32_t nPrevNumPoints = GetNumPoints();
    // The name numbers must match the points before anything is added, or the resize below would
    // give numbers to the wrong points.
    if (!VCHECK(AnNumAddPoints >= 0, "CCubePtAr::AddPoints()") ||
        !VCHECK(int32_t(m_anPointNameNos.size()) == nPrevNumPoints, "CCubePtAr::AddPoints()"))
        return nPrevNumPoints;
    const int32_t p = CHomogenousPtAr::AddPoints(AnNumAddPoints);
    // New points get -1, meaning not yet named, until ClaimNameNo or AssignPointNameNos gives them
    // a number.
    m_anPointNameNos.resize(size_t(GetNumPoints()), -1);
    return p;
}

void CCubePtAr::DeletePoint(int32_t AnPointNo)
{
    const int32_t n = GetNumPoints();
    CHomogenousPtAr::DeletePoint(AnPointNo);
    // Only a deletion that took place may remove the name number, otherwise all later points would
    // get their neighbour's name.
    if (GetNumPoints() < n && size_t(AnPointNo) < m_anPointNameNos.size())
        m_anPointNameNos.erase(m_anPointNameNos.begin() + AnPointNo);
}

void CCubePtAr::AddLevel(int32_t AnVarNo, int32_t AnLevel)
{
    const int32_t nBefore = GetNumVarLevels(AnVarNo);
    CHomogenousPtAr::AddLevel(AnVarNo, AnLevel);
    // If the base class refused the level, the count has not gone up and no points may be added
    // for it.
    if (GetNumVarLevels(AnVarNo) != nBefore + 1)
        return;
    // The new level has to be combined with every setting of the other variables. In a cube of 2
    // by 3 levels, a third level of the first variable needs 3 new points and gives 9.
    const CVarWord W = CVarWord(0, GetNumVars() - 1) - CVarWord(AnVarNo);
    const int64_t n = CLevelArray::CalcNumPoints(m_anNumLevels, W);
    // Checked in 64 bits before any point is created, so the narrowing to 32 bits below loses
    // nothing.
    if (!VCHECK(n >= 0 && n + GetNumPoints() <= MAX_DESIGN_SAMPLES, "CCubePtAr::AddLevel(),1"))
        return;
    const int32_t p = GetNumPoints();
    AddPoints(int32_t(n));
    // The order matters: this step writes whole coordinates, with AnVarNo at level 0, and only
    // then can SetVariableLevel put the new level in. The other way round the level would be
    // overwritten.
    CreatePartialCube(p, int32_t(n), W);
    SetVariableLevel(AnVarNo, AnLevel, p, int32_t(n));
}

bool CCubePtAr::GetNextFullyVariedVarNo(int32_t* pnVarNo) const
{
    // A start value of -1 asks for the first variable. At the end the value goes back to -1 and
    // the result is false, so the same variable can start another pass.
    if (*pnVarNo < 0) {
        *pnVarNo = 0;
        if (GetNumVars() > 0)
            return true;
    } else if (*pnVarNo + 1 < GetNumVars()) {
        ++*pnVarNo;
        return true;
    }
    *pnVarNo = -1;
    return false;
}

void CCubePtAr::CreateCube()
{
    // Walks through all combinations with the first variable changing fastest: 2 by 3 levels give
    // 00, 10, 01, 11, 02, 12.
    std::vector<int32_t> levels(size_t(GetNumVars()), 0);
    const int32_t nLast = GetLastFullyVariedVarNo();
    int32_t nPtCount = 0;
    for (;;) {
        // Combinations beyond the existing points are still counted but not stored, so the check
        // at the end can detect a wrong number of points.
        if (nPtCount < GetNumPoints())
            m_paCoords[size_t(nPtCount)]->SetValue(levels);
        ++nPtCount;
        // Stays true only when every variable was at its top level and went back to 0, which means
        // that the last combination has been written.
        bool bEnd = true;
        for (int32_t v = -1; GetNextFullyVariedVarNo(&v);) {
            if (levels[size_t(v)] < m_anNumLevels[size_t(v)] - 1) {
                ++levels[size_t(v)];
                bEnd = false;
                break;
            }
            levels[size_t(v)] = 0;
            if (v == nLast)
                break;
        }
        if (bEnd)
            break;
    }
    VCHECK(nPtCount == GetNumPoints(), "CCubePtAr::CreateCube()");
}

void CCubePtAr::CreatePartialCube(int32_t AnFirstPoint, int32_t AnNumNewPoints, const CVarWord& AFullVars)
{
    const int64_t nNumPts = CLevelArray::CalcNumPoints(m_anNumLevels, AFullVars);
    const CVarWord AllVars = GetNumVars() > 0 ? CVarWord(0, GetNumVars() - 1) : CVarWord();
    // The number of new points must equal the number of combinations exactly, so that the loop
    // below fills the range without a gap or an overrun.
    if (!VCHECK(AnFirstPoint >= 0, "CCubePtAr::CreatePartialCube(),1") ||
        !VCHECK(AnNumNewPoints >= 0, "CCubePtAr::CreatePartialCube(),2") ||
        !VCHECK(AnFirstPoint + AnNumNewPoints <= GetNumPoints(), "CCubePtAr::CreatePartialCube(),3") ||
        !VCHECK(AnNumNewPoints == nNumPts, "CCubePtAr::CreatePartialCube(),4") ||
        !VCHECK(AllVars.HasVariables(AFullVars), "CCubePtAr::CreatePartialCube(),5"))
        return;
    const int32_t nLastPoint = AnFirstPoint + AnNumNewPoints - 1;
    // Variables outside AFullVars keep level 0 in every new point; the caller sets them
    // afterwards.
    CLevelArray counter(size_t(GetNumVars()), 0);
    int32_t nPtNo = AnFirstPoint;
    // The all-zero combination is a point of its own, so the test comes after the step: the loop
    // ends when the counter is back at zero. An empty word gives just one point.
    do {
        if (!VCHECK(nPtNo <= nLastPoint, "CCubePtAr::CreatePartialCube(),6"))
            return;
        m_paCoords[size_t(nPtNo)]->SetValue(counter);
        ++nPtNo;
        counter.IncrementLevels(m_anNumLevels, AFullVars);
    } while (!counter.IsZero(AFullVars));
    VCHECK(nPtNo - 1 == nLastPoint, "CCubePtAr::CreatePartialCube(),7");
}

int32_t CCubePtAr::AllocSampleByLINAndNameNo(const std::string& sLIN, int32_t AnReplNo, int32_t AnDataIdx,
                                             int32_t AnNameNo)
{
    const int32_t p = CDsgPointArray::AllocSampleByLIN(sLIN, AnReplNo, AnDataIdx);
    // The name number is claimed only once the sample has its place, so a failed allocation leaves
    // the point's name alone.
    if (p >= 0)
        ClaimNameNo(p, AnNameNo);
    return p;
}

void CCubePtAr::ClaimNameNo(int32_t AnPointNo, int32_t AnNameNo)
{
    if (AnNameNo < 0 || AnPointNo < 0 || size_t(AnPointNo) >= m_anPointNameNos.size())
        return;
    int32_t& n = m_anPointNameNos[size_t(AnPointNo)];
    // When samples with different numbers meet in one point, the highest wins: after 5 and 9 the
    // point keeps 9, whichever comes first.
    if (n < AnNameNo)
        n = AnNameNo;
}

void CCubePtAr::AssignPointNameNos()
{
    int32_t nHighest = 0;
    for (int32_t n : m_anPointNameNos)
        nHighest = std::max(nHighest, n);
    // Unnamed points are numbered on from the highest number in use, so no existing name is
    // repeated: -1, 4, -1 becomes 5, 4, 6. With no names at all the first one is 1. Numbers read
    // from sample names should therefore be claimed before this runs.
    int32_t nNext = nHighest + 1;
    for (int32_t& n : m_anPointNameNos)
        if (n < 0)
            n = nNext++;
}

bool ParseCubeSamName(const std::string& sName, int32_t* pnNameNo, int32_t* pnReplNo)
{
    *pnNameNo = -1;
    *pnReplNo = -1;
    // The shortest name has "Cube", three places for the number and one replicate letter. Both
    // results stay -1 unless the whole name is accepted.
    if (sName.size() < 8 || sName.compare(0, 4, "Cube") != 0)
        return false;
    const std::string sNum = sName.substr(4, 3);
    size_t i = 0;
    // Leading blanks are allowed in the number, so "Cube  7a" gives 7. Three blanks leave nothing
    // to convert and are refused.
    while (i < sNum.size() && sNum[i] == ' ')
        ++i;
    int32_t nValue = 0;
    const auto res = std::from_chars(sNum.data() + i, sNum.data() + sNum.size(), nValue);
    // Zero is accepted only when written as "000"; forms such as "  0" are refused.
    if (res.ec != std::errc() || nValue < 0 || (nValue == 0 && sNum != "000"))
        return false;
    // Everything behind the number is the replicate: "Cube012ab" gives name number 12 and
    // replicate 27.
    const int32_t r = ParseReplicateLetters(std::string_view(sName).substr(7));
    if (r < 0)
        return false;
    *pnNameNo = nValue;
    *pnReplNo = r;
    return true;
}
