#pragma once
// What the application core asks of a new quick-statistics document while it opens one: the
// document lives in the editor library, which the core does not see.

#include <string>

class CCoreDoc;
class CSet;

class IQuickStatsDoc {
public:
    virtual ~IQuickStatsDoc() = default;
    /// Keeps the scope in the mother as its hidden scope set, links the document to the mother
    /// over that set and places the new grid's cursor after the mother's. False (nothing linked)
    /// when the mother is not an editor document or the scope does not fit the kind.
    virtual bool AttachToMother(CCoreDoc* pMotherDoc, bool bVarStats, const CSet& rScope) = 0;
    /// Computes the statistics table from scratch.
    virtual void RebuildStatsTable() = 0;
    /// Lets every view show the table.
    virtual void RefreshViews() = 0;
};

/// The title of a statistics document of a mother titled `sMotherTitle`.
std::string QuickStatsTitle(const std::string& sMotherTitle, bool bVarStats);
