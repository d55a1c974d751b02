// Creating the table and changing its shape. Every reshape builds the new value matrix, records
// and set lists beside the old ones and swaps them in at the end, so a failure changes nothing.

#include "datatable/InteractionArray.h"
#include "datatable/RawData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "kernels/LargeBlocks.h"
#include "numeric/FloatArray.h"
#include "sets/BitSet.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <cstring>

namespace {

/// A new memory block of n floats owned by the caller until a matrix takes it.
struct SBlock {
    // Null once the block has been handed over, and the destructor uses that to tell whether there
    // is still something to free.
    float* p = nullptr;
    // At least one float is requested, so a block for zero cells still goes through the allocator
    // with a size of 1 and not 0.
    explicit SBlock(int64_t n) : p(CMatrix::AllocDataBuf(std::max<int64_t>(n, 1))) {}
    ~SBlock()
    {
        if (p)
            CMatrix::FreeDataBuf(p);
    }
    // Hands the block over and clears p, so the destructor no longer frees it. Until this call, an
    // exception anywhere in a reshape returns the memory through the destructor.
    float* Release()
    {
        float* q = p;
        p = nullptr;
        return q;
    }
    // A copy would hold the same pointer and both destructors would free it, so copying is ruled
    // out.
    SBlock(const SBlock&) = delete;
    SBlock& operator=(const SBlock&) = delete;
};

// Builds the name list that goes with a column or row map: an entry of 0 or more copies that old
// name, and -1 makes a new one from sNewName, or a blank one if that is null. With old names A, B,
// the map {0, -1, 1} and the new name X, the result is A, X, B.
CNameList MapNames(const CNameList& old, const std::vector<int32_t>& map, const char* sNewName)
{
    CNameList out;
    // An empty list means the vectors have no names. It stays empty even if the map adds vectors,
    // because a list must be empty or hold one name per vector.
    if (old.empty())
        return out;
    out.reserve(map.size());
    for (int32_t src : map)
        out.push_back(src >= 0 ? std::make_unique<CName>(*old[size_t(src)])
                               : MakeName(sNewName ? sNewName : ""));
    return out;
}

// Copies the sets themselves and not just the pointers, so the insert and delete methods can
// renumber the copies while the table's own sets stay as they were until the swap.
CSetList DeepCopy(const CSetList& list)
{
    CSetList out;
    out.reserve(list.size());
    for (const auto& s : list)
        out.push_back(std::make_unique<CSet>(*s));
    return out;
}

// The map that leaves a dimension as it is: entry i is i. The reshapes use it for the side they do
// not change, and the expand methods extend it with -1 entries for the new vectors.
std::vector<int32_t> Identity(int32_t n)
{
    std::vector<int32_t> v(size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        v[size_t(i)] = i;
    return v;
}

} // namespace

// --- value block helpers ---------------------------------------------------------------------------

std::vector<float> CRawData::ReadValues() const
{
    // The result is column by column whatever the matrix's own layout or storage: cell (c, r),
    // counted from 0, is at c * height + r. FillMapped and the derived tables index by that rule.
    // A missing or empty matrix gives an empty vector.
    const CMatrix* m = GetRawDataMatrix();
    std::vector<float> v;
    if (!m || m->IsEmpty())
        return v;
    size_t n = size_t(m->GetWidth()) * size_t(m->GetHeight());
    const float* buf = m->GetDataBuf();
    // The direct copy needs both a buffer in memory and column order. In all other cases the
    // matrix copies itself into an array first.
    if (buf && m->GetDataSequence() == SEQ_COLUMNVISE) {
        v.assign(buf, buf + n);
        return v;
    }
    CFloatArray a;
    m->CopyToArray(&a, m->GetStartPln(), nullptr, nullptr);
    // A copy of the wrong shape would make the read below run past the buffer or mix up cells, so
    // it ends in an exception. The reshapes call this before they change a member, so the table is
    // still whole at that point.
    if (a.Rows() != m->GetHeight() || a.Cols() != m->GetWidth() || !a.GetBuffer())
        throw CInternErrException();
    v.assign(a.GetBuffer(), a.GetBuffer() + n);
    return v;
}

namespace {

/// A new memory matrix with the identity of `old`, over a block and name lists; then moved to the
/// old matrix's storage mode (which may fail: nothing of the table has changed yet).
std::unique_ptr<CMatrix> NewValueMatrix(const CMatrix& old, SBlock& block, int32_t nWidth, int32_t nHeight,
                                        CNameList colNames, CNameList rowNames)
{
    // Reshapes change columns and rows but not planes, so the plane names are carried over as
    // copies while the old matrix is still in place.
    CNameList plnNames = CopyNameList(old.GetPlnNames());
    // Ownership of the block passes to the matrix here, and the caller's SBlock is left empty. The
    // plane count is fixed at 1.
    auto m = std::make_unique<CMatrix>(block.Release(), nWidth, nHeight, 1, SEQ_COLUMNVISE, true,
                                       std::move(colNames), std::move(rowNames), std::move(plnNames));
    // Code that finds or treats a matrix by its id, category, kinds or start numbers must see no
    // difference after a reshape, so these are copied from the old matrix one by one. A new
    // property of CMatrix that has to survive a reshape must be added to this list.
    m->SetMatrixId(old.GetMatrixId());
    m->SetName(old.GetName());
    m->SetTitle(old.GetTitle());
    m->SetMatrixCategory(old.GetMatrixCategory());
    m->SetValidationType(old.GetValidationType());
    m->SetMatrixFlag(old.GetMatrixFlag());
    m->SetStartCol(old.GetStartCol());
    m->SetStartRow(old.GetStartRow());
    m->SetStartPln(old.GetStartPln());
    m->SetColKind(old.GetColKind());
    m->SetRowKind(old.GetRowKind());
    m->SetPlnKind(old.GetPlnKind());
    m->SetFormatNumber(old.GetFormatNumber());
    // The matrix starts in memory because its block was filled there. Scratch file storage is the
    // one other mode that is restored; with any other mode the new matrix stays in memory.
    if (old.GetDataStorage() == MDS_SCRATCHFILE)
        m->SetDataStorage(MDS_SCRATCHFILE);
    return m;
}

/// The value block of a reshape: new column c, row r holds old (colMap[c], rowMap[r]), or the
/// missing value where either map gives -1.
void FillMapped(float* dst, const std::vector<float>& src, int32_t nOldHeight,
                const std::vector<int32_t>& colMap, const std::vector<int32_t>& rowMap)
{
    // The new height is the length of the row map, while the source is still stepped through with
    // the old height. Mixing the two would shift the cells of all columns after the first.
    size_t h = rowMap.size();
    for (size_t c = 0; c < colMap.size(); ++c) {
        float* col = dst + c * h;
        int32_t oc = colMap[c];
        // A new column has no source, so it is filled whole, and the row map is not looked at.
        if (oc < 0) {
            std::fill(col, col + h, fMissing);
            continue;
        }
        // With an old height of 3, colMap {0, -1, 1} and rowMap {0, 2}, new column 2 comes from
        // old column 1, so s points at src[3] and the two cells are src[3] and src[5].
        const float* s = src.data() + size_t(oc) * size_t(nOldHeight);
        for (size_t r = 0; r < h; ++r)
            col[r] = rowMap[r] >= 0 ? s[rowMap[r]] : fMissing;
    }
}

} // namespace

// Builds a replacement for the raw data matrix from column by column values but does not install
// it, so a caller can prepare other parts before it swaps. A value count other than width times
// height throws.
std::unique_ptr<CMatrix> CRawData::BuildValueMatrix(const std::vector<float>& values, int32_t nWidth,
                                                    int32_t nHeight, CNameList colNames,
                                                    CNameList rowNames) const
{
    const CMatrix* old = GetRawDataMatrix();
    if (!old || values.size() != size_t(nWidth) * size_t(nHeight))
        throw CInternErrException();
    // The matrix takes over memory that came from CMatrix::AllocDataBuf, which a vector's storage
    // does not, so the values are copied into a block. The product is formed in 64 bits.
    SBlock block(int64_t(nWidth) * nHeight);
    std::copy(values.begin(), values.end(), block.p);
    return NewValueMatrix(*old, block, nWidth, nHeight, std::move(colNames), std::move(rowNames));
}

// Swaps the matrix alone. The variable and sample records and the sets are left as they are and
// FinishReshape is not called, so a caller that changes the width or height has to bring those
// into line itself.
void CRawData::ReplaceValues(std::vector<float>&& values, int32_t nWidth, int32_t nHeight, CNameList colNames,
                             CNameList rowNames)
{
    auto m = BuildValueMatrix(values, nWidth, nHeight, std::move(colNames), std::move(rowNames));
    // The old matrix is destroyed here, so pointers to it or to its data buffer are dead after
    // this call.
    m_plMatrices.front() = std::move(m);
}

// For callers that work on the data buffer directly: it returns the raw data matrix only while its
// values are in memory, and null otherwise. sTag is the label passed to the check.
CMatrix* CRawData::MemoryMatrix(const char* sTag)
{
    CMatrix* m = GetRawDataMatrix();
    if (!m)
        return nullptr;
    if (!VCHECK(m->GetDataStorage() == MDS_MEMORY, sTag))
        return nullptr;
    return m;
}

// --- creating ------------------------------------------------------------------------------------------

std::unique_ptr<CMatrixInfo> CRawData::CreateMatrix(int32_t AnNumVars, int32_t AnNumSams,
                                                    const CVarProps& ArVarProps, const CSamProps& ArSamProps,
                                                    CNameList AplVarNames, CNameList AplSamNames,
                                                    bool bMatrixInfo, bool bInMemory)
{
    if (!VCHECK(AnNumVars > 0, "CRawData::CreateMatrix-1"))
        return nullptr;
    if (!VCHECK(AnNumSams > 0, "CRawData::CreateMatrix-2"))
        return nullptr;
    // One record is made per vector, each a separate copy of the template, since the other
    // overload takes ownership of full lists whose lengths match the counts.
    CVarPropsList vars;
    vars.reserve(size_t(AnNumVars));
    for (int32_t i = 0; i < AnNumVars; ++i) {
        auto p = std::make_unique<CVarProps>(ArVarProps);
        // The copy is initialized first and its format string built afterwards, so the string
        // comes from the record in the state in which it is stored.
        p->Initialize();
        p->BuildFormatString();
        vars.push_back(std::move(p));
    }
    CSamPropsList sams;
    sams.reserve(size_t(AnNumSams));
    for (int32_t i = 0; i < AnNumSams; ++i) {
        auto p = std::make_unique<CSamProps>(ArSamProps);
        p->Initialize();
        sams.push_back(std::move(p));
    }
    return CreateMatrix(AnNumVars, AnNumSams, std::move(vars), std::move(sams), std::move(AplVarNames),
                        std::move(AplSamNames), bMatrixInfo, bInMemory);
}

// Does the real work for both overloads. The table must have no matrices and no records yet, and
// the record lists must match the two counts exactly. On a failed check it returns null before a
// member has changed.
std::unique_ptr<CMatrixInfo> CRawData::CreateMatrix(int32_t AnNumVars, int32_t AnNumSams,
                                                    CVarPropsList AplVarProps, CSamPropsList AplSamProps,
                                                    CNameList AplVarNames, CNameList AplSamNames,
                                                    bool bMatrixInfo, bool bInMemory)
{
    const char* t = "CRawData::CreateMatrix(2)";
    // Makes the label from the method name and a number, so that check 4 is reported as
    // "CRawData::CreateMatrix(2)-4".
    auto check = [t](bool ok, int n) {
        return VCHECK(ok, (std::string(t) + "-" + std::to_string(n)).c_str());
    };
    if (!check(m_plMatrices.empty(), 1) || !check(m_plVarProps.empty(), 2) ||
        !check(m_plSamProps.empty(), 3) || !check(AnNumVars > 0, 4) || !check(AnNumSams > 0, 5))
        return nullptr;
    // Name lists are empty (the table has no names) or hold one name per vector.
    if (!check(AplVarNames.empty() || int32_t(AplVarNames.size()) == AnNumVars, 10) ||
        !check(AplSamNames.empty() || int32_t(AplSamNames.size()) == AnNumSams, 11) ||
        !check(int32_t(AplVarProps.size()) == AnNumVars, 12) ||
        !check(int32_t(AplSamProps.size()) == AnNumSams, 13))
        return nullptr;
    CNameList plnNames;
    plnNames.push_back(MakeName("RawData"));
    // New cells are missing values, whatever the storage: the block is made in memory and then
    // moved to the scratch file. A large block is filled on several threads, so the system clears
    // its fresh pages on several cores.
    SBlock block(int64_t(AnNumVars) * AnNumSams);
    FillParallel(block.p, size_t(AnNumVars) * size_t(AnNumSams), fMissing, FillThreads());
    auto m = std::make_unique<CMatrix>(block.Release(), AnNumVars, AnNumSams, 1, SEQ_COLUMNVISE, true,
                                       std::move(AplVarNames), std::move(AplSamNames), std::move(plnNames));
    // The move to the scratch file comes after the fill, because the fill writes through the
    // memory block.
    if (!bInMemory)
        m->SetDataStorage(MDS_SCRATCHFILE);
    m->SetName("RawData");
    m->SetMatrixId(0);
    m->SetMatrixCategory(1);
    m->SetColKind(1);
    m->SetRowKind(3);
    m->SetPlnKind(0);
    m->SetStartCol(1);
    m->SetStartRow(1);
    m_plMatrices.push_back(std::move(m));
    m_plVarProps = std::move(AplVarProps);
    m_plSamProps = std::move(AplSamProps);
    // The counts and the closing step come after the matrix and both record lists are in place, so
    // they see a table whose parts agree.
    RecountVectors();
    FinishReshape();
    if (!bMatrixInfo)
        return CreateMatrixInfo(0, false);
    // The list was empty on entry, so the last matrix is the one just added. The view is given
    // pointers into this matrix and to the table's own record lists, so it must not be used after
    // the table is gone.
    CMatrix& rm = *m_plMatrices.back();
    auto view = std::make_unique<CMatrixInfo>(&rm, &rm.GetColNames(), &rm.GetRowNames(), &rm.GetPlnNames(),
                                              &m_plVarProps, &m_plSamProps, false, false);
    view->Refresh();
    return view;
}

// Copies the chosen samples and variables into a new matrix with room for the interaction and
// square terms of ArXVars. Column names cover the terms, but the values copied here are those of
// the main variables; CreateXRawIntMatrix is the method that fills the term columns. The caller
// owns the result.
std::unique_ptr<CMatrix> CRawData::SetupXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars)
{
    if (!VCHECK(!ArSams.IsEmpty(), "CRawData::SetupXRawIntMatrix-1"))
        return nullptr;
    if (!VCHECK(!ArXVars.IsEmpty(), "CRawData::SetupXRawIntMatrix-2"))
        return nullptr;
    std::unique_ptr<CMatrixInfo> pMI = CreateMatrixInfo(0, false);
    if (!VCHECK(pMI != nullptr, "CRawData::SetupXRawIntMatrix-3"))
        return nullptr;
    const CMatrix* pRaw = pMI->GetMatrixPtr();
    // Set members are numbers counted from 1. Checking the smallest and the largest is enough to
    // know that all of them lie within the table.
    if (!VCHECK(ArSams.GetMin() >= 1 && ArSams.GetMax() <= GetNumSam() && ArXVars.GetMin() >= 1 &&
                    ArXVars.GetMax() <= GetNumVar(),
                "CRawData::SetupXRawIntMatrix-4"))
        return nullptr;

    // Where the table has no name for a vector, its number is used as text, so variable 7 without
    // a name becomes "7".
    auto nameOf = [](const CNameList& list, int32_t n) {
        return (n >= 1 && size_t(n) <= list.size()) ? list[size_t(n - 1)]->GetName() : std::to_string(n);
    };
    std::vector<std::string> main;
    SETPOS pos = ArXVars.GetHeadPosition();
    // GetNext returns 0 at the end of the set. That cannot be mistaken for a member here, because
    // the range check above has made sure that members start at 1.
    for (int32_t v = ArXVars.GetNext(pos); v != 0; v = ArXVars.GetNext(pos))
        main.push_back(nameOf(*pMI->GetColNames(), v));
    CNameList colNames;
    for (const auto& s : main)
        colNames.push_back(MakeName(s));
    // Term names are built from the main names and follow them, which is the order of the columns:
    // main variables first, then terms.
    if (ArXVars.HasIntSquTerms()) {
        CInteractionTermSet terms;
        ArXVars.GetIntSquTerms(&terms);
        std::vector<std::string> termNames;
        terms.BuildInteractionNameList(&termNames, main, 39, 4);
        for (const auto& s : termNames)
            colNames.push_back(MakeName(s));
    }
    CNameList rowNames;
    pos = ArSams.GetHeadPosition();
    for (int32_t s = ArSams.GetNext(pos); s != 0; s = ArSams.GetNext(pos))
        rowNames.push_back(MakeName(nameOf(*pMI->GetRowNames(), s)));
    CNameList plnNames;
    plnNames.push_back(MakeName("xRaw"));

    // GetSize() counts the main variables and GetSize(true) adds the terms, so 3 variables with 2
    // terms give nMain 3 and nWidth 5.
    int32_t nRows = ArSams.GetSize();
    int32_t nMain = ArXVars.GetSize();
    int32_t nWidth = ArXVars.GetSize(true);
    auto m = std::make_unique<CMatrix>(nWidth, nRows, 1, SEQ_COLUMNVISE, MDS_MEMORY, std::move(colNames),
                                       std::move(rowNames), std::move(plnNames));
    m->Initialize();
    m->SetName("xRaw");
    m->SetMatrixId(1);
    m->SetMatrixCategory(1);
    m->SetValidationType(0);
    m->SetColKind(27);
    m->SetRowKind(3);
    m->SetPlnKind(0);
    m->SetStartCol(1);
    m->SetStartRow(1);
    m->SetStartPln(0);
    CFloatArray view(m->GetDataBuf(), nRows, nMain);
    CFloatArray block;
    pRaw->CopyToArray(&block, pRaw->GetStartPln(), &ArSams, &ArXVars);
    // The storage is column by column, so the main variables form one unbroken run at the start of
    // the buffer. With 4 rows, 3 main variables and 2 terms, this fills floats 0 to 11 and leaves
    // 12 to 19 to the terms.
    if (block.Rows() == nRows && block.Cols() == nMain && block.GetBuffer())
        std::memcpy(m->GetDataBuf(), block.GetBuffer(), sizeof(float) * size_t(nRows) * size_t(nMain));
    return m;
}

