#include "TableFixture.h"

#include "base/Codes.h"

namespace dt_test {

std::unique_ptr<CRawData> MakeTable(int nVars, int nSams, int32_t nStorage)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (int v = 1; v <= nVars; ++v)
        vn.push_back(MakeName("V" + std::to_string(v)));
    for (int s = 1; s <= nSams; ++s)
        sn.push_back(MakeName("S" + std::to_string(s)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(nVars, nSams, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    for (int v = 1; v <= nVars; ++v)
        for (int s = 1; s <= nSams; ++s)
            m->SetValue(Cell(v, s), v, s, m->GetStartPln());
    if (nStorage != MDS_SCRATCHFILE)
        m->SetDataStorage(nStorage);
    if (nStorage == MDS_MEMORY)
        t->SetupVarDataBufs();
    return t;
}

float Value(const CRawData& t, int v, int s)
{
    const CMatrix* m = t.GetRawDataMatrix();
    return m->GetValue(v, s, m->GetStartPln());
}

std::string VarName(const CRawData& t, int v)
{
    return t.GetRawDataMatrix()->GetColNames().at(size_t(v - 1))->GetName();
}

std::string SamName(const CRawData& t, int s)
{
    return t.GetRawDataMatrix()->GetRowNames().at(size_t(s - 1))->GetName();
}

std::string SetText(CRawData& t, bool bVars, const char* name)
{
    CSet* p = bVars ? t.GetVarSet(name) : t.GetSamSet(name);
    return p ? p->GetIntervalString() : std::string("<none>");
}

void AddUserSet(CRawData& t, bool bVars, const char* name, const char* text)
{
    auto s = std::make_unique<CSet>(std::string_view(text));
    s->SetSetType(bVars ? SET_ANYVARS : SET_ANYSAMS);
    s->SetSetName(name);
    if (bVars)
        t.AddVarSet(std::move(s));
    else
        t.AddSamSet(std::move(s));
}

::testing::AssertionResult TableInvariants(const CRawData& t)
{
    const CMatrix* m = t.GetRawDataMatrix();
    if (!m)
        return ::testing::AssertionFailure() << "no value matrix";
    if (m->GetWidth() != t.GetNumVar())
        return ::testing::AssertionFailure()
               << "width " << m->GetWidth() << " != variables " << t.GetNumVar();
    if (m->GetHeight() != t.GetNumSam())
        return ::testing::AssertionFailure()
               << "height " << m->GetHeight() << " != samples " << t.GetNumSam();
    if (!m->GetColNames().empty() && int32_t(m->GetColNames().size()) != t.GetNumVar())
        return ::testing::AssertionFailure() << "column names";
    if (!m->GetRowNames().empty() && int32_t(m->GetRowNames().size()) != t.GetNumSam())
        return ::testing::AssertionFailure() << "row names";
    auto checkList = [](const CSetList& list, int32_t nAllType, int32_t n, const char* what) -> std::string {
        int nAll = 0;
        for (const auto& s : list) {
            if (s->GetSetType() == nAllType) {
                ++nAll;
                if (s->GetIntervalString() != "1-" + std::to_string(n) &&
                    !(n == 1 && s->GetIntervalString() == "1"))
                    return std::string(what) + " all-set is " + s->GetIntervalString();
            }
            if (CRawData::IsTableUserSet(*s) && !s->IsEmpty() && (s->GetMin() < 1 || s->GetMax() > n))
                return std::string(what) + " user set " + s->GetSetName() + " = " + s->GetIntervalString();
        }
        return nAll == 1 ? "" : std::string(what) + " all-sets: " + std::to_string(nAll);
    };
    std::string e = checkList(t.GetSamSets(), SET_ALLSAMS, t.GetNumSam(), "sample");
    if (e.empty())
        e = checkList(t.GetVarSets(), SET_ALLVARS, t.GetNumVar(), "variable");
    if (!e.empty())
        return ::testing::AssertionFailure() << e;
    const float* buf = m->GetDataBuf();
    for (size_t i = 0; i < t.GetVarPropsList().size(); ++i) {
        const float* p = t.GetVarPropsList()[i]->GetColData();
        if (p && (!buf || p != buf + i * size_t(m->GetHeight())))
            return ::testing::AssertionFailure() << "stale data pointer of variable " << i + 1;
    }
    return ::testing::AssertionSuccess();
}

} // namespace dt_test
