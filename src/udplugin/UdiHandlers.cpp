/*
 * Imports tables through outside libraries run by plughost, and replays them into an import
 * target. Both DoImportFile methods settle which library to use, then hand RunToTheEnd a callable
 * that runs it; once a run succeeds, Deliver passes the table on. The chooser and the reader's
 * path are shared by the whole program and guarded by g_lock, which is released before a dialog or
 * a library runs. Clipboard operations are only reported as not implemented.
 */
#include "udplugin/UdiHandlers.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "impexp/SpectrumCommon.h"
#include "platform/UserHooks.h"
#include "platform/plughost/UdiHost.h"
#include "sets/Set.h"
#include "sets/SetTypes.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <utility>

namespace {

// Guards both variables below. It is held just long enough to copy or replace them.
std::mutex g_lock;
UdiLibraryChooser g_chooser;
std::string g_bff3Path;

// Delivers a table the helper read whole: ranges, InitImport, the sets, names, cells, ExitImport.
int32_t Deliver(const plughost::UdiTable& t, CImportInterface* pTarget, bool bSets)
{
    // A table without samples or variables counts as nothing read, and the target is not touched.
    if (t.nSamples <= 0 || t.nVariables <= 0)
        return IMPEXP_NOTHING;
    // Ranges count from 0 and include both ends, rows first: 10 samples and 3 variables give 0 to
    // 9 and 0 to 2. Variable names fill one row, sample names one column.
    const CCellRange data(0, t.nSamples - 1, 0, t.nVariables - 1);
    const CCellRange varNames(0, 0, 0, t.nVariables - 1);
    const CCellRange samNames(0, t.nSamples - 1, 0, 0);
    if (!pTarget->CanImport(data, varNames, samNames))
        return IMPEXP_FAILED; // the target told the user why
    pTarget->InitImport();
    // Released only after ExitImport, so the guard is still in force if one of the calls between
    // throws.
    CImportGuard guard(pTarget);
    if (bSets) {
        const std::pair<const char*, int32_t> groups[] = {
            {"Ingredients", t.nIngredients}, {"Sensors", t.nSensors}, {"Spectra", t.nSpectra}};
        // The sets count variables from 1 and follow each other without gaps. With 2 ingredients,
        // no sensors and 100 spectra, Ingredients covers 1 to 2 and Spectra 3 to 102; the empty
        // group is skipped and does not move `first`.
        int32_t first = 1;
        for (const auto& [name, count] : groups) {
            if (count <= 0)
                continue;
            pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, name, first, first + count - 1, true));
            first += count;
        }
    }
    // The focus says which area the following Put calls fill, so it must be set before each group
    // of calls. Names use row 0 for variables and column 0 for samples.
    pTarget->m_nFocus = FOCUS_VARNAMES;
    for (int32_t i = 0; i < t.nVariables; ++i)
        pTarget->PutText(0, i, t.variableNames[static_cast<std::size_t>(i)].c_str());
    pTarget->m_nFocus = FOCUS_SAMNAMES;
    for (int32_t j = 0; j < t.nSamples; ++j)
        pTarget->PutText(j, 0, t.sampleNames[static_cast<std::size_t>(j)].c_str());
    pTarget->m_nFocus = FOCUS_DATA;
    for (int32_t s = 0; s < t.nSamples; ++s)
        for (int32_t v = 0; v < t.nVariables; ++v) {
            const std::string& text = t.Cell(s, v);
            float f = 0.0f;
            // Cells arrive as text and are sorted by content. Blank and missing cells stay
            // distinct for the target, and f is used only when the cell is a number.
            switch (plughost::ClassifyUdiValue(text, f)) {
            case plughost::UdiValueKind::Blank:
                pTarget->PutBlank(s, v);
                break;
            case plughost::UdiValueKind::Missing:
                pTarget->PutValue(s, v, fMissing);
                break;
            case plughost::UdiValueKind::Number:
                pTarget->PutValue(s, v, f);
                break;
            case plughost::UdiValueKind::Text:
                pTarget->PutText(s, v, text.c_str());
                break;
            }
        }
    pTarget->ExitImport();
    guard.Release();
    return IMPEXP_OK;
}

