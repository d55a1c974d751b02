// The response-surface model analysis of whole runs against R: stationary points, their kind and
// prediction, eigenvalues and canonical directions, model-check and lack-of-fit tables of central
// composite, Box-Behnken and plain tables in two to four variables (tests/reference/calc_rs_analysis.R).

#include "StatsTable.h"

#include "base/MissingValue.h"
#include "calc/ResRSCalc.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

// NaN marks a value that R does not give; ExpectRef then demands a missing value from the
// calculator. It is declared ahead of the included reference table so that the rows there can use
// it.
constexpr double M = std::numeric_limits<double>::quiet_NaN();

// One reference case with n samples, K design variables and J responses. x and y hold n values per
// variable, one variable after the other; type and point have one entry per sample and are read
// only for designed tables. cross is a flat list of one-based pairs, so 1, 2, 1, 3 means x1x2 and
// x1x3, and squares lists one-based variables. The results are stored response by response: K
// values each in coord and ev, K * K in dirs, 25 in mod and 15 in lof, which is empty without a
// lack-of-fit table.
struct SRsCase {
    const char* name;
    bool designed;
    int32_t replicates, n, K, J;
    std::vector<double> x, y;
    std::vector<int32_t> type, point;
    std::vector<double> cross, squares;
    std::vector<double> coord, ypred, code, ev, dirs, mod, lof;
};

const SRsCase kCases[] = {
#include "RsAnalysisReference.inc"
};

float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t plane = 0)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, m.GetStartPln() + plane);
}

/// Ours against R: missing where R has none, else within tol relative to max(|ref|, floor).
void ExpectRef(float ours, double ref, double tol, double floor, const std::string& what)
{
    if (std::isnan(ref)) {
        EXPECT_TRUE(IsMiss(ours)) << what << ": " << ours;
        return;
    }
    // ASSERT leaves only this helper, so the caller goes on with its remaining values.
    ASSERT_FALSE(IsMiss(ours)) << what;
    // The floor keeps references near zero from demanding an impossible precision. With tol 1e-4
    // and floor 1, a reference of 0.01 allows 1e-4 and one of 20 allows 2e-3. A floor of 1e-30
    // makes the check purely relative.
    EXPECT_NEAR(ours, ref, tol * std::max(std::fabs(ref), floor)) << what;
}

/// Runs the analysis of a case; the calculator stays for its matrices.
bool RunCase(const SRsCase& c, CResRSCalc& calc, std::unique_ptr<CRawData>& table)
{
    const int32_t nVars = c.K + c.J;
    std::vector<std::string> names;
    // Responses are numbered from 1 again: K = 2 and J = 1 give x1, x2, y1.
    for (int32_t v = 1; v <= nVars; ++v)
        names.push_back((v <= c.K ? "x" : "y") + std::to_string(v <= c.K ? v : v - c.K));
    std::vector<float> values(c.x.begin(), c.x.end());
    values.insert(values.end(), c.y.begin(), c.y.end());
    if (c.designed) {
        std::vector<std::pair<int32_t, int32_t>> pts;
        for (int32_t i = 0; i < c.n; ++i)
            pts.emplace_back(c.type[size_t(i)], c.point[size_t(i)]);
        table = calc_test::MakeDesignTable(c.n, names, values, pts, c.replicates);
    } else {
        table = calc_test::MakeTable(c.n, names, values);
    }
    const CSet mainX("1-" + std::to_string(c.K));
    CInteractionTermSet terms;
    terms.Initialize(mainX, c.K);
    terms.AddAllCrossTerms();
    // Starts from all cross terms and removes those the case does not list. The loop variables are
    // zero-based while the pairs in cross are one-based, hence the + 1 in the comparison.
    for (int32_t a = 0; a < c.K; ++a)
        for (int32_t b = a + 1; b < c.K; ++b) {
            bool bWanted = false;
            // Writing the bound as t + 1 < size skips an empty list without an unsigned
            // subtraction that would wrap around.
            for (size_t t = 0; t + 1 < c.cross.size(); t += 2)
                bWanted = bWanted || (int32_t(c.cross[t]) == a + 1 && int32_t(c.cross[t + 1]) == b + 1);
            if (!bWanted)
                terms.RemoveCrossTerm(CVarWord(a) | CVarWord(b));
        }
    for (double s : c.squares)
        terms.AddSquareTerm(int32_t(s));
    // The table needs a column for each term, so this has to wait until the last term is added or
    // removed.
    calc_test::AddTermColumns(*table, terms.GetNumTerms());
    CSet x = mainX;
    x.SetIntSquTerms(terms);
    // The responses follow the design variables: K = 3 and J = 2 give the set 4-5.
    const CSet y(std::to_string(c.K + 1) + "-" + std::to_string(nVars));
    return calc_test::RunResponseSurface(calc, *table, CSet("1-" + std::to_string(c.n)), x, y);
}

} // namespace

