// CMatrix: construction, storage modes, the stored image and single cells.

#include "matrix/Matrix.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "kernels/LargeBlocks.h"
#include "matrix/MatrixReadAhead.h"
#include "store/KestFile.h"
#include "store/Record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Holds a three-dimensional block of floats in memory, in a temporary scratch file or in place in
// the file it was loaded from, and moves it between these. Cell access goes through ReadElements
// and WriteElements, which pick the place by storage mode, apart from a shortcut for single cells
// in memory. Saving and loading take two steps: MakeChunk and UseChunk handle the fixed 276-byte
// image and push queue items, and the numbers follow when the queue runs those items. Operations
// that replace storage build the new one first, then release the old one while mode and file name
// still describe it, because ReleaseFile decides from them whether to delete a file.
constexpr uint32_t kScratchOpenFlags =
    plat::CFile::modeCreate | plat::CFile::modeReadWrite | plat::CFile::shareExclusive;

// Zero sizes are accepted as an empty matrix, negative ones are not. The limit is strict: 1024 x
// 1024 x 1024 is exactly 2^30 elements and fails, since (2^30 - 1) / 1048576 gives 1023, while a
// depth of 1023 passes.
bool ValidSizes(int32_t w, int32_t h, int32_t d)
{
    if (w < 0 || h < 0 || d < 0)
        return false;
    // Must come before the divisions below, which would otherwise divide by zero.
    if (w == 0 || h == 0 || d == 0)
        return true;
    // w h d < MAX, each step checked by a division before its product is made.
    constexpr uint64_t kLast = uint64_t(CMatrix::MAX_ELEMENTS) - 1;
    const uint64_t uw = uint64_t(w), uh = uint64_t(h), ud = uint64_t(d);
    // Once this holds, uw * uh is at most kLast, so the product in the last line cannot overflow.
    if (uh > kLast / uw)
        return false;
    return ud <= kLast / (uw * uh);
}

} // namespace

// --- the record of the numbers in memory --------------------------------------------------------

/// The numbers of an MDS_MEMORY matrix as one record of floats, read straight into a new block.
class CMatrixMemQItem : public CSAQueueItem {
public:
    CMatrixMemQItem(const rec::SRecordHead& head, CMatrix* pMatrix) : CSAQueueItem(head), m_pMatrix(pMatrix)
    {}

    // Runs after UseChunk has set the sizes, because the record is compared with them. A matrix
    // that already has a block is treated as damage too, so a second record cannot replace or leak
    // the first block.
    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        const int64_t n = nNumEntries;
        if (nStructSize != 4 || n != m_pMatrix->GetNumElements() || m_pMatrix->m_pDataBuf != nullptr)
            store_detail::ThrowDamaged();
        // The length is checked before a block is allocated, so a truncated file ends in
        // endOfFile. Subtracting the offset avoids overflow in a sum: with 1000 bytes and offset
        // 900, 25 floats need 100 bytes and pass, 26 need 104 and throw.
        const uint64_t len = file.GetReadLength();
        if (nOffset < 0 || uint64_t(nOffset) > len || uint64_t(4 * n) > len - uint64_t(nOffset))
            throw CFileException(CFileException::endOfFile, -1);
        // The block belongs to this pointer until the very end, so an exception while reading or
        // ticking frees it. A null result from the read-ahead leads to a normal read below.
        std::unique_ptr<float[], void (*)(float*)> p(CMatrixReadAhead::Take(file, nOffset, n),
                                                     &CMatrix::FreeDataBuf);
        if (p) {
            // Leaves the file position just behind the record, although no read was made here.
            file.Seek(nOffset + 4 * n, plat::CFile::begin);
        } else {
            p.reset(CMatrix::AllocDataBuf(n));
            // Several threads copy a large block out of the system's cache faster than one.
            file.ReadExactAt(p.get(), size_t(4 * n), uint64_t(nOffset), CMatrixReadAhead::DefaultThreads());
        }
        queue.Tick(4 * n);
        // Ownership passes to the matrix as the last step; before it the matrix still has no
        // block.
        m_pMatrix->m_pDataBuf = p.release();
        m_pMatrix->m_bOwnsDataBuf = true;
    }

    void SaveData(CKestFile& file, CSAQueue& queue) override
    {
        // A continued report still ends in an exception, since going on would write from a null
        // block or write a number of bytes that contradicts the record head.
        const int64_t n = nNumEntries;
        if (!VCHECK(m_pMatrix->m_pDataBuf != nullptr && n == m_pMatrix->GetNumElements() && nStructSize == 4,
                    "CSAMemBufQItem::SaveData-1"))
            throw CInternErrException();
        queue.Tick(4 * n);
        store_detail::WriteBytes(file, m_pMatrix->m_pDataBuf, size_t(4 * n));
    }

