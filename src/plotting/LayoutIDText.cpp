// The plot identification line of a layout and the analysis of name axes.

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/MissingValue.h"
#include "datatable/Data.h"
#include "kernels/GuardedMath.h"
#include "numeric/MathUtils.h"
#include "platform/Text.h"
#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/UserDC.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int32_t kFtc3DPls = 1044, kFtc3DPred = 1032;

std::string Int(int32_t n)
{
    return std::to_string(n);
}

bool IsTableType(int32_t t)
{
    return (t >= PT_NUM_ANOVA && t <= PT_NUM_CLASS) || t == PT_NUM_CROSSCORR;
}

bool IsEffectType(int32_t t)
{
    return t >= PT_MULT_COMP && t <= PT_INT_EFF;
}

/// A number in a name, locale-free; false when the text is not a number.
bool ToFloat(const std::string& s, float& f)
{
    return plat::ParseNumber(s, f);
}

/// Index of the first entry of `idx` that is 0 or more among the first n, else the last one.
int32_t FirstValid(const std::array<int32_t, 3>& idx, int32_t n, const char* sTag)
{
    n = std::clamp(n, 1, 3);
    for (int32_t i = 0; i < n; ++i)
        if (idx[static_cast<size_t>(i)] >= 0)
            return i;
    if (sTag)
        VCHECK_EXPR(false, "FALSE", sTag);
    return n - 1;
}

std::string NameOrIndex(const std::string& name, int32_t index)
{
    return name.empty() ? Int(index) : name;
}

} // namespace

const CPlot* CLayout::FirstPlot() const
{
    if (!m_pPlotList || m_pPlotList->empty())
        return nullptr;
    return m_pPlotList->front();
}

std::string CLayout::ShortBaseName(const std::string& sPath)
{
    std::string s = std::filesystem::path(sPath).stem().string();
    if (s.size() > 16) {
        s.resize(15);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        s += "\xE2\x80\xA6"; // the ellipsis character
    }
    return s;
}

bool CLayout::NameValue(int32_t nAx, int32_t nLabelType, int32_t nIdx, float& f) const
{
    const CPlot* p = FirstPlot();
    if (!p)
        return false;
    const int32_t dir = DirectionFlag(nAx) ? 1 : 0;
    const std::string s =
        nLabelType == LL_NAME ? p->GetCellName(0, nIdx, dir) : p->GetCellNumRaw(0, nIdx, dir);
    return ToFloat(s, f);
}

void CLayout::ConstNameDiff(int32_t nAx, int32_t nLabelType, bool* pbDone, bool* pbConst, float* pfDist) const
{
    *pbDone = false;
    *pbConst = false;
    *pfDist = 0.0f;
    VCHECK_EXPR(m_nPlotType == PT_1V || m_nPlotType == PT_MAT || m_nLayout == PL_MAS || m_nLayout == PL_PWD ||
                    m_nLayout == PL_BOX || m_nLayout == PL_CC,
                "FALSE", "CLayout::ConstNameDiff");
    if (nLabelType != LL_NAME && nLabelType != LL_POS_ON_FILE)
        return;
    const CPlot* p = FirstPlot();
    if (!p)
        return;
    const int32_t dir = DirectionFlag(nAx) ? 1 : 0;
    const int32_t n = p->GetVectorLength(0, dir);
    const int32_t first = p->GetFirstSetIndex(0, dir), last = p->GetLastSetIndex(0, dir);
    if (n == 1)
        return;
    float v0 = 0, v1 = 0;
    if (!NameValue(nAx, nLabelType, first, v0) || !NameValue(nAx, nLabelType, first + 1, v1))
        return;
    *pfDist = v1 - v0;
    if (*pfDist == 0.0f)
        return;
    bool bConst = true;
    float prev = v1;
    for (int32_t i = first + 2; i <= last; ++i) {
        float v = 0;
        if (!NameValue(nAx, nLabelType, i, v))
            return;
        int32_t ok = 0;
        const float dev = SAFEDIVIDE((v - prev) - *pfDist, *pfDist, ok);
        if (!ok)
            return;
        if (std::fabs(dev) > 0.00001f)
            bConst = false;
        prev = v;
    }
    *pbDone = true;
    *pbConst = bConst;
}

