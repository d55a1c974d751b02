// design_driver: builds a design from a small settings file and prints its rows.
//
//   design_driver <settings> [--save FILE] [--reload]
//   design_driver --help
//
// The settings file has one "key value..." line each ("#" starts a comment):
//   type        full | composite | fraction | plackett | boxbehnken | lattice | centroid | axial |
//               doptimal
//   variable    NAME LEVELS       one line per design variable; LEVELS 2 is two-level, more is
//                                 N-level (values 1..LEVELS); two-level values are 10 and 20 with
//                                 the centre 15 and the stars 6.6 and 23.4 (in a mixture or
//                                 D-optimal design: a process variable)
//   mixture     NAME LOW HIGH     a mixture component with its bounds (before the variables)
//   mixsum      S                 the mixture total (default 1)
//   degree      N                 the lattice degree (default 2)
//   option      0|1               interior points of a centroid design, end points of an axial one
//   constraint  A1 .. An A0       a multi-linear constraint A1*x1 + .. + An*xn + A0 >= 0
//   model       linear | interactions | quadratic   the model of a D-optimal selection
//   runs        N                 runs of a D-optimal selection (default: the model's parameters)
//   centre      N                 centre samples (default 0)
//   replicates  N                 replicates of every cube and star point (default 1)
//   reference   NAME N            a reference point with N replicates (any number of lines)
//   runs        N                 runs of a fraction (a power of two; the built-in generators) or of
//                                 a D-optimal selection
//   seed        N                 seed of the run order (default: a random one)
//   responses   N                 response variables after the design variables (default 1)
// Prints one tab-separated line per row: name, sample type, point, replicate, notation, the level
// value (mixture and D-optimal designs: the value) of every design variable ("m" when missing),
// run position. A D-optimal design also writes its candidate counts and condition number to
// standard error. In a D-optimal design "centre N" asks for N runs at the region's centre; the
// mixture designs with process variables choose their runs the same way. --save writes the native file;
// --reload loads it back and prints the loaded design instead. Exits 1 when the design is refused
// or a file fails, 2 on a usage error.

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "design/DesignClasses.h"
#include "design/DesignProgress.h"
#include "design/DoptDsg.h"
#include "design/FracFactDsg.h"
#include "design/ScreeningDsg.h"
#include "design/SimplexDsg.h"
#include "engine/EngineClock.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: design_driver <settings> [--save FILE] [--reload]\n"
    "       design_driver --help\n"
    "settings lines: type full|composite|fraction|plackett|boxbehnken|lattice|centroid|axial|doptimal;\n"
    "variable NAME LEVELS; mixture NAME LOW HIGH; mixsum S; degree N; option 0|1;\n"
    "constraint A1 .. An A0; model linear|interactions|quadratic; centre N; replicates N;\n"
    "reference NAME N; runs N; seed N; responses N\n";

struct SSettings {
    std::string type = "full";
    std::vector<std::pair<std::string, int>> variables;
    int centre = 0;
    int replicates = 1;
    std::vector<std::pair<std::string, int>> references;
    int runs = 0;
    struct SMix {
        std::string name;
        float lo, hi;
    };
    std::vector<SMix> mixture;
    float mixsum = 1.0f;
    int degree = 2;
    int option = 0;
    std::vector<std::vector<float>> constraints;
    std::string model = "linear";
    bool bSeed = false;
    uint64_t seed = 0;
    int responses = 1;
};

bool ToInt(const std::string& s, int& n)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ToFloat(const std::string& s, float& f)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), f);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(f);
}

