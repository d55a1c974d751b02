#pragma once
// Small tables for the scope tests: a two-way table with a category variable, a three-way table,
// sets appended by name, and a scripted set editor.

#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/VarProps.h"
#include "scopes/ScopeInfo.h"
#include "sets/SetTypes.h"
#include "support/ContinuousTable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scopes_test {

/// nSams x nVars, continuous, cells 10 v + s; predefined sets made.
inline std::unique_ptr<CRawData> TwoWay(int nSams, int nVars)
{
    std::vector<float> cells;
    for (int v = 1; v <= nVars; ++v)
        for (int s = 1; s <= nSams; ++s)
            cells.push_back(float(10 * v + s));
    auto t = test::ContinuousTable(test::Numbered("V", nVars), nSams, cells);
    t->SetupVarDataBufs();
    t->UpdatePredefinedSets();
    return t;
}

/// Makes variable `nVar` a category variable with the levels, the cells the given level
/// indices (a missing value where the index is negative).
inline void MakeCategory(CRawData& t, int nVar, const std::vector<std::string>& levels,
                         const std::vector<int>& cells)
{
    CVarProps& v = *t.GetVarPropsList()[size_t(nVar - 1)];
    v.SetDataType(DT_CATEGORY);
    v.SetVarLevelType(VL_N_LEVEL);
    for (const std::string& l : levels)
        v.AddCatLevel(l.c_str());
    CMatrix* m = t.GetRawDataMatrix();
    for (size_t s = 0; s < cells.size(); ++s)
        m->SetValue(cells[s] < 0 ? fMissing : float(cells[s]), nVar, int32_t(s + 1), m->GetStartPln());
}

/// Appends a set (user type unless given); its set number.
inline int32_t AddSet(CSetList& list, const std::string& sName, const std::string& sMembers, int32_t nType)
{
    auto p = std::make_unique<CSet>(sMembers);
    p->SetSetType(nType);
    if (IsUserSetType(nType) || nType == SET_ANYPRIVARS || nType == SET_ANYSECVARS)
        p->SetSetName(sName);
    list.push_back(std::move(p));
    return int32_t(list.size());
}

/// nPri x nSec variables, nSams samples s1.., cell (sample n, column c) holding c + n; predefined
/// sets made.
inline std::unique_ptr<CRaw3DData> ThreeWay(int nPri, int nSec, int nSams)
{
    return test::ContinuousThreeWay(nPri, nSec, nSams, "s",
                                    [nSec](int n, int p, int s) { return float((p - 1) * nSec + s + n); });
}

/// Installs a set editor answering as scripted for the object's lifetime; records each request.
class ScriptedSetEditor {
public:
    /// Called on each run: may change the scope's lists; returns OK (true) or Cancel.
    using Script = std::function<bool(const SSetEditorRequest&, SSetEditorAnswer&)>;
    explicit ScriptedSetEditor(Script s = {}) : m_script(std::move(s))
    {
        SetSetEditorRunner([this](const SSetEditorRequest& r, SSetEditorAnswer& a) {
            requests.push_back(r);
            return m_script ? m_script(r, a) : false;
        });
    }
    ~ScriptedSetEditor() { SetSetEditorRunner({}); }
    void SetScript(Script s) { m_script = std::move(s); }
    std::vector<SSetEditorRequest> requests;

private:
    Script m_script;
};

/// The entry texts of a combo in order.
inline std::vector<std::string> Texts(const CSetComboModel& c)
{
    std::vector<std::string> out;
    for (const auto& e : c.GetEntries())
        out.push_back(e.sText);
    return out;
}

} // namespace scopes_test
