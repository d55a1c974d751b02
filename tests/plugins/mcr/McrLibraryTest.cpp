// The curve-resolution library through its exported interface, as the program uses it.

#include "plugins/mcr/McrInterface.h"

#include "plugins/mcr/core/SyntheticMixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace VeltMCRNs;
using matrt::Index;
using matrt::Matrix;

namespace {

const float M = kBlockMissingMarker;

// What the callbacks saw, in order: 'p' percent, 't' text, 'm' pump, 'x' any other entry.
std::string g_calls;
std::vector<float> g_fractions;

// The progress callbacks receive no context pointer, so what they see goes into globals, which
// McrCall clears before each run.
void OnPercent(const float* f)
{
    g_calls += 'p';
    g_fractions.push_back(*f);
}
void OnText(const char*)
{
    g_calls += 't';
}
void OnPump()
{
    g_calls += 'm';
}
// This entry and the iteration one are filled in so that a call to either leaves an 'x' and breaks
// the comparison with the expected sequence.
void OnSegment(const int32_t*, const int32_t*)
{
    g_calls += 'x';
}
void OnIteration(const int32_t*)
{
    g_calls += 'x';
}

// Unlike the progress callbacks this one gets a context, the vector to fill; emplace_back copies
// the text, so the caller's buffer need not live on.
void AppendText(void* context, const char* text)
{
    static_cast<std::vector<std::string>*>(context)->emplace_back(text);
}

// Keeps the linear order of the matrix, which is also the order in which Block reads the library's
// blocks back.
std::vector<float> ToFloats(const Matrix& m)
{
    std::vector<float> v;
    for (Index k = 0; k < m.numel(); ++k)
        v.push_back(static_cast<float>(m[k]));
    return v;
}

// The outputs of one Run, released at the end.
struct McrCall {
    FloatMatrixBlock* conc = nullptr;
    FloatMatrixBlock* spec = nullptr;
    // The sizes start at 7 and the count at -1, values that no test expects back, so a Run that
    // leaves an output untouched is noticed.
    FloatMatrixBlock residuals[6] = {{7, 7, 7, nullptr}, {7, 7, 7, nullptr}, {7, 7, 7, nullptr},
                                     {7, 7, 7, nullptr}, {7, 7, 7, nullptr}, {7, 7, 7, nullptr}};
    int32_t count = -1;
    FloatMatrixBlock code;
    std::vector<std::string> texts;
    int32_t result = -1;

    // Performs the whole Run, so a test only looks at the members afterwards. The input blocks are
    // borrowed for the call and not kept.
    McrCall(const FloatMatrixBlock* data, const FloatMatrixBlock* conc0 = nullptr,
            const FloatMatrixBlock* spec0 = nullptr, int32_t closure = 0)
    {
        g_calls.clear();
        g_fractions.clear();
        ProgressCallbacks cb;
        cb.setprogpercent = &OnPercent;
        cb.calvalseg = &OnSegment;
        cb.pumpmessages = &OnPump;
        cb.setprogtext = &OnText;
        cb.caliter = &OnIteration;
        McrTextList list{&texts, &AppendText};
        VeltMCR* mcr = VeltMCRFactory::create();
        EXPECT_NE(mcr, nullptr);
        int32_t reserved = 0;
        result = mcr->Run(data, conc0, spec0, 100, 1, 1, closure, 0, &conc, &spec, &residuals[0],
                          &residuals[1], &residuals[2], &residuals[3], &residuals[4], &residuals[5], &count,
                          &reserved, &code, &list, &cb);
    }
    ~McrCall()
    {
        // The count must still be the one that Run wrote, because it tells how many blocks the two
        // arrays hold. After a failure it is 0 and both pointers are null.
        FreeBlockArray(conc, count);
        FreeBlockArray(spec, count);
        for (auto& b : residuals)
            FreeBlockData(b);
        FreeBlockData(code);
    }
    // Reads nRows * nCols values from the start of the data, so a block with several pages yields
    // its first page only.
    Matrix Block(const FloatMatrixBlock& b) const
    {
        Matrix m(b.nRows, b.nCols);
        for (Index k = 0; k < m.numel(); ++k)
            m[k] = b.pData[k];
        return m;
    }
};

} // namespace

