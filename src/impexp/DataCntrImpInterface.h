#pragma once
// The target side of the import protocol: where the cells, names, properties, sets and
// instrument parameters a reader delivers land in a data table. CDataCntrImpInterface holds the
// whole placement logic over twelve accessors of the target; CRawDataImpInterface is the target
// over a bare table object (CTableImportTarget over a new table of its own; the editor's target
// over a document lives with the editor).
//
// Non-numeric texts in numeric columns are collected per variable (CImpVarState, one sorted
// CCatLevelRef per distinct text, letter case ignored) and become category levels at ExitImport
// when the user chose so; otherwise they become missing values.
//
// Values that cannot be kept (out of single-precision range, NaN, invalid level numbers,
// mixture values outside the bounds, texts beyond the 20th level) become missing; ExitImport
// reports how many in one information box.
//
// InitImport clears the cells the data range will cover and keeps a copy of them; whatever else the
// import changes in the target (records, names, sets, a column whose numbers become levels) is kept
// as it was before its first change, and RestoreTarget puts it all back when the import fails. A
// table the import made itself is discarded by its maker when the import fails: of it nothing is
// kept (its cells all held the missing value).

#include "datatable/RawData.h"
#include "impexp/ImportInterface.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CMatrixInfo;
class CInstrumentInfo;
class CRawDesignData;

/// What the user does with non-numeric data arriving in a numeric column.
enum EImpVarAction : int32_t { ivsUndecided = 0, ivsReplaceWithMissing = 1, ivsInterpretAsNewLevels = 2 };

/// The answer of the "Importing Non-numeric Data" dialog.
struct SNonNumericAnswer {
    bool bNewLevels = true; ///< "new levels" (preselected) or "missing"
    bool bHandleAll = false;
};

/// The "Import 3-D" dialog: the range's size in, the four counts and the layout out.
struct SImport3DRequest {
    int64_t nRangeCols = 0;
    int64_t nRangeRows = 0;
    int32_t nPriVars = 0;
    int32_t nSecVars = 1;
    int32_t nPriSams = 0;
    int32_t nSecSams = 1;
    bool bOV2 = true; ///< layout OV² (secondary variables) or O²V (secondary samples)
    /// The source is three-way itself (its split given by the importer), read as the range's rows
    /// and columns.
    bool bThreeWaySource = false;
};

/// The dialogs the targets ask through; each returns plain values. Without an installed asker
/// the non-numeric question answers its preselection and "Import 3-D" its proposal.
struct SImportAskers {
    /// bCategory chooses the wording; bOfferNewLevels false offers only "missing".
    std::function<SNonNumericAnswer(bool bCategory, int32_t nVarNo, bool bOfferNewLevels)> nonNumeric;
    /// True on OK.
    std::function<bool(SImport3DRequest&)> import3D;
};
SImportAskers& ImportAskers();

/// One distinct level text and the 1-based target rows that received it.
class CCatLevelRef {
public:
    /// Checks "CCatLevelRef::CCatLevelRef-1" (text given).
    explicit CCatLevelRef(const char* AlpszLevel);
    std::string m_sLevel;
    std::vector<uint32_t> m_aRows;
    /// How many of the rows received the level as a text cell (the others held a number).
    int64_t m_nTexts = 0;
};

/// The non-numeric texts one target variable received, sorted by text (letter case ignored).
class CImpVarState {
public:
    /// Records a text for a row: joins the reference with the same text or inserts a new one in
    /// order; bText false for a number of the column made a level. Checks
    /// "CImpVarState::AddCatLevel-1" (text given) and "-2" (action new levels).
    void AddCatLevel(const char* AlpszLevel, uint32_t row, bool bText = true);
    int32_t m_iNonNumAction = ivsUndecided;
    std::vector<CCatLevelRef> m_lLevels;
};

class CDataCntrImpInterface : public CImportInterface {
public:
    /// nCompareMode: 0 write values, 1 old - new, 2 100 (old - new) / old. pStart: column (x) and
    /// row (y) from 0 receiving the first cell; null for (0, 0).
    CDataCntrImpInterface(int32_t nImportMode, const CSize* pStart, int32_t nCompareMode);
    ~CDataCntrImpInterface() override;

