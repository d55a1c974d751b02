// The result viewer's plot dispatch and preparation: the result class and the selection records of
// a result, the explained variances, the sample-grouping choices, PerformPlot and the pane set-up
// of a default plot.

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "kernels/ColumnStats.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "plotting/ViewerContext.h"
#include "results/ResAnOfEffData.h"
#include "results/ResData.h"
#include "store/Directory.h"
#include "store/ViewerDefs.h"
#include "viewer/PreViewerDoc.h"

#include <cstdio>
#include <vector>

namespace {

using R = ESelRecord;

// One table row links a file type code to the class number that later selects plot builders, menus
// and tool bars, and says whether plots of X or Y variables are allowed for that class.
struct SClassRow {
    int32_t nFTC;
    int32_t nClass;
    bool bX, bY;
};
// Result classes and their allowed variable plots; 1020 chooses 5 or 6 by the design.
constexpr SClassRow kClasses[] = {
    {FTC_RES_STATISTICS, 0, true, false},
    {FTC_RES_PCA, 1, true, false},
    {FTC_RES_PCR, 2, true, true},
    {FTC_RES_PLS1, 3, true, true},
    {FTC_RES_PLS2, 3, true, true},
    {FTC_RES_MLR, 4, false, true},
    {FTC_RES_ANALYSIS_OF_EFFECTS, 5, false, true},
    {FTC_RES_RESPONSE_SURFACE, 7, false, true},
    {FTC_RES_PREDICTION, 8, true, false},
    {FTC_RES_CLASSIFICATION, 9, true, false},
    {FTC_RES_3DPLS, 10, true, true},
    {FTC_RES_3DPREDICTION, 11, true, true},
    {FTC_RES_MCR, 12, true, false},
};

// The two lists are built once and returned by reference, so the caller copies them before
// changing anything. The PLS list holds the PCR records plus RegOutliers and LoadingWeights.
const std::vector<R>& RegressionRecords(bool bPls)
{
    static const std::vector<R> pls = {
        R::Scores,   R::Loadings,    R::ErrorMeasures,  R::Residuals,          R::Leverage,
        R::PredMeas, R::RegCoef,     R::RegOutliers,    R::ResponseSurface,    R::LoadingWeights,
        R::RegPred,  R::RegOverview, R::SampleOutliers, R::ImportantVariables, R::ScoresLoadings};
    static const std::vector<R> pcr = {R::Scores,        R::Loadings,        R::ErrorMeasures,
                                       R::Residuals,     R::Leverage,        R::PredMeas,
                                       R::RegCoef,       R::ResponseSurface, R::RegPred,
                                       R::RegOverview,   R::SampleOutliers,  R::ImportantVariables,
                                       R::ScoresLoadings};
    return bPls ? pls : pcr;
}

} // namespace

