#pragma once
// Results made by the calculators for the viewer tests, and a pane that records what the viewer
// document asks of it.

#include "plotting/ViewerContext.h"
#include "plotting/ViewerInterfaces.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "store/UserDefs.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewer_test {

/// A PCA (3 components, or nPCs up to 5) of the autoscaled oliveoil data, samples G1 ... S6;
/// kept-out X variables and samples as given; with bTestSet validated by the test samples S3 to S6.
std::unique_ptr<CResData> MakeOliveOilPca(const std::string& sKeptX = "", const std::string& sKeptSams = "",
                                          bool bTestSet = false, int32_t nPCs = 3);
/// The same PCA (3 components, leverage correction) of a table that also holds the category
/// variable "Origin" (levels G, I, S; not analysed), which the result keeps as its levelled variable.
std::unique_ptr<CResData> MakeOliveOilPcaByOrigin();
/// A PCA (2 components) of a small table of 6 samples by 4 variables: the main window's tests'
/// result, whose last sample lies just beyond the last tick of the scores' first axis.
std::unique_ptr<CResData> MakeSmallPca();
/// A PCA (2 components) of a table of nSams samples by nVars variables (smooth curves of two
/// components): a result whose matrices of one value per cell are large blocks from 8 MB of cells.
std::unique_ptr<CResData> MakeLargePca(int32_t nSams, int32_t nVars);
/// A small PLS1 result (2 components, 4 X variables, 1 Y variable).
std::unique_ptr<CResData> MakePls1();
/// The same PLS1 validated by cross validation in 4 segments (samples 1 and 5, 2 and 6, ...) with
/// the uncertainty test on both components: the result holds the segments' rotated models and
/// the jack-knife variances and p-values of the coefficients.
std::unique_ptr<CResData> MakePls1JackKnifed();
/// A PLS2 of the same X with two Y variables (y1 following x1, y2 following x3), validated and
/// jack-knifed as the PLS1 above.
std::unique_ptr<CResData> MakePls2JackKnifed();
/// A PCR result of the same data.
std::unique_ptr<CResData> MakePcr();
/// A classification of the 16 oliveoil samples by PCA class models (2 components used, on the
/// autoscaled G, I and S samples, the first nModels of them), the models saved in `sDir`.
std::unique_ptr<CResData> MakeOliveOilClassification(const std::string& sDir, int32_t nModels = 2);
/// A new, initialised result object of a file type code, holding nothing (null for a code without a
/// result class).
std::unique_ptr<CResData> MakeEmptyResult(int32_t nFileTypeCode);
/// Registers the result classes with the store's factory.
void RegisterClasses();

/// Runs `fn` in a child process; its exit code (fn's answer: 0 for true).
int InChild(const std::function<bool()>& fn);
/// True when every named file can be opened for writing with nobody else admitted.
bool CanLockAll(const std::vector<std::string>& files);

/// Holds a file open, denying writers, in a child process while it lives (another program's hold).
class CHeldByChild {
public:
    explicit CHeldByChild(const std::string& sPath);
    ~CHeldByChild();
    CHeldByChild(const CHeldByChild&) = delete;
    CHeldByChild& operator=(const CHeldByChild&) = delete;
    /// Whether the child opened the file.
    bool IsHeld() const { return m_bHeld; }

private:
    int m_ready[2] = {-1, -1}, m_release[2] = {-1, -1};
    int m_pid = -1;
    bool m_bHeld = false;
};

/// A pane that records its calls and answers as the test sets.
class CFakePane : public IViewerPane {
public:
    void BindDocData(CDocData* p) override { m_pDocData = p; }
    void InitializePredefined() override { ++m_nInitPredefined; }
    bool DoPlot(int32_t nPlotType, bool bAdd, IViewerDocument& doc) override;
    void AutoScale() override { ++m_nAutoScale; }
    void CopyPlotsFrom(const IViewerPane& src) override;
    int32_t GetCurPlotType() const override { return m_nPlotType; }
    int32_t GetPlotID() const override { return m_nPlotID; }
    void SetPlotID(int32_t id) override { m_nPlotID = id; }
    int32_t GetNumPlots() const override { return static_cast<int32_t>(m_plots.size()); }
    CSelVector GetPlotSelVector(int32_t nPlot, int32_t nVecNo) const override;
    int32_t GetNumFailedPlots() const override { return m_nFailed; }
    int32_t GetFailReason() const override { return m_nReason; }
    CSubOpt& GetSubOpt() override { return m_opt; }
    std::array<int32_t, 3> GetAxisTypes() const override { return m_axes; }
    void SetAxisTypes(int32_t x, int32_t y, int32_t z) override { m_axes = {x, y, z}; }
    int32_t GetExtraValue() const override { return m_nExtra; }
    void SetExtraValue(int32_t n) override { m_nExtra = n; }
    std::array<float, 4> GetBiPlotValues() const override { return m_bi; }
    void SetBiPlotValues(const std::array<float, 4>& v) override { m_bi = v; }
    bool IsShowingLayout() const override { return m_bLayout; }
    SPaneMenuSetup GetMenuSetup() const override { return m_menu; }
    void SetMenuSetup(const SPaneMenuSetup& s) override { m_menu = s; }
    void SetInfluenceFlag(bool b) override { m_bInfluence = b; }

    /// One plot: its three selections.
    using Plot = std::array<CSelVector, 3>;
    /// One DoPlot call: plot type, add flag and the document's first two matrix codes then.
    struct SCall {
        int32_t type;
        bool add;
        int32_t code1, code2;
    };

    CDocData* m_pDocData = nullptr;
    int m_nInitPredefined = 0;
    int m_nAutoScale = 0;
    int32_t m_nPlotType = -1;
    int32_t m_nPlotID = 0;
    std::vector<Plot> m_plots;
    std::vector<SCall> m_calls;
    int32_t m_nFailed = 0;
    int32_t m_nReason = 0;
    CSubOpt m_opt;
    std::array<int32_t, 3> m_axes{0, 0, 0};
    int32_t m_nExtra = 0;
    std::array<float, 4> m_bi{};
    bool m_bLayout = true;
    SPaneMenuSetup m_menu;
    bool m_bInfluence = false;
};

/// The panes of every viewer document made while it lives are fake panes.
class FakePanes {
public:
    FakePanes();
    ~FakePanes();
    FakePanes(const FakePanes&) = delete;
    FakePanes& operator=(const FakePanes&) = delete;
    std::vector<CFakePane*> made;

private:
    std::function<std::unique_ptr<IViewerPane>()> m_old;
};

/// For its lifetime the current user is one who remembers plot settings, or one who does not.
class CPlotSettingsUser : public IViewerContext {
public:
    explicit CPlotSettingsUser(bool bRemember)
    {
        m_defs.Initialize();
        m_defs.SetVwRememberPlotSetting(bRemember);
        m_pOld = SetViewerContext(this);
    }
    ~CPlotSettingsUser() override { SetViewerContext(m_pOld); }
    CPlotSettingsUser(const CPlotSettingsUser&) = delete;
    CPlotSettingsUser& operator=(const CPlotSettingsUser&) = delete;
    CUserDefs* GetCurUserDefs() override { return &m_defs; }
    int32_t GetCurFileTypeCode() override { return 0; }

private:
    CUserDefs m_defs;
    IViewerContext* m_pOld = nullptr;
};

} // namespace viewer_test
