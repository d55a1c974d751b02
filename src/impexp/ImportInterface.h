#pragma once
// The import target protocol: the one way every reader of an exchange format fills a data table.
//
// A reader describes the blocks of its source as cell ranges, asks the target whether they fit
// (CanImport), brackets the delivery with InitImport and ExitImport, and delivers values, texts,
// names, properties, sets and instrument parameters in the source's own row and column numbering
// (rows first, both from 0). The target decides where they land:
//
//   1. optionally Set3DModeDefaults, SetSourceID, SetSourceKind;
//   2. CanImport(data, variable names, sample names); on false the reader returns 3001;
//   3. InitImport;
//   4. optionally m_nFocus = FOCUS_VARNAMES (or FOCUS_SAMNAMES), the names as cell texts, then
//      m_nFocus = FOCUS_DATA;
//   5. cells, properties, names, sets and instrument parameters in any order;
//   6. ExitImport;
//   7. when anything throws after step 3 and m_bImportStarted is still set, ExitImport before the
//      exception goes on (CImportGuard does this).
//
// Put calls outside the target's bounds return false and are otherwise ignored; readers do not
// stop on false.

#include "impexp/CellRange.h"
#include "impexp/Clipboard.h"

#include <cstdint>
#include <memory>
#include <string>

class CVarProps;
class CSamProps;
class CName;
class CSet;
class CProgressIndicator;

/// Import modes.
inline constexpr int32_t IMPORT_FILE = 0, IMPORT_PASTE = 1, IMPORT_DROP = 2, IMPORT_DROP_VARNAMES = 3,
                         IMPORT_DROP_SAMNAMES = 4;
/// Focus values: which range the following Put calls address (also the refused-range codes).
inline constexpr int32_t FOCUS_VARNAMES = 1, FOCUS_SAMNAMES = 2, FOCUS_DATA = 3;
/// Source kinds: whole variables (columns) or whole samples (rows).
inline constexpr int32_t SOURCE_KIND_NONE = 0, SOURCE_KIND_VARS = 1, SOURCE_KIND_SAMS = 2;

class CImportInterface {
public:
    explicit CImportInterface(int32_t nImportMode);
    /// Removes a progress indicator that is still present.
    virtual ~CImportInterface();
    CImportInterface(const CImportInterface&) = delete;
    CImportInterface& operator=(const CImportInterface&) = delete;

    /// Validates the ranges against the target; tells the user why a source does not fit and
    /// returns false (setting m_nFailedRange), or stores the non-empty ranges and returns true.
    /// An empty range means the source has no such block.
    virtual bool CanImport(const CCellRange& data, const CCellRange& varNames,
                           const CCellRange& samNames) = 0;
    /// Marks the import started ("CImportInterface::InitImport-1"), sets the focus to 1 in mode 3
    /// and 2 in mode 4, and shows the progress indicator "Importing", "Pasting" or "Dropping" with
    /// one tick per data cell (at least 1; "CImportInterface::InitImport-3" when one exists).
    virtual void InitImport();
    /// Marks the import ended ("CImportInterface::ExitImport-1") and removes the indicator
    /// ("CImportInterface::ExitImport-2").
    virtual void ExitImport();

    /// One cell each with the focus on the data range (call TickProgress); with the focus on a
    /// name range the text (or the value as text) names the variable or sample of that cell.
    virtual bool PutValue(int32_t nRow, int32_t nCol, double dValue) = 0;
    /// A cell that is not a number. A null text counts as empty.
    virtual bool PutText(int32_t nRow, int32_t nCol, const char* sText) = 0;
    virtual bool PutBool(int32_t nRow, int32_t nCol, bool bValue) = 0;
    /// An empty cell (missing value).
    virtual bool PutBlank(int32_t nRow, int32_t nCol) = 0;
    /// n consecutive cells: along row nRow from column nCol, or (bColumn) down column nCol from
    /// row nRow. A NaN is an empty cell (PutBlank), any other value goes as PutValue: the same as
    /// those calls one by one, in that order.
    virtual void PutValueRun(int32_t nRow, int32_t nCol, bool bColumn, const double* pValues, int32_t n);
    /// nCols columns of nRows cells from (nRow, nCol), the values column after column: the same as
    /// PutValueRun down each column in turn.
    virtual void PutColumnRuns(int32_t nRow, int32_t nCol, const double* pValues, int32_t nRows,
                               int32_t nCols);
    /// Ready property and name objects for a data column or row (copied; no pointer is kept).
    virtual bool PutVarProps(int32_t nCol, const CVarProps& props) = 0;
    virtual bool PutSamProps(int32_t nRow, const CSamProps& props) = 0;
    virtual bool PutVarName(int32_t nCol, const CName& name) = 0;
    virtual bool PutSamName(int32_t nRow, const CName& name) = 0;
    /// n data cells that the source never wrote (they hold its format's fill value), delivered as
    /// blanks: a target that reports what became missing counts them (the default ignores them).
    virtual void CountUnwritten(int64_t n) { (void)n; }
    /// A set on the source's rows or columns (members from 1); the target renumbers and adds it.
    virtual void PutSetUpdate(const CSet& set) = 0;
    /// One instrument parameter: "name=value".
    virtual void PutInstrParam(const char* sInstrParam) = 0;

