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
#include <string>
#include <vector>

class CData;
class CMatrix;
class CMatrixInfo;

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
    ~CPlotVector() override;

    /// Reads the values and properties from `pData`, the viewer's open result or table; without
    /// one the file named in the vector description is loaded for the call (a regular native file of
    /// the expected kind only, a file error otherwise). False when the matrix is not there.
    bool ReadVector(CData* pData);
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
    float GetValue(int32_t nSetIdx) const;
    float operator()(int32_t nRow, int32_t nCol) const;
    bool IsValidSetIdx(int32_t nSetIdx, int32_t eLogDir) const;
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
    /// Kind 0 name, 1 level name, 2 "(raw)", 3 "set"; "" for an invalid index.
    void GetProperty(int32_t nKind, std::string& sOut, int32_t nSetIdx, int32_t eLogDir) const;
    int32_t GetPropCalVal(int32_t nSetIdx, int32_t eLogDir) const;
    int32_t GetPropCVS(int32_t nSetIdx, int32_t eLogDir) const;
    bool GetPropRefSample(int32_t nSetIdx, int32_t eLogDir) const;
    int32_t GetNoOfMissing() const { return m_nNoOfMissing; }
    int32_t GetNoOfValues() const { return m_nNoOfValues; }
    int32_t GetMatrixCode() const { return m_nMatrixCode; }
    int32_t GetValidationType() const { return m_nValidationType; }
    const std::string& GetDimText(int32_t nMatDim) const { return m_DimText[static_cast<size_t>(nMatDim)]; }
    const std::string& GetFixedName() const { return m_sFixedName; }
    int32_t GetCurPC() const { return m_nCurPC; }
    int32_t GetCurSample() const { return m_nCurSample; }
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
    /// The members along a matrix dimension: the selected set, or the whole dimension.
    std::vector<int32_t> Members(const CMatrix& mat, int32_t nMatDim, int32_t eDir) const;
    static std::string DimName(CMatrixInfo& mi, int32_t nMatDim, int32_t n);
    static std::string KindName(int32_t nKind);
    void SerializeStore(plat::CArchive& ar);
    void SerializeLoad(plat::CArchive& ar);

    CFloatArray m_Data;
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
};