TEST(McrLibrary, FactoryHandsOutOneObject)
{
    VeltMCR* a = VeltMCRFactory::create();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(VeltMCRFactory::create(), a);
    VeltMCRFactory::destroy();
    EXPECT_NE(VeltMCRFactory::create(), nullptr);
}

TEST(McrLibrary, ResolvesTwoKnownComponents)
{
    const test::Mixture mix = test::TwoComponentMixture();
    std::vector<float> values = ToFloats(mix.X);
    // The first number is the variables (columns) and the second the samples (rows): the mixture
    // is 24 samples by 30 variables.
    FloatMatrixBlock data{30, 24, 1, values.data()};
    McrCall r(&data);
    ASSERT_EQ(r.result, kMcrOk);
    ASSERT_NE(r.code.pData, nullptr);
    // The result code is also handed out as a float in a block, 0 for success.
    EXPECT_EQ(r.code.pData[0], 0.0f);
    ASSERT_GE(r.count, 2);

    // Entry 0: the empty one-component solution.
    EXPECT_EQ(r.conc[0].nRows, 0);
    EXPECT_EQ(r.conc[0].nCols, 0);
    EXPECT_EQ(r.conc[0].nPages, 1);
    // Although its size is 0 x 0, the entry still has one value to read, the marker.
    EXPECT_EQ(r.conc[0].pData[0], M);
    ASSERT_EQ(r.conc[1].nRows, 24);
    ASSERT_EQ(r.conc[1].nCols, 2);
    ASSERT_EQ(r.spec[1].nRows, 30);
    ASSERT_EQ(r.spec[1].nCols, 2);
    EXPECT_GT(test::WorstMatch(r.Block(r.conc[1]), mix.C), 0.9999);
    // The mixture keeps one spectrum per row, the library returns one per column, hence the
    // transpose.
    EXPECT_GT(test::WorstMatch(r.Block(r.spec[1]), matrt::Transpose(mix.S)), 0.9999);

    // Per-sample residuals: one page per component count, page 0 all markers.
    const FloatMatrixBlock& samp = r.residuals[0];
    EXPECT_EQ(samp.nRows, 1);
    EXPECT_EQ(samp.nCols, 24);
    EXPECT_EQ(samp.nPages, r.count);
    // Pages follow each other in the data, 24 values apiece: index k is sample k with one
    // component, index 24 + k the same sample with two.
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(samp.pData[k], M);
        EXPECT_NE(samp.pData[24 + k], M);
    }
    EXPECT_EQ(r.residuals[1].nCols, 30);
    const FloatMatrixBlock& tot = r.residuals[2];
    EXPECT_EQ(tot.nRows, 1);
    EXPECT_EQ(tot.nCols, r.count);
    EXPECT_EQ(tot.pData[0], M);
    EXPECT_NE(tot.pData[1], M);

    EXPECT_EQ(r.texts.size(), 4u);
    for (const auto& t : r.texts)
        EXPECT_FALSE(t.empty());

    // Progress: percent, text and pump together, nothing else.
    ASSERT_FALSE(g_calls.empty());
    // Three reported fractions, for example, must give exactly "ptmptmptm"; a missing, extra or
    // reordered call changes the string.
    std::string expected;
    for (size_t k = 0; k < g_fractions.size(); ++k)
        expected += "ptm";
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(g_fractions.front(), 0.05f);
}

TEST(McrLibrary, ResolvesFromAGuess)
{
    const test::Mixture mix = test::TwoComponentMixture();
    std::vector<float> values = ToFloats(mix.X);
    FloatMatrixBlock data{30, 24, 1, values.data()};
    // Halved and shifted by 0.1, the guess differs from the true spectra, so the run has to find
    // them instead of returning its input.
    Matrix guess = matrt::Transpose(mix.S) * 0.5 + 0.1;
    std::vector<float> g = ToFloats(matrt::Transpose(guess));
    FloatMatrixBlock specGuess{30, 2, 1, g.data()};
    // A block of size 0 x 0 without data means no guess, just like a null pointer. A block that
    // claims a size but has no data is refused, as the failure test below shows.
    FloatMatrixBlock none{0, 0, 1, nullptr};
    McrCall r(&data, &none, &specGuess);
    ASSERT_EQ(r.result, kMcrOk);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.conc[0].nRows, 0);
    EXPECT_GT(test::WorstMatch(r.Block(r.conc[1]), mix.C), 0.9999);
    // A run from a guess still hands out four texts, but all of them are empty.
    EXPECT_EQ(r.texts, std::vector<std::string>(4));
}

