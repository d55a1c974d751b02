// CMatrix: growing, shrinking, inserting and deleting vectors.
//
// Every operation describes the new matrix by three index maps (for each new column, row and
// plane: the old index it comes from, or -1 for a new one) and lets Rebuild make the new numbers
// and name lists beside the old ones. Memory matrices are re-allocated in memory up to
// INMEMORY_LIMIT elements, larger ones (or when memory runs short) through a disk buffer that
// holds the old block while only the new one is in memory; scratch matrices are rewritten into a
// new file that replaces the old one when complete.

#include "matrix/Matrix.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "sets/Set.h"
#include "store/KestFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kTempOpenFlags =
    plat::CFile::modeCreate | plat::CFile::modeReadWrite | plat::CFile::shareExclusive;
/// Floats moved per file read or write when vectors are short.
constexpr int64_t kChunkFloats = 1 << 18;

/// A run of a new vector: `len` cells from position `dst`, copied from position `src` of the old
/// vector, or new cells when src < 0.
struct SRun {
    int64_t dst, src, len;
};

std::vector<SRun> MakeRuns(const std::vector<int32_t>& map)
{
    std::vector<SRun> runs;
    const int64_t n = static_cast<int64_t>(map.size());
    for (int64_t i = 0; i < n;) {
        int64_t j = i + 1;
        if (map[size_t(i)] < 0) {
            while (j < n && map[size_t(j)] < 0)
                ++j;
            runs.push_back({i, -1, j - i});
        } else {
            while (j < n && map[size_t(j)] == map[size_t(j - 1)] + 1)
                ++j;
            runs.push_back({i, map[size_t(i)], j - i});
        }
        i = j;
    }
    return runs;
}

/// The old vectors (runs of `inner` contiguous cells), by number k = mid + oldMid x outer.
class CVecSource {
public:
    virtual ~CVecSource() = default;
    virtual const float* Vector(int64_t k) = 0;
};

class CMemSource : public CVecSource {
public:
    CMemSource(const float* p, int64_t inner) : m_p(p), m_nInner(inner) {}
    const float* Vector(int64_t k) override { return m_p + k * m_nInner; }

private:
    const float* m_p;
    int64_t m_nInner;
};

/// Reads vectors from a file in chunks of consecutive vectors.
class CFileSource : public CVecSource {
public:
    CFileSource(plat::CFile& f, int64_t offset, int64_t inner, int64_t total)
        : m_f(f), m_nOffset(offset), m_nInner(inner), m_nTotal(total)
    {}
    const float* Vector(int64_t k) override
    {
        if (k < m_k0 || k >= m_k0 + m_nCount) {
            m_nCount =
                std::min(m_nTotal - k, std::max<int64_t>(1, kChunkFloats / std::max<int64_t>(m_nInner, 1)));
            m_buf.resize(size_t(m_nCount * m_nInner));
            m_f.Seek(m_nOffset + 4 * k * m_nInner, plat::CFile::begin);
            m_f.ReadExact(m_buf.data(), m_buf.size() * sizeof(float));
            m_k0 = k;
        }
        return m_buf.data() + (k - m_k0) * m_nInner;
    }

private:
    plat::CFile& m_f;
    int64_t m_nOffset, m_nInner, m_nTotal;
    int64_t m_k0 = 0, m_nCount = 0;
    std::vector<float> m_buf;
};

/// Where the new vectors go, in order k = 0, 1, ...
class CVecDest {
public:
    virtual ~CVecDest() = default;
    virtual float* Slot(int64_t k) = 0;
    virtual void Done(int64_t /*k*/) {}
    virtual void Finish() {}
};

class CMemDest : public CVecDest {
public:
    CMemDest(float* p, int64_t inner) : m_p(p), m_nInner(inner) {}
    float* Slot(int64_t k) override { return m_p + k * m_nInner; }

private:
    float* m_p;
    int64_t m_nInner;
};

