#pragma once
// The set combos of the export dialogs: a model's list of sets shown in a set combo.

#include "ui/controls/ExtControls.h"

#include <vector>

class CSet;

/// Shows the sets (item data: the position in the list) and the selection (-1: none).
void ShowSetCombo(CSetComboBox* pCombo, const std::vector<const CSet*>& sets, int nSel);
