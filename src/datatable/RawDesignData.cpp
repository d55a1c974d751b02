// The designed data table: members, image in both layouts, counters, constraint texts, object
// information and the conversions that turn level indices into values.

#include "datatable/RawDesignData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/InteractionArray.h"
#include "numeric/MathUtils.h"
#include "numeric/Text.h"
#include "sets/InteractionTermSet.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Offsets of the current layout; the fields from OFF_RANDOPTION to OFF_PREDEFFLAG lie 4536 bytes
// earlier in files below format 14.
constexpr size_t OFF_CUBE = 768, OFF_STAR = 772, OFF_REPL = 776, OFF_CENTER = 780, OFF_DESVAR1 = 784,
                 OFF_DESVAR2 = 788, OFF_NONDESVAR = 792, OFF_RESINFO = 796, OFF_GENERATORS = 800,
                 OFF_CONFPATTERN = 816, OFF_REFPOINTS = 832, OFF_REDUCTION = 848, OFF_RESOLUTION = 852,
                 OFF_SEQUENCE = 856, OFF_RANDSET = 872, OFF_RANDOPTION = 6008, OFF_MIXVARS = 6012,
                 OFF_TERMS = 6020, OFF_LATTICE = 6036, OFF_CENTROID = 6040, OFF_ENDPTS = 6044,
                 OFF_AXIALPTS = 6048, OFF_MIXVALUE = 6052, OFF_MIXOPTION = 6056, OFF_CONDNUMBER = 6060,
                 OFF_IMPORT = 6064, OFF_CONSTRAINTS = 6068, OFF_PREDEFFLAG = 6344, OFF_MLCONSTR1 = 6348,
                 OFF_MLCONSTR2 = 6352, OFF_FIRSTMLCONSTR2 = 6356, OFF_DESIGNSETTING = 6360;

// An empty array adds nothing, any other one adds 16 bytes plus 4 for each element: 3 elements
// count 28 bytes. GetChunkSize uses it for the view sequence and for the interaction terms.
int32_t LongArrayChunkSize(size_t n)
{
    return n == 0 ? 0 : static_cast<int32_t>(16 + 4 * n);
}

} // namespace

// --- construction --------------------------------------------------------------------------------

CRawDesignData::CRawDesignData() = default;

// Starts from default values and lets operator= do the copying, so there is a single list of
// members to maintain. A new member that operator= leaves out keeps its default in a copy.
CRawDesignData::CRawDesignData(const CRawDesignData& src) : CRawData(), CDesignBookkeeping()
{
    *this = src;
}

CRawDesignData::~CRawDesignData() = default;

// m_nShapeDepth and m_nMLNameIdx are left out of the assignments below: they are working state of
// a running operation or text build, not part of the design.
CRawDesignData& CRawDesignData::operator=(const CRawDesignData& src)
{
    if (this == &src)
        return *this;
    // Copies first; the table changes only when all of them exist.
    CDesignBookkeeping bookkeeping(src);
    std::vector<int32_t> sequence = src.m_anSamViewSequence;
    CSet randomizeSet(src.m_RandomizeSet);
    CVarInteractions interactions(src.m_VarInteractions);
    CMatrix constraints(src.m_MLConstraints);
    // Every set, the predefined ones too, in the source's order: a copy saves the same bytes.
    auto copySets = [](const CSetList& list) {
        // Each entry is dereferenced, so the set lists must not hold null pointers. The target
        // gets sets of its own and shares none with the source.
        CSetList out;
        for (const auto& s : list)
            out.push_back(std::make_unique<CSet>(*s));
        return out;
    };
    CSetList samSets = copySets(src.m_plSamSets), varSets = copySets(src.m_plVarSets);

    // The base assignment has to come before the set lists and default set numbers are stored.
    // Whatever it leaves in those members is then replaced by the copies made above.
    CRawData::operator=(src);
    m_plSamSets = std::move(samSets);
    m_plVarSets = std::move(varSets);
    m_nDefSamSet = src.m_nDefSamSet;
    m_nDefXVarSet = src.m_nDefXVarSet;
    m_nDefYVarSet = src.m_nDefYVarSet;
    CDesignBookkeeping::operator=(std::move(bookkeeping));
    m_anSamViewSequence = std::move(sequence);
    m_RandomizeSet = std::move(randomizeSet);
    m_nRandomizeOption = src.m_nRandomizeOption;
    m_nNumMixVars = src.m_nNumMixVars;
    m_VarInteractions = std::move(interactions);
    m_nLatticeDegree = src.m_nLatticeDegree;
    m_nCentroidOrder = src.m_nCentroidOrder;
    m_bEndPts = src.m_bEndPts;
    m_bAxialPts = src.m_bAxialPts;
    m_fMixValue = src.m_fMixValue;
    m_nMixOption = src.m_nMixOption;
    m_fCondNumber = src.m_fCondNumber;
    m_bImportFlag = src.m_bImportFlag;
    m_MLConstraints = constraints;
    m_bPredefinedSetsFlag = src.m_bPredefinedSetsFlag;
    m_nNumMLConstr1 = src.m_nNumMLConstr1;
    m_nNumMLConstr2 = src.m_nNumMLConstr2;
    m_nFirstMLConstr2 = src.m_nFirstMLConstr2;
    m_bNoMLConstrGroups = src.m_bNoMLConstrGroups;
    m_nDesignSetting = src.m_nDesignSetting;
    return *this;
}

void CRawDesignData::Initialize()
{
    CRawData::Initialize();
    m_RandomizeSet.Initialize();
    m_MLConstraints.Initialize();
    // Set after the matrix has been initialized. PostLoadFromFile asks for the same storage again
    // for a matrix that came from a file.
    m_MLConstraints.SetDataStorage(MDS_MEMORY);
}

