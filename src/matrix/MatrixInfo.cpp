/*
 * Finds the names and property records of a matrix's columns, rows and planes by the matrix's own
 * numbers, and hands out runs of row names as text blocks. A lookup checks the number against the
 * matrix's bounds, turns it into a 0-based position and goes through the pointer index if there is
 * one, else through the list. Long runs of row names become deferred blocks, shared through a
 * process-wide memo that matches them by name object and by CName's generation. A hook called
 * before a name changes empties the memo of deferred blocks and has the others read their texts
 * while the old names still stand.
 */
#include "matrix/MatrixInfo.h"

#include "base/Assert.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <mutex>

IMPLEMENT_DYNAMIC(CMatrixInfo, plat::CObject)

namespace {

// The getters return references, so the text for a missing name needs storage that outlives the
// call; a temporary would leave the caller with a dangling reference.
const std::string kNoName;

// Copies the plain pointers of a list into a vector in list order. The list goes on owning the
// objects, so an element removed from it leaves a dangling pointer in the index until the index is
// dropped.
template <class T, class List>
void BuildIndex(std::unique_ptr<std::vector<T*>>& idx, List* pList, bool bIndex)
{
    if (!pList)
        return;
    if (!bIndex) {
        idx.reset();
        return;
    }
    if (idx)
        return;
    // Filled aside and moved in at the end, so a failed allocation leaves the index null rather
    // than half built.
    auto v = std::make_unique<std::vector<T*>>();
    v->reserve(pList->size());
    for (auto& p : *pList)
        v->push_back(p.get());
    idx = std::move(v);
}

/// The element of a list at a 0-based position: through the index when there is one.
template <class T, class List>
T* ElementAt(const std::unique_ptr<std::vector<T*>>& idx, List* pList, int32_t nPos)
{
    // An index decides alone once it exists: a position past its end gives null even if the list
    // has grown since.
    if (idx)
        return nPos >= 0 && size_t(nPos) < idx->size() ? (*idx)[size_t(nPos)] : nullptr;
    if (!pList || nPos < 0 || size_t(nPos) >= pList->size())
        return nullptr;
    return (*pList)[size_t(nPos)].get();
}

/// Blocks of long name sequences read before, kept for the next reader of the same sequence: a
/// block is handed out again only when the sequence holds the same name objects in the same order
/// and no name was made or changed since it was read (CName::Generation).
class CNameBlockMemo {
public:
    // RowNameBlock brings only runs of 256 names or more here. With four entries, a fifth sequence
    // pushes out the one used longest ago.
    static constexpr size_t kMinNames = 256, kEntries = 4;

    /// The block of the names at(0) .. at(nCount - 1) when one is kept.
    /// The block of nCount names when one is kept whose objects `same` finds to be the sequence's.
    template <class Same>
    std::shared_ptr<const CNameBlock> Find(size_t nCount, const Same& same)
    {
        const uint64_t nGen = CName::Generation();
        const std::lock_guard<std::mutex> lock(m_Lock);
        for (SEntry& e : m_Entries) {
            // A name made or changed anywhere makes the entry miss, even one outside the sequence.
            // That also covers a new name object at the address of an old one, which the pointer
            // comparison would take for the same. Testing block first guards names, since both are
            // set and cleared together.
            if (!e.block || e.nGeneration != nGen || e.names->size() != nCount)
                continue;
            // Runs with the lock held, so `same` must not call back into the memo: the mutex is
            // not recursive. The cheaper tests come first because this one may walk all nCount
            // pointers.
            if (same(e.names->data())) {
                e.nUsed = ++m_nClock;
                return e.block;
            }
        }
        return nullptr;
    }

    // Replaces the entry with the smallest use stamp. Empty entries have stamp 0 and go first, as
    // the clock is raised before it is stored and a kept entry has at least 1. With stamps 5, 0,
    // 7, 6 the second entry is taken.
    void Keep(std::shared_ptr<const std::vector<const CName*>> names, uint64_t nGeneration,
              std::shared_ptr<const CNameBlock> block)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        SEntry* oldest = &m_Entries[0];
        for (SEntry& e : m_Entries)
            if (e.nUsed < oldest->nUsed)
                oldest = &e;
        oldest->names = std::move(names);
        oldest->nGeneration = nGeneration;
        oldest->block = std::move(block);
        oldest->nUsed = ++m_nClock;
    }

