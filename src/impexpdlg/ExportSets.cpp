#include "impexpdlg/ExportSets.h"

#include "base/Codes.h"
#include "scopes/ScopeInfo.h"
#include "sets/Set.h"

#include <strings.h>

std::vector<const CSet*> ListedSets(const CSetList& list)
{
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
    std::string sName = rsName;
    if (!pScope->RunSetEditor(bSamples ? SET_ANYSAMS : SET_ANYVARS, sName))
        return false;
    rsName = sName;
    return true;
}
