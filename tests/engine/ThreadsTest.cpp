// The number of threads changes nothing: a calibration on one thread and on four stores the same
// bytes in every matrix, with the same statuses, counts and callbacks; Abort pressed in a
// segment's iterations is answered at the next iteration, also while a helper computes it.

#include "engine/Threads.h"
#include "engine/CalRun.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using test::SCalSetup;

/// Writes down every calibration callback; answers `answer` at component `pc` of segment
/// `segment` (0: the full model), and `errAnswer` (0: the default) to a failed component.
class CLogDlg : public CEngineProgressDlg {
public:
    std::vector<std::string> log;
    int32_t segment = -1, pc = -1, answer = 0, errAnswer = 0;

    int32_t CalRunPC(int32_t p, int32_t w, int32_t calPass, float x, float y, int32_t yp) override
    {
        CEngineProgressDlg::CalRunPC(p, w, calPass, x, y, yp);
        log.push_back("pc " + std::to_string(p) + " " + std::to_string(w) + " " + std::to_string(calPass) +
                      " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(yp));
        return p == pc && m_seg == segment ? answer : 0;
    }
    void CalValSeg(int32_t full, int32_t seg) override
    {
        log.push_back("segment " + std::to_string(full) + " " + std::to_string(seg));
        m_seg = full ? 0 : seg;
    }
    void CalIter(int32_t it) override { log.push_back("iteration " + std::to_string(it)); }
    int32_t CalIErr(int32_t p, int32_t code) override
    {
        log.push_back("failed " + std::to_string(p) + " " + std::to_string(code));
        return errAnswer ? errAnswer : CEngineProgressDlg::CalIErr(p, code);
    }

private:
    int32_t m_seg = -1;
};

struct SRun {
    test::SCalResult r;
    test::CResultStore store;
    std::vector<std::string> boxes, log;
};

void RunWith(int32_t threads, const SCalSetup& s, SRun& out, const CLogDlg& script = CLogDlg())
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CLogDlg dlg = script;
    SetEngineThreads(threads);
    out.r = test::RunCal(s, out.store, &dlg);
    SetEngineThreads(0);
    for (const auto& b : hooks.boxes)
        out.boxes.push_back(b.text);
    out.boxes.insert(out.boxes.end(), hooks.internalErrors.begin(), hooks.internalErrors.end());
    out.log = dlg.log;
}

/// Same statuses, counts, callbacks, boxes, stores and bytes in every stored matrix.
void ExpectSame(const SRun& four, const SRun& one)
{
    EXPECT_EQ(four.r.status, one.r.status);
    EXPECT_EQ(four.r.kept, one.r.kept);
    EXPECT_EQ(four.r.suggested, one.r.suggested);
    EXPECT_EQ(four.boxes, one.boxes);
    EXPECT_EQ(four.log, one.log);
    EXPECT_EQ(four.store.saves, one.store.saves);
    EXPECT_EQ(four.store.warnings.size(), one.store.warnings.size());
    ASSERT_EQ(four.store.matrices.size(), one.store.matrices.size());
    for (const auto& [id, planes] : one.store.matrices) {
        ASSERT_EQ(four.store.matrices.count(id), 1u) << "matrix " << id;
        const auto& other = four.store.matrices.at(id);
        ASSERT_EQ(other.size(), planes.size()) << "matrix " << id;
        for (const auto& [plane, b] : planes) {
            const auto& o = other.at(plane);
            ASSERT_EQ(o.v.size(), b.v.size()) << "matrix " << id << " plane " << plane;
            EXPECT_EQ(std::memcmp(o.v.data(), b.v.data(), b.v.size() * sizeof(float)), 0)
                << "matrix " << id << " plane " << plane;
        }
    }
}