bool CRawDesignData::IsFileTypeAccepted(int32_t nFileTypeCode) const
{
    // Two inclusive ranges of codes, so the result depends on the numeric order of the FTC_
    // constants. A code between the two ranges is refused, and a new design type has to fall
    // inside one of them to be accepted.
    return (nFileTypeCode >= FTC_DATA_DES_FRACFACTORIAL && nFileTypeCode <= FTC_DATA_DES_DOPTIMAL) ||
           (nFileTypeCode >= FTC_DATA_DES_LATTICE && nFileTypeCode <= FTC_DATA_DES_DOPTMIXTURE);
}

// --- image ---------------------------------------------------------------------------------------

int64_t CRawDesignData::GetChunkSize(bool bOwnRecord) const
{
    // The own record counts only when the caller asks for it. The base part, the randomize set and
    // the constraint matrix are asked with false because their fixed parts lie inside this record;
    // they add just what they store outside it.
    int64_t n = bOwnRecord ? STRUCT_SIZE : 0;
    n += CRawData::GetChunkSize(false);
    n += m_RandomizeSet.GetChunkSize(false);
    n += GetListChunkSize(m_plGenerators) + GetListChunkSize(m_plConfPattern) +
         GetListChunkSize(m_plRefPoints);
    n += LongArrayChunkSize(m_anSamViewSequence.size());
    n += LongArrayChunkSize(m_VarInteractions.GetTermArray().size());
    n += m_MLConstraints.GetChunkSize(false);
    return n;
}

// Writes the current layout whatever format the table was loaded from. Fixed fields go straight
// into the record, while arrays and lists go through the queue and leave a head at their offset.
void CRawDesignData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CRawDesignData::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CRawDesignData::MakeChunk-2"))
        return;
    // A caller that brings no record gets a zeroed one back through AppChunk. A caller that embeds
    // this object passes a pointer into its own record, which is then filled in place.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    // The base class fills the front of the same record; the fields written here begin at
    // OFF_CUBE. AppChunk already points to a record at this stage.
    CRawData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    CSAQueue& q = *ApSAQueue;
    rec::PutI32(p, OFF_CUBE, m_nNumCubeSam);
    rec::PutI32(p, OFF_STAR, m_nNumStarSam);
    rec::PutI32(p, OFF_REPL, m_nNumReplicates);
    rec::PutI32(p, OFF_CENTER, m_nNumCenterSam);
    rec::PutI32(p, OFF_DESVAR1, m_nNumDesignVar1);
    rec::PutI32(p, OFF_DESVAR2, m_nNumDesignVar2);
    rec::PutI32(p, OFF_MLCONSTR1, m_nNumMLConstr1);
    rec::PutI32(p, OFF_MLCONSTR2, m_nNumMLConstr2);
    rec::PutI32(p, OFF_FIRSTMLCONSTR2, m_nFirstMLConstr2);
    rec::PutI32(p, OFF_NONDESVAR, m_nNumNonDesignVar);
    rec::PutI32(p, OFF_RESINFO, m_nResInfoValue);
    rec::PutI32(p, OFF_REDUCTION, m_nReduction);
    rec::PutI32(p, OFF_RESOLUTION, m_nResolution);
    rec::PutI32(p, OFF_DESIGNSETTING, m_nDesignSetting);
    // The set is written in place at its offset. MakeChunk takes the address of a pointer, so a
    // local one is used and p stays at the start of the record for the fields that follow.
    uint8_t* pSet = p + OFF_RANDSET;
    m_RandomizeSet.MakeChunk(&pSet, ApSAQueue);
    rec::PutI32(p, OFF_RANDOPTION, m_nRandomizeOption);
    rec::PutI32(p, OFF_MIXVARS, m_nNumMixVars);
    SaveLongArrayHead(q, p, OFF_TERMS, m_VarInteractions.GetTermArray());
    rec::PutI32(p, OFF_LATTICE, m_nLatticeDegree);
    rec::PutI32(p, OFF_CENTROID, m_nCentroidOrder);
    rec::PutI32(p, OFF_ENDPTS, m_bEndPts ? 1 : 0);
    rec::PutI32(p, OFF_AXIALPTS, m_bAxialPts ? 1 : 0);
    rec::PutF32(p, OFF_MIXVALUE, m_fMixValue);
    rec::PutI32(p, OFF_MIXOPTION, m_nMixOption);
    rec::PutF32(p, OFF_CONDNUMBER, m_fCondNumber);
    rec::PutI32(p, OFF_IMPORT, m_bImportFlag ? 1 : 0);
    uint8_t* pMatrix = p + OFF_CONSTRAINTS;
    m_MLConstraints.MakeChunk(&pMatrix, ApSAQueue);
    rec::PutI32(p, OFF_PREDEFFLAG, m_bPredefinedSetsFlag ? 1 : 0);
    // UseChunk takes the parts that go through the queue in the same order as they are saved here:
    // set, terms, constraints, generators, confounding pattern, reference points, sequence. Change
    // both methods together.
    SaveListHead(q, p, OFF_GENERATORS, SID_GENERATOR, m_plGenerators, CGenerator::STRUCT_SIZE);
    SaveListHead(q, p, OFF_CONFPATTERN, SID_CONFPATTERN, m_plConfPattern, CConfPattern::STRUCT_SIZE);
    SaveListHead(q, p, OFF_REFPOINTS, SID_REFPOINT, m_plRefPoints, CRefPoint::STRUCT_SIZE);
    SaveLongArrayHead(q, p, OFF_SEQUENCE, m_anSamViewSequence);
}

