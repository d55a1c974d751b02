#pragma once
// One plot pane of a viewer document: its plots (owned), its graphic layout and optional numeric
// layout, its options and allowed commands, the axis ranges with zoom, titles, sample groups and
// marker names, companion plots and the browser list of drawn points. The data that layouts read
// is the state record (plotting/SubViewState.h); plots and layouts are made through the tables of
// plotting/PaneFactories.h. Stored with the viewer document through the archive.

#include "numeric/FloatArray.h"
#include "platform/Object.h"
#include "plotting/AllowedCommands.h"
#include "plotting/DrawObjects.h"
#include "plotting/Layout.h"
#include "plotting/SubViewState.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerInterfaces.h"
#include "store/SubOpt.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CDocData;
class CMatrixLookUp;
class CPlot;
class CPlotVector;
class CSet;
class CVectorSpec;

/// Draw states of a pane.
inline constexpr int32_t SV_DRAW_NONE = 0, SV_DRAW_READY = 4;

/// The text shown when a plot type or layout has no implementation yet.
inline constexpr const char* kNotImplementedText = "Not Implemented";

class CSubView : public plat::CObject, public ILayoutPane, public IViewerPane {
    DECLARE_SERIAL(CSubView)

public:
    CSubView();
    ~CSubView() override;
    /// The main screen's horizontal pixels per inch (0: no screen); new panes take a tenth of it as
    /// their pick tolerance, 8 without a screen.
    static void SetScreenPpiX(int32_t nPpiX);
    CSubView(const CSubView&) = delete;
    /// Copies the source pane's plots, layout, options, titles and flags (draw state 0 after).
    CSubView& operator=(const CSubView& src);

    // --- stored image ---
    /// The archive-only form stores and loads without document data (then no sample groups).
    void Serialize(plat::CArchive& ar) override;
    /// Stores, or loads into a new pane and swaps it in only when the whole image was read; a
    /// damaged image throws CArchiveException and leaves this pane as it was.
    void Serialize(plat::CArchive& ar, CDocData* pDocData);
    void RemoveAllPlots();
    void SetDocData(CDocData* pDocData) { m_pDocData = pDocData; }
    CDocData* GetDocData() const { return m_pDocData; }
    int32_t GetDrawState() const { return (m_pPlotLayout && m_pCurPlot) ? m_nDrawState : 0; }
    /// Draws the pane's shown layout on a surface of its own size (screen or printer); false when
    /// there is nothing to draw or the drawing failed or was stopped.
    bool Draw(IPlotSurface& surface, bool bPrinter = false);
    /// Outcome of drawing the shown layout through a drawing context.
    enum class EDrawResult { Done, Stopped, Failed };
    /// Draws the shown layout through dc (its surface, origin and output device chosen by the
    /// caller), whatever the draw state; pView and pTimer go to the layout. Failed when there is
    /// no layout or the layout failed (it has told the user why); Stopped after Esc.
    EDrawResult DrawThrough(CUserDC& dc, void* pView = nullptr, int32_t* pTimer = nullptr);
    /// The extents of the texts the pane's drawings measured (labels, scales, titles), kept for the
    /// next drawing on a surface of the same kind.
    const CTextExtentCache& TextExtents() const { return m_TextExtents; }
    /// Forgets the texts' extents measured so far (as a new plot starts without them).
    void ForgetTextExtents() { m_TextExtents.Clear(); }

    // --- plot and layout creation ---
    bool DoPlot(int32_t nPlotType, bool bAdd, IViewerDocument& doc) override;
    bool RedoPlot();
    /// Plot number -1: the next one.
    bool CreatePlot(int32_t nPlotNo);
    /// A new plot of P's type read from the current vector selections, or null.
    CPlot* CreatePlot(const CPlot* pPlot);
    static CPlot* NewPlot(int32_t nPlotType);
    static CPlot* DuplicatePlot(const CPlot* pPlot);
    /// Whether a layout is registered for the layout a new plot of the type would get.
    bool HasDefaultLayout(int32_t nPlotType) const;
    /// bKeepOwnMarkers: a result's remembered settings leave the pane its own marker and grouping
    /// options (a restored pane, or one plotted again with its plot type).
    void CreateLayout(bool bKeepOwnMarkers = true);
    std::unique_ptr<CLayout> NewLayout(int32_t nPlotType);
    void ChangeLayout();
    void RecreateNumLayout();
    void InitializePredefined() override;
    bool CheckResidualsSaved();
    void AdjustSampleGrouping();
    void CalculateMinMax();
    void CalcMinMax(const CPlot* pPlot, float afMin[3], float afMax[3]);
    /// Widens the ranges to the significance limit lines of the plots that draw them.
    void WidenToSignificanceLimits(std::array<float, 3>& mn, std::array<float, 3>& mx) const;
    void StackBarRange();
    void UpdateFullRange(bool bKeepAutoScale);
    bool IsAutoScaled() const { return m_State.IsAutoScaled(); }
    void AutoScale() override;
    void ZoomIn();
    void ZoomOut();
    bool CanZoomIn() const;
    bool CanZoomOut() const;