TEST(EngineThreads, OneAndFourThreadsStoreTheSameBytes)
{
    struct Case {
        const char* what;
        int32_t type, validation;
        bool missing;
    };
    const Case cases[] = {
        {"PLS1, cross validation", CAL_PLS1, VAL_CROSS, false},
        {"PLS1, cross validation, missing values", CAL_PLS1, VAL_CROSS, true},
        {"PLS2, test set", CAL_PLS2, VAL_TESTSET, false},
        {"PCA, leverage correction", CAL_PCA, VAL_LEVERAGE, false},
        {"PCA, cross validation", CAL_PCA, VAL_CROSS, false},
        {"PCA, cross validation, missing values", CAL_PCA, VAL_CROSS, true},
        {"PCR, cross validation, missing values", CAL_PCR, VAL_CROSS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCalSetup s = test::LatentSetup(c.type, c.validation, c.missing);
        s.warnings = 1;
        SRun one, four;
        RunWith(1, s, one);
        RunWith(4, s, four);
        ASSERT_EQ(one.r.status, 0);
        ExpectSame(four, one);
    }
}

// Cross-validation segments computed side by side reach the user in segment order, with the
// answers taking effect where they were given.
TEST(EngineThreads, SegmentsSideBySideAnswerInOrder)
{
    struct Case {
        const char* what;
        int32_t type;
        bool missing, rank3, uncert, lopsided;
        int32_t segment, pc, answer, errAnswer;
        int32_t status, kept;
    };
    const Case cases[] = {
        {"PLS1", CAL_PLS1, false, false, false, false, -1, -1, 0, 0, 0, 6},
        {"PCA, iterations", CAL_PCA, false, false, false, false, -1, -1, 0, 0, 0, 6},
        {"PLS2, missing values", CAL_PLS2, true, false, false, false, -1, -1, 0, 0, 0, 6},
        {"uncertainty test", CAL_PLS1, false, false, true, false, -1, -1, 0, 0, 0, 6},
        {"keep in segment 3", CAL_PLS1, false, false, false, false, 3, 4, 2, 0, 0, 4},
        {"keep in the last segment", CAL_PCR, false, false, false, false, 7, 2, 2, 0, 0, 2},
        {"stop in segment 5", CAL_PLS1, false, false, false, false, 5, 2, 1, 0, 1, 6},
        {"rank reached, keep", CAL_PLS1, false, true, false, false, -1, -1, 0, 2, 0, 3},
        {"rank reached, stop", CAL_PCA, false, true, false, false, -1, -1, 0, 1, 1, 6},
        {"one calibration sample in a segment pass", CAL_PLS1, false, false, false, true, -1, -1, 0, 0, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCalSetup s = test::LatentSetup(c.type, VAL_CROSS, c.missing);
        if (c.rank3) {
            // X of rank 3: every column a mix of three
            for (int32_t k = 3; k < s.m0; ++k)
                for (int32_t i = 0; i < s.n; ++i)
                    s.x[static_cast<size_t>(k) * s.n + i] =
                        s.x[static_cast<size_t>(i)] * (0.5f + 0.01f * k) - s.x[static_cast<size_t>(s.n + i)] +
                        s.x[static_cast<size_t>(2 * s.n + i)] * static_cast<float>(k % 5);
        }
        if (c.lopsided) {
            // the first segment leaves out every sample but one
            s.segments = 2;
            for (int32_t i = 0; i < s.n; ++i)
                s.codes[static_cast<size_t>(i)] = i == 0 ? 2 : 1;
        }
        s.uncert = c.uncert ? 1 : 0;
        CLogDlg script;
        script.segment = c.segment;
        script.pc = c.pc;
        script.answer = c.answer;
        script.errAnswer = c.errAnswer;
        SRun one, four;
        RunWith(1, s, one, script);
        RunWith(4, s, four, script);
        EXPECT_EQ(one.r.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(one.r.kept, c.kept);
        }
        EXPECT_FALSE(one.log.empty());
        ExpectSame(four, one);
    }
}

/// Hooks whose stop request is a switch the test turns on (Abort pressed).
class CSwitchHooks : public test::ScriptedHooks {
public:
    bool stop = false;
    bool IsStopRequested() const override
    {
        ScriptedHooks::IsStopRequested();
        return stop;
    }
};

/// A CLogDlg that presses Abort when it shows iteration `iteration` of component `component` in
/// segment `segment`.
class CStopAtIterationDlg : public CLogDlg {
public:
    CStopAtIterationDlg(CSwitchHooks& h, int32_t segment, int32_t component, int32_t iteration)
        : hooks(&h), stopSegment(segment), stopComponent(component), stopIteration(iteration)
    {}
    CSwitchHooks* hooks;
    int32_t stopSegment, stopComponent, stopIteration;

    int32_t CalRunPC(int32_t p, int32_t w, int32_t calPass, float x, float y, int32_t yp) override
    {
        m_component = p + 1;
        return CLogDlg::CalRunPC(p, w, calPass, x, y, yp);
    }
    void CalValSeg(int32_t full, int32_t seg) override
    {
        CLogDlg::CalValSeg(full, seg);
        m_segment = full ? 0 : seg;
        m_component = 0;
    }
    void CalIter(int32_t it) override
    {
        CLogDlg::CalIter(it);
        if (m_segment == stopSegment && m_component == stopComponent && it == stopIteration)
            hooks->stop = true;
    }

private:
    int32_t m_segment = -1, m_component = 0;
};

/// The iterations the log shows for component `component` of segment `segment`.
int32_t IterationsShown(const std::vector<std::string>& log, int32_t segment, int32_t component)
{
    int32_t seg = -1, comp = 0, count = 0;
    for (const std::string& e : log) {
        if (e.rfind("segment ", 0) == 0) {
            seg = e == "segment 0 " + std::to_string(segment) ? segment : -1;
            comp = 0;
        } else if (e.rfind("pc ", 0) == 0) {
            comp = std::stoi(e.substr(3)) + 1;
        } else if (e.rfind("iteration ", 0) == 0 && seg == segment && comp == component) {
            ++count;
        }
    }
    return count;
}

constexpr const char* kStopWithoutModel =
    "Warning!\nModel can not be saved!\n\nAre you sure you want to abort calibration?";

// Abort pressed while a component of a validation segment iterates is answered at the next
// iteration, not at the end of the component or the segment; on one thread and on four alike.
TEST(EngineThreads, AStopDuringASegmentsIterationsIsAnsweredAtTheNextIteration)
{
    const SCalSetup s = test::LatentSetup(CAL_PCA, VAL_CROSS, true);
    {
        // the component goes on well past the iteration where Abort is pressed
        SRun full;
        RunWith(1, s, full);
        ASSERT_GT(IterationsShown(full.log, 3, 2), 6);
    }
    std::vector<std::string> logs[2];
    const int32_t threads[] = {1, 4};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(threads[k]);
        CSwitchHooks hooks;
        hooks.AnswerNextBox(plat::IDYES);
        CStopAtIterationDlg dlg(hooks, 3, 2, 3);
        test::CResultStore store;
        SetEngineThreads(threads[k]);
        const test::SCalResult r = test::RunCal(s, store, &dlg);
        SetEngineThreads(0);
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, kStopWithoutModel);
        // the question came right after the iteration that saw the request
        ASSERT_FALSE(dlg.log.empty());
        EXPECT_EQ(dlg.log.back(), "iteration 3");
        EXPECT_EQ(IterationsShown(dlg.log, 3, 2), 3);
        logs[k] = dlg.log;
    }
    EXPECT_EQ(logs[1], logs[0]);
}

