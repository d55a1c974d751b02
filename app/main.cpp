// Veltrane: start-up. The shell (ui/shell) brings the program up; main keeps the version switch
// and the engine's SVD routine.

#include "WxHooks.h"

#include "appcore/ProgramClasses.h"
#include "engine/SvdNipals.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/SvdArray.h"
#include "setup/AnaPCARegDlg.h"
#include "ui/controls/ExtControls.h"
#include "ui/editor/ClipWx.h"
#include "ui/editor/EditCommandsWx.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/sets/ScopeDlgsWx.h"
#include "ui/sets/SetDialogsWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"

#include <cstdio>
#include <cstring>
#include <memory>

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Veltrane %s\n", VELTRANE_VERSION);
            return 0;
        }
    }
    // The SVD array decomposes by the engine's NIPALS when asked to.
    SetSvdNipalsRoutine(&SVDNIPALS);
    // Results open by file type; tables' histories are read by class name.
    RegisterProgramClasses();
    // The editor's transformation dialogs and its notice about missing values.
    InstallEditorTaskDialogs();
    // Insert, append and delete, and the dialogs of import.
    InstallEditorStructDialogs();
    // Copy and paste through the desktop clipboard.
    InstallEditorClipboard();
    // Fill, Compute, Properties, Layout and the selection dialogs of the Edit and View commands.
    InstallEditorEditDialogs();
    // Task > PCA and Task > Regression build their set-up sheets.
    InstallSetupSheetsWx();
    // The scope dialogs of the editor's statistics and plot commands.
    InstallScopeDialogsWx();
    // The scopes' grid selector answers with the list of the candidates for now.
    InstallGridSelectorListWx();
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
    // The import and export handlers live for the whole run.
    CreateImpExpHandlers();
    CMainApp::SetHooksFactory([](CMainFrame* frame) { return std::make_unique<WxHooks>(frame); });
    const int rc = wxEntry(argc, argv);
    DestroyImpExpHandlers();
    // A start that failed returns non-zero; one that ended as asked (a hand-over, a cancelled
    // login) returns 0, as does a normal exit.
    return CMainApp::GetExitCode() != 0 ? CMainApp::GetExitCode() : (rc == 0 ? 0 : CMainApp::GetExitCode());
}
