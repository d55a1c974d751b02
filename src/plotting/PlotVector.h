#pragma once
// The data behind one plot axis or surface: a run of values (a vector) or a two-dimensional block
// cut out of one three-dimensional matrix of a result or a data table, with one property record per
// element and direction (name, level name, raw and set numbers, calibration/validation code,
// cross-validation segment), the kind of element along each direction and readable texts of the
// matrix dimensions.

#include "numeric/FloatArray.h"
#include "platform/Object.h"
#include "plotting/VectorSpec.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CData;
class CMatrix;
class CMatrixInfo;

/// IsMiss of a float as two float comparisons: the floats it calls missing are those in [lo, hi].
struct SMissingFloats {
    float lo, hi;
    bool operator()(float x) const { return (x >= lo) & (x <= hi); }
};
const SMissingFloats& MissingFloats();

class CPlotVector : public plat::CObject {
    DECLARE_SERIAL(CPlotVector)

public:
    /// One element's properties along one direction.
    struct SVecProp {
        std::string sName;
        std::string sLevelName;
        int32_t nRawIdx = 0;
        int32_t nSetIdx = 0;
        int32_t nPointType = 0;
        int32_t nTestFlag = 0;
        int32_t nCalVal = 0;
        int32_t nCVSeg = 0;
        int32_t nReserved1 = 0;
        int32_t nReserved2 = 0;
    };

    CPlotVector();
    /// Copies the vector description, corrects its X-variable kinds and lays the vector out; no data.
    explicit CPlotVector(const CVectorSpec& spec);
    CPlotVector(const CPlotVector& src);
    CPlotVector& operator=(const CPlotVector& src);
    /// Turns an arbitrary array into a vector without file or matrix.
    CPlotVector& operator=(const CFloatArray& src);
    /// The same, taking over the values of a plain array that owns them.
    CPlotVector& operator=(CFloatArray&& src);
    ~CPlotVector() override;

    /// Reads the values and properties from `pData`, the viewer's open result or table; without
    /// one the file named in the vector description is loaded for the call (a regular native file of
    /// the expected kind only, a file error otherwise). False when the matrix is not there.
    bool ReadVector(CData* pData);
    /// The plots' name for ReadVector.
    bool Initialize(CData* pData) { return ReadVector(pData); }
    /// Blanks the values of calibration (bCal false) or validation (bVal false) samples; true when
    /// anything was blanked and values are left (or the matrix is 38 or of validation type 2).
    bool CheckCalVal(bool bCal, bool bVal);

    /// The archive form; loading reads into a new vector, checks every length and index against
    /// what was read and the bytes left, and takes it over only when complete.
    void Serialize(plat::CArchive& ar) override;

    /// Corrects an X-variable kind to the one matrix `nMatrixCode` uses (VEC_XVARS or
    /// VEC_XVARS2). Another kind fails "CPlotVector::CheckXVarType 1"/"2", a matrix outside both
    /// lists "CPlotVector::CheckXVarType 3"; the kind then stays.
    static void CheckXVarType(int32_t nMatrixCode, int32_t* pnType);

