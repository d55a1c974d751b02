// The response-surface overview of a result viewer: panes 5 and 6 hold the surface of the model,
// as contours and as a landscape, and agree with R's prediction of the same quadratic model.

#include "CalibrationRuns.h"
#include "RecordingDoc.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "../calc/CalcFixture.h"
#include "../calc/StatsTable.h"
#include "../tableplots/DesignFixture.h"
#include "engine/CsvExpect.h"

#include "calc/CalibrationCalc.h"
#include "matrix/VarProps.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotting/DocData.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "results/ResAnOfEffData.h"
#include "results/ResData.h"
#include "store/SubOpt.h"
#include "store/ViewerDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tableplots/TablePlots.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace predef_test;

namespace {

test::SCsv Reference(const std::string& name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

/// Every sixth node of the viewer's surface against R's grid of the central composite's model.
void ExpectCoarseGridOfR(const CDocData& d)
{
    const test::SCsv ref = Reference("rs_ccd_grid.csv");
    ASSERT_EQ(d.m_afValuesRS.Rows(), RESP_SURF_DIM);
    for (int32_t i = 0; i < RESP_SURF_DIM; i += 6)
        for (int32_t j = 0; j < RESP_SURF_DIM; j += 6)
            EXPECT_NEAR(d.m_afValuesRS(i, j), ref.at(i, j), 1e-5 * std::fabs(ref.at(i, j))) << i << "," << j;
}

/// The viewer's registrations for the overview (the predefined plots put back at the end), its
/// internal errors recorded and passed over.
struct SOverviewViewer {
    test::ScriptedHooks hooks;
    std::vector<CScopedRegistration> plots;
    SOverviewViewer()
    {
        hooks.SetContinueOnInternalError(true);
        RegisterPlotSelRecords();
        viewer_test::RegisterClasses();
        RegisterTablePlots();
        plots = ScopedPredefinedPlots();
    }
};

} // namespace

TEST(ResponseSurfaceOverview, PanesFiveAndSixDrawTheModelAsContoursAndLandscapeAgreeingWithR)
{
    SOverviewViewer v;
    test::ScriptedHooks& hooks = v.hooks;
    CViewerDefs& defs = ViewerCurViewerDefs();
    const int32_t nUserLayout = PL_MAT_MAP;
    defs.SetDefaultLayout(nUserLayout, PT_MAT);

    CPreViewerDoc doc;
    doc.SetResultDataPtr(psel_test::MakeResponseSurface(true));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    // Nothing tells the user that a pane is missing.
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;

    const int32_t anLayout[2] = {PL_MAT_CONTOUR, PL_MAT_LANDSCAPE};
    for (int32_t k = 0; k < 2; ++k) {
        auto& p = dynamic_cast<CSubView&>(*doc.GetSubView(5 + k));
        EXPECT_EQ(p.GetPlotID(), 53) << 5 + k;
        EXPECT_EQ(p.GetCurPlotType(), PT_MAT) << 5 + k;
        ASSERT_NE(p.GetLayout(), nullptr) << 5 + k;
        EXPECT_EQ(p.GetLayout()->m_nLayout, anLayout[k]) << 5 + k;
        const auto* pMat = dynamic_cast<const CMatPlot*>(p.GetFirstPlot());
        ASSERT_NE(pMat, nullptr) << 5 + k;
        EXPECT_TRUE(pMat->m_bRespSurf) << 5 + k;
    }
    // The user's own default matrix layout is left as it was.
    EXPECT_EQ(defs.GetDefaultLayout(PT_MAT), nUserLayout);
    EXPECT_FALSE(doc.m_DocData.m_bPlotRS);

    // Two process variables over their whole ranges, nothing outside, the model's values.
    const CDocData& d = doc.m_DocData;
    EXPECT_EQ(d.m_nSurfaceTypeRS, ST_PROCESS);
    EXPECT_EQ(d.m_sAxis1NameRS, "x1");
    EXPECT_EQ(d.m_sAxis2NameRS, "x2");
    EXPECT_FLOAT_EQ(d.m_fMin1RS, -std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(d.m_fMax2RS, std::sqrt(2.0f));
    EXPECT_EQ(d.m_afBorderRS.Rows(), 4);
    const test::SCsv ref = Reference("rs_ccd_grid.csv");
    ASSERT_EQ(ref.rows, RESP_SURF_DIM);
    ASSERT_EQ(ref.cols, RESP_SURF_DIM);
    ASSERT_EQ(d.m_afValuesRS.Rows(), RESP_SURF_DIM);
    ASSERT_EQ(d.m_afValuesRS.Cols(), RESP_SURF_DIM);
    for (int32_t i = 0; i < RESP_SURF_DIM; ++i)
        for (int32_t j = 0; j < RESP_SURF_DIM; ++j) {
            EXPECT_FALSE(d.IsMissRS(i, j)) << i << "," << j;
            EXPECT_NEAR(d.m_afValuesRS(i, j), ref.at(i, j), 1e-5 * std::fabs(ref.at(i, j))) << i << "," << j;
        }
}

TEST(ResponseSurfaceOverview, WithoutARegionThePanesAreEmptiedAndTheFlagComesBack)
{
    auto res = psel_test::MakeResponseSurface(true);
    for (const bool bMade : {true, false}) {
        CRecordingDoc d;
        d.Make<CSelRSOviewPlot>(ESelRecord::RSOverview, res.get());
        d.surfaceMadeAnswer = bMade;
        EXPECT_EQ(DoPlotResponseSurfaceOverview(d, 3, false), PV_QUAD);
        EXPECT_EQ(d.rsSetups, std::vector<bool>{true});
        EXPECT_EQ(d.surfacesMade, 1);
        if (bMade) {
            EXPECT_EQ(d.matrixLayouts, (std::vector<int32_t>{PL_MAT_CONTOUR, PL_MAT_LANDSCAPE}));
            EXPECT_EQ(d.surfaceFlagAtMatrix, (std::vector<bool>{true, true}));
            EXPECT_TRUE(d.cleared.empty());
        } else {
            EXPECT_TRUE(d.matrixLayouts.empty());
            EXPECT_EQ(d.cleared, (std::vector<int32_t>{5, 6}));
        }
        EXPECT_FALSE(d.choices.bResponseSurface);
        EXPECT_TRUE(d.notices.empty());
    }
}

TEST(ResponseSurfaceValues, AMixtureModelOfPls1ComponentsAgreesWithRsScheffeModelOnTheTriangle)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    RegisterPlotSelRecords();
    viewer_test::RegisterClasses();
    auto plots = ScopedPredefinedPlots();
    // The lattice with its centroid and axial blends: three components and the response.
    const test::SCsv data = Reference("rs_mixture_data.csv");
    ASSERT_EQ(data.cols, 4);
    std::vector<float> values(data.v.begin(), data.v.end());
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (int32_t s = 0; s < data.rows; ++s)
        pts.push_back({1, s + 1});
    auto table = calc_test::MakeDesignTable(data.rows, {"m1", "m2", "m3", "y"}, values, pts, 1);
    for (int32_t v = 0; v < 3; ++v)
        table->GetVarPropsList()[size_t(v)]->SetDataType(DT_MIXTURE);
    design_test::AddTermColumns(*table, 3);
    // Centred, unweighted PLS1 of the main variables and their cross terms: five components span
    // what the components' sum leaves, the least-squares fit of the mixture model.
    auto calc = std::make_unique<CResPLS1Calc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PLS1);
    calc->GetModel().SetNumPCs(5);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet(1, data.rows);
    s.xvars = design_test::WithCrossTerms(3);
    s.yvars = CSet("4");
    ASSERT_TRUE(calc_test::Drive(*calc, *table, s));