    /// Forgets the deferred blocks (a name is about to change or go: they would not be handed out
    /// again).
    void DropDeferred()
    {
        // Declared before the lock and so destroyed after it is released: when the memo held the
        // last reference, the block is freed outside the mutex.
        std::array<std::shared_ptr<const CNameBlock>, kEntries> dropped;
        const std::lock_guard<std::mutex> lock(m_Lock);
        // Blocks whose texts were already read may stay. They no longer depend on the name
        // objects, and the generation test keeps them from being handed out after a change.
        for (size_t i = 0; i < kEntries; ++i)
            if (m_Entries[i].block && m_Entries[i].block->IsDeferred()) {
                dropped[i] = std::move(m_Entries[i].block);
                // Clears the pointer list along with the block and sets the use stamp back to 0,
                // so Keep fills this entry first.
                m_Entries[i] = SEntry{};
            }
    }

private:
    // One kept block with the name objects it stands for, in order; a null block marks an empty
    // entry. Find compares the pointers without following them, so an entry may outlast its name
    // objects.
    struct SEntry {
        std::shared_ptr<const std::vector<const CName*>> names;
        uint64_t nGeneration = 0;
        std::shared_ptr<const CNameBlock> block;
        uint64_t nUsed = 0;
    };
    std::mutex m_Lock;
    std::array<SEntry, kEntries> m_Entries;
    // Counts uses rather than time, and is raised only under m_Lock, so no two entries in use
    // share a stamp.
    uint64_t m_nClock = 0;
};

CNameBlockMemo& NameBlockMemo()
{
    // Never destroyed: a name going at exit still finds it.
    static CNameBlockMemo* memo = new CNameBlockMemo;
    return *memo;
}

/// Before a name changes or goes, the deferred blocks read the names they stand for.
void BeforeNameChange()
{
    if (!CNameBlock::AnyDeferred())
        return;
    // The memo lets go first, so a block no reader holds is destroyed instead of being read for
    // nothing. Those still held then read their texts, which has to happen before the change goes
    // on.
    NameBlockMemo().DropDeferred();
    CNameBlock::RealizeDeferred();
}

/// The texts of the name objects (null: no name) into a block. The objects may lie apart in memory:
/// each is brought in some rows ahead of its use, and a text held outside its object half as far
/// ahead; many names are read in parts side by side (reading them waits on memory), then joined in
/// order.
void ReadNameTexts(CNameBlock& block, const std::vector<const CName*>& objects)
{
    const size_t n = objects.size();
    // Here k counts within the block being filled and i within the whole sequence, so the same
    // code reads one part or everything. Looking ahead stops at the end of the part.
    const auto read = [&](CNameBlock& into, size_t first, size_t count) {
        constexpr size_t kAhead = 64, kTextAhead = kAhead / 2;
        const size_t end = first + count;
        into.Reserve(count, count * 16);
        into.AppendStrings(count, [&](size_t k) -> const std::string& {
            const size_t i = first + k;
            if (i + kAhead < end && objects[i + kAhead])
                __builtin_prefetch(objects[i + kAhead]);
            // Following the object for its text address would itself wait on memory if the object
            // had not arrived. Object 100 is requested at row 36, its text at row 68, and both are
            // used at row 100.
            if (i + kTextAhead < end && objects[i + kTextAhead])
                __builtin_prefetch(objects[i + kTextAhead]->GetName().data());
            // The lambda's declared return type keeps this a reference; a deduced one would copy
            // every text.
            return objects[i] ? objects[i]->GetName() : kNoName;
        });
    };
    constexpr size_t kPart = 4096;
    // Rounded up, so the last part may be short: 10000 names give 3 parts of 4096, 4096 and 1808.
    // No names give 0 parts and take the serial branch.
    const size_t nParts = (n + kPart - 1) / kPart;
    if (nParts > 1 && PassThreads(static_cast<int64_t>(n)) > 1) {
        std::vector<CNameBlock> parts(nParts);
        ParallelRange(static_cast<int64_t>(n), static_cast<int32_t>(nParts), [&](int32_t b, int32_t e) {
            for (int32_t k = b; k < e; ++k) {
                // Step k writes only parts[k], so the threads need no lock among them.
                const size_t first = size_t(k) * kPart;
                read(parts[size_t(k)], first, std::min(kPart, n - first));
            }
        });
        // The exact character count is known once all parts are read, so the joined block is
        // reserved in one go. Appending by part number restores the order of the names, whichever
        // part was finished first.
        size_t nChars = 0;
        for (const CNameBlock& part : parts)
            nChars += part.Chars();
        block.Reserve(n, nChars);
        for (const CNameBlock& part : parts)
            block.Append(part);
    } else {
        read(block, 0, n);
    }
}

} // namespace

