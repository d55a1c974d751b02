#pragma once
// What the regression plot dialogs share: the Y-variable number edit tied to a list of the Y
// names, and the caption of the components box.

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <string>
#include <vector>

/// The Y-variable number edit and its list of names.
inline constexpr int32_t IDC_REG_YVAR = 44059, IDC_REG_YLIST = 44163;

/// A dialog with a Y-variable number edit tied to a list of the Y names.
class CYVarPlotDlg : public CPlotPageModel {
public:
    using CPlotPageModel::CPlotPageModel;
    void OnCommand(int32_t nId) override;

    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    CSet m_YVarSet;
    std::vector<std::string> m_YNames;
    std::string m_sYVarNo;

protected:
    /// Takes the Y range, set and names of a record of the family.
    template <class R>
    void TakeYVars(const R& r)
    {
        m_nFirstYVar = r.GetFirstYVar();
        m_nLastYVar = r.GetLastYVar();
        m_YVarSet = r.GetYVarSet();
        m_YNames = r.GetYVarNames();
    }
    /// Fills the list with every name (the number's entry selected) and the edit's range.
    void InitYControls();
    /// The edit's range check; a valid number selects its list entry. 0 refused (focus back).
    int CheckYVar(const char* sTag);
    void MakeYControls();
};

/// "Components (Suggested no. is %ld)" above 0, else "Components (No PC is validated)".
std::string ComponentsCaption(int32_t nSuggested);
