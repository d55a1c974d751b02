/*
 * Keeps the ranges, component texts and plot vectors of the two combined score plots. ReInit reads
 * the ranges from a result in a fixed order, scores, X columns, then Y, and finishes with default
 * texts. Confirming a page stores its texts and builds vectors from them and from the ranges, so
 * ReInit has to come first. The page getters return the stored choice in the form SetPlotSel
 * accepts. The two records differ in their X vectors, the order of their four-plot keys and the
 * X-variable mode.
 */
#include "plotselect/SelBiPlots.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/ResData.h"

#include <string>

void CBiPlotPCs::SetDefaults(int32_t nFirst, int32_t nCount)
{
    // TwoPlot gives four texts: the four-plot page takes them all, the other two pages only the
    // first two.
    const auto two = SDefaultPCs(nFirst, nCount).TwoPlot();
    m_sTwo = {two[0], two[1]};
    m_sFour = two;
    m_sBi = {two[0], two[1]};
}

// One body serves the const Get and the writing Set. On page 1 the key goes through m_aFourKeys
// first: with the order {0, 2, 1, 3}, key 1 reaches m_sFour[2].
template <class Self>
auto* CBiPlotPCs::TextOf(Self& self, int32_t nKey, int32_t nPage)
{
    using Text = decltype(&self.m_sTwo[0]);
    // The return type is deduced, so each return must give the same pointer type; a bare nullptr
    // would not compile here.
    if (nKey < 0)
        return Text(nullptr);
    const auto k = static_cast<size_t>(nKey);
    switch (nPage) {
    case 0:
        return k < self.m_sTwo.size() ? &self.m_sTwo[k] : nullptr;
    case 1:
        return k < self.m_aFourKeys.size() ? &self.m_sFour[self.m_aFourKeys[k]] : nullptr;
    case 2:
        return k < self.m_sBi.size() ? &self.m_sBi[k] : nullptr;
    default:
        return Text(nullptr);
    }
}

std::string CBiPlotPCs::Get(int32_t nKey, int32_t nPage, const SSelRange& pcs) const
{
    // Only keys above 10 are reported. A negative key passes this check and gets "error" from the
    // null look-up below.
    if (!VCHECK_EXPR(nKey <= 10, "Akey <= 10", m_sTag.c_str()))
        return "error";
    // Keys 9 and 10 are answered before the page is looked at, so they work for any page number.
    if (nKey == 9)
        return NumText(pcs.nFirst);
    if (nKey == 10)
        return NumText(pcs.nLast);
    const std::string* p = TextOf(*this, nKey, nPage);
    return p ? *p : "error";
}

void CBiPlotPCs::Set(int32_t nIndex, const std::string& sValue, int32_t nPage)
{
    // Keys without a text are ignored; this includes 9 and 10, which can be read but not set.
    if (std::string* p = TextOf(*this, nIndex, nPage))
        *p = sValue;
}

// --- the shared steps ----------------------------------------------------------------------------

CSelBiPlotBase::CSelBiPlotBase(const char* sClass, std::array<size_t, 4> aFourKeys)
    : m_sInfoTag(std::string(sClass) + "::ReInit - null CMatrixInfo"),
      m_sMatTag(std::string(sClass) + "::ReInit - null CMatrix"),
      m_PCs(aFourKeys, std::string(sClass) + "::GetGenParam() 1")
{}

SSelViewRead CSelBiPlotBase::ColumnsRead(SSelRange SSelRanges::*pRange, const char* sMatExpr) const
{
    return {.sExpr = "pMatrixInfo",
            .sTag = m_sInfoTag.c_str(),
            .sMatExpr = sMatExpr,
            .sMatTag = m_sInfoTag.c_str(),
            .dims = {{{M_COL, pRange}}}};
}

bool CSelBiPlotBase::ReadScoresAndX(const std::string& sName, CResData* pRes, int32_t nXId)
{
    // Set before the result is taken, so the flag holds even when TakeResult refuses it.
    m_bBiPlotFamily = true;
    if (!TakeResult(sName, pRes))
        return false;
    // The scores are checked first; their components take no set, and the optimal number comes
    // before the samples.
    const auto scores = ResultView(*pRes, 30);
    // No dims are given, so this read only checks the view and its matrix; the ranges are taken by
    // hand below.
    const SSelViewRead scoresCheck{.sExpr = "pMatrixInfo",
                                   .sTag = m_sInfoTag.c_str(),
                                   .sMatExpr = "pMatrix",
                                   .sMatTag = m_sMatTag.c_str()};
    const CMatrix* m = Read(scores.get(), scoresCheck);
    if (!m)
        return false;
    // Rows of the scores are components and columns are samples. Only the two bounds of pcs are
    // written, its set is left as it was.
    const SBounds pcs = RowBounds(*m);
    m_r.pcs.nFirst = pcs.nFirst;
    m_r.pcs.nLast = pcs.nLast;
    m_r.nSuggestedPC = GetOptimalPC(*pRes);
    TakeRange(ColBounds(*m), m_r.sams);
    // A failure here still returns false, although the component and sample ranges already belong
    // to the new result.
    return ReadView(*pRes, nXId, ColumnsRead(&SSelRanges::xs, "pMatrix")) != nullptr;
}