float CLayout::GetFirstConstName(int32_t nAx, int32_t nLabelType, int32_t nIdx) const
{
    VCHECK_EXPR(nLabelType == LL_NAME || nLabelType == LL_POS_ON_FILE, "FALSE",
                "CLayout::GetFirstConstName 0");
    const size_t a = nAx == AX_Y ? 1 : 0;
    VCHECK_EXPR(m_bConstNameDiff[a], "m_bConstNameDiff", "CLayout::GetFirstConstName 1");
    const CPlot* p = FirstPlot();
    if (!p)
        return 0.0f;
    const int32_t dir = DirectionFlag(nAx) ? 1 : 0;
    const int32_t first = p->GetFirstSetIndex(0, dir), last = p->GetLastSetIndex(0, dir);
    const int32_t k = std::clamp(nIdx, first, std::max(first, last));
    float v = 0.0f;
    if (!VCHECK_EXPR(NameValue(nAx, nLabelType, k, v), "FALSE", "CLayout::GetFirstConstName 2"))
        return 0.0f;
    if (nIdx < first)
        v -= static_cast<float>(first - nIdx) * m_fConstLabDist[a];
    else if (nIdx > last)
        v += static_cast<float>(nIdx - last) * m_fConstLabDist[a];
    return v;
}

float CLayout::GetLastConstName(int32_t nAx, int32_t nLabelType, int32_t nIdx) const
{
    return GetFirstConstName(nAx, nLabelType, nIdx);
}

std::string CLayout::GetVectorLabel(int32_t nAx, int32_t nVec, int32_t nIdx, int32_t nLabelType) const
{
    const CPlot* p = FirstPlot();
    if (!p)
        return {};
    const int32_t dir = DirectionFlag(nAx, true) ? 1 : 0;
    std::string s;
    switch (nLabelType) {
    case LL_NAME:
        s = p->GetCellName(nVec, nIdx, dir);
        break;
    case LL_NUMBER:
        s = p->GetCellNumSet(nVec, nIdx, dir);
        break;
    case LL_LEVEL_IND:
        s = p->GetCellLevelName(nVec, nIdx, dir);
        break;
    case LL_POS_ON_FILE:
        s = p->GetCellNumRaw(nVec, nIdx, dir);
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CLayout::GetVectorLabel");
        return {};
    }
    if (s.empty() && nIdx >= 1 && nLabelType == LL_NUMBER)
        s = Int(nIdx);
    return s;
}

// --- identification line ---

bool CLayout::AnyIndexSet(const std::array<int32_t, 3>& idx, int32_t nCount, int32_t nPlotType)
{
    if (IsTableType(nPlotType))
        return true;
    for (int32_t i = 0; i < std::min(nCount, 3); ++i)
        if (idx[static_cast<size_t>(i)] >= 0)
            return true;
    return false;
}

void CLayout::WriteIDText(const std::string& s, float& x, float y, int32_t nColor)
{
    if (!m_pDC || s.empty())
        return;
    m_pDC->SetColor(nColor, CUserDC::GetCurBkColor());
    m_pDC->TextOut(CFloatPoint(x, y), s);
    x += m_pDC->GetTextExtent(s).cx;
}

