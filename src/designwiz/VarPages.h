#pragma once
// The variable list pages: the design variables (or mixture components) and the non-design
// variables, with their rows, the name lists and formula handed to the constraint pages, the
// information pane, the limits of each design type and the routing of Back and Next.

#include "designwiz/WizPage.h"

#include <functional>
#include <string>
#include <vector>

/// Opens a variable dialog on a working copy: true on OK. Arguments: the variable, add mode and
/// the dialog template (6005 design variable, 6036 mixture component, 6006 non-design variable).
using VarDlgRunner = std::function<bool(CVar&, bool, int32_t)>;

/// The constraint formula of a name list (" A1 * X + A2 * Y ").
std::string BuildFormula(const std::vector<std::string>& names);

class CDefineVarsModel : public CGenPageModel {
public:
    CDefineVarsModel(CDesignDlgs* pMainObj, int32_t nTemplate, std::string sTitle, int32_t nHelpId);

    /// The information text of the variable pages.
    static std::string BuildInfo(CDesignDlgs& r);
    virtual std::string GetListBoxString(const CVar& v) const = 0;
    virtual std::vector<CVar>& GetVarArray() = 0;
    virtual void EnableControls() = 0;

    /// The rows of the list, one per variable.
    std::vector<std::string> m_Rows;
    int32_t m_nSel = -1;
    bool m_bNewEnabled = true;
    bool m_bDeleteEnabled = false;
    bool m_bPropertiesEnabled = false;
    VarDlgRunner m_RunVarDlg;

    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;
    void ShowInfo() { m_sInfo = BuildInfo(*m_pMainObj); }

protected:
    std::vector<std::string>& NameList();
    bool AddVariable(std::vector<CVar>& vars, int32_t nIndex, const CVar& v);
    void DeleteVariable(std::vector<CVar>& vars, int32_t nFirstId, bool bRename, bool bRenumber);
    void RefillRows();
    std::string BuildConstraintFormula();

    bool m_bMixVars = false;
    std::string m_sFormula;
};

class CDefDesVarsModel : public CDefineVarsModel {
public:
    /// nTemplate 6003 (design or process variables) or 6033 (mixture components).
    CDefDesVarsModel(CDesignDlgs* pMainObj, bool bMixVars, int32_t nTemplate);

    std::string GetListBoxString(const CVar& v) const override;
    std::vector<CVar>& GetVarArray() override;
    void EnableControls() override;
    int32_t GetNumActiveVars() const;

    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    void OnNew();
    virtual void OnDelete();
    void OnProperties();
    virtual void OnSelectionChanged(int32_t nSel);
    /// The label of the delete button and whether New is shown (the extend page changes both).
    std::string m_sDeleteText = "&Delete";
    bool m_bNewShown = true;
    /// A double click on a row opens its properties.
    bool m_bDoubleClickOpens = true;

    // --- star distance (central composite designs) ----------------------------------------------------
    bool m_bStarShown = false;
    std::string m_sStarLabel;
    float m_fStarMax = 2.0f;
    float GetStarDistance() const;
    /// The star edit left with a value: false when outside 1.00..maximum.
    bool SetStarDistance(float f);
    void OnStarDefault();

    // --- mixture total, simplex adjustment (mixture page) ---------------------------------------------
    bool m_bMixSumShown = false;
    /// The total as the edit shows it (per cent or fraction).
    float GetMixSumShown() const;
    /// The total edit left with a value: false when outside 0..100 (per cent) or 0..1.
    bool SetMixSum(float fShown);
    /// "Adjust to &Simplex", or "Undo Adjust" while an adjustment can be undone.
    std::string m_sAdjustText = "Adjust to &Simplex";
    void OnAdjustSimplex();

    // --- the multi-linear constraint check box (D-optimal and mixture designs) -----------------------
    bool m_bConstraintShown = false;
    bool m_bConstraintEnabled = false;
    bool m_bConstraintChecked = false;
    /// A click on the box: refused (message) while a category design variable is there.
    void OnConstraintCheck(bool bChecked);
    void UpdateConstraintCheck();

    /// Tightens each mixture component's bounds to what the others leave of the total; true (and
    /// a message) when a bound changed.
    bool TightenMixtureBounds();

private:
    /// The page's constraint flag (mixture or process), on the record and on its mixture part.
    bool ConstraintFlag() const;
    /// The process variables follow the mixture components: their numbers (and default names).
    void UpdateProcessVariableNamesAndIds();
    void SetConstraintFlag(bool b);

protected:
    void ResetStarDistance();
    void UpdateStar();
    void InsertModelVariable();
    void RemoveModelVariable(int32_t i);
};

class CDefNonDesVarsModel : public CDefineVarsModel {
public:
    CDefNonDesVarsModel(CDesignDlgs* pMainObj, int32_t nTemplate);

    std::string GetListBoxString(const CVar& v) const override;
    std::vector<CVar>& GetVarArray() override { return m_pMainObj->m_NonDesVarArray; }
    void EnableControls() override;

    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    void OnNew();
    void OnDelete();
    void OnProperties();
    void OnSelectionChanged(int32_t nSel);

private:
    std::string m_sSavedFormula;
};
