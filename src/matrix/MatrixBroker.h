#pragma once
// The catalogue of the result matrices of one analysis: for every result matrix identifier the
// rule for its shape (what each dimension counts, start numbers, sizes), data sequence, category,
// validation code and flag. It checks the sizes that results deliver and makes the empty result
// matrices with default labels; it holds no matrices itself.
//
// Model-indexed identifiers: 1000-1099 (registered as 1000), 1100-1199 (1100), 1200-1998 (1200)
// and 2000-2098 (2000); for the first three, and for 86, 87 and 90, one size comes from the model
// at the identifier's position in the catalogue's model list (FindMatrix writes it into the rule).

#include "matrix/DimensionKinds.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"

#include "platform/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// What the catalogue needs to know of a stored model (the results' model class derives from it).
class CBrokerModel {
public:
    virtual ~CBrokerModel() = default;
    /// Samples the model used.
    virtual int32_t GetNumUsedSam() const = 0;
    /// Components used in prediction.
    virtual int32_t GetNumPCsUsed() const = 0;
    /// Y variables the model used.
    virtual int32_t GetNumUsedYVar() const = 0;
};

/// The models of a result, in order (borrowed by the catalogue; entries may be null).
using CBrokerModelList = std::vector<const CBrokerModel*>;

/// One registered rule.
class CMatrixBrokerItem : public plat::CObject {
    DECLARE_DYNAMIC(CMatrixBrokerItem)

public:
    int32_t nMatrixId = 0;
    int32_t nMatrixCategory = 0;
    int32_t nDataSequence = SEQ_COLUMNVISE;
    int32_t nValidationType = 0;
    int32_t nMatrixFlag = 0;
    int32_t nColKind = 0, nRowKind = 0, nPlnKind = 0;
    int32_t nStartCol = 0, nStartRow = 0, nStartPln = 0;
    int32_t nWidth = 0, nHeight = 0, nDepth = 0;
};

class CMatrixBroker : public plat::CObject {
    DECLARE_DYNAMIC(CMatrixBroker)

public:
    /// The counts of the analysis (0 for what it does not have). Validation method: 0 none, 1
    /// leverage correction, 2 test set (paired code VCR_USE_RUNCODE), 3 cross validation (others:
    /// VCR_CALVAL_EQUAL); 4 or more fails "CMatrixBroker::CMatrixBroker-1". A default storage
    /// other than MDS_MEMORY, MDS_SCRATCHFILE or MDS_DATAFILE fails "CMatrixBroker::CMatrixBroker".
    /// Makes no rules: the creator calls RegisterMatrices once.
    CMatrixBroker(int32_t nValidationMethod, int32_t nSam, int32_t nRefSam, int32_t nY, int32_t nMainX,
                  int32_t nX, int32_t nLVar, int32_t nPriX, int32_t nSecX, int32_t nPC, int32_t nUPC,
                  int32_t nModel, int32_t nSeg, int32_t nEV, int32_t nGroup, int32_t nLevel,
                  bool bCollapsePCs, const CBrokerModelList* pModels, int32_t nDefaultDataStorage,
                  bool bThreeWay);
    ~CMatrixBroker() override = default;
    CMatrixBroker(const CMatrixBroker&) = delete;
    CMatrixBroker& operator=(const CMatrixBroker&) = delete;

    /// Registers one rule per result matrix identifier: 154 rules, or 163 for three-way results.
    virtual void RegisterMatrices();

    bool MatrixExists(int32_t nID);
    /// Each -1 for an identifier without a rule.
    int32_t GetMatrixCategory(int32_t nID);
    int32_t GetColKind(int32_t nID);
    int32_t GetRowKind(int32_t nID);
    int32_t GetPlnKind(int32_t nID);
    int32_t GetStartCol(int32_t nID);
    int32_t GetStartRow(int32_t nID);
    int32_t GetStartPln(int32_t nID);
    int32_t GetWidth(int32_t nID);
    int32_t GetHeight(int32_t nID);
    int32_t GetDepth(int32_t nID);
    int32_t GetValidationType(int32_t nID);
    int32_t GetMatrixFlag(int32_t nID);
    int32_t GetDataSequence(int32_t nID);

