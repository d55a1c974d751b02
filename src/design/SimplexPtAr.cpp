/*
 * Builds and maintains the point arrays of the mixture designs, holding a point as level codes
 * with the components first and the process variables after them. The Initialize methods go
 * through BuildPoints, which sizes the array, has the virtual CreateMixturePoints write the blends
 * at the first process levels and lets AddProcVar copy that block for the further levels. From the
 * codes, GetNormalizedValue derives proportions, GetRealValue amounts, and GetLIN the notation by
 * which stored rows find their point again. Name numbers lie in vectors parallel to the points, so
 * the AddPoints and DeletePoint overrides must keep both in step. A name number is -1 until a
 * mapped row brings one or AssignNameNos hands one out.
 */
#include "design/SimplexPtAr.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"

#include <algorithm>

namespace {

/// The value of a continuous level, or null when the level is missing or not continuous.
const CVarLevelCont* ContLevel(const CVarProps* p, int32_t nIdx)
{
    const CVarLevel* l = p ? p->GetLevel(nIdx) : nullptr;
    // The kind is tested before the static_cast, which does no check of its own.
    if (l && l->GetLevelKind() == CVarLevel::LK_CONTINUOUS)
        return static_cast<const CVarLevelCont*>(l);
    return nullptr;
}

/// The highest replicate a stored row may name: beyond it the table cannot hold the rows.
constexpr int64_t kMaxReplicateNo = MAX_DESIGN_SAMPLES;

} // namespace

// --- names --------------------------------------------------------------------------------------------

bool ParseMixtureSamName(const std::string& sName, const char* prefix, int32_t* pnNumber, int32_t* pnReplIdx)
{
    // The outputs are cleared before the first test, so a refused name leaves -1 in both instead
    // of values from an earlier call. Either pointer may be null.
    if (pnNumber)
        *pnNumber = -1;
    if (pnReplIdx)
        *pnReplIdx = -1;
    const std::string sPrefix(prefix);
    // A name is the prefix, exactly three number characters and one replicate letter: "Vert012b"
    // has 4 + 4 characters and gives number 12 and replicate index 1.
    if (sName.size() != sPrefix.size() + 4 || sName.compare(0, sPrefix.size(), sPrefix) != 0)
        return false;
    const std::string digits = sName.substr(sPrefix.size(), 3);
    // A signed decimal: leading blanks, one sign, digits up to the first other character.
    size_t i = 0;
    while (i < digits.size() && (digits[i] == ' ' || digits[i] == '\t'))
        ++i;
    bool bNeg = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
        bNeg = digits[i++] == '-';
    int32_t n = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        n = n * 10 + (digits[i] - '0');
    if (bNeg)
        n = -n;
    // Text without a number also ends up as 0, so zero counts only when written "000". " 12"
    // passes as 12, while "abc" and "-05" are refused.
    if (n < 0 || (n == 0 && digits != "000"))
        return false;
    // As a signed char, a byte above 127 turns negative and fails the comparison with 'a' rather
    // than giving a large replicate index.
    const auto c = static_cast<signed char>(sName.back());
    if (c < 'a')
        return false;
    if (pnNumber)
        *pnNumber = n;
    if (pnReplIdx)
        *pnReplIdx = c - 'a';
    return true;
}

// Shared argument check of the GetSamName methods; the tag puts the calling method into the
// check's name. The point is tested first, and the && keeps GetNumReplicates from being asked
// about a bad point number. A point without replicates has no valid name arguments.
bool CSimplexPtAr::CheckNameArgs(const char* tag, int32_t AnPointNo, int32_t AnReplNo) const
{
    const std::string t(tag);
    return VCHECK(AnPointNo >= 0 && AnPointNo < GetNumPoints(), (t + ",1").c_str()) &&
           VCHECK(AnReplNo >= 0 && AnReplNo < GetNumReplicates(AnPointNo), (t + ",2").c_str());
}

// Gives -1 both for a point outside the vector and for one that has not been numbered yet.
int32_t CSimplexPtAr::GetNameNo(int32_t AnPointNo) const
{
    return AnPointNo >= 0 && AnPointNo < int32_t(m_anPointNameNos.size())
               ? m_anPointNameNos[size_t(AnPointNo)]
               : -1;
}

// --- CSimplexPtAr -------------------------------------------------------------------------------------

void CSimplexPtAr::InitSimplex(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                               const std::vector<int32_t>& AanLevelIndType, int32_t AnNumPoints)
{
    // A second call changes nothing. The flag is raised only at the end, and since this method
    // returns nothing, BuildPoints reads the flag to learn whether the setup went through.
    if (!VCHECK(!m_bSimplexInitialized, "CSimplexPtAr::Initialize,1") ||
        !VCHECK(AnNumMixVars >= 3, "CSimplexPtAr::Initialize,2"))
        return;
    m_nNumMixVars = AnNumMixVars;
    CDsgPointArray::Initialize(AanNumLevels, AanLevelIndType, AnNumPoints);
    m_bSimplexInitialized = true;
}

// Number of process level combinations, leaving out variable AnSkip: with level counts 3 and 2,
// skipping the first gives 2. Without process variables the product is 1, so callers can multiply
// by it unconditionally. It is 64 bits wide so that callers can compare with the sample limit
// before narrowing.
int64_t CSimplexPtAr::ProcLevelProduct(int32_t AnSkip) const
{
    int64_t n = 1;
    for (int32_t v = GetNumMixVars(); v < GetNumVars(); ++v)
        if (v != AnSkip)
            n *= GetNumVarLevels(v);
    return n;
}

