// The three-way data table: counts, layouts, set conversions, the image, and every operation that
// rearranges the unfolded modes. Each rearrangement fills an SRebuild completely (values, records,
// names, set changes) and Install swaps it in without anything left that can fail.

#include "datatable/Raw3DData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "platform/UserHooks.h"
#include "store/Record.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t OFF_PRIVARS = 768, OFF_SECVARS = 772, OFF_PRISAMS = 776, OFF_SECSAMS = 780;

// Gives an empty string for an index outside the list and for an empty slot, so the name builders
// in Exchange can ask for any vector without checking whether the matrix carries names.
std::string NameAt(const CNameList& list, int32_t i)
{
    return (i >= 0 && size_t(i) < list.size() && list[size_t(i)]) ? list[size_t(i)]->GetName()
                                                                  : std::string();
}

// Stands in for a name part that is not there, so a composed name keeps a text on both sides of
// its hyphen.
std::string OrStar(const std::string& s)
{
    return s.empty() ? std::string("*") : s;
}

/// Shows the progress label while an exchange runs.
struct SProgress {
    // Tied to the object's lifetime, the label is taken down on every way out of Exchange, an
    // exception included. Copying is disabled because a second object would end the progress
    // twice.
    SProgress() { plat::Hooks().ProgressBegin("Swapping 3D layout"); }
    ~SProgress() { plat::Hooks().ProgressEnd(); }
    SProgress(const SProgress&) = delete;
    SProgress& operator=(const SProgress&) = delete;
};

// Clones every set instead of sharing it. Install renumbers the clones, so the table's own sets
// are untouched if anything fails before the swap.
CSetList CopySets(const CSetList& list)
{
    CSetList out;
    out.reserve(list.size());
    for (const auto& s : list)
        out.push_back(std::make_unique<CSet>(*s));
    return out;
}

std::unique_ptr<CVarProps> CopyVar(const CVarProps& p)
{
    auto c = std::make_unique<CVarProps>(p);
    c->BuildFormatString();
    return c;
}

// For new vectors made from a caller's template: the template itself is const and stays as it is,
// and Initialize runs on the copy. CopyVar, in contrast, duplicates a record without that step.
std::unique_ptr<CVarProps> FromTemplate(const CVarProps& t)
{
    auto c = std::make_unique<CVarProps>(t);
    c->Initialize();
    return c;
}

std::unique_ptr<CSamProps> FromTemplate(const CSamProps& t)
{
    auto c = std::make_unique<CSamProps>(t);
    c->Initialize();
    return c;
}

} // namespace

/// A complete new arrangement of the table.
struct CRaw3DData::SRebuild {
    // The new counts of primary and secondary variables and of primary and secondary samples. S or
    // T is 0 when that mode is not unfolded, yet w must equal P * max(S, 1) and h must equal N *
    // max(T, 1).
    int32_t P = 0, S = 0, N = 0, T = 0;
    int32_t w = 0, h = 0;
    // Column-major with the new height: the cell of column c and row r is at c * h + r, so with h
    // = 5 the cell in column 2, row 3 is values[13].
    std::vector<float> values;
    CNameList colNames, rowNames;
    /// For every new column (row): the old record moved there (0-based), or -1 for the next of
    /// the new records.
    std::vector<int32_t> varSrc, samSrc;
    // Consumed front to back by Install, one for each -1 in varSrc (samSrc for newSams). There
    // must be as many records as -1 entries, and in the same order.
    CVarPropsList newVars;
    CSamPropsList newSams;
    /// User set changes: a permutation (new position -> old number), insertions (new numbers,
    /// ascending) or deletions (old numbers).
    std::vector<uint32_t> varPerm, samPerm;
    std::vector<int32_t> varIns, samIns, varDel, samDel;
};

// --- construction --------------------------------------------------------------------------------

CRaw3DData::CRaw3DData() = default;

CRaw3DData::CRaw3DData(const CRawData& src) : CRaw3DData()
{
    // The base assignment copies the two-way part. The counts follow only when the source really
    // is a three-way table, which the dynamic cast finds out; from a plain table they stay as the
    // default constructor left them.
    CRawData::operator=(src);
    if (const auto* p = dynamic_cast<const CRaw3DData*>(&src)) {
        m_nNumPriVars = p->m_nNumPriVars;
        m_nNumSecVars = p->m_nNumSecVars;
        m_nNumPriSams = p->m_nNumPriSams;
        m_nNumSecSams = p->m_nNumSecSams;
    }
}

// The cast selects the constructor above; without it this one would delegate to itself. Only the
// static type changes, so the dynamic cast over there still recognises the three-way source and
// takes its counts.
CRaw3DData::CRaw3DData(const CRaw3DData& src) : CRaw3DData(static_cast<const CRawData&>(src)) {}

CRaw3DData& CRaw3DData::operator=(const CRaw3DData& src)
{
    if (this == &src)
        return *this;
    CRawData::operator=(src);
    m_nNumPriVars = src.m_nNumPriVars;
    m_nNumSecVars = src.m_nNumSecVars;
    m_nNumPriSams = src.m_nNumPriSams;
    m_nNumSecSams = src.m_nNumSecSams;
    return *this;
}

CRaw3DData::~CRaw3DData() = default;

std::unique_ptr<CRaw3DData> CRawData::CreateRaw3DData() const
{
    auto p = std::make_unique<CRaw3DData>(*this);
    // Initialize has to follow the copy: it sets the file type code of a three-way table, whatever
    // kind of table was copied.
    p->Initialize();
    p->SetupVarDataBufs();
    return p;
}

std::unique_ptr<CRawData> CRaw3DData::CreateRaw2DData() const
{
    // Copies only the base part. The matrix stays unfolded as it is and the four counts are left
    // behind, so the result no longer knows which columns or rows belong together.
    auto p = std::make_unique<CRawData>(static_cast<const CRawData&>(*this));
    p->Initialize();
    p->SetupVarDataBufs();
    return p;
}

// --- stored object ---------------------------------------------------------------------------------

void CRaw3DData::Initialize()
{
    CRawData::Initialize();
    SetFileTypeCode(FTC_DATA_3D);
}

bool CRaw3DData::IsFileTypeAccepted(int32_t nFileTypeCode) const
{
    return nFileTypeCode == FTC_DATA_3D;
}

int64_t CRaw3DData::GetChunkSize(bool bOwnRecord) const
{
    // The base is asked for its size without its own record, because this class's larger record
    // takes that place: the base fields and the four counts share one structure of STRUCT_SIZE
    // bytes.
    return CRawData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
}

void CRaw3DData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CRaw3DData::MakeChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CRaw3DData::MakeChunk-2"))
        return;
    // Allocates only when no record was handed in, so a caller can pass one that already exists.
    // The base then fills its part of the same record, and the counts go to the offsets from 768
    // on, which UseChunk must read back unchanged.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CRawData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, OFF_PRIVARS, m_nNumPriVars);
    rec::PutI32(p, OFF_SECVARS, m_nNumSecVars);
    rec::PutI32(p, OFF_PRISAMS, m_nNumPriSams);
    rec::PutI32(p, OFF_SECSAMS, m_nNumSecSams);
}

void CRaw3DData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CRaw3DData::UseChunk-1"))
        return;
    if (!VCHECK(ApSAQueue != nullptr, "CRaw3DData::UseChunk-2"))
        return;
    CRawData::UseChunk(ApChunk, ApSAQueue);
    // Taken over unchecked at this point. PostLoadFromFile compares them with the matrix before
    // anything else is done with the loaded table.
    m_nNumPriVars = rec::GetI32(ApChunk, OFF_PRIVARS);
    m_nNumSecVars = rec::GetI32(ApChunk, OFF_SECVARS);
    m_nNumPriSams = rec::GetI32(ApChunk, OFF_PRISAMS);
    m_nNumSecSams = rec::GetI32(ApChunk, OFF_SECSAMS);
}

