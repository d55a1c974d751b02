// The frame's model: the one pending validation per sheet and the page change it guards.

#include "setup/SheetModel.h"

#include "platform/UserHooks.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>
#include <stdexcept>

// Perform returns 1 when nothing is pending and otherwise what the check returned, so 0 means a
// failed check. Request returns 1 when it has noted a control and 0 for control 0.
TEST(PendingValidation, RemembersOneControlAndRunsItOnce)
{
    int nCalls = 0;
    int32_t nSeen = 0;
    CPendingValidation pv([&](int32_t, int32_t nId) {
        ++nCalls;
        nSeen = nId;
        return 0;
    });
    EXPECT_EQ(pv.Request(1, 0), 0); // no control
    EXPECT_EQ(pv.Perform(), 1);     // nothing pending
    EXPECT_EQ(pv.Request(1, 1158), 1);
    EXPECT_EQ(pv.Request(1, 1042), 1); // a later request replaces the earlier one
    EXPECT_EQ(pv.Perform(), 0);
    EXPECT_EQ(nSeen, 1042);
    EXPECT_EQ(pv.Perform(), 1); // cleared, also after a failed check
    // Three calls of Perform lead to one call of the check: the first found nothing pending and
    // the last found the request already cleared.
    EXPECT_EQ(nCalls, 1);
}

TEST(PendingValidation, RefusesANestedPerformAndTurnsAnExceptionIntoAFailure)
{
    // 99 is returned by nothing in this test, so it would show that the outer check never ran.
    int nInner = 99;
    CPendingValidation inner([](int32_t, int32_t) { return 1; });
    CPendingValidation outer([&](int32_t, int32_t) {
        inner.Request(1, 1158);
        // inner is a different object and is refused all the same with -1, so the busy guard is
        // shared by all instances.
        nInner = inner.Perform(); // e.g. from a message box the check opened
        return 1;
    });
    outer.Request(10, 1158);
    EXPECT_EQ(outer.Perform(), 1);
    EXPECT_EQ(nInner, -1);
    EXPECT_EQ(inner.Perform(), 1) << "the guard is released";

    // The return type has to be written out: a lambda that only throws is deduced as void and
    // would not fit a check that returns int.
    CPendingValidation throwing([](int32_t, int32_t) -> int { throw std::runtime_error("x"); });
    throwing.Request(1, 1042);
    EXPECT_EQ(throwing.Perform(), 0);
    EXPECT_FALSE(throwing.IsPending());
    // The guard must be released on the exception path too, or each later validation in the
    // program would be refused with -1.
    EXPECT_FALSE(CPendingValidation::IsBusy());
}

namespace {

class TwoPages : public CSheetModel {
public:
    TwoPages() : CSheetModel("Two", 0)
    {
        SetMainTemplate(10001);
        AddPage(10112, 10, "Samples");
        AddPage(10110, 1, "Variables");
    }
    bool bMayLeave = true;
    std::vector<std::pair<int32_t, bool>> activations;
    std::vector<int32_t> inits;

protected:
    void OnInitPage(int32_t nKey) override { inits.push_back(nKey); }
    void OnActivatePage(int32_t nKey, bool bFirst) override { activations.emplace_back(nKey, bFirst); }
    // ChangePage asks this before it leaves the current page; false keeps the page in front.
    bool CanLeavePage() override { return bMayLeave; }
};

} // namespace

TEST(SheetModel, PagesAreInitialisedOnceAndALeaveVetoKeepsThePage)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    TwoPages s;
    EXPECT_TRUE(s.SetActivePage(10));
    EXPECT_TRUE(s.ChangePage(1));
    EXPECT_TRUE(s.ChangePage(10));
    s.bMayLeave = false;
    EXPECT_FALSE(s.ChangePage(1));
    EXPECT_EQ(s.GetActivePageId(), 10);
    EXPECT_EQ(s.inits, (std::vector<int32_t>{10, 1}));
    // Three entries for three successful changes. The second visit to page 10 carries false, and
    // the vetoed change leaves no entry.
    EXPECT_EQ(s.activations, (std::vector<std::pair<int32_t, bool>>{{10, true}, {1, true}, {10, false}}));
    EXPECT_EQ(s.GetMainTemplate(), 10001);
    s.SetMainTemplate(10002); // a second main template is refused
    EXPECT_EQ(s.GetMainTemplate(), 10001);
    EXPECT_NE(hooks.LastInternalError().find("CSheet::SetMainTemplate()"), std::string::npos);
}

TEST(SheetModel, WithoutARunnerTheSheetAnswersCancel)
{
    TwoPages s;
    // The runner is static, so one left by another test has to be removed before the case without
    // a runner can be checked.
    CSheetModel::SetRunner({});
    EXPECT_EQ(s.DoModal(), plat::IDCANCEL);
    CSheetModel::SetRunner([](CSheetModel& m) {
        m.OnCommand(0, 1, SN_CLICKED);
        // The runner's own 0 is not the result of DoModal; the command that ended the sheet
        // decides it.
        return 0;
    });
    EXPECT_EQ(s.DoModal(), plat::IDOK);
    CSheetModel::SetRunner({});
}