// Reads every layout the format number allows. A field that the format does not have is either
// left as it was in the object or set explicitly, as noted at the branches below.
void CRawDesignData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CRawDesignData::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CRawDesignData::UseChunk-2"))
        return;
    CRawData::UseChunk(ApChunk, ApSAQueue);
    CSAQueue& q = *ApSAQueue;
    const int32_t f = q.GetFormatNumber();
    // Distance to subtract from the offsets that moved. In the older layout the randomize option
    // is read at 6008 - 4536 = 1472 and the predefined sets flag at 6344 - 4536 = 1808. Offsets
    // before OFF_RANDOPTION are the same in both layouts and take no shift.
    const size_t d = Shift(f);
    m_nNumCubeSam = rec::GetI32(ApChunk, OFF_CUBE);
    m_nNumStarSam = rec::GetI32(ApChunk, OFF_STAR);
    m_nNumReplicates = rec::GetI32(ApChunk, OFF_REPL);
    m_nNumCenterSam = rec::GetI32(ApChunk, OFF_CENTER);
    m_nNumDesignVar1 = rec::GetI32(ApChunk, OFF_DESVAR1);
    m_nNumDesignVar2 = rec::GetI32(ApChunk, OFF_DESVAR2);
    m_nNumNonDesignVar = rec::GetI32(ApChunk, OFF_NONDESVAR);
    m_nResInfoValue = rec::GetI32(ApChunk, OFF_RESINFO);
    m_nReduction = rec::GetI32(ApChunk, OFF_REDUCTION);
    m_nResolution = rec::GetI32(ApChunk, OFF_RESOLUTION);
    // The set starts at the same offset in both layouts. What follows it moves, because the older
    // layout leaves 600 bytes for it (872 to 1472) and the current one 5136 (872 to 6008).
    m_RandomizeSet.UseChunk(ApChunk + OFF_RANDSET, ApSAQueue);
    m_nRandomizeOption = rec::GetI32(ApChunk, OFF_RANDOPTION - d);
    // Images below format 10 have none of the mixture, condition number and constraint fields. The
    // members then keep the values they had before the load.
    if (f >= 10) {
        m_nNumMixVars = rec::GetI32(ApChunk, OFF_MIXVARS - d);
        m_VarInteractions.RemoveAll();
        LoadLongArrayHead(q, ApChunk, OFF_TERMS - d, m_VarInteractions.GetTermArray());
        m_nLatticeDegree = rec::GetI32(ApChunk, OFF_LATTICE - d);
        m_nCentroidOrder = rec::GetI32(ApChunk, OFF_CENTROID - d);
        m_bEndPts = rec::GetI32(ApChunk, OFF_ENDPTS - d) != 0;
        m_bAxialPts = rec::GetI32(ApChunk, OFF_AXIALPTS - d) != 0;
        m_fMixValue = rec::GetF32(ApChunk, OFF_MIXVALUE - d);
        m_nMixOption = rec::GetI32(ApChunk, OFF_MIXOPTION - d);
        m_fCondNumber = rec::GetF32(ApChunk, OFF_CONDNUMBER - d);
        m_bImportFlag = rec::GetI32(ApChunk, OFF_IMPORT - d) != 0;
        m_MLConstraints.UseChunk(ApChunk + OFF_CONSTRAINTS - d, ApSAQueue);
        // The constraint counts and the design setting lie behind OFF_PREDEFFLAG and exist in the
        // current layout alone, so they are read without a shift.
        if (f >= FIRST_CURRENT_IMAGE_FORMAT) {
            m_nNumMLConstr1 = rec::GetI32(ApChunk, OFF_MLCONSTR1);
            m_nNumMLConstr2 = rec::GetI32(ApChunk, OFF_MLCONSTR2);
            m_nFirstMLConstr2 = rec::GetI32(ApChunk, OFF_FIRSTMLCONSTR2);
            m_bNoMLConstrGroups = false;
            m_nDesignSetting = rec::GetI32(ApChunk, OFF_DESIGNSETTING);
        } else {
            // Older images say nothing about constraint groups. The counts become zero and
            // m_bNoMLConstrGroups tells that case apart from a stored count of zero. The flag
            // itself is not written by MakeChunk; it follows from the format number.
            m_nNumMLConstr1 = m_nNumMLConstr2 = m_nFirstMLConstr2 = 0;
            m_nDesignSetting = 0;
            m_bNoMLConstrGroups = true;
        }
    }
    // This field came one format later than the block above, so an image of format 10 leaves the
    // flag unchanged.
    if (f >= 11)
        m_bPredefinedSetsFlag = rec::GetI32(ApChunk, OFF_PREDEFFLAG - d) != 0;
    LoadListHead(q, ApChunk, OFF_GENERATORS, m_plGenerators);
    LoadListHead(q, ApChunk, OFF_CONFPATTERN, m_plConfPattern);
    LoadListHead(q, ApChunk, OFF_REFPOINTS, m_plRefPoints);
    LoadLongArrayHead(q, ApChunk, OFF_SEQUENCE, m_anSamViewSequence);
}

// Later code trusts the counters and the view sequence as they are, so they are checked against
// the real number of samples and variables before the base class does its own work after loading.
void CRawDesignData::PostLoadFromFile(const std::string& sFileName)
{
    // What came from the file must describe the table that came with it.
    const int64_t nSams = GetNumSam(), nVars = GetNumVar();
    bool ok = m_nNumCubeSam >= 0 && m_nNumStarSam >= 0 && m_nNumCenterSam >= 0 && m_nNumReplicates >= 0 &&
              m_nNumDesignVar1 >= 0 && m_nNumDesignVar2 >= 0 && m_nNumNonDesignVar >= 0 && m_nNumMixVars >= 0;
    // The sums are formed in 64 bits. Two counters of 2,000,000,000 would overflow a 32-bit sum,
    // which could then come out negative and pass the comparison; here they give 4,000,000,000 and
    // are rejected.
    ok = ok && int64_t(m_nNumCubeSam) + m_nNumStarSam + m_nNumCenterSam <= nSams;
    ok = ok && int64_t(m_nNumDesignVar1) + m_nNumDesignVar2 + m_nNumNonDesignVar <= nVars;
    ok = ok && m_nNumMixVars <= nVars && int64_t(m_anSamViewSequence.size()) <= nSams;
    // Sample numbers in the sequence start at 1. With 8 samples, 0 and 9 are both rejected. An
    // empty sequence passes.
    for (int32_t n : m_anSamViewSequence)
        ok = ok && n >= 1 && n <= nSams;
    if (!ok)
        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    CRawData::PostLoadFromFile(sFileName);
    m_MLConstraints.SetDataStorage(MDS_MEMORY);
}

