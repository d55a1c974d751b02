/*
 * Stores one bit per number of a range in 32-bit words, number n at offset n - m_nMin. Set and
 * Reset keep the count and the first and last set number in step with the words; the searches,
 * ResetAll and the run test rely on these three to skip work. FindSet and FindClear carry the walk
 * over runs: the first finds where a run starts, the second where it ends. Searches work in 64
 * bits, so that "one past the range" can be expressed even at the end of int32_t.
 */
#include "sets/BitSet.h"

#include "base/Assert.h"
#include "sets/Set.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {

/// Words for a range: one word more than the range needs; none for a reversed range.
size_t WordsFor(int32_t nMin, int32_t nMax)
{
    // The range 1 to 33 has span 32 and gets 32 / 32 + 2 = 3 words, of which its offsets 0 to 32
    // use two. The difference is taken in 64 bits because the ends may lie further apart than
    // int32_t can hold.
    const int64_t span = int64_t{nMax} - nMin;
    if (span < 0) {
        return 0;
    }
    return static_cast<size_t>(span / 32 + 2);
}

} // namespace

CBitSet::CBitSet() : m_Bits(WordsFor(1, 2), 0u) {}

CBitSet::CBitSet(int32_t AnMin, int32_t AnMax) : m_nMin(AnMin), m_nMax(AnMax)
{
    VCHECK(AnMin >= 0, "CBitSet::CBitSet-1");
    VCHECK(AnMax >= 0, "CBitSet::CBitSet-2");
    VCHECK(AnMin <= AnMax, "CBitSet::CBitSet-3");
    m_Bits.assign(WordsFor(m_nMin, m_nMax), 0u);
}

CBitSet::CBitSet(const CBitSet& other)
    : m_Bits(other.m_Bits), m_nMin(other.m_nMin), m_nMax(other.m_nMax), m_nNumSet(other.m_nNumSet),
      m_nFirst(other.m_nFirst), m_nLast(other.m_nLast)
{}

CBitSet::CBitSet(const CSet& set)
{
    if (set.IsEmpty()) {
        m_Bits.assign(WordsFor(1, 2), 0u);
        return;
    }
    // The range and its words must exist before the assignment, which clips to them: members 5 to
    // 9 and 20 give the range 5 to 20.
    m_nMin = set.GetMin();
    m_nMax = set.GetMax();
    m_Bits.assign(WordsFor(m_nMin, m_nMax), 0u);
    *this = set;
}

bool CBitSet::TestBit(int32_t n) const
{
    // No range test here: the caller makes sure that n lies in the range and that there are words.
    const int64_t off = int64_t{n} - m_nMin;
    return (m_Bits[static_cast<size_t>(off / 32)] >> (off % 32)) & 1u;
}

bool CBitSet::HasMember(int32_t n) const
{
    return n >= m_nMin && n <= m_nMax && !m_Bits.empty() && TestBit(n);
}

void CBitSet::Set(int32_t n)
{
    if (!VCHECK_EXPR((n >= m_nMin) && (n <= m_nMax) && !m_Bits.empty(), "( n >= nMin ) && ( n <= nMax )",
                     "CBitSet::Set-1")) {
        return; // no bit for a number outside the range
    }
    const int64_t off = int64_t{n} - m_nMin;
    uint32_t& w = m_Bits[static_cast<size_t>(off / 32)];
    const uint32_t mask = 1u << (off % 32);
    if ((w & mask) == 0) {
        w |= mask;
        if (m_nNumSet == 0) {
            m_nFirst = m_nLast = n;
        } else {
            m_nFirst = std::min(m_nFirst, n);
            m_nLast = std::max(m_nLast, n);
        }
        ++m_nNumSet;
    }
}