    // --- allowed commands ---
    bool IsAllowed(int32_t nCmd) override;
    bool IsIncludedMenu(int32_t nGroup) const;
    bool BothRepresentationsAllowed();
    bool ShowGraphic();
    bool ShowNumeric();
    bool AllowMarkSamplesAdvanced() const;
    bool AllowMarkSignVars() const;
    bool AllowJackKnifeSegments() const;
    bool AllowJackKnifeLimits() const;
    /// Adds one plot per cross-validation segment (plot number 2, their Y companions 3) while
    /// m_bShowJKSegments is set, or removes all but the base plots; the marks are re-applied.
    void UpdateJackKnifeSegments();
    /// The two vector descriptions of a segment plot (the base plot's components and elements, read
    /// from the rotated segment matrix at a plane the caller sets) and the first and last segment.
    void GetSegmentPlotSpecs(CVectorSpec pRotSpec[2], int32_t* pnFirst, int32_t* pnLast);
    /// Recomputes the limits, twice the jack-knife standard deviation of each coefficient, while
    /// m_bShowJKLimits is set (else none), then the axis ranges.
    void UpdateJackKnifeLimits();
    /// The limit of X-variable nX (from 1); missing outside the limits.
    float GetUncertaintyLimit(int32_t nX) const override;
    /// One flag per X-variable: its jack-knife p-value (of the plotted Y-variable, or of any with
    /// several and none plotted) is below 0.05; *pnLast the number of X-variables minus 1. False
    /// when a read failed (the flags then say not significant).
    bool GetJKSignificantXVars(int32_t* pnLast, std::vector<uint8_t>* pSignificant) const;
    bool AllowCorrelationLoadings() const;
    /// Brings the plotted loadings in line with m_bShowCorrLoadings: the loadings read afresh, or
    /// each variable's correlations with the scores of the two plotted components; then the
    /// plots' ranges (at least -1 to 1 while on), the pane's ranges and the title.
    void UpdateCorrelationLoadings();
    /// One factor per variable of a side (1 X, 2 Y) that turns a loading of component nPC into a
    /// correlation: the norm of the scores over the square root of the samples times the
    /// variable's variance; missing where the scores or the variance are missing or zero.
    void MakeCorrelationLoadingsFactors(int32_t nPC, int32_t nSide, CFloatArray* pFactors);
    bool AllowHotEllipse() const;
    bool AllowRegressionLine() const override;
    bool AllowTargetLine() const override;
    bool AllowConnectionLine() const;
    bool DrawConnectionLine() const override;
    bool HasSignificanceLimits() const override;
    bool UsesSignificanceLevel() const;
    int32_t NoOfScaleAxes() const;
    bool HasPlot() const { return !m_PlotList.empty(); }
    int32_t GetNoOfPlots() const { return static_cast<int32_t>(m_PlotList.size()); }
    CPlot* GetFirstPlot() const;
    /// Plot k, 1-based.
    CPlot* GetPlot(int32_t k) const;
    bool HasSamplePlot() const;
    bool HasVarPlot() const;
    bool HasXVarPlot() const;
    CLayout* GetLayout() const;
    /// The layout of the shown display, or null (without a report) when it has none.
    CLayout* FindLayout() const;
    int32_t GetGraphicLayoutType() const;
    std::string GetVectorText(int32_t nAx) const override;
    /// Copies the fourteen source permissions from or to a plot look-up entry's order
    /// (26, 27, 41, 24, 25, 40, 29, 28, 30, 31, groups 100 to 103).
    void SetSourceCommands(const std::array<int32_t, 14>& a);
    std::array<int32_t, 14> GetSourceCommands() const;