void CRaw3DData::PostLoadFromFile(const std::string& sFileName)
{
    // The counts come from the file: they must describe the matrix that came with them.
    const int64_t P = m_nNumPriVars, S = m_nNumSecVars, N = m_nNumPriSams, T = m_nNumSecSams;
    // At most one mode may be unfolded, and the counts must multiply to the matrix size: P = 4 and
    // S = 3 need 12 columns, while S = 0 counts as one column per primary variable. The products
    // are formed in 64 bits, so large stored counts cannot wrap round to a matching size. A misfit
    // is refused before the base class goes on with the table.
    const bool bFit = P > 0 && N > 0 && S >= 0 && T >= 0 && (S == 0 || T == 0) &&
                      P * std::max<int64_t>(S, 1) == GetNumVar() &&
                      N * std::max<int64_t>(T, 1) == GetNumSam();
    if (!bFit)
        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    CRawData::PostLoadFromFile(sFileName);
}

void CRaw3DData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CRaw3DData::BuildSpecificObjectInfo-1"))
        return;
    CRawData::BuildSpecificObjectInfo(AplText);
    AplText->push_back(" ");
    const int32_t nLayout = IsO2VDataLayout() ? DL_O2V : (IsOV2DataLayout() ? DL_OV2 : 0);
    std::string sLayout = nLayout == DL_OV2 ? "OV2" : (nLayout == DL_O2V ? "O2V" : std::to_string(nLayout));
    AplText->push_back(StrFormat("Data Layout:          %4s", sLayout.c_str()));
    if (IsO2VDataLayout()) {
        AplText->push_back(StrFormat("Primary Samples:      %4d", m_nNumPriSams));
        AplText->push_back(StrFormat("Secondary Samples:    %4d", m_nNumSecSams));
    } else {
        AplText->push_back(StrFormat("Samples:              %4d", m_nNumPriSams));
    }
    if (IsOV2DataLayout()) {
        AplText->push_back(StrFormat("Primary Variables:    %4d", m_nNumPriVars));
        AplText->push_back(StrFormat("Secondary Variables:  %4d", m_nNumSecVars));
    } else {
        AplText->push_back(StrFormat("Variables:            %4d", m_nNumPriVars));
    }
}

void CRaw3DData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK(AplText != nullptr, "CRaw3DData::BuildDetailedObjectInfo-1"))
        return;
    CRawData::BuildDetailedObjectInfo(AplText);
}

// --- counts, layout, creating ------------------------------------------------------------------------

int32_t CRaw3DData::GetDataLayout() const
{
    // The variables are tested first, so a table with neither secondary variables nor secondary
    // samples reports DL_O2V. P = 4, S = 3, T = 0 gives DL_OV2. With both secondary counts
    // non-zero no layout applies, and 0 is returned after the report.
    if (m_nNumSecVars == 0)
        return DL_O2V;
    if (m_nNumSecSams == 0)
        return DL_OV2;
    VCHECK_EXPR(false, "Illegal data layout!", "CRaw3DData::GetDataLayout-1");
    return 0;
}

namespace {

bool CheckCreateCounts(int32_t P, int32_t S, int32_t N, int32_t T)
{
    // Each check is written before \"&& ok\" so that it runs even after an earlier one failed;
    // every violated condition is reported, not just the first.
    bool ok = VCHECK_EXPR(P > 0, "AnNumPriVars > 0", "CRaw3DData::CreateMatrix-1");
    ok = VCHECK_EXPR(N > 0, "AnNumPriSams > 0", "CRaw3DData::CreateMatrix-2") && ok;
    ok = VCHECK_EXPR(S >= 0 && int64_t(P) + S > 0, "AnNumPriVars + AnNumSecVars > 0",
                     "CRaw3DData::CreateMatrix-3") &&
         ok;
    ok = VCHECK_EXPR(T >= 0 && int64_t(N) + T > 0, "AnNumPriSams + AnNumSecSams > 0",
                     "CRaw3DData::CreateMatrix-4") &&
         ok;
    // This report and the next do not clear ok. A table with S = 0 and T = 0 is therefore
    // reported, but still accepted when the user continues, just as PostLoadFromFile accepts such
    // counts.
    if (S == 0)
        VCHECK_EXPR(T > 0, "AnNumSecSams > 0", "CRaw3DData::CreateMatrix-5");
    if (T == 0)
        VCHECK_EXPR(S > 0, "AnNumSecVars > 0", "CRaw3DData::CreateMatrix-6");
    ok = VCHECK_EXPR(S == 0 || T == 0, "AnNumSecVars == 0 || AnNumSecSams == 0",
                     "CRaw3DData::CreateMatrix-7") &&
         ok;
    if (ok) {
        // Tested only once the counts are known to be non-negative. In 64 bits, P = 70000 and S =
        // 40000 give 2800000000, which is above INT32_MAX and refused; the 32-bit products in
        // CreateMatrix rely on this.
        const int64_t w = int64_t(P) * std::max(S, 1), h = int64_t(N) * std::max(T, 1);
        ok = VCHECK_EXPR(w <= INT32_MAX && h <= INT32_MAX, "width and height fit",
                         "CRaw3DData::CreateMatrix-8");
    }
    return ok;
}

} // namespace

bool CRaw3DData::TakeCounts(int32_t P, int32_t S, int32_t N, int32_t T)
{
    // All or nothing: refused counts leave the four members as they were, so the table keeps
    // describing its present matrix.
    if (!CheckCreateCounts(P, S, N, T))
        return false;
    m_nNumPriVars = P;
    m_nNumSecVars = S;
    m_nNumPriSams = N;
    m_nNumSecSams = T;
    return true;
}

std::unique_ptr<CMatrixInfo> CRaw3DData::CreateMatrix(int32_t AnNumPriVars, int32_t AnNumSecVars,
                                                      int32_t AnNumPriSams, int32_t AnNumSecSams,
                                                      const CVarProps& ArVarProps,
                                                      const CSamProps& ArSamProps, CNameList AplVarNames,
                                                      CNameList AplSamNames, bool bMatrixInfo)
{
    if (!TakeCounts(AnNumPriVars, AnNumSecVars, AnNumPriSams, AnNumSecSams))
        return nullptr;
    // The base class sees only the unfolded size: 5 primary and 3 secondary variables become 15
    // columns. A secondary count of 0 is raised to 1, since otherwise the product would ask for an
    // empty matrix.
    return CRawData::CreateMatrix(AnNumPriVars * std::max(AnNumSecVars, 1),
                                  AnNumPriSams * std::max(AnNumSecSams, 1), ArVarProps, ArSamProps,
                                  std::move(AplVarNames), std::move(AplSamNames), bMatrixInfo);
}

std::unique_ptr<CMatrixInfo> CRaw3DData::CreateMatrix(int32_t AnNumPriVars, int32_t AnNumSecVars,
                                                      int32_t AnNumPriSams, int32_t AnNumSecSams,
                                                      CVarPropsList AplVarProps, CSamPropsList AplSamProps,
                                                      CNameList AplVarNames, CNameList AplSamNames)
{
    if (!TakeCounts(AnNumPriVars, AnNumSecVars, AnNumPriSams, AnNumSecSams))
        return nullptr;
    return CRawData::CreateMatrix(AnNumPriVars * std::max(AnNumSecVars, 1),
                                  AnNumPriSams * std::max(AnNumSecSams, 1), std::move(AplVarProps),
                                  std::move(AplSamProps), std::move(AplVarNames), std::move(AplSamNames),
                                  false);
}

// --- set conversions ---------------------------------------------------------------------------------

namespace {

// Calls f for each member. The loop ends at the first 0 from GetNext, which works because members
// are numbered from 1; for the same reason 0 can never be passed on as a member.
template <class F>
void EachMember(const CSet& s, F f)
{
    SETPOS pos = s.GetHeadPosition();
    for (int32_t x = s.GetNext(pos); x != 0; x = s.GetNext(pos))
        f(x);
}

} // namespace

