#pragma once
// What the two-plot and four-plot scatter pages of scores and of loadings share: the vector 1
// and vector 2 edit of each plot in the component range, a following vector 2 that takes the
// number after its vector 1 until the user sets it, the texts the records read, and the checks.

#include "plotdlgs/PlotPage.h"

#include <array>
#include <cstddef>
#include <string>

/// The vector edits of the two-plot and four-plot pages by plot: vector 1, vector 2.
inline constexpr std::array<int32_t, 4> kScatterVec1Ids = {44027, 44023, 44033, 44035};
inline constexpr std::array<int32_t, 4> kScatterVec2Ids = {44028, 44029, 44042, 44045};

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