bool CLayout::GetIDSyntax(std::string& sOut, float fLeft, float /*fTop*/, float /*fRight*/, float fBottom)
{
    sOut.clear();
    const int32_t code = m_pSV ? m_pSV->GetHeaderCode() : 0;
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    const bool bPredef = m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED;
    if (bPredef) {
        sOut = " " + ShortBaseName(m_pDocData->m_sFileName);
        if (code != 0)
            sOut += ",";
    }
    if (!VCHECK_EXPR(code >= 0 && code <= 20, "FALSE", "CLayout::GetIDSyntax 3"))
        return false;
    const bool bPCs = m_pDocData && m_pDocData->HasPCs();
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    const int32_t ftc = pData ? pData->GetFileTypeCode() : 0;
    const bool bX = m_pSubOpt && m_pSubOpt->Get_bXVariables();
    const bool bY = m_pSubOpt && m_pSubOpt->Get_bYVariables();
    const CPlot* pFirst = FirstPlot();
    float x = fLeft;
    const float y = fBottom;
    auto method = [&] {
        std::string sMethod;
        SignifTestMethod2Str(m_pDocData ? m_pDocData->m_nSignifTestMethod : 0, sMethod);
        return sMethod;
    };
    auto significance = [&] {
        const float f = m_pDocData ? m_pDocData->GetSignificanceLevelValue() : 0.0f;
        if (f == 0.0f)
            return std::string(" Significance = None ");
        char buf[64];
        std::snprintf(buf, sizeof buf, " Significance = %.1f%% ", static_cast<double>(f));
        return std::string(buf);
    };
    switch (code) {
    case 0:
    case 1:
        return false;
    case 2:
        if (!bPCs) {
            WriteIDText(sOut, x, y, m_nColor);
            return true;
        }
        if (ftc == kFtc3DPls) {
            if (pid == 33) {
                const int32_t mode = m_pSubOpt ? m_pSubOpt->Get_nXVarMode() : 0;
                if (mode >= 1 && mode <= 3)
                    sOut += mode == 1   ? " (Sec X-var, PC): "
                            : mode == 2 ? " (Pri X-var, PC): "
                                        : " (Y-var, PC): ";
            } else if ((pid >= 22 && pid <= 26) || pid == 30 || (pid >= 89 && pid <= 91)) {
                sOut += " PC: ";
            }
        } else {
            sOut += " PC: ";
        }
        return false;
    case 3: {
        const int32_t mode = m_pDocData ? m_pDocData->m_n3WayMode : 0;
        if (bPCs && ftc == kFtc3DPls && pid == 16 && mode >= 1 && mode <= 3) {
            sOut += mode == 1   ? " (Pri X-var, PC): "
                    : mode == 2 ? " (Sec X-var, PC): "
                                : " (Pri/Sec X-var, PC): ";
            return false;
        }
        if (bPCs && ftc == kFtc3DPls && pid == 32 && mode >= 1 && mode <= 3) {
            sOut += mode == 1   ? " (Y-var, Sec X-var, PC): "
                    : mode == 2 ? " (Y-var, Pri X-var, PC): "
                                : " (Y-var, PC): ";
            return false;
        }
        const char* what = (bY && !bX) ? "Y-var" : (bX && !bY) ? "X-var" : "X/Y-var";
        sOut += bPCs ? std::string(" (") + what + ", PC): " : std::string(" ") + what + ": ";
        return false;
    }
    case 4:
        sOut += bPCs ? " (Sample, PC): " : " Sample: ";
        return false;
    case 5:
        if (!m_pDocData || m_pDocData->m_sGroupText.empty())
            sOut += " Group: ";
        else
            sOut += " Group (" + m_pDocData->m_sGroupText + "): ";
        return false;
    case 6:
        sOut += " Y-var: ";
        return false;
    case 7:
        sOut += " (X-var,Y-var): ";
        return false;
    case 8:
        sOut += " Model: ";
        return false;
    case 9: {
        WriteIDText(sOut + (pFirst ? GetPlotID(pFirst, true, true) : std::string()), x, y, m_nColor);
        int32_t n = pFirst ? pFirst->m_nPlotNo : 0;
        if (m_nNoOfPlots == 2) {
            WriteIDText(" Predicted ", x, y, CURVE_COLOR(n));
            ++n;
        } else if (m_nNoOfPlots == 3) {
            WriteIDText(" c.Predicted ", x, y, CURVE_COLOR(n));
            WriteIDText(" v.Predicted ", x, y, CURVE_COLOR(n + 1));
            n += 2;
        }
        WriteIDText(" Measured", x, y, CURVE_COLOR(n));
        return true;
    }
    case 10:
        sOut += " Variable: ";
        return false;
    case 11:
        sOut += m_pSV ? m_pSV->GetHeaderText() : std::string();
        WriteIDText(sOut, x, y, m_nColor);
        return true;
    case 12: {
        sOut += significance();
        if (pFirst) {
            std::string s;
            pFirst->GetSelModelName(s, 2);
            sOut += s;
        }
        WriteIDText(sOut, x, y, m_nColor);
        return true;
    }
    case 13: {
        sOut += significance();
        if (pFirst) {
            std::string s1, s2;
            pFirst->GetSelModelName(s1, 1);
            pFirst->GetSelModelName(s2, 2);
            sOut += "Model " + Int(pFirst->GetIndexModel(1)) + ": " + s1 + ", ";
            sOut += "Model " + Int(pFirst->GetIndexModel(2)) + ": " + s2;
        }
        WriteIDText(sOut, x, y, m_nColor);
        return true;
    }
    case 14:
        sOut += " Data onto model: ";
        return false;
    case 15: {
        char buf[64];
        std::snprintf(buf, sizeof buf, " Significance = %.1f%% ",
                      static_cast<double>(m_pDocData ? m_pDocData->GetSignificanceLevelValue() : 0.0f));
        sOut += buf;
        WriteIDText(sOut, x, y, m_nColor);
        return true;
    }
    case 16: {
        int32_t a = m_nColor, b = m_nColor;
        if (pid != 2 && pid != 3 && pid != 43 && pid != 77 && pid != 82 && pid != 88) {
            a = CURVE_COLOR(0);
            b = CURVE_COLOR(1);
        }
        const std::string sx = pFirst ? GetPlotID(pFirst, true, false) : std::string();
        const std::string sy = pFirst ? GetPlotID(pFirst, false, true) : std::string();
        WriteIDText(sOut, x, y, m_nColor);
        WriteIDText(sx, x, y, a);
        WriteIDText(sy, x, y, b);
        return true;
    }
    case 17:
        if (bPCs && m_pDocData) {
            if (m_pDocData->m_bTotExpVarX && m_pDocData->m_bTotExpVarY)
                sOut += " PC(X-expl,Y-expl): ";
            else if (m_pDocData->m_bTotExpVarX)
                sOut += " PC(X-expl): ";
        }
        return false;
    case 18:
        sOut = " Signifi.Test.Method = " + method() + ", Y-var: ";
        return false;
    case 19: {
        std::string sx, sy;
        if (pFirst) {
            pFirst->GetSelXVarName(sx, 1);
            pFirst->GetSelYVarName(sy, 1);
        }
        sOut = " X-Var = " + sx + ", Y-Var = " + sy + ", Signif.Test.Method = " + method();
        WriteIDText(sOut, x, y, m_nColor);
        return true;
    }
    case 20: {
        const bool bIntEff = pFirst && pFirst->GetType() == PT_INT_EFF;
        if (!VCHECK_EXPR(bIntEff, "FALSE", "CLayout::GetIDSyntax 3"))
            return false;
        std::string sy;
        pFirst->GetSelYVarName(sy, 1);
        sOut = " Inter. = " + pFirst->GetInteractionName() + ", Y-Var = " + sy +
               ", Signif.Test.Method = " + method();
        WriteIDText(sOut, x, y, m_nColor);
        return true;
    }
    default:
        return false;
    }
}

