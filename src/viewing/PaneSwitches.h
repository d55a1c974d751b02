#pragma once
// The overlay switches (plot identification, statistics, outlier limits, trend lines, Hotelling
// ellipse, stability plot, uncertainty limits, correlation loadings) and the source switches of
// the result viewer (calibration and validation, X- and Y-variables, primary and secondary
// X-variables, variance and residuals): their enabling and check marks as pure rules over a small
// state, and what each does to the pane and to the user's defaults. The pane is reached through
// ISwitchPane, so that the rules run over fakes as well as over CSubView.

#include <array>
#include <cstddef>
#include <cstdint>

class CSubOpt;
class CSubView;
class CViewerDefs;

/// The program-wide viewer state that lives as long as the program and is never saved: the
/// correlation-loadings flag of each pane position and the key-step flag. The application core
/// owns one and hands it to the views.
class CViewerSession {
public:
    bool CorrLoadings(int32_t nPos) const { return nPos >= 0 && nPos < 7 && m_abCorr[std::size_t(nPos)]; }
    /// A position outside 0 to 6 writes nothing.
    void SetCorrLoadings(int32_t nPos, bool b)
    {
        if (nPos >= 0 && nPos < 7)
            m_abCorr[std::size_t(nPos)] = b;
    }
    /// The Loadings command of the Plot menu forgets every position.
    void ForgetCorrLoadings() { m_abCorr.fill(false); }
    bool m_bKeyStep = false;

private:
    std::array<bool, 7> m_abCorr{};
};

/// The pane's extra contents that are flags of the pane.
enum class EPaneFlag { HotEllipse, JKSegments, JKLimits, CorrLoadings };
/// The plots a source command adds or removes.
enum class ESource { Calibration, Validation, XVars, YVars };

/// What the switches read and change of a pane.
class ISwitchPane {
public:
    virtual ~ISwitchPane() = default;
    virtual bool HasPlot() const = 0;
    virtual bool IsGraphical() const = 0;
    virtual int32_t PlotType() const = 0;
    virtual int32_t PlotID() const = 0;
    virtual CSubOpt& Options() = 0;
    virtual bool IsAllowed(int32_t nCode) = 0;
    virtual bool AllowRegressionLine() const = 0;
    virtual bool AllowTargetLine() const = 0;
    virtual bool Allows(EPaneFlag e) const = 0;
    virtual bool GetFlag(EPaneFlag e) const = 0;
    virtual void SetFlag(EPaneFlag e, bool b) = 0;
    /// Rebuilds the content of a flag after it changed.
    virtual void Rebuild(EPaneFlag e) = 0;
    virtual void AddPlots(ESource e) = 0;
    /// X-variables: 0 all, 1 primary, 2 secondary.
    virtual void RemovePlots(ESource e, int32_t nWhich) = 0;
    virtual void ToggleXYPlots(bool bToX, bool bThreeWay) = 0;
    virtual void SetVariancePlots(int32_t n) = 0;
    virtual void SetResidualPlots(int32_t n) = 0;
    /// Primary (P1) and secondary (P2) X plots present.
    virtual bool GetP(int32_t n) const = 0;
    virtual void SetP(int32_t n, bool b) = 0;
    virtual void SetSecondaryXFlag() {}
    /// The header for the current sources; contents changed and numerical table rebuilt.
    virtual void SetupPlotHeader() = 0;
    virtual void ContentsChanged() = 0;
    virtual void UpdateSiblings(int32_t nKind) = 0;
    /// The current plot's component index of its first vector (0: none).
    virtual int32_t ComponentIndex() const = 0;
    /// The result's validation method (0 none, 1 leverage, 2 test set, 3 cross validation).
    virtual int32_t ValidationMethod() const = 0;
    /// The matrix code of plotted vector k (1 or 2).
    virtual int32_t VectorMatrix(int32_t k) const = 0;
};

/// The document's side of the switches.
struct SSwitchDoc {
    bool bResultViewer = false;
    int32_t nFTC = 0;
    bool* pbCalShown = nullptr;
    bool* pbValShown = nullptr;
    /// The view's permission for studentized residuals.
    bool bStudentizedPermit = true;
};