private:
    // Not owned. The matrix has to stay alive, and at the same address, until the queue has run
    // this item.
    CMatrix* m_pMatrix;
};

// --- construction ----------------------------------------------------------------------------

CMatrix::CMatrix() = default;

// The members start with no block and no file, so the assignment has nothing to release and only
// builds the copy.
CMatrix::CMatrix(const CMatrix& src) : CChunkable(src), m_nDataStorage(MDS_MEMORY)
{
    *this = src;
}

// Bad sizes leave the matrix empty but with its name lists. Sizes that are positive but reach
// MAX_ELEMENTS throw instead.
CMatrix::CMatrix(int32_t AnWidth, int32_t AnHeight, int32_t AnDepth, int32_t AnDataSequence,
                 int32_t AnDataStorage, CNameList colNames, CNameList rowNames, CNameList plnNames)
    : m_ColNames(std::move(colNames)), m_RowNames(std::move(rowNames)), m_PlnNames(std::move(plnNames)),
      m_nDataSequence(AnDataSequence)
{
    bool bOk = VCHECK(AnWidth > 0, "CMatrix::CMatrix-1");
    // The check stands in front of bOk so that it runs even after an earlier failure: sizes -1, 0,
    // 5 report both "-1" and "-2" if the first report is continued.
    bOk = VCHECK(AnHeight > 0, "CMatrix::CMatrix-2") && bOk;
    bOk = VCHECK(AnDepth > 0, "CMatrix::CMatrix-3") && bOk;
    if (VCHECK(AnDataStorage != MDS_DEFAULT, "CMatrix::CMatrix-4"))
        m_nDataStorage = AnDataStorage;
    if (bOk && ValidSizes(AnWidth, AnHeight, AnDepth)) {
        m_nWidth = AnWidth;
        m_nHeight = AnHeight;
        m_nDepth = AnDepth;
    } else if (bOk) {
        throw CMemoryException();
    }
}

// Sizes that are too large do not throw here, unlike in the constructor above; the matrix just
// stays empty.
CMatrix::CMatrix(float* ApfDataBuf, int32_t AnWidth, int32_t AnHeight, int32_t AnDepth,
                 int32_t AnDataSequence, bool bOwnsDataBuf, CNameList colNames, CNameList rowNames,
                 CNameList plnNames)
    : m_ColNames(std::move(colNames)), m_RowNames(std::move(rowNames)), m_PlnNames(std::move(plnNames)),
      m_nDataSequence(AnDataSequence), m_nDataStorage(MDS_MEMORY)
{
    bool bOk = VCHECK(ApfDataBuf != nullptr, "CMatrix::CMatrix-1");
    bOk = VCHECK(AnWidth > 0, "CMatrix::CMatrix-2") && bOk;
    bOk = VCHECK(AnHeight > 0, "CMatrix::CMatrix-3") && bOk;
    bOk = VCHECK(AnDepth > 0, "CMatrix::CMatrix-4") && bOk;
    // The block is taken over even when the sizes are refused, so an owned block is still freed by
    // the destructor and the caller must not free it as well.
    m_pDataBuf = ApfDataBuf;
    m_bOwnsDataBuf = bOwnsDataBuf;
    // Without a block or with impossible sizes the matrix stays empty.
    if (bOk && ValidSizes(AnWidth, AnHeight, AnDepth)) {
        m_nWidth = AnWidth;
        m_nHeight = AnHeight;
        m_nDepth = AnDepth;
    }
}

CMatrix::~CMatrix()
{
    ReleaseDataBuf();
    ReleaseFile();
}

float* CMatrix::TryAllocDataBuf(int64_t n)
{
    // A request for 0 elements still allocates one float, so null stands for failure and not for
    // an empty block.
    if (n < 0 || n >= MAX_ELEMENTS)
        return nullptr;
    // large blocks aligned, and a freed one kept for the next table of its size
    return static_cast<float*>(AllocLargeBlock(size_t(std::max<int64_t>(n, 1)) * sizeof(float)));
}

float* CMatrix::AllocDataBuf(int64_t n)
{
    float* p = TryAllocDataBuf(n);
    if (!p)
        throw CMemoryException();
    return p;
}

void CMatrix::FreeDataBuf(float* p)
{
    FreeLargeBlock(p);
}

// A borrowed block is merely forgotten. The ownership flag goes back to true, the state that fits
// the blocks this class allocates itself.
void CMatrix::ReleaseDataBuf()
{
    if (m_pDataBuf && m_bOwnsDataBuf)
        FreeDataBuf(m_pDataBuf);
    m_pDataBuf = nullptr;
    m_bOwnsDataBuf = true;
}

