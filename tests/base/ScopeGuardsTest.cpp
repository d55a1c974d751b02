#include "base/Deleter.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "base/ProgressIndicator.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Counted {
    static int destroyed;
    virtual ~Counted() { ++destroyed; }
};
int Counted::destroyed = 0;

struct CountedChild : Counted {
    ~CountedChild() override { ++destroyed; }
};

} // namespace

TEST(Deleter, FreesOnceAndRemembersIt)
{
    {
        CDeleter d(std::malloc(16), CDeleter::DT_MALLOC);
        d.Kill();
        EXPECT_EQ(d.GetObjectType(), CDeleter::DT_FREED);
        EXPECT_EQ(d.GetPointer(), nullptr);
        d.Kill(); // second kill frees nothing
    }
    {
        CDeleter d(::operator new(32), CDeleter::DT_NEW);
    }
    {
        CDeleter d(::operator new[](32), CDeleter::DT_NEW, true);
    }
    Counted::destroyed = 0;
    {
        Counted* p = new CountedChild;
        CDeleter d(p, false); // through the virtual destructor
    }
    EXPECT_EQ(Counted::destroyed, 2);
    Counted::destroyed = 0;
    {
        CDeleter d(new Counted[3], true);
    }
    EXPECT_EQ(Counted::destroyed, 3);
}

TEST(Deleter, NullPointerDoesNothingAndKeepsType)
{
    CDeleter d(nullptr, CDeleter::DT_MALLOC);
    d.Kill();
    EXPECT_EQ(d.GetObjectType(), CDeleter::DT_MALLOC);
}

