// The result viewer's first plot: the default plot of the result class, or the panes remembered in
// the result's defaults directory ("VIEWER_DEFAULTS\SETTINGS\SUBVIEW0" .. "6"), and the writing of
// that remembered state.

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "sets/Set.h"
#include "store/Directory.h"
#include "store/UserDefs.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

/// The field of a pane directory that holds the pane's draw items.
constexpr const char* kDrawItemsKey = "DrawItems";
/// The field that holds draw items of other plots the pane showed: entries of the plot identity
/// (4 bytes), the byte count n (4 bytes) and the n bytes of the items, padded to 4 bytes.
constexpr const char* kKeptDrawItemsKey = "KeptDrawItems";

uint32_t GetU32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void PutU32(std::vector<uint8_t>& b, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(n >> (8 * i)));
}

const std::string& SettingsPath()
{
    static const std::string s = std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS";
    return s;
}

std::string PanePath(int32_t n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return SettingsPath() + "\\SUBVIEW" + buf;
}

std::string IntText(int32_t n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

/// The pane of each default plot kind.
int32_t DefaultPane(int32_t nKind)
{
    static constexpr int32_t kPane[] = {1, 3, 3, 3, 1, 0, 0, 3, 1, 0, 3, 1, 3};
    return nKind >= 0 && nKind <= 12 ? kPane[nKind] : -1;
}

bool RemembersPanes(int32_t ftc)
{
    return ftc == FTC_RES_PCA || ftc == FTC_RES_PLS1 || ftc == FTC_RES_PLS2;
}

/// The keys of a pane directory, in their order, with where each lives in SStoredPane.
enum class EType { Int, Bool, Str };
struct SKey {
    const char* name;
    EType type;
    int32_t SStoredPane::*pInt;
    bool SStoredPane::*pBool;
    std::string SStoredPane::*pStr;
};
constexpr SKey I(const char* n, int32_t SStoredPane::*p)
{
    return {n, EType::Int, p, nullptr, nullptr};
}
constexpr SKey B(const char* n, bool SStoredPane::*p)
{
    return {n, EType::Bool, nullptr, p, nullptr};
}
constexpr SKey S(const char* n, std::string SStoredPane::*p)
{
    return {n, EType::Str, nullptr, nullptr, p};
}
using P = SStoredPane;
const SKey kKeys[] = {
    I("SubView", &P::nSubView),
    I("PlotID", &P::nPlotID),
    I("ActiveView", &P::nActiveView),
    B("Calibration", &P::bCalibration),
    B("Validation", &P::bValidation),
    B("HotEllipse", &P::bHotEllipse),
    B("CorrLoadings", &P::bCorrLoadings),
    B("ShowStability", &P::bShowStability),
    B("ShowPID", &P::bShowPID),
    B("ShowPST", &P::bShowPST),
    B("Numerical", &P::bNumerical),
    S("Vector1", &P::sVector1),
    S("Vector2", &P::sVector2),
    S("Vector3", &P::sVector3),
    I("Variance", &P::nVariance),
    I("Residual", &P::nResidual),
    B("XVars", &P::bXVars),
    B("YVars", &P::bYVars),
    I("X-Var1", &P::nXVar1),
    I("X-Var2", &P::nXVar2),
    I("Y-Var", &P::nYVar),
    I("X-Var", &P::nXVar),
    I("SampleIndex", &P::nSampleIndex),
    B("SGEnable", &P::bSGEnable),
    B("SGEnableColor", &P::bSGEnableColor),
    I("SGMarkerOpt", &P::nSGMarkerOpt),
    I("VertPC", &P::nVertPC),
    I("HoriPC", &P::nHoriPC),
    I("SGColor", &P::nSGColor),
    I("SGSymbol", &P::nSGSymbol),
    I("SGGroupBy", &P::nSGGroupBy),
    I("SGMarkerLayout", &P::nSGMarkerLayout),
    I("SGGroupVarType", &P::nSGGroupVarType),
    I("SGGroupSeqNo", &P::nSGGroupSeqNo),
    I("SGMarkerVarType", &P::nSGMarkerVarType),
    I("SGMarkerSeqNo", &P::nSGMarkerSeqNo),
    I("MarkerLayout", &P::nMarkerLayout),
    I("PlotLayout", &P::nPlotLayout),
    B("UseBWMatrix", &P::bUseBWMatrix),
};

/// The field of a variance or RMSE pane that holds the variables of all its curves, 0 standing for
/// the total among them ("0-3"); "Vector1" keeps its first curve's alone, as every reader takes it.
constexpr const char* kCurvesKey = "Curves";

bool HoldsCurves(int32_t id)
{
    return (id >= 12 && id <= 15) || id == 69;
}

/// The pane's first curve among its curves: the total when it is one of them (it is drawn first),
/// otherwise the one plot of the variables.
std::string FirstCurveText(const std::string& sCurves)
{
    if (!CSet::IsValid(sCurves))
        return sCurves;
    const CSet set(sCurves);
    return set.HasMember(0) ? "0" : set.GetIntervalString();
}

/// Reads a pane directory into a pane record that starts from the defaults, then applies the
/// range tests of the keys. A variance or RMSE pane takes its curves from "Curves" when that item
/// goes with its "Vector1" (a program that knows only "Vector1" rewrites that alone).
SStoredPane ReadPane(const CDirectory& dir, int32_t n)
{
    SStoredPane p;
    const std::string path = PanePath(n);
    for (const SKey& k : kKeys) {
        if (k.type == EType::Int) {
            dir.GetDirItemInt(path, k.name, p.*k.pInt);
        } else if (k.type == EType::Bool) {
            if (std::string(k.name) == "Numerical" && (p.nPlotID == 50 || p.nPlotID == 53))
                continue;
            dir.GetDirItemBool(path, k.name, p.*k.pBool);
        } else {
            dir.GetDirItemStr(path, k.name, p.*k.pStr);
        }
    }
    p.nSubView = n;
    auto within = [](int32_t& v, int32_t lo, int32_t hi, int32_t repl) {
        if (v < lo || v > hi)
            v = repl;
    };
    within(p.nVariance, 1, 2, 1);
    within(p.nResidual, 1, 2, 1);
    within(p.nSGColor, 1, 5, 5);
    within(p.nSGSymbol, 1, 10, 10);
    within(p.nSGGroupBy, 1, 6, 5);
    within(p.nSGMarkerLayout, 1, 6, 6);
    within(p.nSGGroupVarType, 0, 4, 0);
    within(p.nSGMarkerVarType, 0, 4, 0);
    within(p.nMarkerLayout, 1, 6, 1);
    within(p.nPlotLayout, 0, 6, 3);
    if (p.sVector1.empty())
        p.sVector1 = "1";
    if (p.sVector2.empty())
        p.sVector2 = "2";
    if (p.sVector3.empty())
        p.sVector3 = "4";
    std::string sCurves;
    if (HoldsCurves(p.nPlotID) && dir.GetDirItemStr(path, kCurvesKey, sCurves) && CSet::IsValid(sCurves) &&
        CSet(sCurves).GetSize() > 0 && FirstCurveText(sCurves) == FirstCurveText(p.sVector1))
        p.sVector1 = CSet(sCurves).GetIntervalString();
    return p;
}

void WritePane(CDirectory& dir, const SStoredPane& p)
{
    const std::string path = PanePath(p.nSubView);
    if (!dir.DirectoryExists(path))
        dir.CreateDirectory(path);
    const bool bCurves = HoldsCurves(p.nPlotID);
    for (const SKey& k : kKeys) {
        if (k.type == EType::Int)
            dir.SetDirItemInt(path, k.name, p.*k.pInt);
        else if (k.type == EType::Bool)
            dir.SetDirItemBool(path, k.name, p.*k.pBool);
        else if (bCurves && k.pStr == &P::sVector1)
            dir.SetDirItemStr(path, k.name, FirstCurveText(p.sVector1));
        else
            dir.SetDirItemStr(path, k.name, p.*k.pStr);
    }
    if (bCurves)
        dir.SetDirItemStr(path, kCurvesKey, p.sVector1);
    else if (dir.FieldExists(path, kCurvesKey))
        dir.DeleteField(path, kCurvesKey);
}

/// Every key of a pane record as one text (for telling whether what is shown has changed).
std::string Digest(const SStoredPane& p)
{
    std::string s;
    for (const SKey& k : kKeys) {
        if (k.type == EType::Int)
            s += IntText(p.*k.pInt);
        else if (k.type == EType::Bool)
            s += (p.*k.pBool) ? "T" : "F";
        else
            s += p.*k.pStr;
        s += '\x1f';
    }
    return s;
}

/// The residual plots (identities 16 to 29) rebuilt directly: the record's mode, where the fixed
/// index comes from (0 none, 1 X-Var, 2 Y-Var, 3 SampleIndex, 4 Vector1) and the matrices read.
struct SResidualRow {
    int32_t mode;
    int32_t fixedKind;
    int32_t codes[3];
};
constexpr SResidualRow kResidualRows[] = {
    {5, 1, {37, 0, 0}},   {5, 2, {38, 50, 0}}, {6, 3, {37, 0, 0}},  {6, 3, {38, 50, 0}},
    {7, 4, {37, 0, 0}},   {7, 4, {38, 50, 0}}, {3, 0, {33, 19, 0}}, {3, 0, {33, 21, 0}},
    {3, 0, {33, 19, 21}}, {4, 0, {19, 20, 0}}, {4, 0, {21, 22, 0}}, {0, 2, {38, 50, 45}},
    {2, 2, {38, 50, 30}}, {1, 0, {38, 50, 0}},
};

/// What the stored texts Vector1 .. Vector n of a plot hold: members of the dimension of kind
/// nKind of result matrix nCode (the components of the scores, loadings, residuals, leverage and
/// coefficients; the variables of a variance or RMSE plot, where bTotal lets 0 stand for the total
/// beside them). No texts for the plots whose rebuild does not read them.
struct SHeldTexts {
    int32_t nTexts = 0;
    int32_t nCode = 0;
    int32_t nKind = VEC_PCS;
    bool bTotal = false;
};

SHeldTexts HeldTexts(int32_t id)
{
    if (id >= 1 && id <= 3)
        return {id, 30};
    if (id == 4 || id == 5 || id == 70 || id == 32 || id == 33 || id == 43)
        return {1, 30};
    if ((id >= 6 && id <= 8) || id == 71 || id == 72)
        return {2, 30};
    if ((id >= 9 && id <= 11) || id == 73 || id == 74)
        return {3, 30};
    if (id == 14)
        return {1, 15, VEC_XVARS, true};
    if (id == 15)
        return {1, 17, VEC_YVARS, true};
    if (id == 69)
        return {1, 47, VEC_YVARS};
    if (id >= 16 && id <= 29)
        return {1, kResidualRows[id - 16].codes[0]};
    if (id == 30 || id == 45)
        return {1, 33};
    return {};
}

/// Whether every member of a stored number text lies in lo..hi (or is 0, the total, where bTotal).
bool TextWithin(const std::string& s, int32_t lo, int32_t hi, bool bTotal = false)
{
    if (!CSet::IsValid(s))
        return false;
    CSet set(s);
    const bool bHasTotal = bTotal && set.HasMember(0);
    if (bHasTotal)
        set.Remove(0);
    if (set.GetSize() < 1)
        return bHasTotal;
    return set.GetMin() >= lo && set.GetMax() <= hi;
}

int32_t KindOf(const CMatrix& m, int32_t d)
{
    return d == M_ROW ? m.GetRowKind() : d == M_COL ? m.GetColKind() : m.GetPlnKind();
}
int32_t StartOf(const CMatrix& m, int32_t d)
{
    return d == M_ROW ? m.GetStartRow() : d == M_COL ? m.GetStartCol() : m.GetStartPln();
}
int32_t SizeOf(const CMatrix& m, int32_t d)
{
    return d == M_ROW ? m.GetHeight() : d == M_COL ? m.GetWidth() : m.GetDepth();
}

/// The first and last element of result matrix nCode along its dimension of kind nKind (X
/// variables of either kind); false when the matrix, the dimension or its elements are missing.
bool KindExtent(CResData& res, int32_t nCode, int32_t nKind, int32_t& lo, int32_t& hi)
{
    const CMatrix* m = res.FindResultMatrix(nCode);
    if (!m)
        return false;
    const auto same = [nKind](int32_t k) { return k == nKind || (nKind == VEC_XVARS && k == VEC_XVARS2); };
    for (int32_t d = M_ROW; d <= M_PLN; ++d)
        if (same(KindOf(*m, d)) && SizeOf(*m, d) > 0) {
            lo = StartOf(*m, d);
            hi = lo + SizeOf(*m, d) - 1;
            return true;
        }
    return false;
}

/// A vector of a result matrix over the elements of kind nOver, at the first member of sIndex1
/// along the component dimension (or the matrix's remaining dimension), the other dimension fixed
/// at nFixedIndex (or at its first element when nFixedKind is 0). False when the matrix or a
/// dimension is missing.
bool DirectVector(CResData& res, const std::string& sFile, int32_t nCode, int32_t nOver, int32_t nFixedKind,
                  int32_t nFixedIndex, const std::string& sIndex1, CVectorSel& out)
{
    const CMatrix* m = res.FindResultMatrix(nCode);
    if (!m)
        return false;
    int32_t dOver = -1, dFixed = -1, dOne = -1;
    for (int32_t d = M_ROW; d <= M_PLN; ++d)
        if (KindOf(*m, d) == nOver && dOver < 0)
            dOver = d;
    for (int32_t d = M_ROW; d <= M_PLN; ++d)
        if (d != dOver && nFixedKind != 0 && KindOf(*m, d) == nFixedKind)
            dFixed = d;
    for (int32_t d = M_ROW; d <= M_PLN; ++d)
        if (d != dOver && d != dFixed && KindOf(*m, d) == VEC_PCS && dOne < 0)
            dOne = d;
    for (int32_t d = M_ROW; d <= M_PLN && dOne < 0; ++d)
        if (d != dOver && d != dFixed)
            dOne = d;
    if (dFixed < 0)
        for (int32_t d = M_ROW; d <= M_PLN; ++d)
            if (d != dOver && d != dOne)
                dFixed = d;
    if (dOver < 0 || dOne < 0 || dFixed < 0)
        return false;
    out = CVectorSel();
    out.FileName = sFile;
    out.nFileType = FT_RESULT;
    out.MatrixCode = nCode;
    out.MatrixName = MatrixID2Name(nCode);
    out.matSelType = MST_VECTOR;
    out.nFixedDim = dFixed;
    // The stored index names an element of its kind; a matrix without that kind (the scores
    // beside the residuals of one Y variable) is read at the start of the remaining dimension.
    out.nFixedIndex = nFixedKind != 0 && KindOf(*m, dFixed) == nFixedKind ? nFixedIndex : StartOf(*m, dFixed);
    out.dim[0] = {dOne, sIndex1, KindOf(*m, dOne)};
    const int32_t first = StartOf(*m, dOver), n = SizeOf(*m, dOver);
    out.dim[1] = {dOver, n > 0 ? CSet(first, first + n - 1).GetIntervalString() : std::string(), nOver};
    return true;
}

/// The component count of a result: the extent of the scores' component dimension.
int32_t ComponentCount(CResData& res)
{
    const CMatrix* m = res.FindResultMatrix(30);
    if (!m)
        return 0;
    for (int32_t d = M_ROW; d <= M_PLN; ++d)
        if (KindOf(*m, d) == VEC_PCS)
            return StartOf(*m, d) + SizeOf(*m, d) - 1;
    return 0;
}

} // namespace

