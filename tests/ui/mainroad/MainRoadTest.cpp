// A newcomer's first hour, walked through the program's own main frame as a person does: every
// command through the menus the user sees, found by their labels; every dialog through its
// controls; a picture of the screen after each step.

#include "MainRoad.h"

#include "base/ProgressIndicator.h"
#include "editing/StdEditorDoc.h"
#include "impexp/TextCells.h"
#include "results/ResData.h"
#include "scopes/ModifySet.h"
#include "setup/AnaDlgs.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/sets/SetDlgIds.h"
#include "ui/shell/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {
namespace {

/// The file the newcomer brings: a header row, sample names in the first column.
struct SCsv {
    std::vector<std::string> varNames;
    std::vector<std::string> samNames;
    std::vector<std::vector<float>> values; ///< by row
};

SCsv ReadGrainCsv(const std::string& sPath)
{
    SCsv csv;
    std::ifstream in(sPath);
    std::string line;
    bool bHeader = true;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string item;
        std::vector<std::string> items;
        while (std::getline(ss, item, ','))
            items.push_back(item);
        if (bHeader) {
            csv.varNames.assign(items.begin() + 1, items.end());
            bHeader = false;
            continue;
        }
        csv.samNames.push_back(items[0]);
        std::vector<float> row;
        for (size_t i = 1; i < items.size(); ++i) {
            float v = 0;
            std::from_chars(items[i].data(), items[i].data() + items[i].size(), v);
            row.push_back(v);
        }
        csv.values.push_back(row);
    }
    return csv;
}

/// The first notebook among the window's children, or null.
/// The page labelled `sTab` of a set-up sheet brought to the front by a click on its tab, and the
/// set combo on it.
wxWindow* SetComboOnPage(wxDialog& sheet, const std::string& sTab)
{
    wxNotebook* book = FindNotebook(sheet);
    if (!book || !ClickTab(*book, sTab))
        return nullptr;
    PumpEvents(5);
    wxWindow* page = book->GetCurrentPage();
    return page ? page->FindWindow(IDC_SET_COMBO) : nullptr;
}

/// Answers a set-up sheet: `fill` sets it up; then OK.
void AnswerSheet(wxDialog& sheet, const std::function<void(wxDialog&)>& fill)
{
    fill(sheet);
    ClickLabel(sheet, "OK");
}

