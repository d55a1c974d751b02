/*
 * Ties the Y-variable edit to its list of names, where list index plus m_nFirstYVar gives the
 * number, and words the caption of the components box.
 */
#include "plotdlgs/RegressionBase.h"

#include "plotselect/SelPreDefPlot.h"

std::string ComponentsCaption(int32_t nSuggested)
{
    if (nSuggested > 0)
        return "Components (Suggested no. is " + NumText(nSuggested) + ")";
    return "Components (No PC is validated)";
}

void CYVarPlotDlg::MakeYControls()
{
    Make(IDC_REG_YVAR);
    Make(IDC_REG_YLIST);
}

void CYVarPlotDlg::InitYControls()
{
    CPlotUtil::InitVarNameList(Controls(), 0, IDC_REG_YLIST, m_nFirstYVar, m_YNames, m_sYVarNo, CSet());
    Controls().SetRange(0, IDC_REG_YVAR, m_nFirstYVar, m_nLastYVar);
}

int CYVarPlotDlg::CheckYVar(const char* sTag)
{
    if (!CheckNum(IDC_REG_YVAR))
        return 0;
    TakeControls();
    SelectNamed(IDC_REG_YVAR, IDC_REG_YLIST, m_nFirstYVar, sTag);
    return 1;
}

void CYVarPlotDlg::OnCommand(int32_t nId)
{
    if (nId != IDC_REG_YLIST)
        return;
    const int32_t n = Controls().GetCurSel(0, IDC_REG_YLIST);
    // A negative index means no selection and leaves the edit alone. With a first variable of 4,
    // index 2 writes 6.
    if (n >= 0) {
        m_sYVarNo = NumText(m_nFirstYVar + n);
        Controls().SetText(0, IDC_REG_YVAR, m_sYVarNo);
    }
}
