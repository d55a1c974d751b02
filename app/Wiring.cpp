#include "Wiring.h"

#include "WxHooks.h"

#include "appcore/ProgramClasses.h"
#include "engine/SvdNipals.h"
#include "impexp/AsciiHandler.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/SvdArray.h"
#include "options/TextWarnings.h"
#include "platform/DesktopLocale.h"
#include "plotdlgs/DialogDefaults.h"
#include "plotdlgs/PcaOverviewDlg.h"
#include "setup/AnaPCARegDlg.h"
#include "udplugin/ComponentDrv.h"
#include "udplugin/UdiHandlers.h"
#include "ui/controls/ExtControls.h"
#include "ui/design/DesignHelpWx.h"
#include "ui/design/LabReportDlgWx.h"
#include "ui/editdlgs/EditDlgWx.h"
#include "ui/editor/AsciiDlgsWx.h"
#include "ui/editor/CatMixCommandsWx.h"
#include "ui/editor/ClipWx.h"
#include "ui/editor/EditCommandsWx.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/UdiDlgWx.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/FormatHelpWx.h"
#include "ui/impexp/ModelExportDlgsWx.h"
#include "ui/plotdlgs/PlotErrorDlgsWx.h"
#include "ui/sets/ScopeDlgsWx.h"
#include "ui/sets/SetDialogsWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/Sheet.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/FilePropsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ShellServices.h"
#include "ui/viewer/WarningListsWx.h"

#include <memory>

void InstallProgramServices()
{
    // The SVD array decomposes by the engine's NIPALS when asked to.
    SetSvdNipalsRoutine(&SVDNIPALS);
    // Results open by file type; tables' histories are read by class name.
    RegisterProgramClasses();
    // A PCA result's default plot goes through the overview dialog without a window.
    RegisterPlotDialogDefaults();
    // So do the regression, prediction and classification results through their dialogs.
    RegisterDialogDefaultPlots();
    // The editor's transformation dialogs and its notice about missing values.
    InstallEditorTaskDialogs();
    // Insert, append and delete, and the dialogs of import.
    InstallEditorStructDialogs();
    // A text whose numbers leave the decimal sign open falls back on the desktop's.
    const char cDecimal = plat::DesktopDecimalSign();
    SetAsciiDesktopDecimalSign(cDecimal == ','   ? EDecimalSign::COMMA
                               : cDecimal == '.' ? EDecimalSign::POINT
                                                 : EDecimalSign::UNSETTLED);
    // The options of delimited text: File > Import > ASCII..., File > Export and text pastes;
    // their Help opens the book.
    InstallAsciiDialogs();
    SetAsciiDlgHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // File > Open, the imports and File > Export choose their files in GTK's chooser with the
    // program's file types and the panel of the focused file.
    InstallFileChoosers();
    // The panel's Lab Report, Warnings and Properties open the windows of their own libraries.
    SChooserPanelCommands panel;
    panel.labReport = [](wxWindow* pParent, const std::string& sPath) {
        CLabReportDlg dlg(pParent);
        if (dlg.SetFileName(sPath))
            dlg.ShowModal();
    };
    panel.warnings = [](wxWindow* pParent, const std::string& sPath) {
        CTextWarnings model;
        if (!model.Initialize(sPath))
            return;
        CTextWarnDlgWx dlg(pParent, model);
        dlg.ShowModal();
    };
    panel.properties = [](wxWindow* pParent, const std::string& sPath) {
        ShowResultFileProperties(pParent, sPath);
    };
    SetChooserPanelCommands(std::move(panel));
    // The exchange formats' option dialogs: the spectrum imports' folder lists.
    InstallFormatDialogs();
    // Their Help opens the book.
    SetFormatDialogHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The model exports' dialogs, for the viewer's Export Model and the Results chooser's Export.
    shell::SetModelExportChoosers(ModelExportDialogs());
    // Copy and paste through the desktop clipboard.
    InstallEditorClipboard();
    // Fill, Compute, Properties, Layout and the selection dialogs of the Edit and View commands.
    InstallEditorEditDialogs();
    // Task > PCA and Task > Regression build their set-up sheets; the sheets' Help and F1 open the
    // book at the sheet's topic.
    InstallSetupSheetsWx();
    SetSheetHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The scope dialogs of the editor's statistics and plot commands and the set editor; their
    // Help and F1 open the book.
    InstallScopeDialogsWx();
    SetScopeDlgHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The forms of the category and mixture variable commands.
    InstallCatMixDialogsWx();
    // The grid selector of the scopes and of the sheets' "Select..." buttons.
    InstallEditorDlgWx();
    SetEditorDlgHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The editor's transformation and editing dialogs' Help and F1 open the book at their topics.
    SetEditDlgHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The design wizard's pages and dialogs open the book at their topics.
    SetDesignDlgHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The plot dialogs' Help opens the book.
    SetPlotDialogHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The set editor, "Modify Set" and "Sort Sets".
    InstallSetDialogsWx();
    // The sheets' model-size notice can be switched off by its check box.
    SPCARegDialogs dialogs = CAnaPCARegDlg::Dialogs();
    dialogs.smartMsgBox = [](const std::string& sText, bool& bDontShowAgain) {
        CSmartMsgBox box(sText, true, false, ActiveParent());
        const int r = box.Run();
        bDontShowAgain = box.IsDontShowAgain();
        return r;
    };
    CAnaPCARegDlg::SetDialogs(dialogs);
    // Imports through registered libraries and the BFF-3 reader, each read in a helper process;
    // the registered library is chosen in "User Defined Import (UDI)".
    InstallUdiHandlers();
    InstallUdiImportDialog();
    SetUdiDlgHelp([](int32_t nContext) {
        if (auto* f = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            f->GetHelp().DisplayContext(nContext);
    });
    // The import and export handlers live for the whole run.
    CreateImpExpHandlers();
    // User-defined transformation components: the ones the user registered, run in the helper.
    udplugin::InstallComponentHost();
    CMainApp::SetHooksFactory([](CMainFrame* frame) { return std::make_unique<WxHooks>(frame); });
}

void RemoveProgramServices()
{
    SetAsciiDesktopDecimalSign(EDecimalSign::UNSETTLED);
    SetUserDefComponentHost(nullptr);
    DestroyImpExpHandlers();
}
