/*
 * Installs every hook the set-up sheets depend on in one call, from their dialogs and sheet runner
 * to the prediction, classification, statistics and three-way sheets.
 */
#include "setup/AnaPCARegDlg.h"
#include "setup/MSCAnalInfoManager.h"
#include "setup/RegDlg.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/ClassifySheetsWx.h"
#include "ui/setup/PredSheetsWx.h"
#include "ui/setup/SheetDialogsWx.h"
#include "ui/setup/StatSheetsWx.h"
#include "ui/setup/ThreeWaySheetsWx.h"

void InstallSetupSheetsWx()
{
    InstallSheetDialogsWx();
    CAnaSheetWnd::InstallRunner();
    RegisterMSCCommand();
    RegisterPCARegSheets();
    // Read, extended and stored again, so the hooks InstallSheetDialogsWx has just set are kept.
    SPCARegDialogs d = CAnaPCARegDlg::Dialogs();
    d.leverageNotice = [] {
        CLeverageCorrectionDlg dlg;
        dlg.ShowModal();
        return dlg.m_bDontShow;
    };
    CAnaPCARegDlg::SetDialogs(d);
    InstallPredictionSheetsWx();
    InstallClassifySheetsWx();
    InstallStatisticsSheetsWx();
    InstallThreeWaySheetsWx();
}
