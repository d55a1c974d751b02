#pragma once
// The report and the main of the benchmark programs that draw with wxWidgets (run under
// xvfb-run -a): the console report, then summary lines made from the times of the runs.

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// The console report; after the runs, `summary` is given the adjusted real time of each run by
/// name (a run that did not take place is absent).
class CSummaryReporter : public benchmark::ConsoleReporter {
public:
    using Summary = std::function<void(std::map<std::string, double>)>;
    explicit CSummaryReporter(Summary summary) : m_summary(std::move(summary)) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        m_summary(m_times);
    }

private:
    Summary m_summary;
    std::map<std::string, double> m_times;
};

/// Opens the display as a GUI application does and runs the benchmarks with the summary; `atEnd`
/// runs after them, while the toolkit is still up (to close the windows the runs made).
inline int RunWxBenchmarks(int argc, char** argv, CSummaryReporter::Summary summary,
                           const std::function<void()>& atEnd = {})
{
    wxApp::SetInstance(new wxApp);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 1;
    benchmark::Initialize(&argc, argv);
    CSummaryReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (atEnd)
        atEnd();
    benchmark::Shutdown();
    return 0;
}