// --- counters ---------------------------------------------------------------------------------------

void CRawDesignData::Count(const CVarProps& p, int32_t w)
{
    // The weight w is 1 when a record comes and -1 when it goes. A designed variable whose kind is
    // neither 1 nor 2 changes no counter, so the three counters can add up to less than the number
    // of variables.
    if (p.GetVarType() != VAR_DESIGNED)
        m_nNumNonDesignVar += w;
    else if (p.GetDesignVarKind() == 1)
        m_nNumDesignVar1 += w;
    else if (p.GetDesignVarKind() == 2)
        m_nNumDesignVar2 += w;
}

void CRawDesignData::Count(const CSamProps& p, int32_t w)
{
    // Cube, vertex, centroid and interior points share one counter. Types without a case, such as
    // DPT_NONDESIGN, count nowhere. The adding and the removing of a sample must see the same
    // type, or the counters drift.
    switch (p.GetSampleType()) {
    case DPT_CUBE:
    case DPT_VERTEX:
    case DPT_CENTROID:
    case DPT_INTERIOR:
        m_nNumCubeSam += w;
        break;
    case DPT_STAR:
        m_nNumStarSam += w;
        break;
    case DPT_CENTER:
        m_nNumCenterSam += w;
        break;
    default:
        break;
    }
}

// Rebuilds the counters from the property lists instead of adjusting them, so it also repairs the
// effect of direct changes to the properties. The number of replicates is not derived from the
// samples and stays untouched.
void CRawDesignData::RecountVectors()
{
    CRawData::RecountVectors();
    m_nNumNonDesignVar = m_nNumDesignVar1 = m_nNumDesignVar2 = 0;
    for (const auto& p : m_plVarProps)
        Count(*p, 1);
    m_nNumCubeSam = m_nNumStarSam = m_nNumCenterSam = 0;
    for (const auto& p : m_plSamProps)
        Count(*p, 1);
}

// --- shape operations ----------------------------------------------------------------------------------
// Each counts the records that actually came or went, so a refused base operation changes no counter.
// A two-way operation may call another one (DeleteVar calls DeleteVars): only the outermost counts.

struct CRawDesignData::SShapeScope {
    // The depth belongs to the table, so nested calls on the same table see each other. DeleteVar
    // raises it to 1; if the base then calls DeleteVars, that scope raises it to 2 and does not
    // count. Without this the removed variable would be subtracted twice.
    explicit SShapeScope(CRawDesignData& t) : r(t.m_nShapeDepth) { ++r; }
    // The destructor restores the depth even when the operation throws. It also brings the depth
    // back to 1 after a nested call, so the outer scope can still recognize itself once op has
    // returned.
    ~SShapeScope() { --r; }
    bool IsOuter() const { return r == 1; }
    int32_t& r;
};

// Runs op and counts by how much the list grew, with first as the index of the first new record.
// The new records must stand together from there. Inserting 2 variables before number 3 gives
// first = 2, and entries 2 and 3 are counted.
template <class List, class Op>
void CRawDesignData::AddCounted(const List& list, int32_t first, Op op)
{
    SShapeScope scope(*this);
    const int32_t before = static_cast<int32_t>(list.size());
    op();
    const int32_t added = static_cast<int32_t>(list.size()) - before;
    for (int32_t i = 0; i < added; ++i)
        if (scope.IsOuter())
            Count(*list[size_t(first + i)], 1);
}

// The records that will go are picked by number: with start 1 and the set {2, 4}, entries 1 and 3
// are taken. Members of the set that lie outside the list are ignored.
template <class List, class Op>
void CRawDesignData::DeleteCounted(const List& list, int32_t start, const CSet& rOut, Op op)
{
    SShapeScope scope(*this);
    const int32_t before = static_cast<int32_t>(list.size());
    // Holds copies, not pointers, because the properties have to be read after op has removed the
    // originals from the list.
    std::vector<typename List::value_type::element_type> gone;
    for (int32_t i = 0; i < before; ++i)
        if (rOut.HasMember(start + i))
            gone.push_back(*list[size_t(i)]);
    op();
    // An unchanged length means that the operation was refused or had nothing to delete, so the
    // copies are dropped without counting. Any change of length is taken to mean that all picked
    // records went.
    if (static_cast<int32_t>(list.size()) == before)
        return;
    for (const auto& p : gone)
        if (scope.IsOuter())
            Count(p, -1);
}

// Works like DeleteCounted for one record, given by its index from 0. The result tells the caller
// whether the record really went, so that DeleteVar can tie further updates to it.
template <class List, class Op>
bool CRawDesignData::DeleteOneCounted(const List& list, int32_t idx, Op op)
{
    SShapeScope scope(*this);
    const int32_t before = static_cast<int32_t>(list.size());
    if (idx < 0 || idx >= before)
        return false;
    const typename List::value_type::element_type gone(*list[size_t(idx)]);
    op();
    if (static_cast<int32_t>(list.size()) == before)
        return false;
    if (scope.IsOuter())
        Count(gone, -1);
    return true;
}

// An update can change the type that decides the counter, so the record is taken out with its old
// properties and put back with the new ones. If op refuses, the two steps cancel out.
template <class List, class Op>
void CRawDesignData::UpdateCounted(const List& list, size_t idx, Op op)
{
    SShapeScope scope(*this);
    if (idx >= list.size())
        return;
    if (scope.IsOuter())
        Count(*list[idx], -1);
    op();
    // The entry is looked up again rather than kept in a reference from before, since op may have
    // put another object in its place. The index must still be valid, so op may not shorten the
    // list.
    if (scope.IsOuter())
        Count(*list[idx], 1);
}

void CRawDesignData::ExpandWidth(int32_t nNumVars, const CVarProps& rTemplate, const char* sVarName)
{
    // GetNumVar() is evaluated before the lambda runs, so it is the old width and thereby the
    // index of the first appended variable. ExpandHeight relies on the same with the samples.
    AddCounted(m_plVarProps, GetNumVar(), [&] { CRawData::ExpandWidth(nNumVars, rTemplate, sVarName); });
}