// Adds the matrix behind those already in the table, so the raw data matrix keeps its place at the
// front, where the reshapes replace it. The returned pointer is owned by the table; null means
// that a check on the sets failed.
CMatrix* CRawData::AddXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars)
{
    auto m = SetupXRawIntMatrix(ArSams, ArXVars);
    if (!m)
        return nullptr;
    m->SetColKind(1);
    m_plMatrices.push_back(std::move(m));
    return m_plMatrices.back().get();
}

// Works like AddXRawIntMatrix, but with its own name, matrix id and validation type, which keep
// the two matrices apart in the list.
CMatrix* CRawData::AddLevelledVarsMatrix(const CSet& ArSams, const CSet& ArXVars)
{
    auto m = SetupXRawIntMatrix(ArSams, ArXVars);
    if (!m)
        return nullptr;
    m->SetName("LevelledVars");
    m->SetMatrixId(3);
    m->SetValidationType(5);
    m->SetColKind(1);
    m_plMatrices.push_back(std::move(m));
    return m_plMatrices.back().get();
}

// Completes the matrix from SetupXRawIntMatrix by filling its term columns. Without terms that
// matrix is already finished and is returned as it is, and null is passed on when the setup
// failed.
std::unique_ptr<CMatrix> CRawData::CreateXRawIntMatrix(const CSet& ArSams, const CSet& ArXVars, bool bCompute,
                                                       const CDWordArray* ApRows)
{
    auto m = SetupXRawIntMatrix(ArSams, ArXVars);
    if (!m || !ArXVars.HasIntSquTerms())
        return m;
    int32_t nTerms = ArXVars.GetNumIntSquTerms();
    if (nTerms <= 0)
        return m;
    // Without computing, the term columns are marked as missing so that they do not hold values
    // that look real. They begin right after the main ones: with start column 1 and 3 main
    // variables, the first term is column 4.
    if (!bCompute) {
        m->FillSubMatrix(fMissing, nTerms, ArSams.GetSize(), m->GetStartCol() + ArXVars.GetSize(),
                         m->GetStartRow(), m->GetStartPln());
        return m;
    }
    // The array lies over the matrix's own buffer at its full width, so the terms are written
    // straight into the matrix and nothing needs copying back.
    CInteractionArray expanded(m->GetDataBuf(), ArSams.GetSize(), ArXVars.GetSize(true));
    CInteractionTermSet terms;
    ArXVars.GetIntSquTerms(&terms);
    expanded.ExpandFromThis(terms, nullptr, nullptr, ApRows);
    return m;
}