// Call this before changing the storage mode or the file name: both are read here to decide
// whether the file is deleted and which one. A data file is just closed, even by its last holder.
void CMatrix::ReleaseFile()
{
    if (!m_pFileBuf)
        return;
    const bool bLast = CKestFile::SmartClose(m_pFileBuf);
    if (bLast && m_nDataStorage == MDS_SCRATCHFILE)
        plat::CFile::RemoveQuietly(m_sFileName);
    m_pFileBuf.reset();
}

void CMatrix::ReleaseStorage()
{
    // The file name is cleared after ReleaseFile, which needs it to remove a scratch file.
    if (m_nDataStorage == MDS_MEMORY) {
        ReleaseDataBuf();
    } else {
        ReleaseFile();
        m_sFileName.clear();
        m_nFileOffset = 0;
    }
}

void CMatrix::DiscardFile(CKestFile& ArFile, const std::string& sPath)
{
    ArFile.Abort();
    plat::CFile::RemoveQuietly(sPath);
}

// The source is read through ReadElements, so one in a file is copied as well, and a source
// without storage gives a block of missing values. An empty source leaves this matrix without a
// block.
CMatrix& CMatrix::operator=(const CMatrix& src)
{
    if (this == &src)
        return *this;
    VCHECK_EXPR(src.GetDataStorage() == MDS_MEMORY, "ArSrcMatrix.GetDataStorage() == MDS_MEMORY",
                "CMatrix::operator=-1");
    // Build everything first; nothing of this matrix changes until it is complete.
    const int64_t n = src.GetNumElements();
    float* pNew = nullptr;
    if (n > 0) {
        pNew = AllocDataBuf(n);
        // pNew is a plain pointer, so each step that can throw before the swap has to free it by
        // hand.
        try {
            src.ReadElements(0, n, pNew);
        } catch (...) {
            FreeDataBuf(pNew);
            throw;
        }
    }
    CNameList cols, rows, plns;
    try {
        cols = CopyNameList(src.m_ColNames);
        rows = CopyNameList(src.m_RowNames);
        plns = CopyNameList(src.m_PlnNames);
    } catch (...) {
        FreeDataBuf(pNew);
        throw;
    }

    // Both kinds of storage are released whatever the old mode was, and before the mode and file
    // name are overwritten further down.
    ReleaseDataBuf();
    ReleaseFile();
    m_pDataBuf = pNew;
    m_bOwnsDataBuf = true;
    m_nWidth = src.m_nWidth;
    m_nHeight = src.m_nHeight;
    m_nDepth = src.m_nDepth;
    m_ColNames = std::move(cols);
    m_RowNames = std::move(rows);
    m_PlnNames = std::move(plns);
    m_nMatrixId = src.m_nMatrixId;
    m_sName = src.m_sName;
    m_sTitle = src.m_sTitle;
    m_nMatrixCategory = src.m_nMatrixCategory;
    m_nValidationType = src.m_nValidationType;
    m_nMatrixFlag = src.m_nMatrixFlag;
    m_nStartCol = src.m_nStartCol;
    m_nStartRow = src.m_nStartRow;
    m_nStartPln = src.m_nStartPln;
    m_nColKind = src.m_nColKind;
    m_nRowKind = src.m_nRowKind;
    m_nPlnKind = src.m_nPlnKind;
    m_nDataSequence = src.m_nDataSequence;
    m_sDiskBufName.clear();
    m_sFileName.clear();
    m_nDataStorage = MDS_MEMORY;
    m_nFileOffset = 0;
    return *this;
}

// --- element access --------------------------------------------------------------------------

void CMatrix::ReadElements(int64_t first, int64_t n, float* dst) const
{
    // There is no range check: the caller keeps first + n within the element count. A matrix that
    // has sizes but no storage yet reads as missing values.
    if (n <= 0)
        return;
    if (m_nDataStorage == MDS_MEMORY) {
        if (m_pDataBuf)
            std::memcpy(dst, m_pDataBuf + first, size_t(n) * sizeof(float));
        else
            std::fill(dst, dst + n, fMissing);
        return;
    }
    if (!m_pFileBuf) {
        std::fill(dst, dst + n, fMissing);
        return;
    }
    // Values read in place come from the file as it was read, or not at all.
    const bool bInPlace = m_nDataStorage == MDS_DATAFILE;
    if (bInPlace)
        m_pFileBuf->CheckIdentity();
    // Elements are 4 bytes each, so with a file offset of 5000, element 10 starts at byte 5040.
    // The seek moves the position of a file that other matrices may share.
    m_pFileBuf->Seek(m_nFileOffset + 4 * first, plat::CFile::begin);
    m_pFileBuf->ReadExact(dst, size_t(n) * sizeof(float));
    // Checked once more because the file may have changed between the first check and the end of
    // the read.
    if (bInPlace)
        m_pFileBuf->CheckIdentity(false);
}

