#pragma once
// The exchange-format handler base, the result codes and their texts, the four handler tables
// (paste, copy, export, import) and the routines every format shares: the search for a handler
// that can read clipboard data and the walk of a table by a sample set and a variable set.
//
// Handlers are created once at start-up (CreateImpExpHandlers) and destroyed at exit
// (DestroyImpExpHandlers). Positions in the import and export tables are fixed: the file-type
// filters of the file dialogs store them. A format that has no handler of its own yet holds a
// CPlaceholderHandler with the table's name and filter, both flags 0; its operations report
// "Not implemented" and return 3001. A later format takes its position with SetHandlerFactory
// before CreateImpExpHandlers runs.

#include "impexp/Clipboard.h"
#include "impexp/ExportInterface.h"
#include "impexp/ImportInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRawData;
class CFloatArray;
class CScopeInfo;

// --- result codes of DoImportFile, DoImportClipboard and DoExportFile -------------------------
/// Success.
inline constexpr int32_t IMPEXP_OK = 0;
/// Nothing done: the user cancelled, or the file offered nothing; the command offers its choice
/// again without a message.
inline constexpr int32_t IMPEXP_NOTHING = 3000;
/// Failed after the handler told the user (or the user declined); the command shows nothing more.
inline constexpr int32_t IMPEXP_FAILED = 3001;
inline constexpr int32_t IMPEXP_GENERAL = 3002;  ///< "A general, unspecified error occured"
inline constexpr int32_t IMPEXP_EOF = 3003;      ///< "The end of file was reached"
inline constexpr int32_t IMPEXP_CORRUPT = 3004;  ///< "The file data has been corrupted"
inline constexpr int32_t IMPEXP_PASSWORD = 3005; ///< "The file data is protected by a password"
inline constexpr int32_t IMPEXP_TOO_WIDE = 3006; ///< "The horizontal range of data is too big"
inline constexpr int32_t IMPEXP_TOO_HIGH = 3007; ///< "The vertical range of data is too big"
inline constexpr int32_t IMPEXP_FILE_IO = 3008;  ///< "The file could not be written or read"
/// Clipboard data that are not in the editor's own format (wrong magic number).
inline constexpr int32_t IMPEXP_NOT_EDITOR_DATA = 3009;
/// A file that is not in any supported form or version of its format.
inline constexpr int32_t IMPEXP_UNSUPPORTED_FORM = 3010;
/// Spectra of one file or file list that cover different X ranges and may not be merged.
inline constexpr int32_t IMPEXP_XRANGE_MISMATCH = 3011;
/// A text that cannot be written in the chosen delimited form (it holds the separator or a line
/// end and no qualifier is set).
inline constexpr int32_t IMPEXP_TEXT_NOT_WRITABLE = 3012;

/// The text of a result code, also stored in `sText`: the codes above, the compound-storage
/// codes 0x8003xxxx, and for any other code the text of the file-exception cause of that number.
const char* GetImpExpErrorText(int32_t nCode, std::string& sText);

/// The code that stands for a caught exception in a handler's result: a file exception's cause
/// (CExtFileException included), an archive exception's "end of file" as 3003 and its other
/// causes as 3004, anything else 3002.
int32_t ImpExpCodeFromException(const std::exception& e);

/// The order in which a view shows a table: data row (column) numbers from 1 for screen rows
/// (columns) 1, 2, ... An empty map is the stored order. With bPointNames the exported sample
/// names are the point names held in the sample records.
struct SExportView {
    std::vector<int32_t> rowMap;
    std::vector<int32_t> colMap;
    bool bPointNames = false;
};

class CImpExpHandler {
public:
    CImpExpHandler() = default;
    virtual ~CImpExpHandler() = default;
    CImpExpHandler(const CImpExpHandler&) = delete;
    CImpExpHandler& operator=(const CImpExpHandler&) = delete;

