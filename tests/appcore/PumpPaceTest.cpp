// The pace of the core's message pump during a run: pumps come once per interval of work however
// often the calculation reports, a run shorter than the interval pumps not at all, and a PCA run
// still pumps and stops at the next component when Abort is pressed in a pump.

#include "CoreFixture.h"

#include "appcore/ResDataRun.h"
#include "calc/CalibrationCalc.h"
#include "support/ContinuousTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

class PumpPaceTest : public CoreFixture {
protected:
    PumpPaceTest()
    {
        StartCore();
        core->pumpTime = std::chrono::steady_clock::time_point{};
    }
    ~PumpPaceTest() override { core.reset(); }
};

/// Scripted hooks whose pump moves the core's clock on by what a pump costs, and may press Abort.
class CPumpHooks : public ScriptedHooks {
public:
    explicit CPumpHooks(TestCore& core) : m_core(core) {}
    microseconds pumpCost{0};
    size_t pressAbortAtLines = 0; ///< Abort at the first pump that sees that many status lines; 0: never
    size_t linesAtPress = 0, linesAtQuestion = 0;

    void PumpMessages() override
    {
        ScriptedHooks::PumpMessages();
        *m_core.pumpTime += pumpCost;
        auto* dlg = dynamic_cast<CCalStatusModel*>(m_core.GetAbortDlgModel());
        if (dlg && pressAbortAtLines > 0 && linesAtPress == 0 &&
            dlg->m_statusLines.size() >= pressAbortAtLines) {
            linesAtPress = dlg->m_statusLines.size();
            dlg->OnAbort();
        }
    }
    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override
    {
        if (text == "Are you sure you want to abort calibration?")
            if (auto* dlg = dynamic_cast<CCalStatusModel*>(m_core.GetAbortDlgModel()))
                linesAtQuestion = dlg->m_statusLines.size();
        return ScriptedHooks::MessageBox(text, type, helpId);
    }

private:
    TestCore& m_core;
};

struct SPaceCase {
    const char* what;
    microseconds perCall; ///< work between two calls of the pump
    int calls;
    microseconds pumpCost;
    int pumps; ///< expected
};

TEST_F(PumpPaceTest, PumpsComeOncePerIntervalOfWorkHoweverOftenTheRunAsks)
{
    static_assert(CAppCore::kPumpInterval == milliseconds(40));
    const SPaceCase cases[] = {
        {"a report every millisecond for a second", milliseconds(1), 1000, microseconds(0), 25},
        {"a report every 10 ms for a second", milliseconds(10), 100, microseconds(0), 25},
        {"reports faster than the clock", microseconds(0), 100000, microseconds(0), 0},
        {"a run shorter than the interval", milliseconds(1), 39, microseconds(0), 0},
        // the interval is work: a slow pump does not eat into it
        {"pumps as slow as the interval", milliseconds(1), 1000, milliseconds(40), 25},
    };
    for (const SPaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPumpHooks pumps(*core);
        pumps.pumpCost = c.pumpCost;
        CProgressPercentModel dlg;
        core->InitAbortHandler(&dlg, IDCC_BUTTON_ABORT);
        for (int i = 0; i < c.calls; ++i) {
            *core->pumpTime += c.perCall;
            core->PumpMessages();
        }
        core->ExitAbortHandler();
        EXPECT_EQ(pumps.pumpCount, c.pumps);
    }
}

TEST_F(PumpPaceTest, APcaRunPumpsAndStopsAtTheNextComponentWhenAbortIsPressed)
{
    // 30 samples of 40 variables: three directions of falling variance and uniform noise
    std::vector<float> values(30 * 40);
    uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / double(1u << 24) - 0.5;
    };
    for (size_t j = 0; j < 40; ++j)
        for (size_t i = 0; i < 30; ++i)
            values[i + 30 * j] =
                static_cast<float>(std::sin(0.3 * double(i) + double(j)) +
                                   0.5 * std::cos(0.7 * double(i) * double(j % 5)) + 0.2 * noise());
    auto table = ContinuousTable(Numbered("V", 40), 30, values);
    table->SetupVarDataBufs();
    CResPCACalc calc;
    calc.Initialize();
    CModel& model = calc.GetModel();
    model.SetCalibrationMethod(CM_PCA);
    model.SetNumPCs(10);
    model.SetCenteringMethod(MC_MEAN);
    model.SetValidationMethod(VAL_METHOD_LEVERAGE);
    CResDataRun run(calc);

    class CManager : public CAnalInfoManager {
    public:
        CManager(CRunResult& r, CData& raw) : m_r(r) { m_pRawData = &raw; }
        CRunResult* GetResData() override { return &m_r; }
        CSet GetSamSet() override { return CSet(1, 30); }
        CSet GetXVarSet() override { return CSet(1, 40); }
        int LaunchAnalysisDialog() override { return plat::IDOK; }

    private:
        CRunResult& m_r;
    } manager(run, *table);

    CPumpHooks pumps(*core);
    core->pumpStep = milliseconds(10); // ten milliseconds of work between two reports
    pumps.pressAbortAtLines = 3;
    pumps.AnswerNextBox(plat::IDYES); // abort
    pumps.AnswerNextBox(plat::IDNO);  // keep no model
    core->DoAnalysis(&manager);

    ASSERT_GE(pumps.linesAtPress, 3u); // pressed while the components were computed
    EXPECT_LT(pumps.linesAtPress, 11u);
    EXPECT_EQ(pumps.linesAtQuestion, pumps.linesAtPress + 1);
    const std::string keep = "Keep model using " + std::to_string(pumps.linesAtQuestion - 1) +
                             (pumps.linesAtQuestion == 2 ? " PC?" : " PCs?");
    ASSERT_GE(pumps.boxes.size(), 2u);
    EXPECT_EQ(pumps.boxes[0].text, "Are you sure you want to abort calibration?");
    EXPECT_EQ(pumps.boxes[1].text, keep);
    EXPECT_EQ(manager.m_nRunStatus, 0);
    EXPECT_EQ(calc.GetRunStatus(), ES_ABORTED);
    EXPECT_EQ(core->GetCurRunResult(), nullptr);
}

} // namespace
} // namespace test
