/*
 * Turns a table's owned sets into plain position lists for combos and carries the user's choices
 * through the set editor and back to the table. A choice is an int position in such a list, with
 * -1 for none. Positions and pointers hold only until the table's sets change, so choices cross an
 * editor run as names and are looked up again in fresh lists.
 */
#include "impexpdlg/ExportSets.h"

#include "datatable/RawData.h"

#include "base/Codes.h"
#include "numeric/Msg.h"
#include "scopes/ScopeInfo.h"
#include "sets/Set.h"

#include <strings.h>

std::vector<const CSet*> ListedSets(const CSetList& list)
{
    // Null entries are skipped, so a position here can be lower than the set's place in the
    // table's list. The pointers are borrowed: the table's list still owns the sets.
    std::vector<const CSet*> v;
    for (const auto& s : list)
        if (s)
            v.push_back(s.get());
    return v;
}

std::string SetNameAt(const std::vector<const CSet*>& sets, int n)
{
    return n >= 0 && size_t(n) < sets.size() && sets[size_t(n)] ? sets[size_t(n)]->GetSetName()
                                                                : std::string();
}

int PositionOfSet(const std::vector<const CSet*>& sets, const std::string& sName)
{
    if (sName.empty())
        return -1;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i] && strcasecmp(sets[i]->GetSetName().c_str(), sName.c_str()) == 0)
            return int(i);
    return -1;
}

bool CanDefineExportSet(const CScopeInfo* pScope)
{
    return pScope != nullptr && static_cast<bool>(GetSetEditorRunner());
}

bool RunExportSetEditor(CScopeInfo* pScope, bool bSamples, std::string& rsName)
{
    if (!CanDefineExportSet(pScope))
        return false;
    // The editor works on a copy, so rsName keeps its value when the editor is not accepted.
    std::string sName = rsName;
    if (!pScope->RunSetEditor(bSamples ? SET_ANYSAMS : SET_ANYVARS, sName))
        return false;
    rsName = sName;
    return true;
}

void DefineSampleOrVariableSet(CScopeInfo* pScope, CRawData& doc, bool bSamples,
                               std::vector<const CSet*>& samSets, std::vector<const CSet*>& varSets,
                               int& nSam, int& nVar)
{
    // Both names are taken before the editor runs, because the old pointers must not be followed
    // once the sets may have been replaced.
    const std::string sSam = SetNameAt(samSets, nSam), sVar = SetNameAt(varSets, nVar);
    std::string sName = bSamples ? sSam : sVar;
    const bool bOk = RunExportSetEditor(pScope, bSamples, sName);
    // The editor may have replaced the sets even when cancelled: list them again by name.
    samSets = ListedSets(doc.GetSamSets());
    varSets = ListedSets(doc.GetVarSets());
    // A set no longer listed under its old name gives -1, so that side ends without a choice.
    nSam = PositionOfSet(samSets, sSam);
    nVar = PositionOfSet(varSets, sVar);
    // When the name that came back is empty or not listed, the choice found just above stays.
    if (bOk)
        if (const int n = PositionOfSet(bSamples ? samSets : varSets, sName); n >= 0)
            (bSamples ? nSam : nVar) = n;
}

int DefaultSetPosition(const std::vector<const CSet*>& sets, const CSetList& l, int32_t nDef)
{
    if (nDef < 1 || size_t(nDef) > l.size())
        return -1;
    // Compares pointers, not names. nDef counts null entries while `sets` leaves them out: for the
    // list A, null, B, nDef 3 means B, which is position 1 in `sets`.
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i] == l[size_t(nDef - 1)].get())
            return int(i);
    return -1;
}

void OpenSampleAndVariableSets(const CRawData& doc, std::vector<const CSet*>& samSets,
                               std::vector<const CSet*>& varSets, int& nSam, int& nVar)
{
    samSets = ListedSets(doc.GetSamSets());
    varSets = ListedSets(doc.GetVarSets());
    nSam = DefaultSetPosition(samSets, doc.GetSamSets(), doc.GetDefSamSet());
    nVar = DefaultSetPosition(varSets, doc.GetVarSets(), doc.GetDefXVarSet());
}

bool CheckSampleAndVariableSets(int nSam, int nVar, int nSamCombo, int nVarCombo, int& nFocus)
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

void KeepSampleAndVariableSets(CRawData& doc, const std::vector<const CSet*>& samSets,
                               const std::vector<const CSet*>& varSets, int nSam, int nVar,
                               std::string& sSamSet, std::string& sVarSet)
{
    // The positions are used unchecked, so call this only after CheckSampleAndVariableSets
    // accepted them for these same lists.
    sSamSet = samSets[size_t(nSam)]->GetSetName();
    sVarSet = varSets[size_t(nVar)]->GetSetName();
    doc.SetDefSamSet(sSamSet.c_str());
    doc.SetDefXVarSet(sVarSet.c_str());
}
