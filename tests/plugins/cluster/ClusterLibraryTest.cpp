// The clustering library through its exported entry points, as the program uses them.

#include "plugins/cluster/ClusterInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// 2 well separated groups of 8 samples, 3 variables, column-major as the program passes them.
std::vector<float> TwoGroups()
{
    // The sample index runs fastest: variable j of sample i is at j * 16 + i, so variable 1 of
    // sample 8 is at 24. The sine term stays within -1 to 1 while the groups are 50 apart.
    const int n = 16, p = 3;
    std::vector<float> v(static_cast<size_t>(n * p));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < p; ++j)
            v[static_cast<size_t>(j * n + i)] =
                (i < 8 ? 0.0f : 50.0f) + static_cast<float>(std::sin(1.7 * (i + 1) * (j + 2)));
    return v;
}

} // namespace

TEST(ClusterLibrary, VersionText)
{
    const char* v = GetDllVersion();
    EXPECT_STREQ(v, "0.0.0.4");
    // Compares the pointers, not the text: a second call must return the same string, not a fresh
    // copy.
    EXPECT_EQ(GetDllVersion(), v);
}

TEST(ClusterLibrary, ClustersTheSamplesOfABlock)
{
    std::vector<float> values = TwoGroups();
    // The block only points into `values`, so the vector must outlive the calls and keep its size.
    FloatMatrixBlock data{3, 16, 1, values.data()};
    for (char letter : {'e', 'b'}) {
        // The -1s cannot pass for results: ids left as they are fail the EXPECT_NE, and an unset
        // total fails the check against 0.
        std::vector<int32_t> ids(16, -1);
        float total = -1;
        EXPECT_EQ(VeltKMeanCluster(2, &data, 10, 'a', letter, ids.data(), &total), 0);
        // The random start decides which group gets which number, so samples are compared with the
        // first of their group.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(ids[static_cast<size_t>(i)], ids[i < 8 ? 0 : 8]) << letter << " sample " << i;
        EXPECT_NE(ids[0], ids[8]) << letter;
        EXPECT_GE(total, 0.0f);
        EXPECT_LT(total, 16.0f);
    }

    // From a given start nothing is drawn: two calls agree exactly.
    std::vector<int32_t> a(16), b(16);
    // With 0 passes the ids are input as well as output. Alternating 0 and 1 puts half of each
    // group in each cluster.
    for (int i = 0; i < 16; ++i)
        a[static_cast<size_t>(i)] = b[static_cast<size_t>(i)] = i % 2;
    float ta = 0, tb = 0;
    VeltKMeanCluster(2, &data, 0, 'a', 'e', a.data(), &ta);
    VeltKMeanCluster(2, &data, 0, 'a', 'e', b.data(), &tb);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ta, tb);
}

TEST(ClusterLibrary, RefusedCallsThrowAndWriteNothing)
{
    std::vector<float> values = TwoGroups();
    FloatMatrixBlock data{3, 16, 1, values.data()};
    // The 7s and the 42 are markers: both must still be there after the refusal.
    std::vector<int32_t> ids(16, 7);
    float total = 42;
    try {
        VeltKMeanCluster(17, &data, 1, 'a', 'e', ids.data(), &total);
        ADD_FAILURE() << "more clusters than samples was accepted";
    } catch (const ClusterError& e) {
        EXPECT_EQ(e.code(), ClusterError::kTooManyClusters);
        EXPECT_NE(std::strstr(e.what(), "More clusters"), nullptr);
    }
    EXPECT_EQ(ids, std::vector<int32_t>(16, 7));
    EXPECT_EQ(total, 42);

    EXPECT_THROW(VeltKMeanCluster(2, nullptr, 1, 'a', 'e', ids.data(), &total), ClusterError);
    EXPECT_THROW(VeltKMeanCluster(0, &data, 1, 'a', 'e', ids.data(), &total), ClusterError);
    FloatMatrixBlock empty{3, 16, 1, nullptr};
    EXPECT_THROW(VeltKMeanCluster(2, &empty, 1, 'a', 'e', ids.data(), &total), std::exception);
}
