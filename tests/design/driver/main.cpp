// design_driver: builds a design from a small settings file through the design settings record
// and prints its rows; or extends a saved design.
//
//   design_driver <settings> [--save FILE] [--reload]
//   design_driver <settings> --extend KIND --from FILE [--save FILE] [--reload]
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
//   delete      NAME LEVEL        (extension) the design variable leaves; samples at its other
//                                 level (1 or 2) are dropped
//   level       NAME VALUE        (extension) a new level of a design variable
// An extension (--extend full | resolution | samples | composite | levels | degree | centroid |
// lattice | endpoints | interior) reads the saved design FILE; "type" is the type wanted
// (default: the existing design's), "replicates" and "centre" are the replicates and centre
// samples to add (default 0), "reference" adds a reference point, "degree" and "option" are the
// new lattice degree and the interior or end points. The existing file is only read.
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
#include "design/DesignDlgs.h"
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
#include "store/KestStdFile.h"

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
    "       design_driver <settings> --extend KIND --from FILE [--save FILE] [--reload]\n"
    "       design_driver --help\n"
    "settings lines: type full|composite|fraction|plackett|boxbehnken|lattice|centroid|axial|doptimal;\n"
    "variable NAME LEVELS; mixture NAME LOW HIGH; mixsum S; degree N; option 0|1;\n"
    "constraint A1 .. An A0; model linear|interactions|quadratic; centre N; replicates N;\n"
    "reference NAME N; runs N; seed N; responses N; delete NAME LEVEL; level NAME VALUE\n"
    "extension: --extend full|resolution|samples|composite|levels|degree|centroid|lattice|endpoints|interior"
    " --from FILE\n";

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
    std::vector<std::pair<std::string, int>> deletes;
    std::vector<std::pair<std::string, float>> levels;
    bool bType = false, bReplicates = false, bDegree = false, bOption = false;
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
        static const char* const kKeys[] = {
            "type",    "variable", "centre", "replicates", "reference",  "runs",  "seed",   "responses",
            "mixture", "mixsum",   "degree", "option",     "constraint", "model", "delete", "level"};
        if (std::find(std::begin(kKeys), std::end(kKeys), w[0]) == std::end(kKeys)) {
            err = where + ": unknown key " + w[0];
        } else if (w[0] == "mixture" && need(4) && real(w[2], lo) && real(w[3], hi)) {
            st.mixture.push_back({w[1], lo, hi});
        } else if (w[0] == "mixsum" && need(2) && real(w[1], lo)) {
            st.mixsum = lo;
        } else if (w[0] == "degree" && need(2) && number(w[1], a)) {
            st.degree = a;
            st.bDegree = true;
        } else if (w[0] == "option" && need(2) && number(w[1], a)) {
            st.option = a;
            st.bOption = true;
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
            st.bType = true;
        } else if (w[0] == "delete" && need(3) && number(w[2], a)) {
            st.deletes.emplace_back(w[1], a);
        } else if (w[0] == "level" && need(3) && real(w[2], lo)) {
            st.levels.emplace_back(w[1], lo);
        } else if (w[0] == "variable" && need(3) && number(w[2], a)) {
            st.variables.emplace_back(w[1], a);
        } else if (w[0] == "centre" && need(2) && number(w[1], a)) {
            st.centre = a;
        } else if (w[0] == "replicates" && need(2) && number(w[1], a)) {
            st.replicates = a;
            st.bReplicates = true;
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

CVar RecordVar(const std::string& name, int nLevels)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(nLevels <= 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    if (nLevels <= 2) {
        v.AddContLevel(10.0f);
        v.AddContLevel(20.0f);
    } else {
        for (int i = 1; i <= nLevels; ++i)
            v.AddContLevel(float(i));
    }
    v.m_sName = name;
    v.m_NewLevelFlags.assign(size_t(v.GetNumLevels()), 1);
    return v;
}

CVar RecordMixture(const std::string& name, float lo, float hi)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_REAL_VALUE);
    v.AddContLevel(lo);
    v.AddContLevel(hi);
    v.SetDataType(DT_MIXTURE);
    v.m_sName = name;
    return v;
}

