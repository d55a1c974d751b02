#pragma once
// The tables through which a result viewer reaches the code built above it: the plot-selection
// records of the predefined plot families, the builders of the Plot menu's plots, the default plot
// of each result class and the rebuild of a remembered pane. The libraries that hold them register
// their entries once at start-up; tests register fakes for a scope.
//
// A missing entry is no error: a family without a record is not re-initialised, a plot without a
// builder is reported and not made, a class without a default plot shows the first scores plot
// (CPreViewerDoc::MakeFirstPlot) and a remembered pane without a rebuild stays empty.

#include "plotting/VectorSpec.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPreViewerDoc;
class CResData;

/// The predefined plot families whose selection records a result viewer holds. Loadings and
/// LoadingWeights are two records of the same kind (the document puts them in mode 0 and 1).
enum class ESelRecord : int32_t {
    Statistics,
    Scores,
    Loadings,
    LoadingWeights,
    ErrorMeasures,
    Residuals,
    Leverage,
    SampleOutliers,
    PcaOverview,
    ScoresLoadings,
    McrOverview,
    PredMeas,
    Design,
    Effects,
    ResponseSurface,
    Anova,
    RegCoef,
    RegPred,
    RSOverview,
    Prediction,
    Classification,
    RegOutliers,
    RegOverview,
    ImportantVariables,
    Residuals3D,
    LoadingWeights3D,
    RegOverview3D,
    ImportantVariables3D,
    ScoresLoadingWeights,
    RegCoef3D,
};
inline constexpr int32_t NUM_SEL_RECORDS = static_cast<int32_t>(ESelRecord::RegCoef3D) + 1;

/// What a result viewer asks of a plot-selection record; the records derive from it.
class IPlotSelRecord {
public:
    virtual ~IPlotSelRecord() = default;
    /// Takes the limits and defaults of the selection from the result (named sName).
    virtual void ReInit(const std::string& sName, CResData* pResult) = 0;
    /// The page of the family's plot sheet confirmed last.
    virtual int32_t GetMode() const = 0;
    virtual void SetMode(int32_t nMode) = 0;
    /// Confirms the family's first page with its current choice, as a plot made without a window
    /// does, and hands out the vectors of that page's plot and its plot type; false for a family
    /// without such a page.
    virtual bool ConfirmDefault(std::vector<CVectorSpec>& aVectors, int32_t& nPlotType)
    {
        (void)aVectors;
        (void)nPlotType;
        return false;
    }
};

using SelRecordMaker = std::function<std::unique_ptr<IPlotSelRecord>()>;
/// Makes a plot for the Plot menu into the panes from nSubView and returns the plot format
/// (PV_SINGLE, PV_DOUBLE or PV_QUAD).
using PlotBuilder = std::function<int32_t(CPreViewerDoc& doc, int32_t nSubView, bool bAdd)>;
/// Makes the default plot of a result class into the pane the document prepared for it (with the
/// user's default line-plot and matrix-plot layouts): the family's page initialised from its
/// record, the record's taking of the page's choice and the builder. Returns the plot format.
using DefaultPlotMaker =
    std::function<int32_t(CPreViewerDoc& doc, int32_t nSubView, int32_t nLayout1V, int32_t nLayoutMat)>;

struct SStoredPane;
/// Rebuilds a remembered pane from its stored state (already read, range-tested and checked
/// against the result); true when a plot was made.
using PaneRestorer = std::function<bool(CPreViewerDoc& doc, int32_t nSubView, const SStoredPane& pane)>;

/// Result class of an entry that serves every class.
inline constexpr int32_t RC_ANY = -1;

// Each Register... returns the previous entry (empty when there was none); an empty function
// removes the entry.
SelRecordMaker RegisterSelRecord(ESelRecord eRecord, SelRecordMaker make);
PlotBuilder RegisterPlotBuilder(int32_t idPlot, int32_t nResultClass, PlotBuilder build);
DefaultPlotMaker RegisterDefaultPlot(int32_t nResultClass, DefaultPlotMaker make);
PaneRestorer RegisterPaneRestorer(int32_t idPlot, PaneRestorer restore);

