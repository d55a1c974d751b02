#pragma once
// What the design wizard's pages in wxWidgets share: the page base over its model (the
// information pane, Back and Next through the model, routing to the page of a template id), the
// ids of the wizard's own controls, the small layout helpers of the pages, and the makers of the
// pages, one per page, that the sheet calls by template id.

#include "designwiz/WizPage.h"
#include "ui/controls/Wizard.h"

#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CDesignDlgs;
class CExtListBox;
class wxButton;
class wxStaticText;

namespace designwx {

wxString W(const std::string& s);
std::string U(const wxString& s);
/// Text of the record for a multi-line pane.
wxString Lines(const std::string& s);

/// Ids of the wizard's own controls.
enum : int {
    IDC_INFO = 1010,
    IDC_VARLIST = 1061,
    IDC_NEW = 1055,
    IDC_DELETE = 1056,
    IDC_PROPERTIES = 1051,
    IDC_STAR = 1105,
    IDC_STAR_DEFAULT = 1165,
    IDC_NONDES_LIST = 1015,
    IDC_NONDES_NEW = 1057,
    IDC_NONDES_DELETE = 1058,
    IDC_NONDES_PROPERTIES = 1052,
    IDC_REPLICATES = 1096,
    IDC_CENTER = 1097,
    IDC_REFLIST = 1100,
    IDC_REFNAME = 1025,
    IDC_REFREPS = 1101,
    IDC_REF_NEW = 1102,
    IDC_REF_DELETE = 1048,
    IDC_KEEPREF = 1123,
    IDC_KEPT = 1125,
    IDC_AVAILABLE = 1117,
    IDC_SELECT = 1127,
    IDC_UNSELECT = 1126,
    IDC_RERANDOMIZE = 1178,
    IDC_LABREPORT = 1179,
    IDC_PREVIEW = 1180,
    IDC_ADJUST_SIMPLEX = 1200,
    IDC_CONSTRAINTS = 1199,
    IDC_MIXSUM = 1194,
};

/// A page of the wizard over its model: a body for the page's controls above the information
/// pane. Back and Next commit the fields, then ask the model, whose answer moves on, keeps the
/// page, shows the page of a template id or ends the sheet.
class CDesPageWx : public CCommonPage {
public:
    CDesPageWx(CCommonWizard* w, std::unique_ptr<CGenPageModel> m);
    CGenPageModel& Model() { return *m_pModel; }
    int TemplateId() const { return m_pModel->GetTemplateId(); }

    bool OnSetActive() override;
    /// Writes the model's state into the controls.
    virtual void Refresh() { ShowInfo(); }
    /// The model's information text in the pane.
    void ShowInfo() { m_pInfo->ChangeValue(Lines(m_pModel->m_sInfo)); }
    /// Commits the fields before the page is left; false keeps the page.
    virtual bool CommitFields() { return true; }

    /// Runs a model action; an exception is reported ("Unable to proceed") and gives false.
    static bool Guard(const std::function<void()>& f);

    /// The page of a template id in the direction of the move, or null.
    CDesPageWx* FindPage(int nTemplate, bool bForward);
    /// Text of a routing target that is not in the sheet.
    static void ShowMissingPage(int nTemplate);

protected:
    void ApplyButtons();
    /// A paragraph wrapped at 500 pixels, added to the body with `nBorder` on all sides.
    wxStaticText* AddIntro(const wxString& text, int id = wxID_ANY, int nBorder = 6);
    wxBoxSizer* m_pBody;
    wxTextCtrl* m_pInfo;
    std::unique_ptr<CGenPageModel> m_pModel;
    bool m_bRouting = false;

private:
    void OnChanging(wxWizardEvent& e);
    void OnCancel(wxWizardEvent& e);
};

/// A button added to `s` with a border of 3.
wxButton* AddButton(wxWindow* p, wxSizer* s, int id, const char* label);
/// The rows in the list, row `nSel` selected (none when out of range).
void FillList(CExtListBox* list, const std::vector<std::string>& rows, int nSel);
/// A sunken list with "|" columns starting at `cols`.
CExtListBox* MakeList(wxWindow* p, int id, std::initializer_list<int> cols, wxSize size);
/// A row of column headings, each of its width.
wxSizer* Headings(wxWindow* p, std::initializer_list<std::pair<const char*, int>> heads);
/// Radio buttons of one group (the first opens it), each added to `s` with `nBorder` on all
/// sides; a click on one calls `onPick` with its id.
void AddRadioGroup(wxWindow* p, wxSizer* s, std::initializer_list<std::pair<int, const char*>> opts,
                   int nBorder, const std::function<void(int)>& onPick);
/// A list of variables under its headings, beside a column of New, Delete and Properties
/// (`ids` in that order) added to `body`; the column is given back for more buttons.
wxBoxSizer* AddVarList(wxWindow* p, wxSizer* body, CExtListBox*& list, int nList,
                       std::initializer_list<int> cols, wxSize size, const int (&ids)[3]);

// The pages, by the templates they serve.
using PageMaker = CDesPageWx* (*)(CCommonWizard* w, CDesignDlgs& r, int32_t nTemplate);
/// Makes a page of type TPage for its template (a page that serves one template is made without).
template <class TPage>
CDesPageWx* MakePage(CCommonWizard* w, CDesignDlgs& r, int32_t nTemplate)
{
    if constexpr (std::is_constructible_v<TPage, CCommonWizard*, CDesignDlgs&, int32_t>)
        return new TPage(w, r, nTemplate);
    else
        return new TPage(w, r);
}
extern const PageMaker NewHowToBuildPage, NewDesTypePage, NewDefDesVarsPage, NewExtDefDesVarsPage,
    NewDefNonDesVarsPage, NewDetailsPage, NewRandDetailsPage, NewSummaryPage, NewFracFactTypePage,
    NewDefineModelPage, NewDesignPurposePage, NewMixDesTypePage, NewSelExiDesignPage, NewTypeOfExtendPage,
    NewExtFracFactTypePage, NewRandDetailsExtPage, NewGenerateDesignPage;
/// The constraint page of the mixture components or of the process variables.
CDesPageWx* NewConstraintPage(CCommonWizard* w, CDesignDlgs& r, bool bMixture);

} // namespace designwx