void CBitSet::Reset(int32_t n)
{
    if (!VCHECK_EXPR((n >= m_nMin) && (n <= m_nMax) && !m_Bits.empty(), "( n >= nMin ) && ( n <= nMax )",
                     "CBitSet::Reset-1")) {
        return;
    }
    const int64_t off = int64_t{n} - m_nMin;
    uint32_t& w = m_Bits[static_cast<size_t>(off / 32)];
    const uint32_t mask = 1u << (off % 32);
    if ((w & mask) != 0) {
        w &= ~mask;
        --m_nNumSet;
        if (m_nNumSet > 0 && n == m_nFirst) {
            // m_nFirst still names the cleared number during this search. The count has already
            // dropped, so IsOneRun is false and the words are read: clearing 3 in 3 to 5 leaves a
            // count of 2 against a span of 3, and the walk finds 4.
            m_nFirst = static_cast<int32_t>(FindSet(int64_t{n} + 1));
        } else if (m_nNumSet > 0 && n == m_nLast) {
            m_nLast = static_cast<int32_t>(FindSetBelow(int64_t{n} - 1));
        }
    }
}

int64_t CBitSet::FindSet(int64_t n) const
{
    if (m_nNumSet == 0 || n > m_nLast) {
        return int64_t{m_nMax} + 1;
    }
    if (n <= m_nFirst) {
        return m_nFirst;
    }
    if (IsOneRun()) {
        return n;
    }
    // m_nLast is set: the walk ends there at the latest.
    while (n <= m_nMax) {
        const int64_t off = n - m_nMin;
        const uint32_t w = m_Bits[static_cast<size_t>(off / 32)] >> (off % 32);
        if (w != 0) {
            const int64_t found = n + std::countr_zero(w);
            return found <= m_nMax ? found : int64_t{m_nMax} + 1;
        }
        // Goes on at bit 0 of the next word: with m_nMin 1 and n 40 the offset is 39, bit 7 of its
        // word, so n grows by 25 to 65, offset 64.
        n += 32 - off % 32;
    }
    return int64_t{m_nMax} + 1;
}

int64_t CBitSet::FindSetBelow(int64_t n) const
{
    if (m_nNumSet == 0 || n < m_nFirst) {
        return int64_t{m_nMin} - 1;
    }
    if (n >= m_nLast) {
        return m_nLast;
    }
    // m_nFirst is set: the walk ends there at the latest.
    while (n >= m_nMin) {
        const int64_t off = n - m_nMin;
        const int bit = static_cast<int>(off % 32);
        // For bit 31 the unsigned shift gives 0, and subtracting 1 gives all ones, so the whole
        // word is kept.
        const uint32_t w = m_Bits[static_cast<size_t>(off / 32)] & ((2u << bit) - 1u); // bits 0..bit
        if (w != 0) {
            return n - bit + (31 - std::countl_zero(w));
        }
        n -= bit + 1;
    }
    return int64_t{m_nMin} - 1;
}

int64_t CBitSet::FindClear(int64_t n) const
{
    if (m_Bits.empty()) {
        return n;
    }
    if (n < m_nMin) {
        return n;
    }
    if (n > m_nMax) {
        return int64_t{m_nMax} + 1;
    }
    if (m_nNumSet == 0 || n < m_nFirst || n > m_nLast) {
        return n;
    }
    if (IsOneRun()) {
        return int64_t{m_nLast} + 1;
    }
    // Past m_nLast every number is clear: the walk ends there at the latest.
    while (n <= m_nMax) {
        const int64_t off = n - m_nMin;
        // The inversion comes before the shift, so the zeros shifted in at the top count as set
        // numbers, and a result of 0 means no clear number up to the word's end.
        const uint32_t w = ~m_Bits[static_cast<size_t>(off / 32)] >> (off % 32);
        if (w != 0) {
            const int64_t found = n + std::countr_zero(w);
            return std::min<int64_t>(found, int64_t{m_nMax} + 1);
        }
        n += 32 - off % 32;
    }
    return int64_t{m_nMax} + 1;
}

CBitSet& CBitSet::operator=(const CBitSet& other)
{
    if (this == &other) {
        return *this;
    }
    ResetAll();
    // Both bounds are needed: FindSet ends with other.m_nMax + 1, which may lie inside this range.
    // With other 1 to 5 and this 1 to 10, the end mark 6 would otherwise be set.
    for (int64_t n = other.FindSet(m_nMin); n <= other.m_nMax && n <= m_nMax; n = other.FindSet(n + 1)) {
        Set(static_cast<int32_t>(n));
    }
    return *this;
}

