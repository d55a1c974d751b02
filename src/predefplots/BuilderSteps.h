#pragma once
// What the two-way (Builders.cpp) and three-way (Builders3D.cpp) builders share: the plot step
// with its default sub-options, the vector picks, the pane-count checks, the record look-up and
// the residual plots both dimensions offer. Only those two files include it.

#include "base/Assert.h"
#include "plotting/PlotTypes.h"
#include "predefplots/PredefDoc.h"
#include "sets/Set.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

#include <array>
#include <vector>

namespace builder {

using Pair = std::array<CVectorSpec, 2>;

/// The default sub-options of a plot: components, X mode, variables and rows.
struct SOpts {
    int32_t c, x, v, r;
};

inline void Plot(IPredefDoc& d, int32_t nPane, int32_t id, SOpts o, int32_t nType, std::vector<CVectorSpec> v,
                 bool bAdd)
{
    d.UpdateDefaultSubOpt(nPane, id, o.c, o.x, o.v, o.r);
    d.DoPrePlot(nType, v.empty() ? nullptr : v.data(), static_cast<int32_t>(v.size()), nPane, bAdd, true);
}

template <size_t N>
std::vector<CVectorSpec> PairAt(const std::array<CVectorSpec, N>& a, size_t i)
{
    return {a[2 * i], a[2 * i + 1]};
}

template <size_t N>
std::vector<CVectorSpec> First(const std::array<CVectorSpec, N>& a, int32_t n)
{
    std::vector<CVectorSpec> v;
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < N; ++i)
        v.push_back(a[static_cast<size_t>(i)]);
    return v;
}

inline bool Halves(int32_t nSubView, const char* sTag)
{
    return VCHECK_EXPR(nSubView > 0 && nSubView < 3, "nSubView > 0 && nSubView < 3", sTag);
}

inline bool Quarters(int32_t nSubView, const char* sTag)
{
    return VCHECK_EXPR(nSubView > 2 && nSubView < 7, "nSubView > 2 && nSubView < 7", sTag);
}

template <class T>
T* Need(IPredefDoc& d, ESelRecord e, const char* sTag)
{
    T* p = RecordAs<T>(d, e);
    VCHECK_EXPR(p != nullptr, "pRecord != NULL", sTag);
    return p;
}

inline void Report(const char* sTag)
{
    VCHECK_EXPR(false, "FALSE", sTag);
}

/// Sets the first index of each specification to the smallest member of its index range.
inline void FirstIndexes(Pair& p)
{
    for (CVectorSpec& s : p)
        s.nIndex1 = CSet(s.sIndexRange1).GetMin();
}

/// The plot type of a coefficients record: line or matrix; any other is reported and drawn as lines.
inline int32_t CoefficientPlotType(int32_t nType)
{
    if (nType != PT_1V && nType != PT_MAT) {
        Report("CPreViewerDoc::DoPlotRegressionCoefficients");
        return PT_1V;
    }
    return nType;
}

/// The residual plots of a two-way or three-way residuals record: the general plots, the
/// influence plot and the two double forms. `xResiduals(bX, R)` draws general plot 5 (the X or Y
/// residuals per sample), the one the dimensions draw differently. Returns the plot format.
template <class Record, class XResiduals>
int32_t ResidualPlots(IPredefDoc& d, Record& r, int32_t nSubView, bool bAdd, XResiduals xResiduals)
{
    const CSubOpt& opt = d.DocOpt();
    const CVectorSpec R = opt.Get_nResiduals() == 2 ? r.GetStudentResSpec() : r.GetFiySpec();
    const bool bX = opt.Get_bXVariables(), bY = opt.Get_bYVariables(), bCal = opt.Get_bCalibration();
    const auto influence = [&](int32_t nPane) {
        if (bX && bY)
            Plot(d, nPane, 24, {1, 3, 2, 0}, PT_3V,
                 {r.GetHiSpec(), r.GetResXCalSampSpec(), r.GetResYCalSampSpec()}, bAdd);
        else if (bX)
            Plot(d, nPane, 22, {1, 1, 2, 0}, PT_2V, {r.GetHiSpec(), r.GetResXCalSampSpec()}, bAdd);
        else
            Plot(d, nPane, 23, {1, 2, 2, 0}, PT_2V, {r.GetHiSpec(), r.GetResYCalSampSpec()}, bAdd);
    };
    switch (r.GetMode()) {
    case 0:
        switch (r.GetGenPlot()) {
        case 0:
            Plot(d, nSubView, 27, {0, 2, 0, 0}, PT_2V, {r.GetYPredCalSpec(), R}, bAdd);
            break;
        case 1:
            Plot(d, nSubView, 29, {0, 0, 0, 0}, PT_CND, {R}, false);
            break;
        case 2:
            Plot(d, nSubView, 28, {0, 0, 0, 0}, PT_2V, {r.GetTaiSpec(), R}, bAdd);
            break;
        case 3:
            influence(nSubView);
            break;
        case 4:
            if (bX)
                Plot(d, nSubView, 25, {0, 1, 1, 0}, PT_1V,
                     {bCal ? r.GetResXCalSampSpec() : r.GetResXValSampSpec()}, bAdd);
            else
                Plot(d, nSubView, 26, {0, 2, 1, 0}, PT_1V,
                     {bCal ? r.GetResYCalSampSpec() : r.GetResYValSampSpec()}, bAdd);
            break;
        case 5:
            xResiduals(bX, R);
            break;
        case 6:
            Plot(d, nSubView, bX ? 18 : 19, {0, 0, 0, 0}, PT_1V, {bX ? r.GetEixSpec() : R}, bAdd);
            break;
        case 7:
            Plot(d, nSubView, bX ? 20 : 21, {0, 0, 0, 0}, PT_MAT, {bX ? r.GetEixSpec() : R}, false);
            break;
        default:
            Report("CPreViewerDoc::DoPlotResiduals 1");
            break;
        }
        return PV_SINGLE;
    case 1:
        Halves(nSubView, "CPreViewerDoc::DoPlotResiduals 2");
        influence(1);
        Plot(d, 2, 27, {0, 2, 0, 0}, PT_2V, {r.GetYPredCalSpec(), R}, bAdd);
        return PV_DOUBLE;
    case 2:
        Halves(nSubView, "CPreViewerDoc::DoPlotResiduals 3");
        Plot(d, 1, 29, {0, 0, 0, 0}, PT_CND, {R}, false);
        Plot(d, 2, 28, {0, 0, 0, 0}, PT_2V, {r.GetTaiSpec(), R}, bAdd);
        return PV_DOUBLE;
    default:
        Report("CPreViewerDoc::DoPlotResiduals 4");
        return PV_SINGLE;
    }
}

} // namespace builder
