#pragma once
// The display options of one plot (layout, grid and lines, how markers and labels show names,
// sample grouping, which parts of a result are drawn). Every plot pane carries one; the viewer
// defaults keep one per plot type. Written to and read from an archive (Serialize).

#include "platform/Object.h"

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class CArchive;
}

/// Plot types.
enum : int32_t {
    PT_1V = 0,
    PT_2V = 1,
    PT_3V = 2,
    PT_HIS = 3,
    PT_MAT = 4,
    PT_CND = 5,
    PT_PWD = 6,
    PT_MNS = 7,
    PT_BOX = 8,
    PT_DESIGN = 9,
    PT_CONTOUR_CUBE = 10,
    PT_TABLE = 11,
    PT_NUM_ANOVA = 12,
    PT_NUM_EFF_OVERVIEW = 13,
    PT_NUM_EFF_DETAIL = 14,
    PT_NUM_PREDICTION = 15,
    PT_NUM_MEAS_PRED = 16,
    PT_NUM_RESP_SURF = 17,
    PT_NUM_CLASS = 18,
    PT_MULT_COMP = 19,
    PT_MAIN_EFF = 20,
    PT_INT_EFF = 21,
    PT_NUM_CROSSCORR = 22,
};
inline constexpr int32_t NUM_PLOT_TYPES = 23;

/// Plot layouts of line plots and matrix plots.
enum : int32_t {
    PL_1V_CURVE = 1,
    PL_1V_BARS = 2,
    PL_1V_ACC_BARS = 3,
    PL_1V_SYMBOLS = 4,
    PL_MAT_MAP = 12,
    PL_MAT_CONTOUR = 13,
    PL_MAT_BARS = 14,
    PL_MAT_LANDSCAPE = 15,
};

/// Marker layout: points marked by the value of a variable.
inline constexpr int32_t ML_VALUE_OF_VAR = 6;
/// Sample grouping: calibration and validation samples.
inline constexpr int32_t SG_CAL_VAL = 1;

/// True for a plot type of 0 to 22.
inline bool IsValidPT(int32_t nPlotType)
{
    return nPlotType >= 0 && nPlotType < NUM_PLOT_TYPES;
}

/// How much of a name a marker or label shows: the number of characters (0 to 15) and, for each
/// character position 1 to 15, whether it is shown.
struct CNameDisplay {
    int32_t nLength = 0;
    std::array<bool, 15> bPos{};

    /// Length 15, every position shown.
    static CNameDisplay Full()
    {
        CNameDisplay d;
        d.nLength = 15;
        d.bPos.fill(true);
        return d;
    }
    /// The positions as bits: bit j is set when position j + 1 is shown.
    int32_t GetBits() const;
    void SetBits(int32_t bits);
    friend bool operator==(const CNameDisplay&, const CNameDisplay&) = default;
};

class CSubOpt : public plat::CObject {
    DECLARE_SERIAL(CSubOpt)

public:
    CSubOpt();
    CSubOpt(const CSubOpt& src) : plat::CObject(src) { CopyAll(src); }
    /// Copies the display options; the sample-group name displays and counts, the marker option,
    /// nXVarMode, the selection values and the four flags from bCorrLoadings on stay.
    CSubOpt& operator=(const CSubOpt& src);
    ~CSubOpt() override = default;

    /// The defaults of a plot type; the result options (bCalibration .. nResiduals) only with
    /// `bAll`.
    void Initialize(int32_t nPlotType, bool bAll);
    /// Initialize(nPlotType, true).
    virtual void Initialize(int32_t nPlotType) { Initialize(nPlotType, true); }

    /// Writes or reads the archive form.
    void Serialize(plat::CArchive& ar) override;

    /// Repairs values out of range for a plot type (read from a user's defaults file): each takes
    /// the value the program gives such an option, and its field's name ("Orientation") goes to
    /// `pRepaired`. False when anything was repaired; the caller tells the user.
    bool CheckOptions(int32_t nPlotType, std::vector<std::string>* pRepaired = nullptr);
    /// The repair code of the last CheckOptions (0 when nothing was repaired).
    int32_t GetLastCheckCode() const { return m_nLastCheckCode; }

