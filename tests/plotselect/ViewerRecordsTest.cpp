// The records in a result viewer: registered per family, re-initialised for the result's kind,
// and the first plot of a PCA drawn from the scores record's general choice.

#include "SelFixture.h"

#include "engine/Csv.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Layout.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace psel_test;

namespace {

/// A layout that draws nothing, for a scatter type the library does not lay out yet.
class CQuietLayout : public CLayout {
public:
    // The steps do nothing, but the pane can still be given its plot and vectors, and those are
    // what the tests read.
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void InitPlotView() override {}
    void PlotIDLine() override {}
    void DrawFrame() override {}
    void Plot() override {}
    void PostPlot() override {}
};

// A viewer document opened on one result, with the hooks and layout it needs. Members are
// destroyed in reverse order, so the document goes first, while the layout entry and the hooks
// still exist.
struct SViewer {
    explicit SViewer(std::unique_ptr<CResData> res)
    {
        RegisterPlotSelRecords();
        if (!FindLayoutEntry(PT_2V, PL_ANY) && !FindLayoutEntry(PT_2V, PL_2V))
            quiet = std::make_unique<CScopedLayoutEntry>(
                PT_2V, PL_ANY, [] { return std::make_unique<CQuietLayout>(); }, true);
        // The document takes over the result before it is opened, because opening it sets up the
        // records for that result's kind.
        doc.SetResultDataPtr(std::move(res));
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failure is noted here
        // and the test goes on. The name given becomes the file name the records return.
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    // A pane of another type makes the reference cast throw std::bad_cast.
    CSubView& Pane(int32_t k) { return dynamic_cast<CSubView&>(*doc.GetSubView(k)); }
    test::ScriptedHooks hooks;
    std::unique_ptr<CScopedLayoutEntry> quiet;
    CPreViewerDoc doc;
};

} // namespace

TEST(ViewerRecordsTest, FirstPlotOfAPcaIsTheScoresRecordsDefault)
{
    SViewer v(viewer_test::MakeOliveOilPca());
    const auto* pScores = GetSelRecordAs<CSelScoresPlot>(v.doc, ESelRecord::Scores);
    ASSERT_NE(pScores, nullptr);
    EXPECT_EQ(pScores->GetFileName(), "RESULT1");
    EXPECT_EQ(pScores->GetPlotId(0), 2);
    CSubView& pane = v.Pane(0);
    EXPECT_EQ(pane.GetCurPlotType(), PT_2V);
    // The same id as in the scores record above, which ties the drawn plot to the record's choice.
    EXPECT_EQ(pane.GetPlotID(), 2);
    // Fatal, because the first plot is dereferenced next.
    ASSERT_EQ(pane.GetNoOfPlots(), 1);
    const CPlot& plot = *pane.GetFirstPlot();
    // Vector numbers start at 1: vector 1 holds component 1 and vector 2 component 2, each over
    // all 16 samples of Tai.
    for (int32_t i = 1; i <= 2; ++i) {
        const CVectorSpec& s = plot.GetVectorSpec(i);
        EXPECT_EQ(s.MatrixName, "Tai");
        EXPECT_EQ(s.sIndexRange1, i == 1 ? "1" : "2");
        EXPECT_EQ(s.sIndexRange2, "1-16");
        EXPECT_EQ(s.nLength2, 16);
    }
    // Against R's prcomp(X, scale. = TRUE)$x[, 1:2], up to the sign of each component.
    test::SCsv ref;
    std::string error;
    // The path is built from the source directory set at compile time, so the test does not depend
    // on the working directory.
    ASSERT_TRUE(test::ReadCsv(std::string(VELTRANE_SOURCE_DIR) + "/tests/viewer/data/oliveoil_scores.csv",
                              ref, error))
        << error;
    const CPlotVector* vec[2] = {plot.m_pVector1, plot.m_pVector2};
    for (int32_t c = 0; c < 2; ++c) {
        ASSERT_NE(vec[c], nullptr);
        ASSERT_EQ(vec[c]->GetLength(D_ROW), 16);
        // The first sample decides the sign for the whole component: -2 against a reference of 2
        // gives -1, and all 16 values are then flipped. A single value with the wrong sign is
        // still caught. A first score near zero would make this choice unreliable.
        const double sign = (vec[c]->GetValue(1) < 0) == (ref.at(0, c) < 0) ? 1.0 : -1.0;
        for (int32_t i = 1; i <= 16; ++i) {
            // The vector counts samples from 1 and the reference table from 0.
            const double r = ref.at(i - 1, c);
            // The tolerance is relative above 1 and absolute below: 4e-5 for a reference of 4,
            // 1e-5 for 0.2.
            EXPECT_NEAR(sign * vec[c]->GetValue(i), r, 1e-5 * std::max(1.0, std::fabs(r))) << c << ", " << i;
        }
    }
    EXPECT_EQ(plot.GetCellName(0, 1, 0), "G1");
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(ViewerRecordsTest, RecordsOfTheResultsKindAreReInitialised)
{
    // The lambdas below capture this by reference, so it has to outlive the table and every viewer
    // made from it.
    test::TempDir dir;
    const struct {
        const char* name;
        // A function rather than a finished result, so each model is calculated in its own turn of
        // the loop.
        std::function<std::unique_ptr<CResData>()> make;
        // The first record must be set up for the result; the second must be registered but hold
        // no result.
        ESelRecord active, inactive;
        std::function<void(CPreViewerDoc&)> check;
        // Rows that leave these out expect both validation and components.
        bool validation = true, components = true;
    } cases[] = {
        {"pls1", [] { return MakePls(1, false); }, ESelRecord::LoadingWeights, ESelRecord::Classification,
         [](CPreViewerDoc& doc) {
             const auto* w = GetSelRecordAs<CSelLoadPlot>(doc, ESelRecord::LoadingWeights);
             const auto* l = GetSelRecordAs<CSelLoadPlot>(doc, ESelRecord::Loadings);
             // Both records are of one class and differ only in the weights flag. A fatal failure
             // here leaves the lambda, not the whole test.
             ASSERT_TRUE(w && l);
             EXPECT_TRUE(w->GetWeights());
             EXPECT_FALSE(l->GetWeights());
             EXPECT_EQ(w->GetLastXVar(), 6);
         }},
        {"three-way", [] { return Make3DPls(10, 6, 1); }, ESelRecord::ImportantVariables3D,
         ESelRecord::ImportantVariables,
         [](CPreViewerDoc& doc) {
             const auto* v = GetSelRecordAs<CSelImpVar3DPlot>(doc, ESelRecord::ImportantVariables3D);
             ASSERT_NE(v, nullptr);
             EXPECT_EQ(v->GetNumComp(), 3);
             const auto* e = GetSelRecordAs<CSelErrPlot>(doc, ESelRecord::ErrorMeasures);
             ASSERT_NE(e, nullptr);
             // The variance record must also have taken up the three-way shape.
             EXPECT_EQ(e->GetLastSecXVar(), 6);
         }},
        {"curve resolution", [] { return MakeMcr(); }, ESelRecord::McrOverview, ESelRecord::Scores,
         [](CPreViewerDoc& doc) {
             const auto* m = GetSelRecordAs<CSelMcrOviewPlot>(doc, ESelRecord::McrOverview);
             ASSERT_NE(m, nullptr);
             // All 6 calculated components count here, not the 3 suggested.
             EXPECT_EQ(m->GetLastPC(), 6);
         },
         false, false},
        {"pcr", [] { return MakePcr(); }, ESelRecord::ImportantVariables, ESelRecord::LoadingWeights,
         [](CPreViewerDoc&) {}},
        {"mlr", [] { return MakeMlr(); }, ESelRecord::RegPred, ESelRecord::Scores, [](CPreViewerDoc&) {},
         true, false},
        {"response surface", [] { return MakeResponseSurface(true); }, ESelRecord::RSOverview,
         ESelRecord::Scores, [](CPreViewerDoc&) {}, false, false},
        {"prediction", [&dir] { return MakePrediction(dir); }, ESelRecord::Prediction, ESelRecord::RegPred,
         [](CPreViewerDoc&) {}},
        {"classification", [&dir] { return MakeClassification(dir, 2); }, ESelRecord::Classification,
         ESelRecord::Prediction,
         [](CPreViewerDoc& doc) {
             const auto* c = GetSelRecordAs<CSelClassPlot>(doc, ESelRecord::Classification);
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->GetNumModels(), 2);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new viewer for each case, so neither records nor reports carry over.
        SViewer v(c.make());
        const auto& active = v.doc.GetActiveSelRecords();
        EXPECT_NE(std::find(active.begin(), active.end(), c.active), active.end());
        const auto* pActive = dynamic_cast<const CSelPreDefPlot*>(v.doc.GetSelRecord(c.active));
        ASSERT_NE(pActive, nullptr);
        EXPECT_EQ(pActive->GetFileName(), "RESULT1");
        EXPECT_EQ(pActive->GetHasValidation(), c.validation);
        EXPECT_EQ(pActive->GetHasPCs(), c.components);
        const auto* pInactive = dynamic_cast<const CSelPreDefPlot*>(v.doc.GetSelRecord(c.inactive));
        ASSERT_NE(pInactive, nullptr);
        // Being registered is not enough to be active: without a matching result kind the record
        // exists but has no result.
        EXPECT_EQ(pInactive->GetResult(), nullptr);
        c.check(v.doc);
        // Checked last, so that reports caused by the case's own check count too.
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
    }
}