/// Writes the vectors to a file from its start, a chunk at a time.
class CFileDest : public CVecDest {
public:
    CFileDest(plat::CFile& f, int64_t inner)
        : m_f(f), m_nInner(inner), m_nCap(std::max<int64_t>(1, kChunkFloats / std::max<int64_t>(inner, 1)))
    {
        m_buf.resize(size_t(m_nCap * m_nInner));
        m_f.SeekToBegin();
    }
    float* Slot(int64_t k) override { return m_buf.data() + (k - m_k0) * m_nInner; }
    void Done(int64_t k) override
    {
        m_kNext = k + 1;
        if (m_kNext - m_k0 == m_nCap)
            Flush();
    }
    void Finish() override { Flush(); }

private:
    void Flush()
    {
        if (m_kNext > m_k0)
            m_f.Write(m_buf.data(), size_t((m_kNext - m_k0) * m_nInner) * sizeof(float));
        m_k0 = m_kNext;
    }

    plat::CFile& m_f;
    int64_t m_nInner, m_nCap;
    int64_t m_k0 = 0, m_kNext = 0;
    std::vector<float> m_buf;
};

/// Builds every new vector from the maps (inner: cells of a vector; mid: vectors of a plane;
/// outer: planes). `src` may be null when the old matrix holds nothing.
void Transform(CVecSource* src, CVecDest& dst, const std::vector<int32_t>& innerMap,
               const std::vector<int32_t>& midMap, const std::vector<int32_t>& outerMap, int64_t oldMid)
{
    const std::vector<SRun> runs = MakeRuns(innerMap);
    const bool bAnyOld = std::any_of(runs.begin(), runs.end(), [](const SRun& r) { return r.src >= 0; });
    const int64_t newInner = static_cast<int64_t>(innerMap.size());
    const int64_t newMid = static_cast<int64_t>(midMap.size());
    for (size_t o = 0; o < outerMap.size(); ++o) {
        for (size_t m = 0; m < midMap.size(); ++m) {
            const int64_t k = int64_t(m) + newMid * int64_t(o);
            float* out = dst.Slot(k);
            const int32_t om = midMap[m], oo = outerMap[o];
            if (!src || !bAnyOld || om < 0 || oo < 0) {
                std::fill(out, out + newInner, fMissing);
            } else {
                const float* in = src->Vector(om + oldMid * oo);
                for (const SRun& r : runs) {
                    if (r.src < 0)
                        std::fill(out + r.dst, out + r.dst + r.len, fMissing);
                    else
                        std::memcpy(out + r.dst, in + r.src, size_t(r.len) * sizeof(float));
                }
            }
            dst.Done(k);
        }
    }
    dst.Finish();
}

/// The new name list of one dimension, prepared beside the old one.
struct SPreparedNames {
    bool bActive = false;
    CNameList list;                            // reserved, filled at commit
    std::vector<std::unique_ptr<CName>> fresh; // names of the new vectors
};

SPreparedNames PrepareNames(const CNameList& old, const std::vector<int32_t>& map, const char* text)
{
    SPreparedNames p;
    if (old.empty())
        return p;
    p.bActive = true;
    p.list.reserve(map.size());
    for (int32_t i : map)
        if (i < 0 || size_t(i) >= old.size())
            p.fresh.push_back(MakeName(text ? text : ""));
    return p;
}

/// Swaps the prepared list in (moves only; cannot fail).
void CommitNames(CNameList& old, const std::vector<int32_t>& map, SPreparedNames& p) noexcept
{
    if (!p.bActive)
        return;
    size_t f = 0;
    for (int32_t i : map) {
        if (i >= 0 && size_t(i) < old.size() && old[size_t(i)])
            p.list.push_back(std::move(old[size_t(i)]));
        else
            p.list.push_back(std::move(p.fresh[f++]));
    }
    old.swap(p.list);
}