    // --- setters ---
    void Set_nPlotLayout(int32_t n) { nPlotLayout = n; }
    void Set_bGrid(bool b) { bGrid = b; }
    void Set_bEqualScale(bool b) { bEqualScale = b; }
    void Set_bCurveID(bool b) { bCurveID = b; }
    void Set_bVerticalLine(bool b) { bVerticalLine = b; }
    void Set_bConnectionLine(bool b) { bConnectionLine = b; }
    void Set_bPlotHeader(bool b) { bPlotHeader = b; }
    void Set_nMarkerLayout(int32_t n) { nMarkerLayout = n; }
    void Set_MarkerName(CNameDisplay d) { MarkerName = d; }
    void Set_SGName1(CNameDisplay d) { SGName[0] = d; }
    void Set_SGName2(CNameDisplay d) { SGName[1] = d; }
    void Set_SGName3(CNameDisplay d) { SGName[2] = d; }
    void Set_nNameSource(int32_t n) { nNameSource = n; }
    void Set_nLabelLayout(int32_t n) { nLabelLayout = n; }
    void Set_LabelName(CNameDisplay d) { LabelName = d; }
    void Set_nOrientation(int32_t n) { nOrientation = n; }
    void Set_bSGEnable(bool b) { bSGEnable = b; }
    void Set_bSGSepWithColor(bool b) { bSGSepWithColor = b; }
    void Set_nSGGroupBy(int32_t n) { nSGGroupBy = n; }
    void Set_SGGroupVars(const std::string& s) { SGGroupVars = s; }
    void Set_SGValOfVarGroup(int32_t nKind, int32_t nNumber)
    {
        SGValOfVarGroup[0] = nKind;
        SGValOfVarGroup[1] = nNumber;
    }
    void Set_nSGMarkerLayout(int32_t n) { nSGMarkerLayout = n; }
    void Set_SGValOfVarMarker(int32_t nKind, int32_t nNumber)
    {
        SGValOfVarMarker[0] = nKind;
        SGValOfVarMarker[1] = nNumber;
    }
    void Set_SGRange(int32_t nColors, int32_t nSymbols)
    {
        SGRange[0] = nColors;
        SGRange[1] = nSymbols;
    }
    void Set_nSGMarkerOpt(int32_t n) { nSGMarkerOpt = n; }
    void Set_bShowPlotID(bool b) { bShowPlotID = b; }
    void Set_bShowPlotStat(bool b) { bShowPlotStat = b; }
    void Set_bOutlierLimits(bool b) { bOutlierLimits = b; }
    void Set_bRegressionLine(bool b) { bRegressionLine = b; }
    void Set_bTargetLine(bool b) { bTargetLine = b; }
    void Set_bCalibration(bool b) { bCalibration = b; }
    void Set_bValidation(bool b) { bValidation = b; }
    void Set_bXVariables(bool b) { bXVariables = b; }
    void Set_bYVariables(bool b) { bYVariables = b; }
    void Set_nVariance(int32_t n) { nVariance = n; }
    void Set_nResiduals(int32_t n) { nResiduals = n; }
    void Set_nXVarMode(int32_t n) { nXVarMode = n; }
    void Set_nDrawLineStyle(int32_t n) { nDrawLineStyle = n; }
    void Set_bAbsAlignment(bool b) { bAbsAlignment = b; }
    void Set_nSelValue1(int32_t n) { nSelValue1 = n; }
    void Set_nSelValue2(int32_t n) { nSelValue2 = n; }
    void Set_bSelUseSets(bool b) { bSelUseSets = b; }
    /// The selection sets are sets of sample or variable numbers (the sets library's CSet), held
    /// here without the store knowing their type; std::any_cast<CSet> reads them back.
    void Set_SelSet1(std::any set) { SelSet1 = std::move(set); }
    void Set_SelSet2(std::any set) { SelSet2 = std::move(set); }
    void Set_nSelValue3(int32_t n) { nSelValue3 = n; }
    void Set_bCorrLoadings(bool b) { bCorrLoadings = b; }
    void Set_bHotEllipse(bool b) { bHotEllipse = b; }
    void Set_bJackKnifeSegments(bool b) { bJackKnifeSegments = b; }
    void Set_bNumeric(bool b) { bNumeric = b; }