// Common part of the Initialize methods. nNumMixPts must equal the number of blends
// CreateMixturePoints writes, because the array is sized from it. With 3 vertex blends and process
// levels 2 and 3 the array gets 3 * 2 * 3 = 18 points, and block grows from 3 to 6 to 18.
bool CSimplexPtAr::BuildPoints(const char* tag, int32_t AnNumMixVars,
                               const std::vector<int32_t>& AanProcLevels,
                               const std::vector<int32_t>& AanLevelIndType, int32_t nNumMixPts)
{
    const std::string t(tag);
    if (!VCHECK(AnNumMixVars >= 3, (t + ",2").c_str()) ||
        !VCHECK(int64_t(AanLevelIndType.size()) == int64_t(AnNumMixVars) + int64_t(AanProcLevels.size()),
                (t + ",3").c_str()) ||
        !VCHECK(int64_t(AnNumMixVars) + int64_t(AanProcLevels.size()) <= MAX_TOT_DVARS, (t + ",3").c_str()))
        return false;
    // Components are declared with two levels for every kind of array, although a lattice stores
    // part counts up to its degree in the same codes.
    std::vector<int32_t> levels(size_t(AnNumMixVars), 2);
    int64_t nPoints = nNumMixPts;
    for (int32_t n : AanProcLevels) {
        if (!VCHECK(n >= 2 && n <= MAX_LEVELS_NL, (t + ",3").c_str()))
            return false;
        levels.push_back(n);
        nPoints *= n;
    }
    // The limit is checked on the 64-bit product, before the count is narrowed to 32 bits and the
    // points are made.
    if (!VCHECK(nPoints >= 0 && nPoints <= MAX_DESIGN_SAMPLES, (t + ",3").c_str()))
        return false;
    InitSimplex(AnNumMixVars, levels, AanLevelIndType, int32_t(nPoints));
    // InitSimplex reports no result, so the flag and the resulting point count stand in for one.
    if (!m_bSimplexInitialized || GetNumPoints() != nPoints)
        return false;
    // The blends fill the front of the array. Each AddProcVar call then takes the block made so
    // far as its source, so the returned size must be handed on to the next call.
    int32_t block = CreateMixturePoints(0);
    for (size_t k = 0; k < AanProcLevels.size(); ++k)
        block = AddProcVar(AnNumMixVars + int32_t(k), AanProcLevels[k], block, 0);
    return true;
}

// Writes q consecutive points, one per component, and returns how many were written; a missing
// point ends the loop early with the count so far.
int32_t CSimplexPtAr::CreateBlendPerComponent(int32_t AnFirstPoint, const char* tag, bool bAllOthers)
{
    const int32_t q = GetNumMixVars();
    for (int32_t i = 0; i < q; ++i) {
        CPtCoord* c = GetCoord(AnFirstPoint + i);
        if (!VCHECK(c != nullptr, tag))
            return i;
        // Process variables start at code 0, which makes this block the first-level block that
        // AddProcVar later copies.
        std::vector<int32_t> levels(size_t(GetNumVars()), 0);
        // The comparison flips the pattern: for the second of three components the codes are 0 1 0
        // when bAllOthers is false and 1 0 1 when it is true.
        for (int32_t j = 0; j < q; ++j)
            levels[size_t(j)] = (j == i) != bAllOthers ? 1 : 0;
        c->SetValue(levels);
    }
    return q;
}

// Reads a point whose component codes mean absent (0) or present (1) and counts the present ones
// in nPresent. Any other component code fails the check; process codes are passed on unchecked.
// The callers compare nPresent with what their kind of point must have.
bool CSimplexPtAr::ReadMembership(const char* tag, int32_t AnPointNo, std::vector<float>& arValues,
                                  std::vector<int32_t>& levels, int32_t& nPresent) const
{
    const std::string t(tag);
    const CPtCoord* c = GetCoord(AnPointNo);
    const int32_t q = GetNumMixVars(), nV = GetNumVars();
    if (!VCHECK(c != nullptr, (t + ",1").c_str()))
        return false;
    // The buffer is only ever enlarged, so entries beyond the design variables in a longer one
    // stay as they were.
    if (arValues.size() < size_t(nV))
        arValues.resize(size_t(nV));
    c->GetLevelValue(&levels);
    nPresent = 0;
    for (int32_t i = 0; i < q; ++i) {
        if (!VCHECK_EXPR(levels[size_t(i)] == 0 || levels[size_t(i)] == 1, "Invalid level code",
                         (t + ",2").c_str()))
            return false;
        nPresent += levels[size_t(i)];
    }
    return true;
}

// Crosses a block of points with one more process variable and returns the size of the enlarged
// block. The source block serves as level 0, and level g goes g block lengths further on: with 6
// points and 3 levels, point 2 is copied to 8 and 14, and 18 is returned.
int32_t CSimplexPtAr::AddProcVar(int32_t AnVarNo, int32_t AnNumLevels, int32_t AnNumPoints,
                                 int32_t AnFirstPoint)
{
    // The points must already exist, since this method only writes coordinates. The end of the
    // enlarged block is computed in 64 bits. On refusal the block size comes back unchanged.
    if (!VCHECK(AnNumLevels >= 2, "CSimplexPtAr::AddProcVar-1") ||
        !VCHECK(AnFirstPoint >= 0 && AnNumPoints >= 0 &&
                    int64_t(AnFirstPoint) + int64_t(AnNumLevels) * AnNumPoints <= GetNumPoints(),
                "CSimplexPtAr::AddProcVar-2"))
        return AnNumPoints;
    std::vector<int32_t> levels;
    for (int32_t i = AnFirstPoint; i < AnFirstPoint + AnNumPoints; ++i) {
        GetCoord(i)->GetLevelValue(&levels);
        for (int32_t g = 1; g < AnNumLevels; ++g) {
            // Only the copies get a code for this variable; the source points keep the 0 they were
            // created with.
            levels[size_t(AnVarNo)] = g;
            GetCoord(i + g * AnNumPoints)->SetValue(levels);
        }
    }
    return AnNumLevels * AnNumPoints;
}

