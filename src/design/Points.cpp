/*
 * Binds table rows to the replicates of a design point and keeps a point's coordinates as a string
 * with one character per variable. A point is first given its replicates, then samples are bound
 * to them, and m_nNumAllocRepl moves together with the sample array. Coordinates are sized once by
 * Initialize, filled through SetValue, and later edited in place as variables or levels come and
 * go. Bad arguments are reported through VCHECK and the call then backs out, mostly without
 * changing anything.
 */
#include "design/Points.h"

#include "base/Assert.h"

// --- CDsgPoint -------------------------------------------------------------------------------------

void CDsgPoint::Initialize(int32_t AnNumReps)
{
    // A point that already has replicates is refused, so RemoveAll must come before a second
    // Initialize. Zero replicates is accepted and leaves the point empty.
    if (!VCHECK(GetNumReplicates() == 0, "CDsgPoint::Initialize()") ||
        !VCHECK(AnNumReps >= 0, "CDsgPoint::Initialize()"))
        return;
    AddReplicates(AnNumReps);
}

int32_t CDsgPoint::GetSampleIdx(int32_t AnReplNo) const
{
    if (!VCHECK(AnReplNo < GetNumReplicates(), "CDsgPoint::GetSampleIdx()") ||
        !VCHECK(AnReplNo >= 0, "CDsgPoint::GetSampleIdx()"))
        return SI_UNDEFINED;
    return m_aSamples[size_t(AnReplNo)];
}

bool CDsgPoint::IsAllocated(int32_t AnReplNo) const
{
    if (!VCHECK(AnReplNo < GetNumReplicates(), "CDsgPoint::IsAllocated()") ||
        !VCHECK(AnReplNo >= 0, "CDsgPoint::IsAllocated()"))
        return false;
    return m_aSamples[size_t(AnReplNo)] != SI_UNDEFINED;
}

void CDsgPoint::AddReplicates(int32_t AnIncReps)
{
    if (!VCHECK(AnIncReps >= 0, "CDsgPoint::AddReplicates()"))
        return;
    // New slots go at the end, so existing replicate numbers and their samples stay valid.
    m_aSamples.insert(m_aSamples.end(), size_t(AnIncReps), SI_UNDEFINED);
}

int32_t CDsgPoint::AllocSample(int32_t AnDataIdx)
{
    // The allocation count doubles as the index of the next slot to fill, which relies on
    // replicates being filled from the front. With 3 replicates and 1 bound, the sample goes to
    // replicate 1; with all 3 bound, the second check refuses it.
    if (!VCHECK(AnDataIdx >= 0, "CDsgPoint::AllocSample()") ||
        !VCHECK(m_nNumAllocRepl < GetNumReplicates(), "CDsgPoint::AllocSample()") ||
        !VCHECK(m_aSamples[size_t(m_nNumAllocRepl)] == SI_UNDEFINED, "CDsgPoint::AllocSample()"))
        return -1;
    m_aSamples[size_t(m_nNumAllocRepl)] = AnDataIdx;
    // The post-increment hands back the replicate just filled, not the new count.
    return m_nNumAllocRepl++;
}

bool CDsgPoint::AllocSampleAtRepl(int32_t AnDataIdx, int32_t AnReplNo)
{
    if (!VCHECK(AnDataIdx >= 0, "CDsgPoint::AllocSampleAtRepl()") ||
        !VCHECK(AnReplNo >= 0 && AnReplNo < GetNumReplicates(), "CDsgPoint::AllocSampleAtRepl()") ||
        !VCHECK(m_aSamples[size_t(AnReplNo)] == SI_UNDEFINED, "CDsgPoint::AllocSampleAtRepl()"))
        return false;
    m_aSamples[size_t(AnReplNo)] = AnDataIdx;
    // The count rises wherever the slot lies, because it records how many replicates are bound and
    // not which ones.
    ++m_nNumAllocRepl;
    return true;
}

void CDsgPoint::AbsorbPoint(CDsgPoint* pOther)
{
    // Absorbing itself would double the replicates and then clear them all, so that case leaves
    // early.
    if (!pOther || pOther == this)
        return;
    // Both sizes are taken before AddReplicates changes this point's own. With 2 replicates here
    // and 3 in the other point, the incoming ones become replicates 2 to 4.
    const int32_t n = GetNumReplicates(), m = pOther->GetNumReplicates();
    AddReplicates(m);
    for (int32_t i = 0; i < m; ++i)
        AllocSampleAtRepl(pOther->m_aSamples[size_t(i)], n + i);
    pOther->RemoveAll();
}

// Releases the samples but keeps the replicates, unlike RemoveAll, so AllocSample starts again at
// replicate 0.
void CDsgPoint::UnallocAll()
{
    for (auto& s : m_aSamples)
        s = SI_UNDEFINED;
    m_nNumAllocRepl = 0;
}

void CDsgPoint::RemoveAll()
{
    m_aSamples.clear();
    m_nNumAllocRepl = 0;
}

// --- CPtCoord ----------------------------------------------------------------------------------------

