// The cache of text extents by font, an open-addressed table per font.

#include "plotting/UserDC.h"

#include "plotting/UserDCParts.h"

#include <algorithm>
#include <cstring>

using namespace userdc_parts;

// Extents hold only for one kind of surface at one resolution, so a change in the concrete type,
// either ppi value or the printer flag empties the cache. The surface's address is not compared:
// another surface of the same type with the same figures keeps the entries.
void CTextExtentCache::Bind(const IPlotSurface& surface)
{
    const std::type_index kind(typeid(surface));
    if (m_bBound && kind == m_Kind && surface.PpiX() == m_nPpiX && surface.PpiY() == m_nPpiY &&
        surface.IsPrinter() == m_bPrinter)
        return;
    Clear();
    m_bBound = true;
    m_Kind = kind;
    m_nPpiX = surface.PpiX();
    m_nPpiY = surface.PpiY();
    m_bPrinter = surface.IsPrinter();
}

bool CTextExtentCache::Find(const SFontSpec& font, std::string_view text, int32_t& cx, int32_t& cy) const
{
    for (const SFontExtents& f : m_Fonts) {
        if (!(f.font == font))
            continue;
        return f.extents.Find(text, cx, cy);
    }
    return false;
}

void CTextExtentCache::Store(const SFontSpec& font, std::string_view text, int32_t cx, int32_t cy)
{
    // A full cache is emptied as a whole, and before the font is looked up, since clearing
    // afterwards would leave f pointing into a cleared vector.
    if (m_nEntries >= kMaxEntries)
        Clear();
    auto f =
        std::find_if(m_Fonts.begin(), m_Fonts.end(), [&](const SFontExtents& e) { return e.font == font; });
    if (f == m_Fonts.end()) {
        m_Fonts.push_back({font, {}});
        f = std::prev(m_Fonts.end());
    }
    if (f->extents.Insert(text, cx, cy))
        ++m_nEntries;
}

void CTextExtentCache::Clear()
{
    m_Fonts.clear();
    m_nEntries = 0;
    // After a clear, a slot number from FontSlot may stand for another font or for none; the new
    // epoch shows that it is out of date.
    ++m_nEpoch;
}

size_t CTextExtentCache::FontSlot(const SFontSpec& font)
{
    for (size_t i = 0; i < m_Fonts.size(); ++i)
        if (m_Fonts[i].font == font)
            return i;
    m_Fonts.push_back({font, {}});
    return m_Fonts.size() - 1;
}

bool CTextExtentCache::FindIn(size_t nSlot, std::string_view text, int32_t& cx, int32_t& cy) const
{
    if (nSlot >= m_Fonts.size())
        return false;
    return m_Fonts[nSlot].extents.Find(text, cx, cy);
}

uint64_t CTextExtentCache::CExtentTable::Hash(std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    uint64_t t = 0;
    for (unsigned k = 0; i < n; ++i, k += 8)
        t |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << k;
    h = (h ^ t) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    // The lowest bit is forced on because a hash of 0 marks a free slot.
    return h | 1u;
}

bool CTextExtentCache::CExtentTable::Find(std::string_view text, int32_t& cx, int32_t& cy) const
{
    if (m_Slots.empty())
        return false;
    const uint64_t h = Hash(text);
    const size_t mask = m_Slots.size() - 1;
    // Linear probing from the home slot. It ends because Insert keeps at least half of the slots
    // free, and the mask works because the size is a power of two.
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const SSlot& e = m_Slots[i];
        if (e.hash == 0)
            return false;
        if (e.hash == h && e.len == text.size() &&
            (text.empty() || std::memcmp(m_Texts.data() + e.off, text.data(), text.size()) == 0)) {
            cx = e.cx;
            cy = e.cy;
            return true;
        }
    }
}

bool CTextExtentCache::CExtentTable::Insert(std::string_view text, int32_t cx, int32_t cy)
{
    if (text.size() > UINT32_MAX - m_Texts.size())
        return false; // no room for its offset: it is measured again next time
    // Grows before the table would be more than half full: 64 slots take 32 texts, and the 33rd
    // gives 66 > 64. An empty table grows here too, so the mask below is valid.
    if ((m_nCount + 1) * 2 > m_Slots.size())
        Grow();
    const uint64_t h = Hash(text);
    const size_t mask = m_Slots.size() - 1;
    size_t i = h & mask;
    for (;; i = (i + 1) & mask) {
        const SSlot& e = m_Slots[i];
        if (e.hash == 0)
            break;
        if (e.hash == h && e.len == text.size() &&
            (text.empty() || std::memcmp(m_Texts.data() + e.off, text.data(), text.size()) == 0))
            return false;
    }
    // The offset is read before the append, so it is where this text will start. Offsets stay
    // right when m_Texts reallocates; pointers would not.
    m_Slots[i] = {h, static_cast<uint32_t>(m_Texts.size()), static_cast<uint32_t>(text.size()), cx, cy};
    m_Texts.append(text);
    ++m_nCount;
    return true;
}

void CTextExtentCache::CExtentTable::Grow()
{
    std::vector<SSlot> before(std::max<size_t>(64, m_Slots.size() * 2));
    before.swap(m_Slots);
    const size_t mask = m_Slots.size() - 1;
    for (const SSlot& e : before) {
        if (e.hash == 0)
            continue;
        // The stored hash gives the new home slot without reading the text, and no comparison is
        // needed as the entries are already distinct.
        size_t i = e.hash & mask;
        while (m_Slots[i].hash != 0)
            i = (i + 1) & mask;
        m_Slots[i] = e;
    }
}

size_t CTextExtentCache::Size() const
{
    return m_nEntries;
}
