#pragma once
// A copy of a whole table, kept by the tasks that put the table back as a whole on Undo or Redo:
// the whole-table tasks, the structural three-way tasks and the replacing of values.

#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// A set as a restore finds it again: its name and type.
using SSetKey = std::pair<std::string, int32_t>;

/// The table's values, properties, names, sets and three-way counts; held while it has columns.
struct STableCopy {
    int32_t nCols = 0;
    int32_t nRows = 0;
    int32_t an3D[4] = {0, 0, 0, 0}; ///< primary and secondary variables, primary and secondary samples
    bool b3D = false;
    std::vector<float> values; ///< column-wise, nCols x nRows
    CVarPropsList varProps;
    CSamPropsList samProps;
    CNameList varNames;
    CNameList samNames;
    std::vector<std::unique_ptr<CSet>> varSets;
    std::vector<std::unique_ptr<CSet>> samSets;
    /// Every set of the table in list order, predefined ones too, and the default sample, X and
    /// Y sets (an empty name: none), so that a restore gives the lists and defaults back as they
    /// were even when the table rebuilt its predefined sets.
    std::vector<SSetKey> varSetOrder;
    std::vector<SSetKey> samSetOrder;
    SSetKey defSam, defX, defY;
    bool IsHeld() const { return nCols > 0; }
};