std::vector<int32_t> Identity(int32_t n)
{
    std::vector<int32_t> v(size_t(std::max(n, 0)));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

/// Identity of n old indices with `count` new ones inserted before index a.
std::vector<int32_t> WithInserted(int32_t n, int32_t a, int32_t count)
{
    std::vector<int32_t> v;
    v.reserve(size_t(n) + size_t(count));
    for (int32_t i = 0; i < a; ++i)
        v.push_back(i);
    v.insert(v.end(), size_t(count), -1);
    for (int32_t i = a; i < n; ++i)
        v.push_back(i);
    return v;
}

/// The old indices 0..n-1 whose number (index + start) is not a member of the set.
std::vector<int32_t> WithoutMembers(int32_t n, int32_t start, const CSet& out)
{
    std::vector<int32_t> v;
    v.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        if (!out.HasMember(i + start))
            v.push_back(i);
    return v;
}

} // namespace

namespace {

/// The check tag "<sOp>-<n>".
std::string Tag(const char* sOp, int n)
{
    return std::string(sOp) + "-" + std::to_string(n);
}

/// Refuses a result of MAX_ELEMENTS elements or more before anything is built.
void CheckNewSize(int64_t w, int64_t h, int64_t d)
{
    if (w > INT32_MAX || h > INT32_MAX || d > INT32_MAX || w * h * d >= CMatrix::MAX_ELEMENTS)
        throw CMemoryException();
}

} // namespace

std::shared_ptr<CKestFile> CMatrix::CreateDiskBuffer(std::string& rsPath)
{
    SetNewDiskBufferFileName();
    rsPath = m_sDiskBufName;
    m_sDiskBufName.clear();
    return std::make_shared<CKestFile>(rsPath, kTempOpenFlags);
}

bool CMatrix::CheckReshapeStorage(bool bMemoryOnly, const char* sTag) const
{
    const bool bOk = bMemoryOnly ? m_nDataStorage == MDS_MEMORY
                                 : (m_nDataStorage == MDS_MEMORY || m_nDataStorage == MDS_SCRATCHFILE);
    return VCHECK_EXPR(bOk, "FALSE", sTag);
}

