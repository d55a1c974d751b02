/*
 * Turns the filter and name information of the file exchange code into wx file dialogs. The
 * helpers build wildcards and settle which extension an export file gets.
 * InstallExchangeFileDialogs hands over a callback that runs the export dialog, stores the chosen
 * type in the filter manager first and then works out the final path from that type. Because that
 * path can differ from what the dialog showed, the callback asks about overwriting a second time
 * where needed.
 */
#include "ui/editor/ExchangeFileDlgsWx.h"

#include "editing/EditorExport.h"
#include "impexp/ImpExpHandler.h"
#include "platform/UserHooks.h"
#include "ui/controls/ExtControls.h"
#include "ui/editor/EditorStructWx.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <cctype>

namespace {

// The cast to unsigned char matters: bytes of non-ASCII UTF-8 text can be negative as char, and
// tolower is undefined for those.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The first extension of the selected export type, lower case, with its dot ("" for none).
std::string SelectedExtension(const CFileFilterManager& filters)
{
    if (filters.GetNumFilters() == 0)
        return {};
    // For the list "TXT;CSV" the text before the first ';' is "TXT", which gives ".txt". Without a
    // ';' the whole list is taken.
    const std::string& ext = filters.GetSelectedFilter().GetPrefExtList();
    const std::string first = ext.substr(0, ext.find(';'));
    return first.empty() ? std::string() : "." + Lower(first);
}

/// Whether a file name has one of the extensions of a ';'-separated list ("TXT;CSV"), case ignored.
bool HasExtensionOf(const std::string& sExt, const std::string& sList)
{
    const std::string ext = Lower(sExt);
    size_t at = 0;
    for (;;) {
        const size_t semi = sList.find(';', at);
        if (Lower(sList.substr(at, semi == std::string::npos ? std::string::npos : semi - at)) == ext)
            return true;
        if (semi == std::string::npos)
            return false;
        // Looking for "csv" in "TXT;CSV" compares "txt" first, then moves to position 4 and
        // matches. A trailing ';' leaves an empty last entry, so callers pass a non-empty
        // extension.
        at = semi + 1;
    }
}

} // namespace

wxString HandlerFilterWildcard(const std::string& sFilter)
{
    // "Text|*.txt|" becomes "Text (*.txt)|*.txt;*.TXT|All files (*)|*". A filter without a bar
    // yields the "All files" entry alone, and a pattern without letters is not doubled.
    wxString s;
    const size_t bar = sFilter.find('|');
    if (bar != std::string::npos) {
        const size_t end = sFilter.find('|', bar + 1);
        std::string pattern =
            sFilter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        if (pattern == "*.*")
            pattern = "*";
        const wxString pat = wxString::FromUTF8(pattern);
        wxString both = pat.Lower();
        if (pat.Lower() != pat.Upper())
            both += ";" + pat.Upper();
        s = wxString::FromUTF8(sFilter.substr(0, bar)) + " (" + pat + ")|" + both + "|";
    }
    return s + "All files (*)|*";
}

std::string ProposedExportName(const CFileFilterManager& filters, const std::string& sProposedName)
{
    // Any folder is dropped and just the last extension is replaced: with TXT selected,
    // "run.1.xls" is proposed as "run.1.txt".
    wxFileName f(wxString::FromUTF8(sProposedName));
    f.ClearExt();
    return f.GetFullName().utf8_string() + SelectedExtension(filters);
}

std::string ExportPathForType(const CFileFilterManager& filters, const std::string& sPath)
{
    if (filters.GetNumFilters() == 0 || sPath.empty())
        return sPath;
    wxFileName f(wxString::FromUTF8(sPath));
    // With "TXT;CSV" selected and XLS another type, "a.csv" stays, "a.xls" and "a" become "a.txt",
    // and "a.v2" stays because no type claims "v2". The selected type is tested first, so an
    // extension it shares with another type is kept.
    const std::string ext = f.GetExt().utf8_string();
    if (!ext.empty()) {
        if (HasExtensionOf(ext, filters.GetSelectedFilter().GetPrefExtList()))
            return sPath;
        bool bOtherType = false;
        for (int32_t i = 0; i < filters.GetNumFilters(); ++i)
            bOtherType = bOtherType || HasExtensionOf(ext, filters.GetFilter(i).GetPrefExtList());
        if (!bOtherType)
            return sPath;
    }
    f.ClearExt();
    return f.GetFullPath().utf8_string() + SelectedExtension(filters);
}

void InstallExchangeFileDialogs()
{
    SetExportFileChooser([](CFileFilterManager& m, const std::string& sProposedName,
                            const std::string& sFolder, std::string& sPath) {
        wxFileDialog dlg(ActiveParent(), "Export", wxString::FromUTF8(sFolder),
                         wxString::FromUTF8(ProposedExportName(m, sProposedName)), ImportWildcard(m),
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        dlg.SetFilterIndex(m.GetSelectedFilterIdx());
        for (;;) {
            if (dlg.ShowModal() != wxID_OK)
                return false;
            // The selection must be stored before ExportPathForType runs, since that reads the
            // selected filter.
            m.SelectFilter(dlg.GetFilterIndex());
            const std::string typed = dlg.GetPath().utf8_string();
            sPath = ExportPathForType(m, typed);
            // The dialog asked about the typed file only.
            if (sPath == typed || !wxFileName::Exists(wxString::FromUTF8(sPath)))
                break;
            const std::string q = "The file " + sPath + " already exists.\nDo you want to replace it?";
            if (plat::Hooks().MessageBox(q, plat::MB_YESNO | plat::MB_ICONWARNING, 0) == plat::IDYES)
                break;
            // After a refusal the dialog opens again on the adjusted name. Cancelling then returns
            // false with sPath already filled, so the caller has to go by the return value.
            dlg.SetPath(wxString::FromUTF8(sPath));
        }
        return !sPath.empty();
    });
}
