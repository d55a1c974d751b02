/*
 * Builds the cube points of Plackett-Burman and Box-Behnken designs from fixed tables. A design
 * checks its variables in CreateFromScratch and hands over to CreateFactorial; InitPtArrays
 * installs the cube array and initializes it, which sizes the array and then calls CreateCube to
 * write the levels. The number of runs follows from the number of variables alone, so
 * CalcNumPoints and CreateCube must agree on it. Later changes to variables or levels are
 * reported, since the tables fit only the size they were chosen for.
 */
#include "design/ScreeningDsg.h"

#include "base/Assert.h"
#include "matrix/VarProps.h"
#include "sets/InteractionTermSet.h"

namespace {

// The three 9 by 9 blocks are tiled by CPlacBurmCubePtAr::CreateCube into the 27 by 27 part of the
// 28-run design, so each needs nine rows of nine signs.
const char* const kBlockA[9] = {"+-++++---", "++-+++---", "-+++++---", "---+-++++", "---++-+++",
                                "----+++++", "+++---+-+", "+++---++-", "+++----++"};
const char* const kBlockB[9] = {"-+---+--+", "--++--+--", "+---+--+-", "--+-+---+", "+----++--",
                                "-+-+---+-", "--+--+-+-", "+--+----+", "-+--+-+--"};
const char* const kBlockC[9] = {"++-+-++-+", "-++++-++-", "+-+-++-++", "+-+++-+-+", "++--++++-",
                                "-+++-+-++", "+-++-+++-", "++-++--++", "-++-+++-+"};

// One Box-Behnken design: each string names the variables that are varied together while the
// others stay at the centre.
struct SGroups {
    int32_t nVars;
    std::vector<const char*> groups;
    int32_t nCenter;
};

// Looked up by position as the number of variables minus MIN_BB_DVARS, so the entries must stay in
// ascending order without gaps.
const SGroups kBB[] = {
    {3, {"AB", "AC", "BC"}, 3},
    {4, {"AB", "AC", "AD", "BC", "BD", "CD"}, 3},
    {5, {"AB", "AC", "AD", "AE", "BC", "BD", "BE", "CD", "CE", "DE"}, 6},
    {6, {"ABD", "ACF", "ADE", "BCE", "BEF", "CDF"}, 6},
};

// Any character other than "+" counts as low.
int32_t Lvl(char c)
{
    return c == '+' ? LVL_2L_HIGH : LVL_2L_LOW;
}

} // namespace

// Gives the first run of a cyclic design as N - 1 signs. There is no row for 28, which is built
// from blocks instead; an unlisted N yields an empty string that CreateCube rejects by its length.
const char* PlackettBurmanRow(int32_t N)
{
    switch (N) {
    case 8:
        return "+++-+--";
    case 12:
        return "++-+++---+-";
    case 16:
        return "++++-+-++--+---";
    case 20:
        return "++--++++-+-+----++-";
    case 24:
        return "+++++-+-++--++--+-+----";
    case 32:
        return "----+-+-+++-++---+++++--++-+--+";
    case 36:
        return "-+-+++---+++++-+++--+----+-+-++--+-";
    default:
        return "";
    }
}

// --- CFixedCubePtAr ----------------------------------------------------------------------------------

void CFixedCubePtAr::Initialize(const std::vector<int32_t>& AanLevelIndType)
{
    // The flag allows one initialization until Reset clears it.
    if (!VCHECK(!m_bOwnInitialized, Tag("::Initialize(),1").c_str()))
        return;
    const int32_t n = int32_t(AanLevelIndType.size());
    CDsgPointArray::Initialize(std::vector<int32_t>(size_t(n), m_nLevels), AanLevelIndType,
                               ExpectedNumPoints(n));
    // Must follow the base initialization, because CreateCube reads the numbers of variables and
    // points and writes into existing coordinates.
    CreateCube();
    m_bOwnInitialized = true;
}

