/*
 * Keeps the state behind both Matlab dialogs and hands it to the caller's variables when Ok
 * succeeds. The export side works on its own indices and names flag, and leaves loading, defining,
 * checking and keeping the two sets to helpers shared with other exports. On the import side the
 * data choice drives the rest: its row and column counts decide which character arrays the two
 * name lists offer. Open has to run first in both classes, since it fills the lists that the
 * selection indices point into.
 */
#include "impexpdlg/MatlabDlgs.h"

#include "datatable/RawData.h"
#include "impexpdlg/ExportSets.h"
#include "sets/Set.h"

#include <strings.h>

namespace {

// Gives the index into m_Entries and m_anSel for an import list, or -1 for a foreign id, which
// callers must handle before indexing.
int Slot(int nList)
{
    return nList == IDC_MLI_DATA ? 0 : nList == IDC_MLI_SAMNAMES ? 1 : nList == IDC_MLI_VARNAMES ? 2 : -1;
}

} // namespace

// ---- Export Matlab --------------------------------------------------------------------------------

CMatlabExportDlg::CMatlabExportDlg(CRawData& doc, CScopeInfo* pScope, std::string& sSamSet,
                                   std::string& sVarSet, bool& bNames)
    : m_Doc(doc), m_pScope(pScope), m_sSamSet(sSamSet), m_sVarSet(sVarSet), m_bNames(bNames)
{}

void CMatlabExportDlg::Open()
{
    OpenSampleAndVariableSets(m_Doc, m_SamSets, m_VarSets, m_nSam, m_nVar);
    m_bNamesBox = true;
    m_nFileFormat = 1;
}

bool CMatlabExportDlg::IsEnabled(int nId) const
{
    if (nId == IDC_MLX_DEFINE_SAM || nId == IDC_MLX_DEFINE_VAR)
        return CanDefineExportSet(m_pScope);
    return true;
}

bool CMatlabExportDlg::IsShown(int nId) const
{
    return nId != IDC_MLX_FORMAT && nId != IDC_MLX_FORMAT_LABEL && nId != IDC_MLX_CONTENTS;
}

const std::vector<std::string>& CMatlabExportDlg::FileFormats()
{
    static const std::vector<std::string> v = {"Matlab v4", "Matlab v5"};
    return v;
}

bool CMatlabExportDlg::Define(int nDefineId)
{
    // IsEnabled answers true for ids it doesn't know, so the second test is what rejects a control
    // that is no "Define..." button.
    if (!IsEnabled(nDefineId) || (nDefineId != IDC_MLX_DEFINE_SAM && nDefineId != IDC_MLX_DEFINE_VAR))
        return false;
    DefineSampleOrVariableSet(m_pScope, m_Doc, nDefineId == IDC_MLX_DEFINE_SAM, m_SamSets, m_VarSets, m_nSam,
                              m_nVar);
    return true;
}

void CMatlabExportDlg::SetSelection(int nCombo, int n)
{
    // An index outside the list becomes -1, no selection, so Ok's check sees a missing set and not
    // a bad index.
    const int v = n >= 0 && size_t(n) < GetSets(nCombo).size() ? n : -1;
    (nCombo == IDC_MLX_SAMSET ? m_nSam : m_nVar) = v;
}

bool CMatlabExportDlg::Ok()
{
    // A failed check returns before the caller's names flag and set names are written; m_nFocus is
    // passed along for the check to fill.
    if (!CheckSampleAndVariableSets(m_nSam, m_nVar, IDC_MLX_SAMSET, IDC_MLX_VARSET, m_nFocus))
        return false;
    m_bNames = m_bNamesBox;
    KeepSampleAndVariableSets(m_Doc, m_SamSets, m_VarSets, m_nSam, m_nVar, m_sSamSet, m_sVarSet);
    return true;
}

// ---- Import Matlab --------------------------------------------------------------------------------

CMatlabImportDlg::CMatlabImportDlg(const std::vector<CMatlabMatrixInfo>& data,
                                   const std::vector<CMatlabMatrixInfo>& texts, SMatlabImportChoice& choice)
    : m_Data(data), m_Texts(texts), m_Choice(choice)
{}

