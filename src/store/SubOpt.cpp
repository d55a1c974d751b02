/*
 * Keeps a plot's display options: Initialize sets the defaults of a plot type, Serialize stores
 * and reloads part of them, and CheckOptions pulls out-of-range values back. Copying has two
 * depths: assignment takes the display options and leaves the target's other members alone, while
 * copy construction goes through CopyAll and takes every member. A new field therefore needs a
 * place in one of the two copy routines, and in both branches of Serialize if it is to be stored.
 */
#include "store/SubOpt.h"

#include "base/Assert.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSubOpt, plat::CObject, 0)

int32_t CNameDisplay::GetBits() const
{
    // Positions 1 and 3 alone give 1 + 4 = 5, and Full() gives 32767. nLength is not part of the
    // value.
    int32_t bits = 0;
    for (int j = 0; j < 15; ++j)
        if (bPos[size_t(j)])
            bits |= 1 << j;
    return bits;
}

// Bits above bit 14 are ignored and nLength stays as it was, so a caller restoring a whole display
// sets the length separately.
void CNameDisplay::SetBits(int32_t bits)
{
    for (int j = 0; j < 15; ++j)
        bPos[size_t(j)] = (bits >> j) & 1;
}

CSubOpt::CSubOpt()
{
    // A default CNameDisplay has length 0 and shows no position. MarkerName and LabelName keep
    // that state until Initialize, Serialize or a setter fills them.
    SGName.fill(CNameDisplay::Full());
}

void CSubOpt::CopyAll(const CSubOpt& src)
{
    // Assignment copies the stored options; a copy also takes the members assignment leaves.
    *this = src;
    SGName = src.SGName;
    // Serialize archives this pair although assignment leaves it out, so it has to be copied here.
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

// What is not assigned here survives on a reused object, among it bSGSepWithColor, nSGGroupBy,
// SGGroupVars and SGRange.
void CSubOpt::Initialize(int32_t t, bool bAll)
{
    // Every type but PT_1V gets the matrix layout; CheckOptions tests the layout only for PT_1V
    // and PT_MAT.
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
    // Follows the marker layout chosen above, so it must come after that assignment.
    nSGMarkerLayout = nMarkerLayout;
    bShowPlotID = true;
    bShowPlotStat = true;
    bOutlierLimits = false;
    bRegressionLine = false;
    bTargetLine = false;
    // Without bAll the choice of drawn results stays: an nVariance of 1 remains 1 instead of going
    // back to 2.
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

// A flag takes a full 32-bit value in the archive, so its stored width does not depend on the size
// of bool.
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

// Sixteen 32-bit values: the length, then the fifteen position flags. ReadName must take the same
// number in the same order.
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

// Fields are known only by their position, so the reading branch must match the writing branch in
// order and width; one field out of step shifts everything after it. SGName, nSGMarkerOpt and the
// selection members are not archived and keep their values on a load.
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
        // The archive holds 16 bits for this field. Reading straight into the 32-bit member would
        // take bytes of the next one.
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

// The tests do not stop at the first repair, so one call mends every field it covers, and a second
// call with the same type returns true.
bool CSubOpt::CheckOptions(int32_t t, std::vector<std::string>* pRepaired)
{
    // The sum still tells which repairs went in, because no decimal digit carries: the units reach
    // at most 1 + 2 + 5 = 8. A bad label layout and a bad orientation give 2 + 200 = 202.
    int32_t code = 0;
    const auto repaired = [&](int32_t nCode, const char* sField) {
        code += nCode;
        if (pRepaired)
            pRepaired->push_back(sField);
    };
    // For other plot types the two marker layouts go untested, whatever they hold.
    const bool bScatter = t == PT_2V || t == PT_3V || t == PT_CND;
    if (t == PT_1V && (nPlotLayout < PL_1V_CURVE || nPlotLayout > PL_1V_SYMBOLS)) {
        nPlotLayout = PL_1V_CURVE;
        repaired(1, "PlotLayout");
    }
    if (t == PT_MAT && (nPlotLayout < PL_MAT_MAP || nPlotLayout > PL_MAT_LANDSCAPE)) {
        nPlotLayout = PL_MAT_LANDSCAPE;
        repaired(10, "PlotLayout");
    }
    if (bScatter && (nMarkerLayout < 1 || nMarkerLayout > 6)) {
        nMarkerLayout = 1;
        repaired(100, "MarkerLayout");
    }
    if (MarkerName.nLength < 0 || MarkerName.nLength > 15) {
        MarkerName.nLength = 15;
        repaired(1000, "MarkerNameLength");
    }
    // Zero is the only name source accepted here, so any other value counts as a repair.
    if (nNameSource != 0) {
        nNameSource = 0;
        repaired(10000, "NameSource");
    }
    if (nLabelLayout < 2 || nLabelLayout > 6) {
        nLabelLayout = 2;
        repaired(2, "LabelLayout");
    }
    if (LabelName.nLength < 0 || LabelName.nLength > 15) {
        LabelName.nLength = 15;
        repaired(20, "LabelNameLength");
    }
    if (nOrientation != 10 && nOrientation != 11) {
        nOrientation = 10;
        repaired(200, "Orientation");
    }
    if (bScatter && (nSGMarkerLayout < 1 || nSGMarkerLayout > 6)) {
        nSGMarkerLayout = 1;
        repaired(2000, "SGMarkerLayout");
    }
    if (nVariance != 1 && nVariance != 2) {
        nVariance = 2;
        repaired(20000, "Variance");
    }
    if (nResiduals != 1 && nResiduals != 2) {
        nResiduals = 1;
        repaired(5, "Residuals");
    }
    // Set on every call, so a pass without repairs replaces an earlier code with 0.
    m_nLastCheckCode = code;
    return code == 0;
}
