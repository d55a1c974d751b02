/*
 * Stores many names compactly in one character buffer plus an array of end offsets, where name i
 * runs from offset i to offset i + 1 and offset 0 is 0. A block can also be deferred: it keeps a
 * fill function and a promised number of names, and the texts are produced by Realize() or
 * RealizeDeferred(). One process-wide lock guards the register of deferred blocks and the filling.
 * CNameColumn sits on top and holds either a shared block or its own strings, converting between
 * them on demand.
 */
#include "numeric/NameBlock.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace {

/// The deferred blocks; its lock also guards their reading.
struct SDeferred {
    // Not recursive, and held while a fill function runs. A fill function must therefore not
    // create, realize or destroy a deferred block itself, or it would deadlock.
    std::mutex lock;
    std::unordered_set<CNameBlock*> blocks;
};

SDeferred& DeferredBlocks()
{
    // Never destroyed: blocks kept in other statics may go after it.
    static SDeferred* d = new SDeferred;
    return *d;
}

} // namespace

CNameBlock::CNameBlock(CNameBlock&& o)
{
    // Must come before TakeFrom(), which moves only buffers and counts and would leave a pending
    // fill function behind.
    o.Ready();
    TakeFrom(o);
}

CNameBlock& CNameBlock::operator=(CNameBlock&& o)
{
    if (this != &o) {
        o.Ready();
        // If this block stayed deferred, a later Realize() would overwrite the names just taken
        // over. Both calls come before the move, so an exception in either leaves the names where
        // they were.
        Ready();
        TakeFrom(o);
    }
    return *this;
}

void CNameBlock::TakeFrom(CNameBlock& o) noexcept
{
    m_pChars = std::move(o.m_pChars);
    m_pEnds = std::move(o.m_pEnds);
    // The counts and capacities are zeroed along with the buffers, so the source is a valid empty
    // block that can grow again.
    m_nChars = std::exchange(o.m_nChars, 0);
    m_nCharCap = std::exchange(o.m_nCharCap, 0);
    m_nNames = std::exchange(o.m_nNames, 0);
    m_nNameCap = std::exchange(o.m_nNameCap, 0);
}

CNameBlock::~CNameBlock()
{
    if (!IsDeferred())
        return;
    SDeferred& d = DeferredBlocks();
    const std::lock_guard<std::mutex> lock(d.lock);
    // Another thread may have realized the block between the test above and the lock, and has then
    // already lowered the count; the result of erase() prevents lowering it twice.
    if (d.blocks.erase(this) > 0)
        s_nDeferred.fetch_sub(1, std::memory_order_acq_rel);
}

std::shared_ptr<const CNameBlock> CNameBlock::Deferred(size_t nNames, std::function<void(CNameBlock&)> fill)
{
    auto block = std::make_shared<CNameBlock>();
    if (nNames == 0 || !fill)
        return block;
    block->m_nDeferredNames = nNames;
    block->m_Fill = std::move(fill);
    SDeferred& d = DeferredBlocks();
    const std::lock_guard<std::mutex> lock(d.lock);
    // The register holds a plain pointer that does not keep the block alive; the destructor
    // removes it. The flag is set only after the insertion, so if that throws, the block is
    // destroyed as an ordinary one.
    d.blocks.insert(block.get());
    block->m_bDeferred.store(true, std::memory_order_release);
    s_nDeferred.fetch_add(1, std::memory_order_acq_rel);
    return block;
}

void CNameBlock::Realize() const
{
    // Threads that arrive together wait here; the later ones find the block no longer deferred and
    // return without filling it again.
    const std::lock_guard<std::mutex> lock(DeferredBlocks().lock);
    const_cast<CNameBlock*>(this)->RealizeLocked();
}

void CNameBlock::RealizeLocked()
{
    if (!IsDeferred())
        return;
    // The texts are read first; a failure leaves the block deferred.
    CNameBlock texts;
    m_Fill(texts);
    // Makes the number of names match the promise: with 5 promised, a fill that gives 3 is padded
    // with two empty names, and of 7 the first 5 count.
    while (texts.m_nNames < m_nDeferredNames)
        texts.Append(std::string_view());
    texts.m_nNames = std::min(texts.m_nNames, m_nDeferredNames);
    TakeFrom(texts);
    m_Fill = nullptr;
    DeferredBlocks().blocks.erase(this);
    s_nDeferred.fetch_sub(1, std::memory_order_acq_rel);
    // Comes last, with release order, so that a reader pairing it with an acquire load finds the
    // buffers complete.
    m_bDeferred.store(false, std::memory_order_release);
}

void CNameBlock::RealizeDeferred()
{
    if (!AnyDeferred())
        return;
    SDeferred& d = DeferredBlocks();
    const std::lock_guard<std::mutex> lock(d.lock);
    // A copy is needed because RealizeLocked() erases from the set, which would invalidate an
    // iterator over it.
    const std::vector<CNameBlock*> blocks(d.blocks.begin(), d.blocks.end());
    for (CNameBlock* b : blocks)
        b->RealizeLocked();
}

CNameBlock::CNameBlock(const std::vector<std::string>& texts)
{
    size_t nChars = 0;
    for (const std::string& s : texts)
        nChars += s.size();
    Reserve(texts.size(), nChars);
    AppendStrings(texts.size(), [&](size_t i) -> const std::string& { return texts[i]; });
}

