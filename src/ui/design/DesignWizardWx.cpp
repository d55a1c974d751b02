// The design wizard's sheet in wxWidgets: the pages of the groups the settings record asks for,
// each made by its maker from the table of templates, and the roads of File > New Design and
// File > Duplicate > As Modified Design. The pages live in the *PagesWx.cpp files beside it.

#include "ui/design/DesignWizardWx.h"

#include "appcore/AppCore.h"
#include "datatable/RawDesignData.h"
#include "design/BaseDesign.h"
#include "design/DesignDlgs.h"
#include "designwiz/BuildPages.h"
#include "store/UserDefs.h"
#include "ui/controls/Wizard.h"
#include "ui/design/DesignHelpWx.h"
#include "ui/design/DesignPageWx.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace designwx;

/// The maker of each page by its template.
const std::pair<int32_t, PageMaker> kPages[] = {
    {6024, NewHowToBuildPage},     {6021, NewDesTypePage},         {6025, NewSelExiDesignPage},
    {6026, NewTypeOfExtendPage},   {6019, NewExtFracFactTypePage}, {6030, NewRandDetailsExtPage},
    {6003, NewDefDesVarsPage},     {6033, NewDefDesVarsPage},      {6037, NewDefineModelPage},
    {6038, NewDesignPurposePage},  {6039, NewMixDesTypePage},      {6013, NewExtDefDesVarsPage},
    {6040, NewGenerateDesignPage}, {6004, NewDefNonDesVarsPage},   {6014, NewDefNonDesVarsPage},
    {6007, NewFracFactTypePage},   {6008, NewDetailsPage},         {6017, NewDetailsPage},
    {6029, NewRandDetailsPage},    {6027, NewSummaryPage},         {6028, NewSummaryPage}};

class CDesignSheetWx : public IDesignSheet {
public:
    CDesignSheetWx(wxWindow* pParent, CDesignDlgs& r, std::shared_ptr<wxRect> placement)
        : m_r(r), m_placement(std::move(placement))
    {
        m_pWizard = new CCommonWizard(pParent, r.m_sCaption, 0, m_placement ? *m_placement : wxRect(), true);
        // Help opens the book at the shown page's topic.
        m_pWizard->Bind(wxEVT_WIZARD_HELP, [](wxWizardEvent& e) {
            if (auto* p = dynamic_cast<CDesPageWx*>(e.GetPage()))
                ShowDesignHelp(p->Model().GetHelpId());
        });
    }
    ~CDesignSheetWx() override
    {
        if (m_pWizard)
            m_pWizard->Destroy();
    }
    void AddGroup(int32_t nGroup) override
    {
        for (int32_t id : WizardPageGroup(nGroup)) {
            CDesPageWx* p = MakePage(id);
            m_templates.push_back(id);
            m_built.push_back(p != nullptr);
            if (p)
                m_pWizard->AddPage(p);
        }
    }
    int32_t GetPageCount() const override { return int32_t(m_templates.size()); }
    void SetStartPage(int32_t n) override { m_nStart = n; }
    int32_t Run() override
    {
        // The start index counts every page of the groups; the sheet holds the built ones.
        int nBuilt = 0;
        for (int32_t i = 0; i < int32_t(m_built.size()) && i < m_nStart; ++i)
            nBuilt += m_built[size_t(i)] ? 1 : 0;
        m_pWizard->SetFirstPage(nBuilt);
        m_pWizard->GetPageAreaSizer()->SetMinSize(wxSize(560, 420));
        const int nCode = m_pWizard->Run();
        if (m_placement)
            *m_placement = m_pWizard->GetPlacement();
        m_nLastPage = m_pWizard->m_nActivePageIndex;
        if (m_pWizard->GetPageCount() > 0)
            if (auto* p = dynamic_cast<CDesPageWx*>(m_pWizard->GetPage(0)))
                if (auto* h = dynamic_cast<CHowToBuildModel*>(&p->Model())) {
                    m_bExtend = h->m_bExtend;
                    m_bModify = h->m_bModify;
                }
        return nCode == WIZ_FINISHED || nCode == WIZ_BACK ? nCode : WIZ_CANCELLED;
    }
    int32_t GetLastPage() const override { return m_nLastPage; }
    bool ChoseExtend() const override { return m_bExtend; }
    bool ChoseModify() const override { return m_bModify; }

private:
    CDesPageWx* MakePage(int32_t id)
    {
        // The first constraint page of a group is the mixture one, the second the process one.
        if (id == 6035)
            return NewConstraintPage(m_pWizard, m_r, m_nConstraintPages++ % 2 == 0);
        for (const auto& [nTemplate, make] : kPages)
            if (nTemplate == id)
                return make(m_pWizard, m_r, id);
        return nullptr;
    }
    CDesignDlgs& m_r;
    std::shared_ptr<wxRect> m_placement;
    CCommonWizard* m_pWizard = nullptr;
    std::vector<int32_t> m_templates;
    std::vector<bool> m_built;
    int32_t m_nStart = 0;
    int32_t m_nLastPage = 0;
    int32_t m_nConstraintPages = 0;
    bool m_bExtend = false;
    bool m_bModify = false;
};

} // namespace

DesignSheetFactory MakeDesignSheetFactory(wxWindow* pParent)
{
    auto placement = std::make_shared<wxRect>();
    return [pParent, placement](CDesignDlgs& r) -> std::unique_ptr<IDesignSheet> {
        return std::make_unique<CDesignSheetWx>(pParent, r, placement);
    };
}

int32_t RunNewDesignWizard(wxWindow* pParent, CAppCore& core)
{
    SDesignSession session;
    session.pUserDefs = core.GetCurUserDefs();
    // The last existing design is remembered for a logged-in user (not for the supervisor).
    if (CUserDefs* pDefs = core.GetCurUserDefs(); pDefs && !core.IsNoUserLogin() && !core.UserIsSupervisor())
        session.pContextDir = &pDefs->GetContextDir();
    CDesignDlgs r(session);
    r.SetSheetFactory(MakeDesignSheetFactory(pParent));
    if (r.CreateDesign(0, nullptr, false) != WIZ_FINISHED)
        return 0;
    if (!r.GetNewDesign())
        return 0;
    std::unique_ptr<CBaseDesign> pDesign = r.TakeNewDesign();
    const int32_t nCode = pDesign->GetFileTypeCode();
    if (!core.NewEditorDocument(std::move(pDesign)))
        return 0;
    return nCode;
}

int32_t RunModifiedDesignWizard(wxWindow* pParent, CAppCore& core, CRawDesignData& design)
{
    SDesignSession session;
    session.pUserDefs = core.GetCurUserDefs();
    CDesignDlgs r(session);
    r.SetSheetFactory(MakeDesignSheetFactory(pParent));
    if (r.ModifyDesign(&design) != WIZ_FINISHED || !r.GetNewDesign())
        return 0;
    std::unique_ptr<CBaseDesign> pDesign = r.TakeNewDesign();
    pDesign->ClearFileName();
    const int32_t nCode = pDesign->GetFileTypeCode();
    if (!core.NewEditorDocument(std::move(pDesign)))
        return 0;
    return nCode;
}