#include "editing/EditorDoc.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorDocLinkHandler.h"
#include "platform/Text.h"
#include "sets/Set.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cctype>

namespace {

/// Set names compare as the levels do: UTF-8 with letter case folded.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return plat::EqualsNoCase(a, b);
}

CSet* FindByName(CSetList& list, const std::string& sName)
{
    for (auto& s : list)
        if (SameIgnoringCase(s->GetSetName(), sName))
            return s.get();
    return nullptr;
}

std::unique_ptr<CSet> TakeByName(CSetList& list, const std::string& sName)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (SameIgnoringCase((*it)->GetSetName(), sName)) {
            std::unique_ptr<CSet> p = std::move(*it);
            list.erase(it);
            return p;
        }
    return nullptr;
}

CSet* FindByType(CSetList& list, int32_t nType)
{
    for (auto& s : list)
        if (s->GetSetType() == nType)
            return s.get();
    return nullptr;
}

CSet* AppendTyped(CSetList& list, int32_t nType)
{
    auto p = std::make_unique<CSet>();
    p->Initialize();
    p->SetSetType(nType);
    list.push_back(std::move(p));
    return list.back().get();
}

void RemoveSet(CSetList& list, const CSet* pSet)
{
    list.erase(std::remove_if(list.begin(), list.end(), [pSet](const auto& p) { return p.get() == pSet; }),
               list.end());
}

/// The selected-set refresh of one orientation: nothing without a current view.
void UpdateSelSet(CSetList& list, int32_t nType, const IGridRenderer* pRenderer, bool bRows)
{
    if (!pRenderer)
        return;
    const CSet sel = bRows ? pRenderer->GetSelectedRows() : pRenderer->GetSelectedCols();
    CSet* p = FindByType(list, nType);
    if (sel.IsEmpty()) {
        if (p)
            RemoveSet(list, p);
        return;
    }
    if (!p)
        p = AppendTyped(list, nType);
    const std::string name = p->GetSetName();
    *p = sel;
    p->SetSetName(name);
    p->SetSetType(nType);
}

void UpdateAllSet(CSetList& list, int32_t nType, int32_t nCount)
{
    CSet* p = FindByType(list, nType);
    if (!p)
        p = AppendTyped(list, nType);
    if (nCount > 0)
        p->SetInterval(1, nCount);
    else
        p->SetInterval("");
}

} // namespace

int32_t IGridRenderer::GetNumSelectedCols() const
{
    return GetSelectedCols().GetSize();
}

int32_t IGridRenderer::GetNumSelectedRows() const
{
    return GetSelectedRows().GetSize();
}

CEditorDoc::CEditorDoc()
{
    m_InstrumentInfo.Initialize();
}

CEditorDoc::~CEditorDoc()
{
    // The handler goes first: its detaching may still read the title.
    m_pDocLinkHandler.reset();
    m_pGridData.reset();
}

// ---- views ----------------------------------------------------------------------------------------