    /// Copies the text ("CImportInterface::SetSourceID-1" for null).
    void SetSourceID(const char* sID);
    const std::string& GetSourceID() const { return m_sSourceID; }
    void SetSourceKind(int32_t nKind) { m_nSourceKind = nKind; }
    int32_t GetSourceKind() const { return m_nSourceKind; }
    void SetKeepTargetProps(bool b) { m_bKeepTargetProps = b; }
    bool GetKeepTargetProps() const { return m_bKeepTargetProps; }
    /// Asks a target that creates a new table to offer the three-way layout.
    void SetResizeTarget() { m_bResizeTarget = true; }
    bool GetResizeTarget() const { return m_bResizeTarget; }
    /// Stores the three-way layout defaults; at most one secondary count may be non-zero
    /// ("CImportInterface::Set3DModeDefaults-1").
    void Set3DModeDefaults(int32_t nPriVars, int32_t AnNumSecVars, int32_t nPriSams, int32_t AnNumSecSams);
    bool Has3DModeDefaults() const { return m_b3DDefaults; }

    /// The range the focus selects; another focus reports "CImportInterface::FocusRange-1"
    /// ("-2" for the const form) and gives the data range.
    CCellRange& FocusRange();
    const CCellRange& FocusRange() const;

    /// The check of paste and drop: the block rows 0..cy-1, columns 0..cx-1 as the data range
    /// (modes 0 to 2), the variable-name range (mode 3) or the sample-name range (mode 4), the
    /// others empty; the result of CanImport. cx and cy must be above 0
    /// ("CImportInterface::CanImportClipboard-1"; false after a continued report).
    bool CanImportClipboard(CSize size);

    /// One progress tick when the focus is on the data range ("CImportInterface::TickProgress-1":
    /// a started import, "-2": an indicator).
    void TickProgress();
    /// The same as n calls of TickProgress.
    void TickProgress(int32_t n);

    int32_t GetImportMode() const { return m_nImportMode; }
    /// What became of the texts delivered to data cells in this import, known after ExitImport:
    /// how many were kept as category levels and how many replaced with missing values. False
    /// (the counts untouched) when the target does not keep count.
    virtual bool GetTextCellOutcome(int64_t& nAsLevels, int64_t& nAsMissing) const
    {
        (void)nAsLevels;
        (void)nAsMissing;
        return false;
    }
    const CProgressIndicator* GetProgressIndicator() const { return m_pProgressIndicator.get(); }

    CCellRange m_VarNamesRange;
    CCellRange m_SamNamesRange;
    CCellRange m_DataRange;
    const int32_t m_nImportMode;
    /// FOCUS_VARNAMES, FOCUS_SAMNAMES or FOCUS_DATA; readers set it directly.
    int32_t m_nFocus = FOCUS_DATA;
    /// Set by a refusing CanImport: the range it refused (FOCUS_*), 0 otherwise.
    int32_t m_nFailedRange = 0;
    bool m_bImportStarted = false;
    /// Set by a reader whose own box names the texts of data cells that became missing values
    /// (GetTextCellOutcome): the target's box about the values it could not keep leaves them out.
    bool m_bReaderNamesTexts = false;

protected:
    std::string m_sSourceID;
    int32_t m_nSourceKind = SOURCE_KIND_NONE;
    bool m_bKeepTargetProps = false;
    bool m_bResizeTarget = false;
    bool m_b3DDefaults = false;
    int32_t m_nNumPriVars = 0;
    int32_t m_nNumSecVars = 0;
    int32_t m_nNumPriSams = 0;
    int32_t m_nNumSecSams = 0;
    std::unique_ptr<CProgressIndicator> m_pProgressIndicator;
};

/// Ends a started import when a reader leaves its scope by an exception (or early): a reader
/// creates one after InitImport and calls Release after its own ExitImport.
class CImportGuard {
public:
    explicit CImportGuard(CImportInterface* p) : m_p(p) {}
    ~CImportGuard()
    {
        if (m_p && m_p->m_bImportStarted) {
            try {
                m_p->ExitImport();
            } catch (...) { // already leaving by an exception or an early return
            }
        }
    }
    CImportGuard(const CImportGuard&) = delete;
    CImportGuard& operator=(const CImportGuard&) = delete;
    void Release() { m_p = nullptr; }

private:
    CImportInterface* m_p;
};
