// The designs' runs against the tables R computed (tests/reference/design_tables.R): factorial
// and fractional cubes in order, the Plackett-Burman 12-run table and its X'X, the Box-Behnken
// and central composite runs compared as sets of rows.

#include "base/MissingValue.h"
#include "design/DesignClasses.h"
#include "design/FracFactDsg.h"
#include "design/ScreeningDsg.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"

#include "support/ScriptedHooks.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// The two lists run in parallel: names[i] belongs to props[i], so code that adds a variable must
// push to both. Make takes the struct by value, which is why a named SVars is passed with
// std::move.
struct SVars {
    CVarPropsList props;
    std::vector<std::string> names;
};

// Creates a design of class D and returns null when CreateFromScratch refuses the input, so each
// test asserts the pointer before using it. Extra carries the arguments that some classes add at
// the end, such as the generator set of CFracFactDsg.
template <class D, class... Extra>
std::unique_ptr<D> Make(SVars vars, int nCentre, CRefPointList refs, int nReps, const Extra&... extra)
{
    RegisterDesignClasses();
    auto d = std::make_unique<D>();
    d->Initialize();
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    const bool ok = d->CreateFromScratch(vars.props, vars.names, dv, ds, nCentre, refs, nReps, extra...);
    return ok ? std::move(d) : nullptr;
}

using Table = std::vector<std::vector<double>>;

// A file that cannot be opened gives an empty table, and Same then fails on the row count. Blank
// lines give no cells and are dropped.
Table Read(const std::string& name)
{
    Table rows;
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');) {
            double d = 0;
            // from_chars reads a decimal point whatever the locale and stops at the first
            // character that is not part of the number, so a trailing carriage return does no
            // harm. Text that is no number leaves the 0 set above.
            std::from_chars(cell.data(), cell.data() + cell.size(), d);
            row.push_back(d);
        }
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

/// The design rows of the table (sample type 1 to 4), design cells as level values.
Table DesignValues(const CBaseDesign& d)
{
    Table out;
    const CMatrix* m = d.GetRawDataMatrix();
    for (int32_t s = 0; s < d.GetNumSam(); ++s) {
        // Samples of type 2 are skipped and the rest keep their order, which the comparisons in
        // order rely on.
        if (d.GetSamPropsList()[size_t(s)]->GetSampleType() == 2)
            continue;
        std::vector<double> row;
        for (int32_t v = 0; v < d.CountDesignVars(); ++v) {
            // The raw cell holds a level index, not a level value. GetValue takes the column
            // before the row, and both are offset from the start of the matrix.
            const float f = m->GetValue(m->GetStartCol() + v, m->GetStartRow() + s, m->GetStartPln());
            const auto* l =
                dynamic_cast<const CVarLevelCont*>(d.GetVarPropsList()[size_t(v)]->GetLevel(int32_t(f)));
            // A level that is not continuous fails the cast and is recorded as fMissing, so the
            // row keeps its width.
            row.push_back(l ? l->GetValue() : fMissing);
        }
        out.push_back(row);
    }
    return out;
}

::testing::AssertionResult Same(Table a, Table b, bool bAsSets)
{
    // The tables are copies, so sorting leaves the caller's rows alone. Repeated rows, such as
    // centre runs, are kept and must occur equally often in both tables.
    if (bAsSets) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
    }
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " rows against " << b.size();
    // The tolerance is relative above 1 and absolute below it: an expected 12 allows 1.2e-5, an
    // expected 0 allows 1e-6. Rows of unequal length are reported at column 0, even if the two
    // values printed there agree.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a[i].size() && j < b[i].size(); ++j)
            if (std::abs(a[i][j] - b[i][j]) > 1e-6 * std::max(1.0, std::abs(b[i][j])) ||
                a[i].size() != b[i].size())
                return ::testing::AssertionFailure()
                       << "row " << i << " column " << j << ": " << a[i][j] << " against " << b[i][j];
    return ::testing::AssertionSuccess();
}

/// Two-level variables coded -1 and 1 (centre 0, stars -a and a when a > 0).
SVars Coded(int n, double alpha = 0)
{
    SVars v;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetVarType(VAR_DESIGNED);
        p->SetDataType(DT_CONTINUOUS);
        p->SetVarLevelType(VL_TWO_LEVEL);
        // Low and high come first, then the centre, then the stars. DesignValues translates cells
        // back through this same list.
        for (float f : {-1.0f, 1.0f, 0.0f})
            p->AddContLevel(f);
        if (alpha > 0) {
            p->AddContLevel(float(-alpha));
            p->AddContLevel(float(alpha));
        }
        v.props.push_back(std::move(p));
        // Names are single letters from A, so 11 variables run from A to K. Generator words such
        // as D=AB refer to these letters.
        v.names.push_back(std::string(1, char('A' + i)));
    }
    return v;
}