    // --- queries ---
    CVectorSpec GetVectorSpec() const { return m_MatSel; }
    const CFloatArray& GetData() const { return m_Data; }
    /// Takes the values as the vector's array and counts its missing and present elements.
    void SetData(const CFloatArray& data);
    float GetValue(int32_t nSetIdx) const
    {
        // Inline: plots read every point through it.
        const int32_t r = nSetIdx - m_FirstSetIdx[D_ROW];
        if (r >= 0 && r < m_Data.Rows() && m_Data.Cols() > 0) [[likely]]
            return m_Data(r, 0);
        return GetValueFailed();
    }
    /// The values at set indices first..last (first <= last) as one run: p[j - first] is
    /// GetValue(j). Null when one of them lies outside the values or they are not stored in a row.
    const float* ValuesOfRun(int32_t first, int32_t last) const
    {
        const int64_t r0 = int64_t{first} - m_FirstSetIdx[D_ROW], r1 = int64_t{last} - m_FirstSetIdx[D_ROW];
        if (first > last || r0 < 0 || r1 >= m_Data.Rows() || m_Data.Cols() < 1 || m_Data.IsTransposed() ||
            !m_Data.GetBuffer())
            return nullptr;
        return m_Data.GetBuffer() + r0;
    }
    /// The element records at set indices first..last (first <= last) of a direction: false when
    /// one of them has none; else pRun[j - first] is the record of j, or pRun is null when every
    /// record is the default one (a vector made from an array).
    bool PropsOfRun(int32_t first, int32_t last, int32_t eLogDir, const SVecProp*& pRun) const;
    /// The address of the element at a set index of a vector, for handing a run of consecutive
    /// elements on; null after a failed check ("CPlotVector::Offset 1" not a vector, "2" below
    /// the first set index, "3" above the last).
    const float* Offset(int32_t nSetIdx) const;
    float operator()(int32_t nRow, int32_t nCol) const;
    bool IsValidSetIdx(int32_t nSetIdx, int32_t eLogDir) const;
    /// Whether the raw indices of a direction run without a gap.
    bool IsContiguous(int32_t eLogDir) const;
    /// Smallest / largest present value of one row (the direction translates to 0) or column
    /// (1) of the value array, nIndex counted from 0; missing when none is present or the index
    /// lies outside.
    float GetMin(int32_t eLogDir, int32_t nIndex) const;
    float GetMax(int32_t eLogDir, int32_t nIndex) const;
    /// Smallest / largest present value over rows nFirstRow..nLastRow (set indices of D_ROW) and
    /// columns nFirstCol..nLastCol (set indices of D_COL); missing when none is present or a
    /// bound lies outside.
    float GetRangeMin(int32_t nFirstRow, int32_t nLastRow, int32_t nFirstCol, int32_t nLastCol) const;
    float GetRangeMax(int32_t nFirstRow, int32_t nLastRow, int32_t nFirstCol, int32_t nLastCol) const;
    /// The physical direction of the percentile dimension (kind 17) of D_ROW, else of D_COL;
    /// false when neither holds percentiles.
    bool GetPercentileDir(int32_t* pnDir) const;
    bool GetPercDirection(int32_t& nDir) const { return GetPercentileDir(&nDir); }
    /// The model number of a matrix code 1000-1299; another code fails "CPlotVector::GetModelIndex"
    /// and leaves the output unchanged.
    bool GetModelIndex(int32_t* pnModel) const;
    /// The two models of a discrimination-power vector (matrix 96 with models along the fixed
    /// dimension and dimension 1); another vector fails "CPlotVector::GetModelIndices 1"/"2".
    bool GetModelIndices(int32_t* pnFirst, int32_t* pnSecond) const;
    /// The row name of a group (matrix 59, rows of kind VEC_GROUPS) or of a model (matrix 92,
    /// rows of kind VEC_MODELS) of a document; false (with a report) when the document, matrix,
    /// kind or row is not there.
    static bool GetGroupName(CData* pData, std::string& sOut, int32_t nGroupNo);
    static bool GetModelName(CData* pData, std::string& sOut, int32_t nModelNo);
    /// Names of the primary and secondary X variables of a three-way result, from 1; empty
    /// outside the lists.
    std::string GetPriXVarName(int32_t n) const;
    std::string GetSecXVarName(int32_t n) const;
    /// Plural display name of the element kind along a direction, and of the fixed dimension
    /// (empty when there is none).
    std::string GetVecTypeName(int32_t eLogDir) const;
    std::string GetFixedDimTypeName() const;
    int32_t GetFixedDimType() const { return m_nFixedDimType; }
    /// Raw and set index of the record at a position from 0 (0 outside).
    int32_t GetRawNoAt(int32_t nPos, int32_t eLogDir) const;
    int32_t GetSetNoAt(int32_t nPos, int32_t eLogDir) const;
    int32_t GetLength(int32_t eLogDir) const { return m_Length[Dir(eLogDir)]; }
    int32_t GetFirstSetIdx(int32_t eLogDir) const { return m_FirstSetIdx[Dir(eLogDir)]; }
    int32_t GetLastSetIdx(int32_t eLogDir) const { return m_LastSetIdx[Dir(eLogDir)]; }
    int32_t GetFirstRawIdx(int32_t eLogDir) const { return m_FirstRawIdx[Dir(eLogDir)]; }
    int32_t GetLastRawIdx(int32_t eLogDir) const { return m_LastRawIdx[Dir(eLogDir)]; }
    int32_t GetVecType(int32_t eLogDir) const { return m_VecType[Dir(eLogDir)]; }
    bool IsMatrix() const { return m_bMatrix; }
    bool HasSamples() const;
    bool HasXVars() const;
    bool HasYVars() const;
    std::string GetElementName(int32_t nSetIdx, int32_t eLogDir) const;
    /// The element's stored name (an empty one outside the vector).
    const std::string& ElementNameRef(int32_t nSetIdx, int32_t eLogDir) const;
    /// Kind 0 name, 1 level name, 2 "(raw)", 3 "set"; "" for an invalid index.
    void GetProperty(int32_t nKind, std::string& sOut, int32_t nSetIdx, int32_t eLogDir) const;
    int32_t GetPropCalVal(int32_t nSetIdx, int32_t eLogDir) const;
    int32_t GetPropCVS(int32_t nSetIdx, int32_t eLogDir) const;
    bool GetPropRefSample(int32_t nSetIdx, int32_t eLogDir) const;
    int32_t GetPropPointType(int32_t nSetIdx, int32_t eLogDir) const;
    int32_t GetPropTestFlag(int32_t nSetIdx, int32_t eLogDir) const;
    /// Whether either direction holds samples of a result (which carry these properties).
    bool HasPropCalVal() const { return HasResultSamples(); }
    bool HasPropCVS() const { return HasResultSamples(); }
    bool HasPropRefSample() const { return HasResultSamples(); }
    int32_t GetNoOfMissing() const { return m_nNoOfMissing; }
    int32_t GetNoOfValues() const { return m_nNoOfValues; }
    int32_t GetMatrixCode() const { return m_nMatrixCode; }
    int32_t GetValidationType() const { return m_nValidationType; }
    const std::string& GetDimText(int32_t nMatDim) const { return m_DimText[static_cast<size_t>(nMatDim)]; }
    const std::string& GetFixedName() const { return m_sFixedName; }
    int32_t GetCurPC() const { return m_nCurPC; }
    int32_t GetCurXVar() const { return m_nCurXVar; }
    int32_t GetCurYVar() const { return m_nCurYVar; }
    int32_t GetCurSample() const { return m_nCurSample; }
    int32_t GetCurGroup() const { return m_nCurGroup; }
    int32_t GetCurModel() const { return m_nCurModel; }
    int32_t GetFixedElement() const { return m_nFixedElement; }
    /// Names of the current elements, fetched when the vector was read from a result.
    const std::string& GetSelXVarName() const { return m_sXVarName; }
    const std::string& GetSelYVarName() const { return m_sYVarName; }
    const std::string& GetSelSamName() const { return m_sSampleName; }
    const std::string& GetSelGroupName() const { return m_sGroupName; }
    const std::string& GetSelModelName() const { return m_sModelName; }
    /// The name of the element at which the vector is fixed.
    const std::string& GetSelectName() const { return m_sFixedName; }
    /// Names of the table's sample and variable sets of a block read from a data table.
    const std::string& GetRowSetName() const { return m_sRowSetName; }
    const std::string& GetColSetName() const { return m_sColSetName; }
    int32_t GetNoOfComp() const { return m_nNoOfComp; }
    void SetNoOfComp(int32_t n) { m_nNoOfComp = n; }
    /// The physical direction of m_Data for a logical one (0 rows, 1 columns); another argument
    /// fails "CPlotVector::RowOrCol" and gives 0.
    int32_t RowOrCol(int32_t eLogDir) const;
    int32_t TranslateDir(int32_t eLogDir) const { return RowOrCol(eLogDir); }

private:
    static size_t Dir(int32_t eLogDir) { return eLogDir == D_COL ? 1 : 0; }
    void InitFields();
    void ParseMatrixSelection(const CVectorSpec& sel);
    void CheckXVarTypes();
    void SetFixedDimType(const CMatrix& mat);
    void CopyFromMatrix(const CMatrix& mat);
    void GetVectorProperties(CData& data, CMatrixInfo& mi, int32_t eDir, bool bResult);
    void SetFixedName(CMatrixInfo& mi);
    void DefineNames(CMatrixInfo& mi, const CMatrix& mat);
    void CountValues();
    /// The element records and indices of a vector made from the array in m_Data.
    void LayOutAsArray();
    bool HasResultSamples() const { return m_nFileType == FT_RESULT && (m_bSamples[0] || m_bSamples[1]); }
    /// The matrix the vector is cut from: per-component matrices of three-way and
    /// curve-resolution results, otherwise the document's matrix.
    std::unique_ptr<CMatrixInfo> LocateMatrix(CData& data) const;
    /// A data-table vector's members: the set named in the description or its interval text.
    bool GetSelectedSet(CData& data);
    /// The primary and secondary X-variable names of a three-way result (its matrix 1).
    bool InitializeXraw(CData& data);
    /// The names of the current elements of a result vector.
    void FetchCurrentNames(CData& data);
    /// The record at a set index of a direction, or null.
    const SVecProp* PropAt(int32_t nSetIdx, int32_t eLogDir) const;
    /// Number of records of physical direction d, and record k of it (k below that number).
    int64_t PropCount(size_t d) const;
    const SVecProp& PropRef(size_t d, size_t k) const;
    /// The members along a matrix dimension: the selected set, or the whole dimension.
    std::vector<int32_t> Members(const CMatrix& mat, int32_t nMatDim, int32_t eDir) const;
    static std::string DimName(CMatrixInfo& mi, int32_t nMatDim, int32_t n);
    static std::string KindName(int32_t nKind);
    void SerializeStore(plat::CArchive& ar);
    void SerializeLoad(plat::CArchive& ar);

