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

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

/// Records the order of the table's sets and its default sets in a copy.
inline void TakeSetOrder(const CRawData& rTable, STableCopy& rCopy)
{
    const auto keys = [](const CSetList& l) {
        std::vector<SSetKey> v;
        for (const auto& s : l)
            v.emplace_back(s->GetSetName(), s->GetSetType());
        return v;
    };
    const auto at = [](const CSetList& l, int32_t n) {
        return n >= 1 && size_t(n) <= l.size()
                   ? SSetKey(l[size_t(n - 1)]->GetSetName(), l[size_t(n - 1)]->GetSetType())
                   : SSetKey();
    };
    rCopy.varSetOrder = keys(rTable.GetVarSets());
    rCopy.samSetOrder = keys(rTable.GetSamSets());
    rCopy.defSam = at(rTable.GetSamSets(), rTable.GetDefSamSet());
    rCopy.defX = at(rTable.GetVarSets(), rTable.GetDefXVarSet());
    rCopy.defY = at(rTable.GetVarSets(), rTable.GetDefYVarSet());
}

/// Puts the table's sets into the recorded order (sets not recorded follow, as they stand) and
/// points the defaults at the recorded sets; a default whose set is gone stays as it is.
inline void PutSetOrderBack(CRawData& rTable, const STableCopy& rCopy)
{
    const auto reorder = [](CSetList& l, const std::vector<SSetKey>& order) {
        CSetList out;
        for (const SSetKey& k : order) {
            auto it = std::find_if(l.begin(), l.end(), [&](const std::unique_ptr<CSet>& s) {
                return s && s->GetSetName() == k.first && s->GetSetType() == k.second;
            });
            if (it != l.end())
                out.push_back(std::move(*it));
        }
        for (auto& s : l)
            if (s)
                out.push_back(std::move(s));
        l = std::move(out);
    };
    const auto find = [](const CSetList& l, const SSetKey& k, int32_t& rn) {
        if (k.first.empty())
            return;
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i]->GetSetName() == k.first && l[i]->GetSetType() == k.second) {
                rn = int32_t(i + 1);
                return;
            }
    };
    reorder(rTable.GetVarSets(), rCopy.varSetOrder);
    reorder(rTable.GetSamSets(), rCopy.samSetOrder);
    int32_t nSam = rTable.GetDefSamSet(), nX = rTable.GetDefXVarSet(), nY = rTable.GetDefYVarSet();
    find(rTable.GetSamSets(), rCopy.defSam, nSam);
    find(rTable.GetVarSets(), rCopy.defX, nX);
    find(rTable.GetVarSets(), rCopy.defY, nY);
    rTable.SetDefSamSet(nSam);
    rTable.SetDefXVarSet(nX);
    rTable.SetDefYVarSet(nY);
}

/// Hands the copy's sets, values, properties, names and three-way counts to the table (the copy
/// is emptied), gives the sets their recorded order and defaults, then refreshes the data
/// pointers and the grid.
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
    PutSetOrderBack(rTable, c);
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
