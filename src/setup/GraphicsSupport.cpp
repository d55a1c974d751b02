#include "setup/GraphicsSupport.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"
#include "results/Res3DPLSData.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"
#include "store/KestStdFile.h"

#include <filesystem>
#include <memory>

namespace {

// 3 x 5 glyphs of 0 .. 9, one row per entry, bit 2 the left pixel.
constexpr uint8_t kGlyphs[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

bool IsModelResultType(int32_t n)
{
    return n == FTC_RES_PCA || n == FTC_RES_PLS1 || n == FTC_RES_PLS2 || n == FTC_RES_PCR ||
           n == FTC_RES_3DPLS;
}

/// Re-entrancy of the two thumbnail forms (a nested paint from a box shown while loading).
bool g_bFileBusy = false;
bool g_bResultBusy = false;

struct SBusy {
    explicit SBusy(bool& b) : flag(b) { flag = true; }
    ~SBusy() { flag = false; }
    SBusy(const SBusy&) = delete;
    SBusy& operator=(const SBusy&) = delete;
    bool& flag;
};

/// The curve's pen: lifted until the first value present; a missing value ends the segment with a
/// dot at the current position.
class CCurvePen {
public:
    CCurvePen(IThumbSurface& s, int32_t nLeft, int32_t nBottom, float fScale)
        : m_s(s), m_nLeft(nLeft), m_nBottom(nBottom), m_fScale(fScale)
    {}
    int32_t Y(float v) const { return m_nBottom - static_cast<int32_t>(m_fScale * v); }
    void Point(int32_t x, float v)
    {
        if (IsMiss(v)) {
            if (m_bDown) {
                m_s.SetPixel(m_nX, m_nY, THUMB_BLACK);
                m_bDown = false;
            }
            return;
        }
        m_nX = m_nLeft + x;
        m_nY = Y(v);
        if (m_bDown) {
            m_s.LineTo(m_nX, m_nY, THUMB_RED);
        } else {
            m_s.MoveTo(m_nX, m_nY);
            m_bDown = true;
        }
    }

private:
    IThumbSurface& m_s;
    int32_t m_nLeft;
    int32_t m_nBottom;
    float m_fScale;
    bool m_bDown = false;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
};

} // namespace

uint8_t ThumbDigitRow(int32_t nDigit, int32_t nRow)
{
    if (nDigit < 0 || nDigit > 9 || nRow < 0 || nRow >= THUMB_DIGIT_HEIGHT)
        return 0;
    return kGlyphs[nDigit][nRow];
}

bool GetExplainedVariance(CResData& res, SExplainedVariance& out)
{
    out = SExplainedVariance();
    const int32_t nType = res.GetFileTypeCode();
    if (!IsModelResultType(nType))
        return false;
    const CModel* pModel = nullptr;
    if (auto* p = dynamic_cast<CResPxxData*>(&res))
        pModel = &p->GetModel();
    else if (auto* p3 = dynamic_cast<CRes3DPxxData*>(&res))
        pModel = &p3->GetModel();
    if (pModel) {
        out.nCalculated = pModel->GetNumPCs();
        out.nSuggested = pModel->GetSuggestedNumPCs();
    }
    // Explained total validation variance: of X for a PCA, of Y for the regressions.
    const int32_t nId = nType == FTC_RES_PCA ? -12 : -14;
    if (res.GetMatrixList().empty())
        return true;
    const std::unique_ptr<CMatrixInfo> pInfo = res.CreateMatrixInfo(nId, false);
    if (!pInfo)
        return true;
    const CMatrix& m = pInfo->GetMatrix();
    if (m.GetWidth() < 1 || m.GetHeight() < 1)
        return true;
    CFloatArray a;
    m.CopyToArray(&a, m.GetStartPln(), nullptr, nullptr);
    out.values.reserve(static_cast<size_t>(a.Rows()));
    for (int32_t k = 0; k < a.Rows(); ++k)
        out.values.push_back(a(k, 0));
    return true;
}

bool ReadExplainedVariance(const std::string& sPath, SExplainedVariance& out)
{
    out = SExplainedVariance();
    std::error_code ec;
    if (sPath.empty() || !std::filesystem::is_regular_file(sPath, ec))
        return false;
    const int32_t nType = CKestStdFile::GetFileTypeCode(sPath);
    if (!IsModelResultType(nType))
        return false;
    std::unique_ptr<CFIB> pObj = CQORAStdFile::NewFileableObject(nType);
    auto* pRes = dynamic_cast<CResData*>(pObj.get());
    if (!pRes)
        return false;
    pRes->Initialize();
    pRes->FastLoadFromFile(sPath.c_str(), MDS_SCRATCHFILE, true, false, false);
    return GetExplainedVariance(*pRes, out);
}

void CGraphicsSupport::DrawEmptyPicture(IThumbSurface& s, const SThumbRect& r)
{
    const int32_t W = r.right - r.left;
    const int32_t H = r.bottom - r.top;
    const int32_t nLeftW = W / 2, nRightW = W - W / 2;
    const int32_t nTopH = H / 2, nBottomH = H - H / 2;
    const int32_t sx = nRightW < THUMB_TILE_WIDTH ? THUMB_TILE_WIDTH - nRightW : 0;
    const int32_t sy = nBottomH < THUMB_TILE_HEIGHT ? THUMB_TILE_HEIGHT - nBottomH : 0;
    s.DrawTile(TILE_TOP_LEFT, r.left, r.top, nLeftW, nTopH, 0, 0);
    s.DrawTile(TILE_TOP_RIGHT, r.left + nLeftW, r.top, nRightW, nTopH, sx, 0);
    s.DrawTile(TILE_BOTTOM_LEFT, r.left, r.top + nTopH, nLeftW, nBottomH, 0, sy);
    s.DrawTile(TILE_BOTTOM_RIGHT, r.left + nLeftW, r.top + nTopH, nRightW, nBottomH, sx, sy);
}

void CGraphicsSupport::DrawExplainedVariancePlot(const SExplainedVariance& ev, IThumbSurface& s,
                                                 const SThumbRect& r)
{
    const int32_t nLeft = r.left + 8, nTop = r.top + 11, nRight = r.right - 13, nBottom = r.bottom - 20;

    // The number calculated, right-aligned at the plot's right edge.
    const std::string sDigits = std::to_string(ev.nCalculated);
    int32_t x = r.right - 13;
    for (auto it = sDigits.rbegin(); it != sDigits.rend(); ++it, x -= THUMB_DIGIT_PITCH)
        if (*it >= '0' && *it <= '9')
            s.DrawDigit(*it - '0', x, r.bottom - 18);

    const int32_t n = static_cast<int32_t>(ev.values.size());
    float fMax = 0.0f;
    bool bAny = false;
    for (const float v : ev.values)
        if (!IsMiss(v) && (!bAny || v > fMax)) {
            fMax = v;
            bAny = true;
        }
    // One value (or none) gives no curve: nothing to spread over the width.
    if (!bAny || !(fMax > 0.0f) || n <= 1)
        return;
    const int32_t P = nRight - nLeft;
    if (P < 1)
        return;
    CCurvePen pen(s, nLeft, nBottom, static_cast<float>(nBottom - nTop) / fMax);
    bool bMarker = false;
    int32_t nMarkX = 0, nMarkY = 0;
    if (P >= n) {
        const float fStep = static_cast<float>(P) / static_cast<float>(n - 1);
        float fSum = 0.0f;
        int32_t nX = 0;
        for (int32_t k = 0; k < n && nX <= P; ++k) {
            const float v = ev.values[static_cast<size_t>(k)];
            pen.Point(nX, v);
            if (k == ev.nSuggested && !IsMiss(v)) {
                bMarker = true;
                nMarkX = nLeft + nX;
                nMarkY = pen.Y(v);
            }
            fSum += fStep;
            nX = static_cast<int32_t>(fSum + 0.5f);
        }
    } else {
        const float fStep = static_cast<float>(n) / static_cast<float>(P);
        float fSum = 0.0f;
        int32_t nRow = 0;
        for (int32_t nX = 0; nX <= P && nRow < n; ++nX) {
            const float v = ev.values[static_cast<size_t>(nRow)];
            pen.Point(nX, v);
            const float fPos = static_cast<float>(nX) * fStep;
            if (fPos >= static_cast<float>(ev.nSuggested) - fStep / 2 &&
                fPos <= static_cast<float>(ev.nSuggested) + fStep / 2 && !IsMiss(v)) {
                bMarker = true;
                nMarkX = nLeft + nX;
                nMarkY = pen.Y(v);
            }
            fSum += fStep;
            nRow = static_cast<int32_t>(fSum + 0.5f);
        }
    }
    if (bMarker && nMarkX >= 1)
        s.Ellipse(nMarkX - 2, nMarkY - 2, nMarkX + 2, nMarkY + 2, THUMB_GREEN);
}

bool CGraphicsSupport::CacheDrawing(IThumbSurface& s, const SThumbRect& rect)
{
    m_bCached = s.SaveCache(rect);
    return m_bCached;
}

void CGraphicsSupport::DrawExplainedVariance(const std::string& sPath, IThumbSurface& s,
                                             const SThumbRect& rect)
{
    if (g_bFileBusy)
        return;
    SBusy busy(g_bFileBusy);
    if (sPath.empty()) {
        DrawEmptyPicture(s, rect);
        return;
    }
    if (m_bCached && sPath == m_sFileName) {
        s.PaintCache(rect);
        return;
    }
    DrawEmptyPicture(s, rect);
    m_bCached = false;
    m_sFileName.clear();
    m_tCreated = 0;
    try {
        SExplainedVariance ev;
        if (!ReadExplainedVariance(sPath, ev))
            return;
        DrawExplainedVariancePlot(ev, s, rect);
        if (CacheDrawing(s, rect))
            m_sFileName = sPath;
    } catch (...) {
        // A file that cannot be read leaves what was drawn so far.
    }
}

void CGraphicsSupport::DrawExplainedVariance(CResData* pRes, IThumbSurface& s, const SThumbRect& rect)
{
    if (g_bResultBusy)
        return;
    SBusy busy(g_bResultBusy);
    if (!pRes) {
        DrawEmptyPicture(s, rect);
        return;
    }
    const int64_t tCreated = pRes->GetCreated().GetTime();
    if (m_bCached && m_sFileName.empty() && tCreated == m_tCreated) {
        s.PaintCache(rect);
        return;
    }
    DrawEmptyPicture(s, rect);
    m_bCached = false;
    m_tCreated = 0;
    m_sFileName.clear();
    try {
        SExplainedVariance ev;
        if (!GetExplainedVariance(*pRes, ev))
            return;
        DrawExplainedVariancePlot(ev, s, rect);
        if (CacheDrawing(s, rect))
            m_tCreated = tCreated;
    } catch (...) {
        // Leaves what was drawn so far.
    }
}