void CRawDesignData::ExpandHeight(int32_t nNumSams, const CSamProps& rTemplate, const char* sSamName)
{
    AddCounted(m_plSamProps, GetNumSam(), [&] { CRawData::ExpandHeight(nNumSams, rTemplate, sSamName); });
}

void CRawDesignData::InsertVars(int32_t a, std::unique_ptr<CVarProps> pVarProps, const char* sVarName,
                                const float* pfValues, int32_t nNumNewVars)
{
    // The position a counts from 1, the list from 0. The lambda moves pVarProps on to the base
    // class, so it can be run just once.
    AddCounted(m_plVarProps, a - 1,
               [&] { CRawData::InsertVars(a, std::move(pVarProps), sVarName, pfValues, nNumNewVars); });
}

void CRawDesignData::InsertSams(int32_t a, std::unique_ptr<CSamProps> pSamProps, const char* sSamName,
                                const float* pfValues, int32_t nNumNewSams)
{
    AddCounted(m_plSamProps, a - 1,
               [&] { CRawData::InsertSams(a, std::move(pSamProps), sSamName, pfValues, nNumNewSams); });
}

void CRawDesignData::DeleteVar(int32_t n)
{
    const CMatrix* m = GetRawDataMatrix();
    if (!m ||
        !VCHECK_EXPR(n >= m->GetStartCol(), "nVarNo >= pMatrix->GetStartCol()",
                     "CRawDesignData::DeleteVar-2") ||
        !VCHECK_EXPR(n <= m->GetEndCol(), "nVarNo <= pMatrix->GetEndCol()", "CRawDesignData::DeleteVar-3"))
        return;
    // The interaction terms are adjusted after the variable is really gone; a refused deletion
    // must leave them as they are. RemoveShift takes the variable number, not the list index.
    if (DeleteOneCounted(m_plVarProps, n - m->GetStartCol(), [&] { CRawData::DeleteVar(n); }) &&
        !m_VarInteractions.IsEmpty())
        m_VarInteractions.RemoveShift(n);
}

void CRawDesignData::DeleteVars(const CSet& rVars)
{
    // Maps list positions to variable numbers. Without a matrix the numbering is taken to start at
    // 1.
    const int32_t start = GetRawDataMatrix() ? GetRawDataMatrix()->GetStartCol() : 1;
    DeleteCounted(m_plVarProps, start, rVars, [&] { CRawData::DeleteVars(rVars); });
}

void CRawDesignData::DeleteSam(int32_t n)
{
    const CMatrix* m = GetRawDataMatrix();
    if (!m ||
        !VCHECK_EXPR(n >= m->GetStartRow(), "nSamNo >= pMatrix->GetStartRow()",
                     "CRawDesignData::DeleteSam-2") ||
        !VCHECK_EXPR(n <= m->GetEndRow(), "nSamNo <= pMatrix->GetEndRow()", "CRawDesignData::DeleteSam-3"))
        return;
    // The result is not needed here: apart from the counters, this class updates nothing else when
    // a sample goes.
    DeleteOneCounted(m_plSamProps, n - m->GetStartRow(), [&] { CRawData::DeleteSam(n); });
}

void CRawDesignData::DeleteSams(const CSet& rSams)
{
    const int32_t start = GetRawDataMatrix() ? GetRawDataMatrix()->GetStartRow() : 1;
    DeleteCounted(m_plSamProps, start, rSams, [&] { CRawData::DeleteSams(rSams); });
}

void CRawDesignData::UpdateVar(int32_t nVarNo, const CVarProps& rProps, const float* pfValues)
{
    const CMatrix* m = GetRawDataMatrix();
    if (!m ||
        !VCHECK_EXPR(nVarNo >= m->GetStartCol(), "nVarNo >= pMatrix->GetStartCol()",
                     "CRawDesignData::UpdateVar-2") ||
        !VCHECK_EXPR(nVarNo <= m->GetEndCol(), "nVarNo <= pMatrix->GetEndCol()",
                     "CRawDesignData::UpdateVar-3"))
        return;
    // The checks above guarantee that the difference is not negative, which the conversion to
    // size_t depends on.
    UpdateCounted(m_plVarProps, size_t(nVarNo - m->GetStartCol()),
                  [&] { CRawData::UpdateVar(nVarNo, rProps, pfValues); });
}

void CRawDesignData::UpdateSam(int32_t nSamNo, const CSamProps& rProps, const float* pfValues)
{
    const CMatrix* m = GetRawDataMatrix();
    if (!m ||
        !VCHECK_EXPR(nSamNo >= m->GetStartRow(), "nSamNo >= pMatrix->GetStartRow()",
                     "CRawDesignData::UpdateSam-2") ||
        !VCHECK_EXPR(nSamNo <= m->GetEndRow(), "nSamNo <= pMatrix->GetEndRow()",
                     "CRawDesignData::UpdateSam-3"))
        return;
    // A changed sample type moves the sample between counters: a star point that becomes a center
    // point lowers one by 1 and raises the other by 1.
    UpdateCounted(m_plSamProps, size_t(nSamNo - m->GetStartRow()),
                  [&] { CRawData::UpdateSam(nSamNo, rProps, pfValues); });
}

// --- constraint texts ---------------------------------------------------------------------------------