    // --- headers, groups, marking, pages ---
    void SetupPlotHeader();
    void SetupPredefinedHeader();
    std::string GetSamGrName(int32_t i) const override;
    std::string GetMarkerName(int32_t i) const override;
    bool HasMarkerNames() const override { return !m_State.m_MarkerNames.empty(); }
    int32_t GetSamGrIndex(int32_t i) const override;
    float GetSamGrValue(int32_t i) const override;
    bool GetValOfVarLimits(float* pMin, float* pMax) override;
    void AllocSamGrArrays();
    /// A new plot with grouping by design groups or by a variable's value (or markers by a
    /// variable's value) gets its groups, values and names computed from the options; a variable
    /// the data do not have switches grouping off.
    void PrepareSampleGroups();
    bool UpdateMarking(const CSet& marked, const CSet& unmarked, bool bSampleOriented, bool bVarOriented);
    void UpdateSiblings(int32_t nKind, const std::string* pText);
    /// Installs what the program does when a pane updates its siblings (the identification and
    /// text-warnings bars of the viewer window); none by default.
    static void SetSiblingUpdater(std::function<void(CSubView&, int32_t, const std::string*)> f);
    void DoBiPlot(const CVectorSpec& s1, const CVectorSpec& s2, const CVectorSpec& l1, const CVectorSpec& l2,
                  IViewerDocument& doc);
    /// Scales two score and two loading vectors (in place) for the bi-plot.
    static void ScaleBiPlot(CFloatArray& t0, CFloatArray& t1, CFloatArray& p0, CFloatArray& p1);
    void SetConvertionFactors();
    int32_t GetNoOfPages(int32_t nLines, int32_t nCols);
    /// Pages of a table of nRows x nCols at nLines lines and nColsPerPage columns a page.
    static int32_t PagesFor(int32_t nRows, int32_t nCols, int32_t nLines, int32_t nColsPerPage);
    void SetAxisTypes(int32_t x, int32_t y, int32_t z) override;
    void SetAxisType(int32_t nAx, int32_t n);
    int32_t GetAxisType(int32_t nAx) const;
    bool IsXVarMode1() const { return m_SubOpt.Get_nXVarMode() == 1; }
    bool IsXVarMode2() const { return m_SubOpt.Get_nXVarMode() == 2; }
    void SetXVarMode1(bool b) { m_SubOpt.Set_nXVarMode(b ? 1 : 0); }
    void SetXVarMode2(bool b) { m_SubOpt.Set_nXVarMode(b ? 2 : 0); }

    // --- draw objects ---
    /// A new object of a kind (1 ellipse, 3 line, 5 text); null for 2 and 4, reported for others.
    static std::unique_ptr<CDrawObject> NewDrawing(int32_t nKind);
    /// A new object with the pane's mapping of the last drawing, appended to the list.
    CDrawObject* AddDrawing(int32_t nKind);
    /// A copy of the source, appended.
    CDrawObject* AddDrawing(const CDrawObject& src);
    /// Removes and deletes an object of the pane, then widens the full range again.
    void DeleteDrawing(const CDrawObject* p);
    /// The object when it is the pane's, else null.
    CDrawObject* LocateDrawing(const CDrawObject* p) const;
    /// The first object hit at a device point, or null.
    CDrawObject* HitTestDrawing(int32_t x, int32_t y) const;
    /// Gives every object the mapping of the last drawing and recomputes its pixel rectangle;
    /// with bDraw those lying wholly inside the plot frame draw themselves.
    void DrawDrawings(IPlotSurface& surface, bool bDraw = true);
    int32_t GetNoOfDrawings() const { return static_cast<int32_t>(m_Drawings.size()); }
    /// The selected object of the pane, or null.
    CDrawObject* SelectedDrawing() const;

