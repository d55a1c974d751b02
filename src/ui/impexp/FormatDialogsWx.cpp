#include "ui/impexp/FormatDialogsWx.h"

#include "appcore/AppCore.h"
#include "impexp/Biff.h"
#include "impexp/Database.h"
#include "impexp/Lotus.h"
#include "impexp/MatlabHandler.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/SpectrumCommon.h"
#include "impexp/V5Import.h"
#include "store/UserDefs.h"
#include "ui/impexp/DatabaseDlgsWx.h"
#include "ui/impexp/JcampExportDlgWx.h"
#include "ui/impexp/MatrixSelectDlgWx.h"
#include "ui/impexp/MvaCdfMatlabDlgsWx.h"
#include "ui/impexp/OldExportDlgWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"
#include "ui/impexp/WorksheetDlgWx.h"

namespace {

/// The spectrum imports list a folder in their dialog (a file the command names, a drop or the
/// command line, goes on as before); the JCAMP-DX export asks its sheet.
class CWxSpectrumFolderChooser : public CDirectSpectrumChooser {
public:
    bool ChooseImportFiles(const char* sHandlerName, const std::string& sFileName,
                           CSpectrumImportChoice& choice) override
    {
        ESpectrumFormat f;
        if (!sFileName.empty() || !m_Import.asFiles.empty() || !SpectrumFormatOfHandler(sHandlerName, f))
            return CDirectSpectrumChooser::ChooseImportFiles(sHandlerName, sFileName, choice);
        return RunSpectrumFolderDialog(f, choice);
    }
    bool ChooseJcampExport(const CRawData& doc, CScopeInfo* pScope, CJcampExportChoice& choice) override
    {
        // Options set through the direct chooser (tests, scripts) go on as before.
        if (!m_asExportKeys.empty())
            return CDirectSpectrumChooser::ChooseJcampExport(doc, pScope, choice);
        return RunJcampExportDialog(doc, pScope, choice);
    }
};

} // namespace

void InstallFormatDialogs()
{
    static CWxSpectrumFolderChooser spectra;
    SetSpectrumChooser(&spectra);
    static CWxMatrixChooser matrices;
    SetInstalledMatrixChooser(&matrices);
    static CWxOldExportChooser oldExports;
    SetInstalledOldExportChooser(&oldExports);
    static CWxMvaCdfChooser mvacdf;
    SetInstalledMvaCdfChooser(&mvacdf);
    static CWxMatlabChooser matlab;
    SetInstalledMatlabChooser(&matlab);
    static CWxWorksheetChooser worksheets;
    SetInstalledWorksheetChooser(&worksheets);
    static CWxLotusRangeChooser lotus;
    SetInstalledLotusRangeChooser(&lotus);
    static CWxDBClientPrompt database;
    SetInstalledDBPrompt(&database);
    // The last connection is the user's: kept in the context directory of the one logged in.
    SetInstalledDBSettings([]() -> CDirectory* {
        CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
        return d ? &d->GetContextDir() : nullptr;
    });
}

void RemoveFormatDialogs()
{
    SetSpectrumChooser(nullptr);
    SetInstalledMatrixChooser(nullptr);
    SetInstalledOldExportChooser(nullptr);
    SetInstalledMvaCdfChooser(nullptr);
    SetInstalledMatlabChooser(nullptr);
    SetInstalledWorksheetChooser(nullptr);
    SetInstalledLotusRangeChooser(nullptr);
    SetInstalledDBPrompt(nullptr);
    SetInstalledDBSettings({});
}
