#pragma once
// The benchmarks' console report, followed by the ratios a benchmark prints from its runs' times.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// Keeps each run's adjusted real time by its full name; a subclass prints its ratios in Finalize.
class CTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (!r.error_occurred)
                m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }

protected:
    /// The time of the run named `sName`, or else of the first named `sName/...`; 0 when none ran.
    double Time(const std::string& sName) const
    {
        if (const auto it = m_times.find(sName); it != m_times.end())
            return it->second;
        const auto it = m_times.lower_bound(sName + "/");
        return it != m_times.end() && it->first.rfind(sName + "/", 0) == 0 ? it->second : 0.0;
    }
    /// "text: a / b" when both ran.
    void PrintRatio(const std::string& a, const std::string& b, const char* sText) const
    {
        const double ta = Time(a), tb = Time(b);
        if (ta > 0 && tb > 0)
            std::printf("%s: %.2f\n", sText, ta / tb);
    }
    const std::map<std::string, double>& Times() const { return m_times; }

private:
    std::map<std::string, double> m_times;
};

/// main of a benchmark whose report is `Reporter`.
template <class Reporter>
int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