std::string CLayout::GetPlotID(const CPlot* pPlot, bool bXExpl, bool bYExpl)
{
    if (!pPlot)
        return {};
    const int32_t code = m_pSV ? m_pSV->GetHeaderCode() : 0;
    const int32_t type = pPlot->GetType();
    const int32_t nv = (IsTableType(type) || IsEffectType(type)) ? 1 : NoOfVectors(type);
    const bool bPCs = m_pDocData && m_pDocData->HasPCs();
    const bool bPredef = m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED;
    std::array<int32_t, 3> xIdx{-1, -1, -1}, yIdx{-1, -1, -1}, sIdx{-1, -1, -1}, gIdx{-1, -1, -1},
        mIdx{-1, -1, -1}, pcs{-1, -1, -1};
    std::array<std::string, 3> xN, yN, sN, gN, mN;
    std::array<float, 3> ex{}, ey{};
    // Table and effect plots have no plot vectors: entry 0 holds their own variable names and
    // component.
    const bool bOwnNames = IsTableType(type) || IsEffectType(type);
    if (bOwnNames) {
        pPlot->GetSelXVarName(xN[0], 0);
        pPlot->GetSelYVarName(yN[0], 0);
        pcs[0] = pPlot->GetIndexPC(0);
    }
    for (int32_t v = 1; v <= (bOwnNames ? 0 : nv); ++v) {
        const size_t i = static_cast<size_t>(v - 1);
        if (!pPlot->GetPlotVector(v))
            continue;
        xIdx[i] = pPlot->GetIndexXVar(v);
        yIdx[i] = pPlot->GetIndexYVar(v);
        sIdx[i] = pPlot->GetIndexSam(v);
        gIdx[i] = pPlot->GetIndexGroup(v);
        mIdx[i] = pPlot->GetIndexModel(v);
        pcs[i] = pPlot->GetIndexPC(v);
        pPlot->GetSelXVarName(xN[i], v);
        pPlot->GetSelYVarName(yN[i], v);
        pPlot->GetSelSamName(sN[i], v);
        pPlot->GetSelGroupName(gN[i], v);
        pPlot->GetSelModelName(mN[i], v);
        if (bPredef && pcs[i] >= 0 && m_pDocData) {
            float f = 0.0f;
            if (m_pDocData->m_bTotExpVarX && m_pDocData->GetTotExpVar(pcs[i], f))
                ex[i] = IsMiss(f) ? 0.0f : f;
            if (m_pDocData->m_bTotExpVarY && m_pDocData->GetTotExpVarY(pcs[i], f))
                ey[i] = IsMiss(f) ? 0.0f : f;
        }
    }
    const bool bX = m_pSubOpt && m_pSubOpt->Get_bXVariables();
    const bool bY = m_pSubOpt && m_pSubOpt->Get_bYVariables();
    // Three-way PLS results: the primary and secondary X-variable texts of each vector.
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    const bool b3Way = pData && pData->GetFileTypeCode() == kFtc3DPls;
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    const int32_t xMode = m_pSubOpt ? m_pSubOpt->Get_nXVarMode() : 0;
    const int32_t mode3 = m_pDocData ? m_pDocData->m_n3WayMode : 0;
    std::array<std::string, 3> priN, secN;
    if (b3Way && (pid == 12 || pid == 14 || pid == 16 || pid == 32 || (pid == 33 && xMode != 3)))
        GatherPriSecTexts(pPlot, nv, priN, secN);
    std::array<int32_t, 3> xIdx1 = xIdx;
    xIdx1[0] = 1;
    switch (code) {
    case 0:
        return {};
    case 1:
        return FormatIDGeneral(pPlot);
    case 2: {
        if (!bPCs)
            return {};
        if (b3Way && pid == 33) {
            const bool bRange = m_pDocData->m_b3WayRange;
            const int32_t m = !bRange ? mode3 : (m_pSubOpt && m_pSubOpt->Get_bSelUseSets()) ? xMode : 0;
            if (m == 1)
                return FormatIDType2(xIdx1, secN, pcs, type);
            if (m == 2)
                return FormatIDType2(xIdx1, priN, pcs, type);
            if (m == 3)
                return FormatIDType2(xIdx1, yN, pcs, type);
        }
        return FormatIDType1(pcs, nv);
    }
    case 3:
        if (bPCs) {
            std::string item;
            if (bY && AnyIndexSet(yIdx, nv, type))
                item = FormatIDType2(yIdx, yN, pcs, type);
            else if (bX && AnyIndexSet(xIdx, nv, type))
                item = FormatIDType2(xIdx, xN, pcs, type);
            if (b3Way && pid == 16 && mode3 >= 1 && mode3 <= 3) {
                std::array<std::string, 3> names = mode3 == 1 ? priN : secN;
                if (mode3 == 3)
                    names[0] = priN[0] + " / " + secN[0];
                item = FormatIDType2(xIdx1, names, pcs, type);
            } else if (b3Way && pid == 32 && (mode3 == 1 || mode3 == 2)) {
                std::array<std::string, 3> names;
                names[0] = yN[0] + ", " + (mode3 == 1 ? secN[0] : priN[0]);
                item = FormatIDType2(xIdx1, names, pcs, type);
            }
            return item;
        }
        if (bY && AnyIndexSet(yIdx, nv, type))
            return FormatIDType4_5_7(yIdx, yN, type);
        if (bX && AnyIndexSet(xIdx, nv, type))
            return FormatIDType4_5_7(xIdx, xN, type);
        VCHECK_EXPR(false, "FALSE", "CLayout::GetPlotID 2");
        return {};
    case 4:
        return bPCs ? FormatIDType2(sIdx, sN, pcs, type) : FormatIDType4_5_7(sIdx, sN, type);
    case 5:
        return FormatIDType4_5_7(gIdx, gN, type);
    case 6:
    case 18:
        return FormatIDType4_5_7(yIdx, yN, type);
    case 7:
        return FormatIDType6(xIdx, xN, yIdx, yN, type);
    case 8:
        return FormatIDType4_5_7(mIdx, mN, type);
    case 9:
        return FormatIDType8(yIdx, yN, pcs, type);
    case 10: {
        const std::string prefix = (m_pSV && m_pSV->IsCalPlot(pPlot)) ? " c." : " v.";
        bool bTotal = false;
        const std::string s = bY ? FormatIDType9(yIdx, yN, prefix, &bTotal, type)
                                 : FormatIDType9(xIdx, xN, prefix, &bTotal, type);
        if (m_pDC) {
            if (bTotal)
                m_pDC->SetItalicFont(m_fCharWidth, m_fCharHeight, 1);
            else
                m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
        }
        return s;
    }
    case 14:
        return FormatIDType13(pPlot);
    case 16:
        VCHECK_EXPR(bPCs, "FALSE", "CLayout::GetPlotID 3");
        return FormatIDType15(ex, ey, bXExpl, bYExpl, nv);
    case 17:
        VCHECK_EXPR(bPCs, "FALSE", "CLayout::GetPlotID 4");
        return FormatIDType16(pcs, ex, ey, nv);
    default:
        VCHECK_EXPR(false, "FALSE", "CLayout::GetPlotID 5");
        return {};
    }
}