void CPreViewerDoc::DoDefaultPlot()
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return;
    CDirectory& dir = pRes->GetDefaultsDirectory();
    if (!dir.DirectoryExists(DIR_VIEWER_DEFAULTS))
        dir.CreateDirectory(DIR_VIEWER_DEFAULTS);
    if (!dir.DirectoryExists(SettingsPath())) {
        dir.CreateDirectory(SettingsPath());
        dir.SetDirItemBool(SettingsPath(), "PlotDlg", true);
    } else {
        const CUserDefs* pUser = ViewerCurUserDefs();
        dir.SetDirItemBool(SettingsPath(), "PlotDlg", !(pUser && pUser->GetVwRememberPlotSetting()));
    }
    bool bPlotDlg = true;
    dir.GetDirItemBool(SettingsPath(), "PlotDlg", bPlotDlg);
    // The plots the panes showed when the result was saved: a default plot that shows the same
    // plot in a pane gets that pane's draw items back.
    std::array<int32_t, MAX_SUBVIEWS> storedIDs{};
    for (int32_t n = 0; n < MAX_SUBVIEWS; ++n)
        if (!dir.GetDirItemInt(PanePath(n), "PlotID", storedIDs[static_cast<size_t>(n)]))
            storedIDs[static_cast<size_t>(n)] = 0;

    bool bRestored = false;
    if ((m_nResultClass == 1 || m_nResultClass == 3) && !bPlotDlg && RemembersPanes(m_nFTC))
        bRestored = RestoreViewerSettings();
    if (!bRestored) {
        MakeDefaultPlot();
        // A pane that shows its stored plot again gets its draw items back; every other pane
        // keeps them, with the plot they belong to.
        for (int32_t n = 0; n < MAX_SUBVIEWS; ++n)
            SettleDefaultDrawings(dir, n, storedIDs[static_cast<size_t>(n)]);
    }
    WritePaneIDs(m_nPlotSV);
    m_sShownState = ShownStateDigest();
}

