// The marking of a three-way PLS result's panes turned into its X table (samples by primary by
// secondary variables) and Y table, and the Task commands that open or recalculate from them.

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "base/Codes.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "results/Res3DData.h"
#include "support/ScriptedHooks.h"
#include "viewer/MarkUtil.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 12 samples, 5 primary and 4 secondary X-variables, 2 Y-variables.
constexpr int32_t kS = 12, kP = 5, kQ = 4, kY = 2;

struct S3DViewer {
    S3DViewer()
    {
        RegisterPlotSelRecords();
        auto res = psel_test::Make3DPls(kP, kQ, kY);
        // The result kept primary variable 5 out.
        dynamic_cast<CRes3DData&>(*res).GetKeepOutPriXVarSet() = CSet("5");
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("NPLS"));
        EXPECT_EQ(doc.m_DocData.m_nNumPriXVar, kP);
        EXPECT_EQ(doc.m_DocData.m_nNumXVar, kQ);
        for (int32_t k = 0; k < 7; ++k)
            if (auto* p = dynamic_cast<CSubView*>(doc.GetSubView(k)); p && p->HasPlot()) {
                if (p->GetFirstPlot()->IsSampleOriented())
                    nSamPane = nSamPane < 0 ? k : nSamPane;
                else
                    nVarPane = nVarPane < 0 ? k : nVarPane;
            }
    }
    /// The pane of samples, or of variables in X-variable mode nMode, made active.
    CSubView& Pane(bool bSamples, int32_t nMode = 0)
    {
        const int32_t k = bSamples ? nSamPane : nVarPane;
        EXPECT_GE(k, 0);
        doc.SetActiveSubView(k);
        auto& p = dynamic_cast<CSubView&>(*doc.GetSubView(k));
        if (!bSamples)
            p.GetSubOpt().Set_nXVarMode(nMode);
        return p;
    }
    test::ScriptedHooks hooks;
    std::vector<CScopedRegistration> plots = ScopedPredefinedPlots();
    CPreViewerDoc doc;
    int32_t nSamPane = -1, nVarPane = -1;
};

std::string Flagged(const CSamPropsList& l)
{
    CSet s;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->IsKeptOut())
            s.Add(int32_t(i) + 1);
    return s.GetIntervalString();
}

std::string Flagged(const CVarPropsList& l)
{
    CSet s;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->IsKeptOut())
            s.Add(int32_t(i) + 1);
    return s.GetIntervalString();
}

const CSet* FindSet(const CSetList& l, const std::string& name)
{
    for (const auto& s : l)
        if (s->GetSetName() == name)
            return s.get();
    return nullptr;
}

} // namespace

