#pragma once
// How the result matrices relate (X and Y, calibration and validation, explained and residual
// variance, plain and studentized Y-residuals), whether each exists in the open result, and the
// look-ups that switch a vector description between the members of a family.

#include "platform/Object.h"
#include "plotting/VectorSpec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CResData;

/// One table entry. A type 0 means the matrix has no member of that pair.
class CMatrixRelations : public plat::CObject {
    DECLARE_DYNCREATE(CMatrixRelations)

public:
    CMatrixRelations() { Reset(); }
    virtual void Reset();

    int32_t m_nMatrixID;
    bool m_bExists;
    int32_t m_nValCalCode;
    int32_t m_nXYType, m_nXYAss;
    int32_t m_nCalValType, m_nCalValAss;
    int32_t m_nExpResType, m_nExpResAss;
    int32_t m_nYResType, m_nYResAss;
};

class CMatrixLookUp : public plat::CObject {
    DECLARE_DYNCREATE(CMatrixLookUp)

public:
    /// Builds the table (the three-way variant for file type codes 1044 and 1032), marks the
    /// entries whose matrix the result holds (explained variances exist with their residual twin)
    /// and keeps the two counts with their range texts "1-n". A null result leaves every entry
    /// absent.
    virtual void Init(CResData* pResData, int32_t nNumXVar, int32_t nNumYVar);
    /// Init with the first and last count; the primary-X count is not used.
    virtual void Init3D(CResData* pResData, int32_t nNumXVar, int32_t nNumPriXVar, int32_t nNumYVar);

    /// The entry of a matrix identifier: -1 none; 1000-1099, 1100-1199 and 1200 up by their
    /// range; otherwise the first entry with the identifier.
    CMatrixRelations* Find(int32_t nMatrixID);
    const CMatrixRelations* Find(int32_t nMatrixID) const;

    // The switching look-ups work on the caller's copy: true when it may be used as it stands now,
    // false when the wanted member is missing; *pbChanged tells whether it was switched.
    bool GetAssXvar(CVectorSpec& Spec, bool* pbChanged, bool bLoadingWeights, int32_t nXVarMode);
    /// The three-way form: X type 1 switches between primary and secondary X loading weights.
    bool GetAssXvar3D(CVectorSpec& Spec, bool* pbChanged, bool bLoadingWeights, int32_t nXVarMode);
    bool GetAssYvar(CVectorSpec& Spec, bool* pbChanged);
    bool GetAssCal(CVectorSpec& Spec, bool* pbChanged);
    bool GetAssVal(CVectorSpec& Spec, bool* pbChanged);
    bool GetAssExpVar(CVectorSpec& Spec, bool* pbChanged);
    bool GetAssResVar(CVectorSpec& Spec, bool* pbChanged);
    bool GetAssYRes(CVectorSpec& Spec, bool* pbChanged);
    bool GetAssStudRes(CVectorSpec& Spec, bool* pbChanged);
    /// Points the vector description at its X or Y counterpart nNew and adapts the variable dimensions;
    /// false (unchanged) for a sub-matrix or block selection and for a vector fixed at a variable.
    bool SwitchMatrix(CVectorSpec& Spec, int32_t nNew);

    bool IsCalMatrix(const CVectorSpec& Spec) const;
    bool IsValMatrix(const CVectorSpec& Spec) const;
    bool IsXMatrix(const CVectorSpec& Spec) const;
    bool IsYMatrix(const CVectorSpec& Spec) const;
    bool IsYResMatrix(const CVectorSpec& Spec) const;
    bool IsStudResMatrix(const CVectorSpec& Spec) const;

    int32_t GetNumXVar() const { return m_nNumXVar; }
    int32_t GetNumYVar() const { return m_nNumYVar; }
    const std::string& GetXVarRange() const { return m_sXVarRange; }
    const std::string& GetYVarRange() const { return m_sYVarRange; }
    size_t GetCount() const { return m_RelationList.size(); }

private:
    CMatrixRelations& Add(int32_t nID);
    void AddTables(bool bThreeWay);
    /// The start of every switching look-up: *pbChanged false, the entry of the vector's matrix.
    const CMatrixRelations* StartLookUp(const CVectorSpec& Spec, bool* pbChanged) const;
    /// Whether the vector's matrix has an entry whose `type` is nType.
    bool HasType(const CVectorSpec& Spec, int32_t CMatrixRelations::*type, int32_t nType) const;
    /// Target missing or absent: false; switched: changed, true.
    bool SwitchTo(CVectorSpec& Spec, int32_t nTarget, bool* pbChanged);
    bool SwitchPair(CVectorSpec& Spec, bool* pbChanged, int32_t CMatrixRelations::*type,
                    int32_t CMatrixRelations::*ass, int32_t nWanted, const char* sTag);
    bool GetAssCalVal(CVectorSpec& Spec, bool* pbChanged, int32_t nWanted, int32_t nCode, const char* sTag1,
                      const char* sTag2);

    std::vector<std::unique_ptr<CMatrixRelations>> m_RelationList;
    int32_t m_nNumXVar = 0;
    int32_t m_nNumYVar = 0;
    std::string m_sXVarRange;
    std::string m_sYVarRange;
};