void CPtCoord::SetVarValue(int32_t AnVarNo, int32_t AnVarLevel)
{
    // Level -1 is outside the accepted range, so a variable that has been set cannot be put back
    // to "." through here.
    if (!VCHECK((AnVarNo >= 0) && (AnVarNo < GetNumVars()), "CPtCoordNL::SetVarValue()") ||
        !VCHECK((AnVarLevel >= 0) && (AnVarLevel < MAX_LEVELS_NL), "CPtCoordNL::SetVarValue()"))
        return;
    m_sLevels[size_t(AnVarNo)] = Level2LINChar_NL(AnVarLevel);
}

int32_t CPtCoord::GetVarValue(int32_t AnVarNo) const
{
    // A refused index returns -1, the same value as an undefined level, so callers cannot tell the
    // two apart by the result.
    if (!VCHECK(AnVarNo >= 0, "CPtCoordNL::GetVarValue()") ||
        !VCHECK(AnVarNo < GetNumVars(), "CPtCoordNL::GetVarValue()"))
        return -1;
    return LINChar2Level_NL(m_sLevels[size_t(AnVarNo)]);
}

void CPtCoord::GetLevelValue(std::vector<int32_t>* ApanLevels) const
{
    if (!VCHECK(ApanLevels != nullptr, "CPtCoord::GetLevelValue()"))
        return;
    // The vector is resized to the number of variables, so whatever the caller had in it is
    // replaced.
    ApanLevels->resize(size_t(GetNumVars()));
    for (int32_t i = 0; i < GetNumVars(); ++i)
        (*ApanLevels)[size_t(i)] = LINChar2Level_NL(m_sLevels[size_t(i)]);
}

void CPtCoord::DeleteVariable(int32_t AnVarNo)
{
    if (!VCHECK((AnVarNo >= 0) && (AnVarNo < GetNumVars()), "CPtCoordNL::DeleteVariable()"))
        return;
    // Later variables move down by one: after deleting variable 1, the former variable 2 is read
    // as number 1.
    m_sLevels.erase(size_t(AnVarNo), 1);
}

void CPtCoord::AddLevel(int32_t AnVarNo, int32_t AnLevel)
{
    if (!VCHECK((AnVarNo >= 0) && (AnVarNo < GetNumVars()), "CPtCoordNL::AddLevel()") ||
        !VCHECK((AnLevel >= 0) && (AnLevel < MAX_LEVELS_NL), "CPtCoordNL::AddLevel()"))
        return;
    const int32_t nLvl = LINChar2Level_NL(m_sLevels[size_t(AnVarNo)]);
    // An undefined level reads as -1 and stays as it is. For a level inserted at 1, a coordinate
    // at 2 becomes 3 and one at 0 does not move.
    if (nLvl >= AnLevel && nLvl >= 0) {
        // The shifted level must still have a character, so a coordinate already on the highest
        // level is refused.
        if (!VCHECK(nLvl + 1 < MAX_LEVELS_NL, "CPtCoordNL::AddLevel()"))
            return;
        m_sLevels[size_t(AnVarNo)] = Level2LINChar_NL(nLvl + 1);
    }
}

void CPtCoord::SetValue(const std::vector<int32_t>& AanLevels)
{
    if (!VCHECK(int32_t(AanLevels.size()) == GetNumVars(), "CPtCoord::SetValue()"))
        return;
    for (size_t i = 0; i < AanLevels.size(); ++i) {
        const int32_t nLvl = AanLevels[i];
        // A bad level skips just its own variable, which keeps its former character; the remaining
        // variables are still written.
        if (!VCHECK((nLvl >= 0) && (nLvl < MAX_LEVELS_NL), "CPtCoord::SetValue()"))
            continue;
        SetVarValue(int32_t(i), nLvl);
    }
}

// --- CPtCoordNL ---------------------------------------------------------------------------------------

void CPtCoordNL::Initialize(int32_t AnNumVars)
{
    if (!VCHECK(GetNumVars() == 0, "CPtCoordNL::Initialize()") ||
        !VCHECK(AnNumVars >= 0, "CPtCoordNL::Initialize()"))
        return;
    // Each variable starts undefined until SetVarValue or SetValue gives it a level.
    m_sLevels.assign(size_t(AnNumVars), '.');
}

void CPtCoordNL::Initialize(const std::vector<int32_t>& AanLevels)
{
    if (!VCHECK(GetNumVars() == 0, "CPtCoordNL::Initialize()") ||
        !VCHECK(int32_t(AanLevels.size()) <= MAX_TOT_DVARS, "CPtCoordNL::Initialize()"))
        return;
    // The string has to get its length first, because SetValue refuses a vector whose size differs
    // from the number of variables.
    Initialize(int32_t(AanLevels.size()));
    SetValue(AanLevels);
}