    // --- companion plots ---
    bool IsCalPlot(const CPlot* pPlot) const override;
    bool IsValPlot(const CPlot* pPlot) const;
    bool IsXPlot(const CPlot* pPlot) const;
    bool IsYPlot(const CPlot* pPlot) const;
    void AddCalibrationPlots();
    void RemoveCalibrationPlots();
    void AddValidationPlots();
    void RemoveValidationPlots();
    void AddXVarPlots();
    void RemoveXVarPlots(int32_t nWhich);
    void AddYVarPlots();
    void RemoveYVarPlots();
    void ToggleXYPlots(bool bToX);
    void ToggleXYPlots3D(bool bToX);
    void SetVariancePlots(int32_t nVariance);
    void SetResidualPlots(int32_t nResiduals);
    void UpdatePlotList();
    /// The plot number (colour) of a plot under the segments overlay.
    void SetJKPlotColor(CPlot* pPlot);
    /// A matrix look-up applied to one vector description.
    using LookUpFn = std::function<bool(CVectorSpec&, bool*)>;

    // --- Hotelling T2 ellipse and influence plot ---
    /// Recomputes the ellipse while it is shown, then the axis ranges.
    void UpdateHotellingT2Ellipse();
    /// The ellipse of the first plot's two score vectors about the origin (none for fewer than 3
    /// calibration samples).
    void GetHotEllipse();
    /// The ellipse's rectangle (first x, first y, second x, second y); false when none is shown.
    bool GetHotEllipse(CFloatRect& r) const override;
    /// The half-axis along a score vector: sqrt(S / (f - 1) * 2 (f^2 - 1) / ((f - 1) f) * F), F the
    /// 0.95 quantile of F(2, f - 2), f the calibration samples, S the sum of their squared scores;
    /// missing for fewer than 3 samples.
    float GetHotEllipseAxis(int32_t nPC, int32_t nSam, const CPlotVector* pVec) const;
    /// Replaces an influence plot at pos by the plot the X- and Y-variable options ask for,
    /// switching between the two- and three-dimensional forms.
    void ChangeInfluencePlot(CPlot* pPlot, std::list<CPlot*>::iterator pos);

    // --- browser list, size state, object information ---
    void CreateBrowserList(int64_t n);
    void CopyBrowserList(const CSubView& src);
    /// Index of the record under pt or -1; in point mode pt moves onto the record's point.
    int32_t FindBrowserInfo(int32_t& x, int32_t& y) const;
    CBrowserInfo* GetBrowserInfoAt(int32_t x, int32_t y) const;
    bool GetObjectInfo(int32_t& x, int32_t& y, std::vector<std::string>* pList);
    bool SaveSizeStuff();
    void RestoreSizeStuff();
    void GetZRange(float xFrom, float xTo, float yFrom, float yTo, float& zMin, float& zMax) const;
    void GetDataRange(float& xMin, float& xMax, float& yMin, float& yMax, float& zMin, float& zMax) const;
    void GetCurRange(float& xMin, float& xMax, float& yMin, float& yMax, float& zMin, float& zMax) const;
    void SetCurRange(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);

    // --- ILayoutPane ---
    CSubViewState* GetState() override { return &m_State; }
    int32_t GetHeaderCode() const override { return m_State.m_nHeaderCode; }
    int32_t GetPlotID() const override { return m_State.m_ePlotID; }
    int32_t GetNoOfComp() const override { return m_State.m_nNoOfComp; }
    std::string GetHeaderText() const override { return m_State.m_sHeaderText; }
    int32_t GetScaleMode() const override { return m_State.m_nScaleMode; }
    bool HasPendingRange() const override;
    int32_t ResetBrowserEntries() override;
    bool IsThreeWayResult() const override;

    // --- IViewerPane ---
    void BindDocData(CDocData* pDocData) override { m_pDocData = pDocData; }
    void CopyPlotsFrom(const IViewerPane& src) override;
    int32_t GetCurPlotType() const override { return m_nCurPlotType; }
    void SetPlotID(int32_t id) override { m_State.m_ePlotID = id; }
    int32_t GetNumPlots() const override { return GetNoOfPlots(); }
    CSelVector GetPlotSelVector(int32_t nPlot, int32_t nVecNo) const override;
    int32_t GetNumFailedPlots() const override { return m_nErrorCount; }
    int32_t GetFailReason() const override { return m_nErrorMask; }
    CSubOpt& GetSubOpt() override { return m_SubOpt; }
    std::array<int32_t, 3> GetAxisTypes() const override { return m_State.m_nAxisType; }
    int32_t GetExtraValue() const override { return m_State.m_nNoOfComp; }
    void SetExtraValue(int32_t n) override { m_State.m_nNoOfComp = n; }
    std::array<float, 4> GetBiPlotValues() const override { return m_State.m_afEllipse; }
    void SetBiPlotValues(const std::array<float, 4>& v) override { m_State.m_afEllipse = v; }
    bool IsShowingLayout() const override { return m_State.m_bGraphic; }
    bool CanShowLayout() const override { return m_AllowedCommands.Has(CMD_VIEW_GRAPHIC); }
    SPaneMenuSetup GetMenuSetup() const override;
    void SetMenuSetup(const SPaneMenuSetup& setup) override;
    void SetInfluenceFlag(bool b) override { m_State.m_bIsInfluencePlot = b; }
    std::vector<uint8_t> StoreDrawings() const override;
    bool LoadDrawings(const std::vector<uint8_t>& bytes) override;

