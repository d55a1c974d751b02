#pragma once
// What the two-way (AnaDlgs.h) and three-way (Ana3DDlgs.h) analysis sheets share: the context
// folders they read, the guarded launch of the set editor, the place and text helpers of their
// set pages and the parse of a page's keep-out text. Each sheet keeps its pages, keys and
// controls.

#include "scopes/ScopeInfo.h"
#include "sets/Set.h"

#include <cstdint>
#include <optional>
#include <string>

class CDirectory;

namespace anasheet {

/// Blanks and tabs off both ends.
std::string Trim(const std::string& s);
/// The set at the 1-based place of the list; null beyond it.
const CSet* SetAt(const CSetList& list, int32_t nPos);
/// The program's and the current user's context folders (left as they are without an
/// application core; the user's without a current user).
void ContextDirs(CDirectory*& pRuntime, CDirectory*& pUser);
/// Runs the set editor; false when cancelled, or after reporting "Unable to launch set editor".
bool RunSetEditorGuarded(const SSetEditorRequest& request, SSetEditorAnswer& answer);
/// A page's keep-out text (trimmed) as members of `set`: 1 with them in keptOut (an empty text
/// keeps none out), 0 for a syntax error or positions outside the set. With bTell the user is
/// told; for positions outside, when the user agrees to drop them, rsFixed gets the text of those
/// inside.
int ParseKeepOut(const std::string& sText, const CSet& set, CSet& keptOut, bool bTell,
                 std::optional<std::string>& rsFixed);

} // namespace anasheet