bool Read(const std::string& path, SSettings& st, std::string& err)
{
    std::ifstream in(path);
    if (!in) {
        err = "cannot read " + path;
        return false;
    }
    std::string line;
    int nLine = 0;
    while (std::getline(in, line)) {
        ++nLine;
        if (const size_t h = line.find('#'); h != std::string::npos)
            line.erase(h);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;)
            w.push_back(x);
        if (w.empty())
            continue;
        const std::string where = path + ":" + std::to_string(nLine);
        int a = 0;
        auto need = [&](size_t n) {
            if (w.size() != n)
                err = where + ": " + w[0] + " takes " + std::to_string(n - 1) + " value(s)";
            return w.size() == n;
        };
        auto number = [&](const std::string& s, int& n) {
            if (!ToInt(s, n) || n < 0)
                err = where + ": not a number: " + s;
            return err.empty();
        };
        auto real = [&](const std::string& s, float& f) {
            if (!ToFloat(s, f))
                err = where + ": not a number: " + s;
            return err.empty();
        };
        float lo = 0.0f, hi = 0.0f;
        static const char* const kKeys[] = {"type",   "variable", "centre",     "replicates", "reference",
                                            "runs",   "seed",     "responses",  "mixture",    "mixsum",
                                            "degree", "option",   "constraint", "model"};
        if (std::find(std::begin(kKeys), std::end(kKeys), w[0]) == std::end(kKeys)) {
            err = where + ": unknown key " + w[0];
        } else if (w[0] == "mixture" && need(4) && real(w[2], lo) && real(w[3], hi)) {
            st.mixture.push_back({w[1], lo, hi});
        } else if (w[0] == "mixsum" && need(2) && real(w[1], lo)) {
            st.mixsum = lo;
        } else if (w[0] == "degree" && need(2) && number(w[1], a)) {
            st.degree = a;
        } else if (w[0] == "option" && need(2) && number(w[1], a)) {
            st.option = a;
        } else if (w[0] == "model" && need(2)) {
            st.model = w[1];
        } else if (w[0] == "constraint") {
            std::vector<float> c;
            for (size_t i = 1; i < w.size() && err.empty(); ++i)
                if (real(w[i], lo))
                    c.push_back(lo);
            st.constraints.push_back(c);
        } else if (w[0] == "type" && need(2)) {
            st.type = w[1];
        } else if (w[0] == "variable" && need(3) && number(w[2], a)) {
            st.variables.emplace_back(w[1], a);
        } else if (w[0] == "centre" && need(2) && number(w[1], a)) {
            st.centre = a;
        } else if (w[0] == "replicates" && need(2) && number(w[1], a)) {
            st.replicates = a;
        } else if (w[0] == "reference" && need(3) && number(w[2], a)) {
            st.references.emplace_back(w[1], a);
        } else if (w[0] == "runs" && need(2) && number(w[1], a)) {
            st.runs = a;
        } else if (w[0] == "seed" && need(2) && number(w[1], a)) {
            st.bSeed = true;
            st.seed = uint64_t(a);
        } else if (w[0] == "responses" && need(2) && number(w[1], a)) {
            st.responses = a;
        }
        if (!err.empty())
            return false;
    }
    return true;
}

std::unique_ptr<CVarProps> DesignVar(int nLevels, bool bStars)
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_DESIGNED);
    p->SetDataType(DT_CONTINUOUS);
    if (nLevels <= 2) {
        p->SetVarLevelType(VL_TWO_LEVEL);
        for (float f : {10.0f, 20.0f, 15.0f})
            p->AddContLevel(f);
        if (bStars) {
            p->AddContLevel(6.6f);
            p->AddContLevel(23.4f);
        }
    } else {
        p->SetVarLevelType(VL_N_LEVEL);
        for (int i = 1; i <= nLevels; ++i)
            p->AddContLevel(float(i));
    }
    return p;
}

std::unique_ptr<CVarProps> MixtureVar(float lo, float hi)
{
    auto p = std::make_unique<CVarProps>();
    p->Initialize();
    p->SetVarType(VAR_DESIGNED);
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(VL_REAL_VALUE);
    p->AddContLevel(lo);
    p->AddContLevel(hi);
    p->SetDataType(DT_MIXTURE);
    return p;
}

/// The model terms over nK variables.
bool Terms(const std::string& model, int32_t nK, CInteractionTermSet& t, std::string& err)
{
    CSet sub;
    sub.AddInterval(1, nK);
    t.Initialize(sub, nK);
    if (model == "linear")
        return true;
    if (model != "interactions" && model != "quadratic") {
        err = "unknown model " + model;
        return false;
    }
    t.AddAllCrossTerms();
    if (model == "quadratic")
        for (int32_t i = 1; i <= nK; ++i)
            t.AddSquareTerm(i);
    return true;
}

std::string SelectionText(int32_t code, int32_t nNeeded)
{
    if (code == 5)
        return DoptTooFewRunsText(nNeeded);
    return "Unable to create D-Optimal Array (Error number: " + std::to_string(code) +
           " ).  You may try to generate it again.";
}

