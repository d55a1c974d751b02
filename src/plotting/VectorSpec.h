#pragma once
// The records that carry the choice of what one plot axis or surface shows: the compact
// selection of the plot-selection records (CVectorSel), the full vector description a plot
// vector is built from (CVectorSpec), one text per element kind (CVecTypes) and one vector of the
// general and data plot dialogs (CSelVector).

#include "platform/Archive.h"
#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <string>

/// Matrix dimensions.
inline constexpr int32_t M_ROW = 0, M_COL = 1, M_PLN = 2;
/// Logical directions of a plot vector's value array.
inline constexpr int32_t D_ROW = 0, D_COL = 1;
/// File types of a vector's source.
inline constexpr int32_t FT_DATASET = 10, FT_RESULT = 11;
/// Selection types; 0 (unset) counts as MST_SUB_MATRIX.
inline constexpr int32_t MST_VECTOR = 1, MST_SUB_MATRIX = 2, MST_FIXED_ELEMENT = 4;
/// Element kinds of a matrix dimension as the plots use them.
inline constexpr int32_t VEC_XVARS = 1, VEC_YVARS = 2, VEC_SAMPLES = 3, VEC_PCS = 4, VEC_GROUPS = 16,
                         VEC_PERCENTILES = 17, VEC_VALMETHOD = 20, VEC_XVARS2 = 27, VEC_MODELS = 28,
                         VEC_PRIXVARS = 36, VEC_SECXVARS = 37;
/// Matrix code of a classification result's discrimination power.
inline constexpr int32_t midDISCRPOWER = 96;

/// The compact selection: file, matrix, selection type, fixed dimension and, per dimension, the
/// dimension, its index range text and its element kind.
struct CVectorSel {
    std::string FileName;
    int32_t nFileType = -1;
    std::string MatrixName;
    int32_t MatrixCode = -1;
    int32_t matSelType = 0;
    int32_t nFixedDim = -1;
    int32_t nFixedIndex = -1;
    struct SDim {
        int32_t nDim = -1;
        std::string sIndexRange;
        int32_t nElementType = -1;
    };
    std::array<SDim, 3> dim;
};

/// The full vector description (indices from 1, -1 for not set).
class CVectorSpec {
public:
    CVectorSpec() = default;
    explicit CVectorSpec(const CVectorSel& sel) { SetFromSel(sel); }

    /// Copies the file, matrix, selection and fixed fields; per dimension the dimension, range
    /// text and kind, and the first member and member count of the range (0 and 0 when empty).
    /// The set names are emptied and both set numbers become 0; the two in-memory texts stay.
    void SetFromSel(const CVectorSel& sel);
    /// The archive form: matrix code and selection type as 16-bit words.
    void Serialize(plat::CArchive& ar);

    std::string FileName;
    int32_t nFileType = -1;
    std::string MatrixName;
    int32_t MatrixCode = -1;
    std::string sAuxText1, sAuxText2; ///< in memory only
    std::string Set1;
    std::string SetName1, SetName2;
    int32_t nSamSet = -1, nVarSet = -1;
    int32_t matSelType = 0;
    int32_t nFixedDim = -1;
    int32_t nFixedIndex = -1;
    int32_t nDim1 = -1, nIndex1 = -1;
    std::string sIndexRange1;
    int32_t nLength1 = -1, nElementType1 = -1;
    int32_t nDim2 = -1, nIndex2 = -1;
    std::string sIndexRange2;
    int32_t nLength2 = -1, nElementType2 = -1;
    int32_t nDim3 = -1, nIndex3 = -1;
    std::string sIndexRange3;
    int32_t nLength3 = -1, nElementType3 = -1;
};

/// One text per element kind for the kinds 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 16 to 30, 34, 35
/// and 1000.
class CVecTypes : public plat::CObject {
    DECLARE_SERIAL(CVecTypes)

public:
    static constexpr int NUM_KINDS = 29;
    /// The text of a kind; kind 0 gives "" silently, a kind without an entry fails
    /// "CVecTypes::GetValue" and gives "".
    std::string GetValue(int32_t nKind) const;
    /// Kind 0 is ignored; a kind without an entry fails "CVecTypes::SetValue".
    void SetValue(int32_t nKind, const std::string& s);
    void Clear();
    void Serialize(plat::CArchive& ar) override;
    /// The slot of a kind, -1 when it has none.
    static int IndexOf(int32_t nKind);

private:
    std::array<std::string, NUM_KINDS> m_as;
};

/// One vector of the general and data plot dialogs.
class CSelVector : public plat::CObject {
    DECLARE_SERIAL(CSelVector)

public:
    CSelVector() = default;
    CSelVector(const CSelVector&) = default;
    CSelVector& operator=(const CSelVector&) = default;

    /// Empties the texts and sets every number of the vector description to -1 (selection type 0); the
    /// in-memory texts stay; the dialog texts are emptied, complete false, linked = bLinked.
    void Reset(bool bLinked);
    /// The archive form: the three dialog texts, the two flags, the types, the vector description.
    void Serialize(plat::CArchive& ar) override;

    CVectorSpec m_Spec;
    CVecTypes m_Types;
    std::string m_sSamples;
    std::string m_sVariables;
    std::string m_sMatrix;
    bool m_bComplete = false;
    bool m_bLinked = false;
};