// Several columns can lead to the same primary variable: with three secondary variables, columns 4
// to 6 all belong to primary variable 2. The target is not emptied first, here and in the other
// conversions, so results are added to what it already holds.
void CRaw3DData::ColSet2PriVarSet(const CSet& ArCols, CSet* ApPriVars) const
{
    if (VCHECK_EXPR(ApPriVars != nullptr, "ApPriVars != NULL", "CRaw3DData::ColSet2PriVarSet-1"))
        EachMember(ArCols, [&](int32_t x) { ApPriVars->Add(Col2PriVar(x)); });
}

void CRaw3DData::ColSet2SecVarSet(const CSet& ArCols, CSet* ApSecVars) const
{
    if (VCHECK_EXPR(ApSecVars != nullptr, "ApSecVars != NULL", "CRaw3DData::ColSet2SecVarSet-1"))
        EachMember(ArCols, [&](int32_t x) { ApSecVars->Add(Col2SecVar(x)); });
}

void CRaw3DData::RowSet2PriSamSet(const CSet& ArRows, CSet* ApPriSams) const
{
    if (VCHECK_EXPR(ApPriSams != nullptr, "ApPriSams != NULL", "CRaw3DData::RowSet2PriSamSet-1"))
        EachMember(ArRows, [&](int32_t x) { ApPriSams->Add(Row2PriSam(x)); });
}

void CRaw3DData::RowSet2SecSamSet(const CSet& ArRows, CSet* ApSecSams) const
{
    if (VCHECK_EXPR(ApSecSams != nullptr, "ApSecSams != NULL", "CRaw3DData::RowSet2SecSamSet-1"))
        EachMember(ArRows, [&](int32_t x) { ApSecSams->Add(Row2SecSam(x)); });
}

// A primary variable is a run of adjacent columns, so one interval per member is enough. With
// three secondary variables, member 2 gives columns (2 - 1) * 3 + 1 = 4 to 2 * 3 = 6.
void CRaw3DData::PriVarSet2ColSet(const CSet& ArPriVars, CSet* ApCols) const
{
    if (VCHECK_EXPR(ApCols != nullptr, "ApCols != NULL", "CRaw3DData::PriVarSet2ColSet-1"))
        EachMember(ArPriVars,
                   [&](int32_t x) { ApCols->AddInterval((x - 1) * SecVars() + 1, x * SecVars()); });
}

// The same arithmetic for rows: with four secondary samples, primary sample 3 covers rows 9 to 12.
void CRaw3DData::PriSamSet2RowSet(const CSet& ArPriSams, CSet* ApRows) const
{
    if (VCHECK_EXPR(ApRows != nullptr, "ApRows != NULL", "CRaw3DData::PriSamSet2RowSet-1"))
        EachMember(ArPriSams,
                   [&](int32_t x) { ApRows->AddInterval((x - 1) * SecSams() + 1, x * SecSams()); });
}

// A secondary variable occurs once in every primary block, so its columns lie a block width apart.
// With two primary and three secondary variables, member 2 gives columns 2 and 5.
void CRaw3DData::SecVarSet2ColSet(const CSet& ArSecVars, CSet* ApCols) const
{
    if (VCHECK_EXPR(ApCols != nullptr, "ApCols != NULL", "CRaw3DData::SecVarSet2ColSet-1"))
        EachMember(ArSecVars, [&](int32_t x) {
            for (int32_t i = 0; i < m_nNumPriVars; ++i)
                ApCols->Add(i * SecVars() + x);
        });
}

// With three primary and four secondary samples, secondary sample 1 gives rows 1, 5 and 9. The
// outer walk goes over the members and the inner one over the blocks, so rows are not added in
// ascending order when there are several members.
void CRaw3DData::SecSamSet2RowSet(const CSet& ArSecSams, CSet* ApRows) const
{
    if (VCHECK_EXPR(ApRows != nullptr, "ApRows != NULL", "CRaw3DData::SecSamSet2RowSet-1"))
        EachMember(ArSecSams, [&](int32_t x) {
            for (int32_t i = 0; i < m_nNumPriSams; ++i)
                ApRows->Add(i * SecSams() + x);
        });
}

// --- predefined sets -----------------------------------------------------------------------------------

void CRaw3DData::UpdatePredefinedSets()
{
    CRawData::UpdatePredefinedSets();
    // Remembered before sets are added or erased below, because a default set is known by its
    // number in the list and that number can shift. RestoreDefaultSets has to be the last step for
    // the same reason.
    const SDefaultSets d = RememberDefaultSets();
    auto ensure = [](CSetList& list, int32_t nType, int32_t nCount) {
        PredefinedSet(list, nType, true).SetInterval(1, nCount);
    };
    // Predefined sets go by their type: a user set that bears such a name stays.
    auto remove = [](CSetList& list, int32_t nType) {
        std::erase_if(list, [nType](const std::unique_ptr<CSet>& s) { return s->GetSetType() == nType; });
    };
    // Only the unfolded mode has three-way sets, and those of the other mode are removed so that
    // none survives a layout change. With P = 4 and S = 3 the sets on the variable side become
    // 1..4 and 1..3, and the sample side loses both of its sets.
    if (IsOV2DataLayout() && m_nNumPriVars > 0 && m_nNumSecVars > 0) {
        ensure(m_plVarSets, SET_ALLPRIVARS, m_nNumPriVars);
        ensure(m_plVarSets, SET_ALLSECVARS, m_nNumSecVars);
        remove(m_plSamSets, SET_ALLPRISAMS);
        remove(m_plSamSets, SET_ALLSECSAMS);
    } else if (m_nNumPriSams >= 1 && m_nNumSecSams >= 1) {
        ensure(m_plSamSets, SET_ALLPRISAMS, m_nNumPriSams);
        ensure(m_plSamSets, SET_ALLSECSAMS, m_nNumSecSams);
        remove(m_plVarSets, SET_ALLPRIVARS);
        remove(m_plVarSets, SET_ALLSECVARS);
    } else {
        // No unfolded mode: no three-way set can describe the table.
        remove(m_plVarSets, SET_ALLPRIVARS);
        remove(m_plVarSets, SET_ALLSECVARS);
        remove(m_plSamSets, SET_ALLPRISAMS);
        remove(m_plSamSets, SET_ALLSECSAMS);
    }
    RestoreDefaultSets(d);
}

// --- two-way shape operations on the mode that is not unfolded -------------------------------------------

void CRaw3DData::TwoWayEdit(bool bVars, const char* sTag, const std::function<void()>& edit)
{
    // Columns may be edited one by one only where the variables are not unfolded, and rows only
    // where the samples are not. In an unfolded mode a single vector more or less would break the
    // product of primary and secondary count; the Append, Insert and Delete methods for primary
    // and secondary vectors serve that case.
    const bool bAllowed = bVars ? VCHECK_EXPR(IsO2VDataLayout(), "IsO2VDataLayout()", sTag)
                                : VCHECK_EXPR(IsOV2DataLayout(), "IsOV2DataLayout()", sTag);
    if (!bAllowed)
        return;
    edit();
    // In the mode that is not unfolded every vector is a primary one, so the count is simply read
    // back from the edited matrix: 4 variables and 2 inserted ones give 6. The predefined sets are
    // built from the counts and so have to be refreshed after this.
    if (bVars)
        m_nNumPriVars = GetNumVar();
    else
        m_nNumPriSams = GetNumSam();
    UpdatePredefinedSets();
}

void CRaw3DData::ExpandWidth(int32_t nNumVars, const CVarProps& rTemplate, const char* sVarName)
{
    TwoWayEdit(true, "CRaw3DData::ExpandWidth-1",
               [&] { CRawData::ExpandWidth(nNumVars, rTemplate, sVarName); });
}

