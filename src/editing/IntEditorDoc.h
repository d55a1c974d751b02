#pragma once
// The interaction editor: the data matrices an analysis result holds, shown read-only in the
// editor's grid: its X data with the interaction and square terms the analysis added ("X") and,
// when it has them, its Y data ("Y"). It is opened from a result viewer, stays linked to it and is
// never saved: its data belong to the result, so it closes with its result viewer.

#include "appcore/DataViewerDoc.h"
#include "editing/EditorDoc.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/EditorDocTemplate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CResData;

/// The allowed-modification mask of an interaction grid: widths, view and sets.
inline constexpr uint32_t MODIFY_INTERACTION = 204;

class CIntEditorDoc : public CEditorDoc, public IInteractionDoc {
public:
    CIntEditorDoc();
    ~CIntEditorDoc() override;

    /// Builds the grid over the result's matrix 1 (prefix "X") and, when the result has one, its
    /// matrix 2 ("Y"), both kept in memory. Checks "CIntEditorDoc::CreateGridData-1" (given) and
    /// "-2" (no grid yet). False, with no grid, when the result has no X data or a matrix's records
    /// do not match its size (the user is told).
    bool CreateGridData(CResData* ApResData);
    CResData* GetResult() const { return m_pResData; }
    /// The result viewer shown, or null when detached.
    CCoreDoc* GetMotherDoc() const;
    /// "%s - Raw Data" with the mother's title.
    static std::string MakeTitle(const std::string& sMotherTitle) { return InteractionTitle(sMotherTitle); }

    /// "Interaction Editor".
    static const char* GetTypeText() { return "Interaction Editor"; }
    /// The lines of the document's properties: the counts of samples and variables.
    std::vector<std::string> GetFilePropsLines() const;

    // --- CCoreDoc and CEditorDoc ---
    /// Nothing to save: closes without a question.
    bool SaveModified() override { return true; }

    // --- IInteractionDoc ---
    bool AttachToViewer(CCoreDoc* pMotherDoc) override;
    void RefreshViews() override { UpdateAllViews(nullptr, HINT_ALL); }

private:
    CResData* m_pResData = nullptr;
};

/// The link of an interaction editor to its result viewer: selections and grid modes are
/// followed, renames re-title the document.
class CIntEditorDocLinkHandler : public CEditorDocLinkHandler {
public:
    void NOTIFY_NewViewFlags(CDocLinkHandler* pSender, bool bVariables, bool bSamples) override;
    void NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection) override;
    void NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle) override;
};

/// The template of the interaction editors.
class CIntEditorDocTemplate : public CKestMultiDocTemplate {
public:
    explicit CIntEditorDocTemplate(std::string sDocString = "Data Table")
        : CKestMultiDocTemplate(std::move(sDocString))
    {}

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override { return std::make_unique<CIntEditorDoc>(); }
};
