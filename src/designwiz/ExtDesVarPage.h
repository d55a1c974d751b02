#pragma once
// The design variables of an extension: the existing variables are listed, none can be added,
// and Delete marks a variable deleted (or takes the mark away again) instead of removing it;
// and the dialog that asks which level's experiments stay when a variable of a fraction goes.

#include "designwiz/VarPages.h"

#include <functional>
#include <string>
#include <vector>

/// Row colours of the list markup: grey text and red (0x00BBGGRR).
inline constexpr int32_t kGreyTextColor = 0x808080, kRedTextColor = 255;

inline constexpr const char* kNoLevelSelected = "No levels selected. At least one level must be selected.";

/// "Delete Design Variable": the experiments of one of the first two levels stay; the other level
/// is stored as kept out.
class CDeleteDesVarDlgModel {
public:
    explicit CDeleteDesVarDlgModel(CVar* pVar);
    /// One row per level ("1|10.0000"); the row of the level that stays is selected.
    void OnInitDialog();
    /// Stores the level left out; false (a message shown) when neither of the first two rows is
    /// selected, and the dialog stays.
    bool OnOK();

    std::vector<std::string> m_Rows;
    int32_t m_nSel = -1;

private:
    CVar* m_pVar;
};

/// Opens the delete dialog on the variable: true on OK.
using DeleteVarDlgRunner = std::function<bool(CVar&)>;

class CExtDefDesVarsModel : public CDefDesVarsModel {
public:
    /// nTemplate 6013 (design or process variables) or 6034 (mixture components).
    CExtDefDesVarsModel(CDesignDlgs* pMainObj, bool bMixVars, int32_t nTemplate);
    std::string GetListBoxString(const CVar& v) const override;
    void EnableControls() override;
    bool OnSetActive() override;
    /// Delete, Undelete, or the removal of a variable added during this extension.
    void OnDelete() override;
    void OnSelectionChanged(int32_t nSel) override;
    int32_t OnWizardBack() override;
    int32_t OnWizardNext() override;

    /// The introduction text of the page.
    std::string m_sIntro;
    DeleteVarDlgRunner m_RunDeleteDlg;

private:
    void UpdateDeleteText();
    void CentreSampleRule();
    /// The constraint row of variable i: removed, or put back with zeros.
    void RemoveConstraintRow(int32_t i);
    void InsertConstraintRow(int32_t i);
    int32_t ConstraintRowOf(int32_t i) const;
};