void CLayout::GatherPriSecTexts(const CPlot* pPlot, int32_t nVectors, std::array<std::string, 3>& pri,
                                std::array<std::string, 3>& sec) const
{
    // A range is bounded by the names the vector has; at most this many are looked up.
    constexpr int64_t kMaxNames = 100000;
    std::string pt, st;
    for (int32_t v = 1; v <= std::clamp(nVectors, 1, 3); ++v) {
        const size_t i = static_cast<size_t>(v - 1);
        if (!m_pDocData->m_b3WayRange) {
            pPlot->GetSelPriXVarName(pri[i], v, 1, m_pDocData->m_nCurPriXVar);
            pPlot->GetSelPriXVarName(sec[i], v, 2, m_pDocData->m_nCurSecXVar);
            continue;
        }
        const auto append = [&](const CSet& set, int32_t kind, std::string& text) {
            if (set.IsEmpty())
                return;
            const int64_t last = std::min<int64_t>(set.GetMax(), int64_t{set.GetMin()} + kMaxNames - 1);
            for (int64_t k = set.GetMin(); k <= last; ++k) {
                std::string name;
                pPlot->GetSelPriXVarName(name, v, kind, static_cast<int32_t>(k));
                text += name + " ";
            }
        };
        append(m_pDocData->m_3WayPriRange, 1, pt);
        append(m_pDocData->m_3WaySecRange, 2, st);
        pri[i] = pt;
        sec[i] = st;
    }
}

