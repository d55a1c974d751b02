#pragma once
// MAT-file exchange on matio: the listing and loading of a file's arrays (import half), the
// in-memory "Matrix", "ObjLabels" and "VarLabels" of an export and their save (export half), and
// the exception through which every failure of the layer travels.
//
// Listings keep real arrays only: character arrays of two dimensions (name candidates) and double
// or single arrays of two or three dimensions (data candidates), each with at least one element
// in every dimension. Character data are read as UTF-8 (UTF-16 pairs joined, 8-bit codes as
// Latin-1); names are written as UTF-16 characters.

#include "base/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A failure of the MAT-file layer, with its text.
class CMatComException : public CNotSupportedException {
public:
    CMatComException() = default;
    explicit CMatComException(std::string sMessage) : m_sMessage(std::move(sMessage)) {}
    const char* what() const noexcept override { return "CMatComException"; }
    /// The text cut to nSize - 1 bytes and terminated; true.
    bool GetErrorMessage(char* sBuffer, uint32_t nSize) const;
    std::string m_sMessage;
};

/// Throws CMatComException with the text.
[[noreturn]] void MatComErrorHandler(const char* sText);
/// Nothing to start or stop: matio keeps no process-wide state.
inline void InitMatCom() {}
inline void ExitMatCom() {}

/// One listed array: columns, rows, planes (-1 for two dimensions) and name.
class CMatlabMatrixInfo {
public:
    /// Checks "CMatlabMatrixInfo::CMatlabMatrixInfo-1" (sizes not negative, a name).
    CMatlabMatrixInfo(int32_t nCols, int32_t nRows, std::string sName, int32_t nPlanes = -1);
    int32_t GetNumCols() const { return m_nNumCols; }
    int32_t GetNumRows() const { return m_nNumRows; }
    int32_t GetNumPlanes() const { return m_nNumPlanes; }
    const std::string& GetName() const { return m_sName; }
    /// "X (5 x 100)", or "X (5 x 100 x 4)" with planes.
    std::string GetDisplayText() const;

private:
    int32_t m_nNumCols;
    int32_t m_nNumRows;
    int32_t m_nNumPlanes;
    std::string m_sName;
};

/// Everything the listing found.
struct SMatlabListing {
    int32_t nArrays = 0;                  ///< every array of the file
    std::vector<CMatlabMatrixInfo> texts; ///< name candidates, in file order
    std::vector<CMatlabMatrixInfo> data;  ///< data candidates, in file order
    std::vector<std::string> tooManyDims; ///< real character or numeric arrays of more than three dimensions
    std::vector<bool> isTextInOrder;      ///< for each candidate in file order: text (true) or data
    std::vector<CMatlabMatrixInfo> inOrder; ///< all candidates in file order
};

/// Loaded values, column-major: row fastest, then column, then plane (nPlanes -1 for two dimensions).
struct SMatlabValues {
    int32_t nRows = 0, nCols = 0, nPlanes = -1;
    std::vector<double> values;
};

/// An array as the library read it, column-major like SMatlabValues: the values stay in the
/// library's buffer (pDoubles for a double array, pFloats for a single one) while the object lives.
struct SMatlabArray {
    int32_t nRows = 0, nCols = 0, nPlanes = -1;
    const double* pDoubles = nullptr;
    const float* pFloats = nullptr;
    std::shared_ptr<const void> holder;
};

// --- import half (every failure throws CMatComException) ---
SMatlabListing impListMatrices(const std::string& sFileName);
/// Appends the name candidates.
void impEnumTextMatrices(const std::string& sFileName, std::vector<CMatlabMatrixInfo>& list);
/// Appends the data candidates.
void impEnumDataMatrices(const std::string& sFileName, std::vector<CMatlabMatrixInfo>& list);
/// One text per row of the named character array, for at most `nMaxRows` rows (padding blanks kept,
/// NUL characters left out).
std::vector<std::string> impLoadTextMatrix(const std::string& sFileName, const std::string& sMatrixName,
                                           size_t nMaxRows = SIZE_MAX);
/// The named real double or single array of two or three dimensions.
SMatlabValues impLoadDataMatrix(const std::string& sFileName, const std::string& sMatrixName);
/// The same without a copy of the values.
SMatlabArray impReadDataMatrix(const std::string& sFileName, const std::string& sMatrixName);

// --- export half (one export at a time) ---
inline constexpr int32_t MAXSTR_VECTORNAME = 40;
/// Checks "expInitMatlabExport-1" (no export under way) and "-2" (sizes not negative).
void expInitMatlabExport(int32_t nRows, int32_t nCols);
void expSetDataValue(int32_t AiCol, int32_t AiRow, double dValue);
/// NaN.
void expSetDataMissing(int32_t AiCol, int32_t AiRow);
void expSetSamName(int32_t AiRow, const char* AsSamName);
void expSetVarName(int32_t AiCol, const char* AsVarName);
/// Format 0 text, 1 version 4, 2 version 5; with labels "ObjLabels" and "VarLabels" too. Writes
/// through a safe save. Checks "expSaveMatlabFile-1" to "-4".
void expSaveMatlabFile(const std::string& sFileName, int32_t nFormat, bool bWithLabels);
void expExitMatlabExport();
bool expIsExportRunning();
