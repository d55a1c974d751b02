/*
 * Builds the small tables the event tests run on and reads single cells or bytes back from them.
 * Variables and samples count from 1, and a cell starts as 100 * variable + sample, so 203 is
 * variable 2, sample 3.
 */
#include "EventFixture.h"

#include "matrix/SamProps.h"
#include "matrix/VarProps.h"

namespace evtest {

std::unique_ptr<CRawData> MakeTable(int nVars, int nSams, const std::vector<std::string>& names)
{
    RegisterDataTableClasses();
    RegisterDataEventClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    // Variables beyond the given names get V and their number: one name and three variables end in
    // V2 and V3.
    for (int v = 1; v <= nVars; ++v)
        vn.push_back(MakeName(size_t(v) <= names.size() ? names[size_t(v - 1)] : "V" + std::to_string(v)));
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
            m->SetValue(float(100 * v + s), v, s, m->GetStartPln());
    m->SetDataStorage(MDS_MEMORY);
    t->SetupVarDataBufs();
    return t;
}

float Value(const CRawData& t, int v, int s)
{
    const CMatrix* m = t.GetRawDataMatrix();
    return m->GetValue(v, s, m->GetStartPln());
}

std::string Hex(const std::string& bytes)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    // The unsigned type keeps the shifted index within 0 to 15 for bytes above 7F.
    for (unsigned char c : bytes) {
        if (!s.empty())
            s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

} // namespace evtest
