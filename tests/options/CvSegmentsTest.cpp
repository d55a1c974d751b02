// Segments of the systematic methods against R's pls::cvsegments.

#include "base/Codes.h"
#include "options/CrossValidation.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs CCrossValidation over a table of sample and segment counts and compares the segments it
// builds with reference texts. A reference separates segments by semicolons and the sample numbers
// within one by single spaces. Split takes it apart, and Members writes a CSet in the same form,
// so both sides are compared as plain text. The text "refused" marks a row whose count must be
// rejected and cut to the number of samples.
struct SegCase {
    int n;
    int k;
    bool interleaved;
    const char* segments;
};

const SegCase kCases[] = {
#include "options/CvSegmentsReference.inc"
};

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, c))
        out.push_back(part);
    // getline yields nothing after a final separator, so "1 2;" would give one part instead of
    // two. The empty part is added so that an empty last segment still counts.
    if (!s.empty() && s.back() == c)
        out.emplace_back();
    return out;
}

std::string Members(const CSet& set)
{
    std::string s;
    std::vector<int32_t> m;
    set.FillArray(m);
    for (int32_t v : m)
        s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

TEST(CvSegments, SystematicSegmentsEqualPlsCvsegments)
{
    test::ScriptedHooks hooks;
    for (const SegCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.n) + " samples, " + std::to_string(c.k) + " segments, " +
                     (c.interleaved ? "interleaved" : "consecutive"));
        CCrossValidation cv;
        cv.SetSamSet(CSet(1, c.n), CSet());
        cv.SetMethod(c.interleaved ? SS_SYS_123123123 : SS_SYS_111222333);
        cv.SetNumberOfSegments(c.k);
        if (std::string(c.segments) == "refused") {
            // R refuses more segments than samples; so does the check, and the count is cut to N.
            EXPECT_FALSE(cv.CheckNumberOfSegments(c.k, false, true));
            EXPECT_EQ(cv.GetNumberOfSegments(), c.n);
            continue;
        }
        std::vector<CSet> segs;
        ASSERT_EQ(cv.CreateSamples(segs), c.k);
        const std::vector<std::string> expected = Split(c.segments, ';');
        ASSERT_EQ(static_cast<int>(expected.size()), c.k);
        for (int i = 0; i < c.k; ++i)
            EXPECT_EQ(Members(segs[size_t(i)]), expected[size_t(i)]) << "segment " << i + 1;
    }
}

TEST(CvSegments, FullWithTwentyStoredSegmentsAndTwelveSamplesGivesTwelve)
{
    CCrossValidation cv;
    cv.SetSamSet(CSet(1, 30), CSet("1-18"));
    cv.SetMethod(SS_FULL);
    cv.SetNumberOfSegments(20);
    // Keeping samples 1-18 out of 1-30 leaves 19-30, so the stored 20 is cut to 12 and each
    // segment holds one sample.
    EXPECT_EQ(cv.GetNumberOfSegments(), 12);
    std::vector<CSet> segs;
    ASSERT_EQ(cv.CreateSamples(segs), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Members(segs[size_t(i)]), std::to_string(19 + i));
    EXPECT_GE(segs.size(), 100u) << "the output array keeps its 100 elements";
}

} // namespace