void CMatlabImportDlg::Open()
{
    m_Entries[0].clear();
    for (size_t k = 0; k < m_Data.size(); ++k)
        m_Entries[0].push_back({m_Data[k].GetDisplayText(), int(k)});
    // Zero counts mean that no data array is chosen yet, and FillNames then lists the character
    // arrays unfiltered.
    m_nRows = m_nCols = 0;
    FillNames(IDC_MLI_SAMNAMES);
    FillNames(IDC_MLI_VARNAMES);
    // Choosing the first array refills both name lists for its size, so the "(none)" positions
    // below must be computed after this call.
    SetSelection(IDC_MLI_DATA, m_Entries[0].empty() ? -1 : 0);
    m_anSel[1] = int(m_Entries[1].size()) - 1;
    m_anSel[2] = int(m_Entries[2].size()) - 1;
}

const std::vector<CMatlabImportDlg::SEntry>& CMatlabImportDlg::GetEntries(int nList) const
{
    // An unknown id falls back to the data list here, while GetSelection answers -1 for it.
    return m_Entries[std::max(Slot(nList), 0)];
}

int CMatlabImportDlg::GetSelection(int nList) const
{
    const int s = Slot(nList);
    return s < 0 ? -1 : m_anSel[s];
}

void CMatlabImportDlg::FillNames(int nList)
{
    const int s = Slot(nList);
    // The old choice is copied as text because the refill below destroys the entries and shifts
    // their indices.
    const std::string before = m_anSel[s] >= 0 && size_t(m_anSel[s]) < m_Entries[s].size()
                                   ? m_Entries[s][size_t(m_anSel[s])].sText
                                   : "";
    std::vector<SEntry>& e = m_Entries[s];
    e.clear();
    // A character array holds one name per row: one per data row, or one per data column.
    const int32_t nNeed = nList == IDC_MLI_SAMNAMES ? m_nRows : m_nCols;
    // For a 10 by 4 data array the sample list takes character arrays with 10 rows and the
    // variable list those with 4.
    for (size_t k = 0; k < m_Texts.size(); ++k)
        if ((m_nRows == 0 && m_nCols == 0) || m_Texts[k].GetNumRows() == nNeed)
            e.push_back({m_Texts[k].GetDisplayText(), int(k)});
    e.push_back({"(none)", -1});
    m_anSel[s] = int(e.size()) - 1;
    if (before.empty())
        return;
    // The comparison ignores case and covers the length of the old text, so the first entry that
    // begins with that text is chosen again.
    for (size_t i = 0; i < e.size(); ++i)
        if (strncasecmp(e[i].sText.c_str(), before.c_str(), before.size()) == 0) {
            m_anSel[s] = int(i);
            return;
        }
}

void CMatlabImportDlg::SetSelection(int nList, int n)
{
    const int s = Slot(nList);
    if (s < 0)
        return;
    m_anSel[s] = n >= 0 && size_t(n) < m_Entries[s].size() ? n : -1;
    // The name lists depend on the data array alone. A data index out of range clears the choice
    // but leaves the counts and name lists of the previous array in place.
    if (s == 0 && m_anSel[0] >= 0) {
        const CMatlabMatrixInfo& d = m_Data[size_t(m_Entries[0][size_t(m_anSel[0])].nIndex)];
        m_nRows = d.GetNumRows();
        m_nCols = d.GetNumCols();
        FillNames(IDC_MLI_VARNAMES);
        FillNames(IDC_MLI_SAMNAMES);
    }
}

void CMatlabImportDlg::Ok()
{
    // "(none)" carries index -1, so it gives an empty name just as a missing selection does.
    auto name = [this](int s, const std::vector<CMatlabMatrixInfo>& list) {
        if (m_anSel[s] < 0)
            return std::string();
        const int k = m_Entries[s][size_t(m_anSel[s])].nIndex;
        return k >= 0 && size_t(k) < list.size() ? list[size_t(k)].GetName() : std::string();
    };
    m_Choice.sData = name(0, m_Data);
    m_Choice.sSamNames = name(1, m_Texts);
    m_Choice.sVarNames = name(2, m_Texts);
}