void CPreViewerDoc::MakeDefaultPlot()
{
    const int32_t kind = m_nResultClass;
    const int32_t pane = DefaultPane(kind);
    if (!VCHECK_EXPR(pane >= 0, "FALSE", "CPreViewerDoc::DoDefaultPlot 2"))
        return;
    int32_t nLayout1V = 0, nLayoutMat = 0;
    SetupDefaultPlot(pane, nLayout1V, nLayoutMat);
    IPlotSelRecord* pRecord = nullptr;
    if (kind == 0)
        pRecord = GetSelRecord(ESelRecord::Statistics);
    else if (kind == 8 || kind == 11)
        pRecord = GetSelRecord(ESelRecord::Prediction);
    if (pRecord)
        pRecord->SetMode(kind == 0 ? 1 : 0);
    if (kind == 5)
        if (const IPlotSelRecord* pEff = GetSelRecord(ESelRecord::Effects))
            VCHECK_EXPR(pEff->GetMode() >= 0 && pEff->GetMode() <= 2, "FALSE",
                        "CPreViewerDoc::DoDefaultPlot 1");
    if (const DefaultPlotMaker* pMake = FindDefaultPlot(kind)) {
        (*pMake)(*this, pane, nLayout1V, nLayoutMat);
    } else if (MakeFirstPlot()) {
        // Without the class's default plot the first scores plot stands in (pane 0).
        m_nPlotSV = 0;
    }
    if (kind == 0 && pRecord)
        pRecord->SetMode(0);
}