namespace {

// One column of the matrix is one constraint. Its rows hold the coefficients, and the last row
// holds the constant. The caller decides through nameOf how a coefficient's variable is written; a
// column outside the matrix gives an empty text.
std::string ConstraintText(const CMatrix& c, int32_t AnMLNo, int32_t AnMixCompUnit,
                           const std::function<std::string(int32_t)>& nameOf)
{
    const int32_t nStartML = c.GetStartCol();
    if (!VCHECK_EXPR(AnMLNo >= nStartML, "AnMLNo >= nStartML", "CRawDesignData::BuildMLConstraintString,1") ||
        !VCHECK_EXPR(AnMLNo < nStartML + c.GetWidth(), "AnMLNo < nStartML + ArConstraints.GetWidth()",
                     "CRawDesignData::BuildMLConstraintString,2"))
        return std::string();
    const int32_t h = c.GetHeight(), r0 = c.GetStartRow();
    const int32_t pln = c.GetStartPln();
    std::string s;
    bool bFirst = true;
    // Stops before the last row, which is the constant. A matrix of height 0 or 1 therefore has no
    // coefficient terms.
    for (int32_t i = 0; i + 1 < h; ++i) {
        const float f = c.GetValue(AnMLNo, r0 + i, pln);
        // Zero coefficients are left out, but i still counts them, so names stay tied to their
        // rows. Coefficients 1, 0 and -2 give terms for A and C, and the minus sign stays with the
        // number after the " + ".
        if (f == 0.0f)
            continue;
        std::string term = FormatFloat(f, 1, 3) + "*" + nameOf(i);
        s += bFirst ? term : " + " + term;
        bFirst = false;
    }
    if (h >= 1) {
        float k = c.GetValue(AnMLNo, r0 + h - 1, pln);
        if (k != 0.0f) {
            // In percent the variables are 100 times as large, so the constant has to grow with
            // them while the coefficients stay: -0.2 becomes -20. A missing constant is not
            // scaled, so that it remains the missing marker.
            if (AnMixCompUnit == MCU_PERCENTAGES && !IsMiss(k))
                k *= 100.0f;
            s += " + " + FormatFloat(k, 1, 3);
        }
    }
    return s + " >= 0";
}

std::string Letter(int32_t i)
{
    // Row offsets become letters from A on: 0 gives A and 2 gives C.
    return std::string(1, char('A' + i));
}

} // namespace

std::string CRawDesignData::BuildMLConstraintString(const CMatrix& ArConstraints, int32_t AnMLNo,
                                                    int32_t AnMixCompUnit)
{
    return ConstraintText(ArConstraints, AnMLNo, AnMixCompUnit, Letter);
}

std::string CRawDesignData::BuildMLConstraintString(const CMatrix& ArConstraints, int32_t AnMLNo,
                                                    int32_t AnMixCompUnit, const CNameList& AplVarNames,
                                                    std::vector<std::string>& AasNames,
                                                    const int32_t* ApnNameIdx)
{
    // The index says where in AasNames the names for this constraint begin. A null pointer counts
    // as 0.
    const int32_t k = ApnNameIdx ? *ApnNameIdx : 0;
    if (k == 0) {
        // With index 0 the variable names are put in front of whatever the caller's list holds, so
        // entry 0 is the first variable. With another index the list is used as it stands. A null
        // name becomes an empty text, which keeps the later names in their places.
        std::vector<std::string> front;
        for (const auto& n : AplVarNames)
            front.push_back(n ? n->GetName() : std::string());
        AasNames.insert(AasNames.begin(), front.begin(), front.end());
    }
    return ConstraintText(ArConstraints, AnMLNo, AnMixCompUnit, [&](int32_t i) {
        // Formed in 64 bits so that a large index cannot overflow. A position outside the list
        // falls back to the letter of the row: with 3 names, index 2 and row 1 ask for entry 3 and
        // get B.
        const int64_t pos = int64_t(k) + i;
        return (pos >= 0 && pos < int64_t(AasNames.size())) ? AasNames[size_t(pos)] : Letter(i);
    });
}

// --- object information -----------------------------------------------------------------------------

void CRawDesignData::BuildSpecificObjectInfo(CStringList* AplText)
{
    m_nMLNameIdx = 0;
    if (!VCHECK(AplText != nullptr, "CRawDesignData::BuildSpecificObjectInfo-1"))
        return;
    CRawData::BuildSpecificObjectInfo(AplText);
    AplText->push_back(" ");
    AplText->push_back(StrFormat("Design Variables:     %4d", GetNumDesignVar()));
    AplText->push_back(StrFormat("Non-design Variables: %4d", GetNumNonDesignVar()));
    // The sum of the three sample counters. Samples whose type Count ignores are not included, so
    // this can be less than the number of samples in the table.
    AplText->push_back(
        StrFormat("Design Samples:       %4d", m_nNumCubeSam + m_nNumStarSam + m_nNumCenterSam));
    AplText->push_back(StrFormat("Reference Points:     %4d", int32_t(m_plRefPoints.size())));
    bool bCondNumber = false;
    switch (GetFileTypeCode()) {
    case FTC_DATA_DES_FRACFACTORIAL:
    case FTC_DATA_DES_COMBINED:
        AplText->push_back(" ");
        AplText->push_back(StrFormat("Reduction:  %d", m_nReduction));
        AplText->push_back(StrFormat("Resolution: %s", GetRomanNumber(m_nResolution).c_str()));
        AplText->push_back("Generators:");
        for (const auto& g : m_plGenerators)
            AplText->push_back("   " + g->GetText());
        AplText->push_back("Confounding pattern:");
        for (const auto& c : m_plConfPattern)
            AplText->push_back("   " + c->GetText());
        break;
    case FTC_DATA_DES_DOPTIMAL:
    case FTC_DATA_DES_DOPTMIXTURE: {
        // Set before the constraints are looked at, so the condition number is printed even when
        // the list ends early with "(none)".
        bCondNumber = true;
        AplText->push_back(" ");
        AplText->push_back("Multi-linear constraints:");
        if (m_MLConstraints.IsEmpty()) {
            AplText->push_back("(none)");
            break;
        }
        const CMatrix* pRaw = GetRawDataMatrix();
        // Stands in when there is no matrix. It is declared in this block so that the reference
        // below stays valid throughout the loop; the texts then fall back to letters.
        const CNameList empty;
        const CNameList& names = pRaw ? pRaw->GetColNames() : empty;
        std::vector<std::string> asNames;
        const int32_t c0 = m_MLConstraints.GetStartCol();
        // Every constraint pairs its first coefficient with the first variable name.
        for (int32_t c = c0; c < c0 + m_MLConstraints.GetWidth(); ++c) {
            m_nMLNameIdx = 0;
            AplText->push_back(BuildMLConstraintString(m_MLConstraints, c, 1, names, asNames, &m_nMLNameIdx));
        }
        break;
    }
    case FTC_DATA_DES_LATTICE:
    case FTC_DATA_DES_CENTROID:
    case FTC_DATA_DES_AXIAL:
        // For mixture designs the condition number is shown only if the number of designed
        // variables differs from the number of mixture variables: 5 against 3 prints it, 3 against
        // 3 does not.
        bCondNumber = GetNumDesignVar() != GetNumMixVars();
        break;
    default:
        break;
    }
    if (bCondNumber) {
        AplText->push_back(" ");
        AplText->push_back("Condition number: " + FormatFloat(m_fCondNumber, 1, 3));
    }
}

