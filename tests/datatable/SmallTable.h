#pragma once
// Small two-way tables with numbered names for the tests and the fuzz targets (no test framework):
// the names and matrix, the cells, and the values, names and user sets read back.

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

#include <memory>
#include <string>
#include <string_view>

namespace dt_test {

/// prefix followed by the number ("V3"), built without a literal-plus-string temporary (which
/// GCC 12 warns about in optimised builds).
inline std::string Numbered(const char* prefix, int n)
{
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

/// Value of variable v, sample s in a table made by MakeTable: 100 v + s.
inline float Cell(int v, int s)
{
    return float(100 * v + s);
}

/// A table of nVars x nSams with names varPrefix1.. and samPrefix1.., its matrix in the default
/// (scratch file) storage with its cells not set.
inline std::unique_ptr<CRawData> NamedTable(int nVars, int nSams, const char* varPrefix = "V",
                                            const char* samPrefix = "S")
{
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (int v = 1; v <= nVars; ++v)
        vn.push_back(MakeName(Numbered(varPrefix, v)));
    for (int s = 1; s <= nSams; ++s)
        sn.push_back(MakeName(Numbered(samPrefix, s)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(nVars, nSams, vp, sp, std::move(vn), std::move(sn));
    return t;
}

/// Sets every cell to value(v, s), variable after variable.
template <class F>
void FillCells(CRawData& t, F&& value)
{
    CMatrix* m = t.GetRawDataMatrix();
    for (int v = 1; v <= t.GetNumVar(); ++v)
        for (int s = 1; s <= t.GetNumSam(); ++s)
            m->SetValue(value(v, s), v, s, m->GetStartPln());
}

/// NamedTable in memory with the cells value(v, s) and the variables' data buffers set up.
template <class F>
std::unique_ptr<CRawData> MemoryTable(int nVars, int nSams, F&& value, const char* varPrefix = "V",
                                      const char* samPrefix = "S")
{
    auto t = NamedTable(nVars, nSams, varPrefix, samPrefix);
    t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    FillCells(*t, value);
    t->SetupVarDataBufs();
    return t;
}

/// A table of nVars x nSams with names V1.. and S1.., cells 100 v + s, in the given storage (the
/// data-table classes registered).
inline std::unique_ptr<CRawData> MakeTable(int nVars, int nSams, int32_t nStorage = MDS_MEMORY)
{
    RegisterDataTableClasses();
    if (nStorage == MDS_MEMORY)
        return MemoryTable(nVars, nSams, Cell);
    auto t = NamedTable(nVars, nSams);
    FillCells(*t, Cell);
    if (nStorage != MDS_SCRATCHFILE)
        t->GetRawDataMatrix()->SetDataStorage(nStorage);
    return t;
}

/// The table's value at variable v, sample s (from 1).
inline float Value(const CRawData& t, int v, int s)
{
    const CMatrix* m = t.GetRawDataMatrix();
    return m->GetValue(v, s, m->GetStartPln());
}

inline std::string VarName(const CRawData& t, int v)
{
    return t.GetRawDataMatrix()->GetColNames().at(size_t(v - 1))->GetName();
}

inline std::string SamName(const CRawData& t, int s)
{
    return t.GetRawDataMatrix()->GetRowNames().at(size_t(s - 1))->GetName();
}

/// Adds a user set of members `text`.
inline void AddUserSet(CRawData& t, bool bVars, const char* name, const char* text)
{
    auto s = std::make_unique<CSet>(std::string_view(text));
    s->SetSetType(bVars ? SET_ANYVARS : SET_ANYSAMS);
    s->SetSetName(name);
    if (bVars)
        t.AddVarSet(std::move(s));
    else
        t.AddSamSet(std::move(s));
}

} // namespace dt_test