void CPreViewerDoc::SettleDefaultDrawings(const CDirectory& dir, int32_t n, int32_t nStoredID)
{
    const IViewerPane* p = m_apSubView[static_cast<size_t>(n)].get();
    const bool bSame = p && p->GetNumPlots() > 0 && nStoredID != 0 && p->GetPlotID() == nStoredID;
    if (bSame)
        RestoreDrawings(dir, n);
    KeepStoredDrawings(dir, n, bSame ? 0 : nStoredID);
    GiveBackKeptDrawings(n);
}

bool CPreViewerDoc::CheckStoredPane(const SStoredPane& p) const
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return false;
    const int32_t id = p.nPlotID;
    if (id < 0 || id >= pidNoOfPlots || p.nActiveView < 0 || p.nActiveView > 6)
        return false;
    const int32_t nPC = ComponentCount(*pRes);
    const std::string* v[3] = {&p.sVector1, &p.sVector2, &p.sVector3};
    // Each stored text against what it holds in the result.
    if (const SHeldTexts held = HeldTexts(id); held.nTexts > 0) {
        int32_t lo = 0, hi = -1;
        if (!KindExtent(*pRes, held.nCode, held.nKind, lo, hi))
            return false;
        for (int32_t i = 0; i < held.nTexts; ++i)
            if (!TextWithin(*v[i], lo, hi, held.bTotal))
                return false;
    }
    const int32_t nX = m_DocData.m_nNumXVar, nY = m_nNoOfY, nSam = m_DocData.m_nNumSam;
    if (id == 82 && (p.nVertPC < 1 || p.nVertPC > nPC || p.nHoriPC < 1 || p.nHoriPC > nPC))
        return false;
    if (id == 16 && (p.nXVar < 1 || p.nXVar > nX))
        return false;
    if ((id == 17 || id == 27 || id == 28) && (p.nYVar < 1 || p.nYVar > nY))
        return false;
    if ((id == 18 || id == 19) && (p.nSampleIndex < 1 || p.nSampleIndex > nSam))
        return false;
    if (id == 53 && (!TextWithin(p.sVector1, 1, nY) || p.nXVar1 < 0 || p.nXVar1 > m_DocData.m_nNumMainXVar ||
                     p.nXVar2 < 0 || p.nXVar2 > m_DocData.m_nNumMainXVar))
        return false;
    // A grouping or marker variable beyond the result's variables or samples.
    auto seqOk = [&](int32_t kindOfVar, int32_t seq) {
        const int32_t n = kindOfVar == 1 ? nX : kindOfVar == 2 ? nY : nSam;
        return seq >= 0 && seq <= std::max(n, 0);
    };
    if (p.bSGEnable &&
        (!seqOk(p.nSGGroupVarType, p.nSGGroupSeqNo) || !seqOk(p.nSGMarkerVarType, p.nSGMarkerSeqNo)))
        return false;
    return true;
}