// --- appending ------------------------------------------------------------------------------------------

void CRawData::ExpandWidth(int32_t nNumVars, const CVarProps& rTemplate, const char* sVarName)
{
    if (!VCHECK(nNumVars > 0, "CRawData::ExpandWidth-2"))
        return;
    // A matrix whose values stay in a data file is refused here, as in the other reshapes, because
    // the result would be a matrix in memory or in the scratch file.
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::ExpandWidth-2"))
        return;
    int32_t w = old->GetWidth(), h = old->GetHeight();
    // For 2 old and 2 new variables the map becomes {0, 1, -1, -1}. New variables come after the
    // old ones, so existing numbers keep their meaning and the variable sets need no change.
    std::vector<int32_t> colMap = Identity(w);
    colMap.resize(size_t(w + nNumVars), -1);
    std::vector<int32_t> rowMap = Identity(h);

    std::vector<float> values = ReadValues();
    SBlock block(int64_t(w + nNumVars) * h);
    FillMapped(block.p, values, h, colMap, rowMap);
    auto m = NewValueMatrix(*old, block, w + nNumVars, h, MapNames(old->GetColNames(), colMap, sVarName),
                            CopyNameList(old->GetRowNames()));
    CVarPropsList added;
    for (int32_t i = 0; i < nNumVars; ++i) {
        auto p = std::make_unique<CVarProps>(rTemplate);
        p->Initialize();
        added.push_back(std::move(p));
    }
    // Making room now means that adding the records below cannot allocate. Otherwise a failure
    // there could leave a wider matrix with too few records.
    m_plVarProps.reserve(m_plVarProps.size() + added.size());
    // Nothing below throws.
    m_plMatrices.front() = std::move(m);
    for (auto& p : added)
        m_plVarProps.push_back(std::move(p));
    FinishReshape();
}

