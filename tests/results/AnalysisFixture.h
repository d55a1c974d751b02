#pragma once
// Analyses run outside the application core, and a curve resolution of ten mixtures of two spectra.

#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "results/ResData.h"
#include "results/ResMCRData.h"
#include "support/ContinuousTable.h"

#include <memory>
#include <vector>

namespace analysis_test {

/// Runs r on the samples and X variables of a table (no Y, nothing kept out) with r as the
/// engine's running analysis: InitAnalysis, RunAnalysis, ExitAnalysis. Returns whether it ran.
inline bool Analyse(CResData& r, CRawData& table, const CSet& sams, const CSet& xvars)
{
    r.InitAnalysis(&table, sams, xvars, CSet(), CSet(), CSet(), CSet(), CSet());
    bool ok = false;
    {
        CEngineRun run(&r);
        ok = r.RunAnalysis();
    }
    r.ExitAnalysis(ok);
    return ok;
}

/// Ten mixtures of two spectra over eight channels, column-major (channel by channel).
inline std::vector<float> TwoSpectraMixtures()
{
    const float s1[8] = {0.5f, 1, 4, 8, 4, 1, 0.5f, 0.2f}, s2[8] = {0.2f, 0.3f, 0.5f, 1, 3, 7, 3, 1};
    std::vector<float> v;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 10; ++i)
            v.push_back(float(i + 1) / 10.0f * s1[j] + float(10 - i) / 10.0f * s2[j] +
                        0.01f * float((i * j) % 3));
    return v;
}

/// Resolves ten mixtures of two spectra over eight channels (the table, variables V1..V8 and
/// samples S1..S10, goes to `table`) with non-negative concentrations and spectra at sensitivity
/// 20. Returns whether the run succeeded.
inline bool ResolveTwoSpectra(CResMCRData& r, std::unique_ptr<CRawData>& table)
{
    RegisterMCRResultClasses();
    table = test::ContinuousTable(test::Numbered("V", 8), 10, TwoSpectraMixtures());
    table->SetupVarDataBufs();
    r.Initialize();
    r.SetNonNegConc(1);
    r.SetNonNegSpectra(1);
    r.SetSensitivity(20);
    return Analyse(r, *table, CSet("1-10"), CSet("1-8"));
}

} // namespace analysis_test