// Turns a point into table values: amounts for components, level values for continuous process
// variables. The proportions come from the virtual GetNormalizedValue, so one method serves the
// different kinds of points.
void CSimplexPtAr::GetRealValue(std::vector<float>& arValues, int32_t AnPointNo,
                                const std::vector<const CVarProps*>& plVarProps) const
{
    const int32_t nV = GetNumVars();
    if (arValues.size() < size_t(nV))
        arValues.resize(size_t(nV));
    GetNormalizedValue(arValues, AnPointNo);
    for (int32_t i = 0; i < nV; ++i) {
        // A list that is shorter than the design variables yields null here, which ends the
        // conversion with the remaining entries still normalized.
        const CVarProps* p = size_t(i) < plVarProps.size() ? plVarProps[size_t(i)] : nullptr;
        if (!VCHECK(p != nullptr, "CSimplexPtAr::GetRealValue,1"))
            return;
        if (i < GetNumMixVars()) {
            const CVarLevelCont* lo = ContLevel(p, 0);
            const CVarLevelCont* hi = ContLevel(p, 1);
            // A component that fails one of these checks keeps its proportion, and the loop goes
            // on with the next variable. The last check demands a range above zero.
            if (!VCHECK(p->GetDataType() == DT_MIXTURE, "CSimplexPtAr::GetRealValue,2") ||
                !VCHECK(p->GetNumLevels() == 2, "CSimplexPtAr::GetRealValue,3") ||
                !VCHECK(lo != nullptr && hi != nullptr, "CSimplexPtAr::GetRealValue,4") ||
                !VCHECK(hi->GetValue() > lo->GetValue(), "CSimplexPtAr::GetRealValue,5"))
                continue;
            // The scaling is done in double and rounded once at the end: bounds 0.2 and 0.6 with
            // proportion 0.5 give the amount 0.4.
            const double fLower = lo->GetValue(), fUpper = hi->GetValue();
            arValues[size_t(i)] = float(fLower + (fUpper - fLower) * double(arValues[size_t(i)]));
        } else {
            // For process variables GetNormalizedValue delivers the level index as a float, so it
            // converts back exactly and can select the level.
            const int32_t nLevel = int32_t(arValues[size_t(i)]);
            if (!VCHECK(p->IsDesignedVar(), "CSimplexPtAr::GetRealValue,6") ||
                !VCHECK(nLevel >= 0 && nLevel < p->GetNumLevels(), "CSimplexPtAr::GetRealValue,7"))
                continue;
            // A process variable of another data type keeps the level index as its value.
            if (p->GetDataType() == DT_CONTINUOUS) {
                const CVarLevelCont* l = ContLevel(p, nLevel);
                if (VCHECK(l != nullptr, "CSimplexPtAr::GetRealValue,8"))
                    arValues[size_t(i)] = l->GetValue();
            }
        }
    }
}

std::string CSimplexPtAr::GetLIN(int32_t AnPointNo) const
{
    const CPtCoord* c = GetCoord(AnPointNo);
    if (!VCHECK(c != nullptr, "CSimplexPtAr::GetLIN,1"))
        return {};
    std::string s = c->GetValueString();
    // The loop below addresses characters by variable number, which works only with exactly one
    // character per variable.
    if (!VCHECK(int32_t(s.size()) == GetNumVars(), "CSimplexPtAr::GetLIN,2"))
        return s;
    for (int32_t i = 0; i < GetNumMixVars(); ++i) {
        // Only the component part is rewritten in the two-level characters; the process part keeps
        // the characters of the value string. A code outside 0 to 4 becomes a dot.
        const int32_t l = LINChar2Level_NL(s[size_t(i)]);
        s[size_t(i)] = l >= 0 && l <= 4 ? Level2LINChar_2L(l) : '.';
    }
    return s;
}

bool CSimplexPtAr::HasExpectedNumPoints() const
{
    // This is an upper limit, not an equality: an array from which points were removed still
    // passes, while one larger than the full crossing does not.
    return int64_t(GetNumPoints()) <= int64_t(GetNumMixturePoints()) * ProcLevelProduct();
}

// Adds a level to a process variable together with the points that use it. The new points are
// generated anew as a full crossing, not copied from existing ones, so a combination deleted
// earlier at the other levels does appear at the new level.
void CSimplexPtAr::AddLevel(int32_t AnVarNo, int32_t AnLevel)
{
    if (!VCHECK(AnVarNo >= GetNumMixVars() && AnVarNo < GetNumVars(), "CSimplexPtAr::AddLevel,1"))
        return;
    // The base method returns nothing, so a level count raised by exactly one is the sign that it
    // accepted the level.
    const int32_t nOldLevels = GetNumVarLevels(AnVarNo);
    CDsgPointArray::AddLevel(AnVarNo, AnLevel);
    if (GetNumVarLevels(AnVarNo) != nOldLevels + 1)
        return;
    const int32_t nPrevNumPoints = GetNumPoints();
    // Only points at the new level are needed, hence AnVarNo is left out of the product: 3 blends
    // and one other process variable with 2 levels give 6 new points, however many levels AnVarNo
    // has.
    const int64_t nNumNewPoints = int64_t(GetNumMixturePoints()) * ProcLevelProduct(AnVarNo);
    if (!VCHECK(nNumNewPoints + nPrevNumPoints <= MAX_DESIGN_SAMPLES, "CSimplexPtAr::AddLevel,2"))
        return;
    AddPoints(int32_t(nNumNewPoints));
    int32_t block = CreateMixturePoints(nPrevNumPoints);
    for (int32_t j = GetNumMixVars(); j < GetNumVars(); ++j)
        if (j != AnVarNo)
            block = AddProcVar(j, GetNumVarLevels(j), block, nPrevNumPoints);
    if (!VCHECK_EXPR(block == nNumNewPoints, "nNumCalculatedPts == nNumNewPoints",
                     "CSimplexPtAr::AddLevel,3"))
        return;
    // Up to this step the new points carry code 0 for AnVarNo, because the crossing loop skipped
    // it. Without this call they would repeat the combinations of level 0.
    SetVariableLevel(AnVarNo, AnLevel, nPrevNumPoints, int32_t(nNumNewPoints));
}