void CRawDesignData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CRawDesignData::BuildDetailedObjectInfo-1"))
        return;
    CRawData::BuildDetailedObjectInfo(AplText);
}

// --- conversions ------------------------------------------------------------------------------------------

std::unique_ptr<CMatrix> CRawDesignData::CreateXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars,
                                                             bool bCompute, const CDWordArray* ApRows)
{
    // The override matters only when terms have to be computed from real values. All other
    // requests go to the base class unchanged.
    if (!bCompute || !ArXVars.HasIntSquTerms())
        return CRawData::CreateXRawIntMatrix(ArSams, ArXVars, bCompute, ApRows);
    auto m = SetupXRawIntMatrix(ArSams, ArXVars);
    if (!m)
        return m;
    const int32_t nRows = ArSams.GetSize(), nMain = ArXVars.GetSize();
    if (ArXVars.GetNumIntSquTerms() <= 0)
        return m;
    // Lays an array over the buffer of m, so what is written through it ends up in the returned
    // matrix. It is wide enough for the main variables and their terms.
    CInteractionArray expanded(m->GetDataBuf(), nRows, ArXVars.GetSize(true));
    // A separate copy of the main columns. Level indices are turned into values here, so the terms
    // are built from real values while the conversion itself does not touch the buffer of m.
    CFloatArray x(nRows, nMain);
    x.CopySubmatrix(0, 0, expanded, 0, 0, nRows, nMain);
    // Column of x, counted from 0 and advanced only for variables in the set. For the set {2, 5},
    // variable 2 is column 0 and variable 5 is column 1. The columns must therefore stand in
    // ascending order of variable number.
    int32_t c = 0;
    for (int32_t i = 1; i <= GetNumVar(); ++i) {
        const CVarProps* pVarProps = m_plVarProps[size_t(i - 1)].get();
        if (!VCHECK_EXPR(pVarProps != nullptr, "pVarProps != NULL", "CRawDesignData::CreateXRawIntMatrix-1"))
            return m;
        if (!ArXVars.HasMember(i))
            continue;
        if (c >= nMain)
            break;
        // Designed continuous variables can hold level indices instead of values; those are
        // translated level by level. Variables already marked as real values are used as they are,
        // and missing cells stay missing.
        if (pVarProps->GetVarLevelType() != VL_REAL_VALUE && pVarProps->GetVarType() == VAR_DESIGNED &&
            pVarProps->GetDataType() == DT_CONTINUOUS) {
            for (int32_t r = 0; r < nRows; ++r)
                x(r, c) = IsMiss(x(r, c)) ? fMissing : pVarProps->GetFloatFromValue(x(r, c));
        } else if (pVarProps->GetDataType() == DT_CATEGORY && pVarProps->GetNumLevels() > 2) {
            // With more than two levels the stored numbers only name the categories, so a product
            // of them would mean nothing. The column is made missing before the terms are
            // computed. A category variable with two levels keeps its numbers.
            for (int32_t r = 0; r < nRows; ++r)
                x(r, c) = fMissing;
        }
        ++c;
    }
    CInteractionTermSet terms;
    ArXVars.GetIntSquTerms(&terms);
    expanded.ExpandQuadFast(x, terms, ApRows, nullptr, nullptr);
    return m;
}

namespace {

/// A new plain table of the given shape in memory, or null when the name lists do not fit.
std::unique_ptr<CRawData> NewPlainTable(const char* sMethod, int32_t AnNumVars, int32_t AnNumSams,
                                        const CVarProps& rVarTemplate, const CSamProps& rSamTemplate,
                                        CNameList AplVarNames, CNameList AplSamNames)
{
    const std::string t = std::string(sMethod) + "-";
    bool ok = VCHECK_EXPR(int64_t(AplVarNames.size()) == AnNumVars, "AplVarNames->GetCount() == AnNumVars",
                          (t + "4").c_str());
    // The check stands before "&& ok", so it runs even if the first one failed, and both
    // mismatches get reported.
    ok = VCHECK_EXPR(int64_t(AplSamNames.size()) == AnNumSams, "AplSamNames->GetCount() == AnNumSams",
                     (t + "6").c_str()) &&
         ok;
    if (!ok)
        return nullptr;
    auto p = std::make_unique<CRawData>();
    p->Initialize();
    p->CreateMatrix(AnNumVars, AnNumSams, rVarTemplate, rSamTemplate, std::move(AplVarNames),
                    std::move(AplSamNames), false);
    CMatrix* m = p->GetRawDataMatrix();
    if (!m)
        return nullptr;
    m->SetDataStorage(MDS_MEMORY);
    return p;
}

} // namespace

