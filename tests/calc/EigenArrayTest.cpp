// The eigen decomposition of symmetric matrices and the design point numbers.

#include "calc/EigenArray.h"
#include "base/MissingValue.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

TEST(EigenArray, SmallCases)
{
    // Internal errors raised during the calculations are gathered here, so the object must exist
    // before the first one runs; the last check of the test reads its list.
    test::ScriptedHooks hooks;
    struct SCase {
        int32_t n;
        std::vector<float> a;      // column-major input
        std::vector<float> values; // expected eigenvalues, sorted
        int32_t nNonZero;
        // In these rows it is the largest absolute eigenvalue over the smallest non-zero one: 3
        // and -1 give 3, while 0 and 2 give 2 / 2 = 1, the zero being left out.
        float cond;
    } cases[] = {
        {1, {2.5f}, {2.5f}, 1, 1.0f},
        {2, {3, 0, 0, -1}, {-1, 3}, 2, 3.0f},
        {2, {2, 1, 1, 2}, {1, 3}, 2, 3.0f},
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}, 0, std::fabs(fMissing)},
        {2, {0, 0, 0, 2}, {0, 2}, 1, 1.0f},
    };
    for (auto& c : cases) {
        // The calculator works on a copy, so that c.a still holds A for the check of the
        // eigenvectors below.
        std::vector<float> buf = c.a;
        CEigenArray eig;
        eig.SetArray(buf.data(), c.n);
        // Handing over the array does not make results valid; a successful Calc does.
        EXPECT_FALSE(eig.IsValid());
        ASSERT_EQ(eig.Calc(), 0);
        EXPECT_TRUE(eig.IsValid());
        std::vector<float> ev;
        for (int32_t k = 0; k < c.n; ++k)
            ev.push_back(eig.GetEigenValues()(k, 0));
        // The order in which the values come is not tested. The vectors are checked further down
        // by their own index k, so the pairing still is.
        std::sort(ev.begin(), ev.end());
        for (int32_t k = 0; k < c.n; ++k)
            EXPECT_NEAR(ev[size_t(k)], c.values[size_t(k)], 1e-5f) << c.n;
        EXPECT_EQ(eig.GetNumNonZeroEVs(), c.nNonZero) << c.n;
        EXPECT_NEAR(eig.GetCondNo(), c.cond, c.cond * 1e-5f) << c.n;
        // A v = lambda v for every pair.
        for (int32_t k = 0; k < c.n; ++k)
            for (int32_t r = 0; r < c.n; ++r) {
                double av = 0;
                for (int32_t s = 0; s < c.n; ++s)
                    av += double(c.a[size_t(r + s * c.n)]) * eig.GetEigenVectors()(s, k);
                EXPECT_NEAR(av, eig.GetEigenValues()(k, 0) * eig.GetEigenVectors()(r, k), 1e-5);
            }
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(EigenArray, FreeArrayMarksTheResultsGone)
{
    std::vector<float> buf = {4, 1, 1, 3};
    CEigenArray eig;
    eig.SetArray(buf.data(), 2);
    ASSERT_EQ(eig.Calc(), 0);
    eig.FreeArray();
    // -1 means no result, as opposed to the 0 that a matrix of zeros gives.
    EXPECT_EQ(eig.GetNumNonZeroEVs(), -1);
    EXPECT_TRUE(IsMiss(eig.GetCondNo()));
    EXPECT_EQ(buf[0], 4.0f); // the caller's buffer is left alone
}

namespace {

// Makes one sample per pair of type and design point, in the order given; the list owns them.
CSamPropsList Props(const std::vector<std::pair<int32_t, int32_t>>& typesAndPoints)
{
    CSamPropsList l;
    for (auto [t, p] : typesAndPoints) {
        auto s = std::make_unique<CSamProps>();
        s->SetSampleType(t);
        s->SetDesignPoint(p);
        l.push_back(std::move(s));
    }
    return l;
}

std::vector<uint32_t> Numbers(const CDWordArray& a)
{
    std::vector<uint32_t> v;
    for (int32_t i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

} // namespace

TEST(PointNumbers, ReplicatesShareTheirNumber)
{
    test::ScriptedHooks hooks;
    const CSamPropsList l = Props({{1, 1}, {1, 1}, {4, 1}, {4, 1}, {4, 2}});
    CDWordArray a;
    GetPointNumbers(l, nullptr, &a);
    EXPECT_EQ(Numbers(a),
              (std::vector<uint32_t>{1100000001u, 1100000001u, 1500000001u, 1500000001u, 1500000002u}));
    // The numbers come in sample order, not in the order written: sample 2 first, then sample 5.
    CSet some("5,2");
    GetPointNumbers(l, &some, &a);
    EXPECT_EQ(Numbers(a), (std::vector<uint32_t>{1100000001u, 1500000002u}));
    // An empty set selects no sample, whereas a null pointer selects all of them. The two numbers
    // from the call before must be gone.
    CSet none;
    GetPointNumbers(l, &none, &a);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());

    struct {
        int32_t type, base;
    } bases[] = {{0, 1000000000}, {1, 1100000000}, {2, 1300000000}, {3, 1400000000}, {4, 1500000000}};
    for (auto b : bases)
        EXPECT_EQ(GetPointTypeBaseNo(b.type), b.base);
    // Type 6 has no base number and raises an internal error; letting the run go on makes the
    // returned 0 visible.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(GetPointTypeBaseNo(6), 0);
    EXPECT_FALSE(hooks.internalErrors.empty());
}