TEST(MarkUtil3D, KeepOutSetsFollowThePaneAndTheResultsKeptOutPrimaries)
{
    S3DViewer v;
    ASSERT_GE(v.nSamPane, 0);
    ASSERT_GE(v.nVarPane, 0);
    // Marked Y-variables are numbered after the secondary X-variables (5 is Y-variable 1).
    const struct {
        const char* what;
        bool bSamples;
        int32_t nMode;
        const char *sams, *pri, *sec, *y;
        bool bWithMarked;
        const char *keepPri, *keepSec, *keptSams, *keptY;
        bool bFound;
    } cases[] = {
        {"primary pane, without the marked", false, 1, "", "1-3", "", "", false, "1-3,5", "", "", "", true},
        {"primary pane, with the marked", false, 1, "", "1-3", "", "", true, "4-5", "", "", "", true},
        {"primary pane, nothing marked", false, 1, "", "", "", "", true, "", "", "", "", false},
        {"secondary pane, without the marked", false, 2, "", "", "2", "", false, "", "2", "", "", true},
        {"sample pane, without the marked", true, 0, "2,5", "1", "1", "", false, "", "", "2,5", "", true},
        {"sample pane, with the marked", true, 0, "2,5", "1", "1", "", true, "", "", "1,3-4,6-12", "", true},
        {"Y pane, without the marked", false, 0, "", "1-3", "", "6", false, "", "", "", "2", false},
        {"Y pane, with the marked", false, 0, "", "", "", "6", true, "", "", "", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSubView& pane = v.Pane(c.bSamples, c.nMode);
        v.doc.GetMarkedSams() = CSet(c.sams);
        v.doc.GetMarkedPriXVars() = CSet(c.pri);
        v.doc.GetMarkedXVars() = CSet(c.sec);
        v.doc.GetMarkedYVars() = CSet(c.y);
        CMarkUtil mu(&v.doc, &pane);
        ASSERT_TRUE(mu.IsValid());
        std::unique_ptr<CRaw3DData> x = c.bWithMarked ? mu.KeepOutXUnMarked3D() : mu.KeepOutXMarked3D();
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(mu.m_bXFound, c.bFound);
        EXPECT_EQ(mu.GetKeepOutPriXVars().GetIntervalString(), c.keepPri);
        EXPECT_EQ(mu.GetKeepOutSecXVars().GetIntervalString(), c.keepSec);
        // The whole table, its samples flagged.
        EXPECT_EQ(x->GetRawDataMatrix()->GetHeight(), kS);
        EXPECT_EQ(x->GetNumPriVars(), kP);
        EXPECT_EQ(x->GetNumSecVars(), kQ);
        EXPECT_EQ(Flagged(x->GetSamPropsList()), c.keptSams);
        ASSERT_FALSE(x->GetSamSets().empty());
        EXPECT_EQ(x->GetSamSets().front()->GetSetName(), "Original Samples");
        // The Y table holds the same samples, flagged alike.
        std::unique_ptr<CRawData> y = c.bWithMarked ? mu.KeepOutYUnMarked3D() : mu.KeepOutYMarked3D();
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->GetRawDataMatrix()->GetHeight(), kS);
        EXPECT_EQ(y->GetRawDataMatrix()->GetWidth(), kY);
        EXPECT_EQ(Flagged(y->GetSamPropsList()), c.keptSams);
        EXPECT_EQ(Flagged(y->GetVarPropsList()), c.keptY);
        // Every pane of a three-way PLS counts as a pane of Y-variables too.
        EXPECT_EQ(mu.m_bYFound, !c.bWithMarked || c.bSamples || std::string(c.y) != "");
        EXPECT_EQ(y->GetVarSets().front()->GetSetName(), "Original Y-variables");
    }
    EXPECT_TRUE(v.hooks.boxes.empty());
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(MarkUtil3D, ExtractionsKeepTheChosenItemsRenumbered)
{
    S3DViewer v;
    {
        CSubView& pane = v.Pane(false, 1);
        v.doc.GetMarkedPriXVars() = CSet("2,4");
        CMarkUtil mu(&v.doc, &pane);
        std::unique_ptr<CRaw3DData> x = mu.ExtractXMarked3D();
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(mu.m_bXFound);
        EXPECT_EQ(x->GetRawDataMatrix()->GetHeight(), kS);
        EXPECT_EQ(x->GetRawDataMatrix()->GetWidth(), 2 * kQ);
        const CSet* pri = FindSet(x->GetVarSets(), "Pri-X");
        const CSet* sec = FindSet(x->GetVarSets(), "Sec-X");
        ASSERT_TRUE(pri && sec);
        EXPECT_EQ(pri->GetIntervalString(), "1-2");
        EXPECT_EQ(sec->GetIntervalString(), "1-" + std::to_string(kQ));
        EXPECT_EQ(pri->GetSetType(), SET_ANYPRIVARS);
        EXPECT_EQ(sec->GetSetType(), SET_ANYSECVARS);
        // The values are those of primary variables 2 and 4.
        const CMatrix& src = *v.doc.GetResult()->FindResultMatrix(1);
        const CMatrix& got = *x->GetRawDataMatrix();
        EXPECT_FLOAT_EQ(got.GetValue(got.GetStartCol() + kQ, got.GetStartRow() + 2, got.GetStartPln()),
                        src.GetValue(src.GetStartCol(), src.GetStartRow() + 2, src.GetStartPln() + 3));
    }
    {
        CSubView& pane = v.Pane(true);
        v.doc.GetMarkedSams() = CSet("1,3,5,7");
        CMarkUtil mu(&v.doc, &pane);
        std::unique_ptr<CRawData> y = mu.ExtractYMarked3D();
        ASSERT_NE(y, nullptr);
        EXPECT_TRUE(mu.m_bYFound);
        EXPECT_EQ(y->GetRawDataMatrix()->GetHeight(), 4);
        EXPECT_EQ(y->GetRawDataMatrix()->GetWidth(), kY);
        const CSet* ys = FindSet(y->GetVarSets(), "Y");
        ASSERT_NE(ys, nullptr);
        EXPECT_EQ(ys->GetIntervalString(), "1-" + std::to_string(kY));
        const CMatrix& src = *v.doc.GetResult()->FindResultMatrix(2);
        const CMatrix& got = *y->GetRawDataMatrix();
        EXPECT_FLOAT_EQ(got.GetValue(got.GetStartCol() + 1, got.GetStartRow() + 1, got.GetStartPln()),
                        src.GetValue(src.GetStartCol() + 1, src.GetStartRow() + 2, src.GetStartPln()));
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(MarkUtil3D, TaskCommandsOpenTheYTableFirstAndRecalculateThroughTheThreeWaySheet)
{
    S3DViewer v;
    std::vector<std::unique_ptr<CRawData>> opened;
    struct SRun {
        std::vector<std::string> sets;
        bool bY;
        std::string pri, sec, keptSams;
    };
    std::vector<SRun> runs;
    auto oldOpener =
        CPreViewerDoc::SetTableOpener([&](std::unique_ptr<CRawData> t) { opened.push_back(std::move(t)); });
    auto oldRunner = CPreViewerDoc::SetRecalc3DRunner(
        [&](CPreViewerDoc&, CRaw3DData& x, CRawData* y, const CSet& pri, const CSet& sec) {
            SRun r;
            for (const auto& s : x.GetVarSets())
                r.sets.push_back(s->GetSetName());
            r.bY = y != nullptr;
            r.pri = pri.GetIntervalString();
            r.sec = sec.GetIntervalString();
            r.keptSams = Flagged(x.GetSamPropsList());
            runs.push_back(r);
        });

    // Samples marked: the Y table opens first, then the X table.
    v.Pane(true);
    v.doc.GetMarkedSams() = CSet("2,5");
    v.doc.OnTaskExtractMarked();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(dynamic_cast<CRaw3DData*>(opened[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CRaw3DData*>(opened[1].get()), nullptr);
    EXPECT_EQ(opened[0]->GetRawDataMatrix()->GetHeight(), 2);

    // Recalculation with the marked samples: the unmarked ones out, the whole sets first.
    v.doc.OnTaskRecalcWithMarked();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_GE(runs[0].sets.size(), 2u);
    EXPECT_EQ(runs[0].sets[0], "Original Sec-X Variables");
    EXPECT_EQ(runs[0].sets[1], "Original Pri-X Variables");
    EXPECT_TRUE(runs[0].bY);
    EXPECT_EQ(runs[0].keptSams, "1,3-4,6-12");
    EXPECT_EQ(runs[0].pri, "");

    // A primary pane with three marked: the sheet gets them and the result's kept-out one.
    v.Pane(false, 1);
    v.doc.GetMarkedPriXVars() = CSet("1-3");
    v.doc.OnTaskRecalcWithoutMarked();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].pri, "1-3,5");
    EXPECT_EQ(runs[1].keptSams, "");

    // Nothing marked there: the message with two blanks, no sheet.
    v.doc.GetMarkedPriXVars() = CSet();
    v.doc.GetMarkedYVars() = CSet();
    v.hooks.boxes.clear();
    v.doc.OnTaskRecalcWithMarked();
    EXPECT_EQ(runs.size(), 2u);
    ASSERT_EQ(v.hooks.boxes.size(), 1u);
    EXPECT_EQ(v.hooks.boxes[0].text, "No X or  Y-variables are currently marked in active subview");

    // Every variable marked, recalculation without them: nothing runs, nothing is said.
    v.doc.GetMarkedPriXVars() = CSet(1, kP);
    v.doc.GetMarkedYVars() = CSet(kQ + 1, kQ + kY);
    v.hooks.boxes.clear();
    v.doc.OnTaskRecalcWithoutMarked();
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_TRUE(v.hooks.boxes.empty());

    CPreViewerDoc::SetTableOpener(std::move(oldOpener));
    CPreViewerDoc::SetRecalc3DRunner(std::move(oldRunner));
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}
