#pragma once
// The shared half of every predefined plot: a pane gets its plot ID and source options
// (UpdateDefaultSubOpt), the vector specifications become the document's current selection and one
// plot per member of the first vector's index range (DoPrePlot), and each plot request is expanded
// into its source variants (X and Y variables, calibration and validation, explained or residual
// variance, Y or studentized residuals) before it reaches the pane. The frame works on a host: the
// result viewer (DocHost.h) or a test's fake.

#include "plotting/VectorSpec.h"
#include "predefplots/PredefDoc.h"

#include <array>
#include <cstdint>
#include <string>

class CDocData;
class CSubOpt;
class IViewerDocument;
class IViewerPane;

/// The matrix look-ups a source variant converts its vectors with.
enum class EConv { XVar, YVar, XVar3D, Cal, Val, ExpVar, ResVar, YRes, StudRes };

/// The frame's own state of one viewer: it lives as long as the viewer.
struct SFrameState {
    std::array<bool, 7> abLoadingWeights{};
    std::array<bool, 7> abPriX{}, abSecX{};
    int32_t nPendingXVarMode = 0;
    SThreeWaySel threeWay;
    int32_t nPlotsDone = 0;
    /// The result the state belongs to (a viewer made again at the same address starts afresh).
    const void* pResult = nullptr;
};

class IFrameHost {
public:
    virtual ~IFrameHost() = default;
    /// Pane n, null outside the viewer's panes.
    virtual IViewerPane* Pane(int32_t n) const = 0;
    virtual IViewerDocument& Doc() = 0;
    virtual CDocData& Data() = 0;
    virtual CSubOpt& DocOpt() = 0;
    virtual SResultFacts Facts() const = 0;
    virtual IPlotSelRecord* Record(ESelRecord e) const = 0;
    virtual SFrameState& State() = 0;
    /// One matrix look-up; false when the vector has no counterpart of that kind.
    virtual bool Convert(EConv e, CVectorSpec& spec, bool* pbChanged, bool bLoadingWeights,
                         int32_t nMode) = 0;
    /// Hands the document's current selection to the pane as one plot of a plot type.
    virtual void PanePlot(int32_t nPane, int32_t nPlotType, bool bAdd) = 0;
    /// Whether the pane can show its plot for this result (it tells the user when not).
    virtual bool IsPlotPossible(int32_t nPane) = 0;
    virtual int32_t CheckDonePlots(int32_t nPlots, int32_t nPane) = 0;
    virtual void RemoveAllPlots(int32_t nPane) = 0;
    virtual void SetupViewMenu(int32_t nPane) = 0;
    /// The options a pane without a plot starts from (the user's defaults of line plots).
    virtual void StartOptions(CSubOpt& opt) = 0;
    /// The "PlotDlg" item of the result's viewer settings (true when missing).
    virtual bool ReadPlotDlg() = 0;
    /// The Source commands of the pane for its plot ID.
    virtual void SetAvailability(int32_t nPane, int32_t idPlot) = 0;
    /// The overlays the pane's options ask for after a plot (ellipse, correlation loadings,
    /// segments, numerical view).
    virtual void PostProcess(int32_t nPane, int32_t idPlot) = 0;
    virtual void DoBiPlot(int32_t nPane, const std::array<CVectorSpec, 2>& scores,
                          const std::array<CVectorSpec, 2>& loadings) = 0;
    virtual void Notify(const std::string& sText) = 0;
    /// Prepares and computes the response surface of the next matrix plot (none by default).
    virtual void SetupParametersRS(bool /*bOverview*/) {}
    virtual bool MakeResponseSurface2D() { return false; }
    /// Gives a pane that holds a plot another layout of its plot type.
    virtual void SetPaneLayout(int32_t /*nPane*/, int32_t /*nLayout*/) {}
};

class CPlotFrame : public IPredefDoc {
public:
    explicit CPlotFrame(IFrameHost& host) : m_Host(host) {}

    void UpdateDefaultSubOpt(int32_t nSubView, int32_t idPlot, int32_t c, int32_t x, int32_t v,
                             int32_t r) override;
    void DoPrePlot(int32_t nPlotType, const CVectorSpec* pVectors, int32_t nVectors, int32_t nSubView,
                   bool bAdd, bool bCheck = true) override;
    void DoBiPlot(int32_t nSubView, const std::array<CVectorSpec, 2>& scores,
                  const std::array<CVectorSpec, 2>& loadings) override;
    void AutoScale(int32_t nSubView) override;
    void ClearPane(int32_t nSubView) override;
    void ResetPlotsDone() override { m_Host.State().nPlotsDone = 0; }
    int32_t CheckPlotsDone(int32_t nSubView) override;

    void SetLoadingWeights(int32_t nSubView, bool b) override;
    bool GetLoadingWeights(int32_t nSubView) const override;
    void SetXVarFlags(int32_t nSubView, bool bPrimary, bool bSecondary) override;
    void SetNumComp(int32_t nSubView, int32_t n) override;

    CSubOpt& DocOpt() override;
    SResultFacts Facts() const override { return m_Host.Facts(); }
    IPlotSelRecord* Record(ESelRecord e) const override { return m_Host.Record(e); }
    void SetPendingXVarMode(int32_t n) override { m_Host.State().nPendingXVarMode = n; }
    void SetThreeWaySel(const SThreeWaySel& sel) override { m_Host.State().threeWay = sel; }
    SThreeWaySel GetThreeWaySel() const override { return m_Host.State().threeWay; }
    void SetTableChoice(int32_t nResponse, int32_t nComponent) override;
    void Notify(const std::string& sText) override { m_Host.Notify(sText); }
    SPlotChoices GetChoices() const override;
    void SetChoices(const SPlotChoices& c) override;
    void SetupParametersRS(bool bOverview) override { m_Host.SetupParametersRS(bOverview); }
    bool MakeResponseSurface2D() override { return m_Host.MakeResponseSurface2D(); }
    void PlotMatrix(int32_t nSubView, bool bAdd, int32_t nLayout = 0) override;

    /// The per-pane plot operation: the X, Y and three-way weights variants of one request.
    void DoPlot(int32_t nPlotType, int32_t nSubView, bool bAdd);
    /// Its second level: calibration and validation, variance and residual conversions.
    void DoSourcePlot(int32_t nPlotType, int32_t nSubView, bool bAdd);

private:
    /// Converts the first n vectors of a working copy; false when one has no counterpart.
    bool ConvertAll(std::array<CVectorSpec, 3>& v, int32_t n, EConv e, bool* pbChanged, bool bLW,
                    int32_t nMode);
    /// Variance then residual conversion of the pane's options.
    bool ConvertSource(std::array<CVectorSpec, 3>& v, int32_t n, int32_t nSubView, bool* pbChanged);
    /// Makes the working copy the current selection and hands it to the pane.
    void PlotVariant(const std::array<CVectorSpec, 3>& v, int32_t n, int32_t nPlotType, int32_t nSubView,
                     bool bAdd);
    std::array<CVectorSpec, 3> CurrentSpecs() const;

    IFrameHost& m_Host;
    int32_t m_nVectors = 1;
};