void CMatrix::WriteElements(int64_t first, int64_t n, const float* src)
{
    // Mirrors ReadElements, but without storage the values are dropped, so Initialize has to come
    // before the first write.
    if (n <= 0)
        return;
    if (m_nDataStorage == MDS_MEMORY) {
        if (m_pDataBuf)
            std::memcpy(m_pDataBuf + first, src, size_t(n) * sizeof(float));
        return;
    }
    if (!m_pFileBuf)
        return;
    const bool bInPlace = m_nDataStorage == MDS_DATAFILE;
    if (bInPlace)
        m_pFileBuf->CheckIdentity();
    m_pFileBuf->Seek(m_nFileOffset + 4 * first, plat::CFile::begin);
    m_pFileBuf->Write(src, size_t(n) * sizeof(float));
    // Without noting the new state, the next CheckIdentity would take the matrix's own write for a
    // foreign change.
    if (bInPlace && m_pFileBuf->HasIdentity())
        m_pFileBuf->NoteIdentity(); // this write is the file's own
}

// The result comes with FreeDataBuf as its deleter, so its block can be released straight into
// m_pDataBuf, as SetDataStorage does. An empty matrix gives a block of one uninitialised float.
std::unique_ptr<float[], void (*)(float*)> CMatrix::ReadAll() const
{
    const int64_t n = GetNumElements();
    std::unique_ptr<float[], void (*)(float*)> p(AllocDataBuf(n), &FreeDataBuf);
    ReadElements(0, n, p.get());
    return p;
}

// Numbers become indices by subtracting the start numbers. With all starts at 1, width 5, height 4
// and column-wise order, the cell (column 3, row 2, plane 2) has i = 2, j = 1, k = 1 and is
// element 1 + 4 * (2 + 5 * 1) = 29.
float CMatrix::GetValue(int32_t AnCol, int32_t AnRow, int32_t AnPln) const
{
    const int32_t i = AnCol - m_nStartCol, j = AnRow - m_nStartRow, k = AnPln - m_nStartPln;
    if (!VCHECK(!IsEmpty(), "CMatrix::GetValue-1") ||
        !VCHECK(i >= 0 && i < m_nWidth, "CMatrix::GetValue-2") ||
        !VCHECK(j >= 0 && j < m_nHeight, "CMatrix::GetValue-3") ||
        !VCHECK(k >= 0 && k < m_nDepth, "CMatrix::GetValue-4"))
        return fMissing;
    const int64_t e = ElementIndex(i, j, k);
    // A shortcut for the common case. A memory matrix without a block falls through to
    // ReadElements, which gives the missing value.
    if (m_nDataStorage == MDS_MEMORY && m_pDataBuf)
        return m_pDataBuf[e];
    float f = fMissing;
    ReadElements(e, 1, &f);
    return f;
}

void CMatrix::SetValue(float fValue, int32_t AnCol, int32_t AnRow, int32_t AnPln)
{
    const int32_t i = AnCol - m_nStartCol, j = AnRow - m_nStartRow, k = AnPln - m_nStartPln;
    if (!VCHECK(!IsEmpty(), "CMatrix::SetValue-1") ||
        !VCHECK(i >= 0 && i < m_nWidth, "CMatrix::SetValue-2") ||
        !VCHECK(j >= 0 && j < m_nHeight, "CMatrix::SetValue-3") ||
        !VCHECK(k >= 0 && k < m_nDepth, "CMatrix::SetValue-4"))
        return;
    const int64_t e = ElementIndex(i, j, k);
    // Same shortcut as in GetValue; a matrix whose storage does not exist yet keeps nothing of the
    // value.
    if (m_nDataStorage == MDS_MEMORY && m_pDataBuf) {
        m_pDataBuf[e] = fValue;
        return;
    }
    WriteElements(e, 1, &fValue);
}

// --- stored object ---------------------------------------------------------------------------

void CMatrix::CreateScratchFile(int64_t n, std::string& rsPath, std::shared_ptr<CKestFile>& pFile)
{
    // The name comes with a file already created on disk, hence the removal on failure. The
    // outputs are set after the file is open and sized, so a failure leaves them as they were.
    std::string path = CKestFile::MakeTempFileName(true);
    try {
        auto p = std::make_shared<CKestFile>(path, kScratchOpenFlags);
        p->SetLength(uint64_t(4 * n));
        rsPath = std::move(path);
        pFile = std::move(p);
    } catch (...) {
        // The file object was local to the try block, so it has been destroyed before this removal
        // runs.
        plat::CFile::RemoveQuietly(path);
        throw;
    }
}