    /// n >= 1 and n <= the registered width for component columns, n == the width otherwise.
    bool IsValidColSize(int32_t nID, int32_t n);
    bool IsValidRowSize(int32_t nID, int32_t n);

    /// The rule of an identifier (with the model's size written into it), or null. Checks
    /// "CMatrixBroker::FindMatrix-1" (rules registered), "-2" to "-4" (rule, model position and
    /// model of a model-indexed identifier).
    CMatrixBrokerItem* FindMatrix(int32_t nID);
    /// The model position of an identifier: 0 for 86, 87 and 90; nID - 1000, - 1100, - 1200 in
    /// the families 1000-1099, 1100-1199, 1200-1998; -1 otherwise.
    static int32_t GetMatrixIndex(int32_t nID);

    /// A new, initialised matrix of an identifier, in `nDataStorage` (MDS_DEFAULT: the catalogue's
    /// default), with identity, kinds and start numbers set. A dimension without a given name
    /// list gets default labels unless its names come from the data (samples, X and Y
    /// variables). Null after the check "CMatrixBroker::MakeInstance-1" (no rule).
    std::unique_ptr<CMatrix> MakeInstance(int32_t nID, int32_t nDataStorage,
                                          std::unique_ptr<CNameList> pColNames = {},
                                          std::unique_ptr<CNameList> pRowNames = {},
                                          std::unique_ptr<CNameList> pPlnNames = {});
    /// `nCount` names for the numbers nStart ... with the labels of a dimension kind (kind 0: the
    /// text itself).
    static CNameList MakeNames(int32_t nCount, int32_t nStart, int32_t nKind, const std::string& sText);
    /// The label of number i of a dimension kind.
    static std::string MakeLabel(int32_t i, int32_t nKind, const std::string& sText);

    /// The rules in registration order (empty before RegisterMatrices).
    const std::vector<std::unique_ptr<CMatrixBrokerItem>>& GetItems() const;
    int32_t GetPairedValidationType() const { return m_nPairedValidation; }
    int32_t GetDefaultDataStorage() const { return m_nDefaultDataStorage; }
    bool IsThreeWay() const { return m_bThreeWay; }
    bool IsCollapsePCs() const { return m_bCollapsePCs; }
    void SetModelList(const CBrokerModelList* pModels) { m_pModels = pModels; }

protected:
    /// One dimension of a rule: kind, start number and size (-1: taken from a model).
    struct SDim {
        int32_t nKind, nStart, nSize;
    };
    static SDim Rng(int32_t nKind, int32_t nFirst, int32_t nLast)
    {
        return {nKind, nFirst, nLast - nFirst + 1};
    }
    static SDim One(int32_t nKind, int32_t n) { return {nKind, n, 1}; }
    static SDim None() { return {DK_NONE, 0, 1}; }
    static SDim Model(int32_t nKind, int32_t nFirst) { return {nKind, nFirst, -1}; }
    /// The registration of one rule (component dimensions collapsed when asked).
    void Reg(int32_t nID, SDim rows, SDim cols, SDim plns, int32_t nSeq, int32_t nCategory,
             int32_t nValidation, int32_t nFlag);

    std::unique_ptr<std::vector<std::unique_ptr<CMatrixBrokerItem>>> m_plItems;
    const CBrokerModelList* m_pModels;
    int32_t m_nPairedValidation;
    int32_t nMainX, nPriX, nSecX, nY, nSam, nPC, nUPC, nSeg, nEV, nGroup, nLevel, nX, nModel, nLVar, nRefSam;
    bool m_bCollapsePCs;
    int32_t m_nDefaultDataStorage;
    bool m_bThreeWay;
};