// Appends samples in the way ExpandWidth appends variables. Because the values are stored by
// column, a new height moves the start of every column but the first, so the block is rebuilt and
// not just extended.
void CRawData::ExpandHeight(int32_t nNumSams, const CSamProps& rTemplate, const char* sSamName)
{
    if (!VCHECK(nNumSams > 0, "CRawData::ExpandHeight-2"))
        return;
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::ExpandHeight-2"))
        return;
    int32_t w = old->GetWidth(), h = old->GetHeight();
    std::vector<int32_t> colMap = Identity(w);
    std::vector<int32_t> rowMap = Identity(h);
    rowMap.resize(size_t(h + nNumSams), -1);

    std::vector<float> values = ReadValues();
    SBlock block(int64_t(w) * (h + nNumSams));
    FillMapped(block.p, values, h, colMap, rowMap);
    auto m = NewValueMatrix(*old, block, w, h + nNumSams, CopyNameList(old->GetColNames()),
                            MapNames(old->GetRowNames(), rowMap, sSamName));
    CSamPropsList added;
    for (int32_t i = 0; i < nNumSams; ++i) {
        auto p = std::make_unique<CSamProps>(rTemplate);
        p->Initialize();
        added.push_back(std::move(p));
    }
    // Room is made before the swap for the same reason as in ExpandWidth: adding the records must
    // not be able to fail once the taller matrix is in place.
    m_plSamProps.reserve(m_plSamProps.size() + added.size());
    m_plMatrices.front() = std::move(m);
    for (auto& p : added)
        m_plSamProps.push_back(std::move(p));
    FinishReshape();
}

