/*
 * Holds the state behind the MVACDF export: two set lists with a selected position in each, and
 * six texts copied from the caller's choice. Open fills this state and has to run first;
 * SetSelection, Define and SetText then work on the copies. Ok writes to the caller's choice after
 * its checks have passed, so a refused OK leaves that choice as it was.
 */
#include "impexpdlg/MvaCdfExportDlg.h"

#include "datatable/RawData.h"
#include "impexpdlg/ExportSets.h"
#include "numeric/Msg.h"
#include "sets/Set.h"

namespace {

bool Blank(const std::string& s)
{
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

CMvaCdfExportDlg::CMvaCdfExportDlg(CRawData& doc, CScopeInfo* pScope, SMvaCdfExportChoice& choice)
    : m_Doc(doc), m_pScope(pScope), m_Choice(choice)
{}

void CMvaCdfExportDlg::Open()
{
    OpenSampleAndVariableSets(m_Doc, m_SamSets, m_VarSets, m_nSam, m_nVar);
    // A longer stored text is cut to 255 characters, the same limit SetText keeps.
    for (size_t k = 0; k < 6; ++k)
        m_Attrs[k] = m_Choice.attrs[k].substr(0, 255);
}

void CMvaCdfExportDlg::SetSelection(int nCombo, int n)
{
    // A position outside the list becomes -1, no selection, which Ok relies on: with three sets, 2
    // stays and 3 gives -1.
    const int v = n >= 0 && size_t(n) < GetSets(nCombo).size() ? n : -1;
    (nCombo == IDC_MCDF_SAMSET ? m_nSam : m_nVar) = v;
}

bool CMvaCdfExportDlg::IsEnabled(int nId) const
{
    if (nId == IDC_MCDF_DEFINE_SAM || nId == IDC_MCDF_DEFINE_VAR)
        return CanDefineExportSet(m_pScope);
    return true;
}

bool CMvaCdfExportDlg::Define(int nDefineId)
{
    // Ids of other controls need their own test, because IsEnabled answers true for them.
    if (!IsEnabled(nDefineId) || (nDefineId != IDC_MCDF_DEFINE_SAM && nDefineId != IDC_MCDF_DEFINE_VAR))
        return false;
    DefineSampleOrVariableSet(m_pScope, m_Doc, nDefineId == IDC_MCDF_DEFINE_SAM, m_SamSets, m_VarSets, m_nSam,
                              m_nVar);
    return true;
}

std::string CMvaCdfExportDlg::GetText(int nId) const
{
    for (size_t k = 0; k < 6; ++k)
        if (kMvaCdfAttrIds[k] == nId)
            return m_Attrs[k];
    return {};
}

void CMvaCdfExportDlg::SetText(int nId, const std::string& s)
{
    for (size_t k = 0; k < 6; ++k)
        if (kMvaCdfAttrIds[k] == nId)
            m_Attrs[k] = s.substr(0, 255);
}

bool CMvaCdfExportDlg::Ok()
{
    if (!CheckSampleAndVariableSets(m_nSam, m_nVar, IDC_MCDF_SAMSET, IDC_MCDF_VARSET, m_nFocus))
        return false;
    // Every required text left blank at once: "Please enter a data set origin, an equipment ID
    // and an operator name".
    static const char* const kWanted[6] = {"a data set origin",         "an equipment ID",
                                           "an equipment manufacturer", "an equipment type",
                                           "an operator name",          "an experiment date & time"};
    std::vector<size_t> missing;
    // The indexes are collected in edit order, so missing.front() is the first blank edit and gets
    // the focus.
    for (size_t k = 0; k < 6; ++k)
        if (Blank(m_Attrs[k]))
            missing.push_back(k);
    if (!missing.empty()) {
        std::string sText = "Please enter ";
        for (size_t i = 0; i < missing.size(); ++i) {
            // The last part is joined with " and ", earlier ones with commas; two blanks read "an
            // equipment ID and an operator name".
            if (i > 0)
                sText += i + 1 == missing.size() ? " and " : ", ";
            sText += kWanted[missing[i]];
        }
        InformationMsg("%s", sText.c_str());
        m_nFocus = kMvaCdfAttrIds[missing.front()];
        return false;
    }
    // The texts go out as typed, spaces and all.
    m_Choice.attrs = m_Attrs;
    KeepSampleAndVariableSets(m_Doc, m_SamSets, m_VarSets, m_nSam, m_nVar, m_Choice.sSamSet,
                              m_Choice.sVarSet);
    return true;
}
