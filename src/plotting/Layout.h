#pragma once
// The base of every plot layout: the fixed order of the drawing steps with the Esc test between
// them and one error box for any failure, the links to the pane, its options, the document data
// and the plot list, the axis data types, the name-axis analysis, the float-axis mapping of matrix
// plots, and the plot identification text at the foot of a pane.

#include "numeric/FloatGeometry.h"
#include "plotting/SubViewState.h"
#include "store/SubOpt.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CDocData;
class CPlot;
class CSubOpt;
class CUserDC;

/// Plot layout codes besides those of the plot options (store/SubOpt.h).
inline constexpr int32_t PL_PWD = 5, PL_MAS = 6, PL_BOX = 7, PL_HIS = 8, PL_CND = 9, PL_2V = 10, PL_3V = 11,
                         PL_CC = 16, PL_TAB = 17;
/// Label types of an axis.
inline constexpr int32_t LL_VALUE = 1, LL_NAME = 2, LL_NUMBER = 3, LL_LEVEL_IND = 4, LL_POS_ON_FILE = 5;
/// Axis indices.
inline constexpr int32_t AX_X = 0, AX_Y = 1, AX_Z = 2;
/// The label type of an axis without label texts.
inline constexpr int32_t LL_NONE = 6;

/// TRUE when nElements is above 5000 and the user's viewer defaults disable the browser for large
/// models.
bool IsBrowserDisabled(int64_t nElements);

/// What a layout asks of the pane that owns it (its state record and rule-based questions come
/// from ISubViewQueries).
class ILayoutPane : public ISubViewQueries {
public:
    virtual ~ILayoutPane() = default;
    /// The header code of the identification line (0 to 20) and the pane's plot identifier.
    virtual int32_t GetHeaderCode() const = 0;
    virtual int32_t GetPlotID() const = 0;
    /// Components of the model shown (three-way and curve-resolution results).
    virtual int32_t GetNoOfComp() const { return 0; }
    /// The pane's own header text (header code 11).
    virtual std::string GetHeaderText() const { return {}; }
    /// Scale mode: 1 Frame, 2 Exact Frame.
    virtual int32_t GetScaleMode() const { return 1; }
    /// True while a rectangle chosen on the screen waits to become the axis ranges.
    virtual bool HasPendingRange() const { return false; }
    /// Hides every browser entry before a drawing; returns the pick tolerance in pixels.
    virtual int32_t ResetBrowserEntries() { return 0; }
    /// Whether the pane counts a plot as a calibration plot.
    virtual bool IsCalPlot(const CPlot* /*pPlot*/) const { return true; }
    /// Stops the view's drawing timer nId (a layout that will draw nothing).
    virtual void KillDrawTimer(int32_t /*nId*/) {}
    /// Shows an information box once the drawing has ended, never from inside a paint (through the
    /// user hooks' PostMessageBox).
    virtual void ShowInfoAfterDraw(const std::string& sText);
};

/// ChangeScale: the value's place in [oldMin, oldMax] carried over to [newMin, newMax]; an empty old
/// range fails "ChangeScale" and gives newMax.
float ChangeScale(float fValue, float fOldMin, float fOldMax, float fNewMin, float fNewMax);

class CLayout {
public:
    CLayout();
    virtual ~CLayout();
    CLayout(const CLayout&) = delete;

    /// Copies the links and the members that survive a change of layout.
    virtual CLayout& operator=(const CLayout& src);
    /// Draws the plot through the steps below. TRUE when the drawing ran to its end or was stopped
    /// with Esc (then m_bAborted); FALSE when PreInitPlot declined or a step failed (one error box
    /// ending "Unable to complete drawing", m_bAborted).
    virtual bool DrawPlot(CUserDC* pDC, void* pViewerView, int32_t* pTimerID);
    virtual void CalcPlotRange() = 0;
    virtual bool PreInitPlot() = 0;
    virtual void InitPlotView() = 0;
    virtual void PlotIDLine() = 0;
    virtual void DrawFrame() = 0;
    virtual void Plot() = 0;
    virtual void PostPlot() = 0;
    /// Appends label/value pairs ("Number:", "1", ...) describing the element of a browser record.
    virtual void GetObjectInfo(const CBrowserInfo* /*pInfo*/, std::vector<std::string>* /*pList*/) {}