/// The runs of a mixture design with process variables: a D-optimal choice among its points.
bool SelectAmongPoints(CSimplexDsg& d, const SSettings& st, std::string& err)
{
    const int32_t nPts = d.GetNumDesignPoints();
    CDoptArray cand(nPts + 1, d.GetNumDesignVar());
    cand.SetNumMixVars(d.GetNumMixVars());
    d.MapToDoptArray(cand, nullptr, nullptr);
    CInteractionTermSet t;
    if (!Terms(st.model, d.GetNumDesignVar(), t, err))
        return false;
    cand.SetModel(t, -1);
    const std::vector<int32_t> fixed(size_t(st.centre), cand.GetNumPoints() - 1);
    CDoptResult res;
    const int32_t code = cand.CalcDOptimal(st.runs > 0 ? st.runs : cand.GetNumModelParams(), &res,
                                           st.centre > 0 ? &fixed : nullptr);
    if (code != 0) {
        err = SelectionText(code, cand.GetNumModelParams());
        return false;
    }
    d.SetDOptimalPoints(res.m_anPickedPoints, res.m_nSlackVariable, res.m_fConditionNo);
    return true;
}

std::unique_ptr<CBaseDesign> BuildDoptimal(const SSettings& st, CVarPropsList& props,
                                           const std::vector<std::string>& names, CRefPointList& refs,
                                           std::string& err)
{
    const int32_t q = int32_t(st.mixture.size()), nK = q + int32_t(st.variables.size());
    if (nK < 1 || (q > 0 && nK < 3)) {
        err = "a D-optimal design needs variables (a mixture at least 3 components)";
        return nullptr;
    }
    for (const auto& [name, n] : st.variables)
        if (st.centre > 0 && n > 2) {
            err = "centre samples need two-level process variables";
            return nullptr;
        }
    auto levelsOf = [](int n) {
        std::vector<float> v;
        if (n <= 2)
            v = {10.0f, 20.0f};
        else
            for (int i = 1; i <= n; ++i)
                v.push_back(float(i));
        return v;
    };
    CFloatArray constr(nK + 1, std::max(int32_t(st.constraints.size()), 1));
    constr.Fill(0.0f);
    for (size_t k = 0; k < st.constraints.size(); ++k) {
        if (int32_t(st.constraints[k].size()) != nK + 1) {
            err = "a constraint takes " + std::to_string(nK + 1) + " values";
            return nullptr;
        }
        for (int32_t r = 0; r <= nK; ++r)
            constr.ElementAt(r, int32_t(k)) = st.constraints[k][size_t(r)];
    }
    const int32_t nConstr = int32_t(st.constraints.size());
    CDoptArray cand;
    CDesignProgress progress;
    cand.SetProgress(&progress);
    if (q > 0) {
        auto up = std::make_unique<CFloatArray>(nK, 1), lo = std::make_unique<CFloatArray>(nK, 1);
        for (int32_t j = 0; j < q; ++j) {
            lo->ElementAt(j, 0) = st.mixture[size_t(j)].lo;
            up->ElementAt(j, 0) = st.mixture[size_t(j)].hi;
        }
        for (int32_t j = q; j < nK; ++j) {
            const auto l = levelsOf(st.variables[size_t(j - q)].second);
            lo->ElementAt(j, 0) = l.front();
            up->ElementAt(j, 0) = l.back();
        }
        cand.Initialize2(std::move(up), std::move(lo), constr, nConstr, q, st.mixsum, 10000);
    } else {
        auto n = std::make_unique<std::vector<int32_t>>();
        auto lv = std::make_unique<CFloatArray>(nK, MAX_LEVELS_NL);
        for (int32_t j = 0; j < nK; ++j) {
            const auto l = levelsOf(st.variables[size_t(j)].second);
            n->push_back(int32_t(l.size()));
            for (size_t i = 0; i < l.size(); ++i)
                lv->ElementAt(j, int32_t(i)) = l[i];
        }
        cand.Initialize3(std::move(n), std::move(lv), constr, nConstr, 10000);
    }
    int32_t code = cand.CalcVertices(true);
    if (code == 1) {
        for (size_t k = 0; k < cand.GetConstStatus().size(); ++k)
            if (cand.GetConstStatus()[k] == -1)
                std::cerr << "constraint " << k + 1 << " is inconsistent and was left out\n";
    } else if (code != 0) {
        err = code == 2 ? "Unable to calculate vertices.  Too many points."
                        : "Unable to calculate vertices (Error number: " + std::to_string(code) + " ).";
        return nullptr;
    }
    code = cand.CalcCentroids(true);
    if (code == 0 && q == 0)
        code = cand.CalcCubePoints(true);
    if (code == 0 && st.centre > 0)
        code = cand.CalcCenterPoint();
    if (code != 0) {
        err = code == 2 ? "Unable to create D-Optimal Array.  Too many points." : SelectionText(code, 0);
        return nullptr;
    }
    CInteractionTermSet t;
    if (!Terms(st.model, nK, t, err))
        return nullptr;
    cand.SetModel(t, -1);
    const std::vector<int32_t> fixed(size_t(st.centre), cand.GetNumPoints() - 1);
    CDoptResult res;
    code = cand.CalcDOptimal(st.runs > 0 ? st.runs : cand.GetNumModelParams(), &res,
                             st.centre > 0 ? &fixed : nullptr);
    if (code != 0) {
        err = SelectionText(code, cand.GetNumModelParams());
        return nullptr;
    }
    std::cerr << "candidates: " << cand.GetNumVertices() << " vertices, " << cand.GetNumEdges()
              << " edge centres, " << cand.GetNumCentroids() << " face centroids, " << cand.GetNumCubePoints()
              << " cube points, " << cand.GetNumCenterPts() << " centre points; condition number "
              << res.m_fConditionNo << "\n";
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    std::unique_ptr<CDoptMixDsg> d =
        q > 0 ? std::make_unique<CDoptMixDsg>() : std::make_unique<CDoptCubeDsg>();
    d->Initialize();
    const bool ok = q > 0 ? d->CreateFromDoptArray(props, names, dv, ds, refs, &cand, &res, st.replicates)
                          : static_cast<CDoptCubeDsg&>(*d).CreateFromDoptArray(props, names, dv, ds, refs,
                                                                               &cand, &res, st.replicates);
    if (!ok) {
        err = "the design was refused";
        return nullptr;
    }
    return d;
}