// Prepares the document for the result type in m_nFTC: the component flag, the record objects, the
// result class with its X and Y permissions, and the list of active records. PerformPlot,
// ReadExplainedVariance and the menu methods read the class set here, so this has to run before
// them.
void CPreViewerDoc::InitPlotDlgStructs()
{
    CResData* pRes = m_DocData.m_pResData;
    const int32_t ftc = m_nFTC;
    switch (ftc) {
    case FTC_RES_STATISTICS:
    case FTC_RES_ANALYSIS_OF_EFFECTS:
    case FTC_RES_RESPONSE_SURFACE:
    case FTC_RES_MLR:
    case FTC_RES_MSC:
    case FTC_RES_EMSC:
        m_DocData.m_bHasPCs = false;
        break;
    case FTC_RES_PCA:
    case FTC_RES_MCR:
    case FTC_RES_PREDICTION:
    case FTC_RES_CLASSIFICATION:
    case FTC_RES_3DPREDICTION:
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
    case FTC_RES_3DPLS:
        m_DocData.m_bHasPCs = true;
        break;
    // An unknown code leaves m_bHasPCs as it was. The second switch reports the same code again
    // and leaves the record list empty.
    default:
        VCHECK_EXPR(false, "FALSE", "CPreViewerDoc::InitPlotDlgStructs 0");
        break;
    }

    // Every registered family gets its record once.
    for (int32_t i = 0; i < NUM_SEL_RECORDS; ++i)
        if (!m_apSelRecord[static_cast<size_t>(i)])
            m_apSelRecord[static_cast<size_t>(i)] = MakeSelRecord(static_cast<ESelRecord>(i));
    // The modes are set again on each call, also for records that were made by an earlier one,
    // because existing record objects are kept.
    if (IPlotSelRecord* p = GetSelRecord(R::Loadings))
        p->SetMode(0);
    if (IPlotSelRecord* p = GetSelRecord(R::LoadingWeights))
        p->SetMode(1);

    // Reset first: a code without a table row, such as FTC_RES_MSC, ends with class -1 and with
    // neither X nor Y variables allowed.
    m_nResultClass = -1;
    m_bXAllowed = m_bYAllowed = false;
    for (const SClassRow& row : kClasses)
        if (row.nFTC == ftc) {
            m_nResultClass = row.nClass;
            m_bXAllowed = row.bX;
            m_bYAllowed = row.bY;
        }

    std::vector<R> records;
    switch (ftc) {
    case FTC_RES_STATISTICS:
        records = {R::Statistics};
        break;
    case FTC_RES_PCA:
        records = {R::Scores,   R::Loadings,       R::ErrorMeasures, R::Residuals,
                   R::Leverage, R::SampleOutliers, R::PcaOverview,   R::ScoresLoadings};
        break;
    case FTC_RES_MCR:
        records = {R::McrOverview};
        break;
    case FTC_RES_ANALYSIS_OF_EFFECTS: {
        VCHECK_EXPR(m_DocData.m_bIsDesign, "m_DocData.m_bIsDesign", "CPreViewerDoc::InitPlotDlgStructs 1");
        records = {R::Residuals, R::PredMeas, R::Design};
        // A null result or one of another class fails the cast and takes the same path as a design
        // that is not two-level: class 6, without Effects and ResponseSurface. The 5 from the
        // table is only the starting value.
        const auto* pEff = dynamic_cast<const CResAnOfEffData*>(pRes);
        if (pEff && pEff->GetIsTwoLevelDesign()) {
            records.push_back(R::Effects);
            records.push_back(R::ResponseSurface);
            m_nResultClass = 5;
        } else {
            m_nResultClass = 6;
        }
        // The flag must have been set before this method runs, since the table of records is not
        // revisited later in it.
        if (m_bHasAnovaTable)
            records.push_back(R::Anova);
        break;
    }
    case FTC_RES_RESPONSE_SURFACE:
    case FTC_RES_MLR:
        records = {R::Residuals, R::Leverage, R::PredMeas, R::RegCoef, R::Anova, R::ResponseSurface};
        // The order of the list is kept in m_ActiveRecords, so Design, when present, stands before
        // RegPred.
        if (m_DocData.m_bIsDesign)
            records.push_back(R::Design);
        records.push_back(R::RegPred);
        if (ftc == FTC_RES_RESPONSE_SURFACE)
            records.push_back(R::RSOverview);
        break;
    case FTC_RES_PREDICTION:
    case FTC_RES_3DPREDICTION:
        records = {R::Prediction};
        break;
    case FTC_RES_CLASSIFICATION:
        records = {R::Classification};
        break;
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
        records = RegressionRecords(true);
        break;
    case FTC_RES_PCR:
        records = RegressionRecords(false);
        break;
    case FTC_RES_3DPLS:
        records = {R::Scores,        R::ErrorMeasures,  R::Residuals3D,          R::Leverage,
                   R::PredMeas,      R::RegOutliers,    R::LoadingWeights3D,     R::RegPred,
                   R::RegOverview3D, R::SampleOutliers, R::ImportantVariables3D, R::ScoresLoadingWeights,
                   R::RegCoef3D};
        break;
    case FTC_RES_MSC:
    case FTC_RES_EMSC:
        // These two types passed the first switch without a report, but they have no plots here:
        // the check fires and the record list stays empty.
        VCHECK_EXPR(false, "FALSE", "CPreViewerDoc::InitPlotDlgStructs 2");
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CPreViewerDoc::InitPlotDlgStructs 3");
        break;
    }
    // The new list replaces the one of an earlier result. Only its members are bound to the file
    // name and the result; the other record objects exist but are not initialised again here.
    m_ActiveRecords = records;
    for (R r : records)
        if (IPlotSelRecord* p = GetSelRecord(r))
            p->ReInit(m_DocData.m_sFileName, pRes);
}

