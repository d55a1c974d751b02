#pragma once
// The Plot-menu commands of the result viewer: each opens its family's plot dialog or sheet on the
// family's record, lets the record take the accepted page's choice, has the viewer build the plot
// and redraws. A family whose dialog has not landed takes its record's current choice without one.
// The update rules of the commands and the alignment of related records.

#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"
#include "viewer/PlotDispatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPreViewerDoc;
class CViewerSession;

/// One page of a plot sheet (a dialog is a sheet of one page).
struct SPlotPageInfo {
    int32_t nTemplateId = 0;
    std::string sCaption;
};

/// What a command shows: the sheet's caption (empty for a dialog), its pages in order and the
/// page it opens on.
struct SPlotSheet {
    int32_t nCommand = 0;
    std::string sCaption;
    std::vector<SPlotPageInfo> pages;
    int32_t nInitialPage = 0;
    ESelRecord eRecord = ESelRecord::Scores;
    bool bHasRecord = false;
};

/// A plot dialog or sheet as a command drives it.
class IPlotDialogUI {
public:
    virtual ~IPlotDialogUI() = default;
    /// Fills the pages from the record, the options, the pane and the two layouts.
    virtual void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t& nSubView,
                            int32_t& nLayout1V, int32_t& nLayoutMat) = 0;
    /// Runs modally; true when the user pressed OK.
    virtual bool Run() = 0;
    /// The accepted page (index into the sheet's pages), -1 when none is flagged.
    virtual int32_t AcceptedPage() const = 0;
    /// The record takes the accepted page's choice.
    virtual void TakeOver(IPlotSelRecord& record) = 0;
    /// Writes the page's options and hands back the pane and the two layouts.
    virtual void GetSelection(CSubOpt& opt, CResDepOpt& dep, int32_t& nSubView, int32_t& nLayout1V,
                              int32_t& nLayoutMat) = 0;
    /// The Components text of the dialogs that have one.
    virtual std::string ComponentsText() const { return {}; }
    /// The Classification dialog's plot choice (0 to 6); -1 for other dialogs.
    virtual int32_t PlotChoice() const { return -1; }
};

/// Makes the dialog of a sheet; null when the family's dialog has not landed.
using PlotDialogMaker = std::function<std::unique_ptr<IPlotDialogUI>(const SPlotSheet& sheet)>;
/// Installs the program's dialogs (tests: scripted ones); returns the previous maker.
PlotDialogMaker SetPlotDialogMaker(PlotDialogMaker make);

/// Hands the program's viewer session to the commands (null: none); returns the previous one. The
/// Loadings command clears its correlation-loadings flags before its dialog opens, and re-applies
/// them after loadings were rebuilt without the dialog.
CViewerSession* SetPlotCommandSession(CViewerSession* pSession);

/// The sheet of a command for the viewer's result (bHasRecord false without a record).
SPlotSheet PlotSheetOf(const CPreViewerDoc& doc, int32_t nCommand);

/// The record takes its own current choice of page nPage of a sheet, as an OK on that page
/// without changes would; false when the family has no such page.
bool TakeRecordChoice(IPlotSelRecord& record, const SPlotSheet& sheet, int32_t nPage);
/// The plot format a page asks for, from the record after its take-over.
int32_t FormatOfPage(const IPlotSelRecord& record, const SPlotSheet& sheet, int32_t nPage);
/// The first pane of a format: the view's pane for a single plot, 1 for two, 3 for four.
int32_t FirstPaneOf(int32_t nFormat, int32_t nViewPane);

/// What the view tells a command and what the command hands back.
struct SPlotCommandCall {
    int32_t nCommand = 0;
    /// The view's own pane and the pane active in the split window.
    int32_t nViewPane = 0;
    int32_t nActiveSplitPane = 0;
    /// The redraw after plotting: the pane, all visible panes, the redraw kind (4 draw again).
    std::function<void(int32_t nSubView, bool bAll, int32_t nKind)> redraw;
};
struct SPlotCommandResult {
    bool bRun = false; ///< OK was pressed and the family plotted
    int32_t nSubView = 0;
    int32_t nFormat = 0;
};

/// Runs a Plot-menu command (42600 to 42628).
SPlotCommandResult RunPlotCommand(CPreViewerDoc& doc, const SPlotCommandCall& call);

/// Whether a Plot-menu command is enabled.
bool IsPlotCommandEnabled(const CPreViewerDoc& doc, int32_t nCommand);

/// Aligns the records of the component families of the viewer's result (mode, scatter plot,
/// components 1 and 2, suggested components).
void SyncPlotSelections(CPreViewerDoc& doc, int32_t nMode);

/// Every pane back to its graph.
void ClearNumericOptions(CPreViewerDoc& doc);