    // --- members ---
    CSubViewState m_State;
    std::list<CPlot*> m_PlotList; ///< owned
    int32_t m_nCurPlotType = 0;
    CPlot* m_pCurPlot = nullptr;
    std::unique_ptr<CLayout> m_pPlotLayout;
    std::unique_ptr<CLayout> m_pNumLayout;
    int32_t m_nDrawState = SV_DRAW_NONE;
    CDocData* m_pDocData = nullptr;
    CSubOpt m_SubOpt;
    CAllowedCommands m_AllowedCommands;
    /// The user's draw objects, owned.
    std::list<std::unique_ptr<CDrawObject>> m_Drawings;
    int32_t m_nErrorCount = 0;
    int32_t m_nErrorMask = 0;
    std::array<int32_t, 3> m_anPrintFigures{};

    // saved size state (not stored, not copied)
    bool m_bSizeSaved = false;
    std::vector<std::array<int32_t, 2>> m_SavedPoints;
    std::vector<SDevRect> m_SavedRects;
    std::vector<bool> m_SavedInside;
    SDevRect m_rcSavedFrame{};
    std::array<float, 4> m_SavedDataFrame{};
    int32_t m_nSavedFontSize = 0;
    /// Whether the ellipse rectangle holds a computed ellipse (not stored).
    bool m_bEllipseValid = false;

private:
    CTextExtentCache m_TextExtents;
    /// The plot layout draws the pane (graphical display or a table plot type), not the numeric one.
    bool ShowsPlotLayout() const;
    bool IsResultDoc() const;
    int32_t ResultFTC() const;
    int32_t DocSampleCount() const;
    void DeletePlots();
    void BindLayout(CLayout& layout);
    void MakeLayouts(const char* sTag1, const char* sTag2);
    void WriteDrawings(plat::CArchive& ar) const;
    /// Reads a count and the objects into a list (a damaged image throws CArchiveException).
    static std::list<std::unique_ptr<CDrawObject>> ReadDrawings(plat::CArchive& ar);
    /// The conversion factors of the last drawing, when its frame has an extent.
    bool UpdateDrawingMapping();
    void LoadFrom(plat::CArchive& ar, CDocData* pDocData);
    void StoreTo(plat::CArchive& ar) const;
    void SwapContents(CSubView& o);
    CPlot* AssociationPass(const CPlot* pPlot, const LookUpFn& lookUp, bool& bAllFound, bool& bAnyChanged,
                           const std::function<void(CVectorSpec&)>& adjust);
    void DropLastForPid51(size_t nCount);
    void AddCalValPlots(bool bCal);
    void RemoveCalValPlots(bool bCal);
    int32_t CompanionID(int32_t nVariant) const;
    /// Swaps each plot for its companion by the look-up chosen for it; true when one was swapped.
    bool SwapPlots(const std::function<LookUpFn(const CPlot*)>& lookUpFor,
                   const std::function<void(CVectorSpec&)>& adjust);
    void MoveToCompanionAfterToggle(const char* sTagBase);
    /// Swaps each plot for its X or Y companion by the look-up chosen for it; when one was swapped,
    /// the pane takes the companion's identity and rebuilds its plot list.
    void SwapToCompanions(const std::function<LookUpFn(const CPlot*)>& lookUpFor);
    /// Swaps every plot by one switching look-up of the matrix table and rebuilds the plot list
    /// (nothing without document data).
    void SwapEveryPlot(bool (CMatrixLookUp::*get)(CVectorSpec&, bool*),
                       const std::function<void(CVectorSpec&)>& adjust);
    void ReplaceInTitles(const std::string& from, const std::string& to);
    void FetchHeaderCode();
};