std::string CLayout::FormatIDGeneral(const CPlot* pPlot) const
{
    std::string s0;
    switch (pPlot->GetType()) {
    case PT_1V:
        pPlot->GetSelectName(s0, 0);
        return " " + s0;
    case PT_2V:
    case PT_3V: {
        const int32_t n = pPlot->GetType() == PT_2V ? 2 : 3;
        std::string s = " (";
        for (int32_t v = 0; v < n; ++v) {
            std::string name;
            pPlot->GetSelectName(name, v);
            s += (v ? "," : "") + name;
        }
        return s + ")";
    }
    case PT_HIS:
    case PT_MAT:
    case PT_CND: {
        const CPlotVector* pv = pPlot->GetPlotVector(1);
        if (!VCHECK_EXPR(pv != nullptr, "FALSE", "FormatIDGeneral 1"))
            return {};
        const CVectorSpec spec = pPlot->GetVectorSpec(1);
        const bool bData = m_pDocData && m_pDocData->GetDocType() == PM_DATA;
        const std::string file = ShortBaseName(bData ? m_pDocData->m_sFileName : spec.FileName);
        std::string what = spec.SetName1;
        if (spec.nFileType == FT_RESULT)
            what = spec.MatrixName;
        std::string s = " " + file + ", " + what;
        if (pPlot->GetType() != PT_MAT) {
            pPlot->GetSelectName(s0, 0);
            s += ", " + s0;
        }
        return s;
    }
    default:
        return {};
    }
}

