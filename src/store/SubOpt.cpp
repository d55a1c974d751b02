#include "store/SubOpt.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "platform/Archive.h"
#include "platform/UserHooks.h"

IMPLEMENT_SERIAL(CSubOpt, plat::CObject, 0)

namespace {

// Display names of the plot types, as the repair message shows them.
std::string PlotTypeName(int32_t nPlotType)
{
    static const char* const kNames[NUM_PLOT_TYPES] = {
        "Line Plot",
        "2D Scatter Plot",
        "3D Scatter Plot",
        "Histogram Plot",
        "Matrix Plot",
        "Normal Probability Plot",
        "Predicted with Deviation Plot",
        "Mean and Standard Plot",
        "Box Plot",
        "Design Plot",
        "Contour Cube plot",
        "Table Plot",
        "Anova Table",
        "Effects Overview Table",
        "Detailed Effects Table",
        "Prediction Table",
        "Measured and Predicted Table",
        "Response Surface Table",
        "Classification Table",
        "Multiple Comparisons Plot",
        "Main Effects Plot",
        "Interaction Effects Plot",
        "Cross-Correlation Plot",
    };
    return IsValidPT(nPlotType) ? kNames[nPlotType] : "";
}

} // namespace

int32_t CNameDisplay::GetBits() const
{
    int32_t bits = 0;
    for (int j = 0; j < 15; ++j)
        if (bPos[size_t(j)])
            bits |= 1 << j;
    return bits;
}

void CNameDisplay::SetBits(int32_t bits)
{
    for (int j = 0; j < 15; ++j)
        bPos[size_t(j)] = (bits >> j) & 1;
}

CSubOpt::CSubOpt()
{
    SGName.fill(CNameDisplay::Full());
}

void CSubOpt::CopyAll(const CSubOpt& src)
{
    // Assignment copies the stored options; a copy also takes the members assignment leaves.
    *this = src;
    SGName = src.SGName;
    SGRange = src.SGRange;
    nSGMarkerOpt = src.nSGMarkerOpt;
    nXVarMode = src.nXVarMode;
    nSelValue1 = src.nSelValue1;
    nSelValue2 = src.nSelValue2;
    bSelUseSets = src.bSelUseSets;
    SelSet1 = src.SelSet1;
    SelSet2 = src.SelSet2;
    nSelValue3 = src.nSelValue3;
    bCorrLoadings = src.bCorrLoadings;
    bHotEllipse = src.bHotEllipse;
    bJackKnifeSegments = src.bJackKnifeSegments;
    bNumeric = src.bNumeric;
    m_nLastCheckCode = src.m_nLastCheckCode;
}

CSubOpt& CSubOpt::operator=(const CSubOpt& src)
{
    if (this == &src)
        return *this;
    nPlotLayout = src.nPlotLayout;
    bGrid = src.bGrid;
    bEqualScale = src.bEqualScale;
    bCurveID = src.bCurveID;
    bVerticalLine = src.bVerticalLine;
    bConnectionLine = src.bConnectionLine;
    bPlotHeader = src.bPlotHeader;
    nMarkerLayout = src.nMarkerLayout;
    MarkerName = src.MarkerName;
    nNameSource = src.nNameSource;
    nLabelLayout = src.nLabelLayout;
    LabelName = src.LabelName;
    nOrientation = src.nOrientation;
    bSGEnable = src.bSGEnable;
    bSGSepWithColor = src.bSGSepWithColor;
    nSGGroupBy = src.nSGGroupBy;
    SGGroupVars = src.SGGroupVars;
    SGValOfVarGroup = src.SGValOfVarGroup;
    nSGMarkerLayout = src.nSGMarkerLayout;
    SGValOfVarMarker = src.SGValOfVarMarker;
    bShowPlotID = src.bShowPlotID;
    bShowPlotStat = src.bShowPlotStat;
    bOutlierLimits = src.bOutlierLimits;
    bRegressionLine = src.bRegressionLine;
    bTargetLine = src.bTargetLine;
    bCalibration = src.bCalibration;
    bValidation = src.bValidation;
    bXVariables = src.bXVariables;
    bYVariables = src.bYVariables;
    nVariance = src.nVariance;
    nResiduals = src.nResiduals;
    nDrawLineStyle = src.nDrawLineStyle;
    bAbsAlignment = src.bAbsAlignment;
    return *this;
}

void CSubOpt::Initialize(int32_t t, bool bAll)
{
    nPlotLayout = t == PT_1V ? PL_1V_CURVE : PL_MAT_LANDSCAPE;
    bGrid = true;
    bEqualScale = false;
    bCurveID = false;
    bVerticalLine = false;
    bConnectionLine = false;
    bPlotHeader = true;
    nMarkerLayout = (t == PT_2V || t == PT_CND) ? 1 : 2;
    MarkerName = CNameDisplay::Full();
    SGName.fill(CNameDisplay::Full());
    nNameSource = 0;
    nLabelLayout = 2;
    LabelName = CNameDisplay::Full();
    nOrientation = 10;
    bSGEnable = false;
    nSGMarkerLayout = nMarkerLayout;
    bShowPlotID = true;
    bShowPlotStat = true;
    bOutlierLimits = false;
    bRegressionLine = false;
    bTargetLine = false;
    if (bAll) {
        bCalibration = true;
        bValidation = true;
        bXVariables = true;
        bYVariables = false;
        nVariance = 2;
        nResiduals = 1;
    }
    nDrawLineStyle = -1;
    bAbsAlignment = false;
}