/// The helper hook of the next test: holds the helper of segment 1 before iteration 5 of its
/// component 2 until the run has ended (at most half a minute, so that a fault cannot hang the
/// tests), and counts the iterations of segment 1 begun after that.
struct SHeldSegment {
    std::atomic<bool> reached{false}, released{false};
    std::atomic<int32_t> later{0};
};
SHeldSegment g_held;

void HoldSegmentOne(int32_t segment, int32_t component, int32_t iteration, const std::atomic<bool>& stop)
{
    if (segment != 1)
        return;
    if (g_held.reached.load()) {
        ++g_held.later;
        return;
    }
    if (component != 2 || iteration != 5)
        return;
    g_held.reached.store(true);
    for (int i = 0; i < 30000 && !stop.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_held.released.store(stop.load());
}

// While a helper thread computes a segment, its iterations reach the user as they come; Abort
// confirmed then ends the segment before its next iteration.
TEST(EngineThreads, ASegmentsIterationsReachTheUserWhileAHelperComputesItAndAStopEndsItThere)
{
    const SCalSetup s = test::LatentSetup(CAL_PCA, VAL_CROSS, true);
    CSwitchHooks hooks;
    hooks.AnswerNextBox(plat::IDYES);
    CStopAtIterationDlg dlg(hooks, 1, 2, 4);
    test::CResultStore store;
    g_held.reached.store(false);
    g_held.released.store(false);
    g_held.later.store(0);
    SetCalSegmentIterationHook(HoldSegmentOne);
    SetEngineThreads(4);
    const test::SCalResult r = test::RunCal(s, store, &dlg);
    SetEngineThreads(0);
    SetCalSegmentIterationHook(nullptr);
    EXPECT_EQ(r.status, 1);
    // the user saw iteration 4 while the helper waited before iteration 5
    EXPECT_TRUE(g_held.reached.load());
    EXPECT_TRUE(g_held.released.load());
    ASSERT_FALSE(dlg.log.empty());
    EXPECT_EQ(dlg.log.back(), "iteration 4");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, kStopWithoutModel);
    // and the helper began no iteration of the segment after the stop
    EXPECT_EQ(g_held.later.load(), 0);
}

TEST(EngineThreads, Setting)
{
    SetEngineThreads(3);
    EXPECT_EQ(EngineThreads(), 3);
    EXPECT_EQ(PassThreads(10), 1);
    EXPECT_EQ(PassThreads(int64_t{1} << 30), 3);
    SetEngineThreads(-2);
    EXPECT_GE(EngineThreads(), 1);
    SetEngineThreads(0);
    EXPECT_GE(EngineThreads(), 1);
}

} // namespace
