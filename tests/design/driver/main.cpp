// design_driver: builds a design from a small settings file and prints its rows.
//
//   design_driver <settings> [--save FILE] [--reload]
//   design_driver --help
//
// The settings file has one "key value..." line each ("#" starts a comment):
//   type        full | composite | fraction | plackett | boxbehnken
//   variable    NAME LEVELS       one line per design variable; LEVELS 2 is two-level, more is
//                                 N-level (values 1..LEVELS); two-level values are 10 and 20 with
//                                 the centre 15 and the stars 6.6 and 23.4
//   centre      N                 centre samples (default 0)
//   replicates  N                 replicates of every cube and star point (default 1)
//   reference   NAME N            a reference point with N replicates (any number of lines)
//   runs        N                 runs of a fraction (a power of two; the built-in generators)
//   seed        N                 seed of the run order (default: a random one)
//   responses   N                 response variables after the design variables (default 1)
// Prints one tab-separated line per row: name, sample type, point, replicate, notation, the level
// value of every design variable ("m" when missing), run position. --save writes the native file;
// --reload loads it back and prints the loaded design instead. Exits 1 when the design is refused
// or a file fails, 2 on a usage error.

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "design/DesignClasses.h"
#include "design/FracFactDsg.h"
#include "design/ScreeningDsg.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"

#include <charconv>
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
    "settings lines: type full|composite|fraction|plackett|boxbehnken; variable NAME LEVELS;\n"
    "centre N; replicates N; reference NAME N; runs N; seed N; responses N\n";

struct SSettings {
    std::string type = "full";
    std::vector<std::pair<std::string, int>> variables;
    int centre = 0;
    int replicates = 1;
    std::vector<std::pair<std::string, int>> references;
    int runs = 0;
    bool bSeed = false;
    uint64_t seed = 0;
    int responses = 1;
};

bool ToInt(const std::string& s, int& n)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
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
        if (w[0] == "type" && need(2)) {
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
        } else if (err.empty() && w[0] != "type" && w[0] != "variable" && w[0] != "centre" &&
                   w[0] != "replicates" && w[0] != "reference" && w[0] != "runs" && w[0] != "seed" &&
                   w[0] != "responses") {
            err = where + ": unknown key " + w[0];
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

std::unique_ptr<CBaseDesign> Build(const SSettings& st, std::string& err)
{
    CVarPropsList props;
    std::vector<std::string> names;
    const bool bStars = st.type == "composite";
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
        for (int32_t v = 0; v < nD; ++v)
            line +=
                "\t" + Value(*d.GetVarPropsList()[size_t(v)],
                             m->GetValue(m->GetStartCol() + v, m->GetStartRow() + s - 1, m->GetStartPln()));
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
        if (st.bSeed)
            SetDesignRandomSeed(st.seed);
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
