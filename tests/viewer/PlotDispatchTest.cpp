// The result viewer's dispatch tables: result classes and selection records by file type code,
// PerformPlot through registered builders, the pane identities it records, the default plot of
// a class and the explained variances.

#include "ViewerFixture.h"

#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "results/ResData.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"
#include "viewer/PlotDispatch.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace viewer_test;

namespace {

/// A record that logs its re-initialisation under its family's name.
class CFakeRecord : public IPlotSelRecord {
public:
    // The log is borrowed, not owned, so it must outlive the record.
    CFakeRecord(std::string name, std::vector<std::string>* pLog) : m_name(std::move(name)), m_pLog(pLog) {}
    void ReInit(const std::string& sName, CResData* pRes) override
    {
        // Appending the name makes both the set of re-initialised records and their order visible
        // to the tests, since several records share one log.
        m_pLog->push_back(m_name);
        m_sFile = sName;
        m_pRes = pRes;
    }
    int32_t GetMode() const override { return m_nMode; }
    void SetMode(int32_t n) override { m_nMode = n; }
    std::string m_name, m_sFile;
    CResData* m_pRes = nullptr;
    // Starts at a value no test expects, so a later 0 or 1 shows that the document called SetMode
    // on the record.
    int32_t m_nMode = -7;
    std::vector<std::string>* m_pLog;
};

/// Fake records of every family, logging into `log`.
struct SFakeRecords {
    // Registers one factory per record family. Each factory captures this to reach the log, so the
    // object must stay where it was built for as long as the factories or their records are in
    // use.
    SFakeRecords()
    {
        // The position of a name is its ESelRecord value, because the loop casts the index to the
        // enum. The order here must therefore follow the enum, or the logged names would belong to
        // other families.
        static const char* kNames[NUM_SEL_RECORDS] = {
            "Stat",    "Scores",  "Load",    "LoadW", "Err",     "Resid",    "Lev",   "SampOut",
            "PcaOv",   "ScrLd",   "McrOv",   "PvsM",  "Design",  "Effect",   "RSurf", "Var",
            "RegCoef", "RegPred", "RSOv",    "Pred",  "Class",   "RegOut",   "RegOv", "ImpVar",
            "Resid3D", "LoadWt",  "RegOv3D", "Err3D", "ScrLdWt", "RegCoef3D"};
        for (int32_t i = 0; i < NUM_SEL_RECORDS; ++i) {
            const std::string name = kNames[i];
            // The name is captured by value because the factory runs after this loop iteration has
            // ended.
            scopes.push_back(ScopedSelRecord(static_cast<ESelRecord>(i), [this, name] {
                return std::make_unique<CFakeRecord>(name, &log);
            }));
        }
    }
    // Declared before the scopes, so it is destroyed after them and the registrations go while the
    // log they point to still exists.
    std::vector<std::string> log;
    std::vector<CScopedRegistration> scopes;
};

TEST(PlotDispatch, ResultClassesAndRecordsFollowTheFileTypeCode)
{
    test::ScriptedHooks hooks;
    // The classification case is expected to report internal errors, so the run has to carry on
    // past them and leave them in the hooks for checking.
    hooks.SetContinueOnInternalError(true);
    FakePanes panes;
    SFakeRecords records;
    // Each row gives the class number, the X and Y permissions and the records re-initialised for
    // one file type code. Codes can share a class: both FTC_RES_PLS1 and FTC_RES_PLS2 expect 3.
    // The record lists are compared as vectors, so their order counts as well as their content.
    const struct {
        int32_t ftc;
        int32_t cls;
        bool x, y;
        std::vector<std::string> records;
    } kCases[] = {
        {FTC_RES_STATISTICS, 0, true, false, {"Stat"}},
        {FTC_RES_PCA, 1, true, false, {"Scores", "Load", "Err", "Resid", "Lev", "SampOut", "PcaOv", "ScrLd"}},
        {FTC_RES_PCR,
         2,
         true,
         true,
         {"Scores", "Load", "Err", "Resid", "Lev", "PvsM", "RegCoef", "RSurf", "RegPred", "RegOv", "SampOut",
          "ImpVar", "ScrLd"}},
        {FTC_RES_PLS1,
         3,
         true,
         true,
         {"Scores", "Load", "Err", "Resid", "Lev", "PvsM", "RegCoef", "RegOut", "RSurf", "LoadW", "RegPred",
          "RegOv", "SampOut", "ImpVar", "ScrLd"}},
        {FTC_RES_PLS2,
         3,
         true,
         true,
         {"Scores", "Load", "Err", "Resid", "Lev", "PvsM", "RegCoef", "RegOut", "RSurf", "LoadW", "RegPred",
          "RegOv", "SampOut", "ImpVar", "ScrLd"}},
        {FTC_RES_MLR, 4, false, true, {"Resid", "Lev", "PvsM", "RegCoef", "Var", "RSurf", "RegPred"}},
        {FTC_RES_RESPONSE_SURFACE,
         7,
         false,
         true,
         {"Resid", "Lev", "PvsM", "RegCoef", "Var", "RSurf", "RegPred", "RSOv"}},
        {FTC_RES_PREDICTION, 8, true, false, {"Pred"}},
        {FTC_RES_CLASSIFICATION, 9, true, false, {"Class"}},
        {FTC_RES_3DPLS,
         10,
         true,
         true,
         {"Scores", "Err", "Resid3D", "Lev", "PvsM", "RegOut", "LoadWt", "RegPred", "RegOv3D", "SampOut",
          "Err3D", "ScrLdWt", "RegCoef3D"}},
        {FTC_RES_3DPREDICTION, 11, true, true, {"Pred"}},
        {FTC_RES_MCR, 12, true, false, {"McrOv"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ftc);
        auto res = MakeEmptyResult(c.ftc);
        ASSERT_NE(res, nullptr);
        // The factories write to the same log in every case, so it is emptied before the next
        // document is made.
        records.log.clear();
        CPreViewerDoc doc;
        // The document takes over the result and needs it before OnNewDocument, which derives the
        // class and the records from it.
        doc.SetResultDataPtr(std::move(res));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        EXPECT_EQ(doc.GetResultClass(), c.cls);
        EXPECT_EQ(doc.IsXAllowed(), c.x);
        EXPECT_EQ(doc.IsYAllowed(), c.y);
        EXPECT_EQ(records.log, c.records);
        // Components are expected for every class in the table except 0, 4 and 7. For example,
        // FTC_RES_PCA with class 1 gives true and FTC_RES_MLR with class 4 gives false.
        EXPECT_EQ(doc.m_DocData.m_bHasPCs, c.cls != 0 && c.cls != 4 && c.cls != 7);
        // The loadings record shows loadings, the second instance loading weights.
        auto* load = dynamic_cast<CFakeRecord*>(doc.GetSelRecord(ESelRecord::Loadings));
        // Both records must exist in every case, even where they are not re-initialised: the
        // statistics case logs just "Stat" and still has to provide them with their modes set.
        auto* weights = dynamic_cast<CFakeRecord*>(doc.GetSelRecord(ESelRecord::LoadingWeights));
        ASSERT_TRUE(load && weights);
        EXPECT_EQ(load->GetMode(), 0);
        EXPECT_EQ(weights->GetMode(), 1);
        // An empty classification has no S0 for its class limits.
        for (auto& e : hooks.internalErrors)
            if (c.cls != 9)
                ADD_FAILURE() << e;
        // Drops the errors tolerated for class 9, so that they do not count against the check
        // after the loop.
        hooks.internalErrors.clear();
    }
    // The list was cleared inside the loop, so what this can still catch is an error raised while
    // the last document was being destroyed.
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(PlotDispatch, ScatterCorrectionModelsGetNoClass)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    FakePanes panes;
    SFakeRecords records;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeEmptyResult(FTC_RES_MSC));
    // The return value is left unchecked; the class, the empty record log and the reported error
    // describe the outcome.
    doc.OnNewDocument("RESULT1");
    EXPECT_EQ(doc.GetResultClass(), -1);
    EXPECT_TRUE(records.log.empty());
    // Must stop the test when the list is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(hooks.internalErrors.empty());
    EXPECT_NE(hooks.internalErrors.front().find("CPreViewerDoc::InitPlotDlgStructs 2"), std::string::npos);
}

/// A PCA viewer on fake panes with a fake scores builder and no default plot.
struct SPcaViewer {
    // The builder and the empty default plot are registered in the initialiser list, before the
    // body opens the document, so opening it cannot run a default plot for class 1. The builder
    // lambda captures this, which ties it to this object's address.
    SPcaViewer()
        : builder(ScopedPlotBuilder(1, RC_ANY,
                                    [this](CPreViewerDoc& d, int32_t nSubView, bool bAdd) {
                                        calls.push_back({nSubView, bAdd});
                                        // Gives the target pane a known plot id, which PerformPlot
                                        // later stores in the directory with those of the other
                                        // panes.
                                        d.GetSubView(nSubView)->SetPlotID(2);
                                        // Read through this at each call, so a test can change the
                                        // format between two plots without registering a new
                                        // builder.
                                        return format;
                                    })),
          nodefault(ScopedDefaultPlot(1, nullptr))
    {
        doc.SetResultDataPtr(MakeOliveOilPca());
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    struct SCall {
        int32_t pane;
        bool add;
    };
    // Member order matters: calls and format exist before the builder that uses them, and doc
    // comes last so that it is destroyed first, while the panes, hooks and registrations are still
    // there.
    test::ScriptedHooks hooks;
    FakePanes panes;
    std::vector<SCall> calls;
    int32_t format = PV_SINGLE;
    CScopedRegistration builder, nodefault;
    CPreViewerDoc doc;
};

TEST(PlotDispatch, PerformPlotRunsTheBuilderAndRecordsEveryPane)
{
    SPcaViewer v;
    // A PCA has no Y-variable plots: the option is switched off before the plot.
    v.doc.GetSubOpt().Set_bYVariables(true);
    // Set as well so the test can tell clearing the Y option alone from clearing both.
    v.doc.GetSubOpt().Set_bXVariables(true);
    int32_t nFormat = 0;
    ASSERT_TRUE(v.doc.PerformPlot(1, 4, true, nFormat));
    EXPECT_EQ(nFormat, PV_SINGLE);
    ASSERT_EQ(v.calls.size(), 1u);
    EXPECT_EQ(v.calls[0].pane, 4);
    EXPECT_TRUE(v.calls[0].add);
    EXPECT_FALSE(v.doc.GetSubOpt().Get_bYVariables());
    EXPECT_TRUE(v.doc.GetSubOpt().Get_bXVariables());

    const CDirectory& dir = v.doc.GetResult()->GetDefaultsDirectory();
    // Although just pane 4 is plotted, the settings of all seven panes are expected, each with its
    // own index and plot id but with the same active pane, 4.
    for (int32_t i = 0; i < 7; ++i) {
        const std::string path = "VIEWER_DEFAULTS\\SETTINGS\\SUBVIEW" + std::to_string(i);
        // None of the expected values is negative, so a leftover -1 shows that an item was not
        // read.
        int32_t sub = -1, id = -1, active = -1;
        EXPECT_TRUE(dir.GetDirItemInt(path, "SubView", sub));
        EXPECT_TRUE(dir.GetDirItemInt(path, "PlotID", id));
        EXPECT_TRUE(dir.GetDirItemInt(path, "ActiveView", active));
        EXPECT_EQ(sub, i);
        EXPECT_EQ(id, v.doc.GetSubView(i)->GetPlotID());
        EXPECT_EQ(active, 4);
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty());
}

TEST(PlotDispatch, PlotsWithoutBuilderOrWithABadFormatAreReported)
{
    SPcaViewer v;
    v.hooks.SetContinueOnInternalError(true);
    int32_t nFormat = 0;
    // The first four ids fail with the first tag although the format is valid. Id 1 does have a
    // builder, so it gets as far as the returned format, and 3 is refused with the second tag.
    const struct {
        int32_t id;
        int32_t format;
        const char* tag;
    } kCases[] = {
        {10, PV_SINGLE, "CPreViewerDoc::PerformPlot 1"},
        {11, PV_SINGLE, "CPreViewerDoc::PerformPlot 1"},
        {30, PV_SINGLE, "CPreViewerDoc::PerformPlot 1"},
        {2, PV_SINGLE, "CPreViewerDoc::PerformPlot 1"}, // no builder registered
        {1, 3, "CPreViewerDoc::PerformPlot 2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        v.format = c.format;
        // Each case must report exactly one error, so those of the previous case are removed
        // first.
        v.hooks.internalErrors.clear();
        EXPECT_FALSE(v.doc.PerformPlot(c.id, 0, false, nFormat));
        ASSERT_EQ(v.hooks.internalErrors.size(), 1u);
        EXPECT_NE(v.hooks.internalErrors[0].find(c.tag), std::string::npos) << v.hooks.internalErrors[0];
    }
}

TEST(PlotDispatch, ABuilderOfTheResultClassGoesBeforeOneForEveryClass)
{
    SPcaViewer v;
    int32_t seen = 0;
    // Registered for class 1 after the fixture's RC_ANY builder for the same plot id, so both
    // match and the test shows which one is chosen.
    auto own = ScopedPlotBuilder(1, 1, [&seen](CPreViewerDoc&, int32_t, bool) {
        seen = 1;
        return PV_QUAD;
    });
    int32_t nFormat = 0;
    ASSERT_TRUE(v.doc.PerformPlot(1, 3, false, nFormat));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(nFormat, PV_QUAD);
    // The general builder must not run in addition to the class's own.
    EXPECT_TRUE(v.calls.empty());
}

TEST(PlotDispatch, DefaultPlotGoesToTheClassPaneWithTheRecordModes)
{
    test::ScriptedHooks hooks;
    FakePanes panes;
    SFakeRecords records;
    struct SSeen {
        int32_t pane = -1;
        int32_t mode = -1;
    } seen;
    // The document is declared after the callback that needs it, so the callback stores the
    // address it receives and the test compares it afterwards.
    CPreViewerDoc* pDoc = nullptr;
    // Must be registered before OnNewDocument, which runs the default plot itself; the test never
    // calls PerformPlot.
    auto stat = ScopedDefaultPlot(0, [&](CPreViewerDoc& d, int32_t pane, int32_t, int32_t) {
        seen.pane = pane;
        // The mode has to be captured here, inside the callback, because it is changed back once
        // the plot has been built.
        seen.mode = d.GetSelRecord(ESelRecord::Statistics)->GetMode();
        pDoc = &d;
        return PV_SINGLE;
    });
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeEmptyResult(FTC_RES_STATISTICS));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    EXPECT_EQ(pDoc, &doc);
    EXPECT_EQ(seen.pane, 1);
    // The statistics record is in mode 1 while the plot is built and 0 afterwards.
    EXPECT_EQ(seen.mode, 1);
    EXPECT_EQ(doc.GetSelRecord(ESelRecord::Statistics)->GetMode(), 0);
    EXPECT_EQ(doc.GetPlotSV(), 1);
    bool bPlotDlg = false;
    EXPECT_TRUE(doc.GetResult()->GetDefaultsDirectory().GetDirItemBool("VIEWER_DEFAULTS\\SETTINGS", "PlotDlg",
                                                                       bPlotDlg));
    EXPECT_TRUE(bPlotDlg);
}

TEST(PlotDispatch, ThreeWayCumulativeExplainedVarianceBecomesPerComponent)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    FakePanes panes;
    auto res = MakeEmptyResult(FTC_RES_3DPLS);
    ASSERT_NE(res, nullptr);
    const float cumulative[] = {0.0f, 40.0f, 70.0f, 90.0f};
    auto names = [](std::initializer_list<const char*> v) {
        CNameList l;
        for (const char* t : v)
            l.push_back(MakeName(t));
        return l;
    };
    // The sizes and name lists are given as columns, rows, planes: one column "Total", four rows
    // "0" to "3" and one plane.
    auto m = std::make_unique<CMatrix>(1, 4, 1, SEQ_COLUMNVISE, MDS_MEMORY, names({"Total"}),
                                       names({"0", "1", "2", "3"}), names({"1"}));
    m->Initialize();
    m->SetMatrixId(141);
    // Rows count from 0 while columns and planes count from 1, so the SetValue calls below use
    // column 1, rows 0 to 3 and plane 1.
    m->SetStartRow(0);
    m->SetStartCol(1);
    m->SetStartPln(1);
    for (int32_t r = 0; r < 4; ++r)
        m->SetValue(cumulative[r], 1, r, 1);
    // The matrix has to be in the result before the document opens, since the explained variances
    // are read from it then.
    res->GetMatrixList().push_back(std::move(m));
    CPreViewerDoc doc;
    doc.SetResultDataPtr(std::move(res));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    ASSERT_TRUE(doc.m_DocData.m_bTotExpVarX);
    // Guards the loop below against reading rows that do not exist.
    ASSERT_EQ(doc.m_DocData.m_afTotExpVarX.GetTotRows(), 4);
    // Each value is the cumulative one minus its predecessor: 40 - 0 = 40, 70 - 40 = 30 and 90 -
    // 70 = 20, while the first row stays 0.
    const float expected[] = {0.0f, 40.0f, 30.0f, 20.0f};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(doc.m_DocData.m_afTotExpVarX(i, 0), expected[i]) << i;
    // No "ResYCalTot": the Y explained variance is unavailable.
    EXPECT_FALSE(doc.m_DocData.m_bTotExpVarY);
    // The absent Y matrix must be accepted silently, so any reported error fails the test.
    for (auto& e : hooks.internalErrors)
        ADD_FAILURE() << e;
}

} // namespace