void CPreViewerDoc::DeriveRebuild(SStoredPane& p) const
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return;
    const std::string& file = m_DocData.m_sFileName;
    const int32_t id = p.nPlotID;
    p.nVectors = 0;
    p.nRecordMode = -1;
    auto add = [&](int32_t code, int32_t over, int32_t fixedKind, int32_t fixedIndex, const std::string& s1) {
        CVectorSel sel;
        if (p.nVectors < 4 && DirectVector(*pRes, file, code, over, fixedKind, fixedIndex, s1, sel))
            p.aVectors[static_cast<size_t>(p.nVectors++)] = sel;
    };
    const std::string* v[3] = {&p.sVector1, &p.sVector2, &p.sVector3};
    if (id >= 1 && id <= 3) {
        p.nPlotFormat = id - 1;
        for (int32_t i = 0; i < id; ++i)
            add(30, VEC_SAMPLES, 0, 0, *v[i]);
    } else if (id == 30 || id == 45) {
        p.nRecordMode = id == 30 ? 0 : 1;
        p.nPlotFormat = id == 30 ? 0 : 4;
        add(33, VEC_SAMPLES, 0, 0, p.sVector1);
    } else if (id == 82) {
        p.nRecordMode = 2;
        add(30, VEC_SAMPLES, 0, 0, IntText(p.nVertPC));
        add(30, VEC_SAMPLES, 0, 0, IntText(p.nHoriPC));
        add(27, VEC_XVARS, 0, 0, IntText(p.nVertPC));
        add(27, VEC_XVARS, 0, 0, IntText(p.nHoriPC));
    } else if (id >= 16 && id <= 29) {
        const SResidualRow& r = kResidualRows[id - 16];
        p.nRecordMode = r.mode;
        for (int32_t code : r.codes) {
            if (code == 0)
                continue;
            int32_t fixedKind = 0, fixedIndex = 0, over = VEC_SAMPLES;
            switch (r.fixedKind) {
            case 1:
                fixedKind = VEC_XVARS;
                fixedIndex = p.nXVar;
                break;
            case 2:
                fixedKind = VEC_YVARS;
                fixedIndex = p.nYVar;
                break;
            case 3:
                fixedKind = VEC_SAMPLES;
                fixedIndex = p.nSampleIndex;
                over = code == 37 ? VEC_XVARS : VEC_YVARS;
                break;
            case 4:
                fixedKind = VEC_PCS;
                fixedIndex = CSet::IsValid(p.sVector1) && CSet(p.sVector1).GetSize() > 0
                                 ? CSet(p.sVector1).GetMin()
                                 : 1;
                break;
            default:
                break;
            }
            add(code, over, fixedKind, fixedIndex, p.sVector1);
        }
    } else if (id == 31 || id == 50 || id == 51) {
        p.sVector1 = IntText(pRes->GetRecommendedPC());
        p.sVector2 = "1";
        p.nRecordMode = id == 50 ? 2 : 0;
    }
}