// Binds a row to the first point whose notation matches and returns that point number. An unknown
// notation gives -1, while a bad or occupied replicate throws from MapToPoint. The -1 passed on
// means that no name number is recorded.
int32_t CSimplexPtAr::MapToMatrixSample(const std::string& sLIN, int32_t AnReplNo, int32_t AnSamNo)
{
    for (int32_t p = 0; p < GetNumPoints(); ++p)
        if (GetLIN(p) == sLIN)
            return MapToPoint(p, AnReplNo, AnSamNo, -1);
    return -1;
}

// Binds one table row to one replicate of a point. The replicate number comes from the caller's
// row data, so it is checked before it decides how many replicates are created.
int32_t CSimplexPtAr::MapToPoint(int32_t AnPointNo, int32_t AnReplNo, int32_t AnSamNo, int32_t nNameNo)
{
    CDsgPoint* pt = GetPoint(AnPointNo);
    if (!pt || AnReplNo < 0 || AnReplNo >= kMaxReplicateNo)
        throw CFileException(CFileException::genericException, -1);
    // Replicates are added up to the requested one: with 1 present and AnReplNo 3, three more are
    // added. The ones in between stay unallocated, so rows may arrive in any replicate order.
    if (pt->GetNumReplicates() <= AnReplNo)
        pt->AddReplicates(AnReplNo + 1 - pt->GetNumReplicates());
    // Two rows claiming the same replicate of a point cannot both be bound, so the second one
    // throws.
    if (pt->IsAllocated(AnReplNo))
        throw CFileException(CFileException::genericException, -1);
    pt->AllocSampleAtRepl(AnSamNo, AnReplNo);
    // If the rows of a point bring different name numbers, the highest one stays. NameNoEntry is
    // virtual because centroid points keep two separate series.
    if (nNameNo >= 0) {
        int32_t& e = NameNoEntry(AnPointNo);
        if (e == -1 || e < nNameNo)
            e = nNameNo;
    }
    return AnPointNo;
}

int32_t CSimplexPtAr::AllocSampleByLIN(const std::string& sLIN, int32_t AnReplNo, int32_t AnDataIdx)
{
    return MapToMatrixSample(sLIN, AnReplNo, AnDataIdx);
}

// Works like MapToMatrixSample but also records the name number. The notation of each point is
// built again until one matches, so the cost of binding a whole table grows with rows times
// points.
int32_t CSimplexPtAr::MapSampleWithNameNo(const std::string& sLIN, int32_t AnReplNo, int32_t AnSamNo,
                                          int32_t nNameNo)
{
    for (int32_t p = 0; p < GetNumPoints(); ++p)
        if (GetLIN(p) == sLIN)
            return MapToPoint(p, AnReplNo, AnSamNo, nNameNo);
    return -1;
}

// Numbers the unnumbered points above the highest number in use and leaves existing numbers alone:
// 2, -1, 5, -1 becomes 2, 6, 5, 7. Gaps are not filled. If nothing is numbered yet, counting
// starts at 1.
void CSimplexPtAr::AssignNameNos()
{
    int32_t next = 0;
    for (int32_t n : m_anPointNameNos)
        next = std::max(next, n);
    ++next;
    for (int32_t& n : m_anPointNameNos)
        if (n == -1)
            n = next++;
}

// Returns the point count from before the call, which is also the number of the first new point.
// New points get name number -1, the mark AssignNameNos looks for.
int32_t CSimplexPtAr::AddPoints(int32_t AnNumAddPoints)
{
    if (!VCHECK(AnNumAddPoints >= 0, "CSimplexPtAr::AddPoints,1"))
        return GetNumPoints();
    const int32_t nPrev = CDsgPointArray::AddPoints(AnNumAddPoints);
    VCHECK(int32_t(m_anPointNameNos.size()) == nPrev, "CSimplexPtAr::AddPoints,2");
    m_anPointNameNos.resize(size_t(GetNumPoints()), -1);
    return nPrev;
}

void CSimplexPtAr::DeletePoint(int32_t AnPointNo)
{
    if (!VCHECK(AnPointNo >= 0 && AnPointNo < GetNumPoints(), "CSimplexPtAr::DeletePoint,1"))
        return;
    const int32_t n = GetNumPoints();
    CDsgPointArray::DeletePoint(AnPointNo);
    // The name number is erased only if the base class really removed the point; otherwise all
    // later points would take over their neighbour's number.
    if (GetNumPoints() == n - 1 && size_t(AnPointNo) < m_anPointNameNos.size())
        m_anPointNameNos.erase(m_anPointNameNos.begin() + AnPointNo);
}

// Removes the points in which a component has at least level nMinLevel, reports their rows, then
// removes the component itself. With level 1 the remaining points did not contain it and are still
// complete blends: deleting the third component from the lattice 200, 110, 101, 020, 011, 002
// leaves 200, 110 and 020.
void CSimplexPtAr::DeletePresentPoints(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams,
                                       int32_t nMinLevel)
{
    if (!VCHECK(AnVarNo >= 0 && AnVarNo < GetNumMixVars(), "CSimplexPtAr::DeleteMixVariable,1") ||
        !VCHECK(ApanDeletedSams != nullptr, "CSimplexPtAr::DeleteMixVariable,2"))
        return;
    // The index does not advance after a deletion, since the next point moves into position p.
    for (int32_t p = 0; p < GetNumPoints();) {
        if (GetCoord(p)->GetVarValue(AnVarNo) < nMinLevel) {
            ++p;
            continue;
        }
        CDsgPoint* pt = GetPoint(p);
        // The row numbers must be collected before UnallocAll, which drops the bindings they are
        // read from.
        for (int32_t r = 0; r < pt->GetNumReplicates(); ++r)
            if (pt->IsAllocated(r))
                ApanDeletedSams->push_back(pt->GetSampleIdx(r));
        pt->UnallocAll();
        DeletePoint(p);
    }
    // The variable goes last because the loop above still needs its codes to choose the points.
    CDsgPointArray::DeleteMixVariable(AnVarNo, ApanDeletedSams);
}