// --- inserting ------------------------------------------------------------------------------------------

void CRawData::InsertVars(int32_t a, std::unique_ptr<CVarProps> pVarProps, const char* sVarName,
                          const float* pfValues, int32_t nNumNewVars)
{
    if (!VCHECK(pVarProps != nullptr, "CRawData::InsertVars-1"))
        return;
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(!old->IsEmpty(), "CMatrix::InsertColVectors-1") ||
        !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::InsertColVectors-2"))
        return;
    // The new variables go in front of variable a, counted from 1, so they take the numbers a to a
    // + nNumNewVars - 1. There is no position behind the last variable here; ExpandWidth is the
    // way to append.
    if (!VCHECK(a >= 1 && a <= GetNumVar(), "CRawData::InsertVars-2"))
        return;
    if (!VCHECK(!pVarProps->IsDesignedVar(), "CRawData::InsertVars-3"))
        return;
    if (!VCHECK(sVarName != nullptr, "CRawData::InsertVars-5"))
        return;
    if (!VCHECK(nNumNewVars >= 1, "CRawData::InsertVars-6"))
        return;

    int32_t w = old->GetWidth(), h = old->GetHeight();
    std::vector<int32_t> colMap;
    // With 3 old variables, a = 2 and 2 new ones, the map is {0, -1, -1, 1, 2}.
    for (int32_t c = 0; c < w; ++c) {
        if (c == a - 1)
            colMap.insert(colMap.end(), size_t(nNumNewVars), -1);
        colMap.push_back(c);
    }
    std::vector<float> values = ReadValues();
    SBlock block(int64_t(w + nNumNewVars) * h);
    FillMapped(block.p, values, h, colMap, Identity(h));
    // Given values must hold h floats for each new variable, one variable after the other, which
    // is the order of the block, so one copy is enough. With a = 2 and h = 4 it starts at float 4.
    // Without values the new cells stay missing.
    if (pfValues)
        std::memcpy(block.p + size_t(a - 1) * size_t(h), pfValues,
                    sizeof(float) * size_t(h) * size_t(nNumNewVars));
    auto m = NewValueMatrix(*old, block, w + nNumNewVars, h, MapNames(old->GetColNames(), colMap, sVarName),
                            CopyNameList(old->GetRowNames()));

    // The list is given its full size now so that moving the records in later cannot allocate.
    // This matters because the old records are moved out of the table and could not be put back.
    CVarPropsList records;
    records.reserve(m_plVarProps.size() + size_t(nNumNewVars));
    std::vector<std::unique_ptr<CVarProps>> copies;
    // Counting starts at 1 because the caller's own record serves as the first new variable, so
    // nNumNewVars - 1 copies are needed.
    for (int32_t i = 1; i < nNumNewVars; ++i) {
        auto p = std::make_unique<CVarProps>(*pVarProps);
        p->BuildFormatString();
        copies.push_back(std::move(p));
    }
    CSetList varSets = DeepCopy(m_plVarSets);
    // Sets that IsTableUserSet rejects are carried over with their numbers unchanged. The others
    // are shifted once per new variable, each time at the same number a.
    for (auto& s : varSets)
        if (IsTableUserSet(*s))
            for (int32_t i = 0; i < nNumNewVars; ++i)
                s->InsertShift(a);

    // Nothing below throws.
    for (size_t i = 0; i < m_plVarProps.size(); ++i) {
        // The new records go in just before old record a - 1, the same place the column map gives
        // the new columns, so record i keeps describing column i.
        if (int32_t(i) == a - 1) {
            records.push_back(std::move(pVarProps));
            for (auto& c : copies)
                records.push_back(std::move(c));
        }
        records.push_back(std::move(m_plVarProps[i]));
    }
    m_plMatrices.front() = std::move(m);
    m_plVarProps = std::move(records);
    m_plVarSets = std::move(varSets);
    FinishReshape();
}

