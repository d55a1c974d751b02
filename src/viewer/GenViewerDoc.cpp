/*
 * Turns the document's three selected vectors into plots in one of seven panes. PerformPlot checks
 * the pane number, passes the plot types it knows to DoGenPlot, and then redraws the view through
 * the installed updater, whatever the outcome. DoGenPlot expands each vector's range into members,
 * has GetRangeType choose how the ranges combine, and sets vector indices before each DoPlot call.
 * The indices live in the document, so they must be set before each plot is made.
 */
#include "viewer/GenViewerDoc.h"

#include "base/Assert.h"
#include "numeric/Msg.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

/// The members of a set in order.
std::vector<int32_t> Members(const CSet& s)
{
    std::vector<int32_t> out;
    SETPOS pos = s.GetHeadPosition();
    while (!pos.IsNull()) {
        // GetNext can hand back 0 while the position is not yet null; that ends the walk, so 0
        // never counts as a member.
        const int32_t m = s.GetNext(pos);
        if (m == 0)
            break;
        out.push_back(m);
    }
    return out;
}

} // namespace

CGenViewerDoc::CGenViewerDoc()
{
    CreateSubViews(false);
}

void CGenViewerDoc::CreateSubViews(bool /*bFlag*/)
{
    m_nNoOfSV = MAX_SUBVIEWS;
    m_nFirstSV = 0;
    m_nLastSV = 6;
    for (auto& p : m_apSubView)
        p = NewPane();
    m_nDocType = PM_GENERAL;
    m_DocData.m_nDocumentType = PM_GENERAL;
}

bool CGenViewerDoc::PerformPlot(int32_t nPlotType, int32_t nSubView, bool bAdd)
{
    if (!VCHECK_EXPR(nSubView >= 0 && nSubView <= 6, "nSubView >= 0 && nSubView <= 6",
                     "CGenViewerDoc::PerformPlot"))
        return false;
    int32_t nDone = 0;
    switch (nPlotType) {
    case PT_1V:
    case PT_2V:
    case PT_3V:
        nDone = DoGenPlot(nPlotType, nSubView, bAdd);
        break;
    case PT_HIS:
    case PT_MAT:
    case PT_CND:
        nDone = DoGenPlot(nPlotType, nSubView, false);
        break;
    default:
        InformationMsg("%s", kNotImplementedText);
        break;
    }
    // Runs after a failed plot and after the "Not Implemented" message too.
    if (m_ViewUpdater)
        m_ViewUpdater();
    if (auto* p = dynamic_cast<CSubView*>(m_apSubView[static_cast<size_t>(nSubView)].get()))
        p->UpdateSiblings(0, nullptr);
    return nDone > 0;
}

int32_t CGenViewerDoc::GetRangeType(int32_t& nNoOfPlots, int32_t nMax1, int32_t nMax2, int32_t nNoOfMulti,
                                    int32_t nPlotType)
{
    // These types take a whole range as one plot.
    if (nPlotType == PT_HIS || nPlotType == PT_MAT || nPlotType == PT_CND) {
        nNoOfPlots = 1;
        return 1;
    }
    // nNoOfMulti counts the vectors with two or more members. Ranges of 3 and 2 members give 6
    // plots of type 3, while two ranges of 3 give 3 plots of type 2.
    switch (nNoOfMulti) {
    case 0:
        nNoOfPlots = 1;
        return 1;
    case 1:
        nNoOfPlots = nMax1;
        return 1;
    case 2:
        if (nMax1 != nMax2) {
            nNoOfPlots = nMax1 * nMax2;
            return 3;
        }
        nNoOfPlots = nMax1;
        return 2;
    default:
        VCHECK_EXPR(false, "FALSE", "CGenViewerDoc::GetRangeType");
        nNoOfPlots = 0;
        return 0;
    }
}