void CMatrix::Rebuild(const IndexMap& colMap, const IndexMap& rowMap, const IndexMap& plnMap,
                      const SRebuildNames& names)
{
    const int32_t newW = static_cast<int32_t>(colMap.size());
    const int32_t newH = static_cast<int32_t>(rowMap.size());
    const int32_t newD = static_cast<int32_t>(plnMap.size());
    const int64_t newN = int64_t(newW) * newH * newD;
    if (colMap.size() > size_t(INT32_MAX) || newN >= MAX_ELEMENTS)
        throw CMemoryException();
    const int64_t oldN = GetNumElements();
    const bool bColWise = m_nDataSequence == SEQ_COLUMNVISE;
    const IndexMap& innerMap = bColWise ? rowMap : colMap;
    const IndexMap& midMap = bColWise ? colMap : rowMap;
    const int64_t oldInner = bColWise ? m_nHeight : m_nWidth;
    const int64_t oldMid = bColWise ? m_nWidth : m_nHeight;
    const int64_t newInner = static_cast<int64_t>(innerMap.size());

    SPreparedNames colNames = PrepareNames(m_ColNames, colMap, names.col);
    SPreparedNames rowNames = PrepareNames(m_RowNames, rowMap, names.row);
    SPreparedNames plnNames = PrepareNames(m_PlnNames, plnMap, names.pln);

    if (newN == 0) {
        ReleaseStorage(); // nothing left to hold
    } else if (m_nDataStorage == MDS_MEMORY) {
        const bool bHaveOld = oldN > 0 && m_pDataBuf != nullptr;
        float* pNew = nullptr;
        if (oldN <= INMEMORY_LIMIT)
            pNew = TryAllocDataBuf(newN);
        if (pNew) {
            CMemSource src(m_pDataBuf, oldInner);
            CMemDest dst(pNew, newInner);
            Transform(bHaveOld ? &src : nullptr, dst, innerMap, midMap, plnMap, oldMid);
        } else {
            // Disk buffer: the old block goes to a file and is released before the new block is
            // allocated. Any failure restores the old block (or, when not even that fits in
            // memory, keeps the unchanged numbers in that file as the matrix's scratch file).
            std::string sDump;
            auto pDump = CreateDiskBuffer(sDump);
            try {
                if (bHaveOld)
                    pDump->Write(m_pDataBuf, size_t(oldN) * sizeof(float));
            } catch (...) {
                DiscardFile(*pDump, sDump);
                throw;
            }
            const bool bFreedOld = m_pDataBuf != nullptr && m_bOwnsDataBuf;
            if (bFreedOld) {
                FreeDataBuf(m_pDataBuf);
                m_pDataBuf = nullptr;
            }
            try {
                pNew = AllocDataBuf(newN);
                CFileSource src(*pDump, 0, oldInner, oldN / std::max<int64_t>(oldInner, 1));
                CMemDest dst(pNew, newInner);
                Transform(bHaveOld ? &src : nullptr, dst, innerMap, midMap, plnMap, oldMid);
            } catch (...) {
                if (pNew)
                    FreeDataBuf(pNew);
                bool bAdopted = false;
                if (bFreedOld) {
                    try {
                        float* pOld = AllocDataBuf(oldN);
                        try {
                            pDump->SeekToBegin();
                            pDump->ReadExact(pOld, size_t(oldN) * sizeof(float));
                        } catch (...) {
                            FreeDataBuf(pOld);
                            throw;
                        }
                        m_pDataBuf = pOld;
                        m_bOwnsDataBuf = true;
                    } catch (...) {
                        m_nDataStorage = MDS_SCRATCHFILE;
                        m_sFileName = sDump;
                        m_pFileBuf = pDump;
                        m_nFileOffset = 0;
                        bAdopted = true;
                    }
                }
                if (!bAdopted)
                    DiscardFile(*pDump, sDump);
                throw;
            }
            DiscardFile(*pDump, sDump);
        }
        ReleaseDataBuf();
        m_pDataBuf = pNew;
        m_bOwnsDataBuf = true;
    } else {
        // Scratch file: the new layout goes into a new file, which then replaces the old one.
        std::string sNew;
        auto pNewFile = CreateDiskBuffer(sNew);
        try {
            const bool bHaveOld = oldN > 0 && m_pFileBuf != nullptr;
            std::unique_ptr<CFileSource> src;
            if (bHaveOld)
                src = std::make_unique<CFileSource>(*m_pFileBuf, m_nFileOffset, oldInner, oldN / oldInner);
            CFileDest dst(*pNewFile, newInner);
            Transform(src.get(), dst, innerMap, midMap, plnMap, oldMid);
            // A private scratch file keeps its name; a shared (collected) one is left to its
            // other holders and the matrix gets a file of its own.
            const bool bPrivate =
                m_pFileBuf && m_pFileBuf.use_count() == 1 && m_nFileOffset == 0 && !m_sFileName.empty();
            if (bPrivate) {
                plat::CFile::Rename(sNew, m_sFileName);
                pNewFile->SetFilePath(m_sFileName);
                m_pFileBuf->Abort(); // its name now belongs to the new file
                m_pFileBuf.reset();
            } else {
                ReleaseFile();
                m_sFileName = sNew;
            }
        } catch (...) {
            DiscardFile(*pNewFile, sNew);
            throw;
        }
        m_pFileBuf = std::move(pNewFile);
        m_nFileOffset = 0;
    }

    CommitNames(m_ColNames, colMap, colNames);
    CommitNames(m_RowNames, rowMap, rowNames);
    CommitNames(m_PlnNames, plnMap, plnNames);
    m_nWidth = newW;
    m_nHeight = newH;
    m_nDepth = newD;
}

