#pragma once
// The program as its main starts it, over a fresh home and data root with one logged-in user:
// its services installed, the shell's main frame shown and the wxWidgets user hooks in place, so
// that every message box is a real dialog the test answers as a person would.

#include "support/TempDir.h"
#include "support/ui/UserWalk.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CResData;
class CShell;
class CWxCore;
class CStdEditorDoc;
class CViewerWxView;
class wxDialog;
class WxHooks;

namespace test {

class MainRoad : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    MainRoad();
    ~MainRoad() override;

    /// Saves a PNG of the screen as mainroad-<NN>-<name> (numbered in step order) and expects it.
    void Shot(const std::string& name);
    /// The data-table document of the active tab, or null.
    CStdEditorDoc* ActiveTable() const;
    /// The result viewer of the active tab, or null.
    CViewerWxView* ActiveViewer() const;
    /// The panes (1 to 7) the active viewer shows without a plot.
    std::vector<int32_t> EmptyShownPanes() const;
    /// Right-clicks the middle of every pane the active viewer shows, as a person does: each opens a
    /// menu with the Plot entries and the View menu's Source entries, never an error box. Then the
    /// same in the whole window after Window > Go To > 1.
    void RightClickEveryPane(const std::string& sKind);
    /// Plot > sLabel from the menu bar; a dialog it opens is answered with OK on the page it shows
    /// (its picture taken as mainroad-<NN>-<sShot>-dialog). True when the command arrived.
    bool ChoosePlot(const std::string& sLabel, const std::string& sShot);
    /// The visible labels of the items of the top menu `sMenu` of the menu bar the user sees.
    std::vector<std::string> MenuItems(const std::string& sMenu) const;
    /// Opens the saved file `path` from the main window, which then takes the keyboard as after a
    /// click on its title; false when it did not open.
    bool OpenInFront(const std::string& path);
    /// A table of 3 variables by 12 samples saved at `sPath` (never opened).
    static void SaveSmallTable(const std::string& sPath);
    /// `res` saved as `name` in the test's folder, then opened with OpenInFront.
    ::testing::AssertionResult OpenSavedResult(std::unique_ptr<CResData> res, const std::string& name);

    TempDir tmp;
    DialogWatchdog watchdog;
    std::string root;
    std::unique_ptr<CWxCore> core;
    std::unique_ptr<CShell> shell;
    std::unique_ptr<WxHooks> hooks;
    CMainFrame* frame = nullptr;
    int nShot = 0;
};

/// The value of the table's cell (1-based column and row).
float CellValue(const CStdEditorDoc& doc, int32_t nCol, int32_t nRow);
/// The table's sample names and variable names.
std::vector<std::string> SampleNames(const CStdEditorDoc& doc);
std::vector<std::string> VariableNames(const CStdEditorDoc& doc);

/// The rows of a CSV file as Python's csv module reads them (python3 -c), one vector per row.
std::vector<std::vector<std::string>> ReadCsvWithPython(const std::string& sPath);

} // namespace test