namespace {

void WriteBool(plat::CArchive& ar, bool b)
{
    ar << int32_t(b ? 1 : 0);
}

bool ReadBool(plat::CArchive& ar)
{
    int32_t v = 0;
    ar >> v;
    return v != 0;
}

void WriteName(plat::CArchive& ar, const CNameDisplay& d)
{
    ar << d.nLength;
    for (bool b : d.bPos)
        WriteBool(ar, b);
}

void ReadName(plat::CArchive& ar, CNameDisplay& d)
{
    ar >> d.nLength;
    for (auto& b : d.bPos)
        b = ReadBool(ar);
}

} // namespace

void CSubOpt::Serialize(plat::CArchive& ar)
{
    plat::CObject::Serialize(ar);
    if (ar.IsStoring()) {
        WriteBool(ar, bGrid);
        WriteBool(ar, bEqualScale);
        WriteBool(ar, bCurveID);
        WriteBool(ar, bVerticalLine);
        WriteBool(ar, bConnectionLine);
        WriteBool(ar, bPlotHeader);
        ar << nPlotLayout << nMarkerLayout;
        WriteName(ar, MarkerName);
        ar << static_cast<uint16_t>(nNameSource);
        ar << nLabelLayout;
        WriteName(ar, LabelName);
        ar << nOrientation;
        WriteBool(ar, bSGEnable);
        WriteBool(ar, bSGSepWithColor);
        ar << nSGGroupBy;
        ar << SGGroupVars;
        ar << SGValOfVarGroup[0] << SGValOfVarGroup[1] << nSGMarkerLayout;
        ar << SGValOfVarMarker[0] << SGValOfVarMarker[1] << SGRange[0] << SGRange[1];
        WriteBool(ar, bShowPlotID);
        WriteBool(ar, bShowPlotStat);
        WriteBool(ar, bOutlierLimits);
        WriteBool(ar, bRegressionLine);
        WriteBool(ar, bTargetLine);
        WriteBool(ar, bCalibration);
        WriteBool(ar, bValidation);
        WriteBool(ar, bXVariables);
        WriteBool(ar, bYVariables);
        ar << nVariance << nResiduals << nDrawLineStyle;
        WriteBool(ar, bAbsAlignment);
    } else {
        bGrid = ReadBool(ar);
        bEqualScale = ReadBool(ar);
        bCurveID = ReadBool(ar);
        bVerticalLine = ReadBool(ar);
        bConnectionLine = ReadBool(ar);
        bPlotHeader = ReadBool(ar);
        ar >> nPlotLayout >> nMarkerLayout;
        ReadName(ar, MarkerName);
        uint16_t source = 0;
        ar >> source;
        nNameSource = source;
        ar >> nLabelLayout;
        ReadName(ar, LabelName);
        ar >> nOrientation;
        bSGEnable = ReadBool(ar);
        bSGSepWithColor = ReadBool(ar);
        ar >> nSGGroupBy;
        ar >> SGGroupVars;
        ar >> SGValOfVarGroup[0] >> SGValOfVarGroup[1] >> nSGMarkerLayout;
        ar >> SGValOfVarMarker[0] >> SGValOfVarMarker[1] >> SGRange[0] >> SGRange[1];
        bShowPlotID = ReadBool(ar);
        bShowPlotStat = ReadBool(ar);
        bOutlierLimits = ReadBool(ar);
        bRegressionLine = ReadBool(ar);
        bTargetLine = ReadBool(ar);
        bCalibration = ReadBool(ar);
        bValidation = ReadBool(ar);
        bXVariables = ReadBool(ar);
        bYVariables = ReadBool(ar);
        ar >> nVariance >> nResiduals >> nDrawLineStyle;
        bAbsAlignment = ReadBool(ar);
    }
}

bool CSubOpt::CheckOptions(int32_t t)
{
    int32_t code = 0;
    const bool bScatter = t == PT_2V || t == PT_3V || t == PT_CND;
    if (t == PT_1V && (nPlotLayout < PL_1V_CURVE || nPlotLayout > PL_1V_SYMBOLS)) {
        nPlotLayout = PL_1V_CURVE;
        code += 1;
    }
    if (t == PT_MAT && (nPlotLayout < PL_MAT_MAP || nPlotLayout > PL_MAT_LANDSCAPE)) {
        nPlotLayout = PL_MAT_LANDSCAPE;
        code += 10;
    }
    if (bScatter && (nMarkerLayout < 1 || nMarkerLayout > 6)) {
        nMarkerLayout = 1;
        code += 100;
    }
    if (MarkerName.nLength < 0 || MarkerName.nLength > 15) {
        MarkerName.nLength = 15;
        code += 1000;
    }
    if (nNameSource != 0) {
        nNameSource = 0;
        code += 10000;
    }
    if (nLabelLayout < 2 || nLabelLayout > 6) {
        nLabelLayout = 2;
        code += 2;
    }
    if (LabelName.nLength < 0 || LabelName.nLength > 15) {
        LabelName.nLength = 15;
        code += 20;
    }
    if (nOrientation != 10 && nOrientation != 11) {
        nOrientation = 10;
        code += 200;
    }
    if (bScatter && (nSGMarkerLayout < 1 || nSGMarkerLayout > 6)) {
        nSGMarkerLayout = 1;
        code += 2000;
    }
    if (nVariance != 1 && nVariance != 2) {
        nVariance = 2;
        code += 20000;
    }
    if (nResiduals != 1 && nResiduals != 2) {
        nResiduals = 1;
        code += 5;
    }
    m_nLastCheckCode = code;
    if (code > 0) {
        std::string text = StrFormat("Recoverable error in Userdefs file (Plot type = %s, code = %d)\nPlease "
                                     "report it to the Veltrane maintainers.",
                                     PlotTypeName(t).c_str(), code);
        plat::Hooks().MessageBox(text, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    return true;
}
