// The smoothing and derivative filters of a selection against values computed independently by
// tests/reference/kernels_transforms.py on three spectra with a missing value.

#include "PretreatTestUtil.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

using namespace ptest;

#include "FiltersReference.inc"

using FilterOp = int32_t (*)(CMatrix&, const CSet&, const CSet&);

// Each lambda captures nothing, which is what lets it convert to the plain function pointer
// FilterOp. The keys must match the names in the reference table letter for letter.
const std::map<std::string, FilterOp> kFilterOps = {
    {"median 5", [](CMatrix& m, const CSet& c, const CSet& r) { return m.MedianFilter(c, r, 1, 5); }},
    {"Gaussian 7", [](CMatrix& m, const CSet& c, const CSet& r) { return m.GuassianFilter(c, r, 1, 7); }},
    {"moving average 5",
     [](CMatrix& m, const CSet& c, const CSet& r) { return m.SmoothMovingAverage(c, r, 1, 5); }},
    {"Norris-gap 2, gap 2",
     [](CMatrix& m, const CSet& c, const CSet& r) { return m.DerivateNorrisGap(c, r, 1, 2, 2); }},
    {"gap-segment 1, gap 1, segment 3",
     [](CMatrix& m, const CSet& c, const CSet& r) { return m.DerivateGapSegment(c, r, 1, 1, 1, 3); }},
    {"S. Golay 2nd derivative, 3 left, 2 right, order 3",
     [](CMatrix& m, const CSet& c, const CSet& r) { return m.DerivateSGolay(c, r, 1, 2, 3, 2, 3); }},
    {"Norris 5, 4", [](CMatrix& m, const CSet& c, const CSet& r) { return m.DerivateNorris(c, r, 1, 5, 4); }},
};

TEST_F(PretreatTest, FiltersOfSpectraWithAMissingValueAgreeWithTheReference)
{
    for (const SFilterReference& ref : kFilterReference) {
        // The filters overwrite the matrix they are called on, so each case starts from a fresh
        // table; a shared one would feed one filter's output to the next.
        auto m = MakeTable(kFilterInput);
        m->SetFormatNumber(999);
        // A reference name without an entry makes at() throw, so a case cannot be skipped
        // unnoticed.
        const FilterOp op = kFilterOps.at(ref.name);
        ASSERT_EQ(op(*m, All(40), CSet(ref.rows)), CMatrix::PRETREAT_DONE) << ref.name;
        // single precision on the scale of each spectrum's result
        for (int32_t r = 1; r <= 3; ++r) {
            // Rows are numbered from 1 in the matrix and from 0 in the reference, hence r - 1.
            const std::vector<float>& want = ref.expected[size_t(r - 1)];
            const std::vector<float> got = RowOf(*m, r);
            // The largest expected magnitude, missing values left out, sets the tolerance: a row
            // peaking at 0.5 may be off by 1e-6. A row expected to be all zero must match exactly.
            float scale = 0.0f;
            for (float v : want)
                if (v != M)
                    scale = std::max(scale, std::fabs(v));
            for (size_t k = 0; k < want.size(); ++k) {
                // A missing cell is compared for equality, since a tolerance has no meaning for
                // it.
                if (want[k] == M)
                    EXPECT_EQ(got[k], M) << ref.name << ", row " << r << ", variable " << k + 1;
                else
                    EXPECT_NEAR(got[k], want[k], 2e-6 * scale)
                        << ref.name << ", row " << r << ", variable " << k + 1;
            }
        }
    }
}

} // namespace
