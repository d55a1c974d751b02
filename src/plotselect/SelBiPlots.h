#pragma once
// The records of the combined families: scores with loadings (two-way) and scores with loading
// weights (three-way), each with a two-plot, a four-plot and a bi-plot page. Their bounds are
// ranges (SelRanges.h) and their shared steps a base.

#include "plotselect/SelRanges.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

/// The component texts of the two-plot, four-plot and bi-plot pages, read and written by key: key
/// 9 the first and 10 the last component; page 0 and 2 keys 0 and 1 (vector 1, 2); page 1 keys 0
/// to 3 through the record's own order of its four texts; "error" elsewhere (a key above 10 fails
/// "Akey <= 10" with the record's tag).
class CBiPlotPCs {
public:
    CBiPlotPCs(std::array<size_t, 4> aFourKeys, std::string sTag)
        : m_aFourKeys(aFourKeys), m_sTag(std::move(sTag))
    {}
    /// The default texts from the first component and the count (vector 1 first, vector 2 first
    /// + a; the four-plot page as the scores' two-plot page).
    void SetDefaults(int32_t nFirst, int32_t nCount);
    /// Keys 9 and 10 give the first and last component of pcs.
    std::string Get(int32_t nKey, int32_t nPage, const SSelRange& pcs) const;
    void Set(int32_t nIndex, const std::string& sValue, int32_t nPage);

    std::array<std::string, 2> m_sTwo, m_sBi;
    std::array<std::string, 4> m_sFour;

private:
    /// The text of a key of a page (const or not as the record), null where the table has none.
    template <class Self>
    static auto* TextOf(Self& self, int32_t nKey, int32_t nPage);

    std::array<size_t, 4> m_aFourKeys;
    std::string m_sTag;
};

/// What both combined records share: the scores' components and samples, the X columns of their
/// loadings, the Y loadings when present, the page texts and the scores and Y-loading vectors.
class CSelBiPlotBase : public CSelRangedPlot {
public:
    std::string GetGenParam(int32_t nKey, int32_t nPage) const { return m_PCs.Get(nKey, nPage, m_r.pcs); }
    void SetGenParam(int32_t nIndex, const std::string& sValue, int32_t nPage)
    {
        m_PCs.Set(nIndex, sValue, nPage);
    }
    bool GetHasY() const { return m_bHasY; }
    const std::array<std::string, 2>& GetBiPC() const { return m_PCs.m_sBi; }

protected:
    /// sClass names the record in its reports; aFourKeys orders its four-plot texts.
    CSelBiPlotBase(const char* sClass, std::array<size_t, 4> aFourKeys);

    /// The start of ReInit: the bi-plot family, the scores "Tai" (30: components, the optimal
    /// number, samples) and the columns of the X loadings nXId; false after a report.
    bool ReadScoresAndX(const std::string& sName, CResData* pRes, int32_t nXId);
    /// The end of ReInit: the Y loadings "Qay" (29) when present, then the default texts.
    void ReadYAndDefaults(CResData& res);
    /// The columns of a loadings view into a range, both checks tagged "<class>::ReInit - null
    /// CMatrixInfo".
    SSelViewRead ColumnsRead(SSelRange SSelRanges::*pRange, const char* sMatExpr) const;
    CVectorSpec Scores(const std::string& sPC) const;
    /// Empty without Y loadings.
    CVectorSpec YLoad(const std::string& sPC) const;

    /// The vectors of one column of panes: scores, X vectors (loadings or loading weights) and
    /// Y loadings, of the column's two texts.
    struct SVectors {
        std::array<CVectorSpec, 2> scores, x, y;
    };
    /// The vectors of the texts s0 and s1: scores, xOf(text) and, with bY, the Y loadings.
    template <class XOf>
    void BuildVectors(SVectors& v, const std::string& s0, const std::string& s1, XOf xOf, bool bY) const
    {
        for (size_t i = 0; i < 2; ++i) {
            const std::string& sPC = i == 0 ? s0 : s1;
            v.scores[i] = Scores(sPC);
            v.x[i] = xOf(sPC);
            if (bY)
                v.y[i] = YLoad(sPC);
        }
    }
    /// The two-plot (mode 0, the bi-plot family), four-plot (mode 1) and bi-plot (mode 2, no Y)
    /// pages: the outcome, the texts and their vectors. The four-plot texts pair 1 and 3 (the
    /// first column of plots), 2 and 4.
    template <class XOf>
    void SetTwoPlot(const SPlotOutcome& out, const std::array<std::string, 2>& asPC, XOf xOf)
    {
        CSelPreDefPlot::SetPlotSel(out);
        m_nMode = 0;
        m_bBiPlotFamily = true;
        m_PCs.m_sTwo = asPC;
        BuildVectors(m_two, asPC[0], asPC[1], xOf, true);
    }
    template <class XOf>
    void SetFourPlot(const SPlotOutcome& out, const std::array<std::string, 4>& asPC, XOf xOf)
    {
        CSelPreDefPlot::SetPlotSel(out);
        m_nMode = 1;
        m_PCs.m_sFour = asPC;
        BuildVectors(m_four[0], asPC[0], asPC[2], xOf, true);
        BuildVectors(m_four[1], asPC[1], asPC[3], xOf, true);
    }
    template <class XOf>
    void SetBiPlot(const SPlotOutcome& out, const std::array<std::string, 2>& asPC, XOf xOf)
    {
        CSelPreDefPlot::SetPlotSel(out);
        m_nMode = 2;
        m_PCs.m_sBi = asPC;
        BuildVectors(m_bi, asPC[0], asPC[1], xOf, false);
    }

