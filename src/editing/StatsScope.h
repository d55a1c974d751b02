#pragma once
// Scopes of the statistics documents: the hidden scope sets a mother keeps for them, the scope
// object over an editor document's sets, and the two dialogs that ask for a sample set or a
// variable set. The dialogs are answered by a chooser the window layer installs (tests install
// their own); without one they are cancelled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditorDoc;
class CSet;

/// The mother's hidden scope set of a statistics document ("$StatsSamScope$", a sample set of
/// type 21, for variable statistics; "$StatsVarScope$", type 1, for sample statistics), created
/// on first use and given the members of `rChosen`.
CSet* KeepStatsScope(CEditorDoc& rMother, bool bVarStats, const CSet& rChosen);

/// The sets of an open editor document as the scope dialogs offer them.
class CEditorScopeInfo {
public:
    /// Checks "CEditorScopeInfo::CEditorScopeInfo-1" (document given).
    explicit CEditorScopeInfo(CEditorDoc* pDoc);
    CEditorDoc* GetDocument() const { return m_pDoc; }
    /// The names of the sets the user may choose, in list order (the program's own sets left
    /// out).
    std::vector<std::string> GetSamSetNames() const;
    std::vector<std::string> GetVarSetNames() const;
    /// The name the dialogs propose: the all-samples (all-variables) set, else the first.
    std::string GetDefSamSetName() const;
    std::string GetDefVarSetName() const;

private:
    CEditorDoc* m_pDoc;
};

/// What a scope dialog shows.
struct SScopeRequest {
    int32_t nDialogId = 0;          ///< 9014 sample set, 9015 variable set
    std::string sCaption;           ///< the dialog's caption
    std::string sLabel;             ///< "&Sample set:" or "&Variable set:"
    std::vector<std::string> names; ///< the sets to choose from
    std::string sProposed;          ///< the set chosen at first
};
/// Answers a scope dialog with the chosen set's name (false: cancelled).
using ScopeChooser = std::function<bool(const SScopeRequest&, std::string& sChosen)>;
void SetScopeChooser(ScopeChooser chooser);

/// The dialog that asks for one set of a document.
class CGetScopeDlgBase {
public:
    /// 1 (OK) with a chosen set, 2 (cancel) otherwise.
    int DoModal();
    const std::string& GetSetName() const { return m_sSetName; }
    const SScopeRequest& GetRequest() const { return m_Request; }

protected:
    CGetScopeDlgBase(CEditorScopeInfo* pScope, int32_t nDialogId, std::string sCaption, bool bSamples);

private:
    SScopeRequest m_Request;
    std::string m_sSetName;
};

/// Dialog 9014: "&Sample set:".
class CGetSamScopeDlg : public CGetScopeDlgBase {
public:
    CGetSamScopeDlg(CEditorScopeInfo* pScope, std::string sCaption, void* pParent = nullptr);
};

/// Dialog 9015: "&Variable set:".
class CGetVarScopeDlg : public CGetScopeDlgBase {
public:
    CGetVarScopeDlg(CEditorScopeInfo* pScope, std::string sCaption, void* pParent = nullptr);
};
