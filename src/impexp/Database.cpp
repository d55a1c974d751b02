/*
 * Imports the result of a database query into a target table. The handler first settles on a
 * connection, a stored one the user agrees to reuse or one the client obtains, then runs the
 * query, remembers the connection that worked, and passes column names and cells one by one to a
 * CImportInterface. Prompt and settings can come from the handler's own members or from
 * process-wide installed ones, with the members winning. The target calls must keep their order:
 * CanImport, InitImport, names, data, ExitImport.
 */
#include "impexp/Database.h"

#include "base/Assert.h"
#include "impexp/ConnectionRecord.h"
#include "impexp/StoredConnection.h"
#include "impexp/WorksheetImport.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"

#include <string>

using namespace VeltDBClientNs;

namespace {

int Box(const char* text, unsigned type)
{
    return plat::Hooks().MessageBox(text, type, 0);
}

// Returns a reference to a function-local static, so the setter assigns through it and start-up
// order does not matter. The pointer is not owned here: the prompt must outlive the imports that
// use it.
IDBClientPrompt*& InstalledPrompt()
{
    static IDBClientPrompt* p = nullptr;
    return p;
}

} // namespace

void SetInstalledDBPrompt(IDBClientPrompt* p)
{
    InstalledPrompt() = p;
}

CDBImpExpHandler::CDBImpExpHandler() : CFileImpExpHandler("-1")
{
    m_nImport = 1;
    m_nExport = 0;
}

// Returns null even when the check on the method passes, in line with m_nExport being 0; a caller
// must be ready for that.
std::unique_ptr<CExportInterface> CDBImpExpHandler::GetExportInterface(int32_t AiMethod, const FORMATETC*)
{
    VCHECK(AiMethod == emFileExport, "CDBImpExpHandler::GetExportInterface-1");
    return nullptr;
}

namespace {

// Holds a function rather than a directory, so GetSettings asks afresh on each call and the answer
// may change between imports.
std::function<CDirectory*()>& InstalledSettings()
{
    static std::function<CDirectory*()> f;
    return f;
}

} // namespace

void SetInstalledDBSettings(std::function<CDirectory*()> settings)
{
    InstalledSettings() = std::move(settings);
}

// An unset function, or one returning null, falls through to the handler's own directory, so the
// caller gets a usable reference in every case.
CDirectory& CDBImpExpHandler::GetSettings()
{
    if (m_pSettings)
        return *m_pSettings;
    if (InstalledSettings())
        if (CDirectory* p = InstalledSettings()())
            return *p;
    return m_OwnSettings;
}

