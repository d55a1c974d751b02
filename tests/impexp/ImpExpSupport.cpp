#include "ImpExpSupport.h"

#include "base/Codes.h"
#include "base/MissingValue.h"

#include <charconv>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace ie_test {

std::string CRecordingSink::Line(const char* k, int32_t r, int32_t c, const std::string& s)
{
    std::string out = k;
    if (r >= 0) {
        out.push_back(' ');
        out.append(std::to_string(r));
    }
    if (c >= 0) {
        out.push_back(' ');
        out.append(std::to_string(c));
    }
    if (!s.empty()) {
        out.push_back(' ');
        out.append(s);
    }
    return out;
}

static std::string Num(double v)
{
    if (IsMiss(v))
        return "m";
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

void CRecordingSink::PutValue(int32_t r, int32_t c, double v)
{
    calls.push_back(Line("V", r, c, Num(v)));
}

bool CRecordingTarget::CanImport(const CCellRange& d, const CCellRange& v, const CCellRange& s)
{
    ++canImportCalls;
    data = d;
    varNames = v;
    samNames = s;
    if (refuse) {
        m_nFailedRange = FOCUS_DATA;
        return false;
    }
    m_DataRange = d;
    m_VarNamesRange = v;
    m_SamNamesRange = s;
    return true;
}

std::string CRecordingTarget::Focus() const
{
    return m_nFocus == FOCUS_VARNAMES ? "vn" : (m_nFocus == FOCUS_SAMNAMES ? "sn" : "");
}

bool CRecordingTarget::PutValue(int32_t r, int32_t c, double v)
{
    calls.push_back(Focus() + "V " + std::to_string(r) + " " + std::to_string(c) + " " + Num(v));
    return true;
}
bool CRecordingTarget::PutText(int32_t r, int32_t c, const char* s)
{
    calls.push_back(Focus() + "T " + std::to_string(r) + " " + std::to_string(c) + " " + (s ? s : "<null>"));
    return true;
}
bool CRecordingTarget::PutBool(int32_t r, int32_t c, bool b)
{
    calls.push_back(Focus() + "B " + std::to_string(r) + " " + std::to_string(c) + " " + (b ? "1" : "0"));
    return true;
}
bool CRecordingTarget::PutBlank(int32_t r, int32_t c)
{
    calls.push_back(Focus() + "E " + std::to_string(r) + " " + std::to_string(c));
    return true;
}
bool CRecordingTarget::PutVarProps(int32_t c, const CVarProps&)
{
    calls.push_back("VP " + std::to_string(c));
    return true;
}
bool CRecordingTarget::PutSamProps(int32_t r, const CSamProps&)
{
    calls.push_back("SP " + std::to_string(r));
    return true;
}
bool CRecordingTarget::PutVarName(int32_t c, const CName& n)
{
    calls.push_back("VN " + std::to_string(c) + " " + n.GetName());
    return true;
}
bool CRecordingTarget::PutSamName(int32_t r, const CName& n)
{
    calls.push_back("SN " + std::to_string(r) + " " + n.GetName());
    return true;
}
void CRecordingTarget::PutSetUpdate(const CSet& s)
{
    calls.push_back("SET " + s.GetSetName() + " " + std::to_string(s.GetSetType()) + " " +
                    s.GetIntervalString());
}
void CRecordingTarget::PutInstrParam(const char* s)
{
    calls.push_back(std::string("IP ") + s);
}

std::unique_ptr<CRawData> MakeTable(int nVars, int nSams)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (int v = 1; v <= nVars; ++v)
        vn.push_back(MakeName(std::string(1, 'V').append(std::to_string(v))));
    for (int s = 1; s <= nSams; ++s)
        sn.push_back(MakeName(std::string(1, 'S').append(std::to_string(s))));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(nVars, nSams, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int v = 1; v <= nVars; ++v)
        for (int s = 1; s <= nSams; ++s)
            m->SetValue(float(100 * v + s), v, s, m->GetStartPln());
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

void LimitAddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    rlimit r{};
    getrlimit(RLIMIT_AS, &r);
    r.rlim_cur = pages * size_t(sysconf(_SC_PAGESIZE)) + (256u << 20);
    setrlimit(RLIMIT_AS, &r);
}

} // namespace ie_test