    CPreViewerDoc doc;
    doc.SetResultDataPtr(std::move(calc));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    auto* r = dynamic_cast<CSelRSurfPlot*>(doc.GetSelRecord(ESelRecord::ResponseSurface));
    ASSERT_NE(r, nullptr);
    r->m_nSurfaceType = ST_MIXTURE;
    r->m_nAxis1 = 0;
    r->m_nAxis2 = 1;
    r->m_nAxis3 = 2;
    r->m_nYVar = 1;
    r->m_nNoPCs = 5;
    for (CVarValueRec& v : r->m_pVarRanges) {
        v.f1 = 0.0f;
        v.f2 = 1.0f;
    }
    CDocHost host(doc);
    host.SetupParametersRS(false);
    ASSERT_TRUE(host.MakeResponseSurface2D());
    const CDocData& d = doc.m_DocData;
    EXPECT_EQ(d.m_sHeaderRS, " PC: 5, Y-var: y, (X-var = value): ");
    const test::SCsv ref = Reference("rs_mixture_grid.csv");
    ASSERT_EQ(ref.rows, RESP_SURF_DIM);
    for (int32_t i = 0; i < RESP_SURF_DIM; ++i)
        for (int32_t j = 0; j < RESP_SURF_DIM; ++j) {
            const float want = ref.at(i, j);
            EXPECT_EQ(d.IsMissRS(i, j), IsMiss(want)) << i << "," << j;
            if (!IsMiss(want)) {
                EXPECT_NEAR(d.m_afValuesRS(i, j), want, 1e-5 * std::fabs(want)) << i << "," << j;
            }
        }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

namespace {

/// The mixture lattice of the reference fitted by a regression of the main components and their
/// cross terms with nPCs components, centred and unweighted.
template <class TCalc>
std::unique_ptr<CResData> MixtureModel(int32_t nMethod, int32_t nPCs)
{
    const test::SCsv data = Reference("rs_mixture_data.csv");
    std::vector<float> values(data.v.begin(), data.v.end());
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (int32_t s = 0; s < data.rows; ++s)
        pts.push_back({1, s + 1});
    design_test::Tables().push_back(
        calc_test::MakeDesignTable(data.rows, {"m1", "m2", "m3", "y"}, values, pts, 1));
    CRawData& table = *design_test::Tables().back();
    for (int32_t v = 0; v < 3; ++v)
        table.GetVarPropsList()[size_t(v)]->SetDataType(DT_MIXTURE);
    design_test::AddTermColumns(table, 3);
    return predef_test::LeverageCalibration<TCalc>(nMethod, nPCs, table, CSet(1, data.rows),
                                                   design_test::WithCrossTerms(3), CSet("4"));
}

/// The model's prediction at a blend of the three components, from its coefficients of nPCs
/// components (B and B0 in plane first + nPCs - 1) in the components' own units: the model's
/// columns 4 to 6 are the cross terms (1,2), (1,3), (2,3) of the terms' centred and weighted
/// components.
double Predict(CResData& res, int32_t nPCs, const std::array<double, 3>& x)
{
    const CMatrix* B = res.FindResultMatrix(39);
    const CMatrix* B0 = res.FindResultMatrix(40);
    const CMatrix* cIS = res.FindResultMatrix(103);
    const CMatrix* wIS = res.FindResultMatrix(102);
    EXPECT_TRUE(B && B0 && cIS && wIS);
    if (!B || !B0 || !cIS || !wIS)
        return 0.0;
    const int32_t pB = B->GetStartPln() + nPCs - 1, pB0 = B0->GetStartPln() + nPCs - 1;
    const auto b = [&](int32_t k) { return double(B->GetValue(B->GetStartCol() + k, B->GetStartRow(), pB)); };
    std::array<double, 3> t{};
    for (int32_t k = 0; k < 3; ++k)
        t[size_t(k)] = (x[size_t(k)] - double(cIS->GetValue(cIS->GetStartCol() + k, cIS->GetStartRow(),
                                                            cIS->GetStartPln()))) *
                       double(wIS->GetValue(wIS->GetStartCol() + k, wIS->GetStartRow(), wIS->GetStartPln()));
    return double(B0->GetValue(B0->GetStartCol(), B0->GetStartRow(), pB0)) + b(0) * x[0] + b(1) * x[1] +
           b(2) * x[2] + b(3) * t[0] * t[1] + b(4) * t[0] * t[2] + b(5) * t[1] * t[2];
}

} // namespace

TEST(ResponseSurfaceValues, PcrAndPlsEnterTheModelUnweightedWithTheCoefficientsOfTheirComponents)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    RegisterPlotSelRecords();
    viewer_test::RegisterClasses();
    auto plots = ScopedPredefinedPlots();
    const test::SCsv ref = Reference("rs_mixture_grid.csv");
    ASSERT_EQ(ref.rows, RESP_SURF_DIM);
    const struct {
        const char* what;
        bool bPcr;
        int32_t nPCs, nShown;
        bool bAgainstR; // all components: the least-squares fit R's mixture model makes
    } cases[] = {
        {"PCR, all components", true, 5, 5, true},
        {"PCR, two of five components", true, 5, 2, false},
        {"PLS1, three of five components", false, 5, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPreViewerDoc doc;
        doc.SetResultDataPtr(c.bPcr ? MixtureModel<CResPCRCalc>(CM_PCR, c.nPCs)
                                    : MixtureModel<CResPLS1Calc>(CM_PLS1, c.nPCs));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        auto* r = dynamic_cast<CSelRSurfPlot*>(doc.GetSelRecord(ESelRecord::ResponseSurface));
        ASSERT_NE(r, nullptr);
        r->m_nSurfaceType = ST_MIXTURE;
        r->m_nAxis1 = 0;
        r->m_nAxis2 = 1;
        r->m_nAxis3 = 2;
        r->m_nYVar = 1;
        r->m_nNoPCs = c.nShown;
        for (CVarValueRec& v : r->m_pVarRanges) {
            v.f1 = 0.0f;
            v.f2 = 1.0f;
        }
        CDocHost host(doc);
        host.SetupParametersRS(false);
        ASSERT_TRUE(host.MakeResponseSurface2D());
        const CDocData& d = doc.m_DocData;
        EXPECT_EQ(d.m_sHeaderRS, " PC: " + std::to_string(c.nShown) + ", Y-var: y, (X-var = value): ");
        // The corners hold the pure components (node (0, 12) the first, (24, 0) the second,
        // (24, 24) the third) and the centre of the lower edge the half blend of the last two.
        const struct {
            int32_t i, j;
            std::array<double, 3> x;
        } nodes[] = {{0, 12, {1, 0, 0}}, {24, 0, {0, 1, 0}}, {24, 24, {0, 0, 1}}, {24, 12, {0, 0.5, 0.5}}};
        for (const auto& n : nodes) {
            const double want = Predict(*doc.GetResult(), c.nShown, n.x);
            EXPECT_NEAR(d.m_afValuesRS(n.i, n.j), want, 1e-4 * std::max(1.0, std::fabs(want)))
                << n.i << "," << n.j;
        }
        if (c.bAgainstR)
            for (int32_t i = 0; i < RESP_SURF_DIM; ++i)
                for (int32_t j = 0; j < RESP_SURF_DIM; ++j)
                    if (!IsMiss(ref.at(i, j))) {
                        EXPECT_NEAR(d.m_afValuesRS(i, j), ref.at(i, j), 1e-5 * std::fabs(ref.at(i, j)))
                            << i << "," << j;
                    }
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    }
}

TEST(ResponseSurfaceOverview, AReopenedResultShowsTheFirstResponseInItsTableAndItsSurfaces)
{
    SOverviewViewer v;
    test::ScriptedHooks& hooks = v.hooks;
    test::TempDir dir;
    RegisterDesignResultClasses();
    const std::string path = dir.File("surface.21D");
    {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakeResponseSurface(true));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        EXPECT_EQ(doc.m_DocData.m_nSelYVar, 1);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.m_DocData.m_nSelYVar, 1);
    EXPECT_EQ(doc.m_DocData.m_nYVarRS, 1);
    for (const int32_t n : {5, 6})
        EXPECT_EQ(doc.GetSubView(n)->GetPlotID(), 53) << n;
    // The model read back from the file gives the same surface.
    ExpectCoarseGridOfR(doc.m_DocData);
    doc.OnCloseDocument();
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << b.text;
}