std::unique_ptr<CBaseDesign> Build(const SSettings& st, std::string& err)
{
    CVarPropsList props;
    std::vector<std::string> names;
    const bool bStars = st.type == "composite";
    for (const auto& m : st.mixture) {
        props.push_back(MixtureVar(m.lo, m.hi));
        names.push_back(m.name);
    }
    for (const auto& [name, n] : st.variables) {
        props.push_back(DesignVar(n, bStars));
        names.push_back(name);
    }
    for (int i = 1; i <= st.responses; ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetVarType(VAR_RESPONSE);
        p->SetDataType(DT_CONTINUOUS);
        p->SetVarLevelType(VL_REAL_VALUE);
        props.push_back(std::move(p));
        names.push_back("Y" + std::to_string(i));
    }
    CRefPointList refs;
    for (const auto& [name, n] : st.references) {
        auto r = std::make_unique<CRefPoint>();
        r->Initialize();
        r->SetName(name);
        r->SetNumber(n);
        refs.push_back(std::move(r));
    }
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    bool ok = false;
    std::unique_ptr<CBaseDesign> out;
    if (st.type == "full") {
        auto d = std::make_unique<CFullFactDsg>();
        d->Initialize();
        ok = d->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates);
        out = std::move(d);
    } else if (st.type == "composite") {
        auto d = std::make_unique<CCentCompDsg>();
        d->Initialize();
        ok = d->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates);
        out = std::move(d);
    } else if (st.type == "plackett") {
        auto d = std::make_unique<CPlacBurmDsg>();
        d->Initialize();
        ok = d->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates);
        out = std::move(d);
    } else if (st.type == "boxbehnken") {
        auto d = std::make_unique<CBoxBehnkenDsg>();
        d->Initialize();
        ok = d->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates);
        out = std::move(d);
    } else if (st.type == "fraction") {
        int k = 0;
        while ((2 << k) < st.runs)
            ++k;
        CFracDsgGenerators table;
        table.Initialize();
        const int n = int(st.variables.size());
        const CGeneratorSet* g =
            n >= 1 && n <= MAX_FRAC_DVARS && (2 << k) == st.runs && k < MAX_FRAC_LOGSAMPLES
                ? table.GetGenerators(n - 1, k)
                : nullptr;
        if (!g) {
            err =
                "no fraction of " + std::to_string(n) + " variables in " + std::to_string(st.runs) + " runs";
            return nullptr;
        }
        auto d = std::make_unique<CFracFactDsg>();
        d->Initialize();
        ok = d->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates, *g);
        out = std::move(d);
    } else if (st.type == "lattice" || st.type == "centroid" || st.type == "axial") {
        std::unique_ptr<CSimplexDsg> d;
        if (st.type == "lattice") {
            auto l = std::make_unique<CLatticeDsg>();
            l->Initialize();
            ok = st.degree >= 1 && st.degree <= 5 &&
                 l->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates, st.degree);
            d = std::move(l);
        } else if (st.type == "centroid") {
            auto c = std::make_unique<CCentroidDsg>();
            c->Initialize();
            ok = c->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates, st.option != 0);
            d = std::move(c);
        } else {
            auto a = std::make_unique<CAxialDsg>();
            a->Initialize();
            ok = a->CreateFromScratch(props, names, dv, ds, st.centre, refs, st.replicates, st.option != 0);
            d = std::move(a);
        }
        if (!ok || st.mixture.size() < 3) {
            err = "the design was refused";
            return nullptr;
        }
        d->SetMixSum(st.mixsum, false);
        if (d->GetNumDesignVar() > d->GetNumMixVars() && !SelectAmongPoints(*d, st, err))
            return nullptr;
        d->CreateDataTable();
        out = std::move(d);
    } else if (st.type == "doptimal") {
        return BuildDoptimal(st, props, names, refs, err);
    } else {
        err = "unknown design type " + st.type;
        return nullptr;
    }
    if (!ok) {
        err = "the design was refused";
        return nullptr;
    }
    return out;
}

