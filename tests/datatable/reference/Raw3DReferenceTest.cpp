// The layout change and the six exchanges of a three-way table against the tables R's aperm()
// gives (tests/reference/three_way_layouts.R).

#include "../Raw3DTestSupport.h"
#include "RefCsv.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

using namespace dt_test;

namespace {

dt_ref::Rows Load(const std::string& name)
{
    bool ok = false;
    dt_ref::Rows r = dt_ref::ReadTable(name, ok);
    EXPECT_TRUE(ok) << name;
    return r;
}

TEST(Raw3DReference, LayoutAndExchangesAgreeWithAperm)
{
    test::ScriptedHooks hooks;
    struct Case {
        int nMode; // 5: SetDataLayout to O2V; 2-4 on the OV2 table; 6-8 on its O2V form
        const char* file;
    };
    const Case cases[] = {{5, "threeway_o2v.csv"},   {2, "threeway_mode2.csv"}, {3, "threeway_mode3.csv"},
                          {4, "threeway_mode4.csv"}, {6, "threeway_mode6.csv"}, {7, "threeway_mode7.csv"},
                          {8, "threeway_mode8.csv"}};
    for (const Case& k : cases) {
        auto t = Make3D(2, 3, 4);
        ASSERT_EQ(Rows(*t), Load("threeway_ov2.csv"));
        if (k.nMode >= 5)
            t->SetDataLayout(DL_O2V);
        if (k.nMode >= 2 && k.nMode <= 4)
            t->Swap3DOV2Layout(k.nMode);
        if (k.nMode >= 6)
            t->Swap3DO2VLayout(k.nMode);
        EXPECT_EQ(Rows(*t), Load(k.file)) << k.file;
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
