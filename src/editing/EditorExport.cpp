/*
 * Runs the export of a data table as a loop of file dialog and format handler, which ends with the
 * handler's result or with 2. The selected filter leads to an index into the global handler table.
 * Its position in the list is stored in the user's own directory, so the next export can start on
 * it. The handler borrows a scope over the document's sets for one call.
 */
#include "editing/EditorExport.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "datatable/RawData.h"
#include "editing/EditorScopeInfo.h"
#include "editing/StdEditorDoc.h"
#include "filedlg/FilterKinds.h"
#include "impexp/ExportInterface.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/Msg.h"
#include "store/UserDefs.h"

#include <filesystem>
#include <utility>

namespace {

constexpr const char* kExportSection = "DIALOG\\EXPORT";
constexpr const char* kIndexField = "DefaultFilterIdx";

// A function-local static is built on first use, so a chooser can be installed even during static
// initialisation.
ExportFileChooser& Chooser()
{
    static ExportFileChooser c;
    return c;
}

// Null without a login and for the supervisor, so such sessions store no choice and start on
// filter 0.
CDirectory* UserContext()
{
    if (!pAppCore || pAppCore->IsNoUserLogin() || pAppCore->UserIsSupervisor())
        return nullptr;
    CUserDefs* d = pAppCore->GetCurUserDefs();
    return d ? &d->GetContextDir() : nullptr;
}

} // namespace

void SetupExportFilterManager(CFileFilterManager& rFilterMan)
{
    // The remembered default is a position in this list, so a changed order would make stored
    // choices select other types.
    rFilterMan.AddFilter(MakePlainFilter("Veltrane ASCII", "*.INP", "INP", -1, 1));
    rFilterMan.AddFilter(MakeAsciiFilter(-1, 0));
    rFilterMan.AddFilter(std::make_unique<CV5FileFilter>("V5 Data", "*.VTS", "VTS", -1, 3));
    rFilterMan.AddFilter(MakePlainFilter("JCAMP-DX", "*.JDX", "JDX", -1, 2));
    rFilterMan.AddFilter(MakePlainFilter("Matlab Files", "*.MAT", "MAT", -1, 4));
    rFilterMan.AddFilter(MakePlainFilter("MVACDF Files", "*.CDF", "CDF", -1, 5));
    rFilterMan.SelectFilter(0);
}

int32_t GetExportDefaultFilter()
{
    CDirectory* cd = UserContext();
    if (!cd)
        return 0;
    if (!cd->DirectoryExists(kExportSection)) {
        cd->CreateDirectory(kExportSection);
        return 0;
    }
    int32_t n = 0;
    return cd->GetDirItemInt(kExportSection, kIndexField, n) ? n : 0;
}

void SetExportDefaultFilter(int32_t nIndex)
{
    CDirectory* cd = UserContext();
    if (!cd)
        return;
    if (!cd->DirectoryExists(kExportSection))
        cd->CreateDirectory(kExportSection);
    cd->SetDirItemInt(kExportSection, kIndexField, nIndex);
}

ExportFileChooser SetExportFileChooser(ExportFileChooser chooser)
{
    return std::exchange(Chooser(), std::move(chooser));
}

int32_t RunFileExport(CStdEditorDoc& doc)
{
    CRawData* table = doc.GetRawData();
    if (!table)
        return 2;
    CFileFilterManager filters;
    SetupExportFilterManager(filters);
    filters.SelectFilter(GetExportDefaultFilter());

    std::string ext;
    // The proposed extension comes from the table's own file type, not from the selected export
    // filter.
    FTC2EXT(table->GetFileTypeCode(), ext);
    const std::string name = doc.GetTitle() + ext;
    std::string folder;
    if (!doc.GetPathName().empty())
        folder = std::filesystem::path(doc.GetPathName()).parent_path().string();
    if (folder.empty()) {
        // The error_code overload does not throw for a file system error; the proposed folder is
        // then empty.
        std::error_code ec;
        folder = std::filesystem::current_path(ec).string();
    }
    for (;;) {
        std::string path;
        if (!Chooser() || !Chooser()(filters, name, folder, path) || path.empty())
            return 2;
        // Stored before the export runs, so the choice is remembered even when the export fails.
        SetExportDefaultFilter(filters.GetSelectedFilterIdx());
        const int32_t idx = filters.GetSelectedFilter().GetExportHIdx();
        // An index of -1, for example, ends the command with 2 before it reaches the handler
        // array.
        if (!VCHECK(idx >= 0 && idx < NUM_EXPORTHANDLERS, "CEditorDoc::OnFileExport-1"))
            return 2;
        CImpExpHandler* handler = g_apExportHandlers[idx];
        if (!VCHECK(handler != nullptr, "CEditorDoc::OnFileExport-2"))
            return 2;
        std::unique_ptr<CExportInterface> sink = handler->GetExportInterface(emFileExport, nullptr);
        // The format's dialog offers the document's sets through its scope.
        CEditorScopeInfo scope(&doc);
        // The handler outlives this local scope, so its pointer is reset on both the normal and
        // the throwing path; otherwise it would dangle after this turn of the loop.
        handler->m_pExportScope = &scope;
        int32_t rc = IMPEXP_GENERAL;
        try {
            rc = handler->DoExportFile(path, table, sink.get());
        } catch (...) {
            handler->m_pExportScope = nullptr;
            throw;
        }
        handler->m_pExportScope = nullptr;
        if (rc == IMPEXP_NOTHING)
            continue; // the format's options were cancelled: the file dialog again
        if (rc != IMPEXP_OK && rc != IMPEXP_FAILED) {
            std::string text;
            GetImpExpErrorText(rc, text);
            InformationMsg("The export to file \n\t\"%s\"\n could not be completed because of the following "
                           "error:\n%s",
                           path.c_str(), text.c_str());
        }
        return rc;
    }
}