void CMatrix::Initialize()
{
    // A second call changes nothing: an existing block is kept here, and an existing scratch file
    // in its case below.
    if (IsEmpty() || m_pDataBuf)
        return;
    const int64_t n = GetNumElements();
    switch (m_nDataStorage) {
    case MDS_MEMORY: {
        float* p = AllocDataBuf(n);
        // New numbers start at zero, not at the missing-value marker that cells show before
        // Initialize.
        std::fill(p, p + n, 0.0f);
        m_pDataBuf = p;
        m_bOwnsDataBuf = true;
        break;
    }
    case MDS_SCRATCHFILE:
        if (!m_pFileBuf) {
            SetNewScratchFileName();
            try {
                auto p = std::make_shared<CKestFile>(m_sFileName, kScratchOpenFlags);
                p->SetLength(uint64_t(4 * n));
                m_pFileBuf = std::move(p);
            } catch (...) {
                plat::CFile::RemoveQuietly(m_sFileName);
                // Clearing the name leaves no trace of the removed file, so Initialize can be
                // called again.
                m_sFileName.clear();
                throw;
            }
        }
        break;
    default:
        VCHECK_EXPR(false, "!\"Can't initialize MDS_DATAFILE stored matrix\"", "CMatrix::Initialize-1");
        break;
    }
}

int64_t CMatrix::GetChunkSize(bool bOwnRecord) const
{
    // The cast makes the sum 64-bit from its first addition on. The numbers add 16 bytes for a
    // record head, besides the one inside the image, plus 4 per element: 10 x 20 x 1 adds 816
    // bytes.
    int64_t n =
        GetListChunkSize(m_ColNames) + int64_t(GetListChunkSize(m_RowNames)) + GetListChunkSize(m_PlnNames);
    if (bOwnRecord)
        n += STRUCT_SIZE;
    if (!IsEmpty())
        n += 16 + 4 * GetNumElements();
    return n;
}

// Writes the fixed image now and leaves names and numbers to the queue, so the matrix must stay
// unchanged until the queue has run. The order of columns, rows, planes and then numbers is the
// one UseChunk uses for loading.
void CMatrix::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CMatrix::MakeChunk-1") ||
        !VCHECK(ApSAQueue != nullptr, "CMatrix::MakeChunk-2"))
        return;
    // A buffer passed in needs at least 276 bytes, zeroed: an empty matrix returns before writing
    // the head at 260, and UseChunk refuses an empty matrix whose number head is not empty.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, 0, m_nMatrixId);
    // Text fields are counted in 2-byte units: 16 units from byte 4 end at 36, and 60 units from
    // there end at 156, where the category starts.
    rec::PutText(p + 4, 16, m_sName);
    rec::PutText(p + 36, 60, m_sTitle);
    rec::PutI32(p, 156, m_nMatrixCategory);
    rec::PutI32(p, 160, m_nValidationType);
    rec::PutI32(p, 164, m_nMatrixFlag);
    rec::PutI32(p, 168, 0);
    rec::PutI32(p, 172, m_nWidth);
    rec::PutI32(p, 176, m_nHeight);
    rec::PutI32(p, 180, m_nDepth);
    rec::PutI32(p, 184, m_nStartCol);
    rec::PutI32(p, 188, m_nStartRow);
    rec::PutI32(p, 192, m_nStartPln);
    rec::PutI32(p, 196, m_nColKind);
    rec::PutI32(p, 200, m_nRowKind);
    rec::PutI32(p, 204, m_nPlnKind);
    SaveListHead(*ApSAQueue, p, 208, SID_NAME, m_ColNames, CName::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, 224, SID_NAME, m_RowNames, CName::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, 240, SID_NAME, m_PlnNames, CName::STRUCT_SIZE);
    rec::PutI32(p, 256, m_nDataSequence);
    if (IsEmpty())
        return;
    // The cast loses nothing, because element counts stay below 2^30.
    rec::SRecordHead h{SID_FLOATS, ApSAQueue->NextKey(), static_cast<int32_t>(GetNumElements()), 4};
    rec::PutHead(p, 260, h);
    switch (m_nDataStorage) {
    case MDS_MEMORY:
        ApSAQueue->Push(std::make_unique<CMatrixMemQItem>(h, this));
        break;
    case MDS_SCRATCHFILE:
        ApSAQueue->Push(std::make_unique<CSAScratchBufQItem>(h, m_pFileBuf.get(), m_nFileOffset));
        break;
    default:
        // Receives the addresses of both members, not their values, so the matrix must not move or
        // be destroyed while the item is queued.
        ApSAQueue->Push(std::make_unique<CSADirectBufQItem>(h, &m_pFileBuf, &m_nFileOffset));
        break;
    }
}

