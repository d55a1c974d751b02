#pragma once
// The replicate-selection dialog: a group of replicates that is wholly kept out must give at
// least one member back. The value-error dialog in its set form shows the group and takes the
// members that stay kept out.

#include "options/SamPropsList.h"

#include <string>

class CSet;
class wxWindow;

/// Sets the dialog's texts and runs it modally; true after OK with the members that stay kept
/// out in `stay` (a part of `group` with at least one member fewer).
bool RunReplicateDlg(wxWindow* pParent, const CSet& group, CSet& stay);

/// The chooser the property lists' replicate checks take, showing the dialog over the given (or
/// the active) window.
opt::ReplicateChooser ReplicateChooserWx(wxWindow* pParent = nullptr);