void CMatrix::RebuildDim(EDim d, IndexMap map, const char* sName)
{
    IndexMap maps[3];
    for (int i = 0; i < 3; ++i)
        maps[i] = i == d ? std::move(map) : Identity(DimSize(EDim(i)));
    SRebuildNames names;
    (d == DIM_COL ? names.col : d == DIM_ROW ? names.row : names.pln) = sName;
    Rebuild(maps[0], maps[1], maps[2], names);
}

// --- expand ----------------------------------------------------------------------------------

void CMatrix::ExpandWidth(int32_t AnNumCols, const char* AsColName)
{
    // Its storage check reports "-3", as its count check does.
    ExpandDim(DIM_COL, AnNumCols, AsColName, "CMatrix::ExpandWidth", 3);
}

void CMatrix::ExpandHeight(int32_t AnNumRows, const char* AsRowName)
{
    ExpandDim(DIM_ROW, AnNumRows, AsRowName, "CMatrix::ExpandHeight", 4);
}

void CMatrix::ExpandDepth(int32_t AnNumPlns, const char* AsPlnName)
{
    ExpandDim(DIM_PLN, AnNumPlns, AsPlnName, "CMatrix::ExpandDepth", 4);
}

void CMatrix::ExpandDim(EDim d, int32_t nNum, const char* sName, const char* sOp, int nStorageCheck)
{
    if (!VCHECK(sName != nullptr, Tag(sOp, 1).c_str()))
        return;
    VCHECK(m_nDataStorage != MDS_DATAFILE, Tag(sOp, 2).c_str());
    if (!VCHECK(nNum > 0, Tag(sOp, 3).c_str()))
        return;
    int64_t sizes[3] = {m_nWidth, m_nHeight, m_nDepth};
    sizes[d] += nNum;
    if (sizes[0] * sizes[1] * sizes[2] == 0)
        return;
    if (!CheckReshapeStorage(false, Tag(sOp, nStorageCheck).c_str()))
        return;
    CheckNewSize(sizes[0], sizes[1], sizes[2]);
    RebuildDim(d, WithInserted(DimSize(d), DimSize(d), nNum), sName);
}

// --- shrink ----------------------------------------------------------------------------------

void CMatrix::Shrink(int32_t AnNumCols, int32_t AnNumRows, int32_t AnNumPlns)
{
    if (!VCHECK(!IsEmpty(), "CMatrix::Shrink-1"))
        return;
    VCHECK(m_nDataStorage != MDS_DATAFILE, "CMatrix::Shrink-2");
    if (!VCHECK(AnNumCols >= 0, "CMatrix::Shrink-3") || !VCHECK(AnNumRows >= 0, "CMatrix::Shrink-4") ||
        !VCHECK(AnNumPlns >= 0, "CMatrix::Shrink-5"))
        return;
    if (!CheckReshapeStorage(false, "CMatrix::Shrink-6"))
        return;
    const int64_t newW = int64_t(m_nWidth) - AnNumCols, newH = int64_t(m_nHeight) - AnNumRows,
                  newD = int64_t(m_nDepth) - AnNumPlns;
    if (newW >= 1 && newH >= 1 && newD >= 1) {
        Rebuild(Identity(int32_t(newW)), Identity(int32_t(newH)), Identity(int32_t(newD)), {});
        return;
    }
    // Nothing is left: release the storage; the name lists lose the given numbers of names.
    ReleaseStorage();
    auto trim = [](CNameList& l, int32_t n) { l.resize(l.size() - std::min(l.size(), size_t(n))); };
    trim(m_ColNames, AnNumCols);
    trim(m_RowNames, AnNumRows);
    trim(m_PlnNames, AnNumPlns);
    m_nWidth = m_nHeight = m_nDepth = 0;
}

// --- insert ----------------------------------------------------------------------------------