void CRaw3DData::ExpandHeight(int32_t nNumSams, const CSamProps& rTemplate, const char* sSamName)
{
    TwoWayEdit(false, "CRaw3DData::ExpandHeight-1",
               [&] { CRawData::ExpandHeight(nNumSams, rTemplate, sSamName); });
}

void CRaw3DData::InsertVars(int32_t a, std::unique_ptr<CVarProps> pVarProps, const char* sVarName,
                            const float* pfValues, int32_t nNumNewVars)
{
    TwoWayEdit(true, "CRaw3DData::InsertVars-1",
               [&] { CRawData::InsertVars(a, std::move(pVarProps), sVarName, pfValues, nNumNewVars); });
}

void CRaw3DData::InsertSams(int32_t a, std::unique_ptr<CSamProps> pSamProps, const char* sSamName,
                            const float* pfValues, int32_t nNumNewSams)
{
    TwoWayEdit(false, "CRaw3DData::InsertSams-1",
               [&] { CRawData::InsertSams(a, std::move(pSamProps), sSamName, pfValues, nNumNewSams); });
}

void CRaw3DData::DeleteVar(int32_t n)
{
    TwoWayEdit(true, "CRaw3DData::DeleteVar-1", [&] { CRawData::DeleteVar(n); });
}

void CRaw3DData::DeleteVars(const CSet& rVars)
{
    TwoWayEdit(true, "CRaw3DData::DeleteVars-1", [&] { CRawData::DeleteVars(rVars); });
}

void CRaw3DData::DeleteSam(int32_t n)
{
    TwoWayEdit(false, "CRaw3DData::DeleteSam-1", [&] { CRawData::DeleteSam(n); });
}

void CRaw3DData::DeleteSams(const CSet& rSams)
{
    TwoWayEdit(false, "CRaw3DData::DeleteSams-1", [&] { CRawData::DeleteSams(rSams); });
}

// --- names -------------------------------------------------------------------------------------------

std::string CRaw3DData::PrimaryPart(const std::string& sName)
{
    // The first hyphen divides the name, here and in SecondaryPart: \"a-b-1\" gives \"a\" and
    // \"b-1\". Without a hyphen the whole name counts as the secondary part and the primary part
    // is empty, which callers turn into \"*\" through OrStar.
    size_t i = sName.find('-');
    return i == std::string::npos ? std::string() : sName.substr(0, i);
}

std::string CRaw3DData::SecondaryPart(const std::string& sName)
{
    size_t i = sName.find('-');
    return i == std::string::npos ? sName : sName.substr(i + 1);
}

// --- rebuilding ----------------------------------------------------------------------------------------

CRaw3DData::SRebuild CRaw3DData::Begin() const
{
    return Begin(m_nNumPriVars, m_nNumSecVars, m_nNumPriSams, m_nNumSecSams);
}

CRaw3DData::SRebuild CRaw3DData::Begin(int32_t P, int32_t S, int32_t N, int32_t T) const
{
    SRebuild r;
    r.P = P;
    r.S = S;
    r.N = N;
    r.T = T;
    return r;
}

// The one place where a rearrangement reaches the table. Everything that can fail is prepared in
// local objects first: the matrix, room for the records and the renumbered sets. An exception or a
// refused check up to that point leaves the table's matrix, records, sets and counts as they were.
// The rebuild itself is used up, since its names and records are moved out.
void CRaw3DData::Install(SRebuild& r)
{
    const int32_t w = r.w, h = r.h;
    auto pNew = BuildValueMatrix(r.values, w, h, std::move(r.colNames), std::move(r.rowNames));

    // Records in the new order: moved old ones and the new ones, assembled below without failing.
    CVarPropsList vars;
    // Reserving the full length here means the push_back calls further down never allocate, which
    // is what lets them run after old records have begun to leave the table.
    vars.reserve(size_t(w));
    CSamPropsList sams;
    sams.reserve(size_t(h));
    if (!VCHECK(int32_t(r.varSrc.size()) == w && int32_t(r.samSrc.size()) == h, "CRaw3DData::Install-1"))
        return;

    CSetList varSets = CopySets(m_plVarSets), samSets = CopySets(m_plSamSets);
    auto renumber = [](CSetList& list, const std::vector<uint32_t>& perm, const std::vector<int32_t>& ins,
                       const std::vector<int32_t>& del) {
        for (auto& s : list) {
            // Empty sets and sets that are not the user's own are carried over without
            // renumbering.
            if (!IsTableUserSet(*s) || s->IsEmpty())
                continue;
            if (!perm.empty())
                s->Remap(perm);
            // Deletions run from the highest number down, so that removing one does not shift
            // those still to come: for 2 and 5, number 5 goes first and 2 still means the old 2.
            for (auto it = del.rbegin(); it != del.rend(); ++it)
                s->RemoveShift(*it);
            // Insertions run upwards because they are given in the new numbering: for 3 and 6, the
            // 6 is right only after a place has been opened at 3.
            for (int32_t n : ins)
                s->InsertShift(n);
        }
    };
    renumber(varSets, r.varPerm, r.varIns, r.varDel);
    renumber(samSets, r.samPerm, r.samIns, r.samDel);

    // Nothing below throws.
    size_t k = 0;
    // Moving empties the old slot, so an old index may appear only once in varSrc or samSrc; a
    // second use would install an empty record. Rearrangements that need one record several times
    // must supply copies as new records marked -1, as Exchange does.
    for (int32_t src : r.varSrc)
        vars.push_back(src >= 0 ? std::move(m_plVarProps[size_t(src)]) : std::move(r.newVars[k++]));
    k = 0;
    for (int32_t src : r.samSrc)
        sams.push_back(src >= 0 ? std::move(m_plSamProps[size_t(src)]) : std::move(r.newSams[k++]));
    m_plMatrices.front() = std::move(pNew);
    m_plVarProps = std::move(vars);
    m_plSamProps = std::move(sams);
    // The set lists keep their order: the default numbers still name the same sets.
    m_plVarSets = std::move(varSets);
    m_plSamSets = std::move(samSets);
    // The counts change together with the matrix, the records and the sets. Only then are the
    // closing steps called, so that they work on the complete new arrangement.
    m_nNumPriVars = r.P;
    m_nNumSecVars = r.S;
    m_nNumPriSams = r.N;
    m_nNumSecSams = r.T;
    RecountVectors();
    FinishReshape();
}

// --- layouts and exchanges --------------------------------------------------------------------------------

void CRaw3DData::SetDataLayout(int32_t AnDataLayout)
{
    if (!VCHECK_EXPR(AnDataLayout == DL_OV2 || AnDataLayout == DL_O2V,
                     "( AnDataLayout == DL_OV2 ) || ( AnDataLayout == DL_O2V )",
                     "CRaw3DData::SetDataLayout-1"))
        return;
    // Without secondary vectors there is nothing to move.
    if (GetDataLayout() == AnDataLayout || (m_nNumSecVars == 0 && m_nNumSecSams == 0))
        return;
    // The layout constants double as exchange modes, so the target layout can be passed straight
    // on.
    Exchange(AnDataLayout);
}

void CRaw3DData::Swap3DOV2Layout(int32_t AnMode)
{
    if (!VCHECK_EXPR(GetDataLayout() == DL_OV2, "( GetDataLayout() == DL_OV2 )",
                     "CRaw3DData::Swap3DOV2Layout-1"))
        return;
    // Modes 2 to 4 swap two of the three modes while the variables stay unfolded. Modes 6 to 8 are
    // their counterparts for unfolded samples and are refused here, because their index formulas
    // split the rows by T.
    if (!VCHECK_EXPR(AnMode >= 2 && AnMode <= 4, "AnMode >= 2 && AnMode <= 4",
                     "CRaw3DData::Swap3DOV2Layout-3"))
        return;
    Exchange(AnMode);
}

