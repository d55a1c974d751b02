#pragma once
// Spreadsheet files imported by cell range through the database service: the range texts
// ("B2:D10"), the number test of the cell texts, the "Import Worksheet" dialog's model (sheet
// list, default ranges from the two name check boxes, the checks of OK) and the chooser that
// stands for the dialog.
//
// Range texts are parsed strictly: column letters (as many as the last column a sheet can have
// needs) and a row from 1 on each side of one colon, nothing before or after, not reversed. Queries are
// rebuilt from the parsed numbers, so no text of the user reaches the service. Files that are raw BIFF 2 to 4
// streams (which the service does not open) are read through the BIFF stream reader behind the same service
// interface.

#include "impexp/CellRange.h"
#include "platform/dbservice/VeltDBService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CImportInterface;

/// Parses a range text into 0-based rows and columns (sheets 0..0, not empty); false, with the
/// range marked invalid (last sheet one below the first), when the text is not a range.
bool ParseRange(CCellRange* pRange, const char* sText);
/// "B2:D10" for a non-empty range, "" for an empty one.
std::string RangeToText(const CCellRange& range);
/// True when the whole text (blanks around it allowed) is a finite decimal number, read without
/// regard to the locale; the value goes to *pValue. "12abc", "nan", "inf" and "" are not numbers.
bool IsNumber(const std::string& sText, double* pValue = nullptr);

/// The service for a workbook file: the BIFF stream reader for a raw BIFF 2-4 file, otherwise the
/// database service with the workbook's connection text.
std::unique_ptr<VeltDBServiceNs::IVeltDBService> CreateWorkbookService(const std::string& sFileName);
/// The connection text naming the workbook (no password is ever part of it).
std::string WorkbookConnectionText(const std::string& sFileName);
/// "select * from [<sheet>]" or, with a range, "select * from [<sheet><A1:B2>]".
std::string WorkbookQuery(const std::string& sSheet, const CCellRange* pRange);

/// The "Import Worksheet" dialog without its window: what it shows and what OK checks.
/// A named range of a workbook: its name, the sheet it lies on (an index into the model's
/// sheets) and its cells.
struct SNamedSheetRange {
    std::string sName;
    int32_t nSheet = 0;
    CCellRange range;
};

class CImportWorksheetModel {
public:
    CImportWorksheetModel(const std::string& sFileName, CImportInterface* pTarget)
        : m_sFileName(sFileName), m_pTarget(pTarget)
    {}

    /// Creates and opens the service, lists the worksheets (names ending in "$", quotes
    /// removed) and selects the first one that can be read; the sheets before it that cannot
    /// are named in a warning. Service failures pass on (CDBServiceError), also that of the first
    /// sheet when no sheet can be read.
    void Initialize();
    /// Without the service: the sheets of a workbook read otherwise, with their used rows and
    /// columns counted from A1; selects the first one.
    void InitializeFromSheets(const std::vector<std::string>& names,
                              const std::vector<std::pair<int32_t, int32_t>>& sizes);
    /// Selects a worksheet by index and sets the default ranges from the check boxes over its used
    /// area (no named range chosen).
    void SelectSheet(int32_t nIndex);
    /// The workbook's named ranges that lie on one listed sheet (others are left out).
    void SetNamedRanges(const std::vector<SNamedSheetRange>& ranges);
    const std::vector<SNamedSheetRange>& GetNamedRanges() const { return m_Named; }
    /// Chooses named range n: its sheet, and the default ranges over its cells as the check
    /// boxes say (the first column and row as names); -1 goes back to the sheet's used area.
    void SelectNamedRange(int32_t n);
    int32_t GetNamedRangeIndex() const { return m_nNamed; }
    /// Sets the two check boxes and the default ranges again.
    void SetNameFlags(bool bSamNames, bool bVarNames);
    /// Replaces an edit's text (what typing does); the range is parsed as the edit would.
    void SetDataText(const std::string& s) { m_sDataText = s; }
    void SetVarNamesText(const std::string& s) { m_sVarText = s; }
    void SetSamNamesText(const std::string& s) { m_sSamText = s; }
    /// The checks of OK: invalid texts give "Invalid data range", "Invalid sample names range" or
    /// "Invalid variable names range"; a data range that makes a table far larger than the file
    /// (ConfirmTableSize) is asked about; then the target's CanImport. False keeps the dialog open.
    bool OnOK();
    /// True unless the data range has more than kFreeTableCells cells and more than
    /// kCellsPerFileByte for each byte of the file, and the user answers No to the question
    /// (warning, Yes and No, No the default).
    bool ConfirmTableSize() const;
    static constexpr int64_t kFreeTableCells = int64_t(1) << 20;
    static constexpr int64_t kCellsPerFileByte = 16;

