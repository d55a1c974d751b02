#include "ui/impexp/FormatDialogsWx.h"

#include "impexp/Biff.h"
#include "impexp/Database.h"
#include "impexp/SpectrumCommon.h"
#include "impexp/V5Import.h"
#include "ui/impexp/DatabaseDlgsWx.h"
#include "ui/impexp/MatrixSelectDlgWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"
#include "ui/impexp/WorksheetDlgWx.h"

namespace {

/// The spectrum imports list a folder in their dialog; a file the command names (a drop, the
/// command line) and the JCAMP-DX export go on as before.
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
};

} // namespace

void InstallFormatDialogs()
{
    static CWxSpectrumFolderChooser spectra;
    SetSpectrumChooser(&spectra);
    static CWxMatrixChooser matrices;
    SetInstalledMatrixChooser(&matrices);
    static CWxWorksheetChooser worksheets;
    SetInstalledWorksheetChooser(&worksheets);
    static CWxDBClientPrompt database;
    SetInstalledDBPrompt(&database);
}

void RemoveFormatDialogs()
{
    SetSpectrumChooser(nullptr);
    SetInstalledMatrixChooser(nullptr);
    SetInstalledWorksheetChooser(nullptr);
    SetInstalledDBPrompt(nullptr);
}