    // --- getters ---
    int32_t Get_nPlotLayout() const { return nPlotLayout; }
    bool Get_bGrid() const { return bGrid; }
    bool Get_bEqualScale() const { return bEqualScale; }
    bool Get_bCurveID() const { return bCurveID; }
    bool Get_bVerticalLine() const { return bVerticalLine; }
    bool Get_bConnectionLine() const { return bConnectionLine; }
    bool Get_bPlotHeader() const { return bPlotHeader; }
    int32_t Get_nMarkerLayout() const { return nMarkerLayout; }
    const CNameDisplay& Get_MarkerName() const { return MarkerName; }
    const CNameDisplay& Get_SGName1() const { return SGName[0]; }
    const CNameDisplay& Get_SGName2() const { return SGName[1]; }
    const CNameDisplay& Get_SGName3() const { return SGName[2]; }
    int32_t Get_nNameSource() const { return nNameSource; }
    int32_t Get_nLabelLayout() const { return nLabelLayout; }
    const CNameDisplay& Get_LabelName() const { return LabelName; }
    int32_t Get_nOrientation() const { return nOrientation; }
    bool Get_bSGEnable() const { return bSGEnable; }
    bool Get_bSGSepWithColor() const { return bSGSepWithColor; }
    int32_t Get_nSGGroupBy() const { return nSGGroupBy; }
    const std::string& Get_SGGroupVars() const { return SGGroupVars; }
    int32_t Get_SGValOfVarGroupKind() const { return SGValOfVarGroup[0]; }
    int32_t Get_SGValOfVarGroupNumber() const { return SGValOfVarGroup[1]; }
    int32_t Get_nSGMarkerLayout() const { return nSGMarkerLayout; }
    int32_t Get_SGValOfVarMarkerKind() const { return SGValOfVarMarker[0]; }
    int32_t Get_SGValOfVarMarkerNumber() const { return SGValOfVarMarker[1]; }
    /// The colour count (false) or the symbol count (true).
    int32_t Get_SGRange(bool bSecond) const { return SGRange[bSecond ? 1 : 0]; }
    int32_t Get_nSGMarkerOpt() const { return nSGMarkerOpt; }
    bool Get_bShowPlotID() const { return bShowPlotID; }
    bool Get_bShowPlotStat() const { return bShowPlotStat; }
    bool Get_bOutlierLimits() const { return bOutlierLimits; }
    bool Get_bRegressionLine() const { return bRegressionLine; }
    bool Get_bTargetLine() const { return bTargetLine; }
    bool Get_bCalibration() const { return bCalibration; }
    bool Get_bValidation() const { return bValidation; }
    bool Get_bXVariables() const { return bXVariables; }
    bool Get_bYVariables() const { return bYVariables; }
    int32_t Get_nVariance() const { return nVariance; }
    int32_t Get_nResiduals() const { return nResiduals; }
    int32_t Get_nXVarMode() const { return nXVarMode; }
    int32_t Get_nDrawLineStyle() const { return nDrawLineStyle; }
    bool Get_bAbsAlignment() const { return bAbsAlignment; }
    int32_t Get_nSelValue1() const { return nSelValue1; }
    int32_t Get_nSelValue2() const { return nSelValue2; }
    bool Get_bSelUseSets() const { return bSelUseSets; }
    const std::any& Get_SelSet1() const { return SelSet1; }
    const std::any& Get_SelSet2() const { return SelSet2; }
    int32_t Get_nSelValue3() const { return nSelValue3; }
    bool Get_bCorrLoadings() const { return bCorrLoadings; }
    bool Get_bHotEllipse() const { return bHotEllipse; }
    bool Get_bJackKnifeSegments() const { return bJackKnifeSegments; }
    bool Get_bNumeric() const { return bNumeric; }

private:
    void CopyAll(const CSubOpt& src);

    int32_t nPlotLayout = 0;
    bool bGrid = false;
    bool bEqualScale = false;
    bool bCurveID = false;
    bool bVerticalLine = false;
    bool bConnectionLine = false;
    bool bPlotHeader = false;
    int32_t nMarkerLayout = 0;
    CNameDisplay MarkerName;
    std::array<CNameDisplay, 3> SGName;
    int32_t nNameSource = 0;
    int32_t nLabelLayout = 0;
    CNameDisplay LabelName;
    int32_t nOrientation = 0;
    bool bSGEnable = false;
    bool bSGSepWithColor = false;
    int32_t nSGGroupBy = 1;
    std::string SGGroupVars = "1";
    std::array<int32_t, 2> SGValOfVarGroup{3, -1};
    int32_t nSGMarkerLayout = 0;
    std::array<int32_t, 2> SGValOfVarMarker{1, -1};
    std::array<int32_t, 2> SGRange{5, 10};
    int32_t nSGMarkerOpt = 0;
    bool bShowPlotID = false;
    bool bShowPlotStat = true;
    bool bOutlierLimits = false;
    bool bRegressionLine = false;
    bool bTargetLine = false;
    bool bCalibration = false;
    bool bValidation = false;
    bool bXVariables = false;
    bool bYVariables = false;
    int32_t nVariance = 0;
    int32_t nResiduals = 0;
    int32_t nXVarMode = 0;
    int32_t nDrawLineStyle = 0;
    bool bAbsAlignment = false;
    int32_t nSelValue1 = 0;
    int32_t nSelValue2 = 0;
    bool bSelUseSets = false;
    std::any SelSet1;
    std::any SelSet2;
    int32_t nSelValue3 = 0;
    bool bCorrLoadings = false;
    bool bHotEllipse = false;
    bool bJackKnifeSegments = false;
    bool bNumeric = false;
    int32_t m_nLastCheckCode = 0;
};
