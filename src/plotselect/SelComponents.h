#pragma once
// The records of the component families with a general, a two-plot and a four-plot page: scores,
// loadings (also switched to the two-way loading weights) and the three-way loading weights.

#include "plotselect/SelPreDefPlot.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The component texts of the three pages and the general plot kind, read and written by key.
class CPagedPCs {
public:
    /// Default choices from the first component and the count.
    void SetDefaults(int32_t nFirst, int32_t nCount);
    /// Key 8 the plot kind, 9 the first and 10 the last component; otherwise choice nKey of page
    /// nPage (0 general x, y, z; 1 two-plot; 2 four-plot, in pairs); "error" outside a page. A key
    /// above 10 fails `sTag` ("Akey <= 10") and gives "error".
    std::string Get(int32_t nKey, int32_t nPage, const char* sTag) const;
    /// Page 0 to 2: choice nIndex of that page; page 2 and page 3 also set the kind to 1. Nothing
    /// else; no vector specification is rebuilt.
    void Set(int32_t nIndex, const std::string& sValue, int32_t nPage);

    int32_t m_nFirstPC = 0;
    int32_t m_nLastPC = 0;
    int32_t m_nPlotKind = 0;
    std::array<std::string, 3> m_sGenPC;
    std::array<std::string, 4> m_sTwoPlotPC;
    std::array<std::string, 8> m_sFourPlotPC;
};

/// The Y-variable columns of the Y loadings "Qay" (29): none (0, 0, no Y) without them; a view
/// without a matrix fails "<sClass>::ReInit - null CMatrix" and gives false.
bool ReadYLoadings(CResData& res, const std::string& sClass, bool& bHasY, int32_t& nFirst, int32_t& nLast);

/// Plot type of a general plot kind (0, 1, 2), -1 for another kind.
int32_t PlotTypeOfKind(int32_t nKind);

/// What the records of the paged component families share: the component texts of the three
/// pages, the optimal number of components and the plot type of the general page, with their
/// getters and the steps of reading and confirming them.
class CSelPagedPlot : public CSelPreDefPlot {
public:
    std::string GetGenParam(int32_t nKey, int32_t nPage) const
    {
        return m_PCs.Get(nKey, nPage, (m_sClass + "::GetGenParam() 1").c_str());
    }
    void SetGenParam(int32_t nIndex, const std::string& sValue, int32_t nPage)
    {
        m_PCs.Set(nIndex, sValue, nPage);
    }

    int32_t GetFirstPC() const { return m_PCs.m_nFirstPC; }
    int32_t GetLastPC() const { return m_PCs.m_nLastPC; }
    int32_t GetOptPC() const { return m_nOptPC; }
    int32_t GetPlotKind() const { return m_PCs.m_nPlotKind; }
    int32_t GetPlotType() const { return m_nPlotType; }
    const std::array<std::string, 3>& GetGenPC() const { return m_PCs.m_sGenPC; }
    const std::array<std::string, 4>& GetTwoPlotPC() const { return m_PCs.m_sTwoPlotPC; }
    const std::array<std::string, 8>& GetFourPlotPC() const { return m_PCs.m_sFourPlotPC; }

protected:
    explicit CSelPagedPlot(const char* sClass) : m_sClass(sClass) {}

