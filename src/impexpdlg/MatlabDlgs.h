#pragma once
// "Export Matlab" and "Import Matlab" without windows. The export: a sample set and a variable set
// of the table (starting on its defaults, kept as the defaults on OK) and whether the names go
// along. The import: the file's numeric arrays as data, and as sample and variable names only the
// character arrays with one row per data row or column, each list ending with "(none)".

#include "impexp/MatFile.h"
#include "impexp/MatlabHandler.h"

#include <string>
#include <vector>

class CRawData;
class CSet;

/// Control ids of the two dialogs.
enum : int {
    IDC_MLX_SAMSET = 48001,
    IDC_MLX_DEFINE_SAM = 48004,
    IDC_MLX_VARSET = 48007,
    IDC_MLX_DEFINE_VAR = 48009,
    IDC_MLX_NAMES = 48290,
    IDC_MLI_DATA = 48298,
    IDC_MLI_SAMNAMES = 48299,
    IDC_MLI_VARNAMES = 48300,
};

class CMatlabExportDlg {
public:
    CMatlabExportDlg(CRawData& doc, std::string& sSamSet, std::string& sVarSet, bool& bNames);
    void Open();
    const std::vector<const CSet*>& GetSets(int nCombo) const
    {
        return nCombo == IDC_MLX_SAMSET ? m_SamSets : m_VarSets;
    }
    int GetSelection(int nCombo) const { return nCombo == IDC_MLX_SAMSET ? m_nSam : m_nVar; }
    void SetSelection(int nCombo, int n);
    bool GetNames() const { return m_bNamesBox; }
    void SetNames(bool b) { m_bNamesBox = b; }
    bool Ok();
    int GetFocus() const { return m_nFocus; }

private:
    CRawData& m_Doc;
    std::string &m_sSamSet, &m_sVarSet;
    bool& m_bNames;
    std::vector<const CSet*> m_SamSets, m_VarSets;
    int m_nSam = -1, m_nVar = -1;
    bool m_bNamesBox = true;
    int m_nFocus = 0;
};

class CMatlabImportDlg {
public:
    /// One entry of a list: its text and the array's index in its list (-1 for "(none)").
    struct SEntry {
        std::string sText;
        int nIndex;
    };
    CMatlabImportDlg(const std::vector<CMatlabMatrixInfo>& data, const std::vector<CMatlabMatrixInfo>& texts,
                     SMatlabImportChoice& choice);
    /// The first data array chosen, the names on "(none)".
    void Open();
    const std::vector<SEntry>& GetEntries(int nList) const;
    int GetSelection(int nList) const;
    /// A data choice refills the name lists: a choice that still fits stays, another goes to "(none)".
    void SetSelection(int nList, int n);
    void Ok();

private:
    void FillNames(int nList);
    const std::vector<CMatlabMatrixInfo>& m_Data;
    const std::vector<CMatlabMatrixInfo>& m_Texts;
    SMatlabImportChoice& m_Choice;
    std::vector<SEntry> m_Entries[3];
    int m_anSel[3] = {-1, -1, -1};
    int32_t m_nRows = 0, m_nCols = 0;
};