void CEditorDoc::AddView(IEditorView* pView)
{
    if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CEditorDoc::RemoveView(IEditorView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

IEditorView* CEditorDoc::GetMainView() const
{
    return m_views.empty() ? nullptr : m_views.front();
}

IEditorView* CEditorDoc::GetCurrentView() const
{
    for (IEditorView* v : m_views)
        if (v->IsActiveView())
            return v;
    return nullptr;
}

IGridRenderer* CEditorDoc::GetMainGridRenderer() const
{
    IEditorView* v = GetMainView();
    return v ? v->GetGridRenderer() : nullptr;
}

IGridRenderer* CEditorDoc::GetCurrentGridRenderer() const
{
    IEditorView* v = GetCurrentView();
    return v ? v->GetGridRenderer() : nullptr;
}

void CEditorDoc::UpdateAllViews(IEditorView* pSender, int32_t nHint, const void* pObject)
{
    const std::vector<IEditorView*> views = m_views;
    for (IEditorView* v : views)
        if (v != pSender)
            v->OnDocUpdate(nHint, pObject);
}

// ---- modification state ---------------------------------------------------------------------------

void CEditorDoc::SetModified(uint32_t nBits)
{
    if (!m_pGridData)
        return;
    const uint32_t allowed = nBits & m_pGridData->GetModifyBits();
    if (allowed == 0)
        return;
    const bool bShown = m_bModified && ShowsModified();
    m_pGridData->SetIsModified(allowed);
    if (!m_bModified)
        SetModifiedFlag(true);
    else if (!bShown && ShowsModified())
        UpdateAllViews(nullptr, HINT_MODIFIED); // the first change that closing asks about
}

void CEditorDoc::ClearModified()
{
    if (m_pGridData)
        m_pGridData->ClearModified();
    SetModifiedFlag(false);
}

void CEditorDoc::PutModifiedBack(uint32_t nBits, bool bModified)
{
    if (m_pGridData) {
        m_pGridData->ClearModified();
        if (nBits != 0)
            m_pGridData->SetIsModified(nBits);
    }
    m_bModified = bModified;
    UpdateAllViews(nullptr, HINT_MODIFIED);
}

void CEditorDoc::SetModifiedFlag(bool b)
{
    if (m_bModified == b)
        return;
    m_bModified = b;
    UpdateAllViews(nullptr, HINT_MODIFIED);
}

// ---- the document's answers -----------------------------------------------------------------------

std::string CEditorDoc::GetIdentityText() const
{
    return GetTitle();
}

CSetList& CEditorDoc::GetSamSets()
{
    CSetList& list = SamSetList();
    UpdateSelSamSet(list);
    UpdateAllSamSet(list);
    return list;
}

CSetList& CEditorDoc::GetVarSets()
{
    CSetList& list = VarSetList();
    UpdateSelVarSet(list);
    UpdateAllVarSet(list);
    return list;
}

CRawData* CEditorDoc::GetAllRawData()
{
    VCHECK_EXPR(false, "Not implemented here!", "CEditorDoc::GetAllRawData-2");
    return nullptr;
}

// ---- sets -----------------------------------------------------------------------------------------

CSet* CEditorDoc::GetSamSet(const std::string& sName)
{
    return FindByName(GetSamSets(), sName);
}

CSet* CEditorDoc::GetVarSet(const std::string& sName)
{
    return FindByName(GetVarSets(), sName);
}

std::unique_ptr<CSet> CEditorDoc::RemoveSamSet(const std::string& sName)
{
    return TakeByName(GetSamSets(), sName);
}

std::unique_ptr<CSet> CEditorDoc::RemoveVarSet(const std::string& sName)
{
    return TakeByName(GetVarSets(), sName);
}

std::string CEditorDoc::GetUniqueVarScopeName()
{
    for (int64_t n = 1;; ++n) {
        std::string s = "$PlotsVarScope" + std::to_string(n) + "$";
        if (!GetVarSet(s))
            return s;
    }
}

std::string CEditorDoc::GetUniqueSamScopeName()
{
    for (int64_t n = 1;; ++n) {
        std::string s = "$PlotsSamScope" + std::to_string(n) + "$";
        if (!GetSamSet(s))
            return s;
    }
}

void CEditorDoc::RemoveHiddenSets()
{
    for (CSetList* list : {&VarSetList(), &SamSetList()})
        list->erase(std::remove_if(list->begin(), list->end(), [](const auto& p) { return p->IsHidden(); }),
                    list->end());
}

void CEditorDoc::UpdateSelSamSet(CSetList& rList)
{
    UpdateSelSet(rList, SET_SELECTEDSAMS, GetCurrentGridRenderer(), true);
}

void CEditorDoc::UpdateSelVarSet(CSetList& rList)
{
    UpdateSelSet(rList, SET_SELECTEDVARS, GetCurrentGridRenderer(), false);
}

void CEditorDoc::UpdateAllSamSet(CSetList& rList)
{
    UpdateAllSet(rList, SET_ALLSAMS, m_pGridData ? m_pGridData->GetNumRows() : 0);
}

void CEditorDoc::UpdateAllVarSet(CSetList& rList)
{
    UpdateAllSet(rList, SET_ALLVARS, m_pGridData ? m_pGridData->GetNumCols() : 0);
}

// ---- positions ------------------------------------------------------------------------------------

void CEditorDoc::SetInitialScrollPos(SGridPoint pt)
{
    if (!VCHECK(pt.x >= 1, "CEditorDoc::SetInitialScrollPos-1") ||
        !VCHECK(pt.y >= 1, "CEditorDoc::SetInitialScrollPos-2"))
        return;
    m_ptInitialScrollPos = pt;
}

void CEditorDoc::SetInitialCursorPos(SGridPoint pt)
{
    if (!VCHECK(pt.x >= 1, "CEditorDoc::SetInitialCursorPos-1") ||
        !VCHECK(pt.y >= 1, "CEditorDoc::SetInitialCursorPos-2"))
        return;
    m_ptInitialCursorPos = pt;
}

// ---- lock -----------------------------------------------------------------------------------------

void CEditorDoc::OnFileLock()
{
    m_bIsUnlocked = !m_bIsUnlocked;
    SetModified(MODIFY_ALL);
    UpdateAllViews(nullptr, HINT_ALL);
}

bool CEditorDoc::IsFileLockEnabled() const
{
    if (!GetCurrentView())
        return true;
    const CUser* user = pAppCore ? pAppCore->GetCurUser() : nullptr;
    const CRawData* table = GetRawData();
    if (!user || !table)
        return false;
    return user->GetName() + " (" + user->GetInitials() + ")" == table->GetCreated().GetUserString();
}

// ---- three-way counts -----------------------------------------------------------------------------

int32_t CEditorDoc::GetNumPriVars()
{
    const auto* t = dynamic_cast<const CRaw3DData*>(GetAllRawData());
    return t ? t->GetNumPriVars() : 0;
}

int32_t CEditorDoc::GetNumSecVars()
{
    const auto* t = dynamic_cast<const CRaw3DData*>(GetAllRawData());
    return t ? t->GetNumSecVars() : 0;
}

// ---- links ----------------------------------------------------------------------------------------

void CEditorDoc::SetDocLinkHandler(std::unique_ptr<CDocLinkHandler> pHandler)
{
    if (!VCHECK(pHandler != nullptr, "CEditorDoc::SetDocLinkHandler-1"))
        return;
    m_pDocLinkHandler = std::move(pHandler);
}

CEditorDocLinkHandler* CEditorDoc::GetEditorDocLinkHandler() const
{
    auto* p = dynamic_cast<CEditorDocLinkHandler*>(m_pDocLinkHandler.get());
    VCHECK(p != nullptr, "CEditorDoc::GetEditorDocLinkHandler-1");
    return p;
}

void CEditorDoc::PrepareClose()
{
    if (m_pDocLinkHandler) {
        const CUserDefs* defs = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
        m_pDocLinkHandler->DetachAll(defs ? defs->GetGnKillSubwinsOnClose() : true);
    }
}

void CEditorDoc::OnCloseDocument()
{
    PrepareClose();
    CCoreDoc::OnCloseDocument();
}

void CEditorDoc::OnTitleChanged()
{
    UpdateAllViews(nullptr, HINT_TITLE_CHANGED);
}
