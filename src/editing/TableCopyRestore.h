#pragma once
// Putting a whole-table copy back in place and telling the views, shared by the tasks that keep
// one.

#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "editing/EditorView.h"
#include "editing/StdEditorDoc.h"
#include "editing/TableCopy.h"
#include "grid/GridData.h"
#include "sets/Set.h"

#include <cstdint>
#include <utility>

/// Hands the copy's sets, values, properties, names and three-way counts to the table (the copy
/// is emptied), keeps the table's default sets, then refreshes the data pointers and the grid.
inline void PutTableCopyBack(CStdEditorDoc* pDoc, CRawData& rTable, STableCopy& rCopy, int32_t nCols,
                             int32_t nRows)
{
    const int32_t nDefSam = rTable.GetDefSamSet(), nDefX = rTable.GetDefXVarSet(),
                  nDefY = rTable.GetDefYVarSet();
    STableCopy c = std::move(rCopy);
    rCopy = STableCopy{};
    rTable.GetVarSets() = std::move(c.varSets);
    rTable.GetSamSets() = std::move(c.samSets);
    rTable.UpdateMatrix(c.values.data(), nCols, nRows, std::move(c.varProps), std::move(c.samProps),
                        std::move(c.varNames), std::move(c.samNames));
    rTable.RecountVectors();
    if (auto* t3 = dynamic_cast<CRaw3DData*>(&rTable); t3 && c.b3D) {
        t3->SetNumPriVars(c.an3D[0]);
        t3->SetNumSecVars(c.an3D[1]);
        t3->SetNumPriSams(c.an3D[2]);
        t3->SetNumSecSams(c.an3D[3]);
        // The mode sets follow the counts just put back, not those the table had before.
        t3->UpdatePredefinedSets();
    }
    rTable.SetDefSamSet(nDefSam);
    rTable.SetDefXVarSet(nDefX);
    rTable.SetDefYVarSet(nDefY);
    rTable.SetupVarDataBufs();
    pDoc->RecalcLayoutInAllViews();
}

/// Tells the views that every column of the grid changed (hint 113), after a change of shape.
inline void UpdateAllColumns(CStdEditorDoc* pDoc)
{
    if (!pDoc || !pDoc->GetGridData())
        return;
    const int32_t n = pDoc->GetGridData()->GetNumCols();
    CSet all;
    if (n > 0)
        all.SetInterval(1, n);
    pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &all);
}