// Puts new samples in front of sample a, counted from 1, in the same steps as InsertVars. The
// differences are the order of pfValues and the sample type, which is taken from a neighbour and
// not from the caller's record.
void CRawData::InsertSams(int32_t a, std::unique_ptr<CSamProps> pSamProps, const char* sSamName,
                          const float* pfValues, int32_t nNumNewSams)
{
    if (!VCHECK(pSamProps != nullptr, "CRawData::InsertSams-1"))
        return;
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(!old->IsEmpty(), "CMatrix::InsertRowVectors-1") ||
        !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::InsertRowVectors-2"))
        return;
    if (!VCHECK(a >= 1 && a <= GetNumSam(), "CRawData::InsertSams-2"))
        return;
    if (!VCHECK(sSamName != nullptr, "CRawData::InsertSams-3"))
        return;
    if (!VCHECK(nNumNewSams >= 1, "CRawData::InsertSams-4"))
        return;

    int32_t w = old->GetWidth(), h = old->GetHeight();
    std::vector<int32_t> rowMap;
    for (int32_t r = 0; r < h; ++r) {
        if (r == a - 1)
            rowMap.insert(rowMap.end(), size_t(nNumNewSams), -1);
        rowMap.push_back(r);
    }
    std::vector<float> values = ReadValues();
    int32_t h2 = h + nNumNewSams;
    SBlock block(int64_t(w) * h2);
    FillMapped(block.p, values, h, Identity(w), rowMap);
    // Here the values come sample by sample, w floats each, while the block is stored by column,
    // so they are placed cell by cell. With w = 3, h2 = 6 and a = 2, the second new sample's third
    // value is read from pfValues[5] and written to float 2 * 6 + 2 = 14.
    if (pfValues)
        for (int32_t i = 0; i < nNumNewSams; ++i)
            for (int32_t c = 0; c < w; ++c)
                block.p[size_t(c) * size_t(h2) + size_t(a - 1 + i)] =
                    pfValues[size_t(i) * size_t(w) + size_t(c)];
    auto m = NewValueMatrix(*old, block, w, h2, CopyNameList(old->GetColNames()),
                            MapNames(old->GetRowNames(), rowMap, sSamName));

    // The type comes from the sample just before the insertion point, or from the first sample
    // when inserting at the front. For a = 4 that is index 2, which is sample 3. It has to be set
    // before the copies below are made, so that they carry it too.
    int32_t nDesignType = m_plSamProps[size_t(a == 1 ? 0 : a - 2)]->GetSampleType();
    pSamProps->SetSampleType(nDesignType);
    CSamPropsList records;
    records.reserve(m_plSamProps.size() + size_t(nNumNewSams));
    std::vector<std::unique_ptr<CSamProps>> copies;
    for (int32_t i = 1; i < nNumNewSams; ++i)
        copies.push_back(std::make_unique<CSamProps>(*pSamProps));
    CSetList samSets = DeepCopy(m_plSamSets);
    for (auto& s : samSets)
        if (IsTableUserSet(*s))
            for (int32_t i = 0; i < nNumNewSams; ++i)
                s->InsertShift(a);

    // From here on records leave the old list, so all that can fail, such as the new matrix, the
    // copies and the shifted sets, has been prepared above.
    for (size_t i = 0; i < m_plSamProps.size(); ++i) {
        if (int32_t(i) == a - 1) {
            records.push_back(std::move(pSamProps));
            for (auto& c : copies)
                records.push_back(std::move(c));
        }
        records.push_back(std::move(m_plSamProps[i]));
    }
    m_plMatrices.front() = std::move(m);
    m_plSamProps = std::move(records);
    m_plSamSets = std::move(samSets);
    FinishReshape();
}

// --- deleting -------------------------------------------------------------------------------------------

void CRawData::DeleteVar(int32_t n)
{
    // The last variable cannot be deleted: a table keeps at least one. DeleteVars has the same
    // rule for whole sets.
    if (!VCHECK(n >= 1 && n <= GetNumVar() && GetNumVar() > 1, "CRawData::DeleteVar-1"))
        return;
    DeleteVars(CSet(n, n));
}

// Deletes one sample as a set with a single member, so the renumbering of sets and records stays
// in one place, DeleteSams.
void CRawData::DeleteSam(int32_t n)
{
    if (!VCHECK(n >= 1 && n <= GetNumSam() && GetNumSam() > 1, "CRawData::DeleteSam-1"))
        return;
    DeleteSams(CSet(n, n));
}

void CRawData::DeleteVars(const CSet& rVars)
{
    CHourglass wait("Deleting column vectors...");
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(!rVars.IsEmpty(), "CMatrix::DeleteColVectors-2") ||
        !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::DeleteColVectors-3"))
        return;
    int32_t w = old->GetWidth(), h = old->GetHeight();
    if (!VCHECK(rVars.GetMin() >= 1 && rVars.GetMax() <= w, "CRawData::DeleteVars-1"))
        return;
    // At least one variable must remain, so a set that covers the whole table is refused and not
    // turned into an empty matrix.
    if (!VCHECK(w > rVars.GetSize(), "CRawData::DeleteVars-2"))
        return;
    // The map lists the columns that stay. Deleting variables 2 and 4 of 5 gives {0, 2, 4}; the +
    // 1 turns the index into the number used in sets.
    std::vector<int32_t> colMap;
    for (int32_t c = 0; c < w; ++c)
        if (!rVars.HasMember(c + 1))
            colMap.push_back(c);
    std::vector<float> values = ReadValues();
    SBlock block(int64_t(colMap.size()) * h);
    FillMapped(block.p, values, h, colMap, Identity(h));
    // The map has no -1 entries, so the new name passed here is not used.
    auto m = NewValueMatrix(*old, block, int32_t(colMap.size()), h, MapNames(old->GetColNames(), colMap, ""),
                            CopyNameList(old->GetRowNames()));
    // The numbers to remove are taken over once and then applied to each user set. It is also the
    // last use of rVars, so the set may be one of the table's own, which are replaced below.
    CBitSet deleted(rVars);
    CSetList varSets = DeepCopy(m_plVarSets);
    for (auto& s : varSets)
        if (IsTableUserSet(*s))
            s->RemoveShift(deleted);
    CVarPropsList records;
    records.reserve(colMap.size());

    // Records that stay are moved over by their old index. Those of the deleted variables remain
    // in the old list and are destroyed with it when the new list is assigned.
    for (int32_t c : colMap)
        records.push_back(std::move(m_plVarProps[size_t(c)]));
    m_plMatrices.front() = std::move(m);
    m_plVarProps = std::move(records);
    m_plVarSets = std::move(varSets);
    FinishReshape();
}

