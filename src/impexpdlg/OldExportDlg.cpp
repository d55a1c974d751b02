/*
 * Keeps three set choices as positions in two lists, since X and Y both point into the variable
 * sets, along with the flag for exporting Y. Open loads lists and positions from the table and has
 * to come first. Define runs the set editor, then rebuilds the lists and finds the positions again
 * by set name. Ok turns the positions into names for the caller's choice and the table's defaults.
 */
#include "impexpdlg/OldExportDlg.h"

#include "datatable/RawData.h"
#include "impexpdlg/ExportSets.h"
#include "numeric/Msg.h"
#include "sets/Set.h"

CExportVAsciiDlg::CExportVAsciiDlg(std::string sCaption, std::string sNameText, CRawData& doc,
                                   CScopeInfo* pScope, SOldExportChoice& choice)
    : m_sCaption(std::move(sCaption)), m_sNameText(std::move(sNameText)), m_Doc(doc), m_pScope(pScope),
      m_Choice(choice)
{}

void CExportVAsciiDlg::Open()
{
    m_SamSets = ListedSets(m_Doc.GetSamSets());
    m_VarSets = ListedSets(m_Doc.GetVarSets());
    m_nSam = DefaultSetPosition(m_SamSets, m_Doc.GetSamSets(), m_Doc.GetDefSamSet());
    m_nX = DefaultSetPosition(m_VarSets, m_Doc.GetVarSets(), m_Doc.GetDefXVarSet());
    // The Y position is prepared although Y export starts off, so turning it on finds the default
    // set already selected.
    m_nY = DefaultSetPosition(m_VarSets, m_Doc.GetVarSets(), m_Doc.GetDefYVarSet());
    m_bY = false;
}

const std::vector<const CSet*>& CExportVAsciiDlg::GetSets(int nCombo) const
{
    return nCombo == IDC_VEXP_SAMSET ? m_SamSets : m_VarSets;
}

int CExportVAsciiDlg::GetSelection(int nCombo) const
{
    return nCombo == IDC_VEXP_SAMSET ? m_nSam : nCombo == IDC_VEXP_XSET ? m_nX : m_nY;
}

void CExportVAsciiDlg::SetSelection(int nCombo, int n)
{
    const int nCount = int(GetSets(nCombo).size());
    // Anything outside the list counts as no selection (-1), the value Ok tests for before it
    // indexes the lists.
    const int v = n >= 0 && n < nCount ? n : -1;
    (nCombo == IDC_VEXP_SAMSET ? m_nSam : nCombo == IDC_VEXP_XSET ? m_nX : m_nY) = v;
}

bool CExportVAsciiDlg::IsEnabled(int nId) const
{
    switch (nId) {
    case IDC_VEXP_YSET:
        return m_bY;
    case IDC_VEXP_DEFINE_SAM:
    case IDC_VEXP_DEFINE_X:
        return CanDefineExportSet(m_pScope);
    case IDC_VEXP_DEFINE_Y:
        return m_bY && CanDefineExportSet(m_pScope);
    default:
        return true;
    }
}

bool CExportVAsciiDlg::Define(int nDefineId)
{
    if (!IsEnabled(nDefineId))
        return false;
    const int nCombo = nDefineId == IDC_VEXP_DEFINE_SAM ? IDC_VEXP_SAMSET
                       : nDefineId == IDC_VEXP_DEFINE_X ? IDC_VEXP_XSET
                                                        : IDC_VEXP_YSET;
    // The names are saved before the editor runs, because the listed pointers and positions may no
    // longer fit the table afterwards.
    const std::string sSam = SetNameAt(m_SamSets, m_nSam), sX = SetNameAt(m_VarSets, m_nX),
                      sY = SetNameAt(m_VarSets, m_nY);
    // Goes into the editor as the pressed combo's set and comes back as the set it ended on.
    std::string sName = SetNameAt(GetSets(nCombo), GetSelection(nCombo));
    const bool bOk = RunExportSetEditor(m_pScope, nCombo == IDC_VEXP_SAMSET, sName);
    // The editor may have replaced the sets even when cancelled: list them again by name.
    m_SamSets = ListedSets(m_Doc.GetSamSets());
    m_VarSets = ListedSets(m_Doc.GetVarSets());
    m_nSam = PositionOfSet(m_SamSets, sSam);
    m_nX = PositionOfSet(m_VarSets, sX);
    m_nY = PositionOfSet(m_VarSets, sY);
    if (bOk) {
        // If that set is not in the new list, the combo keeps the position found by its old name.
        const int n = PositionOfSet(GetSets(nCombo), sName);
        if (n >= 0)
            SetSelection(nCombo, n);
    }
    return true;
}

bool CExportVAsciiDlg::Ok()
{
    if (m_nX < 0) {
        InformationMsg("Please select or define a x-variable set");
        m_nFocus = IDC_VEXP_XSET;
        return false;
    }
    // An unselected Y set blocks OK only while Y export is on.
    if (m_bY && m_nY < 0) {
        InformationMsg("Please select or define a y-variable set");
        m_nFocus = IDC_VEXP_YSET;
        return false;
    }
    if (m_nSam < 0) {
        InformationMsg("Please select or define a sample set");
        m_nFocus = IDC_VEXP_SAMSET;
        return false;
    }
    // The positions used from here on have passed the checks above, so the indexing stays in
    // range.
    m_Choice.sSamSet = m_SamSets[size_t(m_nSam)]->GetSetName();
    m_Choice.sXVarSet = m_VarSets[size_t(m_nX)]->GetSetName();
    m_Choice.bY = m_bY;
    // With Y export off the name goes out empty, and the table's default Y set is left untouched.
    m_Choice.sYVarSet = m_bY ? m_VarSets[size_t(m_nY)]->GetSetName() : std::string();
    // The choices become the table's defaults.
    m_Doc.SetDefSamSet(m_Choice.sSamSet.c_str());
    m_Doc.SetDefXVarSet(m_Choice.sXVarSet.c_str());
    if (m_bY)
        m_Doc.SetDefYVarSet(m_Choice.sYVarSet.c_str());
    return true;
}