bool CPreViewerDoc::RestoreViewerSettings()
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes || !RemembersPanes(m_nFTC))
        return false;
    CDirectory& dir = pRes->GetDefaultsDirectory();
    // Every pane is read and checked before any is touched: a stored pane that does not fit the
    // result is left out alone.
    std::array<SStoredPane, MAX_SUBVIEWS> panes;
    std::array<bool, MAX_SUBVIEWS> fits{};
    for (int32_t n = 0; n < MAX_SUBVIEWS; ++n) {
        if (!dir.DirectoryExists(PanePath(n)))
            dir.CreateDirectory(PanePath(n));
        panes[static_cast<size_t>(n)] = ReadPane(dir, n);
        fits[static_cast<size_t>(n)] = CheckStoredPane(panes[static_cast<size_t>(n)]);
    }
    const auto rebuildable = [&](int32_t n) {
        const SStoredPane& p = panes[static_cast<size_t>(n)];
        return fits[static_cast<size_t>(n)] && p.nPlotID != 0 && FindPaneRestorer(p.nPlotID);
    };
    // Stored panes that nothing can rebuild would leave the whole viewer empty: the default plot
    // instead.
    bool bAny = false;
    for (int32_t n = 0; n < MAX_SUBVIEWS; ++n)
        bAny = bAny || rebuildable(n);
    if (!bAny)
        return false;
    // The panes left out show the default plot where it has a pane, the others rebuilt over it.
    std::array<bool, MAX_SUBVIEWS> leftOut{};
    for (int32_t n = 0; n < MAX_SUBVIEWS; ++n)
        leftOut[static_cast<size_t>(n)] =
            !fits[static_cast<size_t>(n)] && panes[static_cast<size_t>(n)].nPlotID != 0;
    const bool bLeftOut = std::find(leftOut.begin(), leftOut.end(), true) != leftOut.end();
    int32_t nDefaultPane = -1;
    if (bLeftOut) {
        MakeDefaultPlot();
        nDefaultPane = m_nPlotSV;
    }
    m_bRestoringPlots = true;
    for (int32_t n = 0; n < MAX_SUBVIEWS; ++n) {
        SStoredPane& p = panes[static_cast<size_t>(n)];
        if (bLeftOut && !rebuildable(n)) {
            SettleDefaultDrawings(dir, n, p.nPlotID);
            continue;
        }
        int32_t nLayout1V = 0, nLayoutMat = 0;
        SetupDefaultPlot(n, nLayout1V, nLayoutMat);
        CSubOpt& o = m_SubOpt;
        o.Set_bCalibration(p.bCalibration);
        o.Set_bValidation(p.bValidation);
        o.Set_bHotEllipse(p.bHotEllipse);
        o.Set_bCorrLoadings(p.bCorrLoadings);
        o.Set_bShowPlotID(p.bShowPID);
        o.Set_bShowPlotStat(p.bShowPST);
        o.Set_bNumeric(p.bNumerical);
        o.Set_nResiduals(p.nResidual);
        o.Set_nVariance(p.nVariance);
        o.Set_bXVariables(p.bXVars);
        o.Set_bYVariables(p.bYVars);
        o.Set_bSGEnable(p.bSGEnable);
        o.Set_bSGSepWithColor(p.bSGEnableColor);
        o.Set_nSGMarkerOpt(p.nSGMarkerOpt);
        o.Set_SGRange(p.nSGColor, p.nSGSymbol);
        o.Set_nSGGroupBy(p.nSGGroupBy);
        o.Set_nSGMarkerLayout(p.nSGMarkerLayout);
        o.Set_nMarkerLayout(p.nMarkerLayout);
        o.Set_bJackKnifeSegments(p.bShowStability);
        o.Set_SGValOfVarGroup(p.nSGGroupVarType, p.nSGGroupSeqNo);
        o.Set_SGValOfVarMarker(p.nSGMarkerVarType, p.nSGMarkerSeqNo);
        DeriveRebuild(p);
        bool bRestored = false;
        if (p.nPlotID != 0)
            if (const PaneRestorer* pRestore = FindPaneRestorer(p.nPlotID))
                bRestored = (*pRestore)(*this, n, p);
        if (bRestored)
            RestoreDrawings(dir, n);
        KeepStoredDrawings(dir, n, bRestored ? 0 : p.nPlotID);
        o.Set_bNumeric(false);
        o.Set_bCorrLoadings(false);
        o.Set_bHotEllipse(false);
        o.Set_bSGEnable(false);
        o.Set_bSGSepWithColor(false);
        o.Set_SGRange(5, 10);
    }
    m_bRestoringPlots = false;
    // The window opens on the pane of the last plot, as it was left; on the default plot when a
    // pane shown with it was left out.
    const auto group = [](int32_t n) { return n == 0 ? 0 : (n <= 2 ? 1 : 2); };
    m_nPlotSV = fits[6] ? panes[6].nActiveView : nDefaultPane;
    if (bLeftOut && nDefaultPane >= 0)
        for (int32_t n = 0; n < MAX_SUBVIEWS; ++n)
            if (leftOut[static_cast<size_t>(n)] && group(n) == group(m_nPlotSV) &&
                group(n) != group(nDefaultPane))
                m_nPlotSV = nDefaultPane;
    SetInitialSV(m_nPlotSV);
    return true;
}