    /// True when the data object holds this handler's format; the format to read is stored
    /// through pFormat.
    virtual bool CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat) = 0;
    /// Offers this handler's formats on a data source about to go on the clipboard.
    virtual void InsertClipboardFormats(COleDataSource* pSource) = 0;
    /// Reads the columns (cx) and rows (cy) of the clipboard table; false when it cannot.
    virtual bool GetClipboardSize(plat::CFile* pFile, CSize* pSize) = 0;
    /// 0 none, 1 whole columns (variables), 2 whole rows (samples).
    virtual int32_t GetClipboardOrientation(plat::CFile* pFile) = 0;
    /// A new writer for a file export (emFileExport, no format) or for the rendering of a
    /// clipboard format (emClipboardExport); null when the handler does not write that format.
    virtual std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod,
                                                                 const FORMATETC* pFormatEtc) = 0;
    virtual int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) = 0;
    virtual int32_t DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget) = 0;
    /// Before a paste of data this handler was found for (the file at the data's start, *pSize
    /// from GetClipboardSize): may offer the format's options and give the size the paste will
    /// then fill. False when the user cancelled. The base does nothing and returns true.
    virtual bool ChoosePasteOptions(plat::CFile* pFile, CSize* pSize)
    {
        (void)pFile;
        (void)pSize;
        return true;
    }
    /// Called on a drop once the handler is found and has sized the data (*pSize), before the target checks
    /// or inserts anything: false when the user cancelled (nothing is changed and the drop ends); the size
    /// the drop fills after what the user answered in *pSize. The file is at its start and is left there.
    virtual bool PrepareDrop(plat::CFile* pFile, CSize* pSize)
    {
        (void)pFile;
        (void)pSize;
        return true;
    }
    /// Exports a table through the writer (from GetExportInterface); the handler chooses the sets.
    virtual int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) = 0;

    /// The class the handler stands for ("CAsciiImpExpHandler" ...).
    virtual const char* GetClassName() const = 0;

    /// Passes names, properties and values of the cross of a sample set and a variable set (data
    /// numbers from 1) to a writer: for each taken column k PutVarProps(k) and PutVarName(k); then
    /// for each taken row i PutSamProps(i), PutSamName(i) and per column j PutValue(i, j) (plain
    /// variables, missing values as the marker) or PutLevelledValue(i, j) (levelled variables).
    /// Names and values come from the same data row. Rows and columns are taken in the view's
    /// order (stored order without a view). Does not call InitExport or ExitExport. Checks
    /// "CImpExpHandler::ExportCrossSet-2" (both sets non-empty) and "-3" (members inside the table).
    static void ExportCrossSet(const CRawData& doc, const CSet& sams, const CSet& vars,
                               CExportInterface* pSink, const SExportView* pView = nullptr);
    /// As ExportCrossSet, with the values column after column: the names and properties of every
    /// column, then of every row (PutSamProps, PutSamName), then per column j the cells of the
    /// taken rows through PutColumnRun (a row without properties is left out of the runs). For
    /// writers that place each value by its row and column.
    static void ExportCrossSetByColumn(const CRawData& doc, const CSet& sams, const CSet& vars,
                                       CExportInterface* pSink);
    /// The values of that cross as a float matrix (rows samples, columns variables); a continuous
    /// levelled variable gives its levels' numbers, a category variable its level codes. Checks
    /// "CImpExpHandler::CreateExportSource-1" (non-empty sets) and "-2" (members inside); null after
    /// a continued report.
    static std::unique_ptr<CFloatArray> CreateExportSource(const CRawData& doc, const CSet& sams,
                                                           const CSet& vars);

    std::string m_sHandlerName;
    std::string m_sImportFilter;
    int32_t m_nImport = 0;
    std::string m_sExportFilter;
    int32_t m_nExport = 0;
    /// Filled by an import that proposes the new document's title; emptied at its start.
    std::string m_sProposedDocTitle;
    /// The scope an interactive export offers its sets through (the editor document's, set by the
    /// export command for the time of DoExportFile; not owned). Null: a scope over the exported
    /// table alone.
    CScopeInfo* m_pExportScope = nullptr;

    /// The display name: the import filter's text before the first bar (else the export filter's).
    std::string GetDisplayName() const;
};