    /// Links the layout to its pane, the document data, the plot list and the options.
    void Init(ILayoutPane* pSV, CDocData* pDocData, std::list<CPlot*>* pPlotList, CSubOpt* pSubOpt);
    /// TRUE when the user pressed Esc; lets paint and timers run meanwhile (no other input).
    bool CheckAbort();

    static CFloatRect GetFullViewport() { return CFloatRect(0.0f, 0.0f, 1.0f, 1.0f); }
    CFloatRect GetPlotWindow() const;
    CFloatRect GetPlotViewport() const;
    int32_t GetScaleType() const;
    int32_t GetAxisDataType(int32_t nAx) const;
    /// A float-axis value on the cell scale 1..25 (Y from 25 down to 1).
    float ToIntScale(int32_t nAx, float fValue) const;
    void CalcHalfCell();
    bool TrySampleGrouping() const;
    /// The direction flag of the plots' name queries for an axis.
    bool DirectionFlag(int32_t nAx, bool bWithTable = false) const;

    /// Whether the names along an axis are numbers with a constant step.
    void ConstNameDiff(int32_t nAx, int32_t nLabelType, bool* pbDone, bool* pbConst, float* pfDist) const;
    float GetFirstConstName(int32_t nAx, int32_t nLabelType, int32_t nIdx) const;
    float GetLastConstName(int32_t nAx, int32_t nLabelType, int32_t nIdx) const;
    std::string GetVectorLabel(int32_t nAx, int32_t nVec, int32_t nIdx, int32_t nLabelType) const;

    // --- identification line ---
    bool GetIDSyntax(std::string& sOut, float fLeft, float fTop, float fRight, float fBottom);
    std::string GetPlotID(const CPlot* pPlot, bool bXExpl, bool bYExpl);
    std::string FormatIDGeneral(const CPlot* pPlot) const;
    /// The primary and secondary X-variable texts of each vector of a three-way PLS plot: the
    /// current X-variables' names, or the names over the document's ranges (growing over the
    /// vectors) when its range flag is on.
    void GatherPriSecTexts(const CPlot* pPlot, int32_t nVectors, std::array<std::string, 3>& pri,
                           std::array<std::string, 3>& sec) const;
    std::string FormatIDType1(const std::array<int32_t, 3>& pcs, int32_t nVectors) const;
    std::string FormatIDType2(const std::array<int32_t, 3>& idx, const std::array<std::string, 3>& names,
                              const std::array<int32_t, 3>& pcs, int32_t nPlotType) const;
    std::string FormatIDType4_5_7(const std::array<int32_t, 3>& idx, const std::array<std::string, 3>& names,
                                  int32_t nPlotType) const;
    std::string FormatIDType6(const std::array<int32_t, 3>& xIdx, const std::array<std::string, 3>& xNames,
                              const std::array<int32_t, 3>& yIdx, const std::array<std::string, 3>& yNames,
                              int32_t nPlotType) const;
    std::string FormatIDType8(const std::array<int32_t, 3>& idx, const std::array<std::string, 3>& names,
                              const std::array<int32_t, 3>& pcs, int32_t nPlotType) const;
    std::string FormatIDType9(const std::array<int32_t, 3>& idx, const std::array<std::string, 3>& names,
                              const std::string& sPrefix, bool* pbTotal, int32_t nPlotType) const;
    std::string FormatIDType13(const CPlot* pPlot) const;
    std::string FormatIDType15(const std::array<float, 3>& x, const std::array<float, 3>& y, bool bX, bool bY,
                               int32_t nVectors) const;
    std::string FormatIDType16(const std::array<int32_t, 3>& pcs, const std::array<float, 3>& x,
                               const std::array<float, 3>& y, int32_t nVectors) const;
    static bool AnyIndexSet(const std::array<int32_t, 3>& idx, int32_t nCount, int32_t nPlotType);
    /// The base name of a path (no folder, no extension) cut to 15 characters and an ellipsis
    /// when longer than 16.
    static std::string ShortBaseName(const std::string& sPath);

