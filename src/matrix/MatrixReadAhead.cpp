#include "matrix/MatrixReadAhead.h"

#include "kernels/LargeBlocks.h"
#include "matrix/Matrix.h"
#include "store/KestStdFile.h"

namespace {

thread_local CMatrixReadAhead* t_pActive = nullptr;

/// Smaller blocks are read at their turn: their reading is too short to hide anything.
constexpr int64_t kLeastBytes = int64_t(8) << 20;

} // namespace

int CMatrixReadAhead::DefaultThreads()
{
    return FillThreads();
}

CMatrixReadAhead::CMatrixReadAhead(CKestStdFile& file, int nThreads) : m_pFile(&file), m_pOuter(t_pActive)
{
    t_pActive = this;
    if (nThreads <= 0)
        nThreads = DefaultThreads();
    if (!file.ReadsFromDescriptor())
        return;
    try {
        // The load itself reads the heads again and reports whatever is wrong with them.
        std::unique_ptr<CSADirectory> dir = file.ReadSADirectory();
        // The largest block only: a file of many matrices does not start a thread group for each.
        const CSADirEntry* pLargest = nullptr;
        for (const CSADirEntry& e : dir->GetEntries())
            if (e.GetStructID() == SID_FLOATS && e.GetStructSize() == 4 &&
                4 * int64_t(e.GetNumEntries()) >= kLeastBytes &&
                (!pLargest || e.GetNumEntries() > pLargest->GetNumEntries()))
                pLargest = &e;
        if (!pLargest)
            return;
        const int64_t n = pLargest->GetNumEntries();
        SBlock b;
        b.p = CMatrix::TryAllocDataBuf(n);
        if (!b.p)
            return;
        try {
            b.read = std::make_unique<plat::CBackgroundRead>(file, b.p, size_t(4 * n),
                                                             uint64_t(pLargest->GetOffset()), nThreads);
            m_blocks.push_back(std::move(b));
        } catch (...) {
            b.read.reset();
            CMatrix::FreeDataBuf(b.p);
            throw;
        }
    } catch (...) {
        // Whatever could not be started is read at its turn.
    }
}

CMatrixReadAhead::~CMatrixReadAhead()
{
    for (SBlock& b : m_blocks) {
        b.read.reset();
        CMatrix::FreeDataBuf(b.p);
    }
    t_pActive = m_pOuter;
}

float* CMatrixReadAhead::Take(const CKestFile& file, int64_t nOffset, int64_t n)
{
    CMatrixReadAhead* ra = t_pActive;
    if (!ra || ra->m_pFile != &file || n < 0)
        return nullptr;
    for (SBlock& b : ra->m_blocks) {
        if (!b.p || b.read->Offset() != uint64_t(nOffset) || b.read->Count() != size_t(4 * n))
            continue;
        float* p = b.p;
        b.p = nullptr;
        ++ra->m_nTaken;
        std::unique_ptr<plat::CBackgroundRead> read = std::move(b.read);
        try {
            read->Wait();
        } catch (...) {
            read.reset();
            CMatrix::FreeDataBuf(p);
            throw;
        }
        return p;
    }
    return nullptr;
}
