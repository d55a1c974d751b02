#pragma once
// The steps of an export dialog with one sample set and one variable set of its table
// ("Export Matlab", "Export MVACDF") around "Define..." (DefineSampleOrVariableSet): the lists
// started on the table's defaults, OK's checks of the two choices, and the choices kept.

#include "datatable/RawData.h"
#include "impexpdlg/ExportSets.h"
#include "numeric/Msg.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

/// The position in `sets` of the set numbered nDef (from 1) in the table's list `l`, -1 when
/// nDef is outside the list or the set is not listed.
inline int DefaultSetPosition(const std::vector<const CSet*>& sets, const CSetList& l, int32_t nDef)
{
    if (nDef < 1 || size_t(nDef) > l.size())
        return -1;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i] == l[size_t(nDef - 1)].get())
            return int(i);
    return -1;
}

/// Lists the table's sample and variable sets, each choice on the table's default sample set and
/// default X-variable set (-1 when not listed).
inline void OpenSampleAndVariableSets(const CRawData& doc, std::vector<const CSet*>& samSets,
                                      std::vector<const CSet*>& varSets, int& nSam, int& nVar)
{
    samSets = ListedSets(doc.GetSamSets());
    varSets = ListedSets(doc.GetVarSets());
    nSam = DefaultSetPosition(samSets, doc.GetSamSets(), doc.GetDefSamSet());
    nVar = DefaultSetPosition(varSets, doc.GetVarSets(), doc.GetDefXVarSet());
}

/// OK's first checks: a variable set, then a sample set is chosen. Else "Please select or define
/// a variable set" (or "... a sample set") with nFocus on its combo, and false.
inline bool CheckSampleAndVariableSets(int nSam, int nVar, int nSamCombo, int nVarCombo, int& nFocus)
{
    if (nVar < 0) {
        InformationMsg("Please select or define a variable set");
        nFocus = nVarCombo;
        return false;
    }
    if (nSam < 0) {
        InformationMsg("Please select or define a sample set");
        nFocus = nSamCombo;
        return false;
    }
    return true;
}

/// The names of the chosen sets into sSamSet and sVarSet, then kept as the table's default
/// sample set and default X-variable set. Both choices are listed positions.
inline void KeepSampleAndVariableSets(CRawData& doc, const std::vector<const CSet*>& samSets,
                                      const std::vector<const CSet*>& varSets, int nSam, int nVar,
                                      std::string& sSamSet, std::string& sVarSet)
{
    sSamSet = samSets[size_t(nSam)]->GetSetName();
    sVarSet = varSets[size_t(nVar)]->GetSetName();
    doc.SetDefSamSet(sSamSet.c_str());
    doc.SetDefXVarSet(sVarSet.c_str());
}