CVar RecordResponse(const std::string& name)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_RESPONSE);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_REAL_VALUE);
    v.m_sName = name;
    return v;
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

/// The design type of a settings name (0 for none) and, for the mixture designs, their kind.
int32_t TypeCode(const std::string& t, int32_t* pMixKind)
{
    *pMixKind = 0;
    if (t == "full")
        return IDCD_FULLFACT;
    if (t == "composite")
        return IDCD_CENCOMP;
    if (t == "fraction")
        return IDCD_FRACTFACT;
    if (t == "plackett")
        return IDCD_PLACKETTBURMAN;
    if (t == "boxbehnken")
        return IDCD_BOXBEHNKEN;
    if (t == "doptimal")
        return 0; // decided by the variables: with mixture components a D-optimal mixture design
    *pMixKind = t == "lattice"    ? MIXDES_LATTICE
                : t == "centroid" ? MIXDES_CENTROID
                : t == "axial"    ? MIXDES_AXIAL
                                  : 0;
    return *pMixKind ? IDCD_MIXTURE : -1;
}

int32_t ExtensionKind(const std::string& k)
{
    static const std::pair<const char*, int32_t> kinds[] = {{"full", DES_EXT_TO_FULL},
                                                            {"resolution", DES_EXT_HIGHER_RES},
                                                            {"samples", DES_EXT_ADD_SAMPLES},
                                                            {"composite", DES_EXT_TO_CCD},
                                                            {"levels", DES_EXT_ADD_LEVELS},
                                                            {"degree", DES_EXT_INC_LATTICE_DEGREE},
                                                            {"centroid", DES_EXT_TO_CENTROID},
                                                            {"lattice", DES_EXT_TO_LATTICE},
                                                            {"endpoints", DES_EXT_ADD_ENDPOINTS},
                                                            {"interior", DES_EXT_ADD_INTPOINTS}};
    for (const auto& [name, code] : kinds)
        if (k == name)
            return code;
    return 0;
}

/// The settings of a design from scratch in the record.
bool FillRecord(const SSettings& st, CDesignDlgs& r, std::string& err)
{
    int32_t nMixKind = 0;
    int32_t nType = TypeCode(st.type, &nMixKind);
    if (nType < 0) {
        err = "unknown design type " + st.type;
        return false;
    }
    const int32_t q = int32_t(st.mixture.size()), nK = q + int32_t(st.variables.size());
    if (nType == 0) {
        if (nK < 1 || (q > 0 && nK < 3)) {
            err = "a D-optimal design needs variables (a mixture at least 3 components)";
            return false;
        }
        nType = q > 0 ? IDCD_MIXTURE : IDCD_D_OPTIMAL_NON_MIX;
    }
    if (nType == IDCD_MIXTURE && q < 3) {
        err = "the design was refused";
        return false;
    }
    r.m_nDesignType = nType;
    CMixAndDOptDes& mx = r.m_MixAndDOptDes;
    mx.m_nMixDesignKind = nMixKind;
    mx.m_nLatticeDegree = st.degree;
    mx.m_bInteriorPoints = mx.m_bEndPoints = st.option != 0;
    mx.m_fMixSum = st.mixsum;
    for (const auto& m : st.mixture)
        mx.m_MixVarArray.push_back(RecordMixture(m.name, m.lo, m.hi));
    for (const auto& [name, n] : st.variables)
        r.m_DesVarArray.push_back(RecordVar(name, n));
    for (int i = 1; i <= st.responses; ++i)
        r.m_NonDesVarArray.push_back(RecordResponse("Y" + std::to_string(i)));
    for (const auto& [name, n] : st.references)
        r.m_RefPointArray.emplace_back(name, n);
    r.m_nNumCenterNew = st.centre;
    r.m_bDefaultCenter = false;
    r.m_nNumReplicates = st.replicates;
    r.m_nNumCubeSamples = st.runs;
    r.m_bKeepRefTogether = true;
    // Constraints: a constraint belongs to the mixture or to the process variables.
    const int32_t nProc = nK - q;
    std::vector<const std::vector<float>*> mixC, procC;
    for (const auto& c : st.constraints) {
        if (int32_t(c.size()) != nK + 1) {
            err = "a constraint takes " + std::to_string(nK + 1) + " values";
            return false;
        }
        bool bMix = false, bProc = false;
        for (int32_t j = 0; j < nK; ++j)
            (j < q ? bMix : bProc) |= c[size_t(j)] != 0.0f;
        if (bMix && bProc) {
            err = "a constraint takes either mixture or process variables";
            return false;
        }
        (bMix ? mixC : procC).push_back(&c);
    }
    auto fill = [&](CFloatArray& a, const std::vector<const std::vector<float>*>& cs, int32_t first,
                    int32_t n) {
        a.SetSize(n + 1, int32_t(cs.size()));
        for (size_t k = 0; k < cs.size(); ++k) {
            for (int32_t i = 0; i < n; ++i)
                a.ElementAt(i, int32_t(k)) = (*cs[k])[size_t(first + i)];
            a.ElementAt(n, int32_t(k)) = cs[k]->back();
        }
    };
    if (!mixC.empty()) {
        fill(mx.GetConstrArray(), mixC, 0, q);
        mx.m_bUseConstraints = true;
    }
    if (!procC.empty()) {
        fill(r.GetConstrArray(), procC, q, nProc);
        r.m_bUseConstraints = true;
    }
    if (q > 0 && mixC.empty())
        mx.GetConstrArray().SetSize(q + 1, 0);
    if (nProc > 0 && procC.empty())
        r.GetConstrArray().SetSize(nProc + 1, 0);
    return Terms(st.model, nK, r.m_ModelTerms, err);
}