/// A new record of the family, or null.
std::unique_ptr<IPlotSelRecord> MakeSelRecord(ESelRecord eRecord);
/// The builder of a plot for a result class (an entry of the class before one for RC_ANY), or null.
const PlotBuilder* FindPlotBuilder(int32_t idPlot, int32_t nResultClass);
const DefaultPlotMaker* FindDefaultPlot(int32_t nResultClass);
const PaneRestorer* FindPaneRestorer(int32_t idPlot);

/// Keeps a registration for its lifetime and puts the previous entry back (tests).
class CScopedRegistration {
public:
    explicit CScopedRegistration(std::function<void()> restore) : m_restore(std::move(restore)) {}
    ~CScopedRegistration()
    {
        if (m_restore)
            m_restore();
    }
    CScopedRegistration(CScopedRegistration&& o) noexcept : m_restore(std::move(o.m_restore))
    {
        o.m_restore = nullptr;
    }
    CScopedRegistration(const CScopedRegistration&) = delete;
    CScopedRegistration& operator=(const CScopedRegistration&) = delete;
    CScopedRegistration& operator=(CScopedRegistration&&) = delete;

private:
    std::function<void()> m_restore;
};

CScopedRegistration ScopedSelRecord(ESelRecord eRecord, SelRecordMaker make);
CScopedRegistration ScopedPlotBuilder(int32_t idPlot, int32_t nResultClass, PlotBuilder build);
CScopedRegistration ScopedDefaultPlot(int32_t nResultClass, DefaultPlotMaker make);
CScopedRegistration ScopedPaneRestorer(int32_t idPlot, PaneRestorer restore);

/// The stored plot state of one pane (directory "SUBVIEWn" of the viewer settings in the result's
/// defaults), as read back: every key starts from the value below for each pane, out-of-range
/// values are replaced as the restore's tests say.
struct SStoredPane {
    int32_t nSubView = 0;
    int32_t nPlotID = 0;
    int32_t nActiveView = 0;
    bool bCalibration = true;
    bool bValidation = false;
    bool bHotEllipse = false;
    bool bCorrLoadings = false;
    bool bShowStability = false;
    bool bShowPID = true;
    bool bShowPST = false;
    bool bNumerical = false;
    /// For a variance or RMSE pane the variables of all its curves, 0 the total among them (stored
    /// as "Curves", with the first curve's alone as "Vector1").
    std::string sVector1 = "1";
    std::string sVector2 = "2";
    std::string sVector3 = "4";
    int32_t nVariance = 1;
    int32_t nResidual = 1;
    bool bXVars = true;
    bool bYVars = false;
    int32_t nXVar1 = 0;
    int32_t nXVar2 = 0;
    int32_t nYVar = 1;
    int32_t nXVar = 1;
    int32_t nSampleIndex = 1;
    bool bSGEnable = false;
    bool bSGEnableColor = false;
    int32_t nSGMarkerOpt = 0;
    int32_t nVertPC = 1;
    int32_t nHoriPC = 1;
    int32_t nSGColor = 5;
    int32_t nSGSymbol = 10;
    int32_t nSGGroupBy = 5;
    int32_t nSGMarkerLayout = 6;
    int32_t nSGGroupVarType = 0;
    int32_t nSGGroupSeqNo = 0;
    int32_t nSGMarkerVarType = 0;
    int32_t nSGMarkerSeqNo = 0;
    int32_t nMarkerLayout = 1;
    int32_t nPlotLayout = 3;
    bool bUseBWMatrix = true;

    // What the document derives for the rebuild (the rows that set the record's vectors directly).
    /// The record's mode (-1: the row sets none) and plot format value.
    int32_t nRecordMode = -1;
    int32_t nPlotFormat = 0;
    /// The vectors of a direct row; nVectors of them are set.
    std::array<CVectorSel, 4> aVectors{};
    int32_t nVectors = 0;
};