    /// A name shortened by the options' label mask (the first 15 characters at most, those whose
    /// position is switched on).
    std::string MaskLabelName(const std::string& sName) const;
    /// The same with the options' marker mask (or a group-name mask, by the marker-mask selector).
    std::string MaskMarkerName(const std::string& sName) const;
    /// MaskMarkerName written into sOut (its buffer kept).
    void MaskMarkerNameInto(const std::string& sName, std::string& sOut) const;

    // --- state: the drawing context, the pane, its options and the document data ---
    CUserDC* m_pDC = nullptr;
    ILayoutPane* m_pSV = nullptr;
    CSubOpt* m_pSubOpt = nullptr;
    CDocData* m_pDocData = nullptr;
    std::list<CPlot*>* m_pPlotList = nullptr;
    int32_t m_nNoOfPlots = 0;
    int32_t m_nLayout = 0;
    int32_t m_nPlotType = 0;
    int32_t m_nColor = 0;
    bool m_bZeroLines = false;
    bool m_bColorScale = false;
    bool m_bBarLayout = false;
    std::array<int32_t, 3> m_nLabelType{LL_VALUE, LL_VALUE, LL_VALUE};
    std::array<std::array<int32_t, 3>, 23> m_nAxisDataType{};
    std::array<std::array<float, 2>, 3> m_fViewRange{};
    std::array<std::array<float, 2>, 3> m_fNiceRange{};
    float m_fAbsHeight = 0.0f;
    float m_fPIDHeight = 0.0f;
    float m_fOrdWidth = 0.0f;
    float m_fTopSpace = 0.0f;
    std::array<float, 2> m_fMargin{};
    std::array<float, 3> m_fMarginFactor{};
    std::array<float, 2> m_fExtraMargin{};
    std::array<float, 2> m_fLabelBand{};
    float m_fCharWidth = 0.0f, m_fCharHeight = 0.0f;
    std::array<float, 3> m_fAxisStart{}, m_fAxisEnd{};
    std::array<int32_t, 3> m_nNoOfLabels{};
    std::array<float, 3> m_fLabelStep{}, m_fMajorStep{}, m_fMinorStep{};
    std::array<int32_t, 3> m_nNoOfMajor{}, m_nPrefNoOfEqui{};
    std::array<bool, 3> m_bUseInteger{};
    std::array<int32_t, 3> m_nDecimals{};
    std::array<float, 3> m_fNameStart{}, m_fNameEnd{}, m_fNameMajor{}, m_fNameMinor{};
    bool m_bVertAbsLabels = false;
    std::array<float, 2> m_fHalfCell{};
    std::array<bool, 2> m_bConstNameDiff{};
    std::array<float, 2> m_fConstLabDist{};
    std::array<float, 2> m_fFirstConstName{}, m_fLastConstName{};
    void* m_pViewerView = nullptr;
    int32_t* m_pTimerID = nullptr;
    bool m_bFloatAxes = false;
    int32_t m_nFloatAxesMode = -1;
    bool m_bSampleGrouping = false;
    bool m_bSepWithColor = false;
    bool m_bSepWithSymb = false;
    std::array<std::array<float, 2>, 2> m_fFloatRange{};
    int32_t m_nRowFirst = 0, m_nRowLast = 0, m_nColFirst = 0, m_nColLast = 0;
    /// While set (1 or 2), the scale mode GetScaleType uses instead of the pane's.
    int32_t m_nScaleModeOverride = 0;
    int32_t m_nBrIdx = -1;
    int32_t m_nBrTolerance = 0;
    bool m_bAborted = false;
    bool m_bDrawing = false;

protected:
    const CPlot* FirstPlot() const;
    /// The text of element nIdx of the first plot's vector 0 along an axis, as a float.
    bool NameValue(int32_t nAx, int32_t nLabelType, int32_t nIdx, float& f) const;
    /// Writes a text at the foot of the identification strip from x, advancing x by its width.
    void WriteIDText(const std::string& s, float& x, float y, int32_t nColor);
};