std::string CLayout::FormatIDType1(const std::array<int32_t, 3>& pcs, int32_t nVectors) const
{
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    if (pData && pData->GetFileTypeCode() == kFtc3DPls && (pid == 32 || pid == 33))
        return Int(m_pSV ? m_pSV->GetNoOfComp() : 0);
    if (nVectors >= 3)
        return Int(pcs[0]) + "," + Int(pcs[1]) + "," + Int(pcs[2]) + " ";
    if (nVectors == 2)
        return Int(pcs[0]) + "," + Int(pcs[1]) + " ";
    return Int(pcs[0]) + " ";
}

std::string CLayout::FormatIDType2(const std::array<int32_t, 3>& idx, const std::array<std::string, 3>& names,
                                   const std::array<int32_t, 3>& pcs, int32_t nPlotType) const
{
    std::string name;
    int32_t pc = pcs[0];
    if (IsTableType(nPlotType)) {
        name = names[0];
    } else {
        const int32_t nv = NoOfVectors(nPlotType);
        const size_t k = static_cast<size_t>(FirstValid(idx, nv, "CLayout::FormatIDType2 1"));
        name = NameOrIndex(names[k], idx[k]);
        pc = pcs[static_cast<size_t>(FirstValid(pcs, nv, nullptr))];
    }
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    const int32_t ftc = pData ? pData->GetFileTypeCode() : 0;
    if ((ftc == kFtc3DPls || ftc == kFtc3DPred) &&
        (pid == 16 || pid == 17 || pid == 18 || pid == 32 || pid == 33) && pc == -1)
        pc = m_pSV ? m_pSV->GetNoOfComp() : pc;
    return "(" + name + "," + Int(pc) + ") ";
}

std::string CLayout::FormatIDType4_5_7(const std::array<int32_t, 3>& idx,
                                       const std::array<std::string, 3>& names, int32_t nPlotType) const
{
    if (IsTableType(nPlotType))
        return names[0] + " ";
    const size_t k =
        static_cast<size_t>(FirstValid(idx, NoOfVectors(nPlotType), "CLayout::FormatIDType4_5_7 1"));
    return NameOrIndex(names[k], idx[k]) + " ";
}

std::string CLayout::FormatIDType6(const std::array<int32_t, 3>& xIdx,
                                   const std::array<std::string, 3>& xNames,
                                   const std::array<int32_t, 3>& yIdx,
                                   const std::array<std::string, 3>& yNames, int32_t nPlotType) const
{
    if (IsTableType(nPlotType) || IsEffectType(nPlotType))
        return "(" + xNames[0] + "," + yNames[0] + ") ";
    const int32_t nv = NoOfVectors(nPlotType);
    const size_t kx = static_cast<size_t>(FirstValid(xIdx, nv, "CLayout::FormatIDType6 1"));
    const size_t ky = static_cast<size_t>(FirstValid(yIdx, nv, "CLayout::FormatIDType6 2"));
    return "(" + NameOrIndex(xNames[kx], xIdx[kx]) + "," + NameOrIndex(yNames[ky], yIdx[ky]) + ") ";
}

