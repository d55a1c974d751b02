// "Export MVACDF", "Export Matlab" and "Import Matlab" without windows: the sets and their checks,
// the six attributes checked in order (blank is empty, spaces kept), the defaults kept, and the
// name arrays offered by their fit to the chosen data array.

#include "impexpdlg/MatlabDlgs.h"
#include "impexpdlg/MvaCdfExportDlg.h"

#include "datatable/RawData.h"
#include "sets/Set.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CRawData> Table()
{
    std::vector<float> cells(4 * 5, 1.0f);
    auto t = test::ContinuousTable(test::Numbered("V", 4), 5, cells);
    t->SetupVarDataBufs();
    t->UpdatePredefinedSets();
    auto p = std::make_unique<CSet>("2-3");
    p->SetSetType(SET_ANYVARS);
    p->SetSetName("Two");
    t->AddVarSet(std::move(p));
    return t;
}

int Named(const std::vector<const CSet*>& sets, const std::string& s)
{
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i]->GetSetName() == s)
            return int(i);
    return -1;
}

TEST(MvaCdfExportDlg, SetsAndTheSixAttributesInTheirOrder)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    SMvaCdfExportChoice choice;
    CMvaCdfExportDlg dlg(*t, nullptr, choice);
    dlg.Open();
    EXPECT_FALSE(dlg.IsEnabled(IDC_MCDF_DEFINE_SAM));
    dlg.SetSelection(IDC_MCDF_VARSET, -1);
    dlg.SetSelection(IDC_MCDF_SAMSET, -1);
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a variable set");
    dlg.SetSelection(IDC_MCDF_VARSET, Named(dlg.GetSets(IDC_MCDF_VARSET), "Two"));
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a sample set");
    dlg.SetSelection(IDC_MCDF_SAMSET, 0);
    // Every empty attribute is named in one message, the focus in the first of them; as they are
    // filled the message names the rest.
    const char* const wanted[] = {"a data set origin", "an equipment ID",  "an equipment manufacturer",
                                  "an equipment type", "an operator name", "an experiment date & time"};
    for (size_t k = 0; k < 6; ++k) {
        std::string expect = "Please enter ";
        for (size_t j = k; j < 6; ++j)
            expect += std::string(j == k ? "" : j == 5 ? " and " : ", ") + wanted[j];
        const size_t n = hooks.boxes.size();
        EXPECT_FALSE(dlg.Ok());
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text, expect);
        EXPECT_EQ(dlg.GetFocus(), kMvaCdfAttrIds[k]);
        dlg.SetText(kMvaCdfAttrIds[k], k == 0 ? " lab " : k == 1 ? "   " : "x");
        if (k == 1) {
            EXPECT_FALSE(dlg.Ok()); // spaces only count as empty
            EXPECT_EQ(dlg.GetFocus(), kMvaCdfAttrIds[1]);
            dlg.SetText(kMvaCdfAttrIds[k], "id");
        }
    }
    // Two left empty, apart: both named.
    dlg.SetText(48296, "");
    dlg.SetText(48299, "");
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "Please enter an equipment ID and an operator name");
    EXPECT_EQ(dlg.GetFocus(), 48296);
    dlg.SetText(48299, "Anna");
    dlg.SetText(48296, std::string(300, 'e'));
    EXPECT_EQ(dlg.GetText(48296).size(), 255u);
    ASSERT_TRUE(dlg.Ok());
    EXPECT_EQ(choice.attrs[0], " lab ");
    EXPECT_EQ(choice.sVarSet, "Two");
    // The next dialog opens on the sets chosen.
    CMvaCdfExportDlg again(*t, nullptr, choice);
    again.Open();
    EXPECT_EQ(again.GetSets(IDC_MCDF_VARSET)[size_t(again.GetSelection(IDC_MCDF_VARSET))]->GetSetName(),
              "Two");
}

