#pragma once
// The category variable wizard, the "Convert to Category Variable(s)" choice and the ranges
// dialog in wxWidgets over their models in editdlgs/CatVarDlgs.h, and the installation of their
// runners.

#include "editdlgs/CatVarDlgs.h"
#include "ui/controls/DlgExtras.h"
#include "ui/controls/Wizard.h"
#include "ui/editdlgs/EditDlgWx.h"

class CExtListCtrl;
class wxTextCtrl;

class CContToCatVarDlgWx : public CEditDlgWx {
public:
    CContToCatVarDlgWx(wxWindow* pParent, CContToCatVarDlg& model);
};

class CCatVarRangesDlgWx : public CEditDlgWx {
public:
    CCatVarRangesDlgWx(wxWindow* pParent, CCatVarRangesDlg& model);
    CExtListCtrl* GetLevelList() const { return m_pList; }

protected:
    void OnStateShown() override;

private:
    CCatVarRangesDlg& m_ranges;
    CExtListCtrl* m_pList = nullptr;
};

class CCatVarWizardWx;

/// A page of the wizard: its template, the helper over its controls, the page order of the model.
class CCvwPageWx : public CCommonPage {
public:
    CCvwPageWx(CCatVarWizardWx* pWizard, int32_t nTemplate, const std::string& sCaption);
    int32_t GetTemplate() const { return m_nTemplate; }
    wxWizardPage* GetNext() const override;
    wxWizardPage* GetPrev() const override;
    bool OnSetActive() override;
    /// Shows the model's state in the page's controls.
    virtual void ShowState() {}

protected:
    CCatVarWizard& Model() const;
    /// Runs a model action with the standard report of a failure, then shows the state.
    template <class F>
    void Act(F f);
    CCatVarWizardWx* m_pOwner;
    int32_t m_nTemplate;
    CPPageExtras m_extras;
};

class CCatVarWizardWx : public CCommonWizard {
public:
    CCatVarWizardWx(wxWindow* pParent, CCatVarWizard& model);
    CCatVarWizard& GetModel() const { return m_model; }
    /// The page of a template, or null.
    CCvwPageWx* PageOf(int32_t nTemplate) const;

private:
    CCatVarWizard& m_model;
};

/// Installs the windows of the category variable dialogs as their models' runners.
void InstallCatVarDialogsWx();