// Runs the import through `run` until the table is delivered, or its failure is mapped, or told
// and not retried. A refused library or a helper that failed says why, naming the library, in a
// box whose Retry runs the library again and whose Cancel (the default) ends the import; no other
// box follows. A library the user stopped ends the import quietly.
int32_t RunToTheEnd(const std::function<plughost::UdiOutcome(plughost::UdiTable&)>& run,
                    CImportInterface* pTarget, bool bSets)
{
    for (;;) {
        // A new table for each attempt, so nothing from a failed run is left in the next one.
        plughost::UdiTable table;
        const plughost::UdiOutcome o = run(table);
        if (o.result == 0)
            return Deliver(table, pTarget, bSets);
        if (o.stopped)
            return IMPEXP_NOTHING;
        // Only a failed helper or the general error, and only with a message to show, leads to the
        // box. Other failures go back to the caller as their own code.
        if ((!o.helperFailed && o.result != IMPEXP_GENERAL) || o.message.empty())
            return o.result;
        // Declining the retry gives IMPEXP_FAILED instead of the library's code.
        if (plat::Hooks().MessageBox(o.message,
                                     plat::MB_RETRYCANCEL | plat::MB_ICONSTOP | plat::MB_DEFBUTTON2,
                                     0) != plat::IDRETRY)
            return IMPEXP_FAILED;
    }
}

// The clipboard operations neither handler supports.
void NotImplemented(const char* sClass, const char* sOperation)
{
    ReportNotImplemented((std::string(sClass) + "::" + sOperation + "-1").c_str());
}

// Looks beside the running program through the Linux link to its executable: a program in
// /opt/app/bin gives /opt/app/bin/plugins/BffReader.so. An unreadable link gives an empty path,
// which ends the import with IMPEXP_GENERAL.
std::string DefaultBff3Path()
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return (self.parent_path() / "plugins" / "BffReader.so").string();
}

} // namespace

// Hands back the previous chooser, so a caller can put it in place again later.
UdiLibraryChooser SetUdiLibraryChooser(UdiLibraryChooser chooser)
{
    std::lock_guard lock(g_lock);
    return std::exchange(g_chooser, std::move(chooser));
}

// An empty path brings back the default.
void SetBff3LibraryPath(const std::string& sPath)
{
    std::lock_guard lock(g_lock);
    g_bff3Path = sPath;
}

std::string GetBff3LibraryPath()
{
    {
        // The inner block ends the lock before the default path is looked up on the file system.
        std::lock_guard lock(g_lock);
        if (!g_bff3Path.empty())
            return g_bff3Path;
    }
    return DefaultBff3Path();
}

// --- CUDIImpExpHandler --------------------------------------------------------------------------

CUDIImpExpHandler::CUDIImpExpHandler()
{
    m_nImport = 1;
}

bool CUDIImpExpHandler::CanPaste(const COleDataObject*, CLIPFORMAT*)
{
    NotImplemented(GetClassName(), "CanPaste");
    return false;
}

void CUDIImpExpHandler::InsertClipboardFormats(COleDataSource*)
{
    NotImplemented(GetClassName(), "InsertClipboardFormats");
}

bool CUDIImpExpHandler::GetClipboardSize(plat::CFile*, CSize*)
{
    NotImplemented(GetClassName(), "GetClipboardSize");
    return false;
}

int32_t CUDIImpExpHandler::GetClipboardOrientation(plat::CFile*)
{
    NotImplemented(GetClassName(), "GetClipboardOrientation");
    return 0;
}

// Offers no export, so the result is null whatever the method.
std::unique_ptr<CExportInterface> CUDIImpExpHandler::GetExportInterface(int32_t AiMethod, const FORMATETC*)
{
    VCHECK(AiMethod == emFileExport, "CUDIImpExpHandler::GetExportInterface-1");
    return nullptr;
}