std::string Value(const CVarProps& p, float f)
{
    if (IsMiss(f))
        return "m";
    const CVarLevel* l = p.GetLevel(int32_t(f));
    std::string s;
    if (l)
        l->GetStrValue(&s);
    return s;
}

/// A cell value with four decimals (mixture amounts and D-optimal values).
std::string Number(float f)
{
    if (IsMiss(f))
        return "m";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 4);
    return std::string(buf, r.ptr);
}

void Print(const CBaseDesign& d)
{
    const CMatrix* m = d.GetRawDataMatrix();
    const auto& seq = d.GetSamViewSequence();
    std::vector<int> position(size_t(d.GetNumSam()) + 1, 0);
    for (size_t i = 0; i < seq.size(); ++i)
        if (seq[i] >= 1 && seq[i] <= d.GetNumSam())
            position[size_t(seq[i])] = int(i) + 1;
    const int32_t nD = d.CountDesignVars();
    for (int32_t s = 1; s <= d.GetNumSam(); ++s) {
        const CSamProps& p = *d.GetSamPropsList()[size_t(s - 1)];
        std::string line = m->GetRowNames()[size_t(s - 1)]->GetName();
        line += "\t" + std::to_string(p.GetSampleType()) + "\t" + std::to_string(p.GetDesignPoint()) + "\t" +
                std::to_string(p.GetReplicate()) + "\t" + p.GetName();
        for (int32_t v = 0; v < nD; ++v) {
            const float f = m->GetValue(m->GetStartCol() + v, m->GetStartRow() + s - 1, m->GetStartPln());
            line += "\t" + (d.IsLeveledDesign() ? Value(*d.GetVarPropsList()[size_t(v)], f) : Number(f));
        }
        line += "\t" + std::to_string(position[size_t(s)]);
        std::cout << line << "\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kUsage;
        return 0;
    }
    std::string settings, save;
    bool bReload = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--save" && i + 1 < args.size())
            save = args[++i];
        else if (args[i] == "--reload")
            bReload = true;
        else if (settings.empty() && !args[i].starts_with("--"))
            settings = args[i];
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (settings.empty() || (bReload && save.empty())) {
        std::cerr << kUsage;
        return 2;
    }
    SSettings st;
    std::string err;
    if (!Read(settings, st, err)) {
        std::cerr << err << "\n";
        return 2;
    }
    try {
        RegisterDesignClasses();
        std::unique_ptr<CFixedEngineClock> clock;
        if (st.bSeed) {
            SetDesignRandomSeed(st.seed);
            const int32_t s0 = int32_t(st.seed % 1000);
            clock = std::make_unique<CFixedEngineClock>(
                std::array<int32_t, 7>{0, 0, 0, 12, 1, 1, 2020},
                std::vector<int32_t>{s0 + 1, (s0 + 337) % 1000 + 1, (s0 + 661) % 1000 + 1});
        }
        auto d = Build(st, err);
        if (!d) {
            std::cerr << err << "\n";
            return 1;
        }
        d->Randomize({}, true, false);
        d->UpdatePredefinedSets();
        if (!save.empty())
            d->SaveToFile(save);
        if (bReload) {
            auto x = NewDesignObject(d->GetFileTypeCode());
            x->Initialize();
            x->FastLoadFromFile(save.c_str(), MDS_MEMORY, true, true, false);
            Print(*x);
        } else {
            Print(*d);
        }
    } catch (const CExtFileException& e) {
        std::cerr << "file error " << e.m_cause << ": " << e.m_sExtInfo << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
