/*
 * Refills a set combo, storing each set's list position as item data and showing no selection for
 * an out-of-range index.
 */
#include "ui/impexp/ExportSetsWx.h"

#include "sets/Set.h"

void ShowSetCombo(CSetComboBox* pCombo, const std::vector<const CSet*>& sets, int nSel)
{
    if (!pCombo)
        return;
    pCombo->Clear();
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i])
            pCombo->AddSet(*sets[i], long(i));
    pCombo->SetSelection(nSel >= 0 && unsigned(nSel) < pCombo->GetCount() ? nSel : wxNOT_FOUND);
}