    /// The matrix of a view: a missing view fails sInfoExpr with "<class>::ReInit - null
    /// CMatrixInfo", a view without a matrix sMatExpr with "<class>::ReInit - null CMatrix".
    const CMatrix* CheckedView(const CMatrixInfo* pView, const char* sInfoExpr, const char* sMatExpr) const;
    /// First and last component and the optimal number of components of the result.
    void TakeComponents(const SBounds& pcs, const CResData& res);
    /// The general page's kind and choices (mode 0) and the plot type of the kind; a kind without
    /// one fails "<class>::SetPlotSel" and "<class>::SetPlotSet" and gives false.
    bool TakeGeneral(int32_t nKind, const std::array<std::string, 3>& asPC);
    /// The two-plot (mode 1) or four-plot (mode 2) page's outcome and choices.
    template <class Page>
    void TakeTwoPlot(const Page& page)
    {
        CSelPreDefPlot::SetPlotSel(page.out);
        m_nMode = 1;
        m_PCs.m_sTwoPlotPC = page.asPC;
    }
    template <class Page>
    void TakeFourPlot(const Page& page)
    {
        CSelPreDefPlot::SetPlotSel(page.out);
        m_nMode = 2;
        m_PCs.m_sFourPlotPC = page.asPC;
    }
    template <class Page>
    Page GenPage() const
    {
        return {CurrentOutcome(), m_PCs.m_nPlotKind, m_PCs.m_sGenPC};
    }
    template <class Page>
    Page TwoPlotPage() const
    {
        return {CurrentOutcome(), m_PCs.m_sTwoPlotPC};
    }
    template <class Page>
    Page FourPlotPage() const
    {
        return {CurrentOutcome(), m_PCs.m_sFourPlotPC};
    }

    std::string m_sClass;
    CPagedPCs m_PCs;
    int32_t m_nOptPC = 0;
    int32_t m_nPlotType = -1;
};

class CSelScoresPlot : public CSelPagedPlot {
public:
    CSelScoresPlot() : CSelPagedPlot("CSelScoresPlot") {}
    /// Bounds from the scores "Tai" (30), default choices; the vector specifications and the plot
    /// type stay. Without the matrix: "CSelScoresPlot::ReInit - null CMatrixInfo", nothing more.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SScoresGenPage& page);
    void SetPlotSel(const SScores2D2Page& page);
    void SetPlotSel(const SScores2D4Page& page);
    /// The current choice of each page.
    SScoresGenPage GetGenPage() const;
    SScores2D2Page GetTwoPlotPage() const;
    SScores2D4Page GetFourPlotPage() const;
    /// Confirms the general page with the current choice (its plot id that of the scores plot of
    /// its kind) and hands out its vectors.
    bool ConfirmDefault(std::vector<CVectorSpec>& aVectors, int32_t& nPlotType) override;

    int32_t GetFirstSample() const { return m_nFirstSample; }
    int32_t GetLastSample() const { return m_nLastSample; }
    const std::array<CVectorSpec, 3>& GetGenSpec() const { return m_GenSpec; }
    const std::array<CVectorSpec, 4>& GetTwoPlotSpec() const { return m_TwoPlotSpec; }
    const std::array<CVectorSpec, 8>& GetFourPlotSpec() const { return m_FourPlotSpec; }

private:
    CVectorSpec Scores(const std::string& sPC) const;

    int32_t m_nFirstSample = 0;
    int32_t m_nLastSample = 0;
    std::array<CVectorSpec, 3> m_GenSpec;
    std::array<CVectorSpec, 4> m_TwoPlotSpec;
    std::array<CVectorSpec, 8> m_FourPlotSpec;
};

/// What the two loadings records share: the component set, the Y loadings' bounds, and the X and
/// Y vectors of the general, two-plot and four-plot pages.
class CSelLoadBase : public CSelPagedPlot {
public:
    bool GetHasY() const { return m_bHasY; }
    const CSet& GetPCSet() const { return m_PCSet; }
    int32_t GetFirstYVar() const { return m_nFirstYVar; }
    int32_t GetLastYVar() const { return m_nLastYVar; }
    const std::array<CVectorSpec, 3>& GetGenYSpec() const { return m_GenYSpec; }
    const std::array<CVectorSpec, 4>& GetTwoPlotXSpec() const { return m_TwoPlotXSpec; }
    const std::array<CVectorSpec, 4>& GetTwoPlotYSpec() const { return m_TwoPlotYSpec; }
    const std::array<CVectorSpec, 8>& GetFourPlotXSpec() const { return m_FourPlotXSpec; }
    const std::array<CVectorSpec, 8>& GetFourPlotYSpec() const { return m_FourPlotYSpec; }

protected:
    using CSelPagedPlot::CSelPagedPlot;
    /// The components of the loadings (rows pcs), their set, the Y loadings and the default
    /// choices; false after a report of the Y loadings.
    bool TakeLoadings(const SBounds& pcs, CResData& res);

