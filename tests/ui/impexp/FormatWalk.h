#pragma once
// The main window with the import and export formats and their dialogs installed, for the walks
// through the format dialogs: the export chooser answered with a type and a path, a file read
// whole, and, when the test ends, its open tabs closed without a question and the choosers,
// dialogs and handlers removed.

#include "../shell/ShellFixture.h"

#include "appcore/ImportFilters.h"
#include "appcore/ProgramClasses.h"
#include "editing/EditorExport.h"
#include "editing/StdEditorDoc.h"
#include "filedlg/FileFilter.h"
#include "impexp/ImpExpHandler.h"
#include "support/ui/UserWalk.h"
#include "ui/impexp/FormatDialogsWx.h"

#include <fstream>
#include <sstream>
#include <string>

namespace test {

/// The bytes of a file.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FormatWalkFixture : public ShellFixture {
protected:
    FormatWalkFixture()
    {
        RegisterProgramClasses();
        CreateImpExpHandlers();
        InstallFormatDialogs();
    }
    ~FormatWalkFixture() override
    {
        SetExportFileChooser({});
        SetImportFileChooser({});
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        RemoveFormatDialogs();
        DestroyImpExpHandlers();
    }
    /// File > Export... answers with the type and path.
    void ExportAs(const std::string& sType, const std::string& sPath)
    {
        SetExportFileChooser(
            [sType, sPath](CFileFilterManager& m, const std::string&, const std::string&, std::string& path) {
                m.SelectFilter(m.FindFilterByName(sType));
                path = sPath;
                return true;
            });
    }

    DialogWatchdog watchdog;
};

} // namespace test
