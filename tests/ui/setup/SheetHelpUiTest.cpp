// Help in the analysis set-up sheets as a person meets it: every command of the Task menu (on a
// plain table, on a designed one for the analysis of effects, on a three-way one for its
// regression and prediction) opens its sheet with a Help button, and F1 and the button open the
// help book at the sheet's own topic; the "Sample Subgrouping" dialog of the statistics has its
// own. A PNG of each book goes to build/test-screens/.

#include "../../setup/DesignSheetFixture.h"
#include "../shell/HelpWalk.h"
#include "../shell/ShellFixture.h"

#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "setup/StatDlg.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/Sheet.h"
#include "ui/setup/StatSheetsWx.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace test {
namespace {

class SheetHelpUiTest : public ShellFixture {
protected:
    SheetHelpUiTest()
    {
        InstallSetupSheetsWx();
        // As the program wires it: Help shows the book at the context.
        SetSheetHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    ~SheetHelpUiTest() override
    {
        SetSheetHelp({});
        CSheetModel::SetRunner({});
    }

    /// 12 samples of four measured variables and two category variables ("Feed", two levels;
    /// "Site", three).
    std::string TableFile()
    {
        return SaveNewTable("help.00D", 6, 12, [](CStdEditorDoc& doc) {
            CRawData* t = doc.GetRawData();
            CMatrix* m = t->GetRawDataMatrix();
            for (int32_t i = 1; i <= 12; ++i) {
                for (int32_t j = 1; j <= 4; ++j)
                    m->SetValue(float(j * 10 + (i * 7 + j) % 5 + 0.1 * i), j, i, m->GetStartPln());
                m->SetValue(float((i - 1) % 2), 5, i, m->GetStartPln());
                m->SetValue(float((i - 1) % 3), 6, i, m->GetStartPln());
            }
            const std::pair<int, std::vector<const char*>> cats[] = {{4, {"Hay", "Grain"}},
                                                                     {5, {"North", "East", "South"}}};
            for (const auto& [v, levels] : cats) {
                CVarProps& vp = *t->GetVarPropsList()[size_t(v)];
                vp.SetDataType(DT_CATEGORY);
                vp.SetVarLevelType(levels.size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
                for (const char* l : levels)
                    vp.GetLevels().push_back(std::make_unique<CVarLevelCat>(l));
            }
        });
    }

    /// A two-level full factorial of A and B with the responses Y1 and Y2.
    std::string DesignFile()
    {
        auto design = design_sheet_test::MakeDesign({IDCD_FULLFACT, 2, 0, 2, 0, 0, 2});
        EXPECT_NE(design, nullptr);
        const std::string p = tmp.File("factorial.02D");
        CStdEditorDoc doc;
        doc.CreateGridData(std::move(design));
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }

    /// 8 samples of 2 primary by 3 secondary variables.
    std::string CubeFile()
    {
        return SaveThreeWayTable("cube.70D", 2, 3, 8,
                                 [](int32_t v, int32_t n) { return float(n * v % 7 + 0.5 * n); });
    }
};

TEST_F(SheetHelpUiTest, EverySheetOfTheTaskMenuOpensItsOwnTopic)
{
    DialogWatchdog watchdog(180000);
    // Each table opened becomes the active one, whose Task menu the sheets below it come from.
    enum class ETable { Plain, Design, Cube };
    const struct {
        ETable eTable;
        const char* sMenu;
        const char* sTitle;
        const char* sPage;
        const char* sShot;
    } sheets[] = {
        {ETable::Plain, "Statistics...", "Statistics", "analyses.html#statistics", "sheet-help-statistics"},
        {ETable::Plain, "Clustering...", "Clustering - KMeans", "analyses.html#clustering",
         "sheet-help-clustering"},
        {ETable::Plain, "PCA...", "Principal Component Analysis", "analyses.html#pca", "sheet-help-pca"},
        {ETable::Plain, "MCR...", "Multivariate Curve Resolution (MCR)", "analyses.html#mcr",
         "sheet-help-mcr"},
        {ETable::Plain, "Regression...", "Regression", "analyses.html#regression", "sheet-help-regression"},
        {ETable::Plain, "Response Surface...", "Response Surface", "analyses.html#responsesurface",
         "sheet-help-response-surface"},
        {ETable::Plain, "Classify...", "Classification", "analyses.html#classification",
         "sheet-help-classify"},
        {ETable::Plain, "Predict...", "Prediction", "analyses.html#prediction", "sheet-help-predict"},
        {ETable::Design, "Analysis of Effects...", "Analysis of Effects", "analyses.html#effects",
         "sheet-help-effects"},
        // The three-way regression sheet sets the help number of the regression sheet; its
        // topic is the regression topic, which holds its part.
        {ETable::Cube, "Regression...", "Regression (Three-Way PLS)", "analyses.html#regression",
         "sheet-help-regression-3d"},
        {ETable::Cube, "Predict...", "Prediction (Three Way PLS)", "analyses.html#prediction3d",
         "sheet-help-predict-3d"}};
    std::optional<ETable> open;
    for (const auto& s : sheets) {
        if (open != s.eTable) {
            const std::string file = s.eTable == ETable::Plain    ? TableFile()
                                     : s.eTable == ETable::Design ? DesignFile()
                                                                  : CubeFile();
            ASSERT_NE(frame->OpenFile(file), nullptr) << file;
            PumpEvents();
            open = s.eTable;
        }
        std::pair<std::string, std::string> pages, subgroups;
        bool bShown = false;
        {
            ModalAnswer sheet(s.sTitle, [&](wxDialog& d) {
                bShown = true;
                pages = HelpOf(*frame, d, s.sShot);
                if (std::string(s.sMenu) == "Statistics...") {
                    auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
                    wxWindow* define = wnd ? wnd->FindControl(PAGE_SAMPLES, IDC_DEFINE_GROUPS) : nullptr;
                    ASSERT_NE(define, nullptr);
                    ModalAnswer groups("Sample Subgrouping", [&](wxDialog& g) {
                        subgroups = HelpOf(*frame, g, "sheet-help-subgrouping");
                        ClickLabel(g, "Cancel");
                    });
                    EXPECT_TRUE(Click(*define));
                    PumpUntil([&] { return groups.Done(); });
                }
                ClickLabel(d, "Cancel");
            });
            ASSERT_TRUE(ChooseMenu(*frame, {"Task", s.sMenu})) << s.sMenu;
            PumpUntil([&] { return sheet.Done(); });
        }
        ASSERT_TRUE(bShown) << s.sTitle;
        EXPECT_EQ(pages.first, s.sPage) << s.sTitle << ": F1";
        EXPECT_EQ(pages.second, s.sPage) << s.sTitle << ": Help";
        if (std::string(s.sMenu) == "Statistics...") {
            EXPECT_EQ(subgroups.first, "analyses.html#subgroups") << "Sample Subgrouping: F1";
            EXPECT_EQ(subgroups.second, "analyses.html#subgroups") << "Sample Subgrouping: Help";
        }
    }
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
}

} // namespace
} // namespace test