/// The state the update rules read.
struct SSwitchState {
    bool bHasPlot = false, bGraphical = false;
    int32_t nPlotType = -1, nPlotID = 0, nFTC = 0, nValidation = 0, nComponent = 1;
    bool bResultViewer = false;
    bool bShowPlotID = false, bShowPlotStat = false, bOutlierLimits = false, bRegressionLine = false,
         bTargetLine = false;
    bool bRegressionTest = false, bTargetTest = false;
    std::array<bool, 4> allows{}, flags{};
    bool bCalibration = false, bValidation = false, bXVars = false, bYVars = false, bP1 = false, bP2 = false;
    int32_t nXVarMode = 0, nVariance = 1, nResiduals = 1;
    bool bStudentizedPermit = true;
    /// Allowed codes 24 to 31 and 41.
    std::array<bool, 42> allowed{};
};
SSwitchState SwitchStateOf(ISwitchPane& pane, const SSwitchDoc& doc);

/// How an update handler leaves a menu item.
struct SSwitchUI {
    bool bEnabled = false;
    bool bMarked = false;
    /// The rule left the item's enabled state as it was (it is then as enabled as `bEnabled`).
    bool bUnchanged = false;
};
/// The update rule of a switch command (42510 ... 42534), given the item's enabled state before.
SSwitchUI SwitchUI(int32_t nId, const SSwitchState& s, bool bWasEnabled = true);
/// Whether an id is one of the switch commands.
bool IsSwitchCommand(int32_t nId);
/// Check mark (toggle) or radio mark (alternatives) of a switch command's item.
bool IsRadioSwitch(int32_t nId, const SSwitchState& s);

/// Runs a switch command on a pane. nActivePos is the frame's active pane position (for the
/// correlation-loadings flag); pSession may be null. False when the command did nothing (a
/// failed check returns early).
bool RunSwitchCommand(int32_t nId, ISwitchPane& pane, SSwitchDoc& doc, CViewerDefs& defs,
                      CViewerSession* pSession, int32_t nActivePos);
/// After loadings plots were rebuilt without their dialog: the positions whose flag is set show
/// correlation loadings again (pane(k) gives the pane of position k or null).
template <class PaneOf>
void ReapplyCorrLoadings(const CViewerSession& session, PaneOf paneOf)
{
    for (int32_t k = 0; k < 7; ++k)
        if (session.CorrLoadings(k))
            if (ISwitchPane* p = paneOf(k); p && p->HasPlot() && p->Allows(EPaneFlag::CorrLoadings) &&
                                            !p->GetFlag(EPaneFlag::CorrLoadings)) {
                p->SetFlag(EPaneFlag::CorrLoadings, true);
                p->Rebuild(EPaneFlag::CorrLoadings);
            }
}

/// A CSubView seen by the switches.
class CSubViewSwitchPane : public ISwitchPane {
public:
    explicit CSubViewSwitchPane(CSubView& pane) : m_Pane(pane) {}
    bool HasPlot() const override;
    bool IsGraphical() const override;
    int32_t PlotType() const override;
    int32_t PlotID() const override;
    CSubOpt& Options() override;
    bool IsAllowed(int32_t nCode) override;
    bool AllowRegressionLine() const override;
    bool AllowTargetLine() const override;
    bool Allows(EPaneFlag e) const override;
    bool GetFlag(EPaneFlag e) const override;
    void SetFlag(EPaneFlag e, bool b) override;
    void Rebuild(EPaneFlag e) override;
    void AddPlots(ESource e) override;
    void RemovePlots(ESource e, int32_t nWhich) override;
    void ToggleXYPlots(bool bToX, bool bThreeWay) override;
    void SetVariancePlots(int32_t n) override;
    void SetResidualPlots(int32_t n) override;
    bool GetP(int32_t n) const override;
    void SetP(int32_t n, bool b) override;
    void SetupPlotHeader() override;
    void ContentsChanged() override;
    void UpdateSiblings(int32_t nKind) override;
    int32_t ComponentIndex() const override;
    int32_t ValidationMethod() const override;
    int32_t VectorMatrix(int32_t k) const override;

private:
    CSubView& m_Pane;
};