TEST(ResponseSurfaceOverview, AKeptOutFirstResponseLeavesTableAndSurfacesOnTheResponseTheModelUsed)
{
    SOverviewViewer v;
    test::ScriptedHooks& hooks = v.hooks;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(psel_test::MakeResponseSurface(true, psel_test::ERsBatch::KeptOut));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    // No pane of a response without a model: no "All elements are missing" box.
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << b.text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    psel_test::ExpectOverviewOfResponse(doc, 2, "y", "first response kept out");
    // The surface is y's alone: the model of the one-response design.
    ExpectCoarseGridOfR(doc.m_DocData);
    doc.OnCloseDocument();
}

TEST(ResponseSurfaceOverview, AReopenedResultLabelsItsPointsAsItsFirstOpeningDid)
{
    // A user who remembers plot settings reopens a saved result: its default plot is made anew,
    // and its scatters label their points as before (names), not with the line plots' numbers;
    // a pane that showed a surface and then a scatter labels it so too.
    SOverviewViewer v;
    RegisterDesignResultClasses();
    for (const bool bRemember : {true, false}) {
        viewer_test::CPlotSettingsUser user(bRemember);
        test::TempDir dir;
        const std::string path = dir.File("surface.21D");
        {
            CPreViewerDoc doc;
            doc.SetResultDataPtr(psel_test::MakeResponseSurface(true));
            ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
            EXPECT_EQ(doc.GetSubView(4)->GetSubOpt().Get_nMarkerLayout(), 1) << bRemember;
            ASSERT_TRUE(doc.OnSaveDocument(path));
            doc.OnCloseDocument();
        }
        CPreViewerDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.GetSubView(4)->GetPlotID(), 29) << bRemember;
        EXPECT_EQ(doc.GetSubView(4)->GetSubOpt().Get_nMarkerLayout(), 1) << bRemember;
        // The contour's pane given the residuals' normal probability plot.
        const auto* r = dynamic_cast<const CSelRSOviewPlot*>(doc.GetSelRecord(ESelRecord::RSOverview));
        ASSERT_NE(r, nullptr);
        const CVectorSpec residuals = r->GetYResid();
        ASSERT_EQ(doc.GetSubView(5)->GetCurPlotType(), PT_MAT) << bRemember;
        ASSERT_TRUE(doc.DoPrePlot(PT_CND, &residuals, 1, 5, false, true)) << bRemember;
        EXPECT_EQ(doc.GetSubView(5)->GetCurPlotType(), PT_CND) << bRemember;
        EXPECT_EQ(doc.GetSubView(5)->GetSubOpt().Get_nMarkerLayout(), 1) << bRemember;
        // The user's defaults of scatters are as they were.
        EXPECT_EQ(ViewerCurViewerDefs().GetOptions(PT_2V).Get_nMarkerLayout(), 1) << bRemember;
        EXPECT_EQ(ViewerCurViewerDefs().GetOptions(PT_CND).Get_nMarkerLayout(), 1) << bRemember;
        doc.OnCloseDocument();
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}