TEST(McrLibrary, FailuresComeBackAsCodesWithEmptyOutputs)
{
    std::vector<float> small(3 * 100, 1.0f);
    // 10 x 4 with the marker (or a value near it, or a NaN) in three columns: too many missing.
    std::vector<float> marked(40);
    // The unmarked values run from 1 to 5, so no sample or variable is all zeros and the missing
    // values alone decide the case.
    for (size_t k = 0; k < marked.size(); ++k)
        marked[k] = 1.0f + static_cast<float>((k * 7) % 5);
    marked[0] = M;
    marked[11] = static_cast<float>(static_cast<double>(M) + 4e19);
    marked[22] = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        FloatMatrixBlock data;
        int32_t code;
    } cases[] = {
        {"too small", {100, 3, 1, small.data()}, kMcrTooSmall},
        {"two pages", {4, 10, 2, marked.data()}, kMcrTooSmall},
        {"markers are missing values", {4, 10, 1, marked.data()}, kMcrTooManyMissing},
        {"no values", {4, 10, 1, nullptr}, kMcrBadArgument},
    };
    for (const auto& c : cases) {
        // Each case gets fresh outputs with their odd starting values, so the zeros and nulls
        // checked below were written by this Run.
        McrCall r(&c.data);
        EXPECT_EQ(r.result, c.code) << c.name;
        ASSERT_NE(r.code.pData, nullptr) << c.name;
        EXPECT_EQ(r.code.pData[0], static_cast<float>(c.code)) << c.name;
        EXPECT_EQ(r.code.nCols, 1) << c.name;
        EXPECT_EQ(r.count, 0) << c.name;
        EXPECT_EQ(r.conc, nullptr) << c.name;
        EXPECT_EQ(r.spec, nullptr) << c.name;
        for (const auto& b : r.residuals) {
            EXPECT_EQ(b.pData, nullptr) << c.name;
            EXPECT_EQ(b.nRows, 0) << c.name;
        }
        EXPECT_TRUE(r.texts.empty()) << c.name;
    }

    {
        const test::Mixture mix = test::TwoComponentMixture();
        std::vector<float> values = ToFloats(mix.X);
        FloatMatrixBlock data{30, 24, 1, values.data()};
        FloatMatrixBlock noValues{2, 24, 1, nullptr};
        McrCall r(&data, &noValues);
        EXPECT_EQ(r.result, kMcrBadArgument) << "a guess without its values";

        // A spectra guess of 4 components where the estimate is 2: the code, the estimate and
        // the guess's count.
        std::vector<float> ones(4 * 30, 1.0f);
        // A guess may have one component more than the estimate, so with an estimate of 2 four is
        // the smallest count refused.
        FloatMatrixBlock guess{30, 4, 1, ones.data()};
        McrCall tooMany(&data, nullptr, &guess);
        EXPECT_EQ(tooMany.result, kMcrGuessComponents);
        ASSERT_EQ(tooMany.code.nRows, 1);
        ASSERT_EQ(tooMany.code.nCols, 3);
        EXPECT_EQ(tooMany.code.pData[0], static_cast<float>(kMcrGuessComponents));
        EXPECT_EQ(tooMany.code.pData[1], 2.0f);
        EXPECT_EQ(tooMany.code.pData[2], 4.0f);
        EXPECT_EQ(tooMany.count, 0);
        EXPECT_TRUE(tooMany.texts.empty());
    }

    VeltMCR* mcr = VeltMCRFactory::create();
    FloatMatrixBlock data{100, 3, 1, small.data()};
    // Starts at 5 so that the 0 checked below must come from Run: the count is reset even when the
    // other outputs are null and the call is refused.
    int32_t count = 5;
    EXPECT_EQ(mcr->Run(&data, nullptr, nullptr, 100, 1, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr),
              kMcrBadArgument);
    EXPECT_EQ(count, 0);
}