void CFixedCubePtAr::AddLevel(int32_t AnVarNo, int32_t AnLevel)
{
    // Accepted only while there are no points, as the fixed tables leave no room for an extra
    // level in a finished cube.
    if (!VCHECK(GetNumPoints() == 0, Tag("::AddLevel(),1").c_str()))
        return;
    CCubePtAr::AddLevel(AnVarNo, AnLevel);
}

void CFixedCubePtAr::DeleteVariable(int32_t AnVarNo)
{
    // The call is reported but still carried out by the base class, so the remaining points may no
    // longer match a tabulated design.
    VCHECK(false, Tag("::DeleteVariable(),1").c_str());
    CCubePtAr::DeleteVariable(AnVarNo);
}

void CFixedCubePtAr::Reset()
{
    CHomogenousPtAr::Reset();
    m_anPointNameNos.clear();
    m_bOwnInitialized = false;
}

bool CFixedCubePtAr::GetNextFullyVariedVarNo(int32_t* pnVarNo) const
{
    // Fixed runs do not come from stepping through variables one by one, so the question has no
    // answer here: -1 and false are returned. The pointer must not be null.
    VCHECK(false, Tag("::GetNextFullyVariedVarNo,1").c_str());
    *pnVarNo = -1;
    return false;
}

int32_t CFixedCubePtAr::GetLastFullyVariedVarNo() const
{
    VCHECK(false, Tag("::GetLastFullyVariedVarNo,1").c_str());
    return -1;
}

// --- CFixedRunsDsg -----------------------------------------------------------------------------------

template <class Cube, int32_t MinVars, int32_t MaxVars>
int64_t CFixedRunsDsg<Cube, MinVars, MaxVars>::PlannedNumSamples() const
{
    const int32_t n = CountDesignVars();
    // The limits are tested before CalcNumPoints is called, so an unsuitable number of variables
    // gives -1 without raising its checks.
    if (n < MinVars || n > MaxVars || GetNumReplicates() < 1)
        return -1;
    // Counts cube runs only; centre and reference samples are not included. Eleven Plackett-Burman
    // variables with 2 replicates give 12 * 2 = 24. The product is formed in 64 bits.
    return int64_t(Cube::CalcNumPoints(n)) * GetNumReplicates();
}

template <class Cube, int32_t MinVars, int32_t MaxVars>
void CFixedRunsDsg<Cube, MinVars, MaxVars>::InitPtArrays()
{
    std::vector<int32_t> types;
    // A null result from InstallCube leaves nothing to initialize; otherwise the types it filled
    // in tell the cube how many variables it has.
    if (Cube* p = this->template InstallCube<Cube>(Tag("::InitPtArrays,1").c_str(), types))
        p->Initialize(types);
}

template <class Cube, int32_t MinVars, int32_t MaxVars>
void CFixedRunsDsg<Cube, MinVars, MaxVars>::AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel)
{
    VCHECK(false, Tag("::AddLevelPtAr(),1").c_str());
    CFullFactDsg::AddLevelPtAr(AnVarNo, AnLevel);
}

template <class Cube, int32_t MinVars, int32_t MaxVars>
void CFixedRunsDsg<Cube, MinVars, MaxVars>::DeleteVariablePtAr(int32_t AnVarNo)
{
    VCHECK(false, Tag("::DeleteVariablePtAr(),1").c_str());
    CFullFactDsg::DeleteVariablePtAr(AnVarNo);
}

// The member templates are defined in this source file, so other sources can link only to the
// instantiations listed here. A new cube type or other limits need their own line.
template class CFixedRunsDsg<CPlacBurmCubePtAr, MIN_PB_DVARS, MAX_PB_DVARS>;
template class CFixedRunsDsg<CBoxBehnkenCubePtAr, MIN_BB_DVARS, MAX_BB_DVARS>;

// --- CPlacBurmCubePtAr -------------------------------------------------------------------------------

int32_t CPlacBurmCubePtAr::CalcNumPoints(int32_t AnNumVars)
{
    if (!VCHECK(AnNumVars >= MIN_PB_DVARS, "CPlacBurmCubePtAr::CalcNumPoints,1") ||
        !VCHECK(AnNumVars <= MAX_PB_DVARS, "CPlacBurmCubePtAr::CalcNumPoints,2"))
        return 0;
    // Rounds up to the next multiple of 4 strictly above the number of variables, as N runs carry
    // at most N - 1 of them: 11 gives 12, but 12 gives 16.
    return (AnNumVars / 4) * 4 + 4;
}