std::string CPtCoordNL::GetLINXL(const std::vector<int32_t>& AranLIType) const
{
    // Works on a copy, so the stored level characters are never changed by the conversion. If the
    // type list has the wrong length, the copy is returned unconverted.
    std::string s = m_sLevels;
    if (!VCHECK(int32_t(AranLIType.size()) == GetNumVars(), "CPtCoordNL::GetLINXL(),1"))
        return s;
    for (size_t v = 0; v < s.size(); ++v) {
        if (!VCHECK(AranLIType[v] != LIA_REAL_VALUE, "CPtCoordNL::GetLINXL(),2"))
            continue;
        if (AranLIType[v] == LIA_TWO_LEVEL) {
            const int32_t nLvl = LINChar2Level_NL(s[v]);
            // An undefined level is kept as "." and not passed to the two-level conversion.
            // Variables of other types keep their level character.
            s[v] = nLvl < 0 ? '.' : Level2LINChar_2L(nLvl);
        }
    }
    return s;
}

void CPtCoordNL::AddVariable(int32_t AnVarNo, int32_t AnLevel)
{
    // The upper bound is inclusive: an index equal to the number of variables means adding at the
    // end.
    if (!VCHECK((AnVarNo >= 0) && (AnVarNo <= GetNumVars()), "CPtCoordNL::AddVariable()") ||
        !VCHECK((AnLevel >= 0) && (AnLevel < MAX_LEVELS_NL), "CPtCoordNL::AddVariable()"))
        return;
    if (AnVarNo == GetNumVars())
        AppendVariable(AnLevel);
    else
        m_sLevels.insert(m_sLevels.begin() + AnVarNo, Level2LINChar_NL(AnLevel));
}

int32_t CPtCoordNL::AppendVariable(int32_t AnLevel)
{
    // On a refused level the unchanged count is returned, so a caller detects failure by comparing
    // it with the count before the call.
    if (!VCHECK((AnLevel >= 0) && (AnLevel < MAX_LEVELS_NL), "CPtCoordNL::AppendVariable()"))
        return GetNumVars();
    m_sLevels.push_back(Level2LINChar_NL(AnLevel));
    return GetNumVars();
}

void CPtCoordNL::DeleteLevel(int32_t AnVarNo, int32_t AnLevel)
{
    if (!VCHECK((AnVarNo >= 0) && (AnVarNo < GetNumVars()), "CPtCoordNL::DeleteLevel()") ||
        !VCHECK((AnLevel >= 0) && (AnLevel < MAX_LEVELS_NL), "CPtCoordNL::DeleteLevel()"))
        return;
    const int32_t nLvl = LINChar2Level_NL(m_sLevels[size_t(AnVarNo)]);
    // A coordinate sitting on the level being deleted has nowhere to go and is refused. Deleting
    // level 1 turns 3 into 2 and leaves 0 and undefined alone.
    if (!VCHECK(nLvl != AnLevel, "CPtCoordNL::DeleteLevel()"))
        return;
    if (nLvl > AnLevel)
        m_sLevels[size_t(AnVarNo)] = Level2LINChar_NL(nLvl - 1);
}

// --- CPtCoordCont -------------------------------------------------------------------------------------

void CPtCoordCont::Initialize(int32_t AnNumVars)
{
    // At least one variable is required here, whereas CPtCoordNL also accepts zero.
    if (!VCHECK(GetNumVars() == 0, "CPtCoordNL::Initialize()") ||
        !VCHECK(AnNumVars > 0, "CPtCoordNL::Initialize()"))
        return;
    m_sLevels.assign(size_t(AnNumVars), '.');
}

void CPtCoordCont::Initialize(const std::vector<int32_t>& AanLevels)
{
    if (!VCHECK(GetNumVars() == 0, "CPtCoordNL::Initialize()") ||
        !VCHECK(!AanLevels.empty() && int32_t(AanLevels.size()) <= MAX_TOT_DVARS, "CPtCoordNL::Initialize()"))
        return;
    Initialize(int32_t(AanLevels.size()));
    SetValue(AanLevels);
}

// Same lookup as the base class, but failed checks are reported under this class's own tags.
int32_t CPtCoordCont::GetVarValue(int32_t AnVarNo) const
{
    if (!VCHECK(AnVarNo >= 0, "CPtCoordCont::GetVarValue(),1") ||
        !VCHECK(AnVarNo < GetNumVars(), "CPtCoordCont::GetVarValue(),2"))
        return -1;
    return LINChar2Level_NL(m_sLevels[size_t(AnVarNo)]);
}

std::string CPtCoordCont::GetLINXL(const std::vector<int32_t>& /*AranLIType*/) const
{
    VCHECK(false, "CPtCoordCont::GetLINXL-1");
    return m_sLevels;
}

// Adding variables and deleting levels are not supported for this kind of coordinate: the call is
// reported and the level string stays untouched.
void CPtCoordCont::AddVariable(int32_t /*AnVarNo*/, int32_t /*AnLevel*/)
{
    VCHECK(false, "CPtCoordCont::AddVariable");
}

int32_t CPtCoordCont::AppendVariable(int32_t /*AnLevel*/)
{
    VCHECK(false, "CPtCoordCont::AppendVariable");
    return -1;
}

void CPtCoordCont::DeleteLevel(int32_t /*AnVarNo*/, int32_t /*AnLevel*/)
{
    VCHECK(false, "CPtCoordCont::DeleteLevel");
}
