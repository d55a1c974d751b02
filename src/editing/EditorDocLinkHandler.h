#pragma once
// The link handlers of the editor documents. Every editor document's handler follows a detached
// mother by showing both kinds of vectors; the data-table document's handler also selects what
// other documents select, and keeps a three-way table from changing shape while a data plot
// depends on it.

#include "appcore/DocLinkHandler.h"

#include <cstdint>

class CEditorDoc;
class CGridData;

/// Identifiers of the linked documents.
enum : int32_t {
    DOCID_STD_EDITOR = 1,
    DOCID_VAR_STATS = 2,
    DOCID_SAM_STATS = 3,
    DOCID_INT_EDITOR = 4,
    DOCID_RESULT_VIEWER = 5,
    DOCID_DATA_VIEWER = 6,
};

class CEditorDocLinkHandler : public CDocLinkHandler {
public:
    CEditorDoc* GetEditorDoc() const;
    /// The linked document's grid data (null before it has one).
    CGridData* GetGridData() const;

    /// Both kinds of vectors become selectable, the views redraw, the dependents follow.
    void OnMotherDetached() override;
    /// The new allowed-modification mask after a save; nothing here.
    virtual void OnModifyBitsChanged(uint32_t /*nMask*/) {}
};

class CStdEditorDocLinkHandler : public CEditorDocLinkHandler {
public:
    /// A selection sent by another document is shown in this document's views.
    void NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection) override;
    void OnDependencyAdded(CDocLinkHandler* pDependency) override;
    void OnDependencyRemoved(CDocLinkHandler* pDependency) override;
    void OnModifyBitsChanged(uint32_t nMask) override;

    bool IsModifyLocked() const { return m_bModifyLocked; }

private:
    uint32_t m_nSavedModifyBits = 0;
    bool m_bModifyLocked = false;
};