bool CPreViewerDoc::CollectPane(int32_t n, SStoredPane& p) const
{
    const IViewerPane* pPane = m_apSubView[static_cast<size_t>(n)].get();
    if (!pPane || pPane->GetNumPlots() < 1)
        return false;
    p = SStoredPane();
    p.nSubView = n;
    p.nPlotID = pPane->GetPlotID();
    p.nActiveView = m_nPlotSV;
    const CSubOpt& o = const_cast<IViewerPane*>(pPane)->GetSubOpt();
    p.bCalibration = o.Get_bCalibration();
    p.bValidation = o.Get_bValidation();
    p.bHotEllipse = o.Get_bHotEllipse();
    p.bCorrLoadings = o.Get_bCorrLoadings();
    p.bShowStability = o.Get_bJackKnifeSegments();
    p.bShowPID = o.Get_bShowPlotID();
    p.bShowPST = o.Get_bShowPlotStat();
    p.bNumerical = !pPane->IsShowingLayout();
    p.nVariance = o.Get_nVariance();
    p.nResidual = o.Get_nResiduals();
    p.bXVars = o.Get_bXVariables();
    p.bYVars = o.Get_bYVariables();
    p.nXVar1 = m_DocData.m_nX1RS;
    p.nXVar2 = m_DocData.m_nX2RS;
    p.bSGEnable = o.Get_bSGEnable();
    p.bSGEnableColor = o.Get_bSGSepWithColor();
    p.nSGMarkerOpt = o.Get_nSGMarkerOpt();
    p.nSGColor = o.Get_SGRange(false);
    p.nSGSymbol = o.Get_SGRange(true);
    p.nSGGroupBy = o.Get_nSGGroupBy();
    p.nSGMarkerLayout = o.Get_nSGMarkerLayout();
    p.nSGGroupVarType = o.Get_SGValOfVarGroupKind();
    p.nSGGroupSeqNo = o.Get_SGValOfVarGroupNumber();
    p.nSGMarkerVarType = o.Get_SGValOfVarMarkerKind();
    p.nSGMarkerSeqNo = o.Get_SGValOfVarMarkerNumber();
    p.nMarkerLayout = o.Get_nMarkerLayout();
    p.nPlotLayout = o.Get_nPlotLayout();

    auto rangeText = [](const CVectorSpec& s) {
        return !s.sIndexRange1.empty() ? s.sIndexRange1
                                       : (s.nIndex1 >= 0 ? IntText(s.nIndex1) : std::string());
    };
    const CSelVector v1 = pPane->GetPlotSelVector(0, 1);
    const CSelVector v2 = pPane->GetPlotSelVector(0, 2);
    const CSelVector v3 = pPane->GetPlotSelVector(0, 3);
    p.sVector1 = rangeText(v1.m_Spec);
    p.sVector2 = rangeText(v2.m_Spec);
    p.sVector3 = rangeText(v3.m_Spec);
    // A variance or RMSE pane keeps the variables of all its curves, 0 for a total among them.
    if (HoldsCurves(p.nPlotID)) {
        CSet all;
        for (int32_t k = 0; k < pPane->GetNumPlots(); ++k)
            if (const std::string s = rangeText(pPane->GetPlotSelVector(k, 1).m_Spec); CSet::IsValid(s))
                all.InsertSetItems(CSet(s).CopyParseTree());
        if (!all.IsEmpty())
            p.sVector1 = all.GetIntervalString();
    }
    p.bUseBWMatrix = v1.m_Spec.MatrixName != "B";
    if (const auto* pSV = dynamic_cast<const CSubView*>(pPane))
        if (const CPlot* plot = pSV->HasPlot() ? pSV->GetFirstPlot() : nullptr) {
            const bool bTwo = plot->GetType() == PT_2V;
            p.nXVar = plot->GetIndexXVar(1);
            p.nYVar = plot->GetIndexYVar(bTwo ? 2 : 1);
            p.nSampleIndex = plot->GetIndexSam(1);
            if (bTwo) {
                p.nVertPC = plot->GetIndexPC(1);
                p.nHoriPC = plot->GetIndexPC(2);
            }
            if (p.nPlotID == 33)
                p.sVector1 = IntText(plot->GetIndexPC(1));
        }
    if (p.nPlotID == 53) {
        p.sVector1 = IntText(std::max(m_DocData.m_nYVarRS, 0));
        p.sVector2 = IntText(m_DocData.m_nPCRS);
    } else if (p.nPlotID == 31 || p.nPlotID == 50 || p.nPlotID == 51) {
        CResData* pRes = m_DocData.m_pResData;
        p.sVector1 = IntText(pRes ? pRes->GetRecommendedPC() : 1);
        p.sVector2 = "1";
    }
    return true;
}

void CPreViewerDoc::RestoreDrawings(const CDirectory& dir, int32_t n)
{
    std::vector<uint8_t> items;
    IViewerPane* pPane = m_apSubView[static_cast<size_t>(n)].get();
    if (!pPane || !dir.GetDirItemBytes(PanePath(n), kDrawItemsKey, items) || items.empty())
        return;
    if (!pPane->LoadDrawings(items))
        plat::Hooks().MessageBox("The draw items of pane " + std::to_string(n) +
                                     " are damaged and were left out.",
                                 plat::MB_OK | plat::MB_ICONWARNING, 0);
}