// --- CVertexPtAr ------------------------------------------------------------------------------------------

void CVertexPtAr::Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                             const std::vector<int32_t>& AanLevelIndType)
{
    if (!VCHECK(!m_bInitialized, "CVertexPtAr::Initialize,1"))
        return;
    // There is one vertex per component, so the number of blends equals the number of components.
    // The flag is set only after success, which leaves it unset after a refusal.
    if (BuildPoints("CVertexPtAr::Initialize", AnNumMixVars, AanNumLevels, AanLevelIndType, AnNumMixVars))
        m_bInitialized = true;
}

int32_t CVertexPtAr::CreateMixturePoints(int32_t AnFirstPoint)
{
    return CreateBlendPerComponent(AnFirstPoint, "CVertexPtAr::CreateMixturePoints,1", false);
}

// A vertex has exactly one present component, so its codes 1 and 0 already are the proportions.
// The variable count is returned on failure as well, so the result does not tell whether the
// values were filled.
int32_t CVertexPtAr::GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const
{
    const int32_t nV = GetNumVars();
    std::vector<int32_t> levels;
    int32_t nNumPureVars = 0;
    if (!ReadMembership("CVertexPtAr::GetNormalizedValue", AnPointNo, arValues, levels, nNumPureVars) ||
        !VCHECK(nNumPureVars == 1, "CVertexPtAr::GetNormalizedValue,3"))
        return nV;
    for (int32_t i = 0; i < nV; ++i)
        arValues[size_t(i)] = float(levels[size_t(i)]);
    return nV;
}

std::string CVertexPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!CheckNameArgs("CVertexPtAr::GetSamName", AnPointNo, AnReplNo))
        return {};
    return NumberedSamName("Vert", GetNameNo(AnPointNo), AnReplNo);
}

void CVertexPtAr::DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams)
{
    // Level 1 selects the vertices of this component, at every process combination they occur in.
    DeletePresentPoints(AnVarNo, ApanDeletedSams, 1);
}

bool CVertexPtAr::ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx)
{
    return ParseMixtureSamName(sName, "Vert", pnNumber, pnReplIdx);
}

// --- CCentroidPtAr -----------------------------------------------------------------------------------------

int32_t CCentroidPtAr::CalcNumCentroidPoints(int32_t AnNumMixVars, int32_t AnOrder)
{
    // Counts the blends of 2 up to AnOrder components; single components are left out because they
    // are vertices. Four components and order 3 give 6 + 4 = 10. Orders 0 and 1 give none.
    int64_t n = 0;
    for (int32_t k = 2; k <= AnOrder && k <= AnNumMixVars; ++k)
        n += Binomial(AnNumMixVars, k);
    return int32_t(std::min<int64_t>(n, INT32_MAX));
}

void CCentroidPtAr::Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                               const std::vector<int32_t>& AanLevelIndType, int32_t AnOrder)
{
    const bool bProc = !AanNumLevels.empty();
    // A blend of all components in equal shares is the overall centroid. It is admitted only with
    // process variables or when m_bAllowFullOrder is set; otherwise the order must stay below the
    // number of components.
    if (!VCHECK(!m_bInitialized, "CCentroidPtAr::Initialize,1") ||
        !VCHECK(AnOrder >= 0, "CCentroidPtAr::Initialize,4") ||
        !VCHECK(bProc || m_bAllowFullOrder ? AnOrder <= AnNumMixVars : AnOrder < AnNumMixVars,
                "CCentroidPtAr::Initialize,4"))
        return;
    // The order has to be stored before BuildPoints, which calls CreateMixturePoints, and that
    // reads m_nOrder.
    m_nOrder = AnOrder;
    if (BuildPoints("CCentroidPtAr::Initialize", AnNumMixVars, AanNumLevels, AanLevelIndType,
                    CalcNumCentroidPoints(AnNumMixVars, AnOrder)))
        m_bInitialized = true;
}

// Writes the blends by size, pairs first, and within a size in lexicographic order. For 4
// components the pairs come as 01, 02, 03, 12, 13, 23. Their number must agree with
// CalcNumCentroidPoints.
int32_t CCentroidPtAr::CreateMixturePoints(int32_t AnFirstPoint)
{
    const int32_t q = GetNumMixVars();
    int32_t count = 0;
    for (int32_t k = 2; k <= m_nOrder && k <= q; ++k) {
        std::vector<int32_t> comb(static_cast<size_t>(k));
        for (int32_t i = 0; i < k; ++i)
            comb[size_t(i)] = i;
        for (;;) {
            CPtCoord* c = GetCoord(AnFirstPoint + count);
            if (!VCHECK(c != nullptr, "CCentroidPtAr::CreateMixturePoints,1"))
                return count;
            std::vector<int32_t> levels(size_t(GetNumVars()), 0);
            for (int32_t m : comb)
                levels[size_t(m)] = 1;
            c->SetValue(levels);
            ++count;
            // Next combination in lexicographic order.
            int32_t i = k - 1;
            // Position i has reached its last value at q - k + i. From 03 with q = 4 and k = 2,
            // the second position is at its limit 3, so the first one moves to 1 and the second
            // restarts right behind it, giving 12.
            while (i >= 0 && comb[size_t(i)] == q - k + i)
                --i;
            if (i < 0)
                break;
            ++comb[size_t(i)];
            for (int32_t j = i + 1; j < k; ++j)
                comb[size_t(j)] = comb[size_t(j - 1)] + 1;
        }
    }
    return count;
}