TEST(MatlabExportDlg, ChecksAndDefaults)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    std::string sam, var;
    bool bNames = false;
    CMatlabExportDlg dlg(*t, nullptr, sam, var, bNames);
    dlg.Open();
    EXPECT_TRUE(dlg.GetNames());
    dlg.SetSelection(IDC_MLX_VARSET, -1);
    EXPECT_FALSE(dlg.Ok());
    EXPECT_EQ(hooks.boxes.back().text, "Please select or define a variable set");
    dlg.SetSelection(IDC_MLX_VARSET, Named(dlg.GetSets(IDC_MLX_VARSET), "Two"));
    dlg.SetSelection(IDC_MLX_SAMSET, 0);
    dlg.SetNames(false);
    ASSERT_TRUE(dlg.Ok());
    EXPECT_EQ(var, "Two");
    EXPECT_FALSE(bNames);
    CMatlabExportDlg again(*t, nullptr, sam, var, bNames);
    again.Open();
    EXPECT_EQ(again.GetSets(IDC_MLX_VARSET)[size_t(again.GetSelection(IDC_MLX_VARSET))]->GetSetName(), "Two");
}

std::vector<std::string> Texts(const CMatlabImportDlg& d, int nList)
{
    std::vector<std::string> v;
    for (const auto& e : d.GetEntries(nList))
        v.push_back(e.sText);
    return v;
}

TEST(MatlabImportDlg, NameArraysFitTheChosenData)
{
    const std::vector<CMatlabMatrixInfo> data = {
        CMatlabMatrixInfo(3, 10, "X"), CMatlabMatrixInfo(4, 3, "Cube", 2), CMatlabMatrixInfo(4, 5, "Small")};
    const std::vector<CMatlabMatrixInfo> texts = {
        CMatlabMatrixInfo(8, 10, "Sams"), CMatlabMatrixInfo(12, 3, "Vars"), CMatlabMatrixInfo(5, 5, "Other"),
        CMatlabMatrixInfo(6, 4, "Four")};
    SMatlabImportChoice choice;
    CMatlabImportDlg dlg(data, texts, choice);
    dlg.Open();
    EXPECT_EQ(dlg.GetSelection(IDC_MLI_DATA), 0);
    EXPECT_EQ(Texts(dlg, IDC_MLI_SAMNAMES), (std::vector<std::string>{"Sams (10 x 8)", "(none)"}));
    EXPECT_EQ(Texts(dlg, IDC_MLI_VARNAMES), (std::vector<std::string>{"Vars (3 x 12)", "(none)"}));
    EXPECT_EQ(dlg.GetSelection(IDC_MLI_SAMNAMES), 1);
    dlg.SetSelection(IDC_MLI_SAMNAMES, 0);
    dlg.SetSelection(IDC_MLI_VARNAMES, 0);
    dlg.Ok();
    EXPECT_EQ(choice.sData, "X");
    EXPECT_EQ(choice.sSamNames, "Sams");
    EXPECT_EQ(choice.sVarNames, "Vars");
    // A data array the names do not fit: both go back to "(none)".
    dlg.SetSelection(IDC_MLI_DATA, 2);
    EXPECT_EQ(Texts(dlg, IDC_MLI_SAMNAMES), (std::vector<std::string>{"Other (5 x 5)", "(none)"}));
    EXPECT_EQ(dlg.GetEntries(IDC_MLI_SAMNAMES)[size_t(dlg.GetSelection(IDC_MLI_SAMNAMES))].sText, "(none)");
    dlg.Ok();
    EXPECT_EQ(choice.sSamNames, "");
    EXPECT_EQ(choice.sVarNames, "");
    // A three-way array: its variable names need one row per column of a plane.
    dlg.SetSelection(IDC_MLI_DATA, 1);
    EXPECT_EQ(dlg.GetEntries(IDC_MLI_DATA)[1].sText, "Cube (3 x 4 x 2)");
    EXPECT_EQ(Texts(dlg, IDC_MLI_VARNAMES), (std::vector<std::string>{"Four (4 x 6)", "(none)"}));
}

} // namespace