void CRaw3DData::Swap3DO2VLayout(int32_t AnMode)
{
    if (!VCHECK_EXPR(GetDataLayout() == DL_O2V, "( GetDataLayout() == DL_O2V )",
                     "CRaw3DData::Swap3DO2VLayout-1"))
        return;
    if (!VCHECK_EXPR(AnMode >= 6 && AnMode <= 8, "AnMode >= 6 && AnMode <= 8",
                     "CRaw3DData::Swap3DO2VLayout-3"))
        return;
    Exchange(AnMode);
}

// Modes 1 and 5 are the layout changes to DL_OV2 and DL_O2V.
void CRaw3DData::Exchange(int32_t AnMode)
{
    const CMatrix* old = GetRawDataMatrix();
    if (!VCHECK_EXPR(old != nullptr, "pOldMatrixInfo != NULL",
                     AnMode == DL_OV2 || AnMode == DL_O2V
                         ? "CRaw3DData::SetDataLayout-2"
                         : (AnMode <= 4 ? "CRaw3DData::Swap3DOV2Layout-2" : "CRaw3DData::Swap3DO2VLayout-2")))
        return;
    const int32_t P = m_nNumPriVars, S = SecVars(), N = m_nNumPriSams, T = SecSams();
    const int32_t oldH = old->GetHeight();
    // The index formulas below read old cells and records without range checks, so the counts must
    // first be shown to describe the matrix exactly.
    if (!VCHECK(old->GetWidth() == GetNumVar() && oldH == GetNumSam() && int64_t(P) * S == GetNumVar() &&
                    int64_t(N) * T == GetNumSam(),
                "CRaw3DData::Exchange-1"))
        return;
    SProgress progress;
    // References into the matrix that is still installed. All names have to be built before
    // Install puts the new matrix in its place.
    const CNameList& oc = old->GetColNames();
    const CNameList& orw = old->GetRowNames();
    auto col = [&](int32_t i) { return NameAt(oc, i); };
    auto row = [&](int32_t i) { return NameAt(orw, i); };
    SRebuild r = Begin();
    // srcOf(new column, new row) -> (old column, old row), all 0-based.
    std::function<std::pair<int32_t, int32_t>(int32_t, int32_t)> srcOf;
    // For each new column / row: a name and a copy of an old record (old column or row index).
    std::function<std::string(int32_t)> colName, rowName;
    // Where a vector changes kind its record is a copy of a record of the new kind.
    std::function<int32_t(int32_t)> colRec, rowRec;
    switch (AnMode) {
    case DL_O2V: // the secondary variables become secondary samples
        r.S = 0;
        r.T = m_nNumSecVars;
        // With S = 3, new column 1 and new row 7 read old column 1 * 3 + 7 % 3 = 4 and old row 7 /
        // 3 = 2. Each old row becomes S adjacent rows, one per secondary variable.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair(c * S + rw % S, rw / S); };
        colName = [&, S](int32_t c) { return OrStar(PrimaryPart(col(c * S))); };
        colRec = [S](int32_t c) { return c * S; };
        // The secondary half of each row name comes from the columns of the first primary
        // variable, on the understanding that every block names its secondary variables alike.
        rowName = [&, S](int32_t rw) { return row(rw / S) + "-" + SecondaryPart(col(rw % S)); };
        rowRec = [S](int32_t rw) { return rw / S; };
        break;
    case DL_OV2: // the secondary samples become secondary variables
        r.S = m_nNumSecSams;
        r.T = 0;
        // The inverse of the case above: with T = 3, new column 4 and new row 2 read old column 4
        // / 3 = 1 and old row 2 * 3 + 4 % 3 = 7.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair(c / T, rw * T + c % T); };
        colName = [&, T](int32_t c) { return OrStar(col(c / T)) + "-" + SecondaryPart(row(c % T)); };
        colRec = [T](int32_t c) { return c / T; };
        rowName = [&, T](int32_t rw) { return OrStar(PrimaryPart(row(rw * T))); };
        rowRec = [T](int32_t rw) { return rw * T; };
        break;
    case 2: // primary and secondary variables
        r.P = S;
        r.S = P;
        // The new column c belongs to old secondary variable c / P and old primary variable c % P.
        // With P = 2 and S = 3 the new columns take the old ones 0, 3, 1, 4, 2, 5.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair((c % P) * S + c / P, rw); };
        colName = [&, P, S](int32_t c) {
            std::string n = col((c % P) * S + c / P);
            // The halves trade places, so \"Temp-1\" becomes \"1-Temp\". A name without a hyphen,
            // \"Temp\", becomes \"Temp-*\".
            return OrStar(SecondaryPart(n)) + "-" + OrStar(PrimaryPart(n));
        };
        colRec = [P, S](int32_t c) { return (c % P) * S + c / P; };
        rowName = row;
        rowRec = [](int32_t rw) { return rw; };
        // Here the same columns survive in another order, so user sets can follow them. The
        // entries are old numbers counted from 1; for P = 2 and S = 3 they are 1, 4, 2, 5, 3, 6.
        // Only modes 2 and 6 supply such a permutation, since in the others a column or row no
        // longer stands for one old column or row.
        for (int32_t c = 0; c < P * S; ++c)
            r.varPerm.push_back(uint32_t((c % P) * S + c / P + 1));
        break;
    case 3: // primary variables and samples
        r.P = N;
        r.N = P;
        // New column c stands for old sample c / S with secondary variable c % S, and the new row
        // for an old primary variable. With S = 3, new column 5 and row 1 read old column 1 * 3 +
        // 2 = 5 and old row 1.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair(rw * S + c % S, c / S); };
        colName = [&, S](int32_t c) { return row(c / S) + "-" + SecondaryPart(col(c % S)); };
        colRec = [S](int32_t c) { return c % S; };
        rowName = [&, S](int32_t rw) { return OrStar(PrimaryPart(col(rw * S))); };
        // The new rows were variables and have no sample record of their own, so each gets a copy
        // of the first sample's.
        rowRec = [](int32_t) { return 0; };
        break;
    case 4: // secondary variables and samples
        r.S = N;
        r.N = S;
        // The primary variable stays the outer index and the samples move inside it. With N = 4
        // and S = 3, new column 6 and row 2 read old column (6 / 4) * 3 + 2 = 5 and old row 6 % 4
        // = 2.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair((c / N) * S + rw, c % N); };
        colName = [&, N, S](int32_t c) { return OrStar(PrimaryPart(col((c / N) * S))) + "-" + row(c % N); };
        colRec = [N, S](int32_t c) { return (c / N) * S; };
        rowName = [&](int32_t rw) { return OrStar(SecondaryPart(col(rw))); };
        rowRec = [](int32_t) { return 0; };
        break;
    case 6: // primary and secondary samples
        r.N = T;
        r.T = N;
        // Mode 2 applied to rows: with N = 2 and T = 3 the new rows take the old ones 0, 3, 1, 4,
        // 2, 5, and samPerm below lists the same order counted from 1.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair(c, (rw % N) * T + rw / N); };
        colName = col;
        colRec = [](int32_t c) { return c; };
        rowName = [&, N, T](int32_t rw) {
            std::string n = row((rw % N) * T + rw / N);
            return OrStar(SecondaryPart(n)) + "-" + OrStar(PrimaryPart(n));
        };
        rowRec = [N, T](int32_t rw) { return (rw % N) * T + rw / N; };
        for (int32_t rw = 0; rw < N * T; ++rw)
            r.samPerm.push_back(uint32_t((rw % N) * T + rw / N + 1));
        break;
    case 7: // primary samples and variables
        r.P = N;
        r.N = P;
        // New column c is an old primary sample, and the new row holds an old variable outside and
        // the secondary sample inside. With T = 3, new column 1 and row 7 read old column 7 / 3 =
        // 2 and old row 1 * 3 + 1 = 4.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair(rw / T, c * T + rw % T); };
        colName = [&, T](int32_t c) { return OrStar(PrimaryPart(row(c * T))); };
        colRec = [](int32_t) { return 0; };
        rowName = [&, T](int32_t rw) { return col(rw / T) + "-" + SecondaryPart(row(rw % T)); };
        rowRec = [T](int32_t rw) { return rw % T; };
        break;
    case 8: // secondary samples and variables
        r.P = T;
        r.T = P;
        // New column c is an old secondary sample; each primary sample becomes a block of P rows,
        // one per old variable. With P = 2 and T = 3, new column 2 and row 3 read old column 3 % 2
        // = 1 and old row 1 * 3 + 2 = 5.
        srcOf = [=](int32_t c, int32_t rw) { return std::pair(rw % P, (rw / P) * T + c); };
        colName = [&](int32_t c) { return OrStar(SecondaryPart(row(c))); };
        colRec = [](int32_t) { return 0; };
        rowName = [&, P, T](int32_t rw) {
            return OrStar(PrimaryPart(row((rw / P) * T))) + "-" + col(rw % P);
        };
        rowRec = [P, T](int32_t rw) { return (rw / P) * T; };
        break;
    default:
        return;
    }
    r.w = r.P * std::max(r.S, 1);
    r.h = r.N * std::max(r.T, 1);

    // One snapshot of all old values serves the whole loop; cells are found in it with the old
    // height, while the target uses the new one.
    const std::vector<float> values = ReadValues();
    r.values.resize(size_t(r.w) * size_t(r.h));
    for (int32_t c = 0; c < r.w; ++c)
        for (int32_t rw = 0; rw < r.h; ++rw) {
            auto [oc0, or0] = srcOf(c, rw);
            r.values[size_t(c) * size_t(r.h) + size_t(rw)] = values[size_t(oc0) * size_t(oldH) + size_t(or0)];
        }
    for (int32_t c = 0; c < r.w; ++c) {
        r.colNames.push_back(MakeName(colName(c)));
        // Every record is copied and marked -1, never moved, because one old record often serves
        // several new vectors: when secondary variables become samples, each sample record is
        // needed S times.
        r.newVars.push_back(CopyVar(*m_plVarProps[size_t(colRec(c))]));
        r.varSrc.push_back(-1);
    }
    for (int32_t rw = 0; rw < r.h; ++rw) {
        r.rowNames.push_back(MakeName(rowName(rw)));
        r.newSams.push_back(std::make_unique<CSamProps>(*m_plSamProps[size_t(rowRec(rw))]));
        r.samSrc.push_back(-1);
    }
    Install(r);
}

