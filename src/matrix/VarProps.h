#pragma once
// The property record of one variable (column) of a data table: the shared vector properties,
// what kind of variable it is, what its cells hold (real values or indices into its list of
// levels), the levels, and how its cells are shown.
//
// Record (92 bytes, structure id 14): 0-27 the CVectorProps record, 28 variable type, 32 data
// type, 36 level type, 40 record head of the levels {15 for a category variable else 16, key,
// count, 32 or 4} (zero without levels), 56 number in sub-group, 60 design-variable kind, 64 format
// type, 68 format width, 72 decimals, 76 pixel width, 80-91 three reserved values.

#include "matrix/VarLevel.h"
#include "matrix/VectorProps.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Variable types.
inline constexpr int32_t VAR_DESIGNED = 1, VAR_RESPONSE = 2, VAR_CONSTANT = 3, VAR_NONCONTROLLABLE = 4;
/// Data types.
inline constexpr int32_t DT_CATEGORY = 1, DT_CONTINUOUS = 2, DT_MIXTURE = 3;
/// Most levels a variable holds.
inline constexpr int32_t MAX_VAR_LEVELS = 20;

class CVarProps : public CVectorProps {
    DECLARE_SERIAL(CVarProps)

public:
    static constexpr int32_t STRUCT_SIZE = 92;

    CVarProps() = default;
    /// Assignment into a fresh record: empty format string, no column data.
    CVarProps(const CVarProps& src);
    /// Copies every stored field and deep copies of the levels (the kind each level must be
    /// follows the data type: "CVarProps::operator=-1" for a category level that is not a
    /// CVarLevelCat, "-2" for another that is not a CVarLevelCont; such a level is skipped). The
    /// column data and the format string stay as they were.
    CVarProps& operator=(const CVarProps& src);
    ~CVarProps() override = default;

    // --- kind of variable ---
    int32_t GetVarType() const { return m_nVarType; }
    void SetVarType(int32_t n) { m_nVarType = n; }
    bool IsDesignedVar() const { return m_nVarType == VAR_DESIGNED; }
    int32_t GetDataType() const { return m_nDataType; }
    void SetDataType(int32_t n) { m_nDataType = n; }
    bool IsCategoryVar() const { return m_nDataType == DT_CATEGORY; }
    bool IsContinuousVar() const { return m_nDataType == DT_CONTINUOUS; }
    bool IsMixtureVar() const { return m_nDataType == DT_MIXTURE; }
    /// VL_TWO_LEVEL 1 and VL_N_LEVEL 2: the cells hold 0-based level indices; VL_REAL_VALUE 3:
    /// the cells hold real values.
    int32_t GetVarLevelType() const { return m_nLevelType; }
    void SetVarLevelType(int32_t n) { m_nLevelType = n; }

    // --- levels ---
    CVarLevelList& GetLevels() { return m_Levels; }
    const CVarLevelList& GetLevels() const { return m_Levels; }
    int32_t GetNumLevels() const { return static_cast<int32_t>(m_Levels.size()); }
    /// The level at a 0-based index, or null.
    const CVarLevel* GetLevel(int32_t nIdx) const;
    /// Appends a category level unless one with the same text (without regard to case) exists;
    /// the level's index, or -1 when the variable holds MAX_VAR_LEVELS levels. Checks
    /// "CVarProps::AddCatLevel-1" (text given) and "-2" (a category variable); after a continued
    /// report nothing is added and the answer is -1.
    int32_t AddCatLevel(const char* sText);
    /// Appends a continuous level unless one with exactly the same value exists; as AddCatLevel.
    /// Checks "CVarProps::AddContLevel-1" (value not missing) and "-2" (a continuous variable).
    int32_t AddContLevel(float fValue);
    /// Bounds of a mixture variable: its first and last level ("CVarProps::GetMinValue-1",
    /// "CVarProps::GetMaxValue-1": exactly two levels; the missing value after a continued
    /// report). Other data types: -3.4028235e38 and 3.4028235e38.
    float GetMinValue() const;
    float GetMaxValue() const;

    // --- design values (stored and copied) ---
    int32_t GetNumInSubGroup() const { return m_nNumInSubGroup; }
    void SetNumInSubGroup(int32_t n) { m_nNumInSubGroup = n; }
    /// 0 for a non-design variable; 1 or 2 for a design variable (2 in fractional factorial
    /// designs).
    int32_t GetDesignVarKind() const { return m_nDesignVarKind; }
    void SetDesignVarKind(int32_t n) { m_nDesignVarKind = n; }
    int32_t GetReserved(int i) const { return (i >= 0 && i < 3) ? m_nReserved[i] : 0; }
    void SetReserved(int i, int32_t n)
    {
        if (i >= 0 && i < 3)
            m_nReserved[i] = n;
    }

