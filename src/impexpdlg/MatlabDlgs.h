#pragma once
// "Export Matlab" and "Import Matlab" without windows. The export: a sample set and a variable set
// of the table (starting on its defaults, "Define..." through the export's scope, kept as the
// defaults on OK), whether the names go along, and the hidden file format list (nothing reads it). The
// import: the file's numeric arrays as data, and as sample and variable names only the character arrays with
// one row per data row or column, each list ending with "(none)".

#include "impexp/MatFile.h"
#include "impexp/MatlabHandler.h"

#include <string>
#include <vector>

class CRawData;
class CScopeInfo;
class CSet;

/// Control ids of the two dialogs.
enum : int {
    IDC_MLX_SAMSET = 48001,
    IDC_MLX_DEFINE_SAM = 48004,
    IDC_MLX_VARSET = 48007,
    IDC_MLX_DEFINE_VAR = 48009,
    IDC_MLX_NAMES = 48290,
    IDC_MLX_FORMAT = 48289,
    IDC_MLX_FORMAT_LABEL = 48288,
    IDC_MLX_CONTENTS = 48287,
    IDC_MLI_DATA = 48298,
    IDC_MLI_SAMNAMES = 48299,
    IDC_MLI_VARNAMES = 48300,
};

class CMatlabExportDlg {
public:
    /// `pScope` (may be null: no "Define...") offers the table's sets to the set editor.
    CMatlabExportDlg(CRawData& doc, CScopeInfo* pScope, std::string& sSamSet, std::string& sVarSet,
                     bool& bNames);
    void Open();
    const std::vector<const CSet*>& GetSets(int nCombo) const
    {
        return nCombo == IDC_MLX_SAMSET ? m_SamSets : m_VarSets;
    }
    int GetSelection(int nCombo) const { return nCombo == IDC_MLX_SAMSET ? m_nSam : m_nVar; }
    void SetSelection(int nCombo, int n);
    bool GetNames() const { return m_bNamesBox; }
    void SetNames(bool b) { m_bNamesBox = b; }
    bool IsEnabled(int nId) const;
    /// The file format list and its label and group stay hidden.
    bool IsShown(int nId) const;
    /// "Define..." (IDC_MLX_DEFINE_SAM or _VAR): as in "Export MVACDF".
    bool Define(int nDefineId);
    /// The hidden file format list: "Matlab v4" (0), "Matlab v5" (1).
    static const std::vector<std::string>& FileFormats();
    int GetFileFormat() const { return m_nFileFormat; }
    void SetFileFormat(int n) { m_nFileFormat = n == 0 ? 0 : 1; }
    bool Ok();
    int GetFocus() const { return m_nFocus; }

private:
    CRawData& m_Doc;
    CScopeInfo* m_pScope;
    std::string &m_sSamSet, &m_sVarSet;
    bool& m_bNames;
    std::vector<const CSet*> m_SamSets, m_VarSets;
    int m_nSam = -1, m_nVar = -1;
    bool m_bNamesBox = true;
    int m_nFileFormat = 1;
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