// Only stores the pointers, so the matrix and the borrowed lists must outlive this object. The
// indexes start out null, and lookups use the lists until an index is asked for.
CMatrixInfo::CMatrixInfo(CMatrix* ApMatrix, CNameList* AplColNames, CNameList* AplRowNames,
                         CNameList* AplPlnNames, CVarPropsList* AplColProps, CSamPropsList* AplRowProps,
                         bool bOwnColProps, bool bOwnRowProps)
    : m_pMatrix(ApMatrix), m_plColProps(AplColProps), m_bOwnColProps(bOwnColProps), m_plRowProps(AplRowProps),
      m_bOwnRowProps(bOwnRowProps), m_plColNames(AplColNames), m_plRowNames(AplRowNames),
      m_plPlnNames(AplPlnNames)
{
    VCHECK(ApMatrix != nullptr, "CMatrixInfo::CMatrixInfo-1");
    // A null matrix passes here because the check before has already reported it; without that
    // test IsEmpty would be called through null.
    VCHECK(ApMatrix == nullptr || !ApMatrix->IsEmpty(), "CMatrixInfo::CMatrixInfo-2");
    VCHECK(AplColNames != nullptr, "CMatrixInfo::CMatrixInfo-3");
    VCHECK(AplRowNames != nullptr, "CMatrixInfo::CMatrixInfo-4");
    VCHECK(AplPlnNames != nullptr, "CMatrixInfo::CMatrixInfo-5");
}

// Deleting a null list does nothing, so the ownership flags may be set without a list. The indexes
// go after this body, but they hold plain pointers and do not touch the deleted records.
CMatrixInfo::~CMatrixInfo()
{
    if (m_bOwnColProps)
        delete m_plColProps;
    if (m_bOwnRowProps)
        delete m_plRowProps;
}

// --- property lists --------------------------------------------------------------------------

CVarPropsList* CMatrixInfo::GetColProps()
{
    // The result of the check is not used: when VCHECK returns, a missing list comes back as null.
    VCHECK(HasColProps(), "CMatrixInfo::GetColProps-1");
    return m_plColProps;
}

const CVarPropsList* CMatrixInfo::GetColProps() const
{
    VCHECK(HasColProps(), "CMatrixInfo::GetColProps-2");
    return m_plColProps;
}

CSamPropsList* CMatrixInfo::GetRowProps()
{
    VCHECK(HasRowProps(), "CMatrixInfo::GetRowProps-1");
    return m_plRowProps;
}

const CSamPropsList* CMatrixInfo::GetRowProps() const
{
    VCHECK(HasRowProps(), "CMatrixInfo::GetRowProps-2");
    return m_plRowProps;
}

CVarProps* CMatrixInfo::GetColProps(int32_t AnCol)
{
    // The chain stops at the first failure, so a null matrix is never asked for its end column.
    if (!VCHECK(HasColProps(), "CMatrixInfo::GetColProps-1") ||
        !VCHECK(m_pMatrix && AnCol >= m_pMatrix->GetStartCol(), "CMatrixInfo::GetColProps-2") ||
        !VCHECK(AnCol <= m_pMatrix->GetEndCol(), "CMatrixInfo::GetColProps-3"))
        return nullptr;
    // With a start column of 1, column 3 is position 2. A column inside the matrix may still give
    // null, when the list or its index is shorter than the matrix is wide.
    return ElementAt(m_pColPropsIndex, m_plColProps, AnCol - m_pMatrix->GetStartCol());
}

// Same lookup with its own check numbers, so a failed check tells which form was called.
const CVarProps* CMatrixInfo::GetColProps(int32_t AnCol) const
{
    if (!VCHECK(HasColProps(), "CMatrixInfo::GetColProps-4") ||
        !VCHECK(m_pMatrix && AnCol >= m_pMatrix->GetStartCol(), "CMatrixInfo::GetColProps-5") ||
        !VCHECK(AnCol <= m_pMatrix->GetEndCol(), "CMatrixInfo::GetColProps-6"))
        return nullptr;
    return ElementAt(m_pColPropsIndex, m_plColProps, AnCol - m_pMatrix->GetStartCol());
}

