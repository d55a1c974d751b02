#pragma once
// What the exports' set dialogs share: the table's sets as a combo lists them, the look-up of a
// set by name, and "Define..." through the scope the export offers its sets in (the editor's
// scope of the exported table, or one over the table alone).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRawData;
class CScopeInfo;
class CSet;
using CSetList = std::vector<std::unique_ptr<CSet>>;

/// Every set of the list, in list order.
std::vector<const CSet*> ListedSets(const CSetList& list);
/// The name of the set at position n ("" for none).
std::string SetNameAt(const std::vector<const CSet*>& sets, int n);
/// The position of the set named sName (letter case ignored), -1 when none or sName is empty.
int PositionOfSet(const std::vector<const CSet*>& sets, const std::string& sName);
/// The position in `sets` of the set numbered nDef (from 1) in the table's list `l`, -1 when
/// nDef is outside the list or the set is not listed.
int DefaultSetPosition(const std::vector<const CSet*>& sets, const CSetList& l, int32_t nDef);
/// "Define..." is offered: a scope is given and a set editor is installed.
bool CanDefineExportSet(const CScopeInfo* pScope);
/// Runs the scope's set editor on sample sets (bSamples) or variable sets, opening at rsName. True
/// after OK, with the name of the set the user ended on in rsName (may be empty). The lists may
/// have changed either way: the caller lists the sets again.
bool RunExportSetEditor(CScopeInfo* pScope, bool bSamples, std::string& rsName);
/// "Define..." of a dialog with one sample set and one variable set of the table `doc`: runs the
/// set editor, lists the table's sets again into samSets and varSets and keeps each choice by
/// name; after OK the edited side takes the set the user ended on.
void DefineSampleOrVariableSet(CScopeInfo* pScope, CRawData& doc, bool bSamples,
                               std::vector<const CSet*>& samSets, std::vector<const CSet*>& varSets,
                               int& nSam, int& nVar);

// --- a dialog with one sample set and one variable set ("Export Matlab", "Export MVACDF") ---
/// Lists the table's sample and variable sets, each choice on the table's default sample set and
/// default X-variable set (-1 when not listed).
void OpenSampleAndVariableSets(const CRawData& doc, std::vector<const CSet*>& samSets,
                               std::vector<const CSet*>& varSets, int& nSam, int& nVar);
/// OK's first checks: a variable set, then a sample set is chosen. Else "Please select or define
/// a variable set" (or "... a sample set") with nFocus on its combo, and false.
bool CheckSampleAndVariableSets(int nSam, int nVar, int nSamCombo, int nVarCombo, int& nFocus);
/// The names of the chosen sets into sSamSet and sVarSet, then kept as the table's default
/// sample set and default X-variable set. Both choices are listed positions.
void KeepSampleAndVariableSets(CRawData& doc, const std::vector<const CSet*>& samSets,
                               const std::vector<const CSet*>& varSets, int nSam, int nVar,
                               std::string& sSamSet, std::string& sVarSet);