    std::string m_sInfoTag, m_sMatTag;
    CBiPlotPCs m_PCs;
    bool m_bHasY = false;
    SVectors m_two, m_bi;
    std::array<SVectors, 2> m_four;
};

class CSelScrLdPlot : public CSelBiPlotBase {
public:
    // The four texts are held by key: pair 1 x, pair 1 y, pair 2 x, pair 2 y.
    CSelScrLdPlot() : CSelBiPlotBase("CSelScrLdPlot", {0, 1, 2, 3}) {}
    /// Bounds from "Tai" (30), "Pax" (27) and, when present, "Qay" (29); default texts.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SScrLd2PlotPage& page);
    void SetPlotSel(const SScrLd4PlotPage& page);
    void SetPlotSel(const SScrLdBiPlotPage& page);
    SScrLd2PlotPage GetTwoPlotPage() const;
    SScrLd4PlotPage GetFourPlotPage() const;
    SScrLdBiPlotPage GetBiPlotPage() const;
    // GetGenParam: key 9 the first and 10 the last component; page 0 x, y; page 1 pair 1 x, y,
    // pair 2 x, y; page 2 x, y; "error" elsewhere (a key above 10 fails "Akey <= 10").
    const std::array<std::string, 2>& GetTwoPC() const { return m_PCs.m_sTwo; }
    const std::array<std::string, 4>& GetFourPC() const { return m_PCs.m_sFour; }
    const std::array<CVectorSpec, 2>& GetTwoScores() const { return m_two.scores; }
    const std::array<CVectorSpec, 2>& GetTwoXLoad() const { return m_two.x; }
    const std::array<CVectorSpec, 2>& GetTwoYLoad() const { return m_two.y; }
    const std::array<CVectorSpec, 2>& GetFourScores1() const { return m_four[0].scores; }
    const std::array<CVectorSpec, 2>& GetFourScores2() const { return m_four[1].scores; }
    const std::array<CVectorSpec, 2>& GetFourXLoad1() const { return m_four[0].x; }
    const std::array<CVectorSpec, 2>& GetFourXLoad2() const { return m_four[1].x; }
    const std::array<CVectorSpec, 2>& GetFourYLoad1() const { return m_four[0].y; }
    const std::array<CVectorSpec, 2>& GetFourYLoad2() const { return m_four[1].y; }
    const std::array<CVectorSpec, 2>& GetBiScores() const { return m_bi.scores; }
    const std::array<CVectorSpec, 2>& GetBiXLoad() const { return m_bi.x; }

private:
    CVectorSpec XLoad(const std::string& sPC) const;
};

class CSelScrLdWtPlot : public CSelBiPlotBase {
public:
    // The four texts are held x, y, x, y of plots 1 and 3, then 2 and 4; keys ask x, x, y, y.
    CSelScrLdWtPlot() : CSelBiPlotBase("CSelScrLdWtPlot", {0, 2, 1, 3}) {}
    /// Bounds from "Tai" (30), "Waxk" (136), "Waxj" (28) and, when present, "Qay" (29).
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SScrLdWt2PlotPage& page);
    void SetPlotSel(const SScrLdWt4PlotPage& page);
    void SetPlotSel(const SScrLdWtBiPlotPage& page);
    SScrLdWt2PlotPage GetTwoPlotPage() const;
    SScrLdWt4PlotPage GetFourPlotPage() const;
    SScrLdWtBiPlotPage GetBiPlotPage() const;
    // GetGenParam: key 9 the first and 10 the last component; page 0 vector 1, 2; page 1 x of
    // plots 1 and 3, x of plots 2 and 4, y of plots 1 and 3, y of plots 2 and 4; page 2 vector 1,
    // 2; "error" elsewhere (a key above 10 fails "Akey <= 10").
    int32_t Get2XVarMode() const { return m_n2XVarMode; }
    int32_t Get4XVarMode() const { return m_n4XVarMode; }
    int32_t GetBiXVarMode() const { return m_nBiXVarMode; }
    const std::array<std::string, 2>& Get2PC() const { return m_PCs.m_sTwo; }
    const std::array<std::string, 4>& Get4PC() const { return m_PCs.m_sFour; }
    const std::array<CVectorSpec, 2>& Get2Scores() const { return m_two.scores; }
    const std::array<CVectorSpec, 2>& Get2LoadWt() const { return m_two.x; }
    const std::array<CVectorSpec, 2>& Get2YLoad() const { return m_two.y; }
    const std::array<CVectorSpec, 2>& Get4ScoresX() const { return m_four[0].scores; }
    const std::array<CVectorSpec, 2>& Get4ScoresY() const { return m_four[1].scores; }
    const std::array<CVectorSpec, 2>& Get4LoadWtX() const { return m_four[0].x; }
    const std::array<CVectorSpec, 2>& Get4LoadWtY() const { return m_four[1].x; }
    const std::array<CVectorSpec, 2>& Get4YLoadX() const { return m_four[0].y; }
    const std::array<CVectorSpec, 2>& Get4YLoadY() const { return m_four[1].y; }
    const std::array<CVectorSpec, 2>& GetBiScores() const { return m_bi.scores; }
    const std::array<CVectorSpec, 2>& GetBiLoadWt() const { return m_bi.x; }

private:
    CVectorSpec LoadWt(int32_t nXVarMode, const std::string& sPC) const;
    int32_t m_n2XVarMode = 0;
    int32_t m_n4XVarMode = 0;
    int32_t m_nBiXVarMode = 0;
};
