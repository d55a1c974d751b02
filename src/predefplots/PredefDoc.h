#pragma once
// What the builders of the predefined plots ask of a result viewer: give a pane its plot ID and
// source options, plot vector specifications into it, and set the few pane and document flags the
// builders own. The plot frame (PlotFrame.h) implements it over a real viewer; tests record it.

#include "plotting/VectorSpec.h"
#include "sets/Set.h"
#include "viewer/PlotDispatch.h"

#include <array>
#include <cstdint>
#include <string>

class CSubOpt;

/// What the frame and the builders read of the result behind a viewer.
struct SResultFacts {
    /// Result kind: 0 statistics, 1 PCA, 2 PCR, 3 PLS1/PLS2, 4 MLR, 5/6 effects, 7 response
    /// surface, 8 prediction, 9 classification, 10 three-way PLS, 11 three-way prediction, 12 MCR.
    int32_t nKind = -1;
    int32_t nFTC = 0;
    bool bXAllowed = false, bYAllowed = false;
    bool bHasValidation = false;
    bool bHasComponents = false;
    int32_t nNoOfY = 0;
    int32_t nNumXVar = 0;
    /// Prediction results: whether Y reference values were kept.
    bool bHasYRef = false;
};

/// The three-way variable selection handed to the plot data.
struct SThreeWaySel {
    int32_t nPriXVar = 0, nSecXVar = 0;
    bool bUseSets = false;
    CSet priSet, secSet;
    int32_t nFurther = 0;
};

/// The choices of the plot data that the table plots and the design-effect graphs read.
struct SPlotChoices {
    int32_t nXVar = 0;     ///< the selected design variable or X term (from 1)
    int32_t nResponse = 0; ///< the selected response (from 1)
    int32_t nMethod = 0;   ///< the significance-testing method
    std::string sRefSamples;
    std::string sGroupText; ///< the statistics group label of the identification line
    int32_t nDesignVar1 = 0, nDesignVar2 = 0;
    bool bInteraction = false;     ///< the interaction graph's two variables are given
    bool bResponseSurface = false; ///< the next matrix plot is the response surface
};

class IPredefDoc {
public:
    virtual ~IPredefDoc() = default;

    /// Gives pane nSubView plot ID idPlot and its source options from the four modes: c
    /// calibration/validation (0 the document's, 1 cal, 2 val, 3 both), x X/Y (0 the document's,
    /// 1 X, 2 Y, 3 both), v variance (0 explained, 1 the pane's, 2 residual), r residuals (0 the
    /// document's, 1 Y-residuals, 2 studentized).
    virtual void UpdateDefaultSubOpt(int32_t nSubView, int32_t idPlot, int32_t c, int32_t x, int32_t v,
                                     int32_t r) = 0;
    /// Plots nVectors specifications (as many as the plot type takes; none for the table types)
    /// into the pane, one plot per member of the first vector's index range.
    virtual void DoPrePlot(int32_t nPlotType, const CVectorSpec* pVectors, int32_t nVectors, int32_t nSubView,
                           bool bAdd, bool bCheck = true) = 0;
    virtual void DoBiPlot(int32_t nSubView, const std::array<CVectorSpec, 2>& scores,
                          const std::array<CVectorSpec, 2>& loadings) = 0;
    virtual void AutoScale(int32_t nSubView) = 0;
    /// Removes the pane's plots and rebuilds the View menu for it.
    virtual void ClearPane(int32_t nSubView) = 0;
    /// Plots made since the last reset, and the failure check of a pane (the plots that did not fail).
    virtual void ResetPlotsDone() = 0;
    virtual int32_t CheckPlotsDone(int32_t nSubView) = 0;

    // --- pane flags ---
    virtual void SetLoadingWeights(int32_t nSubView, bool b) = 0;
    virtual bool GetLoadingWeights(int32_t nSubView) const = 0;
    virtual void SetXVarFlags(int32_t nSubView, bool bPrimary, bool bSecondary) = 0;
    virtual void SetNumComp(int32_t nSubView, int32_t n) = 0;

    // --- document state ---
    virtual CSubOpt& DocOpt() = 0;
    virtual SResultFacts Facts() const = 0;
    virtual IPlotSelRecord* Record(ESelRecord e) const = 0;
    virtual void SetPendingXVarMode(int32_t n) = 0;
    virtual void SetThreeWaySel(const SThreeWaySel& sel) = 0;
    virtual SThreeWaySel GetThreeWaySel() const = 0;
    /// The response and component the table plots show.
    virtual void SetTableChoice(int32_t nResponse, int32_t nComponent) = 0;
    /// A notice to the user (a request that cannot be plotted).
    virtual void Notify(const std::string& sText) = 0;

    // --- designed experiments and statistics ---
    virtual SPlotChoices GetChoices() const = 0;
    virtual void SetChoices(const SPlotChoices& c) = 0;
    /// Prepares the response-surface computation (bOverview: for the overview's panes).
    virtual void SetupParametersRS(bool bOverview) = 0;
    /// Computes the two-dimensional surface that the next matrix plot with plot ID 53 shows; false
    /// when there is none to show (the user has been told why).
    virtual bool MakeResponseSurface2D() = 0;
    /// Plots the pane's matrix plot from the document (the response surface) without vectors, in
    /// the given matrix layout (0: the user's default).
    virtual void PlotMatrix(int32_t nSubView, bool bAdd, int32_t nLayout = 0) = 0;
};

/// The record of a family as its class, or null.
template <class T>
T* RecordAs(const IPredefDoc& doc, ESelRecord e)
{
    return dynamic_cast<T*>(doc.Record(e));
}