/// A progress dialog that has finished: its View button is shown and enabled.
TEST_F(MainRoad, ANewcomersFirstHour)
{
    const std::string csvPath = std::string(VELTRANE_TEST_DATA_DIR) + "/grain.csv";
    const SCsv csv = ReadGrainCsv(csvPath);
    Shot("start");
    {
        // A progress in the status bar: its description with one colon before the gauge.
        CProgressIndicator progress(4, "Importing", false);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(CMainFrame::PANE_PROGRESS), "Importing:");
    }
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(CMainFrame::PANE_PROGRESS), "");

    // File > Import > ASCII...: the file, then the options dialog, set for a header row and names.
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(csvPath); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            Shot("import-ascii-dialog");
            SetCheckBox(d, "First row is variable names", true);
            SetCheckBox(d, "First column is sample names", true);
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    Shot("imported");
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(VariableNames(*table), csv.varNames);
    EXPECT_EQ(SampleNames(*table), csv.samNames);
    for (size_t r = 0; r < csv.values.size(); ++r)
        for (size_t c = 0; c < csv.values[r].size(); ++c)
            ASSERT_EQ(CellValue(*table, int32_t(c + 1), int32_t(r + 1)), csv.values[r][c]) << r << "," << c;

    // Modify > Edit Set...: the spectra as the X set, the protein as the Y set.
    {
        ModalAnswer editor("Set Editor", [&](wxDialog& d) {
            Shot("set-editor");
            for (const auto& [name, members] : {std::pair{"Spectra", "1-8"}, std::pair{"Protein", "9"}}) {
                ModalAnswer add("New Variable Set", [&](wxDialog& m) {
                    TypeInto(*m.FindWindow(WinId(CModifySetDlg::IDC_NAME)), name);
                    TypeInto(*m.FindWindow(WinId(CModifySetDlg::IDC_INTERVAL)), members);
                    wxUIActionSimulator().Char(WXK_TAB);
                    PumpEvents(5);
                    Shot(std::string("modify-set-") + name);
                    ClickLabel(m, "OK");
                });
                ClickLabel(d, "Add...");
                PumpUntil([&] { return add.Done(); });
            }
            Shot("set-editor-two-sets");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Edit Set..."}));
    }
    ASSERT_NE(table->GetVarSet("Spectra"), nullptr);
    EXPECT_EQ(table->GetVarSet("Spectra")->GetIntervalString(), "1-8");
    ASSERT_NE(table->GetVarSet("Protein"), nullptr);
    EXPECT_EQ(table->GetVarSet("Protein")->GetIntervalString(), "9");

    // Task > PCA... on the spectra: the progress, View, the overview in a viewer with its own menus.
    {
        ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
            AnswerSheet(d, [&](wxDialog& s) {
                wxWindow* combo = SetComboOnPage(s, "Variables");
                ASSERT_NE(combo, nullptr);
                EXPECT_TRUE(ChooseListEntry(*combo, "Spectra"));
                Shot("pca-sheet");
            });
        });
        ModalAnswer progress(
            "PCA Progress",
            [&](wxDialog& d) {
                Shot("pca-progress");
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewer() != nullptr; });
    }
    ASSERT_NE(ActiveViewer(), nullptr);
    Shot("pca-overview");
    EXPECT_EQ(EmptyShownPanes(), std::vector<int32_t>{});
    const std::vector<std::string> tops = TopMenuLabels(*frame);
    EXPECT_NE(std::find(tops.begin(), tops.end(), "Plot"), tops.end());
    for (const char* plot : {"Loadings", "Variances and RMSEP", "Residuals", "Scores", "PCA Overview"}) {
        EXPECT_TRUE(ChoosePlot(plot, std::string("pca-plot-") + plot)) << plot;
        Shot(std::string("pca-plot-") + plot);
    }
    RightClickEveryPane("pca");

    // Back to the table by its tab; Task > Regression...: PLS1 of the protein on the spectra with
    // cross validation.
    ASSERT_TRUE(ClickTab(*frame->GetClientWindow(), "grain"));
    ASSERT_EQ(ActiveTable(), table);
    Shot("table-again");
    {
        ModalAnswer sheet("Regression", [&](wxDialog& d) {
            AnswerSheet(d, [&](wxDialog& s) {
                wxNotebook* book = FindNotebook(s);
                ASSERT_NE(book, nullptr);
                ASSERT_TRUE(ClickTab(*book, "Samples"));
                PumpEvents(5);
                ASSERT_GE(book->GetSelection(), 0);
                EXPECT_EQ(book->GetPageText(size_t(book->GetSelection())), "Samples");
                ClickLabel(s, "Cross Validation");
                Shot("regression-samples");
                wxWindow* x = SetComboOnPage(s, "X-variables");
                ASSERT_NE(x, nullptr);
                EXPECT_TRUE(ChooseListEntry(*x, "Spectra"));
                Shot("regression-x");
                wxWindow* y = SetComboOnPage(s, "Y-variables");
                ASSERT_NE(y, nullptr);
                EXPECT_TRUE(ChooseListEntry(*y, "Protein"));
                Shot("regression-y");
            });
        });
        ModalAnswer progress(
            "PLS1 Regression Progress",
            [&](wxDialog& d) {
                Shot("pls1-progress");
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Regression..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewer() != nullptr; });
    }
    ASSERT_NE(ActiveViewer(), nullptr);
    Shot("pls1-overview");
    EXPECT_EQ(EmptyShownPanes(), std::vector<int32_t>{});
    for (const char* plot : {"Predicted vs Measured", "Variances and RMSEP", "Regression Overview"}) {
        EXPECT_TRUE(ChoosePlot(plot, std::string("pls1-plot-") + plot)) << plot;
        Shot(std::string("pls1-plot-") + plot);
    }
    RightClickEveryPane("pls1");

    // File > Save As...: the model under a name of the user's; Window > Close Current; File >
    // Open... brings it back.
    const std::string modelPath = tmp.File("grain-protein.41D");
    {
        ModalAnswer save("Save As", [&](wxDialog&) {
            Shot("save-as-dialog");
            TypeFilePath(modelPath);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(modelPath));
    Shot("pls1-saved");
    CViewerWxView* saved = ActiveViewer();
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
    PumpUntil([&] { return ActiveViewer() != saved; });
    Shot("pls1-closed");
    {
        ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(modelPath); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveViewer() != nullptr && ActiveViewer() != saved; });
    }
    ASSERT_NE(ActiveViewer(), nullptr);
    Shot("pls1-reopened");
    EXPECT_EQ(EmptyShownPanes(), std::vector<int32_t>{});
    EXPECT_TRUE(ChoosePlot("Predicted vs Measured", "pvsm"));
    Shot("pls1-reopened-predicted");

    // Task > Predict... on the table with the saved model.
    ASSERT_TRUE(ClickTab(*frame->GetClientWindow(), "grain"));
    ASSERT_EQ(ActiveTable(), table);
    {
        ModalAnswer sheet("Prediction", [&](wxDialog& d) {
            AnswerSheet(d, [&](wxDialog& s) {
                wxWindow* x = SetComboOnPage(s, "X-variables");
                ASSERT_NE(x, nullptr);
                EXPECT_TRUE(ChooseListEntry(*x, "Spectra"));
                ModalAnswer find("Get Model with 8 X-Variables", [&](wxDialog&) { TypeFilePath(modelPath); });
                ClickLabel(s, "Find...");
                PumpUntil([&] { return find.Done(); });
                PumpEvents(10);
                Shot("prediction-sheet");
            });
        });
        ModalAnswer progress(
            "Prediction Progress",
            [&](wxDialog& d) {
                Shot("prediction-progress");
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Predict..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewer() != nullptr; });
    }
    ASSERT_NE(ActiveViewer(), nullptr);
    Shot("prediction");
    EXPECT_EQ(EmptyShownPanes(), std::vector<int32_t>{});
    RightClickEveryPane("prediction");

    // File > Export... of the table as ASCII: the file dialog on its type, the export dialog, and
    // a file that Python's csv module reads back with the table's names and values.
    ASSERT_TRUE(ClickTab(*frame->GetClientWindow(), "grain"));
    const std::string csvOut = tmp.File("grain-export.csv");
    {
        ModalAnswer file("Export", [&](wxDialog& d) {
            EXPECT_TRUE(ChooseFileType(d, "ASCII Files"));
            TypeFilePath(csvOut);
        });
        ModalAnswer options("Export ASCII", [&](wxDialog& d) {
            // The whole table: the variable set proposed is the one analysed last.
            wxWindow* vars = FieldAfterLabel(d, "Variable set:");
            ASSERT_NE(vars, nullptr);
            EXPECT_TRUE(ChooseListEntry(*vars, "All Variables"));
            Shot("export-ascii-dialog");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
        PumpUntil([&] { return options.Done(); });
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(csvOut));
    // Every line has the same fields: the names line begins with an empty corner above the sample
    // names, so that each variable name stands above its column; each number is the shortest text
    // of its float, with a fourth decimal where that text has a grouped integer's shape (1.2340).
    const std::vector<std::vector<std::string>> rows = ReadCsvWithPython(csvOut);
    ASSERT_EQ(rows.size(), csv.samNames.size() + 1);
    std::vector<std::string> header = {""};
    header.insert(header.end(), csv.varNames.begin(), csv.varNames.end());
    EXPECT_EQ(rows[0], header);
    for (size_t r = 0; r < csv.samNames.size(); ++r) {
        ASSERT_EQ(rows[r + 1].size(), csv.varNames.size() + 1) << r;
        EXPECT_EQ(rows[r + 1][0], csv.samNames[r]);
        for (size_t c = 0; c < csv.varNames.size(); ++c) {
            float v = 0;
            const std::string& cell = rows[r + 1][c + 1];
            std::from_chars(cell.data(), cell.data() + cell.size(), v);
            EXPECT_EQ(v, csv.values[r][c]) << cell;
            char shortest[64];
            std::string text(shortest, std::to_chars(shortest, shortest + sizeof shortest, v).ptr);
            if (IsGroupedPointShape(text))
                text += '0';
            EXPECT_EQ(cell, text);
        }
    }
    Shot("done");
}

} // namespace
} // namespace test
