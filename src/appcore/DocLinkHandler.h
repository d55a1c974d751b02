#pragma once
// Links between documents: a document that shows data derived from another (its mother) owns a
// handler connected to the mother's handler, and the mother keeps the list of its dependents.
// Changes of the mother travel as notifications through this tree; subclasses react and then
// pass them on as the base does. The busy flag keeps a notification from coming back to a
// handler that is still passing it on.

#include <cstdint>
#include <string>
#include <vector>

class CCoreDoc;
class CSet;

class CDocLinkHandler {
public:
    CDocLinkHandler() = default;
    /// Detaches from the mother and detaches (without closing) every dependent.
    virtual ~CDocLinkHandler();
    CDocLinkHandler(const CDocLinkHandler&) = delete;
    CDocLinkHandler& operator=(const CDocLinkHandler&) = delete;

    /// Binds the handler to its document. Checks "CDocLinkHandler::Initialize-1" (document given).
    virtual void Initialize(int32_t nDocId, CCoreDoc* pDocument);

    // --- notifications: the sender first; the first two also go to the mother ---
    virtual void NOTIFY_NewViewFlags(CDocLinkHandler* pSender, bool bFlag1, bool bFlag2);
    virtual void NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection);
    virtual void NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle);
    virtual void NOTIFY_NewSize(CDocLinkHandler* pSender, int32_t nNumCols, int32_t nNumRows);
    virtual void NOTIFY_SamChanged(CDocLinkHandler* pSender, int32_t nSamNo);
    virtual void NOTIFY_VarChanged(CDocLinkHandler* pSender, int32_t nVarNo);
    virtual void NOTIFY_ValueChanged(CDocLinkHandler* pSender, int32_t nSamNo, int32_t nVarNo);
    virtual void NOTIFY_NewVarName(CDocLinkHandler* pSender, int32_t nVarNo, const std::string& sName);
    virtual void NOTIFY_NewSamName(CDocLinkHandler* pSender, int32_t nSamNo, const std::string& sName);
    virtual void NOTIFY_DataChanged(CDocLinkHandler* pSender);

    // --- hooks ---
    virtual void OnMotherDetached() {}
    virtual void OnDependencyAdded(CDocLinkHandler* /*pDependency*/) {}
    virtual void OnDependencyRemoved(CDocLinkHandler* /*pDependency*/) {}

    /// Checks "CDocLinkHandler::ConnectMother-1" (mother given).
    void ConnectMother(CDocLinkHandler* pMother);
    /// Leaves the mother: the document's title gets " (Detached)"; with bNotify OnMotherDetached.
    void DisconnectMother(bool bNotify);
    /// Checks "CDocLinkHandler::AddDependency-1" (given).
    void AddDependency(CDocLinkHandler* pDependency);
    /// Checks "CDocLinkHandler::RemoveDependency-1" (given) and "-2" (in the list); nothing is
    /// removed after a failed check.
    void RemoveDependency(CDocLinkHandler* pDependency);
    CDocLinkHandler* FindDependency(int32_t nDocId) const;
    bool HasDependency(int32_t nDocId) const { return FindDependency(nDocId) != nullptr; }
    const std::vector<CDocLinkHandler*>& GetDependencies() const { return m_Dependencies; }

    /// Checks "CDocLinkHandler::InitBusy-1" (not busy).
    void InitBusy();
    bool IsBusy() const { return m_bIsBusy; }
    /// Checks "CDocLinkHandler::ExitBusy-1" (busy).
    void ExitBusy();

    /// Leaves the mother and detaches every dependent, closing their documents with bClose.
    void DetachAll(bool bCloseDependents);
    /// Closes the linked document.
    void CloseDocument();

    int32_t GetDocId() const { return m_nDocId; }
    CCoreDoc* GetDocument() const { return m_pDocument; }
    CDocLinkHandler* GetMother() const { return m_pMother; }

protected:
    /// Runs `f` on the mother (when bToMother) and on every dependent that is not busy, with this
    /// handler busy meanwhile.
    template <class F>
    void PassOn(bool bToMother, F f);

private:
    int32_t m_nDocId = 0;
    CCoreDoc* m_pDocument = nullptr;
    bool m_bIsBusy = false;
    CDocLinkHandler* m_pMother = nullptr;
    std::vector<CDocLinkHandler*> m_Dependencies;
};
