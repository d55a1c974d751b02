#pragma once
// The dialogs that pick one vector of a table by its number, showing its name as the number
// changes: the 3-D matrix plot's sample or variable, and the vector poured into a new table with
// the new table's size. While the number is typed a number outside 1 to the largest shows "n/a";
// leaving the field brings it into range (an empty field gets the last number back).

#include "editdlgs/EditScopeDlg.h"

#include <cstdint>
#include <string>
#include <vector>

enum EVecChoiceControl : int32_t {
    IDD_PLOT3DMATRIX = 9064,
    IDD_CONVERTVECTOR = 9065,
    IDC_VEC_NO = 38264,
    IDC_VEC_SPIN = 38265,
    IDC_VEC_EXPLAIN = 38268,
    IDC_VEC_LABEL = 38269,
    IDC_VEC_NAME = 38270,
    IDC_VEC_KIND = 38274,
    IDC_CV_SAMS = 38063,
    IDC_CV_VARS = 38064,
    IDC_CV_SAMS_SPIN = 38138,
    IDC_CV_VARS_SPIN = 38139,
};

inline constexpr const char* kVecNotAvailable = "n/a";
/// The largest size of the new table.
inline constexpr int32_t kMaxNewTableSize = 999999;

/// The number field, its spin and the name shown beside them.
class CVecChoiceDlg : public CEditScopeDlg {
public:
    int32_t m_nVecNo = 1;
    int32_t m_nMaxVecNo = 1;

protected:
    CVecChoiceDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, bool bFocusCheck);
    /// The names of the current kind, in order (not owned).
    virtual const std::vector<std::string>* Names() const = 0;
    /// Shows the name at m_nVecNo ("Pos != NULL", "pName != NULL" when the list has none).
    void UpdateVecNameEdit();
    /// The field's number brought into 1..m_nMaxVecNo; an empty field keeps the last number.
    void BringIntoRange();
    void OnEditChange(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    void ShowVecNo();
    bool m_bInitialised = false;

private:
    std::string m_sVecNo;
};

/// "3-D Matrix Plot": a sample (OV²) or a variable (O²V) whose plane is plotted. The spin covers
/// every vector of the kind, up to the largest int.
class CPlot3DMatrixChoice : public CVecChoiceDlg {
public:
    /// Checks "AnMaxVecNo >= 1" and "AnStartVecNo <= AnMaxVecNo".
    CPlot3DMatrixChoice(bool bOV2Layout, int32_t AnStartVecNo, int32_t AnMaxVecNo,
                        const std::vector<std::string>* pNames);
    bool m_bOV2Layout;
    /// The explanation 38268 shows for the layout.
    std::string Explanation() const;

protected:
    const std::vector<std::string>* Names() const override { return m_pNames; }
    void InitOwn() override;
    bool DoOK() override;

private:
    const std::vector<std::string>* m_pNames;
};

/// "Convert Vector to Data Table": a column (0) or a row (1) and the size of the new table.
class CConvertVectorDlg : public CVecChoiceDlg {
public:
    /// Checks "AnNumOrgVars >= 1", "AnNumOrgSams >= 1" and the number within the kind's vectors.
    CConvertVectorDlg(int32_t nKind, int32_t nVecNo, int32_t nColDefVars, int32_t nColDefSams,
                      int32_t nRowDefVars, int32_t nRowDefSams, int32_t AnNumOrgVars, int32_t AnNumOrgSams,
                      const std::vector<std::string>* pVarNames, const std::vector<std::string>* pSamNames);
    int32_t m_nVecKind;
    int32_t m_nNumVars = 1;
    int32_t m_nNumSams = 1;
    int32_t m_nNumOrgVars;
    int32_t m_nNumOrgSams;

protected:
    const std::vector<std::string>* Names() const override
    {
        return m_nVecKind == 0 ? m_pVarNames : m_pSamNames;
    }
    void InitOwn() override;
    void OnOwnComboSelect(int32_t nId) override;
    bool DoOK() override;

private:
    void TakeDefaultSize();
    int32_t m_anDefault[2][2];
    const std::vector<std::string>* m_pVarNames;
    const std::vector<std::string>* m_pSamNames;
};
