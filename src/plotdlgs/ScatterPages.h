#pragma once
// What the vector pages of scores and of loadings share. The General page: a line, 2-D or 3-D
// scatter plot of up to three vectors in the component range, a following vector taking the
// number after the one before it until the user sets it. The two-plot and four-plot pages: the
// vector 1 and vector 2 edit of each plot, a vector 2 following its vector 1 likewise, the texts
// the records read, and the checks.

#include "plotdlgs/PlotPage.h"

#include <array>
#include <cstddef>
#include <string>

/// The vector edits of the two-plot and four-plot pages by plot: vector 1, vector 2.
inline constexpr std::array<int32_t, 4> kScatterVec1Ids = {44027, 44023, 44033, 44035};
inline constexpr std::array<int32_t, 4> kScatterVec2Ids = {44028, 44029, 44042, 44045};

/// The plot type buttons and the three vector edits of the General pages.
inline constexpr int32_t IDC_SCORES_LINE = 44001;
inline constexpr int32_t IDC_SCORES_2D = 44002;
inline constexpr int32_t IDC_SCORES_3D = 44003;
inline constexpr int32_t IDC_SCORES_VEC1 = 44018;
inline constexpr int32_t IDC_SCORES_VEC2 = 44019;
inline constexpr int32_t IDC_SCORES_VEC3 = 44020;

/// The General page of scores or loadings.
class CGenVectorsPage : public CPlotPageModel {
public:
    /// nPlotType: the plot type before the record's is read.
    CGenVectorsPage(int32_t nTemplate, int32_t nPlotType);
    int32_t GetTemplateId() const override { return GetTemplate(); }
    /// The page's choice as a general page P of the records: the outcome, the plot type and the
    /// vector texts.
    template <class P>
    P GeneralChoice() const
    {
        P page;
        page.out = Outcome();
        page.nPlotKind = m_nPlotType;
        page.asPC = m_sVector;
        return page;
    }

    int32_t m_nPlotType; ///< 0 "Line", 1 "2D Scatter", 2 "3D Scatter"
    std::string m_sSuggestedPCs;
    std::array<std::string, 3> m_sVector;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    bool m_bVector2Set = true, m_bVector3Set = true;

protected:
    /// The record's plot type, vector texts and components.
    template <class R>
    void TakeVectors(const R& r)
    {
        m_nPlotType = r.GetPlotKind();
        m_sVector = r.GetGenPC();
        m_nFirstPC = r.GetFirstPC();
        m_nLastPC = r.GetLastPC();
        m_nOptimalPC = r.GetOptPC();
        m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    }
    /// The three vector edits, each with the component range.
    void MakeVectorEdits();
    /// The plot type and the vector texts to and from their controls.
    void ExchangeVectors(bool bSave);
    /// Unless bKeep, the vector after nFrom takes the number after it.
    void Next(size_t nFrom, bool bKeep);
};

/// A page of N 2-D scatter plots (N 2 or 4).
template <size_t N>
class CScatterPairsPage : public CPlotPageModel {
public:
    using CPlotPageModel::CPlotPageModel;
    int32_t GetTemplateId() const override { return GetTemplate(); }
    /// The vector texts: vector 1 and vector 2 of plot 1, then of the next plots.
    std::array<std::string, 2 * N> Texts() const;

    std::array<std::string, N> m_sVec1, m_sVec2;
    std::string m_sSuggestedPCs;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    std::array<bool, N> m_bVector2Set{};

protected:
    /// The record's vector texts and components.
    template <class R>
    void TakeVectors(const R& r)
    {
        std::array<std::string, 2 * N> pcs;
        if constexpr (N == 2)
            pcs = r.GetTwoPlotPC();
        else
            pcs = r.GetFourPlotPC();
        for (size_t i = 0; i < N; ++i) {
            m_sVec1[i] = pcs[2 * i];
            m_sVec2[i] = pcs[2 * i + 1];
        }
        m_nFirstPC = r.GetFirstPC();
        m_nLastPC = r.GetLastPC();
        m_nOptimalPC = r.GetOptPC();
        m_sSuggestedPCs = SuggestedPCsText(m_nOptimalPC);
    }
    /// The record reads the page's choice: P2 of the two-plot page, P4 of the four-plot one, each
    /// made of the outcome, the texts and `extra`.
    template <class P2, class P4, class R, class... A>
    void GiveChoice(R& record, A... extra) const
    {
        if constexpr (N == 2)
            record.SetPlotSel(P2{this->Outcome(), Texts(), extra...});
        else
            record.SetPlotSel(P4{this->Outcome(), Texts(), extra...});
    }
    /// The vector edits, each with the component range.
    void MakeVectorEdits();
    /// The vector texts to and from their edits.
    void ExchangeVectors(bool bSave);
    /// A left vector edit: 1 valid (a vector 1 moves its vector 2 on), 0 refused (the focus
    /// back), -1 for a control that is no vector edit.
    int CheckVector(int32_t nId);
    /// OK's check of every vector 1, then every vector 2; refused: the focus on the edit, false.
    bool VectorsValid();
};

extern template class CScatterPairsPage<2>;
extern template class CScatterPairsPage<4>;
