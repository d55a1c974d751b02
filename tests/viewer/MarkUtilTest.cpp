// Turning the marking of a result viewer's pane into recalculation and extraction tables.

#include "PaneSteps.h"
#include "ViewerFixture.h"

#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"
#include "viewer/MarkUtil.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace viewer_test;

namespace {

// A document opened on a given result, with the helpers that plot and mark its panes. Members are
// constructed in the order declared, so the hooks are in place before the document exists and are
// destroyed after it.
struct SViewer {
    explicit SViewer(std::unique_ptr<CResData> res)
    {
        // The document takes over the result, and it must have it before OnNewDocument runs. The
        // caller's pointer is empty afterwards, so tests reach the result through doc.
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    // The cast is to a reference, so a subview of another type throws std::bad_cast instead of
    // giving a null pointer.
    CSubView& Pane(int32_t k) { return dynamic_cast<CSubView&>(*doc.GetSubView(k)); }
    /// Pane 1 with the PLS1 result's X- and Y-loadings of components 1 and 2.
    CSubView& Loadings()
    {
        CSubView& pane = Pane(1);
        // Plot ID and both selections are set before DoPlot, which receives the document holding
        // them. AddXVarPlots comes last because it adds to the plot that DoPlot made.
        pane.SetPlotID(7);
        doc.m_DocData.m_aSelVector[0] = ComponentSel(*doc.GetResult(), 29, 1);
        doc.m_DocData.m_aSelVector[1] = ComponentSel(*doc.GetResult(), 29, 2);
        EXPECT_TRUE(pane.DoPlot(PT_2V, false, doc));
        pane.AddXVarPlots();
        return pane;
    }
    /// The loadings pane with the X-variables `sX` marked, and the Y-variables `sY` when given.
    CSubView& MarkedLoadings(const char* sX, const char* sY = nullptr)
    {
        // The pane is plotted first and marked afterwards. A null sY leaves the Y marking as the
        // document has it, while an empty string replaces it with an empty set.
        CSubView& pane = Loadings();
        doc.GetMarkedXVars() = CSet(sX);
        if (sY)
            doc.GetMarkedYVars() = CSet(sY);
        return pane;
    }
    test::ScriptedHooks hooks;
    SScatterLayout layout;
    CPreViewerDoc doc;
};

// Samples and variables are numbered from 1 and the lists from 0, so n must be at least 1: n = 0
// would turn into a huge index.
bool Flagged(const CRawData& t, bool bSamples, int32_t n)
{
    return bSamples ? t.GetSamPropsList()[size_t(n - 1)]->IsKeptOut()
                    : t.GetVarPropsList()[size_t(n - 1)]->IsKeptOut();
}

// Collects the kept-out numbers as interval text that tests can compare directly: flags on 1, 2
// and 4 to 8 give "1-2,4-8", and no flags give "".
std::string FlaggedOf(const CRawData& t, bool bSamples)
{
    CSet s;
    const int32_t n =
        static_cast<int32_t>(bSamples ? t.GetSamPropsList().size() : t.GetVarPropsList().size());
    for (int32_t i = 1; i <= n; ++i)
        if (Flagged(t, bSamples, i))
            s.Add(i);
    return s.GetIntervalString();
}

// Gives the first variable set with this name, or nullptr when none has it. The set still belongs
// to the table, so the pointer must not be used after the table is gone.
const CSet* VarSet(CRawData& t, const char* name)
{
    for (const auto& s : t.GetVarSets())
        if (s->GetSetName() == name)
            return s.get();
    return nullptr;
}

} // namespace

TEST(MarkUtil, SampleMarkingKeepsOutTheMarkedOrTheOthers)
{
    // PLS1 of 8 samples, 4 X and 1 Y; the scores pane shows samples.
    struct SCase {
        const char* marked;
        bool bWithout;
        const char* flaggedSams; // nullptr: refused
        const char* message;
    };
    // Both directions of one marking: with sample 3 marked, "without" flags 3 and "with" flags the
    // other seven. The two refusals are the ends of the range, where no sample would be left to
    // calculate with.
    const SCase cases[] = {
        {"3", true, "3", ""},
        {"3", false, "1-2,4-8", ""},
        {"1-8", true, nullptr, "No samples are currently unmarked in active subview"},
        {"", false, nullptr, "No samples are currently marked in active subview"},
    };
    for (const SCase& c : cases) {
        // A fresh viewer for each case keeps message boxes and markings of one case out of the
        // next.
        SViewer v(MakePls1());
        v.doc.GetMarkedSams() = CSet(c.marked);
        CMarkUtil mu(&v.doc, &v.Pane(0));
        ASSERT_TRUE(mu.IsSamOri());
        std::unique_ptr<CRawData> t = c.bWithout ? mu.KeepOutMarked() : mu.KeepOutUnMarked();
        SCOPED_TRACE(std::string(c.marked) + (c.bWithout ? " without" : " with"));
        // A refusal shows as a null table plus a message box. The loop goes on from here because
        // the checks further down dereference the table.
        if (!c.flaggedSams) {
            EXPECT_EQ(t, nullptr);
            ASSERT_FALSE(v.hooks.boxes.empty());
            EXPECT_EQ(v.hooks.boxes.back().text, c.message);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
        // Keeping out sets flags and drops no rows: the table still has its eight samples, and no
        // variable is flagged by a marking of samples.
        ASSERT_EQ(t->GetSamPropsList().size(), 8u);
        EXPECT_EQ(FlaggedOf(*t, true), c.flaggedSams);
        EXPECT_EQ(FlaggedOf(*t, false), "");
        // Original sets at the head: Y first, then X; the defaults point at them.
        ASSERT_GE(t->GetVarSets().size(), 2u);
        EXPECT_EQ(t->GetVarSets()[0]->GetSetName(), "Original Y-variables");
        EXPECT_EQ(t->GetVarSets()[0]->GetIntervalString(), "5");
        EXPECT_EQ(t->GetVarSets()[1]->GetSetName(), "Original X-variables");
        EXPECT_EQ(t->GetVarSets()[1]->GetIntervalString(), "1-4");
        EXPECT_EQ(t->GetSamSets()[0]->GetSetName(), "Original Samples");
        // The default set numbers count from 1, so 2 means GetVarSets()[1], the X set, and 1 means
        // GetVarSets()[0], the Y set. The order of the sets is the reverse of the columns, where X
        // comes first.
        EXPECT_EQ(t->GetDefXVarSet(), 2);
        EXPECT_EQ(t->GetDefYVarSet(), 1);
        EXPECT_EQ(t->GetDefSamSet(), 1);
    }
}

TEST(MarkUtil, ExtractionOfMarkedSamplesGivesTheirRowsWithSetsXAndY)
{
    SViewer v(MakePls1());
    v.doc.GetMarkedSams() = CSet("2,5");
    CMarkUtil mu(&v.doc, &v.Pane(0));
    std::unique_ptr<CRawData> t = mu.ExtractMarked();
    ASSERT_NE(t, nullptr);
    const CMatrix* m = t->GetRawDataMatrix();
    ASSERT_NE(m, nullptr);
    // Unlike keeping out, extraction builds a smaller table: samples 2 and 5 give two rows. All
    // five columns remain, so X is still 1-4 and Y still 5.
    EXPECT_EQ(m->GetHeight(), 2);
    EXPECT_EQ(m->GetWidth(), 5);
    const CSet* x = VarSet(*t, "X");
    const CSet* y = VarSet(*t, "Y");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->GetIntervalString(), "1-4");
    EXPECT_EQ(y->GetIntervalString(), "5");
    EXPECT_EQ(FlaggedOf(*t, true), "");
    // Unmarked: the other six samples.
    CMarkUtil mu2(&v.doc, &v.Pane(0));
    std::unique_ptr<CRawData> u = mu2.ExtractUnMarked();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetRawDataMatrix()->GetHeight(), 6);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(MarkUtil, VariablePaneRulesOnXAndYLoadings)
{
    // The loadings pane of a PLS1 result shows X- and Y-variables together (X 1..4, Y is 5).
    struct SCase {
        const char* markedX;
        const char* markedY;
        int op;              // 0 without, 1 with, 2 extract marked, 3 extract unmarked
        const char* message; // "" when a table comes
        const char* flaggedVars;
        int32_t width;
    };
    // The same marking can be refused for one operation and accepted for another. With X 1-4
    // marked, recalculating without them leaves no X-variable and is refused, while extracting the
    // unmarked ones is allowed and gives a table of the single Y column.
    const SCase cases[] = {
        {"1-4", "", 0,
         "Recalculating without any X-variable is not possible.\nMark/Unmark some of the X-variables "
         "before recalculating",
         "", 0},
        {"1-4", "", 3, "", "", 1},
        {"", "", 1, "No variables are currently marked in active subview", "", 0},
        {"2", "", 0, "", "2", 5},
        // Only X marked: the Y side stays in whole.
        {"2", "", 1, "", "1,3-4", 5},
        {"", "5", 2, "", "", 1},
        {"1-4", "5", 3, "All variables are currently marked in active subview", "", 0},
    };
    for (const SCase& c : cases) {
        SViewer v(MakePls1());
        CSubView& pane = v.MarkedLoadings(c.markedX, c.markedY);
        CMarkUtil mu(&v.doc, &pane);
        // The pane must count as showing X- and Y-variables at once; the cases rest on both sides
        // being looked at together.
        ASSERT_TRUE(mu.IsXVarOri() && mu.IsYVarOri());
        std::unique_ptr<CRawData> t = c.op == 0   ? mu.KeepOutMarked()
                                      : c.op == 1 ? mu.KeepOutUnMarked()
                                      : c.op == 2 ? mu.ExtractMarked()
                                                  : mu.ExtractUnMarked();
        SCOPED_TRACE(std::string("X ") + c.markedX + " Y " + c.markedY + " op " + std::to_string(c.op));
        // The first character decides: an empty message means that the case expects a table, any
        // other text that it expects a refusal.
        if (*c.message) {
            EXPECT_EQ(t, nullptr);
            ASSERT_FALSE(v.hooks.boxes.empty());
            EXPECT_EQ(v.hooks.boxes.back().text, c.message);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(v.hooks.boxes.empty());
        // Keeping out leaves the width at 5 and only flags; extraction narrows the table to the
        // chosen variables. The eight samples stay in either case.
        EXPECT_EQ(t->GetRawDataMatrix()->GetWidth(), c.width);
        EXPECT_EQ(t->GetRawDataMatrix()->GetHeight(), 8);
        EXPECT_EQ(FlaggedOf(*t, false), c.flaggedVars);
        // Both extraction cases that give a table leave nothing but the Y-variable, so X has no
        // members here.
        if (c.op >= 2) {
            // The set "X" is appended even when empty; "Y" counts on from it.
            const CSet* x = VarSet(*t, "X");
            ASSERT_NE(x, nullptr);
            EXPECT_TRUE(x->IsEmpty());
            const CSet* y = VarSet(*t, "Y");
            ASSERT_NE(y, nullptr);
            // Sets follow the new table's numbering: the Y-variable was column 5 of the result and
            // is column 1 here.
            EXPECT_EQ(y->GetIntervalString(), "1");
        }
    }
}

TEST(MarkUtil, ATableKindWithoutAClassIsRefused)
{
    SViewer v(MakePls1());
    // The code is changed in the result before the utility is built on it, so that rebuilding the
    // table meets a kind it cannot make.
    v.doc.GetResult()->GetDataSetInfo().SetFileTypeCode(1003);
    v.doc.GetMarkedSams() = CSet("2,5");
    // Lets the run go on after an internal error, so the test can look at the null result and at
    // the recorded text.
    v.hooks.SetContinueOnInternalError(true);
    CMarkUtil mu(&v.doc, &v.Pane(0));
    EXPECT_EQ(mu.ExtractMarked(), nullptr);
    ASSERT_FALSE(v.hooks.internalErrors.empty());
    // The first recorded error is searched for its place name, so other text around the name does
    // not matter.
    EXPECT_NE(v.hooks.internalErrors.front().find("CMarkUtil::RestoreRawData-5"), std::string::npos)
        << v.hooks.internalErrors.front();
}

TEST(MarkUtil, TaskCommandsHandTheirTablesOnAndLeaveTheViewerAlone)
{
    SViewer v(MakePls1());
    std::vector<std::unique_ptr<CRawData>> opened;
    int nRecalcs = 0;
    std::string keptOut;
    // Opener and runner are static, shared by the documents of the whole program. Each setter
    // returns the previous function, which is kept here and put back at the end, since the new
    // ones hold references to this test's locals.
    auto oldOpener =
        CPreViewerDoc::SetTableOpener([&](std::unique_ptr<CRawData> t) { opened.push_back(std::move(t)); });
    // The opener is given ownership of its table, but the runner gets only a reference. It
    // therefore notes the flagged samples as text during the call and does not keep the table.
    auto oldRunner = CPreViewerDoc::SetRecalcRunner([&](CPreViewerDoc&, CRawData& t) {
        ++nRecalcs;
        keptOut = FlaggedOf(t, true);
    });
    // The commands take no pane argument, so the scores pane is made the active one first.
    v.doc.SetActiveSubView(0);
    // Nothing marked: the utility's message, nothing opened.
    v.doc.OnTaskExtractMarked();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(v.hooks.boxes.size(), 1u);
    v.doc.GetMarkedSams() = CSet("2,5");
    v.doc.OnTaskExtractMarked();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->GetRawDataMatrix()->GetHeight(), 2);
    // Recalculation without the marked samples flags 2 and 5; the opposite command below flags the
    // remaining six of the eight, "1,3-4,6-8".
    v.doc.OnTaskRecalcWithoutMarked();
    EXPECT_EQ(nRecalcs, 1);
    EXPECT_EQ(keptOut, "2,5");
    v.doc.OnTaskRecalcWithMarked();
    EXPECT_EQ(keptOut, "1,3-4,6-8");
    // The viewer's marking and result stay as they were.
    EXPECT_EQ(v.doc.GetMarkedSams().GetIntervalString(), "2,5");
    EXPECT_EQ(v.doc.m_DocData.m_nNumSam, 8);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
    // Put back before the captured locals go out of scope; a later call would otherwise write to
    // variables that no longer exist.
    CPreViewerDoc::SetTableOpener(std::move(oldOpener));
    CPreViewerDoc::SetRecalcRunner(std::move(oldRunner));
}

namespace {

// Lists the variables whose weight has code 4, which these tests take as the sign of a passified
// variable. List index 0 is variable 1, hence the added 1.
std::string PassiveOf(const CRawData& t)
{
    CSet s;
    for (size_t i = 0; i < t.GetVarPropsList().size(); ++i)
        if (t.GetVarPropsList()[i]->GetWeight().GetCode() == 4)
            s.Add(static_cast<int32_t>(i + 1));
    return s.GetIntervalString();
}

/// The largest sample variance over the given columns, computed here on its own.
double LargestVariance(const CMatrix& m, std::initializer_list<int32_t> cols)
{
    // For each row the mean is taken first, then the squared deviations are summed and divided by
    // the number of columns less one. A row of 1, 2, 3 has mean 2, sum 2 and variance 1. At least
    // two columns are needed, as one would give 0 / 0. Column numbers count from 1, so the start
    // column is added and 1 taken off.
    double best = 0;
    for (int32_t r = 0; r < m.GetHeight(); ++r) {
        std::vector<double> v;
        for (int32_t c : cols)
            v.push_back(m.GetValue(m.GetStartCol() + c - 1, m.GetStartRow() + r, m.GetStartPln()));
        double mean = 0;
        for (double x : v)
            mean += x / double(v.size());
        double ss = 0;
        for (double x : v)
            ss += (x - mean) * (x - mean);
        best = std::max(best, ss / double(v.size() - 1));
    }
    return best;
}

} // namespace

TEST(MarkUtil, PassificationOfMarkedOrUnmarkedLoadings)
{
    // The loadings pane of a PLS1 result: X 1..4, Y is 5.
    const char* const allX =
        "Passifying all X-variables is not possible.\nMark/Unmark some of the X-variables "
        "before recalculating.";
    const char* const allY =
        "Passifying all Y-variables is not possible.\nMark/Unmark some of the Y-variables "
        "before recalculating.";
    struct SCase {
        const char* markedX;
        const char* markedY;
        bool bUnmarked;
        const char* message; // "" when a table comes
        const char* passive;
    };
    // Refusal looks at X and Y separately. With only X 2 marked, passifying the unmarked ones
    // would take in the single Y-variable, so the Y message comes; with Y 5 marked too, just X 1,
    // 3 and 4 become passive.
    const SCase cases[] = {
        {"", "", false, "No variables are currently marked in active subview", ""},
        {"2", "", false, "", "2"},
        {"1-4", "", false, allX, ""},
        // Only the first main variable stays active: no spread to weigh with, refused.
        {"2-4", "", false, allX, ""},
        {"1-4", "5", true, "All variables are currently marked in active subview", ""},
        {"2", "", true, allY, ""},
        {"2", "5", true, "", "1,3-4"},
        {"", "", true,
         "Passifying all X and Y-variables is not possible.\nMark/Unmark some of the X and Y-variables "
         "before "
         "recalculating.",
         ""},
    };
    for (const SCase& c : cases) {
        SViewer v(MakePls1());
        CSubView& pane = v.MarkedLoadings(c.markedX, c.markedY);
        CMarkUtil mu(&v.doc, &pane);
        std::unique_ptr<CRawData> t = c.bUnmarked ? mu.PassivateUnMarked() : mu.PassivateMarked();
        SCOPED_TRACE(std::string("X ") + c.markedX + " Y " + c.markedY +
                     (c.bUnmarked ? " unmarked" : " marked"));
        if (*c.message) {
            EXPECT_EQ(t, nullptr);
            // Exactly one box is expected, so a refusal that reported the same problem twice would
            // fail here.
            ASSERT_EQ(v.hooks.boxes.size(), 1u);
            EXPECT_EQ(v.hooks.boxes.back().text, c.message);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(v.hooks.boxes.empty());
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
        // Passifying changes weights, not keep-out flags: the variables stay in the calculation
        // and both flag lists are empty.
        EXPECT_EQ(PassiveOf(*t), c.passive);
        EXPECT_EQ(FlaggedOf(*t, true), "");
        EXPECT_EQ(FlaggedOf(*t, false), "");
        EXPECT_EQ(t->GetRawDataMatrix()->GetHeight(), 8);
        EXPECT_EQ(t->GetVarSets()[1]->GetSetName(), "Original X-variables");
    }
    // The weight is 0.0001 over the largest row variance of the main variables that stay active.
    SViewer v(MakePls1());
    CSubView& pane = v.MarkedLoadings("2");
    CMarkUtil mu(&v.doc, &pane);
    std::unique_ptr<CRawData> t = mu.PassivateMarked();
    ASSERT_NE(t, nullptr);
    // Variable 2 is the passive one, so the spread is taken over the other three X-variables. The
    // Y column is left out of it.
    const double vx = LargestVariance(*t->GetRawDataMatrix(), {1, 3, 4});
    ASSERT_GT(vx, 0.0);
    // List index 1 is variable 2. The tolerance is one millionth of the expected weight; a fixed
    // one could be larger than the weight itself and accept a wrong value.
    EXPECT_NEAR(t->GetVarPropsList()[1]->GetWeight().GetA(), 0.0001 / vx, 1e-6 * 0.0001 / vx);
    // The viewer's marking is untouched.
    EXPECT_EQ(v.doc.GetMarkedXVars().GetIntervalString(), "2");
}

TEST(MarkUtil, ActiveVariablesWithoutSpreadInAnyRowGiveNoWeightToPassifyWith)
{
    // Variables 1, 3 and 4 hold one value in each sample: three stay active, but no row varies.
    std::unique_ptr<CResData> res = MakePls1();
    CMatrix* x = res->FindMatrix(1); // "xRaw"
    ASSERT_NE(x, nullptr);
    // In each row the value of column 1 is copied over columns 3 and 4. Samples still differ from
    // each other, but within a row the three values are equal, so each row variance is 0 and
    // 0.0001 cannot be divided by it. The change is made before the viewer takes the result over.
    for (int32_t r = x->GetStartRow(); r <= x->GetEndRow(); ++r)
        for (int32_t c : {3, 4})
            x->SetValue(x->GetValue(x->GetStartCol(), r, x->GetStartPln()), x->GetStartCol() + c - 1, r,
                        x->GetStartPln());
    SViewer v(std::move(res));
    CSubView& pane = v.MarkedLoadings("2");
    CMarkUtil mu(&v.doc, &pane);
    std::unique_ptr<CRawData> t = mu.PassivateMarked();
    EXPECT_EQ(t, nullptr);
    // The refusal is an ordinary message to the user, the same as when no X-variable stays active,
    // and not an internal error.
    ASSERT_EQ(v.hooks.boxes.size(), 1u);
    EXPECT_EQ(v.hooks.boxes.back().text,
              "Passifying all X-variables is not possible.\nMark/Unmark some of the "
              "X-variables before recalculating.");
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(MarkUtil, PassifiedRecalculationCommandsHandTheTableToTheSheet)
{
    SViewer v(MakePls1());
    v.Loadings();
    std::string passive;
    int nRuns = 0;
    auto old = CPreViewerDoc::SetRecalcRunner([&](CPreViewerDoc&, CRawData& t) {
        ++nRuns;
        passive = PassiveOf(t);
    });
    // The loadings were plotted in pane 1, so this pane has to be active before the commands run.
    v.doc.SetActiveSubView(1);
    v.doc.GetMarkedXVars() = CSet("3");
    v.doc.GetMarkedYVars() = CSet("5");
    v.doc.OnTaskRecalcWithPassifiedMarked();
    // Marking the only Y-variable passifies all of them: refused, no sheet.
    EXPECT_EQ(nRuns, 0);
    ASSERT_EQ(v.hooks.boxes.size(), 1u);
    // The same marks now protect X 3 and Y 5. The unmarked X-variables 1, 2 and 4 are passified
    // and one variable stays active on each side, so the runner is called.
    v.doc.OnTaskRecalcWithPassifiedUnmarked();
    EXPECT_EQ(nRuns, 1);
    EXPECT_EQ(passive, "1-2,4");
    CPreViewerDoc::SetRecalcRunner(std::move(old));
}

// A result's terms are stored as runs of main-variable numbers in any order; the model's columns
// (X-variables M + 1, ...) follow the term set the runs make, so marked terms are completed by
// that order.
TEST(MarkUtil, TermsAreCompletedInTheOrderOfTheModelsColumns)
{
    SViewer v(MakePls1());
    CSubView& pane = v.Loadings();
    CSet& xs = v.doc.GetResult()->GetXVarSet();
    // Each run of variable numbers ends with 0: 2,3 is B*C, 1,3 is A*C, 1,2 is A*B and 4,4 is D
    // squared. They are stored out of order on purpose.
    xs.GetVarInteractions().GetTermArray() = {2, 3, 0, 1, 3, 0, 1, 2, 0, 4, 4, 0};
    CInteractionTermSet terms;
    xs.GetIntSquTerms(&terms);
    std::vector<std::string> ids;
    terms.BuildInteractionIDList(&ids, -1);
    // The set puts the terms in order, so with four main variables A*B is column 5, A*C 6, B*C 7
    // and D squared 8. Numbering by stored order would make B*C column 5 and upset the cases
    // below.
    ASSERT_EQ(ids, (std::vector<std::string>{"AB", "AC", "BC", "DD"}));
    CMarkUtil util(&v.doc, &pane);
    ASSERT_TRUE(util.IsValid());
    struct Case {
        const char* marked;
        const char* included;
        const char* removed;
    } cases[] = {
        {"5", "1-2,5", "5"},       // A*B takes A and B
        {"7", "2-3,7", "7"},       // B*C takes B and C
        {"8", "4,8", "8"},         // D squared takes D
        {"1", "1", "1,5-6"},       // leaving out A leaves out A*B and A*C
        {"3-4", "3-4", "3-4,6-8"}, // C and D: A*C, B*C and D squared
    };
    for (const Case& c : cases) {
        // Both calls change the set they are given, so each starts from its own copy of the
        // marking. Inclusion adds the main variables a term is built from; removal adds the terms
        // built from a main variable. Including C and D adds nothing, whereas removing them also
        // takes 6, 7 and 8.
        CSet in(c.marked);
        util.ValidateXVarInclusion(&in);
        EXPECT_EQ(in.GetIntervalString(), c.included) << c.marked;
        CSet out(c.marked);
        util.ValidateXVarRemoval(&out);
        EXPECT_EQ(out.GetIntervalString(), c.removed) << c.marked;
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}