TEST(Deleter, IllegalTypeIsReportedAndNothingFreed)
{
    test::ScriptedHooks hooks;
    int local = 0;
    CDeleter d(&local, 7);
    EXPECT_THROW(d.Kill(), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nCDeleter::Kill-1\n"), std::string::npos);
    EXPECT_EQ(d.GetObjectType(), CDeleter::DT_FREED);
}

TEST(Hourglass, WaitCursorAndStatusText)
{
    test::ScriptedHooks hooks;
    hooks.hasMainWindow = true;
    {
        CHourglass h("Preprocessing...");
        EXPECT_EQ(hooks.waitCursorDepth, 1);
    }
    EXPECT_EQ(hooks.waitCursorDepth, 0);
    EXPECT_EQ(hooks.statusTexts, (std::vector<std::string>{"Preprocessing...", "For Help, press F1"}));
}

TEST(Hourglass, NotShownRestoresNoCursorButStillTheIdleText)
{
    test::ScriptedHooks hooks;
    hooks.hasMainWindow = true;
    {
        CHourglass h(false);
        EXPECT_EQ(hooks.waitCursorDepth, 0);
    }
    EXPECT_EQ(hooks.maxWaitCursorDepth, 0);
    EXPECT_EQ(hooks.statusTexts, (std::vector<std::string>{"For Help, press F1"}));
}

TEST(Hourglass, ShowTwiceKeepsTheWaitCursorAfterOneRestore)
{
    test::ScriptedHooks hooks;
    {
        CHourglass h(false);
        h.Show(true);
        h.Show(true);
        h.Show(false);
        EXPECT_EQ(hooks.waitCursorDepth, 1);
    }
    EXPECT_EQ(hooks.waitCursorDepth, 0);
}

TEST(Hourglass, WithoutMainWindowOnlyTheCursorChanges)
{
    test::ScriptedHooks hooks;
    {
        CHourglass h("Postprocessing...");
        EXPECT_EQ(hooks.waitCursorDepth, 1);
    }
    EXPECT_TRUE(hooks.statusTexts.empty());
}

TEST(Hourglass, NullStatusTextFailsCheck)
{
    test::ScriptedHooks hooks;
    hooks.hasMainWindow = true;
    hooks.SetContinueOnInternalError(true);
    CHourglass h(false);
    h.SetStatusText(nullptr);
    EXPECT_NE(hooks.LastInternalError().find("\nCHourglass::SetStatusText-1\n"), std::string::npos);
}

TEST(ProgressIndicator, PositionsFollowWholePercentages)
{
    struct Case {
        int total;
        int ticks;
        std::vector<int> positions; // after the initial 0
    } cases[] = {
        {3, 3, {33, 66, 100}},
        {200, 4, {1, 2}},
        {2, 4, {50, 100, 150, 200}}, // past the total the percentages go on
    };
    for (const auto& c : cases) {
        test::ScriptedHooks hooks;
        hooks.hasMainWindow = true;
        CProgressIndicator p(c.total, "Loading file", false);
        for (int i = 0; i < c.ticks; ++i)
            p.Tick(1);
        std::vector<int> expected{0};
        expected.insert(expected.end(), c.positions.begin(), c.positions.end());
        EXPECT_EQ(hooks.progressPositions, expected) << c.total;
        EXPECT_EQ(hooks.progressLabels, std::vector<std::string>{"Loading file"});
    }
}

TEST(ProgressIndicator, TickEachSendsWhatSingleTicksSend)
{
    // Totals above and below 100, chunks that cross several percentages and the total.
    struct Case {
        int total;
        std::vector<int> chunks;
    } cases[] = {
        {3, {3}}, {7, {2, 0, 5, 4}}, {200, {150, 1, 99}}, {100000, {33333, 1, 66666, 5}}, {1, {5, 1}},
    };
    for (const auto& c : cases) {
        std::vector<int> single, each;
        {
            test::ScriptedHooks hooks;
            hooks.hasMainWindow = true;
            CProgressIndicator p(c.total, "Importing", false);
            for (int n : c.chunks)
                for (int i = 0; i < n; ++i)
                    p.Tick(1);
            single = hooks.progressPositions;
        }
        {
            test::ScriptedHooks hooks;
            hooks.hasMainWindow = true;
            CProgressIndicator p(c.total, "Importing", false);
            for (int n : c.chunks)
                p.TickEach(n);
            each = hooks.progressPositions;
            int sum = 0;
            for (int n : c.chunks)
                sum += n;
            EXPECT_EQ(p.GetNumTicks(), sum) << c.total;
        }
        EXPECT_EQ(each, single) << c.total;
    }
}

TEST(ProgressIndicator, FinishAndExit)
{
    test::ScriptedHooks hooks;
    hooks.hasMainWindow = true;
    {
        CProgressIndicator p(10, "Saving file", true);
        EXPECT_EQ(hooks.waitCursorDepth, 1);
        p.Tick(5);
        p.Finish();
        p.Finish(); // sends nothing more
        EXPECT_EQ(p.GetNumTicks(), 10);
        EXPECT_EQ(hooks.progressPositions, (std::vector<int>{0, 50, 100}));
    }
    EXPECT_EQ(hooks.waitCursorDepth, 0);
    EXPECT_EQ(hooks.progressLabels, (std::vector<std::string>{"Saving file", "<end>"}));
    EXPECT_EQ(hooks.statusTexts, std::vector<std::string>{"For Help, press F1"});
}

TEST(ProgressIndicator, ReinitReplacesBarAndWaitCursor)
{
    test::ScriptedHooks hooks;
    hooks.hasMainWindow = true;
    CProgressIndicator p(4, "A", true);
    p.Tick(2);
    p.Init(2, "B", true);
    EXPECT_EQ(hooks.waitCursorDepth, 1);
    EXPECT_EQ(hooks.maxWaitCursorDepth, 1);
    EXPECT_EQ(hooks.progressLabels, (std::vector<std::string>{"A", "<end>", "B"}));
    p.Tick(1);
    EXPECT_EQ(hooks.progressPositions, (std::vector<int>{0, 50, 0, 50}));
    p.Exit();
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(hooks.waitCursorDepth, 0);
}

TEST(ProgressIndicator, WithoutMainWindowOnlyCounters)
{
    test::ScriptedHooks hooks;
    CProgressIndicator p(4, "Loading file", false);
    p.Tick(3);
    EXPECT_EQ(p.GetLastPercent(), 75);
    p.Exit();
    EXPECT_TRUE(hooks.progressPositions.empty());
    EXPECT_TRUE(hooks.progressLabels.empty());
    EXPECT_TRUE(hooks.statusTexts.empty());
}

TEST(ProgressIndicator, BadArgumentsFailChecks)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CProgressIndicator p(0, nullptr, false);
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[0].find("\nCProgressIndicator::Init-1\n"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("\nCProgressIndicator::Init-2\n"), std::string::npos);
    p.Tick(1); // no division by zero after a continued check
    EXPECT_EQ(p.GetLastPercent(), 100);
}

TEST(ProgressIndicator, LargeTotalsDoNotOverflow)
{
    test::ScriptedHooks hooks;
    CProgressIndicator p(2000000000, "Big", false);
    p.Tick(1000000000);
    EXPECT_EQ(p.GetLastPercent(), 50);
}