// Everything in the image is checked before the first member changes, so a damaged record leaves
// the matrix as it was. Afterwards the sizes are set, but the numbers arrive when the queue runs
// the item pushed at the end.
void CMatrix::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CMatrix::UseChunk-1") ||
        !VCHECK(ApSAQueue != nullptr, "CMatrix::UseChunk-2"))
        return;
    const uint8_t* p = ApChunk;
    const int32_t w = rec::GetI32(p, 172), h = rec::GetI32(p, 176), d = rec::GetI32(p, 180);
    // Comes before the product below, which relies on sizes that are not negative.
    if (!ValidSizes(w, h, d))
        store_detail::ThrowDamaged();
    const bool bEmpty = w == 0 || h == 0 || d == 0;
    const int64_t n = int64_t(w) * h * d;
    const rec::SRecordHead heads[3] = {rec::GetHead(p, 208), rec::GetHead(p, 224), rec::GetHead(p, 240)};
    const int32_t sizes[3] = {w, h, d};
    for (int i = 0; i < 3; ++i) {
        if (heads[i].IsEmpty())
            continue;
        // A matrix with numbers has one name per vector; an empty one may keep names.
        if (heads[i].nStructID != SID_NAME || heads[i].nNumEntries < 0 ||
            (!bEmpty && heads[i].nNumEntries != sizes[i]))
            store_detail::ThrowDamaged();
    }
    // The last number of each dimension must still be a 32-bit number.
    const int32_t starts[3] = {rec::GetI32(p, 184), rec::GetI32(p, 188), rec::GetI32(p, 192)};
    // Computed in 64 bits, so the test itself cannot overflow: start 2147483647 with size 1
    // passes, with size 2 the last number would be 2147483648 and the file counts as damaged.
    for (int i = 0; i < 3; ++i)
        if (int64_t{starts[i]} + sizes[i] - 1 > std::numeric_limits<int32_t>::max())
            store_detail::ThrowDamaged();
    const rec::SRecordHead data = rec::GetHead(p, 260);
    // An empty matrix must have no number record, and any other must have one with exactly n
    // entries of 4 bytes.
    if (bEmpty ? !data.IsEmpty()
               : (data.nStructID != SID_FLOATS || data.nStructSize != 4 || data.nNumEntries != n))
        store_detail::ThrowDamaged();

    m_nMatrixId = rec::GetI32(p, 0);
    m_sName = rec::GetText(p + 4, 16);
    m_sTitle = rec::GetText(p + 36, 60);
    m_nMatrixCategory = rec::GetI32(p, 156);
    m_nValidationType = rec::GetI32(p, 160);
    m_nMatrixFlag = rec::GetI32(p, 164);
    m_nWidth = w;
    m_nHeight = h;
    m_nDepth = d;
    m_nStartCol = rec::GetI32(p, 184);
    m_nStartRow = rec::GetI32(p, 188);
    m_nStartPln = rec::GetI32(p, 192);
    m_nColKind = rec::GetI32(p, 196);
    m_nRowKind = rec::GetI32(p, 200);
    m_nPlnKind = rec::GetI32(p, 204);
    m_nDataSequence = rec::GetI32(p, 256);
    m_nFormatNumber = ApSAQueue->GetFormatNumber();

    // These two checks only report; storage found here is released right after, while the old mode
    // still applies.
    VCHECK(m_pDataBuf == nullptr, "CMatrix::UseChunk-3");
    VCHECK(m_pFileBuf == nullptr, "CMatrix::UseChunk-3");
    ReleaseDataBuf();
    ReleaseFile();
    m_nFileOffset = 0;
    m_sFileName.clear();
    switch (ApSAQueue->GetMode()) {
    case MDS_MEMORY:
        m_nDataStorage = MDS_MEMORY;
        break;
    case MDS_DATAFILE:
        m_nDataStorage = MDS_DATAFILE;
        break;
    // Any other mode, the default included, becomes scratch storage. The file starts with length 0
    // and is filled by the item pushed below.
    default:
        m_nDataStorage = MDS_SCRATCHFILE;
        CreateScratchFile(0, m_sFileName, m_pFileBuf);
        break;
    }

    LoadListHead(*ApSAQueue, p, 208, m_ColNames);
    LoadListHead(*ApSAQueue, p, 224, m_RowNames);
    LoadListHead(*ApSAQueue, p, 240, m_PlnNames);
    if (data.IsEmpty())
        return;
    switch (m_nDataStorage) {
    case MDS_MEMORY:
        ApSAQueue->Push(std::make_unique<CMatrixMemQItem>(data, this));
        break;
    case MDS_SCRATCHFILE:
        ApSAQueue->Push(std::make_unique<CSAScratchBufQItem>(data, m_pFileBuf.get(), 0));
        break;
    default:
        // The file pointer is still null here; the item gets its address and that of the offset so
        // that it can set them to where the numbers lie.
        ApSAQueue->Push(std::make_unique<CSADirectBufQItem>(data, &m_pFileBuf, &m_nFileOffset));
        break;
    }
}

// --- storage ---------------------------------------------------------------------------------