// Returns a pointer that the document keeps owning. A value outside the array gives null, also a
// negative one, which becomes a very large index in the cast; so does a slot not yet filled.
// Callers therefore test the result.
IPlotSelRecord* CPreViewerDoc::GetSelRecord(ESelRecord eRecord) const
{
    const auto i = static_cast<size_t>(eRecord);
    return i < m_apSelRecord.size() ? m_apSelRecord[i].get() : nullptr;
}

// Fills the X and Y arrays with the explained variance per component. A flag is raised only after
// its array has been filled, so readers must test the flag before using the array. m_nResultClass
// must be set first, because it chooses how X is read.
void CPreViewerDoc::ReadExplainedVariance()
{
    CResData* pRes = m_DocData.m_pResData;
    CDocData& d = m_DocData;
    // Cleared before the null test, so that values of an earlier result do not count as present
    // when there is no result.
    d.m_bTotExpVarX = d.m_bTotExpVarY = false;
    if (!pRes)
        return;
    // One column of explained (three-way: cumulative) or residual variances per component.
    auto read = [&](int32_t nId, CFloatArray& out) -> bool {
        // A missing matrix leaves the output array untouched and returns false, which keeps the
        // matching flag down.
        std::unique_ptr<CMatrixInfo> pMI = pRes->CreateMatrixInfo(nId, false);
        if (!pMI)
            return false;
        const CMatrix& m = pMI->GetMatrix();
        const int32_t n = m.GetHeight();
        out.SetSize(n, 1);
        // Takes the first column of the first plane; the start offsets are added because a matrix
        // need not begin at index 0.
        for (int32_t i = 0; i < n; ++i)
            out(i, 0) = m.GetValue(m.GetStartCol(), m.GetStartRow() + i, m.GetStartPln());
        return true;
    };
    auto normalise = [](CFloatArray& v) {
        const int32_t n = v.GetTotRows();
        if (n < 1)
            return;
        // PCTNORM reads one buffer and writes another, and the result is copied back afterwards.
        // The output buffer starts at zero, so an entry it does not write reads 0.
        std::vector<float> res(static_cast<size_t>(n)), expl(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            res[static_cast<size_t>(i)] = v(i, 0);
        // The last argument is the highest index, one less than the number of values; the test
        // above keeps it from going negative.
        PCTNORM(res.data(), expl.data(), n - 1);
        for (int32_t i = 0; i < n; ++i)
            v(i, 0) = expl[static_cast<size_t>(i)];
    };
    // Class 10 is the three-way PLS result, which has its X variances in another matrix and in
    // cumulative form. They need differences instead of PCTNORM.
    if (m_nResultClass == 10) {
        if (read(141, d.m_afTotExpVarX)) {
            // Cumulative values become the share of each component.
            CFloatArray& v = d.m_afTotExpVarX;
            const int32_t n = v.GetTotRows();
            // Runs from the end so that the entry before is still cumulative when it is
            // subtracted. The values 0, 40, 65, 80 become 0, 40, 25, 15; going upwards would
            // subtract shares already reduced.
            for (int32_t i = n - 1; i >= 1; --i)
                v(i, 0) = v(i, 0) - v(i - 1, 0);
            if (n > 0)
                v(0, 0) = 0.0f;
            d.m_bTotExpVarX = true;
        }
    } else if (read(11, d.m_afTotExpVarX)) {
        normalise(d.m_afTotExpVarX);
        d.m_bTotExpVarX = true;
    }
    // Y goes through the same steps for all classes, class 10 included, and does not depend on
    // whether X was found.
    if (read(13, d.m_afTotExpVarY)) {
        normalise(d.m_afTotExpVarY);
        d.m_bTotExpVarY = true;
    }
}

// Decides which ways of grouping samples are offered for the present result, then lets the panes
// set up their predefined groups. It can run without a result: the groupings that need one are
// then switched off.
void CPreViewerDoc::PrepareSampleGrouping()
{
    CDocData& d = m_DocData;
    // The choices first: the panes adapt their grouping options to them.
    d.m_SGAllows.SetAllowed(SG_CAL_VAL, true);
    d.m_SGAllows.SetAllowed(SG_VALOFVAR, true);
    CResData* pRes = d.m_pResData;
    std::unique_ptr<CMatrixInfo> pCVS = pRes ? pRes->CreateMatrixInfo(23, false) : nullptr;
    d.m_NamesCVS.clear();
    d.m_bHasNamesCVS = false;
    if (pCVS && pCVS->GetColNames()) {
        // A column without a name still adds an empty string, so that a position in the list
        // remains the column's position in the matrix.
        for (const auto& n : *pCVS->GetColNames())
            d.m_NamesCVS.push_back(n ? n->GetName() : std::string());
        d.m_bHasNamesCVS = true;
    }
    d.m_SGAllows.SetAllowed(SG_CVS, d.m_bHasNamesCVS);
    d.m_SGAllows.SetAllowed(SG_REFERENCE, d.m_bIsDesign);
    // The design grouping needs both a design and a result that has the grouping variable; pRes is
    // tested before it is used.
    d.m_SGAllows.SetAllowed(SG_DESIGN, d.m_bIsDesign && pRes && pRes->HasDesignGroupingLVar());
    // Runs last, since the panes read the choices made above. Empty pane slots are skipped.
    for (int32_t i = m_nFirstSV; i <= m_nLastSV; ++i)
        if (IViewerPane* p = m_apSubView[static_cast<size_t>(i)].get())
            p->InitializePredefined();
}

// Looks up the builder for a plot number and the current result class, lets it draw into the pane,
// then brings menu, stored pane settings and kept drawings up to date. On a failed lookup
// nPlotFormat keeps the caller's value; after a builder with an unknown format it holds that
// format although false is returned.
bool CPreViewerDoc::PerformPlot(int32_t idPlot, int32_t nSubView, bool bAdd, int32_t& nPlotFormat)
{
    // The result is written back to m_SubOpt, so a choice that this class does not allow stays off
    // for later plots until something sets it again.
    m_SubOpt.Set_bXVariables(m_SubOpt.Get_bXVariables() && m_bXAllowed);
    m_SubOpt.Set_bYVariables(m_SubOpt.Get_bYVariables() && m_bYAllowed);
    // Numbers outside 1 to 29, and 10 and 11, are refused without asking the lookup. A null
    // pointer covers both a refused number and a pair of plot and class without a builder.
    const PlotBuilder* pBuild = (idPlot >= 1 && idPlot <= 29 && idPlot != 10 && idPlot != 11)
                                    ? FindPlotBuilder(idPlot, m_nResultClass)
                                    : nullptr;
    if (!VCHECK_EXPR(pBuild != nullptr, "FALSE", "CPreViewerDoc::PerformPlot 1"))
        return false;
    nPlotFormat = (*pBuild)(*this, nSubView, bAdd);
    if (!VCHECK_EXPR(nPlotFormat == PV_SINGLE || nPlotFormat == PV_DOUBLE || nPlotFormat == PV_QUAD,
                     "nPlotFormat == PV_SINGLE || nPlotFormat == PV_DOUBLE || nPlotFormat == PV_QUAD",
                     "CPreViewerDoc::PerformPlot 2"))
        return false;
    // The pane of the last plot is the one the saved viewer opens on.
    m_nPlotSV = nSubView;
    // These steps use the pane's plot number and menu set-up, so they follow the builder. The
    // early returns above skip them, leaving the menu and the stored settings of the last good
    // plot.
    SetupViewMenu(nSubView);
    WritePaneIDs(nSubView);
    GiveBackKeptDrawings(nSubView);
    return true;
}

// Stores in the result's directory which plot stands in which pane, so a saved viewer can be
// opened again. Without a result there is no place to write to and the method does nothing.
void CPreViewerDoc::WritePaneIDs(int32_t nActive)
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return;
    CDirectory& dir = pRes->GetDefaultsDirectory();
    const std::string sSettings = std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS";
    // Parents are created before their children: the defaults directory, then SETTINGS, then one
    // SUBVIEW directory per pane.
    if (!dir.DirectoryExists(DIR_VIEWER_DEFAULTS))
        dir.CreateDirectory(DIR_VIEWER_DEFAULTS);
    if (!dir.DirectoryExists(sSettings))
        dir.CreateDirectory(sSettings);
    // Runs over the full pane array, not just the range in use. Pane 2 goes to SETTINGS\SUBVIEW2,
    // and an empty slot is written with plot number 0, which overwrites an older entry. The active
    // pane is repeated in each directory.
    for (int32_t i = 0; i < MAX_SUBVIEWS; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", i);
        const std::string sPane = sSettings + "\\SUBVIEW" + buf;
        if (!dir.DirectoryExists(sPane))
            dir.CreateDirectory(sPane);
        const IViewerPane* p = m_apSubView[static_cast<size_t>(i)].get();
        dir.SetDirItemInt(sPane, "SubView", i);
        dir.SetDirItemInt(sPane, "PlotID", p ? p->GetPlotID() : 0);
        dir.SetDirItemInt(sPane, "ActiveView", nActive);
    }
}