// --- primary and secondary vectors ---------------------------------------------------------------------

void CRaw3DData::InsertVectors(bool bVars, const std::vector<int32_t>& newPositions,
                               const std::function<void(int32_t, int32_t, SRebuild&)>& makeRecord,
                               const char* sName, int32_t nNewP, int32_t nNewS, int32_t nNewN, int32_t nNewT)
{
    // newPositions must be ascending, 0-based places in the enlarged table. makeRecord has to
    // append one record per call; it gets the new index and the running number of the insertion,
    // and can still read the old records because Install has not yet moved them.
    const CMatrix* old = GetRawDataMatrix();
    if (!old)
        return;
    SRebuild r = Begin(nNewP, nNewS, nNewN, nNewT);
    const int32_t oldW = GetNumVar(), oldH = GetNumSam();
    const int32_t nNew = (bVars ? oldW : oldH) + int32_t(newPositions.size());
    std::vector<int32_t> map; // new index -> old index or -1
    size_t k = 0;
    int32_t o = 0;
    for (int32_t i = 0; i < nNew; ++i) {
        // Old indices fill the places that are not new. With 4 old vectors and positions 2 and 5
        // the map becomes 0, 1, -1, 2, 3, -1.
        if (k < newPositions.size() && newPositions[k] == i) {
            map.push_back(-1);
            makeRecord(i, int32_t(k), r);
            ++k;
        } else {
            map.push_back(o++);
        }
    }
    std::vector<int32_t>& ins = bVars ? r.varIns : r.samIns;
    // Sets count from 1, so position 2 is passed on as number 3.
    for (int32_t p : newPositions)
        ins.push_back(p + 1);
    InstallMapped(r, bVars, map, "CRaw3DData::InsertVectors-1", sName);
}

void CRaw3DData::DeleteVectors(bool bVars, const CSet& ArDeleted, int32_t nNewP, int32_t nNewS, int32_t nNewN,
                               int32_t nNewT)
{
    const CMatrix* old = GetRawDataMatrix();
    if (!old)
        return;
    CHourglass wait(bVars ? "Deleting column vectors..." : "Deleting row vectors...");
    SRebuild r = Begin(nNewP, nNewS, nNewN, nNewT);
    const int32_t oldW = GetNumVar(), oldH = GetNumSam();
    const int32_t n = bVars ? oldW : oldH;
    std::vector<bool> gone(size_t(n), false);
    std::vector<int32_t>& del = bVars ? r.varDel : r.samDel;
    EachMember(ArDeleted, [&](int32_t x) {
        // Numbers outside the table and repeated ones are skipped, so del holds each vector once.
        // Install would otherwise shift the sets twice for a single deletion.
        if (x >= 1 && x <= n && !gone[size_t(x - 1)]) {
            gone[size_t(x - 1)] = true;
            del.push_back(x);
        }
    });
    // Install walks this list backwards and depends on ascending order, whatever order the set
    // delivered.
    std::sort(del.begin(), del.end());
    // Lists the surviving old indices in order: of 6 vectors with 2 and 5 deleted, 0, 2, 3 and 5
    // remain.
    std::vector<int32_t> map;
    for (int32_t i = 0; i < n; ++i)
        if (!gone[size_t(i)])
            map.push_back(i);
    InstallMapped(r, bVars, map, "CRaw3DData::DeleteVectors-1", nullptr);
}

void CRaw3DData::InstallMapped(SRebuild& r, bool bVars, const std::vector<int32_t>& map, const char* sTag,
                               const char* sName)
{
    const CMatrix* old = GetRawDataMatrix();
    const int32_t oldW = GetNumVar(), oldH = GetNumSam();
    // The mode that is not edited gets an identity map, so that one loop can serve columns and
    // rows alike and Install moves its records back unchanged.
    std::vector<int32_t> ident(size_t(bVars ? oldH : oldW));
    for (size_t i = 0; i < ident.size(); ++i)
        ident[i] = int32_t(i);
    const std::vector<int32_t>& colMap = bVars ? map : ident;
    const std::vector<int32_t>& rowMap = bVars ? ident : map;
    r.w = int32_t(colMap.size());
    r.h = int32_t(rowMap.size());
    // Guards against counts from the caller that do not match the number of vectors in the map.
    // Nothing has been changed by then, so a refusal leaves the table as it was.
    if (!VCHECK(int64_t(r.P) * std::max(r.S, 1) == r.w && int64_t(r.N) * std::max(r.T, 1) == r.h, sTag))
        return;
    const std::vector<float> values = ReadValues();
    r.values.resize(size_t(r.w) * size_t(r.h));
    for (int32_t c = 0; c < r.w; ++c)
        for (int32_t rw = 0; rw < r.h; ++rw) {
            const int32_t sc = colMap[size_t(c)], sr = rowMap[size_t(rw)];
            // A new column or row has no source and is filled with the missing value. Old cells
            // are addressed with the old height, because the height itself may be changing.
            r.values[size_t(c) * size_t(r.h) + size_t(rw)] =
                (sc < 0 || sr < 0) ? fMissing : values[size_t(sc) * size_t(oldH) + size_t(sr)];
        }
    auto names = [&](const CNameList& oldNames, const std::vector<int32_t>& m) {
        CNameList out;
        // Old vectors keep their names and all new ones get the same given name, or an empty one
        // when there is none, as after a deletion.
        for (int32_t src : m)
            out.push_back(src >= 0 ? MakeName(NameAt(oldNames, src)) : MakeName(sName ? sName : ""));
        return out;
    };
    r.colNames = names(old->GetColNames(), colMap);
    r.rowNames = names(old->GetRowNames(), rowMap);
    // The maps serve directly as record sources: old records are moved rather than copied, which
    // is allowed because no old index occurs twice in a map.
    r.varSrc = colMap;
    r.samSrc = rowMap;
    Install(r);
}