void CSelBiPlotBase::ReadYAndDefaults(CResData& res)
{
    // Looking for the matrix first lets a result without Y pass without a read. If the matrix
    // exists but cannot be read, the flag falls back to false.
    m_bHasY = res.FindMatrix(29) != nullptr;
    if (m_bHasY) {
        m_bHasY = ReadView(res, 29, ColumnsRead(&SSelRanges::ys, "pMatrix2")) != nullptr;
    }
    // Covers both the absent and the unreadable case, so no Y columns of an earlier result remain.
    if (!m_bHasY)
        m_r.ys.set = CSet();
    // Relies on the component bounds that ReadScoresAndX has just stored.
    m_PCs.SetDefaults(m_r.pcs.nFirst, m_r.pcs.Count());
}

CVectorSpec CSelBiPlotBase::Scores(const std::string& sPC) const
{
    return Vec("Tai", 30, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
}

CVectorSpec CSelBiPlotBase::YLoad(const std::string& sPC) const
{
    // BuildVectors assigns this empty vector too, which clears a Y vector left from an earlier
    // result.
    if (!m_bHasY)
        return CVectorSpec();
    return Vec("Qay", 29, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.ys.set.GetIntervalString(), VEC_YVARS});
}

// --- scores with loadings ------------------------------------------------------------------------

void CSelScrLdPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (ReadScoresAndX(sName, pRes, 27))
        ReadYAndDefaults(*pRes);
}

CVectorSpec CSelScrLdPlot::XLoad(const std::string& sPC) const
{
    return Vec("Pax", 27, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.xs.set.GetIntervalString(), VEC_XVARS});
}

void CSelScrLdPlot::SetPlotSel(const SScrLd2PlotPage& page)
{
    SetTwoPlot(page.out, page.asPC, [this](const std::string& s) { return XLoad(s); });
}

void CSelScrLdPlot::SetPlotSel(const SScrLd4PlotPage& page)
{
    SetFourPlot(page.out, page.asPC, [this](const std::string& s) { return XLoad(s); });
}

void CSelScrLdPlot::SetPlotSel(const SScrLdBiPlotPage& page)
{
    SetBiPlot(page.out, page.asPC, [this](const std::string& s) { return XLoad(s); });
}

SScrLd2PlotPage CSelScrLdPlot::GetTwoPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sTwo};
}

SScrLd4PlotPage CSelScrLdPlot::GetFourPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sFour};
}

SScrLdBiPlotPage CSelScrLdPlot::GetBiPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sBi};
}

// --- scores with loading weights -----------------------------------------------------------------

void CSelScrLdWtPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!ReadScoresAndX(sName, pRes, 136))
        return;
    // The secondary X loading weights "Waxj" (28) where the result has them.
    if (pRes->FindMatrix(28)) {
        // The outcome is not tested: a failed read of the secondary weights does not stop the Y
        // loadings and default texts from being set.
        ReadView(*pRes, 28, ColumnsRead(&SSelRanges::sec, "pMatrix"));
    } else {
        // Drops the secondary columns of an earlier result.
        m_r.sec.set = CSet();
    }
    ReadYAndDefaults(*pRes);
}

CVectorSpec CSelScrLdWtPlot::LoadWt(int32_t nXVarMode, const std::string& sPC) const
{
    // Only mode 1 selects the secondary variables; any other value falls through to the primary
    // ones.
    if (nXVarMode == 1)
        return Vec("Waxj", 28, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
                   {M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS});
    return Vec("Waxk", 136, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.xs.set.GetIntervalString(), VEC_PRIXVARS});
}

void CSelScrLdWtPlot::SetPlotSel(const SScrLdWt2PlotPage& page)
{
    // The mode must be stored before SetTwoPlot, because the lambda reads the member while the
    // vectors are built; the other order would use the previous mode.
    m_n2XVarMode = page.nXVarMode;
    SetTwoPlot(page.out, page.asPC, [this](const std::string& s) { return LoadWt(m_n2XVarMode, s); });
}

void CSelScrLdWtPlot::SetPlotSel(const SScrLdWt4PlotPage& page)
{
    m_n4XVarMode = page.nXVarMode;
    // With texts "1", "2", "1", "3", the first column of plots gets vectors for "1" and "1", the
    // second for "2" and "3".
    SetFourPlot(page.out, page.asPC, [this](const std::string& s) { return LoadWt(m_n4XVarMode, s); });
}

void CSelScrLdWtPlot::SetPlotSel(const SScrLdWtBiPlotPage& page)
{
    // Each page keeps its own mode, so confirming the bi-plot leaves those of the other two pages
    // unchanged.
    m_nBiXVarMode = page.nXVarMode;
    SetBiPlot(page.out, page.asPC, [this](const std::string& s) { return LoadWt(m_nBiXVarMode, s); });
}

SScrLdWt2PlotPage CSelScrLdWtPlot::GetTwoPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sTwo, m_n2XVarMode};
}

SScrLdWt4PlotPage CSelScrLdWtPlot::GetFourPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sFour, m_n4XVarMode};
}

SScrLdWtBiPlotPage CSelScrLdWtPlot::GetBiPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sBi, m_nBiXVarMode};
}