/// The candidates, the D-optimal choice among them, and the design built from it.
bool Select(CDesignDlgs& r, const SSettings& st, std::string& err)
{
    auto cand = std::make_unique<CDoptArray>();
    CDesignProgress progress;
    std::vector<int32_t> fixed;
    CBaseDesign* pDesign = nullptr;
    if (!r.GenerateDOPTarray(cand.get(), &fixed, &pDesign, nullptr)) {
        err = "the candidate points could not be made";
        return false;
    }
    if (pDesign) {
        // A mixture with process variables: its points are the candidates, its centre point the last.
        fixed.assign(size_t(st.centre), cand->GetNumPoints() - 1);
    } else {
        for (size_t k = 0; k < cand->GetConstStatus().size(); ++k)
            if (cand->GetConstStatus()[k] == -1)
                std::cerr << "constraint " << k + 1 << " is inconsistent and was left out\n";
    }
    CDoptResult res;
    const int32_t code = cand->CalcDOptimal(st.runs > 0 ? st.runs : cand->GetNumModelParams(), &res,
                                            fixed.empty() ? nullptr : &fixed);
    if (code != 0) {
        err = SelectionText(code, cand->GetNumModelParams());
        return false;
    }
    if (!pDesign)
        std::cerr << "candidates: " << cand->GetNumVertices() << " vertices, " << cand->GetNumEdges()
                  << " edge centres, " << cand->GetNumCentroids() << " face centroids, "
                  << cand->GetNumCubePoints() << " cube points, " << cand->GetNumCenterPts()
                  << " centre points; condition number " << res.m_fConditionNo << "\n";
    r.m_MixAndDOptDes.m_DoptPoints = res;
    r.m_MixAndDOptDes.SetDoptResult(std::move(cand));
    return true;
}

std::unique_ptr<CBaseDesign> Build(const SSettings& st, std::string& err)
{
    CDesignDlgs r;
    if (!FillRecord(st, r, err))
        return nullptr;
    if (r.IsDoptArrayUsed() && !Select(r, st, err))
        return nullptr;
    if (!r.CreateNewDesign(true)) {
        err = "the design was refused";
        return nullptr;
    }
    return r.TakeNewDesign();
}

