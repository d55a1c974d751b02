#include "base/MatrixNames.h"
#include "base/StringTable.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

TEST(MatrixNames, ListedAndFormedNames)
{
    struct Case {
        int32_t id;
        const char* name;
    } cases[] = {
        {-28, "ExpPriXValVar"},
        {-11, "ExpXCalTot"},
        {-10, "-10 (Unknown)"},
        {-2, "-2 (Unknown)"},
        {-1, "(Undefined)"},
        {-29, "-29 (Unknown)"},
        {0, "RawData"},
        {27, "Pax"},
        {29, "Qay"},
        {39, "B"},
        {42, "BW"},
        {76, "AnovaTab0"},
        {77, "77 (Unknown)"},
        {78, "B0UnCentLinMod"},
        {94, "Si/S0"},
        {102, "WeightI&S"},
        {104, "Members"},
        {105, "105 (Unknown)"},
        {106, "106 (Unknown)"},
        {107, "JackRotWax"},
        {122, "HotellingT2Lim"},
        {123, "123 (Unknown)"},
        {124, "xCentVpVs"},
        {141, "ExpXCalTot"},
        {142, "ExpXValTot"},
        {156, "EMSC_Channel_Weights_Specturm"},
        {157, "Estimated Conc"},
        {164, "tResPCA"},
        {165, "165 (Unknown)"},
        {999, "999 (Unknown)"},
        {1000, "ModDist(1)"},
        {1099, "ModDist(100)"},
        {1100, "TaiClass(1)"},
        {1199, "TaiClass(100)"},
        {1200, "HiClass(1)"},
        {1998, "HiClass(799)"},
        {1999, "1999 (Unknown)"},
        {2000, "Eilo(0)"},
        {2098, "Eilo(98)"},
        {2099, "2099 (Unknown)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatrixID2Name(c.id, false), c.name) << c.id;
}

TEST(MatrixNames, LoadingWeightsNameDependsOnThreeWayContext)
{
    EXPECT_EQ(MatrixID2Name(28, false), "Wax");
    EXPECT_EQ(MatrixID2Name(28, true), "WaxSecX");

    EXPECT_EQ(MatrixID2Name(28), "Wax"); // no context installed
    ThreeWayContextFn old = SetThreeWayContext([] { return true; });
    EXPECT_EQ(MatrixID2Name(28), "WaxSecX");
    EXPECT_EQ(MatrixID2Name(27), "Pax");
    SetThreeWayContext(old);
    EXPECT_EQ(MatrixID2Name(28), "Wax");
}

TEST(MatrixNames, TextWarnings)
{
    struct Case {
        int32_t no;
        const char* text;
    } cases[] = {
        {100, "Some outlying samples have been detected in X."},
        {111, "Some badly described X-variables have been detected.\r\n\r\nThis indicates that some of the "
              "Y-variables are weakly correlated with X."},
        {400, "The first two components do not describe the model properly."},
        {600, "The calculation is performed using more components than suggested for the model or models."},
        {102, "Error: Unknown Text Warning."},
        {0, "Error: Unknown Text Warning."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TWNo2Str(c.no), c.text) << c.no;
}

TEST(StringTable, RegisteredTextsAreFound)
{
    std::string s;
    EXPECT_TRUE(LoadResString(AFX_IDS_IDLEMESSAGE, s));
    EXPECT_EQ(s, "For Help, press F1");
    EXPECT_FALSE(LoadResString(4242424, s));
    EXPECT_TRUE(s.empty());

    static const SStringEntry extra[] = {{4242424, "Extra text"}};
    RegisterStrings(extra);
    EXPECT_TRUE(LoadResString(4242424, s));
    EXPECT_EQ(s, "Extra text");
}

TEST(MatrixNames, TextWarningWithoutStringFailsCheck)
{
    static const SStringEntry removed[] = {{20540, nullptr}};
    static const SStringEntry restored[] = {
        {20540, "The first two components do not describe the model properly."}};
    RegisterStrings(removed);
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(TWNo2Str(400), "");
    RegisterStrings(restored);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("\nGETSTR-1\n"), std::string::npos);
    EXPECT_EQ(TWNo2Str(400), "The first two components do not describe the model properly.");
}
