// "Export Veltrane ASCII" without windows: the table's sets and defaults, the Y set only with
// "&Export Y matrix", OK's checks in their order, and the choice kept as the table's defaults.

#include "impexpdlg/OldExportDlg.h"

#include "datatable/RawData.h"
#include "sets/Set.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CRawData> Table()
{
    std::vector<float> cells(6 * 4, 1.0f);
    auto t = test::ContinuousTable(test::Numbered("V", 4), 6, cells);
    t->SetupVarDataBufs();
    t->UpdatePredefinedSets();
    for (const auto& [name, members] : {std::pair<const char*, const char*>{"Xs", "1-3"}, {"Ys", "4"}}) {
        auto p = std::make_unique<CSet>(members);
        p->SetSetType(SET_ANYVARS);
        p->SetSetName(name);
        t->AddVarSet(std::move(p));
    }
    return t;
}

std::string Names(const std::vector<const CSet*>& sets)
{
    std::string s;
    for (const CSet* p : sets)
        s += (s.empty() ? "" : ",") + p->GetSetName();
    return s;
}

TEST(ExportVAsciiDlg, TheTablesSetsAndTheChecksOfOk)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    t->SetDefXVarSet("Xs");
    SOldExportChoice choice;
    CExportVAsciiDlg dlg("Export Veltrane ASCII", "Name: out", *t, nullptr, choice);
    dlg.Open();
    EXPECT_EQ(Names(dlg.GetSets(IDC_VEXP_XSET)).find("Xs") != std::string::npos, true);
    EXPECT_EQ(dlg.GetSets(IDC_VEXP_XSET)[size_t(dlg.GetSelection(IDC_VEXP_XSET))]->GetSetName(), "Xs");
    // Without Y the Y combo is disabled and its name comes back empty.
    EXPECT_FALSE(dlg.IsEnabled(IDC_VEXP_YSET));
    EXPECT_FALSE(dlg.IsEnabled(IDC_VEXP_DEFINE_Y));
    const int nSam = dlg.GetSelection(IDC_VEXP_SAMSET);
    ASSERT_TRUE(dlg.Ok());
    EXPECT_EQ(choice.sXVarSet, "Xs");
    EXPECT_FALSE(choice.bY);
    EXPECT_TRUE(choice.sYVarSet.empty());
    // No X and no sample set: only the X message.
    dlg.SetSelection(IDC_VEXP_XSET, -1);
    dlg.SetSelection(IDC_VEXP_SAMSET, -1);
    EXPECT_FALSE(dlg.Ok());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a x-variable set");
    EXPECT_EQ(dlg.GetFocus(), IDC_VEXP_XSET);
    // With Y and none chosen: the Y message; then the sample message.
    const auto& vars = dlg.GetSets(IDC_VEXP_XSET);
    int ys = -1;
    for (size_t i = 0; i < vars.size(); ++i)
        if (vars[i]->GetSetName() == "Ys")
            ys = int(i);
    ASSERT_GE(ys, 0);
    dlg.SetSelection(IDC_VEXP_XSET, 0);
    dlg.SetExportY(true);
    EXPECT_TRUE(dlg.IsEnabled(IDC_VEXP_YSET));
    dlg.SetSelection(IDC_VEXP_YSET, -1);
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a y-variable set");
    dlg.SetSelection(IDC_VEXP_YSET, ys);
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a sample set");
    dlg.SetSelection(IDC_VEXP_SAMSET, nSam < 0 ? 0 : nSam);
    ASSERT_TRUE(dlg.Ok());
    EXPECT_TRUE(choice.bY);
    EXPECT_EQ(choice.sYVarSet, "Ys");
    // The choices are the table's defaults now.
    const CSet* pDefY = t->GetVarSets()[size_t(t->GetDefYVarSet() - 1)].get();
    EXPECT_EQ(pDefY->GetSetName(), "Ys");
}

} // namespace