// Gives a pane the stored default options and returns the default layouts for vector and matrix
// plots. With a pane number out of range both layout arguments are left as the caller passed them.
void CPreViewerDoc::SetupDefaultPlot(int32_t nSubView, int32_t& nLayout1V, int32_t& nLayoutMat)
{
    if (!VCHECK_EXPR(nSubView >= m_nFirstSV && nSubView <= m_nLastSV,
                     "m_nFirstSV <= nSubView && nSubView <= m_nLastSV", "CPreViewerDoc::SetupDefaultPlot"))
        return;
    m_nPlotSV = nSubView;
    const CViewerDefs& defs = ViewerCurViewerDefs();
    if (IViewerPane* p = m_apSubView[static_cast<size_t>(nSubView)].get()) {
        // The defaults go into the pane first and are copied from there, so that document and pane
        // start from equal options. With an empty slot m_SubOpt stays unchanged, but the layouts
        // are still returned.
        defs.GetDefaultOptions(p->GetSubOpt(), PT_1V, true, true);
        m_SubOpt = p->GetSubOpt();
    }
    nLayout1V = defs.GetDefaultLayout(PT_1V);
    nLayoutMat = defs.GetDefaultLayout(PT_MAT);
}

// Hands up to three vectors to the document data and lets the pane draw them. Without vectors the
// pane draws from what the document data already holds, which ReplotSubView uses for plot 50.
bool CPreViewerDoc::DoPrePlot(int32_t nPlotType, const CVectorSpec* pSpecs, int32_t nSpecs, int32_t nSubView,
                              bool bAdd, bool bFinal)
{
    IViewerPane* p = GetSubView(nSubView);
    if (!p)
        return false;
    for (int32_t i = 0; i < nSpecs && i < 3 && pSpecs; ++i) {
        // SetVectorSpec counts from 1 and m_aSelVector from 0, so i = 0 fills vector 1 and marks
        // element 0 complete.
        m_DocData.SetVectorSpec(i + 1, pSpecs[i]);
        m_DocData.m_aSelVector[static_cast<size_t>(i)].m_bComplete = true;
    }
    const bool bDone = p->DoPlot(nPlotType, bAdd, *this);
    // Failed plots count as done, and the number is at least 1: two drawn and one failed give 3,
    // none at all gives 1.
    if (bFinal)
        CheckDonePlots(std::max<int32_t>(1, p->GetNumPlots() + p->GetNumFailedPlots()), nSubView);
    return bDone;
}