    bool m_bHasY = false;
    CSet m_PCSet;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    std::array<CVectorSpec, 3> m_GenYSpec;
    std::array<CVectorSpec, 4> m_TwoPlotXSpec, m_TwoPlotYSpec;
    std::array<CVectorSpec, 8> m_FourPlotXSpec, m_FourPlotYSpec;
};

/// The X loadings "Pax" (27), or switched to weights the two-way loading weights "Wax" (28), each
/// with the Y loadings "Qay" (29). Without Y loadings no Y specification is built.
class CSelLoadPlot : public CSelLoadBase {
public:
    CSelLoadPlot() : CSelLoadBase("CSelLoadPlot") {}
    void SetWeights(bool b) { m_bWeights = b; }
    bool GetWeights() const { return m_bWeights; }
    /// Bounds from "Pax" (also for weights) and "Qay"; default choices.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SLoadGenPage& page);
    void SetPlotSel(const SLoad2D2Page& page);
    void SetPlotSel(const SLoad2D4Page& page);
    SLoadGenPage GetGenPage() const;
    SLoad2D2Page GetTwoPlotPage() const;
    SLoad2D4Page GetFourPlotPage() const;

    int32_t GetFirstXVar() const { return m_nFirstXVar; }
    int32_t GetLastXVar() const { return m_nLastXVar; }
    const std::array<CVectorSpec, 3>& GetGenXSpec() const { return m_GenXSpec; }

private:
    CVectorSpec XLoad(const std::string& sPC) const;
    CVectorSpec YLoad(const std::string& sPC) const;
    /// Builds elements [0, n) of both arrays from the choices.
    template <size_t N, size_t M>
    void Build(std::array<CVectorSpec, N>& x, std::array<CVectorSpec, N>& y,
               const std::array<std::string, M>& pcs, size_t n);

    bool m_bWeights = false;
    int32_t m_nFirstXVar = 0, m_nLastXVar = 0;
    std::array<CVectorSpec, 3> m_GenXSpec;
};

/// The loading weights of three-way PLS: primary "Waxk" (136), secondary "Waxj" (28) and the Y
/// loadings "Qay" (29). The two- and four-plot pages keep the vectors of the X mode chosen with
/// them. Without Y loadings no Y specification is built.
class CSelLoadWtPlot : public CSelLoadBase {
public:
    CSelLoadWtPlot() : CSelLoadBase("CSelLoadWtPlot") {}
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SLoadWtGenPage& page);
    void SetPlotSel(const SLoadWt2D2Page& page);
    void SetPlotSel(const SLoadWt2D4Page& page);
    SLoadWtGenPage GetGenPage() const;
    SLoadWt2D2Page GetTwoPlotPage() const;
    SLoadWt2D4Page GetFourPlotPage() const;

    int32_t GetFirstPriXVar() const { return m_nFirstPriXVar; }
    int32_t GetLastPriXVar() const { return m_nLastPriXVar; }
    int32_t GetFirstSecXVar() const { return m_nFirstSecXVar; }
    int32_t GetLastSecXVar() const { return m_nLastSecXVar; }
    int32_t GetTwoPlotXMode() const { return m_nTwoPlotXMode; }
    int32_t GetFourPlotXMode() const { return m_nFourPlotXMode; }
    const std::array<CVectorSpec, 3>& GetGenPriSpec() const { return m_GenPriSpec; }
    const std::array<CVectorSpec, 3>& GetGenSecSpec() const { return m_GenSecSpec; }

private:
    /// Loading weights of an X mode (0 primary, 1 secondary) or the Y loadings (2).
    CVectorSpec Weights(int32_t nMode, const std::string& sPC) const;

    int32_t m_nFirstPriXVar = 0, m_nLastPriXVar = 0;
    int32_t m_nFirstSecXVar = 0, m_nLastSecXVar = 0;
    std::array<CVectorSpec, 3> m_GenSecSpec, m_GenPriSpec;
    int32_t m_nTwoPlotXMode = 0;
    int32_t m_nFourPlotXMode = 0;
};
