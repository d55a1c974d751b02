#pragma once
// The plot frame's host over a result viewer document, and the registration of the predefined
// plot builders and the default plots with the viewer's dispatch tables.

#include "predefplots/PlotFrame.h"

#include <vector>

class CPreViewerDoc;

class CDocHost : public IFrameHost {
public:
    explicit CDocHost(CPreViewerDoc& doc) : m_Doc(doc) {}

    IViewerPane* Pane(int32_t n) const override;
    IViewerDocument& Doc() override;
    CDocData& Data() override;
    CSubOpt& DocOpt() override;
    SResultFacts Facts() const override;
    IPlotSelRecord* Record(ESelRecord e) const override;
    SFrameState& State() override;
    bool Convert(EConv e, CVectorSpec& spec, bool* pbChanged, bool bLoadingWeights, int32_t nMode) override;
    /// The pane's new layout takes its source options from the user's defaults: the pane's own
    /// go there for the time of the plot, and the user's are put back afterwards.
    void PanePlot(int32_t nPane, int32_t nPlotType, bool bAdd) override;
    bool IsPlotPossible(int32_t nPane) override;
    int32_t CheckDonePlots(int32_t nPlots, int32_t nPane) override;
    void RemoveAllPlots(int32_t nPane) override;
    void SetupViewMenu(int32_t nPane) override;
    void StartOptions(CSubOpt& opt) override;
    bool ReadPlotDlg() override;
    void SetAvailability(int32_t nPane, int32_t idPlot) override;
    void PostProcess(int32_t nPane, int32_t idPlot) override;
    void DoBiPlot(int32_t nPane, const std::array<CVectorSpec, 2>& scores,
                  const std::array<CVectorSpec, 2>& loadings) override;
    void Notify(const std::string& sText) override;
    /// The response-surface record's choices handed to the viewer.
    void SetupParametersRS(bool bOverview) override;
    bool MakeResponseSurface2D() override;
    void SetPaneLayout(int32_t nPane, int32_t nLayout) override;

    /// The frame state of a viewer (made on first use, dropped by ForgetFrameState).
    static SFrameState& StateOf(const CPreViewerDoc& doc);
    static void ForgetFrameState(const CPreViewerDoc& doc);

private:
    CPreViewerDoc& m_Doc;
};

/// Registers the builders of plot numbers 1 to 29 (but 10 and 11), the default plots (PCA: the PCA
/// overview; PCR, PLS1, PLS2: the regression overview; classification: its plot) and the rebuild
/// of remembered panes with the viewer's dispatch; calling it again does no harm.
void RegisterPredefinedPlots();
/// The same registrations for a scope (tests); the previous entries come back afterwards.
std::vector<CScopedRegistration> ScopedPredefinedPlots();