void CPlacBurmCubePtAr::CreateCube()
{
    const int32_t nNumVars = GetNumVars(), N = GetNumPoints();
    // Only the smallest fitting design is accepted; 12 runs go with 8 to 11 variables. Columns
    // beyond the number of variables are simply left out.
    if (!VCHECK(nNumVars >= N - 4, "CPlacBurmCubePtAr::CreateCube,1") ||
        !VCHECK(nNumVars < N, "CPlacBurmCubePtAr::CreateCube,2"))
        return;
    std::vector<int32_t> run(size_t(nNumVars), LVL_2L_LOW);
    if (N == 28) {
        const char* const* blocks[3] = {kBlockA, kBlockB, kBlockC};
        for (int32_t i = 0; i < 27; ++i) {
            const int32_t g = i / 9, row = i % 9;
            for (int32_t j = 0; j < nNumVars; ++j) {
                // Each band of nine runs starts one block further on: A B C, then B C A, then C A
                // B. For run 20 and variable 10, g is 2 and row is 2, so b = (1 + 2) % 3 = 0 and
                // the sign is kBlockA[2][1].
                const int32_t b = (j / 9 + g) % 3;
                run[size_t(j)] = Lvl(blocks[b][row][j % 9]);
            }
            m_paCoords[size_t(i)]->SetValue(run);
        }
    } else {
        const std::string r = PlackettBurmanRow(N);
        if (!VCHECK(int32_t(r.size()) == N - 1, "CPlacBurmCubePtAr::CreateCube,3"))
            return;
        for (int32_t i = 0; i < N - 1; ++i) {
            // Run i is the first row rotated right by i places. With N = 12, variable 0 of run 1
            // takes sign (0 - 1 + 11) % 11 = 10, the last one. Adding N - 1 keeps the index from
            // going negative.
            for (int32_t j = 0; j < nNumVars; ++j)
                run[size_t(j)] = Lvl(r[size_t((j - i + N - 1) % (N - 1))]);
            m_paCoords[size_t(i)]->SetValue(run);
        }
    }
    // Both branches fill runs 0 to N - 2; the closing run has all variables low.
    m_paCoords[size_t(N - 1)]->SetValue(std::vector<int32_t>(size_t(nNumVars), LVL_2L_LOW));
}

// --- CPlacBurmDsg ------------------------------------------------------------------------------------

bool CPlacBurmDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                     const std::vector<std::string>& AasVarNames,
                                     const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                     int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                     int32_t AnNumReplicates)
{
    // Only designed variables must have two levels; the others pass unchecked. The test comes
    // before CreateFactorial, so a refused list creates nothing.
    for (const auto& p : ArlVarProps)
        if (p->GetVarType() == VAR_DESIGNED &&
            !VCHECK(p->GetVarLevelType() == VL_TWO_LEVEL, "CPlacBurmDsg::CreateFromScratch,1"))
            return false;
    return CreateFactorial(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps, AnNumCenterSamples,
                           ArlRefPoints, AnNumReplicates);
}

// Adds no terms to the set; it only checks that the set matches the design.
void CPlacBurmDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    VCHECK(ApInteractions != nullptr, "CPlacBurmDsg::GetAllowedInteractions,1");
    // The first check does not return, so null is tested again here before the set is used.
    VCHECK(!ApInteractions || ApInteractions->GetNumMainVars() == CountDesignVars(),
           "CPlacBurmDsg::GetAllowedInteractions,2");
}

// --- CBoxBehnkenCubePtAr -------------------------------------------------------------------------------

