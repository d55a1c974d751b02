/*
 * Caches measured fonts for one canvas at a time. SelectFont() looks a font up through GetFont(),
 * which falls back to CreateNewFont() on a miss, and the canvas must be set with SetDC() before
 * any of them. The first selection records the font it displaced, and Reset() selects that one
 * again before it deletes the cached fonts.
 */
#include "labreport/FontSupport.h"

#include "base/Assert.h"

#include <cstring>

void CFontSupport::SetDC(ILabCanvas* pDC)
{
    if (!VCHECK_EXPR(pDC != nullptr, "ApDC != NULL", "CFontSupport::SetDC() 1") || pDC == m_pDC)
        return;
    // Font ids belong to the old canvas, so they are released there first. Reset() also nulls
    // m_pDC, hence the assignment comes after it.
    Reset();
    m_pDC = pDC;
}

bool CFontSupport::SelectFont(const std::string& sFace, int32_t nPointSize)
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", "CFontSupport::SelectFont() 1"))
        return false;
    if (nPointSize == m_nCurPointSize && sFace == m_sCurFace)
        return true;
    const SEntry* e = GetFont(sFace, nPointSize);
    if (!e)
        return false;
    const int32_t nOld = m_pDC->SelectFont(e->nFont);
    // Only the first selection displaces the canvas's own font; later ones return ids from this
    // cache.
    if (!m_bHasSaved) {
        m_bHasSaved = true;
        m_nSavedFont = nOld;
    }
    m_nCurIndex = e->nIndex;
    m_sCurFace = sFace;
    m_nCurPointSize = nPointSize;
    return true;
}

const CFontSupport::SEntry* CFontSupport::GetFont(const std::string& sFace, int32_t nPointSize)
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", "CFontSupport::GetFont() 1"))
        return nullptr;
    for (int32_t i = 0; i < m_nNextIndex; ++i)
        if (m_Entries[size_t(i)].nPointSize == nPointSize && m_Entries[size_t(i)].sFace == sFace)
            return &m_Entries[size_t(i)];
    return CreateNewFont(sFace, nPointSize);
}

const CFontSupport::SEntry* CFontSupport::CreateNewFont(const std::string& sFace, int32_t nPointSize)
{
    if (!VCHECK_EXPR(m_pDC != nullptr, "m_pDC != NULL", "CFontSupport::CreateNewFont() 1") ||
        !VCHECK_EXPR(m_nNextIndex < kMaxFonts, "m_nNextIndex < 10", "CFontSupport::CreateNewFont() 2"))
        return nullptr;
    // Points become pixels: 10 pt at 600 per inch gives -(6000 / 72) = -83.
    const int32_t nHeight = -(nPointSize * m_pDC->LogPixelsY() / 72);
    const int32_t nFont = m_pDC->CreateFont(sFace, nHeight);
    if (nFont < 0)
        return nullptr;
    const int32_t nOld = m_pDC->SelectFont(nFont);
    const SLabSize ext = m_pDC->TextExtent(kSample);
    // Measuring must not disturb the current selection, which m_nCurIndex still describes.
    m_pDC->SelectFont(nOld);
    SEntry& e = m_Entries[size_t(m_nNextIndex)];
    e.nIndex = m_nNextIndex;
    e.sFace = sFace;
    e.nPointSize = nPointSize;
    e.nTextHeight = ext.cy;
    e.nCharWidth = ext.cx / int32_t(std::strlen(kSample));
    e.nFont = nFont;
    ++m_nNextIndex;
    return &e;
}

void CFontSupport::Reset()
{
    if (m_bHasSaved && m_pDC) {
        try {
            m_pDC->SelectFont(m_nSavedFont);
        } catch (...) {
        }
    }
    for (int32_t i = m_nNextIndex - 1; i >= 0; --i) {
        SEntry& e = m_Entries[size_t(i)];
        if (m_pDC && e.nFont >= 0)
            m_pDC->DeleteFont(e.nFont);
        e = SEntry{};
    }
    m_nNextIndex = 0;
    m_nCurIndex = 0;
    m_sCurFace.clear();
    m_nCurPointSize = 0;
    m_bHasSaved = false;
    m_nSavedFont = -1;
    m_pDC = nullptr;
}