// Deletes samples in the same steps as DeleteVars, with the row map doing the selection and the
// columns kept as they are. At least one sample must remain.
void CRawData::DeleteSams(const CSet& rSams)
{
    CHourglass wait("Deleting row vectors...");
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(!rSams.IsEmpty(), "CMatrix::DeleteRowVectors-2") ||
        !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "CMatrix::DeleteRowVectors-3"))
        return;
    int32_t w = old->GetWidth(), h = old->GetHeight();
    if (!VCHECK(rSams.GetMin() >= 1 && rSams.GetMax() <= h, "CRawData::DeleteSams-1"))
        return;
    if (!VCHECK(h > rSams.GetSize(), "CRawData::DeleteSams-2"))
        return;
    // Deleting sample 1 of 3 gives {1, 2}: new row 0 is old row 1.
    std::vector<int32_t> rowMap;
    for (int32_t r = 0; r < h; ++r)
        if (!rSams.HasMember(r + 1))
            rowMap.push_back(r);
    std::vector<float> values = ReadValues();
    SBlock block(int64_t(w) * int64_t(rowMap.size()));
    FillMapped(block.p, values, h, Identity(w), rowMap);
    auto m = NewValueMatrix(*old, block, w, int32_t(rowMap.size()), CopyNameList(old->GetColNames()),
                            MapNames(old->GetRowNames(), rowMap, ""));
    CBitSet deleted(rSams);
    CSetList samSets = DeepCopy(m_plSamSets);
    for (auto& s : samSets)
        if (IsTableUserSet(*s))
            s->RemoveShift(deleted);
    CSamPropsList records;
    records.reserve(rowMap.size());

    // The record order follows the row map that was used for the values, so each record still
    // belongs to its row.
    for (int32_t r : rowMap)
        records.push_back(std::move(m_plSamProps[size_t(r)]));
    m_plMatrices.front() = std::move(m);
    m_plSamProps = std::move(records);
    m_plSamSets = std::move(samSets);
    FinishReshape();
}

// --- replacing ------------------------------------------------------------------------------------------

void CRawData::UpdateVar(int32_t nVarNo, const CVarProps& rProps, const float* pfValues)
{
    // Changes one variable in place: the size, the names and the sets stay, so no new matrix is
    // built and FinishReshape is not needed.
    CMatrix* m = GetRawDataMatrix();
    if (!m)
        return;
    // The number is counted from the matrix's start column, while the records are counted from 0.
    // With start column 1, variable 3 uses record 2.
    if (!VCHECK(nVarNo >= m->GetStartCol(), "CRawData::UpdateVar-2"))
        return;
    if (!VCHECK(nVarNo <= m->GetEndCol() && nVarNo - m->GetStartCol() < GetNumVar(), "CRawData::UpdateVar-3"))
        return;
    // The record is copied before values are written, so if the copy fails, the column has not
    // been touched. Without pfValues just the record changes.
    CVarProps copy(rProps);
    if (pfValues)
        m->UpdateColVector(pfValues, nVarNo, nullptr, m->GetStartPln());
    *m_plVarProps[size_t(nVarNo - m->GetStartCol())] = copy;
}

// The counterpart of UpdateVar for one sample: pfValues, if given, holds the sample's row, and the
// record index is counted from the matrix's start row.
void CRawData::UpdateSam(int32_t nSamNo, const CSamProps& rProps, const float* pfValues)
{
    CMatrix* m = GetRawDataMatrix();
    if (!m)
        return;
    if (!VCHECK(nSamNo >= m->GetStartRow(), "CRawData::UpdateSam-2"))
        return;
    if (!VCHECK(nSamNo <= m->GetEndRow() && nSamNo - m->GetStartRow() < GetNumSam(), "CRawData::UpdateSam-3"))
        return;
    CSamProps copy(rProps);
    if (pfValues)
        m->UpdateRowVector(pfValues, nSamNo, nullptr, m->GetStartPln());
    *m_plSamProps[size_t(nSamNo - m->GetStartRow())] = copy;
}

// Replaces values, records and names together, and the new size may differ from the old. The
// values must be column by column, as in the new matrix. The variable and sample sets are not
// adjusted here.
void CRawData::UpdateMatrix(const float* ApfDataBuf, int32_t AnNumVars, int32_t AnNumSams,
                            CVarPropsList AplVarProps, CSamPropsList AplSamProps, CNameList AplVarNames,
                            CNameList AplSamNames)
{
    std::unique_ptr<CMatrixInfo> pMI = CreateMatrixInfo(0, false);
    CMatrix* old = pMI ? pMI->GetMatrixPtr() : nullptr;
    if (!VCHECK(old != nullptr, "CRawData::UpdateMatrix-1") ||
        !VCHECK(ApfDataBuf != nullptr, "CRawData::UpdateMatrix-2") ||
        !VCHECK(AnNumVars > 0, "CRawData::UpdateMatrix-4") ||
        !VCHECK(AnNumSams > 0, "CRawData::UpdateMatrix-5") ||
        !VCHECK(old->GetDataStorage() != MDS_DATAFILE, "Update-1"))
        return;
    // An empty name list is accepted and leaves those vectors without names. The records have no
    // such choice and must match the counts exactly.
    if (!VCHECK(int32_t(AplVarProps.size()) == AnNumVars && int32_t(AplSamProps.size()) == AnNumSams &&
                    (AplVarNames.empty() || int32_t(AplVarNames.size()) == AnNumVars) &&
                    (AplSamNames.empty() || int32_t(AplSamNames.size()) == AnNumSams),
                "CRawData::UpdateMatrix-10"))
        return;
    SBlock block(int64_t(AnNumVars) * AnNumSams);
    // The values are copied, so the caller's buffer stays its own and may be freed after the call.
    std::memcpy(block.p, ApfDataBuf, sizeof(float) * size_t(AnNumVars) * size_t(AnNumSams));
    auto m =
        NewValueMatrix(*old, block, AnNumVars, AnNumSams, std::move(AplVarNames), std::move(AplSamNames));
    m_plMatrices.front() = std::move(m);
    m_plVarProps = std::move(AplVarProps);
    m_plSamProps = std::move(AplSamProps);
    FinishReshape();
}

