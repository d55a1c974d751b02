// The EMSC run against weighted least squares fitted by R (tests/reference/engine_msc_reference.R):
// offset, channel, squared channel, squared spectrum, interferent, constituent and slope terms,
// subtracted or modelled only, test samples, omitted channels, channel weights and a given
// reference; the corrected spectra and the coefficients the run stores (matrices 146 to 152).

#include "calc/ScatterCalc.h"

#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "matrix/SamProps.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kSams = 10, kVars = 50;
constexpr double kTol = 1e-6;

// One run with its expected results. A term with a non-zero number is in use, and its coefficients
// are then stored in a matrix.
struct SEmscRefCase {
    const char* name;
    int32_t offset, channel, sqChannel, sqSpectrum, bad, good, slope;
    bool bGivenRef;
    float wBad, wGood;
    // Both point to kVars values, one for each channel; ref is read just when bGivenRef is set.
    const double *w, *ref;
    const char *test, *omit;
    // Both are stored column by column with one row per sample: coef has seven columns, one for
    // each term whether used or not, and y has kVars columns.
    const double *coef, *y;
};

#include "EmscReference.inc"

// Turns kVars reference values into a one-row array, narrowed to float and marked valid.
CFloatArray Row(const double* v)
{
    CFloatArray a(1, kVars);
    for (int32_t j = 0; j < kVars; ++j)
        a(0, j) = static_cast<float>(v[j]);
    a.SetValid(true);
    return a;
}

TEST(EmscReference, CorrectedSpectraAndCoefficientsAgreeWithLeastSquares)
{
    RegisterScatterResultClasses();
    RegisterScatterCalcStrings();
    test::ScriptedHooks hooks;
    emsclib::CScopedFactory real(emsclib::LibraryFactory());
    for (const SEmscRefCase& k : kEmscCases) {
        SCOPED_TRACE(k.name);
        std::vector<float> values(kEmscX, kEmscX + kSams * kVars);
        auto table = test::ContinuousTable(test::Numbered("V", kVars), kSams, values);
        table->SetupVarDataBufs();
        const CSet test(k.test);
        // Sample numbers start at 1 but the property list at 0, hence i - 1.
        for (int32_t i = 1; i <= kSams; ++i)
            if (test.HasMember(i))
                table->GetSamPropsList()[size_t(i - 1)]->SetTestSampleCode(SRC_TEST_SAMPLE);

        CResEMSCCalc c;
        c.SetModelType(MSC_FULL_MODEL);
        c.Initialize();
        c.SetOffsetTerm(k.offset);
        c.SetChannelTerm(k.channel);
        c.SetSqChannelTerm(k.sqChannel);
        c.SetSqSpectrumTerm(k.sqSpectrum);
        c.SetSlopeTerm(k.slope);
        if (k.bad) {
            c.SetBadSpectra(Row(kEmscBad));
            c.SetBadSpectraWeight(k.wBad);
        }
        if (k.good) {
            c.SetGoodSpectra(Row(kEmscGood));
            c.SetGoodSpectraWeight(k.wGood);
        }
        if (k.bGivenRef)
            c.SetRefSpectrum(Row(k.ref));
        // Weights are passed only if one of them differs from 1, so the cases with equal weights
        // of 1 also cover a run where none were set.
        if (std::any_of(k.w, k.w + kVars, [](double w) { return w != 1.0; }))
            c.SetChannelWeights(Row(k.w));
        c.GetVarSet() = CSet(k.omit);
        c.InitAnalysis(table.get(), CSet("1-10"), CSet("1-50"), CSet(), CSet(), CSet(), CSet(), CSet());
        bool ok = false;
        {
            // The run object lives just as long as RunAnalysis; ExitAnalysis follows after it has
            // been destroyed.
            CEngineRun run(&c);
            ok = c.RunAnalysis();
        }
        c.ExitAnalysis(ok);
        ASSERT_TRUE(ok) << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);

        double worst = 0.0;
        const CFloatArray& x = *c.GetCorrectedX();
        for (int32_t j = 0; j < kVars; ++j)
            for (int32_t i = 0; i < kSams; ++i) {
                const double want = k.y[i + j * kSams];
                // The deviation is relative above 1 and absolute below: an expected 200 may be off
                // by nearly 2e-4, an expected 0.01 by nearly 1e-6.
                worst = std::max(worst, std::fabs(x(i, j) - want) / std::max(1.0, std::fabs(want)));
            }
        EXPECT_LT(worst, kTol) << "corrected";
        // The order must match both the matrix numbers and the columns of coef: offset is t = 0
        // with matrix 146, slope is t = 6 with matrix 152.
        const int32_t used[7] = {k.offset, k.channel, k.sqChannel, k.sqSpectrum, k.bad, k.good, k.slope};
        for (int32_t t = 0; t < 7; ++t) {
            const CMatrix* p = c.FindResultMatrix(146 + t);
            // A stored matrix for an unused term is as wrong as a missing one for a used term.
            ASSERT_EQ(p != nullptr, used[t] != 0) << 146 + t;
            if (!p)
                continue;
            double dev = 0.0;
            for (int32_t i = 0; i < kSams; ++i) {
                const double want = k.coef[i + t * kSams];
                // Positions are counted from the matrix's own start, with one row per sample.
                const double got = p->GetValue(p->GetStartCol(), p->GetStartRow() + i, p->GetStartPln());
                dev = std::max(dev, std::fabs(got - want) / std::max(1.0, std::fabs(want)));
            }
            EXPECT_LT(dev, kTol) << 146 + t;
        }
    }
}

} // namespace