// Draws a pane again with new vectors. The pane's plot number decides the path, because some plots
// consist of two drawings or are not made from vectors.
void CPreViewerDoc::ReplotSubView(int32_t nPlotType, const std::array<CVectorSpec, 3>& specs,
                                  int32_t nSubView, bool bAdd)
{
    IViewerPane* p = GetSubView(nSubView);
    if (!p)
        return;
    switch (p->GetPlotID()) {
    case 51: {
        // Copied before the first drawing, so that the second one does not depend on what the
        // first does to the referenced vectors. The third vector is then added alone, as vector 1,
        // on top of the new plot; bAdd is not used for this plot.
        const CVectorSpec third = specs[2];
        DoPrePlot(nPlotType, specs.data(), 3, nSubView, false, true);
        DoPrePlot(PT_1V, &third, 1, nSubView, true, true);
        break;
    }
    case 50:
        DoPrePlot(PT_NUM_MEAS_PRED, nullptr, 0, nSubView, true, true);
        break;
    case 53:
        // The response surface again with the parameters of the last computation.
        if (m_bRSurfSet && !MakeResponseSurface2D())
            break;
        // The flag is up only while the pane draws, so that later matrix plots are not taken for a
        // response surface.
        m_DocData.m_bPlotRS = true;
        p->DoPlot(PT_MAT, bAdd, *this);
        m_DocData.m_bPlotRS = false;
        break;
    default:
        DoPrePlot(nPlotType, specs.data(), 3, nSubView, bAdd, true);
        break;
    }
}

