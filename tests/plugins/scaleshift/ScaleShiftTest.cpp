// The sample transformation's members, called as the host calls them.
#include "base/MissingValue.h"
#include "plugins/ComponentAbi.h"
#include "plugins/scaleshift/core/Linear.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Declared by hand with C linkage, so the tests reach the component through its entry point alone.
// The argument is the ABI version asked for; a version the component does not serve gives null, as
// the call with 2 shows.
extern "C" const VeltComponentInfo* veltComponentEntry(uint32_t abi);

namespace {

const VeltTransformationMembers& Members()
{
    const VeltComponentInfo* info = veltComponentEntry(VELT_COMPONENT_ABI_VERSION);
    EXPECT_TRUE(info);
    EXPECT_STREQ(info->classId, "{33D2CA97-D6DB-11D2-96A4-006008E7ED62}");
    EXPECT_STREQ(info->name, "ScaleShift.Linear");
    EXPECT_EQ(info->kind, uint32_t(VELT_COMPONENT_TRANSFORMATION));
    // The kind says which table `members` points to: the cast holds only for
    // VELT_COMPONENT_TRANSFORMATION.
    return *static_cast<const VeltTransformationMembers*>(info->members);
}

std::string Params(const VeltTransformationMembers& m, VeltComponent* c)
{
    char buf[64];
    EXPECT_EQ(m.GetParamString(c, buf, sizeof buf), 0);
    return buf;
}

// Builds the eight-byte parameter block that Restore reads and Store writes: the gain in bytes 0
// to 3, the offset in bytes 4 to 7, both as raw floats of this machine.
std::vector<uint8_t> Pair(float gain, float offset)
{
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &gain, 4);
    std::memcpy(b.data() + 4, &offset, 4);
    return b;
}

TEST(ScaleShift, ParametersStoreAndRestore)
{
    const VeltTransformationMembers& m = Members();
    EXPECT_EQ(veltComponentEntry(2), nullptr);
    VeltComponent* c = m.Create();
    EXPECT_EQ(Params(m, c), "Gain= 1, Offset= 0");
    std::vector<uint8_t> b = Pair(2.5f, -0.5f);
    EXPECT_EQ(m.Restore(c, 8, b.data()), 0);
    // A positive number has a blank in the place of its sign and a fraction has no zero before the
    // point, so 2.5 reads " 2.5" and -0.5 reads "-.5".
    EXPECT_EQ(Params(m, c), "Gain= 2.5, Offset=-.5");
    // The 0xAA filling shows that the refused Store with a size of 4 writes nothing, not even a
    // first half.
    std::vector<uint8_t> out(8, 0xAA);
    EXPECT_EQ(m.Store(c, 4, out.data()), VELT_E_INVALIDARG);
    EXPECT_EQ(out, std::vector<uint8_t>(8, 0xAA));
    EXPECT_EQ(m.Store(c, 8, out.data()), 0);
    EXPECT_EQ(out, b);
    EXPECT_EQ(m.Restore(c, 7, b.data()), VELT_E_INVALIDARG);
    size_t n = 0;
    EXPECT_EQ(m.GetStorageSize(c, &n), 0);
    EXPECT_EQ(n, 8u);
    int32_t caps = 0;
    for (int32_t size : {0, 5, 1000000}) {
        EXPECT_EQ(m.GetCapabilities(c, size, size, &caps), 0);
        EXPECT_EQ(caps, 3);
    }
    m.Destroy(c);
}

TEST(ScaleShift, NumberTexts)
{
    struct Case {
        float v;
        const char* text;
    } cases[] = {{1.0f, " 1"},  {0.0f, " 0"}, {-1.5f, "-1.5"}, {0.25f, " .25"}, {1234567.0f, " 1234567"},
                 {-0.5f, "-.5"}};
    for (const Case& c : cases)
        EXPECT_EQ(scaleshift::NumberText(c.v), c.text) << c.v;
    // Reading stops at the first character that cannot belong to the number: "1,5" gives 1. Text
    // without a number gives 0, and "1e999" is held at the largest float instead of becoming
    // infinity.
    struct Read {
        const char* text;
        float v;
    } reads[] = {{"1,5", 1.0f}, {"abc", 0.0f},    {"  2.5xyz", 2.5f},        {"-.5", -0.5f},
                 {"", 0.0f},    {"1e3", 1000.0f}, {"1e999", 3.40282347e38f}, {".", 0.0f}};
    for (const Read& r : reads)
        EXPECT_EQ(scaleshift::TextNumber(r.text), r.v) << r.text;
}

// A data object of nc x nr values for the member table.
struct Grid {
    int32_t nc, nr;
    std::vector<double> v;
    // Counted from 0; the default -1 never equals `nSets`, which starts at 0 and rises.
    int nFailAt = -1; // the SetValue call that fails
    int nSets = 0;
};

const VeltDataArrayOps& GridOps()
{
    static VeltDataArrayOps ops{};
    ops.GetDimensions = [](VeltDataArray* s, int32_t* c, int32_t* r) {
        auto* g = reinterpret_cast<Grid*>(s);
        *c = g->nc;
        *r = g->nr;
        return int32_t(0);
    };
    ops.GetMissing = [](VeltDataArray*, double* m) {
        *m = fMissing;
        return int32_t(0);
    };
    ops.GetValue = [](VeltDataArray* s, int32_t c, int32_t r, double* p) {
        // The opaque handle is really a Grid. Values lie row by row: with nc 2, column 1 of row 1
        // is v[3].
        auto* g = reinterpret_cast<Grid*>(s);
        *p = g->v[size_t(r * g->nc + c)];
        return int32_t(0);
    };
    ops.SetValue = [](VeltDataArray* s, int32_t c, int32_t r, double v) {
        auto* g = reinterpret_cast<Grid*>(s);
        if (g->nSets++ == g->nFailAt)
            return VELT_E_INVALIDARG;
        g->v[size_t(r * g->nc + c)] = v;
        return int32_t(0);
    };
    return ops;
}

TEST(ScaleShift, ApplyOnSkipsMissingAndStopsAtAFailure)
{
    const VeltTransformationMembers& m = Members();
    VeltComponent* c = m.Create();
    std::vector<uint8_t> b = Pair(2.0f, 1.0f);
    m.Restore(c, 8, b.data());
    Grid g{2, 2, {1, 2, 3, fMissing}};
    EXPECT_EQ(m.ApplyOn(c, reinterpret_cast<VeltDataArray*>(&g), &GridOps()), 0);
    EXPECT_EQ(g.v, (std::vector<double>{3, 5, 7, fMissing}));
    Grid f{2, 2, {1, 2, 3, 4}, 1};
    EXPECT_EQ(m.ApplyOn(c, reinterpret_cast<VeltDataArray*>(&f), &GridOps()), VELT_E_INVALIDARG);
    // Only call 0 gets through (2 * 1 + 1 = 3); call 1 is refused and the other values keep their
    // old contents.
    EXPECT_EQ(f.v, (std::vector<double>{3, 2, 3, 4}));
    m.Destroy(c);
}

} // namespace