std::unique_ptr<CBaseDesign> Extend(const SSettings& st, const std::string& kind, const std::string& from,
                                    std::string& err)
{
    CDesignDlgs r;
    r.ResetSettings(false, true);
    const int32_t nExiType = FileTypeToDesignType(CKestStdFile::GetFileTypeCode(from));
    const int32_t nKind = ExtensionKind(kind);
    if (nExiType == 0 || nKind == 0) {
        err = nKind == 0 ? "unknown extension " + kind : from + " holds no design";
        return nullptr;
    }
    int32_t nMixKind = 0;
    const int32_t nType = st.bType ? TypeCode(st.type, &nMixKind) : nExiType;
    r.m_nExiType = nExiType;
    r.m_nDesignType = nType <= 0 ? nExiType : nType;
    r.m_nExtend = nKind;
    r.m_sExistingDesign = from;
    if (!r.ReadExistingFile(false)) {
        err = "the existing design could not be read";
        return nullptr;
    }
    r.m_nNumReplicates = st.bReplicates ? st.replicates : 0;
    r.m_nNumCenterNew = st.centre;
    r.m_bDefaultCenter = false;
    r.m_bKeepRefTogether = true;
    for (const auto& [name, n] : st.references)
        r.m_RefPointArray.emplace_back(name, n);
    if (st.bDegree)
        r.m_MixAndDOptDes.m_nLatticeDegree = st.degree;
    if (st.bOption)
        r.m_MixAndDOptDes.m_bInteriorPoints = r.m_MixAndDOptDes.m_bEndPoints = st.option != 0;
    auto find = [&](const std::string& name) -> CVar* {
        for (CVar& v : r.m_DesVarArray)
            if (v.m_sName == name)
                return &v;
        err = "no design variable " + name;
        return nullptr;
    };
    for (const auto& [name, level] : st.deletes) {
        CVar* v = find(name);
        if (!v)
            return nullptr;
        v->m_bDelete = true;
        if (level == 1 || level == 2)
            v->AddKeepOutLevel(3 - level);
    }
    for (const auto& [name, value] : st.levels) {
        CVar* v = find(name);
        if (!v)
            return nullptr;
        if (v->AddContLevel(value) < 0) {
            err = "no new level " + name;
            return nullptr;
        }
        if (r.m_nDesignType != IDCD_MIXTURE && r.m_nDesignType != IDCD_D_OPTIMAL_NON_MIX)
            v->SetVarLevelType(VL_N_LEVEL);
        v->m_NewLevelFlags.push_back(1);
    }
    if (nExiType == IDCD_FRACTFACT && !st.deletes.empty()) {
        r.m_bDropExistingCenter = true;
        if (nKind == DES_EXT_TO_FULL || nKind == DES_EXT_TO_CCD)
            r.SetUseSelectLevel(true);
        if (r.m_nDesignType == IDCD_FRACTFACT)
            r.m_nResolution = r.CalculateResolution();
    }
    if (r.IsDesignCreatedInTwoSteps() && !r.GenerateDesignUsingFullFactorialCombinations()) {
        err = "the design points could not be made";
        return nullptr;
    }
    if (!r.CreateNewDesign(true)) {
        err = "the extension was refused";
        return nullptr;
    }
    return r.TakeNewDesign();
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
    std::string settings, save, extend, from;
    bool bReload = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--save" && i + 1 < args.size())
            save = args[++i];
        else if (args[i] == "--extend" && i + 1 < args.size())
            extend = args[++i];
        else if (args[i] == "--from" && i + 1 < args.size())
            from = args[++i];
        else if (args[i] == "--reload")
            bReload = true;
        else if (settings.empty() && !args[i].starts_with("--"))
            settings = args[i];
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (settings.empty() || (bReload && save.empty()) || extend.empty() != from.empty()) {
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
        auto d = extend.empty() ? Build(st, err) : Extend(st, extend, from, err);
        if (!d) {
            std::cerr << err << "\n";
            return 1;
        }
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