// Asks the user for a library, then runs it under the hash recorded for it. Failures before the
// run have their own results: a null target is IMPEXP_GENERAL, a cancelled choice IMPEXP_NOTHING,
// an unregistered library IMPEXP_FAILED.
int32_t CUDIImpExpHandler::DoImportFile(const std::string&, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr, "CUDIImpExpHandler::DoImportFile-1"))
        return IMPEXP_GENERAL;
    try {
        // Works on a copy, so the dialog runs without the lock and SetUdiLibraryChooser can be
        // called while it is open.
        UdiLibraryChooser chooser;
        {
            std::lock_guard lock(g_lock);
            chooser = g_chooser;
        }
        SUdiChoice choice;
        if (!chooser || !chooser(choice) || choice.sPath.empty())
            return IMPEXP_NOTHING;
        if (choice.sSha256.empty()) {
            // Never taken as it is: the supervisor registers the file's contents.
            // Nothing to retry until the supervisor has registered it.
            plat::Hooks().MessageBox("The import library\n" + choice.sPath +
                                         "\nis not registered with its present contents. The supervisor must "
                                         "register it again.",
                                     plat::MB_OK | plat::MB_ICONSTOP, 0);
            return IMPEXP_FAILED;
        }
        // A retry uses the same path and hash without asking again. No sets are made for this kind
        // of import.
        return RunToTheEnd(
            [&](plughost::UdiTable& table) {
                return plughost::RunUdiImport(choice.sPath, choice.sSha256, table);
            },
            pTarget, false);
    } catch (...) {
        // Exceptions from the chooser, the run or the delivery all end here as a result code.
        return IMPEXP_GENERAL;
    }
}

// --- CBrimroseImpExpHandler ---------------------------------------------------------------------

CBrimroseImpExpHandler::CBrimroseImpExpHandler()
{
    m_nImport = 1;
}

bool CBrimroseImpExpHandler::CanPaste(const COleDataObject*, CLIPFORMAT*)
{
    NotImplemented(GetClassName(), "CanPaste");
    return false;
}

void CBrimroseImpExpHandler::InsertClipboardFormats(COleDataSource*)
{
    NotImplemented(GetClassName(), "InsertClipboardFormats");
}

bool CBrimroseImpExpHandler::GetClipboardSize(plat::CFile*, CSize*)
{
    NotImplemented(GetClassName(), "GetClipboardSize");
    return false;
}

int32_t CBrimroseImpExpHandler::GetClipboardOrientation(plat::CFile*)
{
    NotImplemented(GetClassName(), "GetClipboardOrientation");
    return 0;
}

std::unique_ptr<CExportInterface> CBrimroseImpExpHandler::GetExportInterface(int32_t AiMethod,
                                                                             const FORMATETC*)
{
    VCHECK(AiMethod == emFileExport, "CBrimroseImpExpHandler::GetExportInterface-1");
    return nullptr;
}

// Differs from the user-defined import in that there is no dialog and no hash: the path comes from
// GetBff3LibraryPath, and the variable groups are delivered as sets.
int32_t CBrimroseImpExpHandler::DoImportFile(const std::string&, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr, "CBrimroseImpExpHandler::DoImportFile-1"))
        return IMPEXP_GENERAL;
    try {
        const std::string path = GetBff3LibraryPath();
        if (path.empty())
            return IMPEXP_GENERAL;
        return RunToTheEnd([&](plughost::UdiTable& table) { return plughost::RunBff3Import(path, table); },
                           pTarget, true);
    } catch (...) {
        return IMPEXP_GENERAL;
    }
}

// The handlers read the chooser and the path at the time of an import, so either can be set after
// this call and still take effect.
void InstallUdiHandlers()
{
    SetHandlerFactory(EHandlerTable::Import, 32, [] { return std::make_unique<CUDIImpExpHandler>(); });
    SetHandlerFactory(EHandlerTable::Import, 35, [] { return std::make_unique<CBrimroseImpExpHandler>(); });
}