    /// The range checks every target runs first (texts to the user, m_nFailedRange).
    bool CanImport(const CCellRange& data, const CCellRange& varNames, const CCellRange& samNames) override;
    void InitImport() override;
    void ExitImport() override;
    bool PutValue(int32_t AnRow, int32_t AnCol, double dValue) override;
    bool PutText(int32_t AnRow, int32_t AnCol, const char* sText) override;
    bool PutBool(int32_t AnRow, int32_t AnCol, bool bValue) override;
    bool PutBlank(int32_t AnRow, int32_t AnCol) override;
    /// The cells straight into the target's columns (texts and names go cell by cell). Runs of
    /// whole rows one below the other are held and written column by column (every other call
    /// that touches cells, and ExitImport, writes them first).
    void PutValueRun(int32_t AnRow, int32_t AnCol, bool bColumn, const double* pValues, int32_t n) override;
    /// Columns that all take plain values go straight into the target's columns, several at once
    /// on the engine's threads (the same cells, counts and ticks whatever their number).
    void PutColumnRuns(int32_t AnRow, int32_t AnCol, const double* pValues, int32_t nRows,
                       int32_t nCols) override;
    bool PutVarProps(int32_t AnCol, const CVarProps& props) override;
    bool PutSamProps(int32_t AnRow, const CSamProps& props) override;
    bool PutVarName(int32_t AnCol, const CName& name) override;
    bool PutSamName(int32_t AnRow, const CName& name) override;
    void PutSetUpdate(const CSet& set) override;
    void PutInstrParam(const char* AsInstrParam) override;
    /// The same set placement with its outcome (false: outside the target or not applicable).
    bool PutSetUpdateEx(const CSet& set);

    // --- target accessors (rows and columns from 0) ---
    virtual float* GetTgtCellValuePtr(CVarProps* pTgtVarProps, int32_t nRow) = 0;
    virtual CVarProps* GetTgtColInfo(int32_t nCol) = 0;
    virtual CSamProps* GetTgtRowInfo(int32_t nRow) = 0;
    virtual CName* GetTgtColName(int32_t nCol) = 0;
    virtual CName* GetTgtRowName(int32_t nRow) = 0;
    virtual CSet* GetTgtVarSet(const std::string& sName) = 0;
    virtual CSet* GetTgtSamSet(const std::string& sName) = 0;
    virtual CSetList& GetTgtVarSets() = 0;
    virtual CSetList& GetTgtSamSets() = 0;
    virtual CInstrumentInfo& GetTgtInstrumentInfo() = 0;
    virtual bool TgtIsDesign() = 0;
    virtual bool TgtCanCreateCatVars() = 0;
    /// nCount cells of a column from row nRow when they lie one after the other in memory, or null
    /// (the default) when the target reaches them one by one through GetTgtCellValuePtr.
    virtual float* GetTgtColumnCells(CVarProps* pTgtVarProps, int32_t nRow, int32_t nCount);

    /// Puts the target back as it was before InitImport (a failed or abandoned import, also after
    /// ExitImport): the cells InitImport cleared, the cells of columns whose numbers became levels,
    /// the records and names of variables and samples, the sets and a design's import flag; the
    /// copies are dropped. Of a table the import made (IsTgtCreated) only the cells are cleared
    /// again: its maker discards it.
    void RestoreTarget();
    /// The records, names, columns, set lists, sets and design flag kept for RestoreTarget: none
    /// where the import made the table.
    size_t GetNumKept() const;
    /// Cells that became missing because they could not be kept, in this import.
    int64_t GetNumReplacedWithMissing() const { return m_nReplaced; }
    void CountUnwritten(int64_t n) override { m_nUnwritten += std::max<int64_t>(n, 0); }
    /// Cells the source never wrote, in this import.
    int64_t GetNumUnwritten() const { return m_nUnwritten; }
    /// Texts in data cells kept as category levels and replaced with missing values.
    bool GetTextCellOutcome(int64_t& nAsLevels, int64_t& nAsMissing) const override;
    /// The number of source data columns that landed inside the target.
    int32_t GetNumColsReceived() const;
    bool IsTgtCreated() const { return m_bTgtCreated; }
    /// The paste or drop made room for the data by new vectors along one direction: 1 new columns
    /// (the samples the data meet keep their names and records), 2 new rows (the variables keep
    /// theirs), 0 none (cells overwritten or a new table; the default).
    void SetNewVectors(int32_t nOrientation) { m_nNewVectors = nOrientation; }
    int32_t GetTgtColOffset() const { return m_nTgtColOffset; }
    int32_t GetTgtRowOffset() const { return m_nTgtRowOffset; }