namespace {

bool CheckAppend(int32_t n, const char* sName, bool bLayout, const char* sOp, const char* sNameExpr,
                 const char* sCountExpr, const char* sLayoutExpr)
{
    const std::string t = std::string("CRaw3DData::") + sOp + "-";
    bool ok = VCHECK_EXPR(n > 0, sCountExpr, (t + "1").c_str());
    ok = VCHECK_EXPR(sName != nullptr, sNameExpr, (t + "2").c_str()) && ok;
    ok = VCHECK_EXPR(bLayout, sLayoutExpr, (t + "3").c_str()) && ok;
    return ok;
}

bool CheckInsert(bool bRecord, const char* sName, bool bLayout, int32_t nNo, int32_t nCount, const char* sOp,
                 bool bVars)
{
    const std::string t = std::string("CRaw3DData::") + sOp + "-";
    bool ok = VCHECK_EXPR(bRecord, bVars ? "ApVarProps != NULL" : "ApSamProps != NULL", (t + "1").c_str());
    ok =
        VCHECK_EXPR(sName != nullptr, bVars ? "AsVarName != NULL" : "AsSamName != NULL", (t + "2").c_str()) &&
        ok;
    ok = VCHECK_EXPR(bLayout, bVars ? "IsOV2DataLayout()" : "IsO2VDataLayout()", (t + "3").c_str()) && ok;
    // The number must be that of an existing vector, before which the new one goes. With 4
    // vectors, 1 to 4 are accepted; a place after the last is reached through the Append methods.
    ok = VCHECK_EXPR(nNo >= 1 && nNo <= nCount, "number inside the count", (t + "4").c_str()) && ok;
    return ok;
}

bool CheckDelete(bool bLayout, const CSet& s, int64_t nOriginal, int64_t nPerMember, int32_t nCount,
                 const char* sOp, bool bVars, const char* sRemainExpr)
{
    const std::string t = std::string("CRaw3DData::") + sOp + "-";
    bool ok = VCHECK_EXPR(bLayout, bVars ? "IsOV2DataLayout()" : "IsO2VDataLayout()", (t + "1").c_str());
    ok = VCHECK_EXPR(!s.IsEmpty(), "!Ar.IsEmpty()", (t + "2").c_str()) && ok;
    // Strictly greater, so at least one vector is left: of 6 columns in blocks of 3, one primary
    // variable can go (6 > 3) but not both (6 > 6 fails). The product is formed in 64 bits.
    ok = VCHECK_EXPR(nOriginal > int64_t(s.GetSize()) * nPerMember, sRemainExpr, (t + "3").c_str()) && ok;
    // An empty set has already been reported, and its smallest and largest member are not asked
    // for.
    ok = VCHECK_EXPR(s.IsEmpty() || (s.GetMin() >= 1 && s.GetMax() <= nCount), "members inside the count",
                     (t + "4").c_str()) &&
         ok;
    return ok;
}

/// The design point type a new sample at row index nRow (0-based, before insertion) takes: that
/// of the row above, or of the row that follows at the top.
int32_t NeighbourType(const CSamPropsList& sams, int32_t nRow)
{
    if (sams.empty())
        return 0;
    // Row 0 has no row above it, so it takes the type of the present first row, which will follow
    // the new one. The limit keeps an index past the end on the last row.
    size_t i = nRow > 0 ? size_t(nRow - 1) : 0;
    i = std::min(i, sams.size() - 1);
    return sams[i]->GetSampleType();
}

} // namespace

void CRaw3DData::AppendPriVar(int32_t AnNumNewPriVars, const CVarProps& ArTemplate, const char* AsVarName)
{
    if (!CheckAppend(AnNumNewPriVars, AsVarName, IsOV2DataLayout(), "AppendPriVar", "AsVarName != NULL",
                     "AnNumNewPriVars > 0", "IsOV2DataLayout()"))
        return;
    const int32_t S = SecVars(), w = GetNumVar();
    std::vector<int32_t> pos;
    // Whole blocks are added behind the last column: with S = 3 and 6 columns, two new primary
    // variables take positions 6 to 11.
    for (int32_t i = 0; i < AnNumNewPriVars * S; ++i)
        pos.push_back(w + i);
    InsertVectors(
        true, pos, [&](int32_t, int32_t, SRebuild& r) { r.newVars.push_back(FromTemplate(ArTemplate)); },
        AsVarName, m_nNumPriVars + AnNumNewPriVars, m_nNumSecVars, m_nNumPriSams, m_nNumSecSams);
}

void CRaw3DData::AppendSecVar(int32_t AnNumNewSecVars, const CVarProps& ArTemplate, const char* AsVarName)
{
    if (!CheckAppend(AnNumNewSecVars, AsVarName, IsOV2DataLayout(), "AppendSecVar", "AsVarName != NULL",
                     "AnNumNewSecVars > 0", "IsOV2DataLayout()"))
        return;
    const int32_t S = SecVars(), n = AnNumNewSecVars;
    std::vector<int32_t> pos;
    for (int32_t p = 0; p < m_nNumPriVars; ++p)
        for (int32_t i = 0; i < n; ++i)
            pos.push_back(p * (S + n) + S + i);
    InsertVectors(
        true, pos,
        [&](int32_t, int32_t nOrdinal, SRebuild& r) {
            // A block of a category variable gets copies of its own record; the template stays.
            const CVarProps& first = *m_plVarProps[size_t((nOrdinal / n) * S)];
            r.newVars.push_back(first.IsCategoryVar() ? CopyVar(first) : FromTemplate(ArTemplate));
        },
        AsVarName, m_nNumPriVars, S + n, m_nNumPriSams, m_nNumSecSams);
}

void CRaw3DData::AppendPriSam(int32_t AnNumNewPriSams, const CSamProps& ArTemplate, const char* AsSamName)
{
    if (!CheckAppend(AnNumNewPriSams, AsSamName, IsO2VDataLayout(), "AppendPriSam", "AsSamName != NULL",
                     "AnNumNewPriSams > 0", "IsO2VDataLayout()"))
        return;
    const int32_t T = SecSams(), h = GetNumSam();
    std::vector<int32_t> pos;
    // New primary samples are whole blocks of T rows after the last row, so existing rows keep
    // their numbers and user sets their members.
    for (int32_t i = 0; i < AnNumNewPriSams * T; ++i)
        pos.push_back(h + i);
    InsertVectors(
        false, pos, [&](int32_t, int32_t, SRebuild& r) { r.newSams.push_back(FromTemplate(ArTemplate)); },
        AsSamName, m_nNumPriVars, m_nNumSecVars, m_nNumPriSams + AnNumNewPriSams, m_nNumSecSams);
}

void CRaw3DData::AppendSecSam(int32_t AnNumNewSecSams, const CSamProps& ArTemplate, const char* AsSamName)
{
    if (!CheckAppend(AnNumNewSecSams, AsSamName, IsO2VDataLayout(), "AppendSecSam", "AsSamName != NULL",
                     "AnNumNewSecSams > 0", "IsO2VDataLayout()"))
        return;
    const int32_t T = SecSams(), n = AnNumNewSecSams, N = m_nNumPriSams;
    std::vector<int32_t> pos;
    for (int32_t b = 0; b < N; ++b)
        for (int32_t i = 0; i < n; ++i)
            pos.push_back(b * (T + n) + T + i);
    InsertVectors(
        false, pos,
        [&](int32_t, int32_t nOrdinal, SRebuild& r) {
            const int32_t b = nOrdinal / n;
            auto p = FromTemplate(ArTemplate);
            if (b < N - 1)
                p->SetSampleType(m_plSamProps[size_t(b * T + T - 1)]->GetSampleType());
            r.newSams.push_back(std::move(p));
        },
        AsSamName, m_nNumPriVars, m_nNumSecVars, N, T + n);
}