// The file name is ignored. IMPEXP_NOTHING means the user backed out, IMPEXP_FAILED that a step
// failed or gave no data.
int32_t CDBImpExpHandler::DoImportFile(const std::string&, CImportInterface* pTarget)
{
    if (!VCHECK(pTarget != nullptr, "CDBImpExpHandler::DoImportFile-1"))
        return IMPEXP_FAILED;
    IVeltDBClient* client = m_pClient ? m_pClient : VeltDBClientFactory::create();
    client->SetPrompt(m_pPrompt ? m_pPrompt : InstalledPrompt());
    CDirectory& dir = GetSettings();
    dir.CreateDirectory(kDBSettingsDir);
    std::string stored;
    if (!dir.GetDirItemStr(kDBSettingsDir, kDBSettingsField, stored))
        stored.clear();

    // The stored text is the user file's, which another member may have written: one that names a
    // library or a file is refused as if there were none; one this account did not make here is
    // not offered, and the dialog takes the connection, as after No.
    const CConnectionRecord record(m_sRecordFolder);
    SStoredConnection judged;
    bool bNotOwn = false;
    if (!stored.empty()) {
        judged = CheckStoredConnection(stored, ListDrivers());
        if (!judged.bUsable) {
            Box(StoredConnectionRefusal(judged).c_str(), plat::MB_OK | plat::MB_ICONWARNING);
            stored.clear();
        } else if (!record.Holds(stored)) {
            Box(StoredConnectionNotOwn(judged).c_str(), plat::MB_OK | plat::MB_ICONWARNING);
            bNotOwn = true;
        }
    }

    int32_t rc;
    if (!stored.empty()) {
        // Starting from No lets a connection not made here skip the question and still reach
        // Connect with an empty string.
        int ans = plat::IDNO;
        if (!bNotOwn) {
            const std::string question =
                "Warning: You have established a database connection before. Do you want "
                "to re-establish the same connection?\n\n" +
                judged.sDescription;
            ans = Box(question.c_str(), plat::MB_YESNOCANCEL | plat::MB_ICONWARNING);
            if (ans == plat::IDCANCEL)
                return IMPEXP_NOTHING;
        }
        std::string connection;
        if (ans == plat::IDYES) {
            // Judged again after the question: a driver's path must still lead to the file named.
            const SStoredConnection now = CheckStoredConnectionAgain(judged, ListDrivers());
            if (now.bUsable)
                connection = now.sConnection;
            else
                Box(StoredConnectionRefusal(now).c_str(), plat::MB_OK | plat::MB_ICONWARNING);
        }
        rc = client->Connect(connection);
        if (rc == DBC_CONNECT_FAILED)
            Box("Error in establishing a connection", plat::MB_OK | plat::MB_ICONINFORMATION);
    } else {
        rc = client->Connect(std::string());
        if (rc == DBC_CONNECT_FAILED)
            Box("Error in establishing in connection", plat::MB_OK | plat::MB_ICONINFORMATION);
    }
    // Only 0 counts as connected; codes other than DBC_CONNECT_FAILED end here without a box.
    if (rc != 0)
        return IMPEXP_FAILED;
    // Read back from the client, because the connection in use may not be the text passed to
    // Connect.
    std::string inUse;
    client->GetConnectionString(inUse);
    rc = client->RunQuery();
    if (rc != 0) {
        const char* text = rc == DBC_OPEN_FAILED    ? "Error in opening Database"
                           : rc == DBC_QUERY_FAILED ? "Error executing the query"
                           : rc == DBC_OUT_OF_RANGE ? "Row or Columns specifed is out of Range"
                                                    : nullptr;
        if (rc == DBC_CANCELLED)
            return IMPEXP_NOTHING;
        if (text)
            Box(text, plat::MB_OK);
        return IMPEXP_FAILED;
    }
    // The connection is remembered without any password in it, and recorded as this account's.
    const std::string kept = StripPassword(inUse);
    dir.SetDirItemStr(kDBSettingsDir, kDBSettingsField, kept);
    if (std::string why; !record.Add(kept, &why)) {
        const std::string text =
            "The connection is used, but it cannot be recorded as made from this account: " + why +
            ".\nThe next database import does not offer it again.";
        Box(text.c_str(), plat::MB_OK | plat::MB_ICONWARNING);
    }

    int32_t R = 0, C = 0;
    client->GetNumRows(R);
    client->GetNumCols(C);
    if (R <= 0 || C <= 0) {
        InformationMsg("The query gave no data: nothing was imported.");
        return IMPEXP_FAILED;
    }
    // Bounds are inclusive and count from 0, rows before columns: with R = 3 and C = 2 the data
    // are rows 0 to 2 and columns 0 to 1, the variable names row 0 of both columns.
    const CCellRange data(0, R - 1, 0, C - 1), varNames(0, 0, 0, C - 1), samNames(0, R - 1, 0, 0);
    // Asked before InitImport, which already clears target cells; a refusal here leaves them as
    // they were.
    if (!pTarget->CanImport(data, varNames, samNames))
        return IMPEXP_FAILED;
    pTarget->InitImport();
    // Each return below releases the guard before calling ExitImport itself, so it acts only when
    // the scope is left another way, such as by an exception.
    CImportGuard guard(pTarget);
    // Names and cells share PutText and both use row 0; the focus tells them apart, so it must
    // change before the first cell.
    pTarget->m_nFocus = FOCUS_VARNAMES;
    std::vector<std::string> names;
    client->GetColumnNames(names);
    for (int32_t i = 0; i < C; ++i)
        pTarget->PutText(0, i, size_t(i) < names.size() ? names[size_t(i)].c_str() : "");
    pTarget->m_nFocus = FOCUS_DATA;
    // The question at the first failing cell covers the cells failing the same way; any other
    // failing cell is counted and reported at the end.
    bool failed = false;
    // The failure code the user agreed to. It stays 0 when no question was put, and as failing
    // codes are non-zero, every failing cell is then counted.
    int32_t nAsked = 0;
    int64_t nUnannounced = 0;
    std::string text;
    for (int32_t r = 0; r < R; ++r)
        for (int32_t c = 0; c < C; ++c) {
            // The client counts rows from 1 but columns from 0, while the target counts both from
            // 0.
            const int32_t v = client->GetValue(r + 1, c, text);
            if (v == 0) {
                double d = 0;
                if (text.empty())
                    pTarget->PutBlank(r, c);
                else if (IsNumber(text, &d))
                    pTarget->PutValue(r, c, double(float(d)));
                else
                    pTarget->PutText(r, c, text.c_str());
                continue;
            }
            if (!failed) {
                if (v == DBC_CONNECT_FAILED) {
                    Box("Error in opening Database(Time out)", plat::MB_OK);
                    guard.Release();
                    pTarget->ExitImport();
                    return IMPEXP_FAILED;
                }
                const char* q =
                    v == DBC_OUT_OF_BOUNDS
                        ? "Data imported is out of bound, All the values will be replaced with missing.\n"
                          "Do you want to continue import?"
                    : v == DBC_NULL ? "Data imported is null. All the null values will be replaced with "
                                      "missing.\nDo you want to continue import?"
                                    : nullptr;
                if (q) {
                    if (Box(q, plat::MB_YESNO | plat::MB_ICONINFORMATION) != plat::IDYES) {
                        guard.Release();
                        pTarget->ExitImport();
                        return IMPEXP_NOTHING;
                    }
                    nAsked = v;
                }
                failed = true;
            }
            // If the user accepted DBC_NULL, later null cells pass uncounted, while a
            // DBC_OUT_OF_BOUNDS cell adds one to the closing report.
            if (v != nAsked)
                ++nUnannounced;
            pTarget->PutBlank(r, c);
        }
    guard.Release();
    pTarget->ExitImport();
    if (nUnannounced == 1)
        InformationMsg("1 cell of the result could not be read; it was imported as a missing value.");
    else if (nUnannounced > 1)
        InformationMsg("%lld cells of the result could not be read; they were imported as missing values.",
                       static_cast<long long>(nUnannounced));
    return IMPEXP_OK;
}

std::unique_ptr<CImpExpHandler> NewDBHandler()
{
    return std::make_unique<CDBImpExpHandler>();
}