// --- derived tables
// -----------------------------------------------------------------------------------------

namespace {

// Makes a new table of the given shape and lays a flat run of values into it. The run need not
// fit: missing values fill the rest when it is too short, and surplus values are dropped.
std::unique_ptr<CRawData> NewTableFrom(const std::vector<float>& src, int32_t AnNumVars, int32_t AnNumSams,
                                       const CVarProps& rVarTemplate, const CSamProps& rSamTemplate,
                                       CNameList names1, CNameList names2)
{
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    t->CreateMatrix(AnNumVars, AnNumSams, rVarTemplate, rSamTemplate, std::move(names1), std::move(names2));
    // The result of CreateMatrix is not kept, so whether it worked is seen from whether the table
    // now has a matrix.
    CMatrix* m = t->GetRawDataMatrix();
    if (!m)
        return nullptr;
    // The loop below writes through the data buffer, so the values must be in memory whatever
    // storage the matrix was created with.
    m->SetDataStorage(MDS_MEMORY);
    float* buf = m->GetDataBuf();
    // Row by row: cell (k, j) takes the next source value while there is one.
    size_t i = 0;
    // Five values in a table of 2 variables and 3 samples give the rows (v0, v1), (v2, v3), (v4,
    // missing). As storage is by column, v1 goes to float 3 and v2 to float 1.
    for (int32_t j = 0; j < AnNumSams; ++j)
        for (int32_t k = 0; k < AnNumVars; ++k)
            buf[size_t(k) * size_t(AnNumSams) + size_t(j)] = i < src.size() ? src[i++] : fMissing;
    t->SetupVarDataBufs();
    return t;
}

} // namespace

// Folds one variable's column into a new table with AnNumVars values per row, for example 12
// samples into 4 rows of 3. This table is not changed.
std::unique_ptr<CRawData> CRawData::CreateRawDataFromVar(int32_t AnVarNo, int32_t AnNumVars,
                                                         int32_t AnNumSams, const CVarProps& rVarTemplate,
                                                         const CSamProps& rSamTemplate, CNameList AplVarNames,
                                                         CNameList AplSamNames)
{
    // Unlike CreateMatrix, this needs a name for each vector; empty name lists are refused.
    if (!VCHECK(AnVarNo > 0 && AnVarNo <= GetNumVar(), "CRawData::CreateRawDataFromVar-1") ||
        !VCHECK(int32_t(AplVarNames.size()) == AnNumVars, "CRawData::CreateRawDataFromVar-4") ||
        !VCHECK(int32_t(AplSamNames.size()) == AnNumSams, "CRawData::CreateRawDataFromVar-6") ||
        !VCHECK(AnNumVars > 0 && AnNumSams > 0, "CRawData::CreateRawDataFromVar-7"))
        return nullptr;
    std::vector<float> values = ReadValues();
    int32_t h = GetNumSam();
    // A variable is one unbroken run in the column order of ReadValues: variable 2 with 4 samples
    // is values 4 to 7.
    std::vector<float> src(values.begin() + size_t(AnVarNo - 1) * size_t(h),
                           values.begin() + size_t(AnVarNo) * size_t(h));
    return NewTableFrom(src, AnNumVars, AnNumSams, rVarTemplate, rSamTemplate, std::move(AplVarNames),
                        std::move(AplSamNames));
}

// Does for one sample what CreateRawDataFromVar does for one variable: the sample's values, in
// variable order, are laid row by row into the new table.
std::unique_ptr<CRawData> CRawData::CreateRawDataFromSam(int32_t AnSamNo, int32_t AnNumVars,
                                                         int32_t AnNumSams, const CVarProps& rVarTemplate,
                                                         const CSamProps& rSamTemplate, CNameList AplVarNames,
                                                         CNameList AplSamNames)
{
    if (!VCHECK(AnSamNo > 0 && AnSamNo <= GetNumSam(), "CRawData::CreateRawDataFromSam-1") ||
        !VCHECK(int32_t(AplVarNames.size()) == AnNumVars, "CRawData::CreateRawDataFromSam-4") ||
        !VCHECK(int32_t(AplSamNames.size()) == AnNumSams, "CRawData::CreateRawDataFromSam-6") ||
        !VCHECK(AnNumVars > 0 && AnNumSams > 0, "CRawData::CreateRawDataFromSam-7"))
        return nullptr;
    std::vector<float> values = ReadValues();
    int32_t h = GetNumSam();
    std::vector<float> src;
    // A sample's values lie one column height apart, so they are picked one at a time. With 4
    // samples, sample 3 is read from 2, 6, 10 and so on.
    for (int32_t v = 0; v < GetNumVar(); ++v)
        src.push_back(values[size_t(v) * size_t(h) + size_t(AnSamNo - 1)]);
    return NewTableFrom(src, AnNumVars, AnNumSams, rVarTemplate, rSamTemplate, std::move(AplVarNames),
                        std::move(AplSamNames));
}