int32_t CCentroidPtAr::GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const
{
    const int32_t q = GetNumMixVars(), nV = GetNumVars();
    std::vector<int32_t> levels;
    int32_t nNumCentVars = 0;
    if (!ReadMembership("CCentroidPtAr::GetNormalizedValue", AnPointNo, arValues, levels, nNumCentVars) ||
        !VCHECK(nNumCentVars >= 2, "CCentroidPtAr::GetNormalizedValue,3"))
        return nV;
    // The present components share the mixture equally, so three of them get 1/3 each; process
    // entries stay level indexes.
    for (int32_t i = 0; i < nV; ++i)
        arValues[size_t(i)] =
            i < q ? float(levels[size_t(i)]) / float(nNumCentVars) : float(levels[size_t(i)]);
    return nV;
}

// A blend of fewer than three components lies on an edge. This decides which of the two name
// series a point belongs to.
bool CCentroidPtAr::IsEdgePoint(int32_t AnPointNo) const
{
    const CPtCoord* c = GetCoord(AnPointNo);
    if (!c)
        return false;
    int32_t n = 0;
    for (int32_t i = 0; i < GetNumMixVars(); ++i)
        if (c->GetVarValue(i) == 1)
            ++n;
    return n < 3;
}

// Picks the series by the shape of the point. The index is not checked here, so the caller must
// pass an existing point, as MapToPoint does after GetPoint.
int32_t& CCentroidPtAr::NameNoEntry(int32_t AnPointNo)
{
    return IsEdgePoint(AnPointNo) ? m_anEdgeNameNos[size_t(AnPointNo)]
                                  : m_anCentroidNameNos[size_t(AnPointNo)];
}

std::string CCentroidPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!CheckNameArgs("CCentroidPtAr::GetSamName", AnPointNo, AnReplNo) ||
        !VCHECK(m_anEdgeNameNos.size() == size_t(GetNumPoints()) &&
                    m_anCentroidNameNos.size() == size_t(GetNumPoints()),
                "CCentroidPtAr::GetSamName,3"))
        return {};
    // The stored number decides between the two names, not the shape: a point without an edge
    // number is named as a face, even while it has no number at all.
    const int32_t nEdge = m_anEdgeNameNos[size_t(AnPointNo)];
    if (nEdge >= 0)
        return NumberedSamName("Edge", nEdge, AnReplNo);
    return NumberedSamName("Face", m_anCentroidNameNos[size_t(AnPointNo)], AnReplNo);
}

// The two extra vectors grow along with the points, because GetSamName refuses to work unless both
// are as long as the point array.
int32_t CCentroidPtAr::AddPoints(int32_t AnNumAddPoints)
{
    const int32_t nPrev = CSimplexPtAr::AddPoints(AnNumAddPoints);
    VCHECK(int32_t(m_anEdgeNameNos.size()) == nPrev && int32_t(m_anCentroidNameNos.size()) == nPrev,
           "CCentroidPtAr::AddPoints,1");
    m_anEdgeNameNos.resize(size_t(GetNumPoints()), -1);
    m_anCentroidNameNos.resize(size_t(GetNumPoints()), -1);
    return nPrev;
}

void CCentroidPtAr::DeletePoint(int32_t AnPointNo)
{
    const int32_t n = GetNumPoints();
    CSimplexPtAr::DeletePoint(AnPointNo);
    if (GetNumPoints() != n - 1)
        return;
    if (size_t(AnPointNo) < m_anEdgeNameNos.size())
        m_anEdgeNameNos.erase(m_anEdgeNameNos.begin() + AnPointNo);
    if (size_t(AnPointNo) < m_anCentroidNameNos.size())
        m_anCentroidNameNos.erase(m_anCentroidNameNos.begin() + AnPointNo);
}

void CCentroidPtAr::AssignNameNos()
{
    // The two series count independently from 1, so Edge 1 and Face 1 can exist side by side.
    int32_t nextEdge = 0, nextFace = 0;
    for (int32_t n : m_anEdgeNameNos)
        nextEdge = std::max(nextEdge, n);
    for (int32_t n : m_anCentroidNameNos)
        nextFace = std::max(nextFace, n);
    ++nextEdge;
    ++nextFace;
    for (int32_t p = 0; p < GetNumPoints() && size_t(p) < m_anEdgeNameNos.size(); ++p) {
        // A number in either series counts as numbered; existing names are never changed here.
        if (m_anEdgeNameNos[size_t(p)] != -1 || m_anCentroidNameNos[size_t(p)] != -1)
            continue;
        if (IsEdgePoint(p))
            m_anEdgeNameNos[size_t(p)] = nextEdge++;
        else
            m_anCentroidNameNos[size_t(p)] = nextFace++;
    }
}

void CCentroidPtAr::DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams)
{
    DeletePresentPoints(AnVarNo, ApanDeletedSams, 1);
}

bool CCentroidPtAr::ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx)
{
    // The second attempt clears the outputs again, so nothing of the first remains. The result
    // does not say which of the two prefixes matched.
    return ParseMixtureSamName(sName, "Face", pnNumber, pnReplIdx) ||
           ParseMixtureSamName(sName, "Edge", pnNumber, pnReplIdx);
}

// --- CAxialPtAr -------------------------------------------------------------------------------------------

void CAxialPtAr::Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                            const std::vector<int32_t>& AanLevelIndType)
{
    if (!VCHECK(!m_bInitialized, "CAxialPtAr::Initialize,1"))
        return;
    if (BuildPoints("CAxialPtAr::Initialize", AnNumMixVars, AanNumLevels, AanLevelIndType, AnNumMixVars))
        m_bInitialized = true;
}

// The codes are the same as for vertices, with 1 marking the component whose axis the point lies
// on. Only GetNormalizedValue gives them their different proportions.
int32_t CAxialPtAr::CreateMixturePoints(int32_t AnFirstPoint)
{
    return CreateBlendPerComponent(AnFirstPoint, "CAxialPtAr::CreateMixturePoints,1", false);
}