    CFloatArray m_Data;
    /// GetValue's report of a set index outside the vector; the missing value.
    float GetValueFailed() const;
    int32_t m_nNoOfMissing = -1;
    int32_t m_nNoOfValues = -1;
    int32_t m_nMatCols = 0, m_nMatRows = 0, m_nMatPlns = 0;
    int32_t m_nSelType = 0;
    CVectorSpec m_MatSel;
    std::string m_sAuxText1, m_sAuxText2;
    std::string m_sRowSetName, m_sColSetName;
    int32_t m_nCurPC = -1, m_nCurXVar = -1, m_nCurYVar = -1, m_nCurSample = -1, m_nCurGroup = -1,
            m_nCurModel = -1, m_nFixedElement = -1;
    std::string m_sXVarName, m_sYVarName, m_sSampleName, m_sGroupName, m_sModelName;
    std::string m_sFixedName;
    std::array<int32_t, 3> m_DimType{-1, -1, -1}; ///< by matrix dimension
    std::array<std::string, 3> m_DimText;         ///< by matrix dimension
    std::array<std::vector<SVecProp>, 2> m_Props;
    /// Default records standing in for an empty m_Props[d] (a vector made from an array).
    std::array<int32_t, 2> m_nImplicitProps{0, 0};
    std::array<bool, 2> m_bHasProps{false, false};
    std::array<int32_t, 2> m_FirstRawIdx{-1, -1}, m_LastRawIdx{-1, -1}, m_FirstSetIdx{-1, -1},
        m_LastSetIdx{-1, -1}, m_VecType{-1, -1}, m_Length{-1, -1}, m_MatDim{-1, -1};
    std::array<const CSet*, 2> m_pSet{nullptr, nullptr};
    std::array<bool, 2> m_bSamples{false, false}, m_bXVars{false, false}, m_bYVars{false, false};
    std::string m_sFileName;
    int32_t m_nFileType = -1;
    std::string m_sMatrixName;
    int32_t m_nMatrixCode = -1;
    int32_t m_nFixedIndex = -1, m_nFixedDim = -1, m_nFixedDimType = -1;
    std::array<int32_t, 3> m_DimIndex{-1, -1, -1}; ///< by matrix dimension
    std::array<CSet, 3> m_DimSet;                  ///< by matrix dimension
    int32_t m_eDim = M_COL;
    bool m_bMatrix = false;
    int32_t m_nValidationType = 0;
    int32_t m_nNoOfComp = 0;
    /// Copies of the primary (planes) and secondary (columns) X-variable names of matrix 1 of a
    /// three-way result; not archived.
    std::vector<std::string> m_PriXVarNames, m_SecXVarNames;
};