namespace {
// One flag for the whole process, shared by all viewer documents; in this file it only goes from
// false to true.
bool g_bSharedMenusReleased = false;
} // namespace

void CPreViewerDoc::ReleaseSharedMenus()
{
    g_bSharedMenusReleased = true;
}

bool CPreViewerDoc::HasSharedMenus()
{
    return !g_bSharedMenusReleased;
}

// Returns the menu items for a pane without storing them; SetupViewMenu does that. A pane number
// out of range or an empty slot gives an empty menu.
CMenuItems CPreViewerDoc::BuildSourceMenu(int32_t nSubView) const
{
    if (!VCHECK_EXPR(nSubView >= m_nFirstSV && nSubView <= m_nLastSV,
                     "m_nFirstSV <= nSubView && nSubView <= m_nLastSV", "CPreViewerDoc::BuildSourceMenu"))
        return {};
    IViewerPane* p = m_apSubView[static_cast<size_t>(nSubView)].get();
    if (!p)
        return {};
    return SourceMenuItems(m_nResultClass, p->GetMenuSetup(), p->GetPlotID(),
                           p->GetSubOpt().Get_bYVariables());
}

// Stores the tool bar positions for a pane. An empty slot clears them, while a pane number out of
// range leaves the previous ones in place.
void CPreViewerDoc::UpdateSourceToolBar(int32_t nSubView)
{
    if (!VCHECK_EXPR(nSubView >= m_nFirstSV && nSubView <= m_nLastSV,
                     "m_nFirstSV <= nSubView && nSubView <= m_nLastSV", "CPreViewerDoc::UpdateSourceToolBar"))
        return;
    IViewerPane* p = m_apSubView[static_cast<size_t>(nSubView)].get();
    m_SourceToolBar = p ? SourceToolBar(m_nResultClass, p->GetMenuSetup(), p->GetPlotID()) : CToolPositions{};
}

// Renews menu and tool bar together for one pane.
void CPreViewerDoc::SetupViewMenu(int32_t nSubView)
{
    if (nSubView < m_nFirstSV || nSubView > m_nLastSV) {
        VCHECK_EXPR(false, "m_nFirstSV <= nSubView && nSubView <= m_nLastSV", "CPreViewerDoc::SetupViewMenu");
        return;
    }
    m_SourceMenu = BuildSourceMenu(nSubView);
    UpdateSourceToolBar(nSubView);
    // The listener is optional and is called last, so that it finds both the new menu and the new
    // tool bar in the document.
    if (m_MenuListener)
        m_MenuListener(*this);
}