std::string CLayout::FormatIDType8(const std::array<int32_t, 3>& idx, const std::array<std::string, 3>& names,
                                   const std::array<int32_t, 3>& pcs, int32_t nPlotType) const
{
    const int32_t nv = NoOfVectors(nPlotType);
    const size_t k = static_cast<size_t>(FirstValid(idx, nv, "CLayout::FormatIDType8 1"));
    if (m_pDocData && m_pDocData->HasPCs()) {
        const size_t p = static_cast<size_t>(FirstValid(pcs, nv, "CLayout::FormatIDType8 2"));
        return " (Y-var, PC): (" + NameOrIndex(names[k], idx[k]) + "," + Int(pcs[p]) + ") ";
    }
    return " Y-var: " + names[k] + " ";
}

std::string CLayout::FormatIDType9(const std::array<int32_t, 3>& idx, const std::array<std::string, 3>& names,
                                   const std::string& sPrefix, bool* pbTotal, int32_t nPlotType) const
{
    *pbTotal = false;
    const size_t k = static_cast<size_t>(FirstValid(idx, NoOfVectors(nPlotType), nullptr));
    std::string name = names[k];
    CData* pData = m_pDocData ? m_pDocData->FileData() : nullptr;
    if (pData) {
        const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
        const bool bExcept = pData->GetFileTypeCode() == kFtc3DPls && pid != 13 && pid != 15;
        if (!bExcept && idx[k] < 1) {
            name = "Total ";
            *pbTotal = true;
        }
    } else if (name.empty()) {
        name = Int(idx[k]) + " ";
    }
    return sPrefix + name;
}

std::string CLayout::FormatIDType13(const CPlot* pPlot) const
{
    VCHECK_EXPR(NoOfVectors(pPlot->GetType()) == 1, "FALSE", "CLayout::FormatIDType13");
    std::string s1, s2;
    pPlot->GetSelModelName(s1, 1);
    pPlot->GetSelModelName(s2, 2);
    return s2 + " onto " + s1;
}

std::string CLayout::FormatIDType15(const std::array<float, 3>& x, const std::array<float, 3>& y, bool bX,
                                    bool bY, int32_t nVectors) const
{
    auto pct = [](float f) { return Int(nint(f)) + "%"; };
    std::string sx, sy;
    const int32_t n = std::clamp(nVectors, 1, 3);
    if (bX && m_pDocData && m_pDocData->m_bTotExpVarX) {
        sx = " X-expl: ";
        for (int32_t i = 0; i < n; ++i)
            sx += (i ? "," : "") + pct(x[static_cast<size_t>(i)]);
        sx += " ";
    }
    if (bY && m_pDocData && m_pDocData->m_bTotExpVarY) {
        sy = " Y-expl: ";
        for (int32_t i = 0; i < n; ++i)
            sy += (i ? "," : "") + pct(y[static_cast<size_t>(i)]);
        sy += n == 1 ? "  " : " ";
    }
    return sx + sy;
}

std::string CLayout::FormatIDType16(const std::array<int32_t, 3>& pcs, const std::array<float, 3>& x,
                                    const std::array<float, 3>& y, int32_t nVectors) const
{
    const int32_t pid = m_pSV ? m_pSV->GetPlotID() : 0;
    VCHECK_EXPR(nVectors == 1 || pid == 43, "FALSE", "CLayout::FormatIDType16");
    if (!m_pDocData)
        return {};
    if (m_pDocData->m_bTotExpVarX && m_pDocData->m_bTotExpVarY)
        return Int(pcs[0]) + "(" + Int(nint(x[0])) + "%," + Int(nint(y[0])) + "%) ";
    if (m_pDocData->m_bTotExpVarX)
        return Int(pcs[0]) + "(" + Int(nint(x[0])) + "%) ";
    return {};
}
