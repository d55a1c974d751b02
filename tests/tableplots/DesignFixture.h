#pragma once
// Results of designed experiments made by the calculators for the table and effect plot tests:
// ToothGrowth and PlantGrowth (multi-level), npk and small two-level designs, with the committed
// R data of tests/reference/tableplots_design_effects.R.

#include "../calc/StatsTable.h"

#include "calc/ResAoE2LCalc.h"
#include "calc/ResAoENLCalc.h"
#include "calc/ResRSCalc.h"
#include "engine/EngineHost.h"
#include "plotting/DocData.h"
#include "results/ResData.h"
#include "sets/InteractionTermSet.h"

#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace design_test {

inline std::vector<double> Numbers(const std::string& line, size_t from = 0)
{
    std::vector<double> v;
    std::stringstream ss(line.substr(from));
    std::string cell;
    while (std::getline(ss, cell, ',')) {
        const char* b = cell.data();
        while (*b == ' ')
            ++b;
        double d = 0.0;
        std::from_chars(b, cell.data() + cell.size(), d);
        v.push_back(d);
    }
    return v;
}

inline std::vector<std::vector<double>> ReadTable(const std::string& name)
{
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            rows.push_back(Numbers(line));
    return rows;
}

/// The named reference rows.
inline std::map<std::string, std::vector<double>> ReadRef()
{
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/design_effects_ref.csv");
    std::map<std::string, std::vector<double>> out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t c = line.find(',');
        if (c != std::string::npos)
            out[line.substr(0, c)] = Numbers(line, c + 1);
    }
    return out;
}

/// Keeps the tables behind the results alive for the test program.
inline std::vector<std::unique_ptr<CRawData>>& Tables()
{
    static std::vector<std::unique_ptr<CRawData>> t;
    return t;
}

inline void AddTermColumns(CRawData& t, int n)
{
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        t.GetIntVarPropsList().push_back(std::move(p));
    }
}

inline CSet WithCrossTerms(int nMain)
{
    CInteractionTermSet terms;
    terms.Initialize(CSet(1, nMain), nMain);
    terms.AddAllCrossTerms();
    CSet x(1, nMain);
    x.SetIntSquTerms(terms);
    return x;
}

template <class TCalc>
std::unique_ptr<CResData> Run(CRawData& table, int nSams, const CSet& x, const std::string& y)
{
    auto calc = std::make_unique<TCalc>();
    calc->Initialize();
    calc->SetWarningsInMemory(true);
    bool ok = false;
    {
        CEngineRun host(calc.get());
        calc->InitAnalysis(&table, CSet(1, nSams), x, CSet(y), CSet(), CSet(), CSet(), CSet());
        ok = calc->RunAnalysis();
    }
    calc->ExitAnalysis(ok);
    return ok ? std::move(calc) : nullptr;
}

/// A full-factorial designed table of n design samples (points 0 ... n - 1) from column-major
/// values, as the design wizard makes a multi-level design; the analysis of effects runs on
/// designed tables only.
inline CRawData& MultiLevelTable(int n, const std::vector<std::string>& names,
                                 const std::vector<float>& values)
{
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (int s = 0; s < n; ++s)
        pts.push_back({1, s});
    Tables().push_back(calc_test::MakeDesignTable(n, names, values, pts, 1));
    return *Tables().back();
}

/// ToothGrowth: supp (OJ, VC) and dose (0.5, 1, 2) with their interaction, response len.
inline std::unique_ptr<CResData> ToothGrowth()
{
    const auto data = ReadTable("toothgrowth_data.csv");
    std::vector<float> values;
    for (size_t c = 0; c < 3; ++c)
        for (const auto& r : data)
            values.push_back(float(r[c]));
    CRawData& t = MultiLevelTable(int(data.size()), {"supp", "dose", "len"}, values);
    calc_test::MakeCategory(t, 0, {"OJ", "VC"});
    calc_test::MakeCategory(t, 1, {"0.5", "1", "2"});
    t.GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    t.GetVarPropsList()[1]->SetVarType(VAR_DESIGNED);
    AddTermColumns(t, 1);
    return Run<CResAoENLCalc>(t, int(data.size()), WithCrossTerms(2), "3");
}

/// ToothGrowth as a designed table with three reference samples of one reference point "Ref A"
/// (rows 61 to 63: supp OJ, dose 2, len 20, 21 and 25) after the 60 design samples.
inline std::unique_ptr<CResData> ToothGrowthWithReference()
{
    const auto data = ReadTable("toothgrowth_data.csv");
    const int n = int(data.size()), nAll = n + 3;
    const float ref[3][3] = {{0, 2, 20.0f}, {0, 2, 21.0f}, {0, 2, 25.0f}};
    std::vector<float> values;
    for (size_t c = 0; c < 3; ++c) {
        for (const auto& r : data)
            values.push_back(float(r[c]));
        for (const auto& r : ref)
            values.push_back(r[c]);
    }
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (int s = 0; s < n; ++s)
        pts.push_back({1, s});
    for (int s = 0; s < 3; ++s)
        pts.push_back({2, 0});
    Tables().push_back(calc_test::MakeDesignTable(nAll, {"supp", "dose", "len"}, values, pts, 1));
    CRawData& t = *Tables().back();
    calc_test::MakeCategory(t, 0, {"OJ", "VC"});
    calc_test::MakeCategory(t, 1, {"0.5", "1", "2"});
    t.GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    t.GetVarPropsList()[1]->SetVarType(VAR_DESIGNED);
    auto* pDesign = dynamic_cast<CRawDesignData*>(&t);
    auto rp = std::make_unique<CRefPoint>();
    rp->SetName("Ref A");
    rp->SetNumber(3);
    pDesign->GetRefPoints().push_back(std::move(rp));
    auto set = std::make_unique<CSet>(n + 1, nAll);
    set->SetSetType(SET_REFERENCESAMS);
    t.GetSamSets().push_back(std::move(set));
    AddTermColumns(t, 1);
    return Run<CResAoENLCalc>(t, n, WithCrossTerms(2), "3");
}