CSamProps* CMatrixInfo::GetRowProps(int32_t AnRow)
{
    if (!VCHECK(HasRowProps(), "CMatrixInfo::GetRowProps-1") ||
        !VCHECK(m_pMatrix && AnRow >= m_pMatrix->GetStartRow(), "CMatrixInfo::GetRowProps-2") ||
        !VCHECK(AnRow <= m_pMatrix->GetEndRow(), "CMatrixInfo::GetRowProps-3"))
        return nullptr;
    return ElementAt(m_pRowPropsIndex, m_plRowProps, AnRow - m_pMatrix->GetStartRow());
}

const CSamProps* CMatrixInfo::GetRowProps(int32_t AnRow) const
{
    if (!VCHECK(HasRowProps(), "CMatrixInfo::GetRowProps-4") ||
        !VCHECK(m_pMatrix && AnRow >= m_pMatrix->GetStartRow(), "CMatrixInfo::GetRowProps-5") ||
        !VCHECK(AnRow <= m_pMatrix->GetEndRow(), "CMatrixInfo::GetRowProps-6"))
        return nullptr;
    return ElementAt(m_pRowPropsIndex, m_plRowProps, AnRow - m_pMatrix->GetStartRow());
}

// --- names -----------------------------------------------------------------------------------

#define VELT_NAME_LOOKUP(Fn, Dim, List, Index, Tag)                                                          \
    CName* CMatrixInfo::Fn(int32_t AnNo)                                                                     \
    {                                                                                                        \
        if (!VCHECK(m_pMatrix && AnNo >= m_pMatrix->GetStart##Dim(), "CMatrixInfo::" Tag "-1") ||            \
            !VCHECK(AnNo <= m_pMatrix->GetEnd##Dim(), "CMatrixInfo::" Tag "-2"))                             \
            return nullptr;                                                                                  \
        return ElementAt(Index, List, AnNo - m_pMatrix->GetStart##Dim());                                    \
    }                                                                                                        \
    const CName* CMatrixInfo::Fn(int32_t AnNo) const                                                         \
    {                                                                                                        \
        if (!VCHECK(m_pMatrix && AnNo >= m_pMatrix->GetStart##Dim(), "CMatrixInfo::" Tag "-3") ||            \
            !VCHECK(AnNo <= m_pMatrix->GetEnd##Dim(), "CMatrixInfo::" Tag "-4"))                             \
            return nullptr;                                                                                  \
        return ElementAt(Index, List, AnNo - m_pMatrix->GetStart##Dim());                                    \
    }

// Each use defines the plain and the constant form of one lookup. A number that passes both checks
// can still yield null, when the list has fewer names than the matrix has vectors.
VELT_NAME_LOOKUP(GetColNameObj, Col, m_plColNames, m_pColNamesIndex, "GetColNameObj")
VELT_NAME_LOOKUP(GetRowNameObj, Row, m_plRowNames, m_pRowNamesIndex, "GetRowNameObj")
VELT_NAME_LOOKUP(GetPlnNameObj, Pln, m_plPlnNames, m_pPlnNamesIndex, "GetPlnNameObj")
#undef VELT_NAME_LOOKUP

const std::string& CMatrixInfo::GetColName(int32_t AnCol) const
{
    // Null stands for a failed check as well as for a missing name object; callers see the same
    // empty text for both.
    const CName* p = GetColNameObj(AnCol);
    return p ? p->GetName() : kNoName;
}

const std::string& CMatrixInfo::GetRowName(int32_t AnRow) const
{
    const CName* p = GetRowNameObj(AnRow);
    return p ? p->GetName() : kNoName;
}

// Checks the whole run once and then reads by position, which saves the two bounds checks per row
// that GetRowName makes.
void CMatrixInfo::CopyRowNames(int32_t AnFirst, int32_t AnCount, std::string* out) const
{
    // Widened to 64 bits because the last row may not fit in 32: first row 2147483647 with a count
    // of 2 ends at 2147483648, which must compare as too large, not wrap to a negative number.
    const bool bInside = m_pMatrix && AnCount > 0 && AnFirst >= m_pMatrix->GetStartRow() &&
                         int64_t{AnFirst} + AnCount - 1 <= m_pMatrix->GetEndRow();
    if (!bInside) {
        // A run partly outside goes row by row: rows in the matrix still get their names, the
        // others fail their check and become empty. A count of zero or less writes nothing.
        for (int32_t i = 0; i < AnCount; ++i)
            out[i] = GetRowName(AnFirst + i);
        return;
    }
    // The name objects lie apart in memory: each is brought in a few rows ahead of its use.
    constexpr int32_t kAhead = 64;
    const int32_t nPos = AnFirst - m_pMatrix->GetStartRow();
    for (int32_t i = 0; i < AnCount; ++i) {
        if (i + kAhead < AnCount)
            if (const CName* ahead = ElementAt(m_pRowNamesIndex, m_plRowNames, nPos + i + kAhead))
                __builtin_prefetch(&ahead->GetName());
        const CName* p = ElementAt(m_pRowNamesIndex, m_plRowNames, nPos + i);
        out[i] = p ? p->GetName() : kNoName;
    }
}

// Has three ways to an answer: a run partly outside the matrix is read row by row, a short run is
// read at once, and a long one comes from the memo or becomes a new deferred block.
std::shared_ptr<const CNameBlock> CMatrixInfo::RowNameBlock(int32_t AnFirst, int32_t AnCount) const
{
    // A count of zero or less gives an empty block, not null, so the result can be used without a
    // test.
    auto block = std::make_shared<CNameBlock>();
    if (AnCount <= 0)
        return block;
    // Names are short: a guess of 16 characters a name, the block grows past it when needed.
    const bool bInside = m_pMatrix && AnFirst >= m_pMatrix->GetStartRow() &&
                         int64_t{AnFirst} + AnCount - 1 <= m_pMatrix->GetEndRow();
    // Rows outside are appended as empty names, so entry i still belongs to row AnFirst + i.
    if (!bInside) {
        block->Reserve(size_t(AnCount), size_t(AnCount) * 16);
        for (int32_t i = 0; i < AnCount; ++i)
            block->Append(GetRowName(AnFirst + i));
        return block;
    }
    const int32_t nPos = AnFirst - m_pMatrix->GetStartRow();
    const size_t n = static_cast<size_t>(AnCount);
    // Straight through the index or the list when it holds every row asked for.
    const size_t nHeld = m_pRowNamesIndex ? m_pRowNamesIndex->size()
                         : m_plRowNames   ? m_plRowNames->size()
                                          : 0;
    // When false, ElementAt yields null for the missing rows. Position 10 with 300 names needs 310
    // entries; if 305 are held, the last 5 become empty names.
    const bool bHeld = size_t(nPos) + n <= nHeld;
    // The index goes before the list, as in ElementAt, so both ways give the same objects even
    // when the index is older than the list.
    const CName* const* pIndexed = bHeld && m_pRowNamesIndex ? m_pRowNamesIndex->data() + nPos : nullptr;
    const std::unique_ptr<CName>* pListed = bHeld && !pIndexed ? m_plRowNames->data() + nPos : nullptr;
    const auto at = [&](size_t i) -> const CName* {
        return pIndexed  ? pIndexed[i]
               : pListed ? pListed[i].get()
                         : ElementAt(m_pRowNamesIndex, m_plRowNames, nPos + static_cast<int32_t>(i));
    };
    const bool bMemo = n >= CNameBlockMemo::kMinNames;
    // Read before the pointers are collected. If a name changes in between, the block is kept
    // under an outdated generation and is never found, rather than being found with wrong
    // contents.
    const uint64_t nGeneration = CName::Generation();
    if (bMemo) {
        // Compares addresses, not texts, so a hit costs no access to the name objects. A row
        // without a name object is kept as null and matches null again.
        const auto same = [&](const CName* const* kept) {
            if (pIndexed)
                return std::equal(kept, kept + n, pIndexed);
            if (pListed)
                return std::equal(
                    kept, kept + n, pListed,
                    [](const CName* a, const std::unique_ptr<CName>& b) { return a == b.get(); });
            for (size_t i = 0; i < n; ++i)
                if (kept[i] != at(i))
                    return false;
            return true;
        };
        if (std::shared_ptr<const CNameBlock> known = NameBlockMemo().Find(n, same))
            return known;
    }
    // Each pointer written once (no zeros first).
    auto objects = std::make_shared<std::vector<const CName*>>();
    if (pIndexed) {
        objects->assign(pIndexed, pIndexed + n);
    } else {
        objects->reserve(n);
        for (size_t i = 0; i < n; ++i)
            objects->push_back(at(i));
    }
    if (!bMemo) {
        ReadNameTexts(*block, *objects);
        return block;
    }
    // Many names: their texts are read when first asked for, or before any name changes or goes.
    static std::once_flag s_Hook;
    // Installed before the first deferred block exists, so there is no moment at which a name
    // could change without that block reading it first. Once is enough, as the hook serves the
    // whole process.
    std::call_once(s_Hook, [] { CName::SetBeforeChange(BeforeNameChange); });
    // The lambda keeps its own share of the pointer list, so the list lives as long as the block
    // may need it. The name objects are not kept alive, which is why the hook must run before one
    // goes.
    std::shared_ptr<const CNameBlock> deferred =
        CNameBlock::Deferred(n, [objects](CNameBlock& into) { ReadNameTexts(into, *objects); });
    // Comes after the lambda has copied `objects`, since the move leaves this pointer null.
    NameBlockMemo().Keep(std::move(objects), nGeneration, deferred);
    return deferred;
}

const std::string& CMatrixInfo::GetPlnName(int32_t AnPln) const
{
    const CName* p = GetPlnNameObj(AnPln);
    return p ? p->GetName() : kNoName;
}

void CMatrixInfo::SetColName(int32_t AnCol, const char* AsColName)
{
    if (!VCHECK(AsColName != nullptr, "CMatrixInfo::SetColName-1"))
        return;
    // A number without a name object changes nothing; no name is created for it.
    if (CName* p = GetColNameObj(AnCol))
        p->SetName(AsColName);
}

void CMatrixInfo::SetRowName(int32_t AnRow, const char* AsRowName)
{
    if (!VCHECK(AsRowName != nullptr, "CMatrixInfo::SetRowName-1"))
        return;
    if (CName* p = GetRowNameObj(AnRow))
        p->SetName(AsRowName);
}

void CMatrixInfo::SetPlnName(int32_t AnPln, const char* AsPlnName)
{
    if (!VCHECK(AsPlnName != nullptr, "CMatrixInfo::SetPlnName-1"))
        return;
    if (CName* p = GetPlnNameObj(AnPln))
        p->SetName(AsPlnName);
}

// --- indexes ---------------------------------------------------------------------------------

void CMatrixInfo::IndexColProps(bool bIndex)
{
    BuildIndex(m_pColPropsIndex, m_plColProps, bIndex);
}

void CMatrixInfo::IndexRowProps(bool bIndex)
{
    BuildIndex(m_pRowPropsIndex, m_plRowProps, bIndex);
}

void CMatrixInfo::IndexColNames(bool bIndex)
{
    BuildIndex(m_pColNamesIndex, m_plColNames, bIndex);
}

// CopyRowNames and RowNameBlock also read through this index, so it must be rebuilt after rows are
// added to or removed from the list.
void CMatrixInfo::IndexRowNames(bool bIndex)
{
    BuildIndex(m_pRowNamesIndex, m_plRowNames, bIndex);
}

void CMatrixInfo::IndexPlnNames(bool bIndex)
{
    BuildIndex(m_pPlnNamesIndex, m_plPlnNames, bIndex);
}

// The addresses come from the buffer as it is now, so this has to run again whenever the matrix
// gets another one.
void CMatrixInfo::SetupColDataBufs()
{
    if (!VCHECK(HasColProps(), "CMatrixInfo::SetupColDataBufs-1") ||
        !VCHECK(m_pMatrix && m_pMatrix->GetDataStorage() == MDS_MEMORY, "CMatrixInfo::SetupColDataBufs-2"))
        return;
    float* base = m_pMatrix->GetDataBuf();
    // 64 bits keep the offset i * h from overflowing: 70000 columns of 40000 rows already pass the
    // 32-bit range.
    const int64_t h = m_pMatrix->GetHeight();
    const int64_t n = std::min<int64_t>(int64_t(m_plColProps->size()), m_pMatrix->GetWidth());
    // Walks the whole list, not just the matrix's width, so surplus records lose any old address.
    // With 5 records, width 3 and height 10, the first three get base, base + 10 and base + 20,
    // the last two null. Without a buffer all get null.
    for (int64_t i = 0; i < int64_t(m_plColProps->size()); ++i)
        if ((*m_plColProps)[size_t(i)])
            (*m_plColProps)[size_t(i)]->SetColData(base && i < n ? base + i * h : nullptr);
}