// An axial point lies halfway between a vertex and the overall centroid: the marked component gets
// (q + 1) / (2q), each other one 1 / (2q). With three components that is 4/6, 1/6 and 1/6, which
// add up to 1.
int32_t CAxialPtAr::GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const
{
    const int32_t q = GetNumMixVars(), nV = GetNumVars();
    std::vector<int32_t> levels;
    int32_t nNumAxisVars = 0;
    if (!ReadMembership("CAxialPtAr::GetNormalizedValue", AnPointNo, arValues, levels, nNumAxisVars) ||
        !VCHECK(nNumAxisVars == 1, "CAxialPtAr::GetNormalizedValue,3"))
        return nV;
    // x in single precision, y computed from that stored x.
    const float x = float(1.0 / (2.0 * q));
    const float y = float(double(q + 1) * double(x));
    for (int32_t i = 0; i < nV; ++i)
        arValues[size_t(i)] = i < q ? (levels[size_t(i)] == 1 ? y : x) : float(levels[size_t(i)]);
    return nV;
}

std::string CAxialPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!CheckNameArgs("CAxialPtAr::GetSamName", AnPointNo, AnReplNo))
        return {};
    return NumberedSamName("Axis", GetNameNo(AnPointNo), AnReplNo);
}

void CAxialPtAr::DeleteMixVariable(int32_t /*AnVarNo*/, std::vector<int32_t>* /*ApanDeletedSams*/)
{
    // Every axial point contains all components, so no points would remain after removing those
    // with the deleted one. The call therefore only reports a failed check and leaves the array
    // and the list of rows unchanged.
    VCHECK_EXPR(false, "0", "CAxialPtAr::DeleteMixVariable");
}

bool CAxialPtAr::ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx)
{
    return ParseMixtureSamName(sName, "Axis", pnNumber, pnReplIdx);
}

// --- CAxialEndPtAr ----------------------------------------------------------------------------------------

void CAxialEndPtAr::Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                               const std::vector<int32_t>& AanLevelIndType)
{
    if (!VCHECK(!m_bEndInitialized, "CAxialEndPtAr::Initialize,1"))
        return;
    if (BuildPoints("CAxialEndPtAr::Initialize", AnNumMixVars, AanNumLevels, AanLevelIndType, AnNumMixVars))
        m_bEndInitialized = true;
}

// Each point leaves out one component and has all the others present: 011, 101, 110 for three
// components.
int32_t CAxialEndPtAr::CreateMixturePoints(int32_t AnFirstPoint)
{
    return CreateBlendPerComponent(AnFirstPoint, "CAxialEndPtAr::CreateMixturePoints,1", true);
}

// --- CLatticePtAr -----------------------------------------------------------------------------------------

int32_t CLatticePtAr::CalcNumMixturePoints(int32_t AnNumMixVars, int32_t AnDegree, bool bProcessVars)
{
    // A refused argument yields 0, which Initialize takes as the sign to build nothing.
    if (!VCHECK(AnNumMixVars >= 3, "CLatticePtAr::CalcNumMixturePoints,1") ||
        !VCHECK(AnDegree >= 1, "CLatticePtAr::CalcNumMixturePoints,2") ||
        !VCHECK(AnDegree <= 5, "CLatticePtAr::CalcNumMixturePoints,3") ||
        !VCHECK(AnNumMixVars <= MAX_TOT_DVARS, "CLatticePtAr::CalcNumMixturePoints,1"))
        return 0;
    // Counts the ways to split AnDegree parts among the components: 3 components and degree 2 give
    // (3 * 4) / (1 * 2) = 6.
    int64_t nNumerator = 1, nDenominator = 1;
    for (int32_t i = 0; i < AnDegree; ++i) {
        nNumerator *= AnNumMixVars + i;
        nDenominator *= i + 1;
    }
    if (!VCHECK((nNumerator % nDenominator) == 0, "CLatticePtAr::CalcNumMixturePoints,4"))
        return 0;
    int64_t n = nNumerator / nDenominator;
    // Without process variables the blend with equal parts is left out. With at least 3 components
    // and at most 5 parts it exists only when both numbers are equal: 3 and 3 give 10 - 1 = 9.
    // CreateMixturePoints must skip the same blend, or the counts disagree.
    if (!bProcessVars && AnDegree == AnNumMixVars)
        --n;
    return int32_t(n);
}

void CLatticePtAr::Initialize(int32_t AnNumMixVars, const std::vector<int32_t>& AanNumLevels,
                              const std::vector<int32_t>& AanLevelIndType, int32_t AnDegree)
{
    if (!VCHECK(!m_bInitialized, "CLatticePtAr::Initialize,1") ||
        !VCHECK(AnDegree >= 1 && AnDegree <= 5, "CLatticePtAr::Initialize,4"))
        return;
    // The degree must be known before BuildPoints, since the creation of the blends reads
    // m_nDegree.
    m_nDegree = AnDegree;
    const int32_t M = CalcNumMixturePoints(AnNumMixVars, AnDegree, !AanNumLevels.empty());
    if (M > 0 && BuildPoints("CLatticePtAr::Initialize", AnNumMixVars, AanNumLevels, AanLevelIndType, M))
        m_bInitialized = true;
}

int32_t CLatticePtAr::GetNumMixturePoints() const
{
    return CalcNumMixturePoints(GetNumMixVars(), m_nDegree, HasProcessVars());
}