/// A handler of files alone: the clipboard members report that they are not implemented, as
/// "<class>::<member><end>" (the class from GetClassName unless `sTagClass` names one for a whole
/// family, `sTagEnd` the ending of its checks, "" or "-1"). A handler that only imports takes
/// CFileImportHandler, whose export members report so too.
class CFileImpExpHandler : public CImpExpHandler {
public:
    bool CanPaste(const COleDataObject*, CLIPFORMAT*) override;
    void InsertClipboardFormats(COleDataSource*) override;
    bool GetClipboardSize(plat::CFile*, CSize*) override;
    int32_t GetClipboardOrientation(plat::CFile*) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override;

protected:
    explicit CFileImpExpHandler(const char* sTagEnd = "", const char* sTagClass = nullptr)
        : m_sTagEnd(sTagEnd), m_sTagClass(sTagClass)
    {}
    /// Reports that `sMember` is not implemented.
    void NotImplemented(const char* sMember) const;

private:
    const char* m_sTagEnd;
    const char* m_sTagClass;
};

class CFileImportHandler : public CFileImpExpHandler {
public:
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t, const FORMATETC*) override;
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override;

protected:
    using CFileImpExpHandler::CFileImpExpHandler;
};

/// The position of a format that has no handler yet: the table's name and filter, both flags 0.
class CPlaceholderHandler : public CImpExpHandler {
public:
    CPlaceholderHandler(const char* sClassName, const char* sName, const char* sImportFilter);
    bool CanPaste(const COleDataObject*, CLIPFORMAT*) override { return false; }
    void InsertClipboardFormats(COleDataSource*) override {}
    bool GetClipboardSize(plat::CFile*, CSize*) override { return false; }
    int32_t GetClipboardOrientation(plat::CFile*) override { return 0; }
    /// "Not implemented", null.
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t, const FORMATETC*) override;
    /// "Not implemented", 3001.
    int32_t DoImportFile(const std::string&, CImportInterface*) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override;
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override;
    const char* GetClassName() const override { return m_sClassName.c_str(); }

private:
    std::string m_sClassName;
};

/// Reports "Not implemented" for an operation a handler does not support.
void ReportNotImplemented(const char* sTag);

// --- the handler tables ---------------------------------------------------------------------------
inline constexpr int NUM_IMPORTHANDLERS = 36;
inline constexpr int NUM_EXPORTHANDLERS = 6;
inline constexpr int NUM_CLIPHANDLERS = 4;

/// Null-terminated tables; filled by CreateImpExpHandlers, emptied by DestroyImpExpHandlers.
extern CImpExpHandler* g_apPasteHandlers[NUM_CLIPHANDLERS + 1];
extern CImpExpHandler* g_apCopyHandlers[NUM_CLIPHANDLERS + 1];
extern CImpExpHandler* g_apExportHandlers[NUM_EXPORTHANDLERS + 1];
extern CImpExpHandler* g_apImportHandlers[NUM_IMPORTHANDLERS + 1];

enum class EHandlerTable { Paste, Copy, Export, Import };
using ImpExpHandlerFactory = std::function<std::unique_ptr<CImpExpHandler>()>;
/// Makes `factory` create the handler at a position of a table (instead of the built-in handler
/// or placeholder) from the next CreateImpExpHandlers on; an empty factory restores the built-in
/// one. A position outside the table reports "SetHandlerFactory-1".
void SetHandlerFactory(EHandlerTable table, int nPosition, ImpExpHandlerFactory factory);

/// Fills the four tables: import positions 0 to 31, then 33, 32, 34, 35; then the export, copy
/// and paste tables, one object per entry. When a handler cannot be created, everything created
/// is destroyed again and the exception passes on: start-up fails rather than run with a table
/// whose walk ends early. Tables already filled are destroyed first.
void CreateImpExpHandlers();
/// Deletes every handler of the import, export, copy and paste tables and clears the entries.
void DestroyImpExpHandlers();

/// Looks, from the entry after `*pnCursor` (start with -1), for the next handler of the table
/// whose CanPaste accepts the data and whose GetClipboardSize gives cx > 0 and cy > 0. On success
/// `*pnCursor` is its index, `*ppFile` its data (positioned where the size was read from) and
/// `*pSize` the size; calling again from there tries only the handlers after it. False with the
/// cursor on the terminating null (and no file) when none can; an exception of a handler also
/// ends the search with false.
bool FindClipboardHandler(const COleDataObject* pData, CImpExpHandler* const* apTable, int* pnCursor,
                          std::unique_ptr<plat::CFile>* ppFile, CSize* pSize);