CBitSet& CBitSet::operator=(const CSet& set)
{
    ResetAll();
    for (const CSetItem& item : set.GetItems()) {
        // Clipping keeps members outside the range away from the check in Set; an item wholly
        // outside gives a > b and no step.
        const int32_t a = std::max(item.nStartVectorNo, m_nMin);
        const int32_t b = std::min(item.nEndVectorNo, m_nMax);
        for (int64_t n = a; n <= b; ++n) {
            Set(static_cast<int32_t>(n));
        }
    }
    return *this;
}

CBitSet& CBitSet::operator-=(const CSet& set)
{
    for (const CSetItem& item : set.GetItems()) {
        const int32_t a = std::max(item.nStartVectorNo, m_nMin);
        const int32_t b = std::min(item.nEndVectorNo, m_nMax);
        for (int64_t n = a; n <= b; ++n) {
            if (TestBit(static_cast<int32_t>(n))) {
                Reset(static_cast<int32_t>(n));
            }
        }
    }
    return *this;
}

void CBitSet::SetAll()
{
    if (m_Bits.empty()) {
        return;
    }
    std::fill(m_Bits.begin(), m_Bits.end(), 0u);
    const int64_t count = int64_t{m_nMax} - m_nMin + 1;
    for (int64_t off = 0; off < count; ++off) {
        m_Bits[static_cast<size_t>(off / 32)] |= 1u << (off % 32);
    }
    m_nNumSet = static_cast<int32_t>(count);
    m_nFirst = m_nMin;
    m_nLast = m_nMax;
}

void CBitSet::SetRange(int32_t nMin, int32_t nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    m_Bits.assign(WordsFor(nMin, nMax), 0u);
    // m_nFirst and m_nLast may keep old values: they count only while m_nNumSet is above 0, and
    // the next Set renews both.
    m_nNumSet = 0;
}

void CBitSet::ResetAll()
{
    if (m_nNumSet > 0) {
        // Every set bit lies in the words of m_nFirst to m_nLast.
        const auto word = [this](int32_t n) { return static_cast<size_t>((int64_t{n} - m_nMin) / 32); };
        std::fill(m_Bits.begin() + static_cast<std::ptrdiff_t>(word(m_nFirst)),
                  m_Bits.begin() + static_cast<std::ptrdiff_t>(word(m_nLast) + 1), 0u);
    }
    m_nNumSet = 0;
}

int32_t CBitSet::GetIntervalKind() const
{
    if (m_nNumSet == 0) {
        return 1;
    }
    if (!IsOneRun()) {
        return 4;
    }
    return m_nNumSet > 1 ? 3 : 2;
}

void CBitSet::GetNextSetItem(CSetItem& interval, int32_t& ArPos) const
{
    if (!VCHECK_EXPR(ArPos != 0, "ArPos != NULL", "CBitSet::GetNextSetItem-1")) {
        return;
    }
    const int64_t start = FindSet(ArPos);
    if (start > m_nMax) {
        ArPos = 0;
        return;
    }
    // With 3, 4, 5 and 9 set in 1 to 10 and ArPos 3, FindClear gives 6, the run is 3 to 5 and
    // ArPos becomes 9; the next call gives 9 to 9 and ArPos 0.
    const int64_t end = FindClear(start) - 1;
    interval = CSetItem(static_cast<int32_t>(start), static_cast<int32_t>(end));
    const int64_t next = FindSet(end + 1);
    ArPos = next <= m_nMax ? static_cast<int32_t>(next) : 0;
}

SETPOS CBitSet::GetHeadPosition() const
{
    if (m_nNumSet == 0) {
        return SETPOS{};
    }
    return SETPOS{1, m_nFirst};
}

int32_t CBitSet::GetNext(SETPOS& ArPos) const
{
    if (!VCHECK(!ArPos.IsNull(), "CBitSet::GetNext-1")) {
        return 0;
    }
    const int32_t n = ArPos.nVecNo;
    const int64_t next = FindSet(int64_t{n} + 1);
    if (next > m_nMax) {
        ArPos = SETPOS{};
    } else {
        ArPos.nVecNo = static_cast<int32_t>(next);
    }
    return n;
}