    std::string m_sTgtID;

protected:
    /// The bounds question and the compare question over the target's nCols x nRows, after the
    /// range checks; sTgtWord is "Editor" or "data table". False with m_nFailedRange 3 on No.
    bool CheckBounds(int64_t nCols, int64_t nRows, const char* sCompareText, const char* sBoundsHead);
    /// Source cell to target column/row; false outside (negative is an internal error).
    bool MapData(int32_t AnRow, int32_t AnCol, int32_t& nTgtRow, int32_t& nTgtCol, const char* sTag);
    bool MapNamePos(int32_t AnRow, int32_t AnCol, int32_t& nPos) const;
    int32_t m_nTgtColOffset = 0;
    int32_t m_nTgtRowOffset = 0;
    int32_t m_nTgtWidth = 0;
    int32_t m_nTgtHeight = 0;
    bool m_bTgtCreated = false;
    int32_t m_nNewVectors = 0;
    /// The existing samples (bSams) or variables keep their names and records in this import.
    bool KeepsNamesOf(bool bSams) const { return m_nNewVectors == (bSams ? 1 : 2); }
    /// The target made its table with every cell missing, and no cell was written since.
    bool m_bTgtFresh = false;
    int32_t m_nCompareMode = 0;
    int32_t m_nSetUpdateAnswer = 6;
    bool m_bSetUpdateAsked = false;
    std::map<int32_t, std::unique_ptr<CVarProps>> m_mapDropVarProps;
    bool m_bAllCatToMissing = false;
    bool m_bAllContToMissing = false;
    bool m_bAllCatToLevels = false;
    bool m_bAllContToLevels = false;
    std::map<int32_t, std::unique_ptr<CImpVarState>> m_mapVarStates;
    bool m_bDesignVarChanged = false;
    /// Writes the rows of value runs still held into their columns (before a derived target reads
    /// cells).
    void FlushHeldRows();
    /// Counts cells a derived target turned into missing values (bTexts: texts of data cells).
    void AddReplacedWithMissing(int64_t n, bool bTexts = false)
    {
        m_nReplaced += n;
        m_nTextsReplaced += bTexts ? n : 0;
    }
    /// Counts, among the texts that became missing values, those that are dates or times.
    void CountDatesReplaced(const std::string& sText, int64_t n);
    /// Tells the design table that an import changed values of its design variables (its flag
    /// kept for RestoreTarget).
    void MarkDesignImported(CRawDesignData& design);
    /// Texts of data cells kept as levels and replaced with missing values, in this import.
    int64_t m_nTextsAsLevels = 0;
    int64_t m_nTextsAsMissing = 0;

private:
    void ConvertLevels(bool& bOverflowShown);
    bool StoreCell(int32_t nRow, int32_t nCol, float fValue);
    /// A value into a mapped cell, as PutValue stores it.
    bool StoreValue(int32_t nRow, int32_t nCol, double dValue);
    /// A target column as runs of values see it, looked up once per import: its record and, when
    /// it takes any value as it is and its cells lie one after the other, its cells.
    struct SRunColumn {
        CVarProps* pProps = nullptr;
        float* pCells = nullptr;
    };
    const SRunColumn& RunColumn(int32_t nCol);
    std::vector<SRunColumn> m_aRunColumns; // emptied whenever a variable record may change
    /// The first set of the target's variable or sample sets whose name equals sName without
    /// regard to case, as GetTgtVarSet and GetTgtSamSet find it, through an index of the list
    /// kept for the import (the list changes during an import only by the sets it adds).
    CSet* FindTgtSet(bool bVarSet, const std::string& sName);
    struct SSetIndex {
        const CSetList* pList = nullptr;
        size_t nIndexed = 0;                           ///< sets [0, nIndexed) of the list are in the index
        std::unordered_map<std::string, size_t> first; ///< folded name: position of its first set
    };
    SSetIndex m_aSetIndex[2]; ///< sample sets, variable sets
    /// Sets the name's text, counting it among the cut names when the name keeps less of it.
    void SetNameCounted(CName& name, const std::string& s);
    /// Holds a row run of n plain cells from target cell (nRow, nCol), false when it goes at once.
    bool HoldRow(int32_t nRow, int32_t nCol, int32_t n, const double* pValues);
    // Held rows: target rows [m_nHeldRow, + m_nHeldRows) of columns [m_nHeldCol, + m_nHeldCols), as
    // the cells will hold them, row after row.
    std::vector<float> m_afHeld;
    int32_t m_nHeldRow = 0;
    int32_t m_nHeldRows = 0;
    int32_t m_nHeldCol = 0;
    int32_t m_nHeldCols = 0;
    int64_t m_nReplaced = 0;
    int64_t m_nTextsReplaced = 0; // of them, texts of data cells
    int64_t m_nDatesReplaced = 0; ///< of them texts that are dates or times
    std::string m_sDateReplaced;  ///< the first of those
    int64_t m_nUnwritten = 0;
    int64_t m_nNamesCut = 0;       ///< names of this import longer than a name holds, stored cut
    int64_t m_nParamsNoForm = 0;   ///< instrument parameters left out: no "name = value"
    int64_t m_nParamsLongName = 0; ///< instrument parameters left out: a name too long to hold
    int32_t m_nMaxTgtColReached = -1;
    // The cells InitImport cleared: columns [c0, c0 + nc), rows [r0, r0 + nr), column-wise.
    std::vector<float> m_afCleared;
    // The cleared cells all held the missing value (a new table): nothing was copied.
    bool m_bClearedAllMissing = false;
    int32_t m_nClearedCols = 0;
    int32_t m_nClearedRows = 0;
    /// What the import changed in the target besides the cleared cells, each as it was before its
    /// first change (by target column or row from 0).
    struct SKept {
        std::vector<bool> abVarProps, abSamProps, abVarNames, abSamNames; ///< kept already
        std::vector<std::pair<int32_t, std::unique_ptr<CVarProps>>> varProps;
        std::vector<std::pair<int32_t, std::unique_ptr<CSamProps>>> samProps;
        std::vector<std::pair<int32_t, std::string>> varNames, samNames;
        std::vector<std::pair<int32_t, std::vector<float>>> columns; ///< every cell of a column made levels
        std::vector<std::pair<CSet*, std::unique_ptr<CSet>>> sets;   ///< a set before an update joined it
        bool bSetLists = false;                                      ///< the lists' lengths are kept
        size_t nVarSets = 0, nSamSets = 0;
        CRawDesignData* pDesign = nullptr;
        bool bImportFlag = false;
    };
    SKept m_Kept;
    /// Whether what the import changes is kept for RestoreTarget: not in a table it made.
    bool KeepsCopies() const { return !m_bTgtCreated; }
    void KeepVarProps(int32_t nCol, const CVarProps& props);
    void KeepSet(CSet* pSet);
    void KeepSamProps(int32_t nRow, const CSamProps& props);
    void KeepName(bool bSam, int32_t n, const CName& name);
    /// Keeps the lengths of the set lists before the first set of the import is added.
    void KeepSetLists();
};