void CMatrix::SetNewScratchFileName()
{
    VCHECK_EXPR(m_nDataStorage == MDS_SCRATCHFILE, "nDataStorage == MDS_SCRATCHFILE",
                "CMatrix::SetNewScratchFileName-1");
    m_sFileName = CKestFile::MakeTempFileName(true);
}

void CMatrix::SetNewDiskBufferFileName()
{
    m_sDiskBufName = CKestFile::MakeTempFileName(false);
    if (m_sDiskBufName.empty())
        m_sDiskBufName = DEFAULT_DISKBUF_NAME;
}

void CMatrix::Empty()
{
    if (!VCHECK_EXPR(m_nDataStorage != MDS_DATAFILE, "nDataStorage != MDS_DATAFILE", "CMatrix::Empty-1"))
        return;
    // Leaving early is what lets an already empty matrix keep its name lists.
    if (IsEmpty())
        return;
    m_nWidth = m_nHeight = m_nDepth = 0;
    m_ColNames.clear();
    m_RowNames.clear();
    m_PlnNames.clear();
    if (m_nDataStorage == MDS_MEMORY)
        VCHECK_EXPR(m_pDataBuf != nullptr, "pDataBuf != NULL", "CMatrix::Empty-2");
    ReleaseStorage();
    m_sDiskBufName.clear();
    m_sFileName.clear();
}

// Old and new storage exist side by side until Empty, so a failure keeps the old numbers, at the
// cost of holding both for a while.
void CMatrix::Resize(int32_t AnWidth, int32_t AnHeight, int32_t AnDepth, const char* AsColName,
                     const char* AsRowName, const char* AsPlnName)
{
    if (!VCHECK(AnWidth > 0, "CMatrix::Resize-1") || !VCHECK(AnHeight > 0, "CMatrix::Resize-2") ||
        !VCHECK(AnDepth > 0, "CMatrix::Resize-3") || !VCHECK(AsColName != nullptr, "CMatrix::Resize-4") ||
        !VCHECK(AsRowName != nullptr, "CMatrix::Resize-5") ||
        !VCHECK(AsPlnName != nullptr, "CMatrix::Resize-6") ||
        !VCHECK(m_nDataStorage != MDS_DATAFILE, "CMatrix::Resize-7"))
        return;
    if (!ValidSizes(AnWidth, AnHeight, AnDepth))
        throw CMemoryException();
    const int64_t n = int64_t(AnWidth) * AnHeight * AnDepth;
    // The new storage and names are made first; Empty and the swap cannot fail.
    const bool bHadData = !IsEmpty();
    auto makeNames = [&](const CNameList& old, int32_t count, const char* text) {
        CNameList out;
        if (!bHadData && !old.empty()) {
            out.reserve(size_t(count));
            for (int32_t i = 0; i < count; ++i)
                out.push_back(MakeName(text));
        }
        return out;
    };
    CNameList cols = makeNames(m_ColNames, AnWidth, AsColName);
    CNameList rows = makeNames(m_RowNames, AnHeight, AsRowName);
    CNameList plns = makeNames(m_PlnNames, AnDepth, AsPlnName);
    float* pNew = nullptr;
    std::string sNewFile;
    std::shared_ptr<CKestFile> pNewFile;
    if (m_nDataStorage == MDS_MEMORY) {
        pNew = AllocDataBuf(n);
        std::fill(pNew, pNew + n, 0.0f);
    } else {
        CreateScratchFile(n, sNewFile, pNewFile);
    }

    Empty();
    m_nWidth = AnWidth;
    m_nHeight = AnHeight;
    m_nDepth = AnDepth;
    m_ColNames = std::move(cols);
    m_RowNames = std::move(rows);
    m_PlnNames = std::move(plns);
    if (m_nDataStorage == MDS_MEMORY) {
        m_pDataBuf = pNew;
        m_bOwnsDataBuf = true;
    } else {
        m_sFileName = std::move(sNewFile);
        m_pFileBuf = std::move(pNewFile);
        m_nFileOffset = 0;
    }
}