void CMatrix::InsertColVectors(int32_t AnRightCol, const char* AsColName, int32_t AnNumNewCols)
{
    InsertDimVectors(DIM_COL, AnRightCol, AsColName, AnNumNewCols, "CMatrix::InsertColVectors");
}

void CMatrix::InsertRowVectors(int32_t AnBelowRow, const char* AsRowName, int32_t AnNumNewRows)
{
    InsertDimVectors(DIM_ROW, AnBelowRow, AsRowName, AnNumNewRows, "CMatrix::InsertRowVectors");
}

void CMatrix::InsertDimVectors(EDim d, int32_t nBefore, const char* sName, int32_t nNum, const char* sOp)
{
    if (!VCHECK(!IsEmpty(), Tag(sOp, 1).c_str()))
        return;
    VCHECK(m_nDataStorage != MDS_DATAFILE, Tag(sOp, 2).c_str());
    const int32_t nStart = DimStart(d);
    if (!VCHECK(nBefore >= nStart && nBefore <= nStart + DimSize(d) - 1, Tag(sOp, 3).c_str()) ||
        !VCHECK(nNum >= 1, Tag(sOp, 4).c_str()))
        return;
    if (!CheckReshapeStorage(false, Tag(sOp, 5).c_str()))
        return;
    int64_t sizes[3] = {m_nWidth, m_nHeight, m_nDepth};
    sizes[d] += nNum;
    CheckNewSize(sizes[0], sizes[1], sizes[2]);
    RebuildDim(d, WithInserted(DimSize(d), nBefore - nStart, nNum), sName);
}

// --- delete ----------------------------------------------------------------------------------

void CMatrix::DeleteColVector(int32_t AnColOut)
{
    DeleteDimVector(DIM_COL, AnColOut, "CMatrix::DeleteColVector");
}

void CMatrix::DeleteRowVector(int32_t AnRowOut)
{
    DeleteDimVector(DIM_ROW, AnRowOut, "CMatrix::DeleteRowVector");
}

void CMatrix::DeleteDimVector(EDim d, int32_t nOut, const char* sOp)
{
    if (!VCHECK(!IsEmpty(), Tag(sOp, 1).c_str()))
        return;
    VCHECK(m_nDataStorage != MDS_DATAFILE, Tag(sOp, 2).c_str());
    const int32_t nStart = DimStart(d);
    if (!VCHECK(nOut >= nStart && nOut <= nStart + DimSize(d) - 1, Tag(sOp, 3).c_str()))
        return;
    if (!CheckReshapeStorage(false, Tag(sOp, 4).c_str()))
        return;
    IndexMap map = Identity(DimSize(d));
    map.erase(map.begin() + (nOut - nStart));
    RebuildDim(d, std::move(map), nullptr);
}

void CMatrix::DeleteColVectors(const CSet& ArColsOut)
{
    DeleteDimVectors(DIM_COL, ArColsOut, "CMatrix::DeleteColVectors");
}

void CMatrix::DeleteRowVectors(const CSet& ArRowsOut)
{
    DeleteDimVectors(DIM_ROW, ArRowsOut, "CMatrix::DeleteRowVectors");
}

void CMatrix::DeleteDimVectors(EDim d, const CSet& out, const char* sOp)
{
    if (!VCHECK(!IsEmpty(), Tag(sOp, 1).c_str()) || !VCHECK(!out.IsEmpty(), Tag(sOp, 2).c_str()))
        return;
    VCHECK(m_nDataStorage != MDS_DATAFILE, Tag(sOp, 3).c_str());
    const int32_t nStart = DimStart(d);
    if (!VCHECK(out.GetMin() >= nStart && out.GetMax() <= nStart + DimSize(d) - 1, Tag(sOp, 4).c_str()))
        return;
    if (!CheckReshapeStorage(false, Tag(sOp, 5).c_str()))
        return;
    RebuildDim(d, WithoutMembers(DimSize(d), nStart, out), nullptr);
}