// Unfolds one variable into a table, filling it sample by sample. The name lists are taken over,
// and their lengths must match the requested shape, otherwise the result is null.
std::unique_ptr<CRawData> CRawDesignData::CreateRawDataFromVar(int32_t AnVarNo, int32_t AnNumVars,
                                                               int32_t AnNumSams,
                                                               const CVarProps& rVarTemplate,
                                                               const CSamProps& rSamTemplate,
                                                               CNameList AplVarNames, CNameList AplSamNames)
{
    if (!VCHECK_EXPR(AnVarNo > 0 && AnVarNo <= GetNumVar(), "( AnVarNo > 0 ) && ( AnVarNo <= GetNumVar())",
                     "CRawDesignData::CreateRawDataFromVar-1"))
        return nullptr;
    const CMatrix* src = GetRawDataMatrix();
    auto p = NewPlainTable("CRawDesignData::CreateRawDataFromVar", AnNumVars, AnNumSams, rVarTemplate,
                           rSamTemplate, std::move(AplVarNames), std::move(AplSamNames));
    // Without a source matrix the new table is returned as it was created, with no cells copied.
    if (!p || !src)
        return p;
    CMatrix* m = p->GetRawDataMatrix();
    const CVarProps* pProps = GetXVarProps(AnVarNo);
    // Runs through the source samples across all target rows. With 6 samples and a target of 2
    // variables by 4 samples, the first row gets values 1 and 2, the third 5 and 6, and the last
    // stays missing. Source values beyond the target are not used.
    int32_t r = 1;
    for (int32_t j = 1; j <= AnNumSams; ++j)
        for (int32_t k = 1; k <= AnNumVars; ++k) {
            float v = fMissing;
            if (r <= src->GetHeight()) {
                const float x = src->GetValue(src->GetStartCol() + AnVarNo - 1, src->GetStartRow() + r - 1,
                                              src->GetStartPln());
                ++r;
                // The new table has no design levels, so the level index is replaced by its value.
                // Without properties there is nothing to translate with, and the cell becomes
                // missing.
                v = (pProps && !IsMiss(x)) ? pProps->GetFloatFromValue(x) : fMissing;
            }
            m->SetValue(v, m->GetStartCol() + k - 1, m->GetStartRow() + j - 1, m->GetStartPln());
        }
    p->SetupVarDataBufs();
    return p;
}

// The counterpart of CreateRawDataFromVar: it unfolds one sample, so the source runs over the
// columns and surplus target cells become missing in the same way.
std::unique_ptr<CRawData> CRawDesignData::CreateRawDataFromSam(int32_t AnSamNo, int32_t AnNumVars,
                                                               int32_t AnNumSams,
                                                               const CVarProps& rVarTemplate,
                                                               const CSamProps& rSamTemplate,
                                                               CNameList AplVarNames, CNameList AplSamNames)
{
    if (!VCHECK_EXPR(AnSamNo > 0 && AnSamNo <= GetNumSam(), "( AnSamNo > 0 ) && ( AnSamNo <= GetNumSam())",
                     "CRawDesignData::CreateRawDataFromSam-1"))
        return nullptr;
    const CMatrix* src = GetRawDataMatrix();
    auto p = NewPlainTable("CRawDesignData::CreateRawDataFromSam", AnNumVars, AnNumSams, rVarTemplate,
                           rSamTemplate, std::move(AplVarNames), std::move(AplSamNames));
    if (!p || !src)
        return p;
    CMatrix* m = p->GetRawDataMatrix();
    int32_t r = 1;
    for (int32_t j = 1; j <= AnNumSams; ++j)
        for (int32_t k = 1; k <= AnNumVars; ++k) {
            float v = fMissing;
            if (r <= src->GetWidth()) {
                const float x = src->GetValue(src->GetStartCol() + r - 1, src->GetStartRow() + AnSamNo - 1,
                                              src->GetStartPln());
                // Each cell comes from a different variable, so the properties are fetched per
                // cell. This must happen before r moves on, or the value would be translated with
                // the levels of the next variable.
                const CVarProps* pProps = GetXVarProps(r);
                ++r;
                v = (pProps && !IsMiss(x)) ? pProps->GetFloatFromValue(x) : fMissing;
            }
            m->SetValue(v, m->GetStartCol() + k - 1, m->GetStartRow() + j - 1, m->GetStartPln());
        }
    p->SetupVarDataBufs();
    return p;
}

std::unique_ptr<CRawData> CRawDesignData::CreateNonDesignCopy() const
{
    // Copies only the CRawData part of this table, so the result has no design members. The table
    // itself is not changed.
    auto p = std::make_unique<CRawData>(static_cast<const CRawData&>(*this));
    p->Initialize();
    CMatrix* m = p->GetRawDataMatrix();
    CVarPropsList& vars = p->GetVarPropsList();
    // This loop must run before the next one, which overwrites the variable type tested here.
    // Without a matrix there are no cells to convert, but the properties are still reset below.
    for (size_t i = 0; m && i < vars.size(); ++i) {
        CVarProps& v = *vars[i];
        if (v.GetVarType() != VAR_DESIGNED || v.GetDataType() != DT_CONTINUOUS)
            continue;
        const int32_t col = m->GetStartCol() + int32_t(i);
        for (int32_t r = 0; r < m->GetHeight(); ++r) {
            const int32_t row = m->GetStartRow() + r;
            const float x = m->GetValue(col, row, m->GetStartPln());
            m->SetValue(IsMiss(x) ? fMissing : v.GetFloatFromValue(x), col, row, m->GetStartPln());
        }
        // Cleared after the whole column has been converted, since the cells now hold values and
        // no longer indices. Category variables skip this step and keep both their indices and
        // their levels.
        v.GetLevels().clear();
    }
    // Applies to all variables, also those that were skipped above, so nothing in the copy is
    // still marked as designed.
    for (auto& v : vars) {
        v->SetSelected(false);
        v->SetVarType(VAR_RESPONSE);
        v->SetVarLevelType(VL_REAL_VALUE);
        v->SetNumInSubGroup(0);
        v->SetDesignVarKind(0);
    }
    for (auto& s : p->GetSamPropsList()) {
        s->SetSelected(false);
        s->SetSampleType(DPT_NONDESIGN);
        s->SetDesignPoint(0);
        s->SetReplicate(0);
    }
    // Done last, after both the cells and the properties have their final state.
    p->SetupVarDataBufs();
    return p;
}