TEST(DesignReference, FactorialsInStandardOrder)
{
    test::ScriptedHooks hooks;
    auto full = Make<CFullFactDsg>(Coded(3), 0, {}, 1);
    ASSERT_TRUE(full);
    EXPECT_TRUE(Same(DesignValues(*full), Read("full_2x2x2.csv"), false));
    SVars v;
    auto a = std::make_unique<CVarProps>();
    a->Initialize();
    a->SetVarType(VAR_DESIGNED);
    a->SetDataType(DT_CONTINUOUS);
    a->SetVarLevelType(VL_N_LEVEL);
    for (float f : {1.0f, 2.0f, 3.0f})
        a->AddContLevel(f);
    v.props.push_back(std::move(a));
    // Just the property object is taken from the temporary, so the names of both variables are set
    // by hand on the next line.
    v.props.push_back(std::move(Coded(1).props[0]));
    v.names = {"A", "B"};
    auto mixed = Make<CFullFactDsg>(std::move(v), 0, {}, 1);
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(Same(DesignValues(*mixed), Read("full_3x2.csv"), false));
}

TEST(DesignReference, FractionsAsProductsOfTheirBase)
{
    test::ScriptedHooks hooks;
    // Each word defines an added column as a product of base columns: with D=AB, a run with A = -1
    // and B = -1 has D = 1. The base A, B, C gives 2 x 2 x 2 = 8 runs for both fractions.
    CGeneratorSet g5, g7;
    for (const char* t : {"D=AB", "E=AC"})
        g5.AddTail(CVarWord(t));
    for (const char* t : {"D=AB", "E=AC", "F=BC", "G=ABC"})
        g7.AddTail(CVarWord(t));
    auto f5 = Make<CFracFactDsg>(Coded(5), 0, {}, 1, g5);
    auto f7 = Make<CFracFactDsg>(Coded(7), 0, {}, 1, g7);
    ASSERT_TRUE(f5 && f7);
    EXPECT_TRUE(Same(DesignValues(*f5), Read("frac_5_8.csv"), false));
    const Table t7 = DesignValues(*f7);
    EXPECT_TRUE(Same(t7, Read("frac_7_8.csv"), false));
    // Model matrix with an intercept and seven main effects, as many columns as runs. The columns
    // are orthogonal, so X'X is 8 times the identity and its determinant is 8^8 = 16777216.
    Eigen::MatrixXd X(8, 8);
    for (int i = 0; i < 8; ++i) {
        X(i, 0) = 1;
        for (int j = 0; j < 7; ++j)
            X(i, j + 1) = t7[size_t(i)][size_t(j)];
    }
    EXPECT_NEAR((X.transpose() * X).determinant(), Read("frac_7_8_det.csv")[0][0], 1e-3);
}

TEST(DesignReference, PlackettBurmanTwelveRuns)
{
    test::ScriptedHooks hooks;
    auto pb = Make<CPlacBurmDsg>(Coded(11), 0, {}, 1);
    ASSERT_TRUE(pb);
    const Table t = DesignValues(*pb);
    EXPECT_TRUE(Same(t, Read("pb_12.csv"), false));
    Eigen::MatrixXd X(12, 12);
    for (int i = 0; i < 12; ++i) {
        X(i, 0) = 1;
        for (int j = 0; j < 11; ++j)
            X(i, j + 1) = t[size_t(i)][size_t(j)];
    }
    // Each column holds twelve entries of -1 or 1, so the diagonal is 12. Orthogonal columns make
    // the other cells 0, which a single wrong sign in the design would disturb.
    const Eigen::MatrixXd XtX = X.transpose() * X;
    Table rx;
    for (int i = 0; i < 12; ++i) {
        std::vector<double> r;
        for (int j = 0; j < 12; ++j)
            r.push_back(XtX(i, j));
        rx.push_back(r);
    }
    EXPECT_TRUE(Same(rx, Read("pb_12_xtx.csv"), false));
}

TEST(DesignReference, ResponseSurfaceDesignsAsSetsOfRows)
{
    test::ScriptedHooks hooks;
    auto bb = Make<CBoxBehnkenDsg>(Coded(3), 3, {}, 1);
    ASSERT_TRUE(bb);
    EXPECT_TRUE(Same(DesignValues(*bb), Read("bb_3.csv"), true));
    // Alpha is read before the design is made because Coded needs it to add the star levels. For a
    // cube of 8 runs the rotatable distance is the fourth root of 8, about 1.6817928.
    const double alpha = Read("ccd_alpha.csv")[0][0];
    EXPECT_NEAR(alpha, 1.6817929, 1e-7);
    auto cc = Make<CCentCompDsg>(Coded(3, alpha), 1, {}, 1);
    ASSERT_TRUE(cc);
    EXPECT_TRUE(Same(DesignValues(*cc), Read("ccd_3.csv"), true));
}

} // namespace