int32_t CGenViewerDoc::DoGenPlot(int32_t nPlotType, int32_t nSubView, bool bAdd)
{
    if (!VCHECK_EXPR(nSubView >= m_nFirstSV && nSubView <= m_nLastSV, "nSubView in range",
                     "CGenViewerDoc::DoGenPlot 1") ||
        !VCHECK_EXPR(IsValidPT(nPlotType), "IsValidPT( plotType )", "CGenViewerDoc::DoGenPlot 2"))
        return 0;
    IViewerPane* pPane = m_apSubView[static_cast<size_t>(nSubView)].get();
    if (!pPane)
        return 0;
    const int32_t nVectors = NoOfVectors(nPlotType);
    // Adding needs a pane that already holds plots of the same type; otherwise the first plot is
    // made without the add flag.
    const bool bSameType = bAdd && pPane->GetNumPlots() > 0 && pPane->GetCurPlotType() == nPlotType;

    // The vectors' ranges; the slots' own descriptions change as the plots are made.
    std::array<CSelVector, 3> vec;
    GetPlotSel(&vec[0], &vec[1], &vec[2]);
    std::array<std::vector<int32_t>, 3> members;
    std::array<int32_t, 3> n{0, 0, 0};
    int32_t nNoOfMulti = 0;
    for (int32_t i = 0; i < nVectors; ++i) {
        const std::string& sRange = vec[static_cast<size_t>(i)].m_Spec.sIndexRange1;
        if (!VCHECK_EXPR(CSet::IsValid(sRange), "CSet::IsValid", "CGenViewerDoc::DoGenPlot 3"))
            return 0;
        members[static_cast<size_t>(i)] = Members(CSet(sRange));
        n[static_cast<size_t>(i)] = static_cast<int32_t>(members[static_cast<size_t>(i)].size());
        if (!VCHECK_EXPR(n[static_cast<size_t>(i)] >= 1, "n >= 1", "CGenViewerDoc::DoGenPlot 4"))
            return 0;
        if (n[static_cast<size_t>(i)] >= 2)
            ++nNoOfMulti;
    }
    // The positions ranked by member count, largest first, ties to the lower position.
    std::array<int32_t, 3> rank{};
    std::array<bool, 3> ranked{false, false, false};
    // Member counts 2, 5, 5 rank as positions 1, 2, 0. Vectors the plot type does not use keep
    // count 0 and so rank last.
    for (size_t r = 0; r < 3; ++r) {
        int32_t best = -1;
        for (int32_t k = 0; k < 3; ++k)
            if (!ranked[static_cast<size_t>(k)] &&
                (best < 0 || n[static_cast<size_t>(k)] > n[static_cast<size_t>(best)]))
                best = k;
        rank[r] = best;
        ranked[static_cast<size_t>(best)] = true;
    }
    int32_t nNoOfPlots = 0;
    const int32_t nRangeType = GetRangeType(nNoOfPlots, n[static_cast<size_t>(rank[0])],
                                            n[static_cast<size_t>(rank[1])], nNoOfMulti, nPlotType);
    if (auto* p = dynamic_cast<CSubView*>(pPane)) {
        p->m_nErrorCount = 0;
        p->m_nErrorMask = 0;
    }
    int32_t nMade = 0;
    int32_t nTried = 0;
    // From the second attempt on, plots are added, so one call's plots share the pane. Failed
    // attempts count as well, which is why nTried and nMade are separate.
    auto plotOne = [&] {
        const bool bAddThis = bSameType || nTried > 0;
        ++nTried;
        if (DoPlot(nPlotType, nSubView, bAddThis))
            ++nMade;
    };
    if (nRangeType == 1 || nRangeType == 2) {
        for (int32_t k = 0; k < nNoOfPlots; ++k) {
            // A vector with fewer members keeps the index it was last given. Ranges 1-3, 5 and 7-9
            // give the plots (1,5,7), (2,5,8) and (3,5,9).
            for (int32_t i = 0; i < nVectors; ++i)
                if (k < n[static_cast<size_t>(i)])
                    SetVectorIndex(i + 1, members[static_cast<size_t>(i)][static_cast<size_t>(k)]);
            plotOne();
        }
    } else if (nRangeType == 3) {
        // The two long ranges are crossed, with the higher vector position in the outer loop; a
        // third vector stays at its single member. Counts 3, 1, 2 make vector 3 the outer and
        // vector 1 the inner loop, six plots in all.
        const int32_t lo = std::min(rank[0], rank[1]), hi = std::max(rank[0], rank[1]);
        if (nVectors == 3)
            SetVectorIndex(rank[2] + 1, members[static_cast<size_t>(rank[2])].front());
        for (int32_t h : members[static_cast<size_t>(hi)]) {
            SetVectorIndex(hi + 1, h);
            for (int32_t l : members[static_cast<size_t>(lo)]) {
                SetVectorIndex(lo + 1, l);
                plotOne();
            }
        }
    }
    // CheckDonePlots gets the number of attempts, not of successes. When no plot was made the
    // result is 0, whatever it returned.
    const int32_t nDone = nTried > 0 ? CheckDonePlots(nTried, nSubView) : 0;
    if (nDone >= 1 && nMade > 0)
        pPane->AutoScale();
    return nMade > 0 ? nDone : 0;
}