    // --- cell format ---
    /// CFT_NORMAL 1, CFT_SCIENTIFIC 2, CFT_BEST_FIT 3.
    int32_t GetFormatType() const { return m_nFormatType; }
    int32_t GetFormatWidth() const { return m_nFormatWidth; }
    int32_t GetFormatPrecision() const { return m_nDecimals; }
    /// Each setter rebuilds the format string.
    void SetFormatType(int32_t n);
    void SetFormatWidth(int32_t n);
    void SetFormatPrecision(int32_t n);
    /// Sets all three without rebuilding the format string.
    void SetCellFormat(int32_t nType, int32_t nWidth, int32_t nDecimals);
    /// "%<width>.<decimals>f" for format type 1, "%<width>.<decimals>e" for 2, "" otherwise.
    void BuildFormatString();
    const std::string& GetFormatString() const { return m_sFormatString; }
    int32_t GetPixelWidth() const { return m_nPixelWidth; }
    void SetPixelWidth(int32_t n) { m_nPixelWidth = n; }

    /// The variable's column in the table's memory matrix (set by the owner; not stored, not
    /// copied).
    float* GetColData() const { return m_pfColData; }
    void SetColData(float* p) { m_pfColData = p; }

    // --- value texts ---
    /// The text of a cell value: "m" for a missing value; a real value (x 100 for a mixture
    /// variable shown in MCU_PERCENTAGES, store/UserDefs.h) by the format string, or by FormatFloat with
    /// width 1 and the decimals when the string is empty; a level index as its level's text or value, or as
    /// the index itself with bLevelNumbers. Checks "CVarProps::FormatCellValue-1" (whole index), "-2" (not
    /// negative), "-3" (level exists), "-4"/"-5" (level object of the right kind); after a continued report
    /// the text is "m".
    const char* FormatCellValue(float fValue, std::string& sOut, int32_t nMixUnit, bool bLevelNumbers) const;
    std::string FormatCellValue(float fValue, int32_t nMixUnit, bool bLevelNumbers) const;
    /// The cell value of a text: a real value read locale-free; the 0-based index of the level
    /// whose text matches without regard to case (category) or whose value equals the number read
    /// (continuous); the missing value when nothing matches. Checks
    /// "CVarProps::GetValueFromString-1" (text given) and "-2" (levels exist for index cells).
    float GetValueFromString(const char* sText) const;
    /// The level text of a category cell; "" for real values and other data types, "m" for a
    /// missing cell or an index without a level. Checks "CVarProps::GetStringFromValue-1" (whole)
    /// and "-2" (not negative).
    std::string GetStringFromValue(float fValue) const;
    /// The number of a cell: the value itself for real values; the value of its continuous level
    /// for index cells of a continuous variable; the missing value otherwise. Checks
    /// "CVarProps::GetFloatFromValue-1" (whole) and "-2" (not negative).
    float GetFloatFromValue(float fValue) const;

    /// Builds the format string after the vector part and the level list.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CVarProps::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CVarProps::UseChunk-1" and "-2". The format string is not rebuilt.
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    void Serialize(plat::CArchive& ar) override;

private:
    /// Formats a real value by the format string in force (or FormatFloat) and shortens a
    /// three-digit exponent.
    std::string FormatReal(float fValue) const;
    /// The level at a whole, non-negative index value, or null (checks reported under `sTag`).
    const CVarLevel* LevelAt(float fValue, const char* sTag1, const char* sTag2) const;

    int32_t m_nVarType = VAR_RESPONSE;
    int32_t m_nDataType = DT_CONTINUOUS;
    int32_t m_nLevelType = 3;
    CVarLevelList m_Levels;
    int32_t m_nNumInSubGroup = 0;
    int32_t m_nDesignVarKind = 0;
    int32_t m_nFormatType = 1;
    int32_t m_nFormatWidth = 1;
    int32_t m_nDecimals = 4;
    int32_t m_nPixelWidth = 60;
    int32_t m_nReserved[3] = {0, 0, 0};
    float* m_pfColData = nullptr;
    // The format string and the (type, width, decimals) it was built from: FormatCellValue applies
    // the built string, which may lag behind the fields after an assignment.
    std::string m_sFormatString;
    int32_t m_nBuiltType = 0, m_nBuiltWidth = 0, m_nBuiltDecimals = 0;
};

/// The variable records of a table, one per column in column order.
using CVarPropsList = std::vector<std::unique_ptr<CVarProps>>;

/// A text of a real value with a three-digit exponent shortened to two digits ("1.2346e+005"
/// becomes "1.2346e+05"); other texts unchanged.
void ShortenExponent(std::string& s);
