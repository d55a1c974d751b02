// Resolutions without closure keep every output bit for bit: each matrix the driver hands on is
// compared, by its size and a hash of its bytes, with data/no_closure_outputs.txt. That file was
// written by this test, before the residuals under closure were changed, and its guesses at
// least 0 before the non-negative solves started from factors with their negative values at 0
// (the two guesses with negative values were written again then: their resolutions had kept
// some), run from the repository root as
//   MCR_DRIVER_IMAGE_OUT=tests/plugins/mcr/core/data/no_closure_outputs.txt
//   build/plugins/mcr/core/plugin_mcr_core_tests --gtest_filter='McrDriverImage.*'
// (one command line).

#include "plugins/mcr/core/Driver.h"

#include "McrReference.inc"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace mcr;
using matrt::Index;
using matrt::Matrix;

namespace {

uint64_t Fnv(const void* p, size_t n, uint64_t h = 14695981039346656037ull)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t k = 0; k < n; ++k) {
        h ^= b[k];
        h *= 1099511628211ull;
    }
    return h;
}

std::string Line(const std::string& name, size_t k, const Matrix& m)
{
    uint64_t h = 14695981039346656037ull;
    for (Index i = 0; i < m.numel(); ++i) {
        const double v = m[i];
        h = Fnv(&v, sizeof v, h);
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %zu %ldx%ld %016llx\n", name.c_str(), k, static_cast<long>(m.rows()),
                  static_cast<long>(m.cols()), static_cast<unsigned long long>(h));
    return buf;
}

std::string Image(const std::string& label, const McrOutputs& r)
{
    std::ostringstream s;
    s << label << " code " << r.errorCode << " numComp " << r.numComp << "\n";
    const std::pair<const char*, const std::vector<Matrix>*> lists[] = {{"conc", &r.conc},
                                                                        {"spec", &r.spec},
                                                                        {"mcrSamp", &r.mcrResCalSamp},
                                                                        {"mcrVar", &r.mcrResCalVar},
                                                                        {"pcaSamp", &r.pcaResCalSamp},
                                                                        {"pcaVar", &r.pcaResCalVar}};
    for (const auto& [name, list] : lists)
        for (size_t k = 0; k < list->size(); ++k)
            s << Line(label + " " + name, k, (*list)[k]);
    s << Line(label + " mcrTot", 0, r.mcrResCalTot) << Line(label + " pcaTot", 0, r.pcaResCalTot);
    for (size_t k = 0; k < r.wMsg.size(); ++k)
        s << label << " msg " << k << " " << std::hex << Fnv(r.wMsg[k].data(), r.wMsg[k].size()) << std::dec
          << "\n";
    return s.str();
}

Matrix Data()
{
    Matrix x(mcrref::kRows, mcrref::kCols);
    for (Index i = 0; i < x.rows(); ++i)
        for (Index j = 0; j < x.cols(); ++j)
            x(i, j) = mcrref::kX[i * mcrref::kCols + j];
    return x;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(McrDriverImage, ResolutionsWithoutClosureKeepEveryBit)
{
    const Matrix X = Data();
    // Guesses: three samples as spectra, three variables as concentrations; and the same with
    // their negative values (the noise) at 0.
    Matrix specGuess(3, X.cols()), concGuess(X.rows(), 3);
    for (Index k = 0; k < 3; ++k) {
        specGuess.SetRow(k, X.RowAt(3 + 5 * k));
        concGuess.SetCol(k, X.Col(4 + 10 * k));
    }
    Matrix specGuessAtLeast0 = specGuess, concGuessAtLeast0 = concGuess;
    for (Matrix* g : {&specGuessAtLeast0, &concGuessAtLeast0})
        for (Index k = 0; k < g->numel(); ++k)
            (*g)[k] = std::max((*g)[k], 0.0);
    struct Case {
        const char* label;
        Matrix conc0, spec0;
        double concCon, specCon, unimCon;
    } cases[] = {
        {"nonneg", {}, {}, 1, 1, 0},
        {"free", {}, {}, 0, 0, 0},
        {"nonneg-spectra", {}, {}, 0, 1, 0},
        {"unimodal", {}, {}, 1, 1, 1},
        {"spectra-guess", {}, specGuess, 1, 1, 0},
        {"conc-guess-unimodal", concGuess, {}, 1, 1, 1},
        {"spectra-guess-at-least-0", {}, specGuessAtLeast0, 1, 1, 0},
        {"spectra-guess-at-least-0-unimodal", {}, specGuessAtLeast0, 1, 1, 1},
        {"conc-guess-at-least-0", concGuessAtLeast0, {}, 1, 1, 0},
        {"conc-guess-at-least-0-free-spectra", concGuessAtLeast0, {}, 1, 0, 0},
    };
    std::string image;
    for (const Case& c : cases)
        image += Image(c.label, mcr4veltr(X, c.conc0, c.spec0, 100, c.concCon, c.specCon, 0, c.unimCon));
    if (const char* out = std::getenv("MCR_DRIVER_IMAGE_OUT")) {
        std::ofstream(out) << image;
        GTEST_SKIP() << "written to " << out;
    }
    const std::string expected = ReadFile(std::string(VELTRANE_TEST_DATA_DIR) + "/no_closure_outputs.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(image, expected);
}