int32_t CBoxBehnkenCubePtAr::CalcNumPoints(int32_t AnNumVars)
{
    if (!VCHECK(AnNumVars >= MIN_BB_DVARS, "CBoxBehnkenCubePtAr::CalcNumPoints,1") ||
        !VCHECK(AnNumVars <= MAX_BB_DVARS, "CBoxBehnkenCubePtAr::CalcNumPoints,2"))
        return 0;
    int32_t n = 0;
    // A group of k variables contributes 2^k runs. Four variables have six pairs, 6 * 4 = 24; six
    // variables have six triples, 6 * 8 = 48. Centre samples are counted separately by
    // CalcNumCenterSamples.
    for (const char* g : kBB[AnNumVars - MIN_BB_DVARS].groups)
        n += 1 << std::char_traits<char>::length(g);
    return n;
}

int32_t CBoxBehnkenCubePtAr::CalcNumCenterSamples(int32_t AnNumVars)
{
    if (!VCHECK(AnNumVars >= MIN_BB_DVARS, "CBoxBehnkenCubePtAr::CalcNumCenterSamples,1") ||
        !VCHECK(AnNumVars <= MAX_BB_DVARS, "CBoxBehnkenCubePtAr::CalcNumCenterSamples,2"))
        return 0;
    return kBB[AnNumVars - MIN_BB_DVARS].nCenter;
}

void CBoxBehnkenCubePtAr::CreateCube()
{
    const int32_t n = GetNumVars();
    if (n < MIN_BB_DVARS || n > MAX_BB_DVARS)
        return;
    const CVarWord AllVars(0, n - 1);
    CLevelArray levels(size_t(n), 0);
    const std::vector<int32_t> twoLevels(size_t(n), 2);
    // Runs on across the groups, so each group's points follow those of the one before.
    int32_t p = 0;
    for (const char* g : kBB[n - MIN_BB_DVARS].groups) {
        const CVarWord GenVars(g);
        if (!VCHECK(AllVars.HasVariables(GenVars), "CBoxBehnkenCubePtAr::CreateCube,1"))
            return;
        // The order matters: everything goes to the centre first, then the group's own variables
        // are pulled down to low. The other way round would wipe out the group's start.
        levels.SetAtLevel(AllVars, LVL_2L_CENTER);
        levels.SetAtLevel(GenVars, LVL_2L_LOW);
        // The group starts at its all-low combination, which is also the stop condition, so the
        // test has to come after the first step. For "AB" with three variables this writes four
        // points, all with C at the centre.
        do {
            if (!VCHECK(p < GetNumPoints(), "CBoxBehnkenCubePtAr::CreateCube,2"))
                return;
            m_paCoords[size_t(p)]->SetValue(levels);
            levels.IncrementLevels(twoLevels, GenVars);
            ++p;
        } while (!levels.IsZero(GenVars));
    }
}

// --- CBoxBehnkenDsg ------------------------------------------------------------------------------------

bool CBoxBehnkenDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                       const std::vector<std::string>& AasVarNames,
                                       const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                       int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                       int32_t AnNumReplicates)
{
    for (const auto& p : ArlVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        // Besides two levels, the variables must be continuous, because CreateCube also places
        // them at the centre between low and high.
        if (!VCHECK(p->GetVarLevelType() == VL_TWO_LEVEL, "CBoxBehnkenDsg::CreateFromScratch,1") ||
            !VCHECK(p->GetDataType() == DT_CONTINUOUS, "CBoxBehnkenDsg::CreateFromScratch,2"))
            return false;
    }
    return CreateFactorial(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps, AnNumCenterSamples,
                           ArlRefPoints, AnNumReplicates);
}

void CBoxBehnkenDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    if (!VCHECK(ApInteractions != nullptr, "CBoxBehnkenDsg::GetAllowedInteractions,1") ||
        !VCHECK(ApInteractions->GetNumMainVars() == CountDesignVars(),
                "CBoxBehnkenDsg::GetAllowedInteractions,2"))
        return;
    // With low, centre and high all present, curvature can be modelled, so squares are offered
    // along with the cross terms. AddSquareTerm is given variable numbers counted from 1.
    ApInteractions->AddAllCrossTerms();
    for (int32_t i = 1; i <= CountDesignVars(); ++i)
        ApInteractions->AddSquareTerm(i);
}