// Enumerates all splits of the degree among the components, starting with everything in the first
// and ending with everything in the last. Degree 2 with three components gives 200, 110, 101, 020,
// 011, 002. Returns the number of points written, without the skipped ones.
int32_t CLatticePtAr::CreateMixturePoints(int32_t AnFirstPoint, int32_t AnSkipDivisor)
{
    const int32_t q = GetNumMixVars(), m = m_nDegree;
    if (q < 1 || m < 1)
        return 0;
    std::vector<int32_t> v(size_t(q), 0);
    v[0] = m;
    int32_t count = 0;
    for (;;) {
        bool bSkip = false;
        if (!HasProcessVars() && std::all_of(v.begin(), v.end(), [&](int32_t x) { return x == v[0]; }))
            bSkip = true;
        // When the degree is raised, blends whose parts are all multiples of the factor are
        // already in the array. Going from 2 to 4, the factor is 2: 220 is skipped as the former
        // 110, while 310 is new.
        if (AnSkipDivisor > 0 &&
            std::all_of(v.begin(), v.end(), [&](int32_t x) { return x % AnSkipDivisor == 0; }))
            bSkip = true;
        if (!bSkip) {
            CPtCoord* c = GetCoord(AnFirstPoint + count);
            if (!VCHECK(c != nullptr, "CLatticePtAr::CreateMixturePoints,1"))
                return count;
            std::vector<int32_t> levels(size_t(GetNumVars()), 0);
            std::copy(v.begin(), v.end(), levels.begin());
            c->SetValue(levels);
            ++count;
        }
        // The last entry is saved before it is overwritten. One part moves from the last nonzero
        // position before it to the next position, which also takes the saved parts: 101 becomes
        // 020. The sum therefore stays equal to the degree.
        const int32_t carry = v[size_t(q - 1)];
        int32_t i = q - 2;
        while (i >= 0 && v[size_t(i)] == 0)
            --i;
        if (i < 0)
            break;
        --v[size_t(i)];
        v[size_t(i + 1)] = carry + 1;
        for (int32_t j = i + 2; j < q; ++j)
            v[size_t(j)] = 0;
    }
    return count;
}

int32_t CLatticePtAr::GetNormalizedValue(std::vector<float>& arValues, int32_t AnPointNo) const
{
    const CPtCoord* c = GetCoord(AnPointNo);
    const int32_t q = GetNumMixVars(), nV = GetNumVars();
    // With no degree set there is nothing to divide by, so the values are left untouched.
    if (!VCHECK(c != nullptr, "CLatticePtAr::GetNormalizedValue,1") || m_nDegree < 1)
        return nV;
    if (arValues.size() < size_t(nV))
        arValues.resize(size_t(nV));
    std::vector<int32_t> levels;
    c->GetLevelValue(&levels);
    // A lattice code is a number of parts, so the proportion is code over degree: 3 parts at
    // degree 4 give 0.75.
    for (int32_t i = 0; i < nV; ++i)
        arValues[size_t(i)] = i < q ? float(levels[size_t(i)]) / float(m_nDegree) : float(levels[size_t(i)]);
    return nV;
}

std::string CLatticePtAr::GetLIN(int32_t AnPointNo) const
{
    const CPtCoord* c = GetCoord(AnPointNo);
    if (!VCHECK(c != nullptr, "CLatticePtAr::GetLIN,1"))
        return {};
    // The part counts go into the notation as they are, without the two-level translation of the
    // base class. The notation of a point therefore changes when the degree does.
    return c->GetValueString();
}

std::string CLatticePtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!CheckNameArgs("CLatticePtAr::GetSamName", AnPointNo, AnReplNo))
        return {};
    return NumberedSamName("Cube", GetNameNo(AnPointNo), AnReplNo);
}

void CLatticePtAr::DeleteMixVariable(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams)
{
    DeletePresentPoints(AnVarNo, ApanDeletedSams, 1);
}

// Refines the lattice in place: old points keep their numbers and replicates, and the missing
// blends are appended. The new degree must be a multiple of the old one, since otherwise the old
// proportions would not be whole parts.
void CLatticePtAr::IncreaseDegree(int32_t AnDegree, int32_t AnNumReplicates)
{
    if (!VCHECK(m_nDegree >= 1 && AnDegree >= m_nDegree && AnDegree % m_nDegree == 0,
                "CLatticePtAr::IncreaseDegree,1") ||
        !VCHECK(AnDegree <= 5, "CLatticePtAr::IncreaseDegree,1"))
        return;
    const int32_t factor = AnDegree / m_nDegree;
    if (factor == 1)
        return;
    m_nDegree = AnDegree;
    const int32_t q = GetNumMixVars();
    std::vector<int32_t> levels;
    for (int32_t p = 0; p < GetNumPoints(); ++p) {
        GetCoord(p)->GetLevelValue(&levels);
        // Scaling the codes keeps the proportions: 110 at degree 2 becomes 220 at degree 4, still
        // one half each.
        for (int32_t i = 0; i < q; ++i)
            levels[size_t(i)] *= factor;
        GetCoord(p)->SetValue(levels);
    }
    const int32_t nPrevNumPoints = GetNumPoints();
    // The new points are the full crossing at the new degree less those present, which presumes
    // that the old lattice is complete. Three components going from degree 1 to 2 without process
    // variables need 6 - 3 = 3 points.
    const int64_t nNumNewPts =
        int64_t(CalcNumMixturePoints(q, AnDegree, HasProcessVars())) * ProcLevelProduct() - nPrevNumPoints;
    if (!VCHECK(nNumNewPts >= 0 && nNumNewPts + nPrevNumPoints <= MAX_DESIGN_SAMPLES,
                "CLatticePtAr::IncreaseDegree,2"))
        return;
    AddPoints(int32_t(nNumNewPts));
    // New points receive replicates here only in a design without process variables.
    if (!HasProcessVars() && AnNumReplicates > 0)
        for (int32_t p = nPrevNumPoints; p < GetNumPoints(); ++p)
            AddReplicates(p, AnNumReplicates);
    // Passing the factor leaves out the blends that are already there, and the crossing starts at
    // the first new point so that the old ones are not overwritten.
    int32_t block = CreateMixturePoints(nPrevNumPoints, factor);
    for (int32_t j = q; j < GetNumVars(); ++j)
        block = AddProcVar(j, GetNumVarLevels(j), block, nPrevNumPoints);
    VCHECK_EXPR(block == nNumNewPts, "nNumCalculatedPts == nNumNewPts", "CLatticePtAr::IncreaseDegree,2");
}

bool CLatticePtAr::ParseSamName(const std::string& sName, int32_t* pnNumber, int32_t* pnReplIdx)
{
    return ParseMixtureSamName(sName, "Cube", pnNumber, pnReplIdx);
}
