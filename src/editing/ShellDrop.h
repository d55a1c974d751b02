#pragma once
// Data dropped from another program onto the main window: when one of the paste handlers can
// read it, it becomes a new data table ("DATA%ld", modified) in a new editor window.

#include <cstdint>

class CAppCore;
class CCoreDoc;
class COleDataObject;

/// Whether some paste handler can read the data (a handler's exception counts as no).
bool CanDropAsNewTable(const COleDataObject& data);
/// The drop effect of the keys: move with Alt alone, else copy.
int32_t ShellDropEffect(bool bAlt, bool bCtrl);
/// Creates the table from the first handler that reads data of at least one row and column (the
/// next one is tried when a handler fails) and opens it; null, with no window left behind, when
/// none can or the user cancels a handler's question before the drop (PrepareDrop).
CCoreDoc* DropAsNewTable(CAppCore& core, const COleDataObject& data);