void CPreViewerDoc::KeepStoredDrawings(const CDirectory& dir, int32_t n, int32_t nOwnPlotID)
{
    std::vector<SKeptDrawings>& kept = m_aKeptDrawings[static_cast<size_t>(n)];
    kept.clear();
    std::vector<uint8_t> b;
    if (dir.GetDirItemBytes(PanePath(n), kKeptDrawItemsKey, b)) {
        // Every size comes from the bytes present; what does not fit ends the list.
        size_t at = 0;
        while (b.size() - at >= 8) {
            const int32_t id = static_cast<int32_t>(GetU32(b, at));
            const uint64_t len = GetU32(b, at + 4);
            if (len > b.size() - at - 8)
                break;
            std::vector<uint8_t> items(b.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                       b.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
            at += 8 + static_cast<size_t>((len + 3) / 4 * 4);
            if (id > 0 && !items.empty())
                kept.push_back({id, std::move(items)});
            if (at > b.size())
                break;
        }
    }
    std::vector<uint8_t> own;
    if (nOwnPlotID > 0 && dir.GetDirItemBytes(PanePath(n), kDrawItemsKey, own) && !own.empty()) {
        std::erase_if(kept, [&](const SKeptDrawings& k) { return k.nPlotID == nOwnPlotID; });
        kept.insert(kept.begin(), {nOwnPlotID, std::move(own)});
    }
}

void CPreViewerDoc::GiveBackKeptDrawings(int32_t n)
{
    IViewerPane* pPane = m_apSubView[static_cast<size_t>(n)].get();
    std::vector<SKeptDrawings>& kept = m_aKeptDrawings[static_cast<size_t>(n)];
    if (!pPane || pPane->GetNumPlots() < 1 || kept.empty() || !pPane->StoreDrawings().empty())
        return;
    const auto it = std::find_if(kept.begin(), kept.end(),
                                 [&](const SKeptDrawings& k) { return k.nPlotID == pPane->GetPlotID(); });
    if (it == kept.end())
        return;
    if (!pPane->LoadDrawings(it->items))
        plat::Hooks().MessageBox("The draw items of pane " + std::to_string(n) +
                                     " are damaged and were left out.",
                                 plat::MB_OK | plat::MB_ICONWARNING, 0);
    kept.erase(it);
}

std::string CPreViewerDoc::ShownStateDigest() const
{
    std::string s;
    for (int32_t n = 0; n < MAX_SUBVIEWS; ++n) {
        const IViewerPane* p = m_apSubView[static_cast<size_t>(n)].get();
        s += IntText(p ? p->GetPlotID() : 0) + ';';
        SStoredPane sp;
        if (RemembersPanes(m_nFTC) && CollectPane(n, sp))
            s += Digest(sp);
        if (p) {
            const std::vector<uint8_t> items = p->StoreDrawings();
            s.append(items.begin(), items.end());
        }
        s += '\x1e';
    }
    return s;
}

void CPreViewerDoc::SaveViewerSettings()
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return;
    // Results that remember no panes keep only each pane's plot identity and draw items.
    const bool bPanes = RemembersPanes(m_nFTC);
    CDirectory& dir = pRes->GetDefaultsDirectory();
    if (!dir.DirectoryExists(DIR_VIEWER_DEFAULTS))
        dir.CreateDirectory(DIR_VIEWER_DEFAULTS);
    if (!dir.DirectoryExists(SettingsPath()))
        dir.CreateDirectory(SettingsPath());
    for (int32_t n = 0; n < MAX_SUBVIEWS; ++n) {
        const IViewerPane* pPane = m_apSubView[static_cast<size_t>(n)].get();
        if (!pPane)
            continue;
        if (bPanes) {
            SStoredPane p;
            if (!CollectPane(n, p))
                continue;
            WritePane(dir, p);
        } else {
            if (!dir.DirectoryExists(PanePath(n)))
                dir.CreateDirectory(PanePath(n));
            dir.SetDirItemInt(PanePath(n), "PlotID", pPane->GetNumPlots() > 0 ? pPane->GetPlotID() : 0);
        }
        // The user's draw items go with their pane; a pane without any keeps no field.
        std::vector<uint8_t> items = pPane->StoreDrawings();
        // Byte fields hold whole 4-byte units: the reading stops before the padding.
        items.resize((items.size() + 3) / 4 * 4, 0);
        const bool bOwn = !items.empty();
        if (items.empty())
            dir.DeleteField(PanePath(n), kDrawItemsKey);
        else
            dir.SetDirItemBytes(PanePath(n), kDrawItemsKey, std::move(items));
        // The items of plots the pane does not show stay with their plot.
        std::vector<uint8_t> kept;
        for (const SKeptDrawings& k : m_aKeptDrawings[static_cast<size_t>(n)]) {
            if (bOwn && pPane->GetNumPlots() > 0 && k.nPlotID == pPane->GetPlotID())
                continue;
            PutU32(kept, static_cast<uint32_t>(k.nPlotID));
            PutU32(kept, static_cast<uint32_t>(k.items.size()));
            kept.insert(kept.end(), k.items.begin(), k.items.end());
            kept.resize((kept.size() + 3) / 4 * 4, 0);
        }
        if (kept.empty())
            dir.DeleteField(PanePath(n), kKeptDrawItemsKey);
        else
            dir.SetDirItemBytes(PanePath(n), kKeptDrawItemsKey, std::move(kept));
    }
    // Only what changed since the viewer showed it makes the companions worth rewriting.
    if (ShownStateDigest() != m_sShownState)
        SetModifiedState(1, true);
}
