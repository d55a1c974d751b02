// "JCAMP-DX Export" without windows: X sets of numerically named variables only, the Y list
// starting on "(none)", the table form tested against the X set's spacing (also on OK), the header
// defaults, and the abort when no variable is named by a number.

#include "impexpdlg/JcampExportDlg.h"

#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "sets/Set.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CRawData> Table(const std::vector<std::string>& names)
{
    const int nSams = 3;
    std::vector<float> cells(names.size() * nSams, 1.0f);
    auto t = test::ContinuousTable(names, nSams, cells);
    t->SetupVarDataBufs();
    t->UpdatePredefinedSets();
    return t;
}

void AddVarSet(CRawData& t, const char* name, const char* members)
{
    auto p = std::make_unique<CSet>(members);
    p->SetSetType(SET_ANYVARS);
    p->SetSetName(name);
    t.AddVarSet(std::move(p));
}

int Entry(const CJcampExportSheet& s, int nList, const std::string& name)
{
    const auto& e = s.GetEntries(nList);
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].substr(0, e[i].find('|')) == name)
            return int(i);
    return -1;
}

TEST(JcampExportDlg, EvenSpacingOfTheXNames)
{
    const struct {
        std::vector<std::string> names;
        bool even;
    } cases[] = {
        {{"1100", "1102", "1104", "1106"}, true},
        {{"1100", "1102", "1105"}, false},
        {{"5", "5"}, false},
        {{"1100"}, false},
        {{"1100", "1102", "x"}, false},
        {{"2.5", "2.0", "1.5"}, true},
    };
    for (const auto& c : cases) {
        auto t = Table(c.names);
        CSet all(1, int32_t(c.names.size()));
        EXPECT_EQ(IsEquidistantX(*t, all), c.even) << c.names.size() << " " << c.names.back();
    }
}

TEST(JcampExportDlg, SetsFormYListAndOk)
{
    test::ScriptedHooks hooks;
    auto t = Table({"1100", "1102", "1105", "1106", "Fat"});
    AddVarSet(*t, "Even", "1-2");
    AddVarSet(*t, "Uneven", "1-3");
    AddVarSet(*t, "Fat", "5");
    CJcampExportChoice choice;
    choice.sXVarSet = "Even";
    choice.sDataType = "INFRARED SPECTRUM";
    choice.sXUnits = "NANOMETERS";
    choice.sYUnits = "NONE SUCH";
    CJcampExportSheet sheet(*t, nullptr, choice);
    ASSERT_TRUE(sheet.Open());
    // Only sets of numerically named variables are X sets; every set can be Y, after "(none)".
    EXPECT_EQ(Entry(sheet, IDC_JXP_XSET, "Fat"), -1);
    EXPECT_GE(Entry(sheet, IDC_JXP_YSET, "Fat"), 1);
    EXPECT_EQ(sheet.GetEntries(IDC_JXP_YSET).front(), "(none)");
    EXPECT_EQ(sheet.GetSelection(IDC_JXP_YSET), 0);
    EXPECT_EQ(sheet.GetText(IDC_JXP_XSET), "Even");
    EXPECT_EQ(sheet.GetEntries(IDC_JXP_XSET)[size_t(sheet.GetSelection(IDC_JXP_XSET))], "Even|[2]");
    EXPECT_EQ(sheet.GetText(IDC_JXP_DATATYPE), "INFRARED SPECTRUM");
    EXPECT_EQ(sheet.GetText(IDC_JXP_YUNITS), "");
    EXPECT_FALSE(sheet.IsEnabled(IDC_JXP_TEXT));
    // An evenly spaced set allows "XYData".
    EXPECT_TRUE(sheet.IsEnabled(IDC_JXP_FORMAT));
    sheet.SetSelection(IDC_JXP_FORMAT, 0);
    EXPECT_EQ(sheet.GetText(IDC_JXP_FORMAT), "XYData");
    // An uneven set chosen afterwards: OK writes "XYPoints" though the page was not shown again.
    sheet.SetSelection(IDC_JXP_XSET, Entry(sheet, IDC_JXP_XSET, "Uneven"));
    EXPECT_FALSE(sheet.IsEnabled(IDC_JXP_FORMAT));
    sheet.SetUseSampleNames(false);
    sheet.SetText(IDC_JXP_TEXT, "wheat");
    ASSERT_TRUE(sheet.Ok());
    EXPECT_EQ(choice.nDataFormat, 10);
    EXPECT_EQ(choice.sXVarSet, "Uneven");
    EXPECT_TRUE(choice.sYVarSet.empty());
    EXPECT_FALSE(choice.bUseSampleNames);
    EXPECT_EQ(choice.sSampleText, "wheat");
    EXPECT_EQ(choice.sYUnits, "");
    // Back on the even set with "XYData", and Fat as Y.
    sheet.SetSelection(IDC_JXP_XSET, Entry(sheet, IDC_JXP_XSET, "Even"));
    sheet.SetSelection(IDC_JXP_FORMAT, 0);
    sheet.SetSelection(IDC_JXP_YSET, Entry(sheet, IDC_JXP_YSET, "Fat"));
    ASSERT_TRUE(sheet.Ok());
    EXPECT_EQ(choice.nDataFormat, 11);
    EXPECT_EQ(choice.sYVarSet, "Fat");
    // Refusals in their order.
    sheet.SetSelection(IDC_JXP_SAMSET, -1);
    sheet.SetSelection(IDC_JXP_XSET, -1);
    EXPECT_FALSE(sheet.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "No sample set selected.");
    sheet.SetSelection(IDC_JXP_SAMSET, 0);
    EXPECT_FALSE(sheet.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "No x-variable set selected.");
    EXPECT_EQ(sheet.GetFocus(), IDC_JXP_XSET);
}

TEST(JcampExportDlg, WordsOnlyAbortTheExport)
{
    test::ScriptedHooks hooks;
    auto t = Table({"Fat", "Protein"});
    CJcampExportChoice choice;
    CJcampExportSheet sheet(*t, nullptr, choice);
    EXPECT_FALSE(sheet.Open());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The data file does not contain any x-variables with numeric names.\nAborting export.");
}

} // namespace