TEST(ResRSAnalysisReference, RunsAgainstR)
{
    // Hooks, calculator, host and table are new for each case, so nothing carries over from one to
    // the next.
    for (const SRsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHooks hooks;
        CResRSCalc calc;
        CEngineRun host(&calc);
        std::unique_ptr<CRawData> table;
        ASSERT_TRUE(RunCase(c, calc, table)) << calc.GetMsg() << hooks.LastInternalError();
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        ASSERT_EQ(calc.GetModelType(), RSMT_CUSTOMIZED);
        const CMatrix* pCoord = calc.FindResultMatrix(81);
        const CMatrix* pPred = calc.FindResultMatrix(82);
        const CMatrix* pCode = calc.FindResultMatrix(83);
        const CMatrix* pCanon = calc.FindResultMatrix(84);
        const CMatrix* pEV = calc.FindResultMatrix(85);
        const CMatrix* pMod = calc.FindResultMatrix(79);
        const CMatrix* pLof = calc.FindResultMatrix(80);
        ASSERT_TRUE(pCoord && pPred && pCode && pCanon && pEV && pMod);
        // A lack-of-fit table must exist exactly when the reference has one; an unexpected table
        // fails as well.
        ASSERT_EQ(pLof != nullptr, !c.lof.empty());
        const int32_t K = c.K;
        for (int32_t j = 0; j < c.J; ++j) {
            const std::string r = "response " + std::to_string(j + 1);
            // The code is a small whole number held as a float, so it is compared exactly.
            EXPECT_EQ(Cell(*pCode, j, 0), float(c.code[size_t(j)])) << r;
            for (int32_t a = 0; a < K; ++a)
                ExpectRef(Cell(*pCoord, j, a), c.coord[size_t(j * K + a)], 1e-4, 1.0, r + " coordinate");
            ExpectRef(Cell(*pPred, j, 0), c.ypred[size_t(j)], 1e-5, 1e-30, r + " prediction");
            // Eigenvalues in the order of the decomposition, each with its row of directions.
            std::vector<int32_t> order(size_t(K), 0);
            std::iota(order.begin(), order.end(), 0);
            // The reference lists eigenvalues in ascending order, the calculator in its own.
            // Sorting row indexes rather than values keeps the link to the directions: eigenvalues
            // 3, -1, 2 give the order 1, 2, 0.
            std::sort(order.begin(), order.end(),
                      [&](int32_t p, int32_t q) { return Cell(*pEV, p, j) < Cell(*pEV, q, j); });
            // The largest absolute eigenvalue of the response serves as the floor. With
            // eigenvalues -8 and 0.001 both may differ by 8e-4, since rounding errors follow the
            // size of the largest.
            double evScale = 0.0;
            for (int32_t k = 0; k < K; ++k)
                evScale = std::max(evScale, std::fabs(c.ev[size_t(j * K + k)]));
            for (int32_t k = 0; k < K; ++k) {
                const int32_t kk = order[size_t(k)];
                ExpectRef(Cell(*pEV, kk, j), c.ev[size_t(j * K + k)], 1e-4, evScale, r + " eigenvalue");
                std::vector<float> dir(static_cast<size_t>(K), 0.0f);
                // An eigenvector is fixed only up to its sign. Turning it so that its largest
                // component is positive makes it comparable: (-0.8, 0.6) becomes (0.8, -0.6). On a
                // tie the first component decides.
                int32_t big = 0;
                for (int32_t a = 0; a < K; ++a) {
                    dir[size_t(a)] = Cell(*pCanon, kk, a, j);
                    if (std::fabs(dir[size_t(a)]) > std::fabs(dir[size_t(big)]))
                        big = a;
                }
                const float sign = dir[size_t(big)] < 0 ? -1.0f : 1.0f;
                for (int32_t a = 0; a < K; ++a)
                    EXPECT_NEAR(sign * dir[size_t(a)], c.dirs[size_t(j * K * K + k * K + a)], 2e-4)
                        << r << " direction " << k << "," << a;
            }
            // The last column gets a wider tolerance and a floor of 1e-3, so small values there
            // may differ by 2e-6; the other columns are held to a relative 2e-4.
            for (int32_t row = 0; row < 5; ++row)
                for (int32_t col = 0; col < 5; ++col)
                    ExpectRef(Cell(*pMod, row, col, j), c.mod[size_t(j * 25 + row * 5 + col)],
                              col == 4 ? 2e-3 : 2e-4, col == 4 ? 1e-3 : 1e-30,
                              r + " model check " + std::to_string(row) + "," + std::to_string(col));
            // The same tolerances apply here, over three rows, which gives the step of 15 values
            // per response.
            if (pLof)
                for (int32_t row = 0; row < 3; ++row)
                    for (int32_t col = 0; col < 5; ++col)
                        ExpectRef(Cell(*pLof, row, col, j), c.lof[size_t(j * 15 + row * 5 + col)],
                                  col == 4 ? 2e-3 : 2e-4, col == 4 ? 1e-3 : 1e-30,
                                  r + " lack of fit " + std::to_string(row) + "," + std::to_string(col));
        }
        // Comes after the last read of the matrices. A failed ASSERT in the test body returns
        // before reaching it, whereas failures inside ExpectRef do not.
        calc.ExitAnalysis(true);
    }
}
