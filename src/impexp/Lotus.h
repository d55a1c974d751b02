#pragma once
// Lotus 1-2-3 worksheets of the WK3 and WK4 generation: the header and the sheet and named-range
// lists are read, the range step chooses the data, variable-name and sample-name ranges (by
// default those of the first sheet's used area, counted from A1, with both name check boxes set),
// and the cells of the three ranges are read. Record lengths are checked against the file; a
// password-protected file gives 3005.

#include "impexp/CellRange.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/WorksheetImport.h"

#include <cstdint>
#include <string>
#include <vector>

struct SLotusSheet {
    int32_t nNumber = 0; ///< the sheet's number in the file
    std::string sName;   ///< at most 20 characters
    int32_t nRows = 0;   ///< used rows counted from row 0 (last used row + 1)
    int32_t nCols = 0;
};
struct SLotusNamedRange {
    int32_t nIndex = 0;
    std::string sName; ///< at most 16 characters
    CCellRange range;
};

/// The value of a small-number cell word.
double LotusSmallNumber(uint16_t w);
/// The value of a 10-byte extended number; false for a special value (exponent word 0xFFFF).
bool LotusExtended(const uint8_t* p, double& value);
/// The text conversion of names and labels (at most n bytes of src).
std::string LotusText(const uint8_t* src, size_t n);

/// The range step: fills the three ranges and returns 0, or returns a non-zero code to abandon.
class CLotusRangeChooser {
public:
    virtual ~CLotusRangeChooser() = default;
    virtual int32_t SelectRanges(const std::vector<SLotusSheet>& sheets,
                                 const std::vector<SLotusNamedRange>& named, CCellRange& data,
                                 CCellRange& varNames, CCellRange& samNames) = 0;
};
/// Without a dialog: the sheet named here (the first when empty) with the defaults of the two
/// check boxes, or the range texts given here on that sheet, or a named range as the data.
class CDirectLotusRangeChooser : public CLotusRangeChooser {
public:
    int32_t SelectRanges(const std::vector<SLotusSheet>& sheets, const std::vector<SLotusNamedRange>& named,
                         CCellRange& data, CCellRange& varNames, CCellRange& samNames) override;
    std::string m_sSheet;
    bool m_bSamNames = true, m_bVarNames = true;
    std::string m_sData, m_sVarNames, m_sSamNames; ///< texts used when m_sData is not empty
    std::string m_sNamedData;                      ///< a named range as the data, no names
    bool m_bAnswer = true;
};

/// The named ranges that lie on one sheet, with that sheet's position in `sheets`, for the
/// worksheet dialog.
std::vector<SNamedSheetRange> LotusNamedSheetRanges(const std::vector<SLotusSheet>& sheets,
                                                    const std::vector<SLotusNamedRange>& named);

class CLotusImpExpHandler : public CFileImportHandler {
public:
    CLotusImpExpHandler();
    /// 0; 3000 (the range step abandoned, an unsupported version, a damaged named range);
    /// 3001 (not a WK3/WK4 file, after its message); 3005 password; 14 a truncated record; 3002
    /// another failure; a file exception's cause.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    const char* GetClassName() const override { return "CLotusImpExpHandler"; }

    /// The handler's own range step (null: the installed one, else the direct one).
    void SetRangeChooser(CLotusRangeChooser* p) { m_pChooser = p; }
    CLotusRangeChooser& RangeChooser();
    CDirectLotusRangeChooser& DirectChooser() { return m_Direct; }
    /// The lists of the last import.
    const std::vector<SLotusSheet>& GetSheets() const { return m_Sheets; }
    const std::vector<SLotusNamedRange>& GetNamedRanges() const { return m_Named; }

private:
    CDirectLotusRangeChooser m_Direct;
    CLotusRangeChooser* m_pChooser = nullptr;
    std::vector<SLotusSheet> m_Sheets;
    std::vector<SLotusNamedRange> m_Named;
};

std::unique_ptr<CImpExpHandler> NewLotusHandler();

/// Installs the range step every Lotus handler without one of its own asks (the window layer's
/// "Import Worksheet"; not owned; null: the direct one).
void SetInstalledLotusRangeChooser(CLotusRangeChooser* p);