/// PlantGrowth: group (ctrl, trt1, trt2), response weight.
inline std::unique_ptr<CResData> PlantGrowth()
{
    const auto data = ReadTable("plantgrowth_data.csv");
    std::vector<float> values;
    for (size_t c = 0; c < 2; ++c)
        for (const auto& r : data)
            values.push_back(float(r[c]));
    CRawData& t = MultiLevelTable(int(data.size()), {"group", "weight"}, values);
    calc_test::MakeCategory(t, 0, {"ctrl", "trt1", "trt2"});
    t.GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    return Run<CResAoENLCalc>(t, int(data.size()), CSet("1"), "2");
}

/// A two-level table kept for the test program (see calc_test::MakeTwoLevelTable).
inline CRawData& TwoLevelTable(int nSams, int nDesign, const std::vector<std::string>& names,
                               const std::vector<float>& values,
                               const std::vector<std::pair<int32_t, int32_t>>& pts)
{
    Tables().push_back(calc_test::MakeTwoLevelTable(nSams, nDesign, names, values, pts));
    return *Tables().back();
}

/// npk: N, P, K at two levels with their cross terms, response yield (24 plots).
inline std::unique_ptr<CResData> Npk()
{
    const auto data = ReadTable("npk_data.csv");
    const int n = int(data.size());
    std::vector<float> values;
    for (size_t c = 0; c < 4; ++c)
        for (const auto& r : data)
            values.push_back(float(r[c]));
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (const auto& r : data)
        pts.push_back({1, 1 + int32_t(r[0]) + 2 * int32_t(r[1]) + 4 * int32_t(r[2])});
    CRawData& t = TwoLevelTable(n, 3, {"N", "P", "K", "yield"}, values, pts);
    AddTermColumns(t, 3);
    return Run<CResAoE2LCalc>(t, n, WithCrossTerms(3), "4");
}

/// A 2^2 design with its cross term and nCentre centre samples; two responses (the result's second
/// response is marked kept out afterwards when bKeepOutY2).
inline std::unique_ptr<CResData> TwoByTwo(int nCentre, bool bKeepOutY2 = false)
{
    const int n = 4 + nCentre;
    std::vector<float> values;
    std::vector<std::pair<int32_t, int32_t>> pts;
    for (int v = 0; v < 2; ++v)
        for (int s = 0; s < n; ++s)
            values.push_back(s < 4 ? float((s >> v) & 1) : 2.0f);
    const float y[4] = {39.3f, 40.9f, 40.0f, 41.5f};
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < n; ++s)
            values.push_back(s < 4 ? y[s] + float(k) * float(s) : 40.3f + 0.1f * float(s % 3) + float(k));
    for (int s = 0; s < n; ++s)
        pts.push_back(s < 4 ? std::make_pair(1, s + 1) : std::make_pair(4, 1));
    CRawData& t = TwoLevelTable(n, 2, {"A", "B", "y1", "y2"}, values, pts);
    AddTermColumns(t, 1);
    auto res = Run<CResAoE2LCalc>(t, n, WithCrossTerms(2), "3-4");
    if (res && bKeepOutY2)
        res->GetKeepOutYVarSet() = CSet("2");
    return res;
}

/// A quadratic response surface of a central composite design in two variables (13 samples).
inline std::unique_ptr<CResData> ResponseSurface()
{
    const float s2 = 1.41421356f;
    const std::vector<float> values = {-1,    -1,    1,     1,     0,     0,     0,     0,     0,     s2,
                                       -s2,   0,     0,     -1,    1,     -1,    1,     0,     0,     0,
                                       0,     0,     0,     0,     s2,    -s2,   76.5f, 77.0f, 78.0f, 79.5f,
                                       79.9f, 80.3f, 80.0f, 79.7f, 79.8f, 78.4f, 75.6f, 78.5f, 77.0f};
    const std::vector<std::pair<int32_t, int32_t>> pts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1},
                                                          {4, 1}, {4, 1}, {4, 1}, {4, 1}, {3, 1},
                                                          {3, 2}, {3, 3}, {3, 4}};
    Tables().push_back(calc_test::MakeDesignTable(13, {"x1", "x2", "y"}, values, pts, 1));
    CRawData& t = *Tables().back();
    return Run<CResRSCalc>(t, 13, calc_test::QuadraticOfTwo(t), "3");
}

/// Document data over a result with the builders' choices.
inline void Choose(CDocData& doc, CResData* pRes, int32_t nXVar, int32_t nYVar, int32_t nSigLevel = 4,
                   int32_t nMethod = 0, const std::string& sRefs = "")
{
    doc.m_pResData = pRes;
    doc.m_nDocumentType = PM_PREDEFINED;
    doc.m_nSelXVar = nXVar;
    doc.m_nSelYVar = nYVar;
    doc.m_nSignificanceLevel = nSigLevel;
    doc.m_nSignifTestMethod = nMethod;
    doc.m_sSelRefSamples = sRefs;
}

} // namespace design_test