    const std::vector<std::string>& GetSheets() const { return m_asSheets; }
    int32_t GetSheetIndex() const { return m_nSheet; }
    const std::string& GetSheetName() const;
    bool GetSamNamesFlag() const { return m_bSamNames; }
    bool GetVarNamesFlag() const { return m_bVarNames; }
    const std::string& GetDataText() const { return m_sDataText; }
    const std::string& GetVarNamesText() const { return m_sVarText; }
    const std::string& GetSamNamesText() const { return m_sSamText; }
    int32_t GetSheetRows() const { return m_nRows; }
    int32_t GetSheetCols() const { return m_nCols; }
    /// The ranges OK accepted.
    const CCellRange& GetDataRange() const { return m_Data; }
    const CCellRange& GetVarNamesRange() const { return m_VarNames; }
    const CCellRange& GetSamNamesRange() const { return m_SamNames; }
    /// The service (owned by the model until the import takes it).
    std::unique_ptr<VeltDBServiceNs::IVeltDBService> TakeService() { return std::move(m_pService); }
    VeltDBServiceNs::IVeltDBService* GetService() { return m_pService.get(); }

private:
    void DefaultRanges();

    std::string m_sFileName;
    CImportInterface* m_pTarget;
    std::unique_ptr<VeltDBServiceNs::IVeltDBService> m_pService;
    std::vector<std::string> m_asSheets;
    std::vector<std::pair<int32_t, int32_t>> m_SheetSizes; ///< rows and columns, without a service
    int32_t m_nSheet = -1;
    std::vector<SNamedSheetRange> m_Named;
    int32_t m_nNamed = -1;
    bool m_bSamNames = true;
    bool m_bVarNames = true;
    int32_t m_nRows = 0, m_nCols = 0;
    std::string m_sDataText, m_sVarText, m_sSamText;
    CCellRange m_Data, m_VarNames, m_SamNames;
};

/// Stands for the "Import Worksheet" dialog: sets what the user would, then OK (true) or Cancel
/// (false).
class CWorksheetChooser {
public:
    virtual ~CWorksheetChooser() = default;
    virtual bool ChooseRanges(CImportWorksheetModel& dlg) = 0;
};

/// Without a dialog: the sheet named here (the first when empty), the two check boxes, the range
/// texts given here (the defaults when not set), then OK; a refused OK cancels.
class CDirectWorksheetChooser : public CWorksheetChooser {
public:
    bool ChooseRanges(CImportWorksheetModel& dlg) override;
    std::string m_sSheet;
    bool m_bSamNames = true;
    bool m_bVarNames = true;
    bool m_bSetData = false, m_bSetVarNames = false, m_bSetSamNames = false;
    std::string m_sData, m_sVarNames, m_sSamNames;
    bool m_bAnswer = true;
};

/// The import of a workbook file into the target: 0 imported, 3000 cancelled, 3001 refused or
/// failed after a message, 3005 a workbook protected by a password.
int32_t ImportWorkbookFile(const std::string& sFileName, CImportInterface* pTarget,
                           CWorksheetChooser& chooser);
