#pragma once
// Database import: the database client connects (with the remembered connection or a new one),
// runs the user's query and hands the result back cell by cell; the column names become the
// variable names, each cell a number, a text or a missing value. The last connection that led to
// a successful query is remembered per user, without any password, and recorded as this
// account's own (`impexp/ConnectionRecord.h`). A remembered connection is offered only where the
// record holds it, and is used only as CheckStoredConnection judges it, judged again after the
// question (`impexp/StoredConnection.h`); one that the record does not hold is named in a box and
// the connection dialog opens.

#include "impexp/ImpExpHandler.h"
#include "platform/dbclient/VeltDBClient.h"
#include "store/Directory.h"

#include <functional>

/// Where the connection is remembered, and its field.
inline constexpr const char* kDBSettingsDir = "DIALOG\\IMPORT_DATABASE";
inline constexpr const char* kDBSettingsField = "connectionString";

class CDBImpExpHandler : public CFileImpExpHandler {
public:
    CDBImpExpHandler();
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t, const FORMATETC*) override;
    /// 0 imported, 3000 cancelled, 3001 failed after a message or refused by the target. The file
    /// name is not used.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override { return 0; }
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override { return 0; }
    const char* GetClassName() const override { return "CDBImpExpHandler"; }

    /// Where the last connection is kept (not owned; null: the installed settings, else the
    /// handler's own, for this run).
    void SetSettings(CDirectory* p) { m_pSettings = p; }
    /// The settings in use.
    CDirectory& GetSettings();
    /// The client (not owned; null: the library's ODBC client).
    void SetClient(VeltDBClientNs::IVeltDBClient* p) { m_pClient = p; }
    /// The prompt handed to the client for a new connection and the query (not owned; null: the
    /// installed one).
    void SetPrompt(VeltDBClientNs::IDBClientPrompt* p) { m_pPrompt = p; }
    /// The folder of the record of the account's own connections (empty: the account's own state
    /// folder).
    void SetRecordFolder(std::string s) { m_sRecordFolder = std::move(s); }

private:
    CDirectory m_OwnSettings;
    CDirectory* m_pSettings = nullptr;
    VeltDBClientNs::IVeltDBClient* m_pClient = nullptr;
    VeltDBClientNs::IDBClientPrompt* m_pPrompt = nullptr;
    std::string m_sRecordFolder;
};

/// Installs the prompt every database handler without one of its own hands to the client (the
/// window layer's connection and query dialogs; not owned; null: none).
void SetInstalledDBPrompt(VeltDBClientNs::IDBClientPrompt* p);
/// Installs where every database handler without settings of its own keeps the last connection:
/// the function gives the current user's context directory (null while there is none).
void SetInstalledDBSettings(std::function<CDirectory*()> settings);

std::unique_ptr<CImpExpHandler> NewDBHandler();