void CNameBlock::Reserve(size_t nNames, size_t nChars)
{
    if (m_nNameCap - m_nNames < nNames)
        GrowNames(nNames);
    if (m_nCharCap - m_nChars < nChars + kShort)
        GrowChars(nChars);
}

void CNameBlock::Append(const CNameBlock& o)
{
    o.Ready();
    // Compared by subtraction because a sum could wrap around. The limit exists because the
    // offsets have 32 bits.
    if (o.m_nChars > kMaxChars - m_nChars)
        TooLong();
    Reserve(o.m_nNames, o.m_nChars);
    if (o.m_nChars > 0)
        std::memcpy(m_pChars.get() + m_nChars, o.m_pChars.get(), o.m_nChars);
    const uint32_t nBase = static_cast<uint32_t>(m_nChars);
    uint32_t* ends = m_pEnds.get() + m_nNames;
    // The appended offsets are shifted by the characters already present: "ab", "c" with offsets
    // 0, 2, 3 plus "de" with 0, 2 gives 0, 2, 3, 5.
    for (size_t i = 1; i <= o.m_nNames; ++i)
        ends[i] = nBase + o.m_pEnds[i];
    m_nChars += o.m_nChars;
    m_nNames += o.m_nNames;
}

void CNameBlock::GrowChars(size_t nMore)
{
    if (nMore > kMaxChars - m_nChars)
        TooLong();
    const size_t nCap = std::max(m_nChars + nMore, m_nCharCap + m_nCharCap / 2) + kShort;
    auto p = std::make_unique_for_overwrite<char[]>(nCap);
    if (m_nChars > 0)
        std::memcpy(p.get(), m_pChars.get(), m_nChars);
    m_pChars = std::move(p);
    m_nCharCap = nCap;
}

void CNameBlock::GrowNames(size_t nMore)
{
    if (nMore > kMaxChars - m_nNames)
        TooLong();
    // Grows by at least half, so repeated appends seldom copy: a full 100 becomes 150 for one more
    // name. The buffer has one entry more than names, for the leading 0.
    const size_t nCap = std::max(m_nNames + nMore, m_nNameCap + m_nNameCap / 2);
    auto p = std::make_unique_for_overwrite<uint32_t[]>(nCap + 1);
    if (m_pEnds)
        std::memcpy(p.get(), m_pEnds.get(), (m_nNames + 1) * sizeof(uint32_t));
    else
        p[0] = 0;
    m_pEnds = std::move(p);
    m_nNameCap = nCap;
}

void CNameBlock::TooLong()
{
    throw std::length_error("CNameBlock::Append: more than 4 GiB of names");
}

CNameColumn::CNameColumn(std::shared_ptr<const CNameBlock> pBlock) : m_pBlock(std::move(pBlock)) {}

// Copies share the block, which costs no text copy; strings are copied only when there is no
// block. Texts already expanded from a block are not taken along.
CNameColumn::CNameColumn(const CNameColumn& o) : m_pBlock(o.m_pBlock)
{
    if (!m_pBlock)
        m_Texts = o.m_Texts;
}

CNameColumn& CNameColumn::operator=(const CNameColumn& o)
{
    if (this != &o) {
        m_pBlock = o.m_pBlock;
        // The expanded texts belonged to the previous block and must not be returned for the new
        // one.
        m_bTexts = false;
        if (m_pBlock)
            m_Texts.clear();
        else
            m_Texts = o.m_Texts;
    }
    return *this;
}

CNameColumn& CNameColumn::operator=(std::vector<std::string> texts)
{
    m_pBlock.reset();
    m_bTexts = false;
    m_Texts = std::move(texts);
    return *this;
}

std::shared_ptr<const CNameBlock> CNameColumn::Block() const
{
    if (m_pBlock)
        return m_pBlock;
    // Without a shared block, a new one is built on each call, so a caller needing it repeatedly
    // should keep the pointer.
    return std::make_shared<const CNameBlock>(m_Texts);
}

const std::vector<std::string>& CNameColumn::Texts() const
{
    // Expands the block into strings on the first call and reuses them later; m_bTexts records
    // that m_Texts matches the block.
    if (m_pBlock && !m_bTexts) {
        const CNameBlock& b = *m_pBlock;
        m_Texts.clear();
        m_Texts.reserve(b.Size());
        for (size_t i = 0; i < b.Size(); ++i)
            m_Texts.emplace_back(b[i]);
        m_bTexts = true;
    }
    return m_Texts;
}

std::vector<std::string>& CNameColumn::Own()
{
    if (m_pBlock) {
        // The texts must be expanded before the block is released. From then on the strings are
        // the only copy, so the caller may change them.
        Texts();
        m_pBlock.reset();
        m_bTexts = false;
    }
    return m_Texts;
}

void CNameColumn::swap(CNameColumn& o) noexcept
{
    m_pBlock.swap(o.m_pBlock);
    m_Texts.swap(o.m_Texts);
    std::swap(m_bTexts, o.m_bTexts);
}

bool operator==(const CNameColumn& a, const CNameColumn& b)
{
    // Columns sharing a block are equal without comparing any text; otherwise a block and a list
    // of strings can still be equal name by name.
    if (a.m_pBlock && a.m_pBlock == b.m_pBlock)
        return true;
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a.View(i) != b.View(i))
            return false;
    return true;
}

bool operator==(const CNameColumn& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a.View(i) != b[i])
            return false;
    return true;
}
