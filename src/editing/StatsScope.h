#pragma once
// Scopes of the statistics documents: the hidden scope sets a mother keeps for them. The scope
// over an editor document is editing/EditorScopeInfo.h; the dialogs that ask for the scope set are
// those of scopes/ScopeDlgs.h.

#include <cstdint>
#include <string>

class CEditorDoc;
class CSet;

/// The mother's hidden scope set of a statistics document ("$StatsSamScope$", a sample set of
/// type 21, for variable statistics; "$StatsVarScope$", type 1, for sample statistics), created
/// on first use and given the members of `rChosen`.
CSet* KeepStatsScope(CEditorDoc& rMother, bool bVarStats, const CSet& rChosen);