void CRaw3DData::InsertPriVar(int32_t AnPriVarNo, std::unique_ptr<CVarProps> ApVarProps,
                              const char* AsVarName)
{
    if (!CheckInsert(ApVarProps != nullptr, AsVarName, IsOV2DataLayout(), AnPriVarNo, m_nNumPriVars,
                     "InsertPriVar", true))
        return;
    const int32_t S = SecVars();
    std::vector<int32_t> pos;
    for (int32_t i = 0; i < S; ++i)
        pos.push_back((AnPriVarNo - 1) * S + i);
    // The given record becomes the first new column's; the others get copies.
    const CVarProps& given = *ApVarProps;
    InsertVectors(
        true, pos,
        [&](int32_t, int32_t nOrdinal, SRebuild& r) {
            r.newVars.push_back(nOrdinal == 0 ? std::move(ApVarProps) : CopyVar(given));
        },
        AsVarName, m_nNumPriVars + 1, m_nNumSecVars, m_nNumPriSams, m_nNumSecSams);
}

void CRaw3DData::InsertSecVar(int32_t AnSecVarNo, std::unique_ptr<CVarProps> ApVarProps,
                              const char* AsVarName)
{
    if (!CheckInsert(ApVarProps != nullptr, AsVarName, IsOV2DataLayout(), AnSecVarNo, m_nNumSecVars,
                     "InsertSecVar", true))
        return;
    const int32_t S = SecVars();
    std::vector<int32_t> pos;
    for (int32_t p = 0; p < m_nNumPriVars; ++p)
        pos.push_back(p * (S + 1) + AnSecVarNo - 1);
    InsertVectors(
        true, pos,
        [&](int32_t, int32_t nOrdinal, SRebuild& r) {
            const CVarProps& first = *m_plVarProps[size_t(nOrdinal * S)];
            // A block whose first column is a category variable gets a copy of that record, so the
            // block stays of one kind; the other blocks get copies of the given record.
            r.newVars.push_back(CopyVar(first.IsCategoryVar() ? first : *ApVarProps));
        },
        AsVarName, m_nNumPriVars, S + 1, m_nNumPriSams, m_nNumSecSams);
}

void CRaw3DData::InsertPriSam(int32_t AnPriSamNo, std::unique_ptr<CSamProps> ApSamProps,
                              const char* AsSamName)
{
    if (!CheckInsert(ApSamProps != nullptr, AsSamName, IsO2VDataLayout(), AnPriSamNo, m_nNumPriSams,
                     "InsertPriSam", false))
        return;
    const int32_t T = SecSams(), c = (AnPriSamNo - 1) * T;
    // Determined once from the row above the new block, so that all T new rows share one sample
    // type. This overrides the type in the given record.
    const int32_t nType = NeighbourType(m_plSamProps, c);
    std::vector<int32_t> pos;
    for (int32_t i = 0; i < T; ++i)
        pos.push_back(c + i);
    InsertVectors(
        false, pos,
        [&](int32_t, int32_t, SRebuild& r) {
            auto p = std::make_unique<CSamProps>(*ApSamProps);
            p->SetSampleType(nType);
            r.newSams.push_back(std::move(p));
        },
        AsSamName, m_nNumPriVars, m_nNumSecVars, m_nNumPriSams + 1, m_nNumSecSams);
}

void CRaw3DData::InsertSecSam(int32_t AnSecSamNo, std::unique_ptr<CSamProps> ApSamProps,
                              const char* AsSamName)
{
    if (!CheckInsert(ApSamProps != nullptr, AsSamName, IsO2VDataLayout(), AnSecSamNo, m_nNumSecSams,
                     "InsertSecSam", false))
        return;
    const int32_t T = SecSams();
    std::vector<int32_t> pos;
    for (int32_t b = 0; b < m_nNumPriSams; ++b)
        pos.push_back(b * (T + 1) + AnSecSamNo - 1);
    InsertVectors(
        false, pos,
        [&](int32_t, int32_t nOrdinal, SRebuild& r) {
            auto p = std::make_unique<CSamProps>(*ApSamProps);
            // The lookup uses the old row numbers, in which blocks are still T rows long: for T =
            // 3, block 1 and number 2 it asks for index 4 and so takes the type of old row 3, the
            // row directly above.
            p->SetSampleType(NeighbourType(m_plSamProps, nOrdinal * T + AnSecSamNo - 1));
            r.newSams.push_back(std::move(p));
        },
        AsSamName, m_nNumPriVars, m_nNumSecVars, m_nNumPriSams, T + 1);
}

void CRaw3DData::DeletePriVar(const CSet& ArPriVars)
{
    if (!CheckDelete(IsOV2DataLayout(), ArPriVars, GetNumVar(), SecVars(), m_nNumPriVars, "DeletePriVar",
                     true, "nOriginalWidth > ArPriVars.GetSize() * m_nNumSecVars"))
        return;
    CSet cols;
    PriVarSet2ColSet(ArPriVars, &cols);
    // CheckDelete has made sure that every member is an existing primary variable, so exactly
    // GetSize() blocks disappear and the reduced count fits what InstallMapped verifies.
    DeleteVectors(true, cols, m_nNumPriVars - ArPriVars.GetSize(), m_nNumSecVars, m_nNumPriSams,
                  m_nNumSecSams);
}

void CRaw3DData::DeleteSecVar(const CSet& ArSecVars)
{
    // Each secondary variable owns one column in every primary block, hence m_nNumPriVars columns
    // per member. With P = 2 and S = 3, deleting one leaves 6 - 2 = 4 columns.
    if (!CheckDelete(IsOV2DataLayout(), ArSecVars, GetNumVar(), m_nNumPriVars, m_nNumSecVars, "DeleteSecVar",
                     true, "nOriginalWidth > ArSecVars.GetSize() * m_nNumPriVars"))
        return;
    CSet cols;
    SecVarSet2ColSet(ArSecVars, &cols);
    DeleteVectors(true, cols, m_nNumPriVars, m_nNumSecVars - ArSecVars.GetSize(), m_nNumPriSams,
                  m_nNumSecSams);
}

void CRaw3DData::DeletePriSam(const CSet& ArPriSams)
{
    if (!CheckDelete(IsO2VDataLayout(), ArPriSams, GetNumSam(), SecSams(), m_nNumPriSams, "DeletePriSam",
                     false, "nOriginalHeight > ArPriSams.GetSize() * m_nNumSecSams"))
        return;
    CSet rows;
    PriSamSet2RowSet(ArPriSams, &rows);
    // The row counterpart of DeletePriVar: whole blocks of rows go, and the number of secondary
    // samples in the remaining blocks is unchanged.
    DeleteVectors(false, rows, m_nNumPriVars, m_nNumSecVars, m_nNumPriSams - ArPriSams.GetSize(),
                  m_nNumSecSams);
}

void CRaw3DData::DeleteSecSam(const CSet& ArSecSams)
{
    if (!CheckDelete(IsO2VDataLayout(), ArSecSams, GetNumSam(), m_nNumPriSams, m_nNumSecSams, "DeleteSecSam",
                     false, "nOriginalHeight > ArSecSams.GetSize() * m_nNumPriSams"))
        return;
    CSet rows;
    SecSamSet2RowSet(ArSecSams, &rows);
    // One row goes from every primary block for each member. With N = 3 and T = 4, deleting
    // secondary sample 1 removes rows 1, 5 and 9 and leaves blocks of 3.
    DeleteVectors(false, rows, m_nNumPriVars, m_nNumSecVars, m_nNumPriSams,
                  m_nNumSecSams - ArSecSams.GetSize());
}