/// The target over a bare table object: an empty table gets a matrix of the range's size.
/// Why a new table of nRows by nCols cannot be made (the text of its box), or empty: its values
/// (4 bytes each) and the records of its variables (counted twice: a reader may hold its own) and
/// samples must fit in the nAvailable bytes the computer has left (0: nothing tells), and the
/// variables' records may take no more than twice the values and 1 GiB (a single very long line
/// would otherwise take many times the memory of its text). A tall table's sample records count
/// only against the memory.
std::string NewTableMemoryRefusal(int64_t nRows, int64_t nCols, uint64_t nAvailable);

class CRawDataImpInterface : public CDataCntrImpInterface {
public:
    /// Checks "CRawDataImpInterface::CRawDataImpInterface-1" (table given).
    CRawDataImpInterface(int32_t nImportMode, CRawData* ApTgtRawData, const CSize* pStart,
                         int32_t nCompareMode);
    ~CRawDataImpInterface() override;
    /// The cell format type and decimals of the variables of a table this target creates (the
    /// user's editor defaults; 3 and 4 unless set).
    void SetNewVarFormat(int32_t nFormatType, int32_t nDecimals)
    {
        m_nNewFormatType = nFormatType;
        m_nNewDecimals = nDecimals;
    }

    bool CanImport(const CCellRange& data, const CCellRange& varNames, const CCellRange& samNames) override;
    void InitImport() override;
    void ExitImport() override;

    float* GetTgtCellValuePtr(CVarProps* pTgtVarProps, int32_t nRow) override;
    CVarProps* GetTgtColInfo(int32_t nCol) override;
    CSamProps* GetTgtRowInfo(int32_t nRow) override;
    CName* GetTgtColName(int32_t nCol) override;
    CName* GetTgtRowName(int32_t nRow) override;
    CSet* GetTgtVarSet(const std::string& sName) override;
    CSet* GetTgtSamSet(const std::string& sName) override;
    CSetList& GetTgtVarSets() override;
    CSetList& GetTgtSamSets() override;
    CInstrumentInfo& GetTgtInstrumentInfo() override;
    bool TgtIsDesign() override;
    bool TgtCanCreateCatVars() override;
    float* GetTgtColumnCells(CVarProps* pTgtVarProps, int32_t nRow, int32_t nCount) override;

protected:
    CRawData* m_pTgtRawData;
    std::unique_ptr<CMatrixInfo> m_pTgtMatrixInfo;
    int32_t m_nNewFormatType = 3;
    int32_t m_nNewDecimals = 4;
};