void CMatrix::SetDataStorage(int32_t AnDataStorage)
{
    if (!VCHECK_EXPR(AnDataStorage != MDS_DEFAULT, "AnDataStorage != MDS_DEFAULT", "CMatrix::SetDataStorage"))
        return;
    // With no numbers to move, any mode but the default is accepted here, MDS_DATAFILE too.
    if (IsEmpty()) {
        m_nDataStorage = AnDataStorage;
        return;
    }
    if (AnDataStorage == m_nDataStorage)
        return;
    if (!VCHECK_EXPR(AnDataStorage != MDS_DATAFILE, "AnDataStorage != MDS_DATAFILE",
                     "CMatrix::SetDataStorage-1"))
        return;
    const int64_t n = GetNumElements();
    if (AnDataStorage == MDS_MEMORY) {
        if (!VCHECK_EXPR(m_pDataBuf == nullptr, "pDataBuf == NULL", "CMatrix::SetDataStorage-2"))
            return;
        // Read completely before the file is released, so a read error leaves the matrix in its
        // file.
        auto p = ReadAll();
        ReleaseFile(); // a data file is not deleted, only released
        m_pDataBuf = p.release();
        m_bOwnsDataBuf = true;
        m_nDataStorage = MDS_MEMORY;
        m_nFileOffset = 0;
        m_sFileName.clear();
        return;
    }
    // To a new scratch file, from memory or from the data file.
    std::string sPath;
    std::shared_ptr<CKestFile> pFile;
    CreateScratchFile(0, sPath, pFile);
    try {
        // A memory matrix without a block takes the other branch, where ReadElements supplies
        // missing values.
        if (m_nDataStorage == MDS_MEMORY && m_pDataBuf) {
            pFile->Write(m_pDataBuf, size_t(n) * sizeof(float));
        } else {
            // Copy through a bounded buffer.
            const int64_t nChunk = std::min<int64_t>(n, 1 << 20);
            std::vector<float> buf(static_cast<size_t>(nChunk));
            for (int64_t first = 0; first < n; first += nChunk) {
                const int64_t k = std::min(nChunk, n - first);
                ReadElements(first, k, buf.data());
                pFile->Write(buf.data(), size_t(k) * sizeof(float));
            }
        }
    } catch (...) {
        DiscardFile(*pFile, sPath);
        throw;
    }
    // The mode is still the old one here, so leaving a data file closes it without deleting it.
    ReleaseDataBuf();
    ReleaseFile();
    m_nDataStorage = MDS_SCRATCHFILE;
    m_sFileName = std::move(sPath);
    m_pFileBuf = std::move(pFile);
    m_nFileOffset = 0;
}

void CMatrix::CollectScratchFile(CKestFile& ArFile)
{
    if (!VCHECK_EXPR(m_nDataStorage == MDS_SCRATCHFILE, "nDataStorage == MDS_SCRATCHFILE",
                     "CMatrix::CollectScratchFile-1") ||
        !VCHECK_EXPR(ArFile.IsOpen(), "ArFile.IsOpen()", "CMatrix::CollectScratchFile-2") ||
        !VCHECK_EXPR(!ArFile.GetFilePath().empty(), "!ArFile.GetFilePath().IsEmpty()",
                     "CMatrix::CollectScratchFile-3"))
        return;
    // The numbers go where the caller left the file. Two matrices of 100 floats collected one
    // after the other from position 0 get the offsets 0 and 400.
    const int64_t nPos = static_cast<int64_t>(ArFile.GetPosition());
    const int64_t n = GetNumElements();
    if (n > 0) {
        if (!VCHECK_EXPR(m_pFileBuf != nullptr, "nRead == nDataSize", "CMatrix::CollectScratchFile-4"))
            return;
        auto p = ReadAll();
        // Reading may have moved the position if the matrix already shares this file.
        ArFile.Seek(nPos, plat::CFile::begin);
        ArFile.Write(p.get(), size_t(n) * sizeof(float));
    }
    // The new share is taken before the old file is released: a failure leaves the matrix with its
    // own file, and a file it already shared keeps a holder.
    std::shared_ptr<CKestFile> pShared = ArFile.SmartDuplicate();
    ReleaseFile();
    m_sFileName = ArFile.GetFilePath();
    m_nFileOffset = nPos;
    m_pFileBuf = std::move(pShared);
}

const char* CMatrix::GetCellString(float fValue, int32_t nWidth, int32_t nDecimals, int32_t nFormat,
                                   std::string& sOut)
{
    // The limits keep the text short for any input. As in printf, a negative width aligns to the
    // left and a precision of -1 counts as not given, which means 6.
    const int w = std::clamp(nWidth, -256, 256);
    const int d = std::clamp(nDecimals, -1, 64);
    const double v = static_cast<double>(fValue);
    switch (nFormat) {
    case CFT_NORMAL:
        sOut = StrFormat("%*.*f", w, d, v);
        break;
    case CFT_SCIENTIFIC:
        sOut = StrFormat("%*.*e", w, d, v);
        break;
    case CFT_BEST_FIT:
        sOut = StrFormat("%*.*g", w, d, v);
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CMatrix::GetCellString-1");
        sOut.clear();
        return sOut.c_str();
    }
    const size_t n = sOut.size();
    // Matches an exponent of three digits starting with 0: "1.5e+007" has 'e' fifth and '0' third
    // from the end and becomes "1.5e+07". Text that already has two digits does not match.
    if (n >= 5 && sOut[n - 5] == 'e' && sOut[n - 3] == '0')
        sOut.erase(n - 3, 1);
    // The pointer belongs to sOut and is valid until sOut is changed or destroyed.
    return sOut.c_str();
}
