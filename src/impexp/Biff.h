#pragma once
// Spreadsheet clipboard formats: BIFF worksheet streams ("Biff", "Biff3", "Biff4"; versions 2, 3,
// 4, 5, 7 and 8 are read, 2, 3 and 4 written) and the XlTable table format (read and written).
//
// Reading a BIFF stream: the records are read in order from the first BOF. A workbook stream
// (globals first) has its shared-string table read (SST with its CONTINUE records) and the first
// worksheet after it imported. The cell block starts at the first row and column of the
// DIMENSIONS record (empty top-left cells have no record of their own), or at the first cell when
// no DIMENSIONS comes first; cells above or left of it are skipped. Embedded chart substreams are
// skipped. Every record is checked against a minimum body length for its kind and against the
// bytes left; a damaged stream gives a file exception with cause 3004 (or end of file), a
// password-protected one cause 3005. Texts of versions 2 to 7 are 8-bit Windows-1252, those of
// version 8 UTF-16 or 8-bit by their option byte. A LABELSST index past the table gives a blank.
//
// Writing: BOF, CODEPAGE (1252), DIMENSIONS, one record per cell in call order, EOF; texts in
// Windows-1252, cut to 255 bytes. At most 65535 rows (3007) and 255 columns (3006).

#include "impexp/ImpExpHandler.h"
#include "impexp/WorksheetImport.h"

#include <cstdint>
#include <string>
#include <vector>

/// The value of an RK number: a 30-bit integer (bit 1) or the high half of a double, divided by
/// 100 when bit 0 is set.
double DecodeRK(uint32_t rk);

class CBiffImpExpHandler : public CImpExpHandler {
public:
    CBiffImpExpHandler();
    /// "Biff4", then "Biff3", then "Biff".
    bool CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat) override;
    void InsertClipboardFormats(COleDataSource* pSource) override;
    /// Columns and rows of the DIMENSIONS record of the (first) worksheet.
    bool GetClipboardSize(plat::CFile* pFile, CSize* pSize) override;
    int32_t GetClipboardOrientation(plat::CFile*) override { return 0; }
    /// "Biff" version 2, "Biff3" 3, "Biff4" 4, a file export version 2; another format null
    /// ("AlpFormatEtc != NULL" when a clipboard request names none).
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod,
                                                         const FORMATETC* pFormatEtc) override;
    /// A cell range of a spreadsheet file through the database service (ImportWorkbookFile): 0,
    /// 3000 cancelled, 3001 refused or failed, 3005 protected by a password.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    /// The cells of the stream into the target; 0. A stream that is not BIFF shows "The data is
    /// using an unknown format or has been corrupted." and puts nothing (0).
    int32_t DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget) override;
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override;
    const char* GetClassName() const override { return "CBiffImpExpHandler"; }

    /// The shared strings of the last import.
    const std::vector<std::string>& GetSharedStrings() const { return m_asSST; }
    /// The sheet row and column of the last import's first cell (row and column 0 of the target).
    int64_t GetLastOriginRow() const { return m_nOriginRow; }
    int64_t GetLastOriginCol() const { return m_nOriginCol; }
    /// The dialog's stand-in for file imports (not owned; null restores the direct chooser).
    /// The handler's own chooser (null: the installed one, else the direct one).
    void SetWorksheetChooser(CWorksheetChooser* p) { m_pChooser = p; }
    CDirectWorksheetChooser& DirectChooser() { return m_Direct; }

private:
    std::vector<std::string> m_asSST;
    int64_t m_nOriginRow = 0, m_nOriginCol = 0;
    CDirectWorksheetChooser m_Direct;
    CWorksheetChooser* m_pChooser = nullptr;
    CLIPFORMAT m_cfBiff, m_cfBiff3, m_cfBiff4;
};

/// Installs the chooser every workbook handler without one of its own asks (the window layer's
/// "Import Worksheet"; not owned; null: the direct chooser).
void SetInstalledWorksheetChooser(CWorksheetChooser* p);

class CBiffExpInterface : public CExportInterface {
public:
    CBiffExpInterface(int32_t nMethod, const char* sName, int32_t nVersion);
    /// 3007 for rows outside 1..65535, 3006 for columns outside 1..255 (no records are written).
    int32_t InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows, int32_t nCols,
                       int32_t nKind) override;
    void ExitExport() override;
    void PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    void PutText(int32_t nRow, int32_t nCol, const char* sText) override;
    void PutMissing(int32_t nRow, int32_t nCol) override;
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t, const CName&) override {}
    void PutSamName(int32_t, const CName&) override {}
    void PutInstrumentInfo(const CInstrumentInfo&) override {}
    void PutSets(const CSetList&) override {}
    int32_t GetVersion() const { return m_nVersion; }

private:
    bool CellOk(int32_t nRow, int32_t nCol, const char* sTag) const;
    void Record(uint16_t id, const std::string& body);
    int32_t m_nVersion;
};

class CXlTableImpExpHandler : public CImpExpHandler {
public:
    CXlTableImpExpHandler();
    bool CanPaste(const COleDataObject* pData, CLIPFORMAT* pFormat) override;
    void InsertClipboardFormats(COleDataSource* pSource) override;
    /// Reads the table record: columns and rows.
    bool GetClipboardSize(plat::CFile* pFile, CSize* pSize) override;
    int32_t GetClipboardOrientation(plat::CFile*) override { return 0; }
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod,
                                                         const FORMATETC* pFormatEtc) override;
    int32_t DoImportFile(const std::string&, CImportInterface*) override;
    /// The cells row by row into the target; 3001 when the data do not start with a table record.
    int32_t DoImportClipboard(plat::CFile* pFile, CImportInterface* pTarget) override;
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override;
    const char* GetClassName() const override { return "CXlTableImpExpHandler"; }

private:
    CLIPFORMAT m_cfXlTable;
};

class CXlTableExpInterface : public CExportInterface {
public:
    CXlTableExpInterface(int32_t nMethod, const char* sName) : CExportInterface(nMethod, sName) {}
    /// 3007 for more than 65535 rows, 3006 for more than 65535 columns.
    int32_t InitExport(plat::CFile* ApFile, const char* sSourceID, int32_t nRows, int32_t nCols,
                       int32_t nKind) override;
    void ExitExport() override;
    /// Numbers are collected, up to 64 in one float record.
    void PutValue(int32_t nRow, int32_t nCol, double dValue) override;
    void PutText(int32_t nRow, int32_t nCol, const char* sText) override;
    void PutMissing(int32_t nRow, int32_t nCol) override;
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t, const CName&) override {}
    void PutSamName(int32_t, const CName&) override {}
    void PutInstrumentInfo(const CInstrumentInfo&) override {}
    void PutSets(const CSetList&) override {}

private:
    void Flush();
    std::vector<double> m_adVals;
};
