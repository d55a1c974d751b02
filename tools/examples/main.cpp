// make_examples: writes the example tables that a new user finds in the EXAMPLES folder.
//
//   make_examples <folder>
//
// The tables are made and saved through the program's own table and design classes, so they open
// as any table the program saved: "Spectra.00D" (spectra with a response), "Reaction.02D" (a
// full factorial design with two responses) and "Process.00D" (process measurements with a
// quality variable and the shift as a category), each with its companion files. Every number
// comes from a fixed seed, so each build writes the same values. Exits 1 when a table cannot be
// made or saved, 2 on a usage error.

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "datatable/RawData.h"
#include "design/DesignClasses.h"
#include "design/DesignDlgs.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Creator codes of the program, as its own saves stamp them.
constexpr int32_t kCreatorProgram = 30, kCreatorVersion = 50;

/// Normal deviates from a generator whose output the standard fixes (std::normal_distribution's
/// is left to each library), so every platform writes the same tables.
class CNormal {
public:
    explicit CNormal(uint64_t nSeed) : m_engine(nSeed) {}
    double Uniform() { return double(m_engine() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// Box-Muller; the second deviate of each pair is kept for the next call.
    double operator()(double sd = 1.0)
    {
        if (m_bHaveSpare) {
            m_bHaveSpare = false;
            return sd * m_fSpare;
        }
        double u = 0.0;
        while (u <= 0.0)
            u = Uniform();
        const double r = std::sqrt(-2.0 * std::log(u)), a = 2.0 * std::numbers::pi * Uniform();
        m_fSpare = r * std::sin(a);
        m_bHaveSpare = true;
        return sd * r * std::cos(a);
    }

private:
    std::mt19937_64 m_engine;
    bool m_bHaveSpare = false;
    double m_fSpare = 0.0;
};

std::string IntText(int n, int nWidth = 0)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    std::string s(buf, r.ptr);
    while (int(s.size()) < nWidth)
        s.insert(s.begin(), '0');
    return s;
}

CVarProps ContinuousVar(int32_t nDecimals)
{
    CVarProps v;
    v.Initialize();
    v.SetVarLevelType(VL_REAL_VALUE);
    v.SetDataType(DT_CONTINUOUS);
    v.SetCellFormat(1, 1, nDecimals);
    v.BuildFormatString();
    return v;
}

/// A plain table of continuous variables in memory, named as given.
std::unique_ptr<CRawData> NewTable(const std::vector<std::string>& vars, const std::vector<std::string>& sams,
                                   int32_t nDecimals)
{
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (const std::string& v : vars)
        vn.push_back(MakeName(v));
    for (const std::string& s : sams)
        sn.push_back(MakeName(s));
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(int32_t(vars.size()), int32_t(sams.size()), ContinuousVar(nDecimals), sp, std::move(vn),
                    std::move(sn));
    t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    return t;
}

/// Cell of variable v and sample s, both from 1.
void Put(CRawData& t, int32_t v, int32_t s, double value)
{
    CMatrix* m = t.GetRawDataMatrix();
    m->SetValue(float(value), m->GetStartCol() + v - 1, m->GetStartRow() + s - 1, m->GetStartPln());
}

float Get(const CRawData& t, int32_t v, int32_t s)
{
    const CMatrix* m = t.GetRawDataMatrix();
    return m->GetValue(m->GetStartCol() + v - 1, m->GetStartRow() + s - 1, m->GetStartPln());
}

/// A variable set of the user's kind; its position in the table's list.
int32_t AddVarSet(CRawData& t, const std::string& sName, int32_t nFirst, int32_t nLast, bool bSpectra)
{
    auto set = std::make_unique<CSet>(nFirst, nLast);
    set->SetSetType(SET_ANYVARS);
    set->SetSetName(sName);
    set->SetSpectraFlag(bSpectra ? 1 : 0);
    const int32_t n = t.AddVarSet(std::move(set));
    if (n == 0)
        throw std::runtime_error("the set " + sName + " was refused");
    return n;
}

/// The notes of a table, one entry per line as the notes editor keeps them.
void SetNotes(CRawData& t, const std::vector<std::string>& lines)
{
    t.GetNotes().clear();
    for (const std::string& l : lines)
        t.GetNotes().push_back(l + "\n");
}

void Save(CRawData& t, const std::filesystem::path& path)
{
    t.SetCreator(kCreatorProgram, kCreatorVersion, true);
    t.SaveToFile(path.string(), nullptr, nullptr, false);
}

// ---- spectra -------------------------------------------------------------------------------------

/// 60 samples of 120 wavelengths (1100 to 2290 nm): three constituents whose absorption bands
/// add up, times a scatter factor, on a sloping baseline, with noise; the response is the first
/// constituent as a reference method measures it.
void MakeSpectra(const std::filesystem::path& dir)
{
    constexpr int nSams = 60, nWaves = 120;
    struct SBand {
        int nConstituent;
        double fCentre, fWidth, fHeight;
    };
    // Heights per unit of concentration.
    static const SBand kBands[] = {{0, 1450, 35, 0.020}, {0, 1940, 40, 0.045}, {1, 1210, 30, 0.020},
                                   {1, 1725, 25, 0.035}, {2, 1510, 40, 0.006}, {2, 2050, 45, 0.012},
                                   {2, 2180, 40, 0.010}};
    CNormal rnd(20240601);
    std::vector<std::string> vars, sams;
    for (int k = 0; k < nWaves; ++k)
        vars.push_back(IntText(1100 + 10 * k));
    vars.push_back("Moisture");
    for (int s = 1; s <= nSams; ++s)
        sams.push_back("S" + IntText(s, 2));
    auto t = NewTable(vars, sams, 4);
    t->GetVarPropsList().back()->SetCellFormat(1, 1, 2);
    t->GetVarPropsList().back()->BuildFormatString();

    for (int s = 1; s <= nSams; ++s) {
        const std::array<double, 3> c = {rnd.Uniform(8, 16), rnd.Uniform(2, 10), rnd.Uniform(10, 25)};
        const double fScatter = 1.0 + rnd(0.04), fOffset = 0.25 + rnd(0.04), fSlope = rnd(0.05);
        for (int k = 0; k < nWaves; ++k) {
            const double w = 1100 + 10 * k;
            double a = 0.0;
            for (const SBand& b : kBands) {
                const double z = (w - b.fCentre) / b.fWidth;
                a += c[size_t(b.nConstituent)] * b.fHeight * std::exp(-0.5 * z * z);
            }
            Put(*t, k + 1, s, fScatter * a + fOffset + fSlope * (w - 1100) / 1190 + rnd(0.002));
        }
        Put(*t, nWaves + 1, s, c[0] + rnd(0.1));
    }
    t->SetDefXVarSet(AddVarSet(*t, "Spectra", 1, nWaves, true));
    t->SetDefYVarSet(AddVarSet(*t, "Moisture", nWaves + 1, nWaves + 1, false));
    SetNotes(*t,
             {"Synthetic near-infrared spectra of 60 samples,", "1100 to 2290 nm in steps of 10 nm.",
              "Each spectrum adds up the absorption bands of three",
              "constituents (water, fat and protein), times a scatter",
              "factor, on a sloping baseline, with noise.",
              "Moisture is the water content (%) as a reference", "method measures it.",
              "X set: Spectra. Y set: Moisture.", "Try PCA on Spectra, then PLS1 of Moisture on Spectra."});
    Save(*t, dir / "Spectra.00D");
}

// ---- designed experiment -------------------------------------------------------------------------

CVar DesignVar(const std::string& sName, float fLow, float fHigh, int32_t nDecimals)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_TWO_LEVEL);
    v.AddContLevel(fLow);
    v.AddContLevel(fHigh);
    v.SetCellFormat(1, 1, nDecimals);
    v.BuildFormatString();
    v.m_sName = sName;
    v.m_NewLevelFlags.assign(2, 1);
    return v;
}

CVar ResponseVar(const std::string& sName)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_RESPONSE);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_REAL_VALUE);
    v.SetCellFormat(1, 1, 1);
    v.BuildFormatString();
    v.m_sName = sName;
    return v;
}

/// A 2^3 full factorial design with three centre samples, built as the design wizard builds one,
/// and two responses from a known model with noise.
void MakeDesign(const std::filesystem::path& dir)
{
    SetDesignRandomSeed(20240602);
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    r.m_DesVarArray = {DesignVar("Temperature (°C)", 40, 60, 0), DesignVar("Time (min)", 10, 30, 0),
                       DesignVar("Catalyst (%)", 0.5f, 1.5f, 1)};
    r.m_NonDesVarArray = {ResponseVar("Yield (%)"), ResponseVar("Purity (%)")};
    r.m_nNumCenterNew = 3;
    r.m_bDefaultCenter = false;
    r.m_nNumReplicates = 1;
    if (!r.CreateNewDesign(true))
        throw std::runtime_error("the design was refused");
    std::unique_ptr<CBaseDesign> d = r.TakeNewDesign();
    if (!d || d->GetNumVar() != 5)
        throw std::runtime_error("the design has not the variables asked for");

    CNormal rnd(20240603);
    const CVarPropsList& props = d->GetVarPropsList();
    for (int32_t s = 1; s <= d->GetNumSam(); ++s) {
        // Coded values: -1 at the low level, +1 at the high one, 0 at the centre.
        std::array<double, 3> x{};
        for (int32_t v = 1; v <= 3; ++v) {
            const CVarProps& p = *props[size_t(v - 1)];
            const double lo = p.GetFloatFromValue(0), hi = p.GetFloatFromValue(1);
            x[size_t(v - 1)] = (2.0 * p.GetFloatFromValue(Get(*d, v, s)) - lo - hi) / (hi - lo);
        }
        const double yield = 72 + 5.5 * x[0] + 3.0 * x[1] + 2.0 * x[2] + 2.2 * x[0] * x[1] -
                             0.8 * x[0] * x[2] - 1.5 * x[0] * x[0] + rnd(0.8);
        const double purity = 94 - 1.8 * x[0] + 1.2 * x[2] - 0.9 * x[0] * x[2] + rnd(0.4);
        Put(*d, 4, s, std::round(yield * 10) / 10);
        Put(*d, 5, s, std::round(purity * 10) / 10);
    }
    SetNotes(*d,
             {"Synthetic 2^3 full factorial experiment with three", "centre samples, in random run order.",
              "Design variables: Temperature 40 to 60 °C,", "Time 10 to 30 min, Catalyst 0.5 to 1.5 %.",
              "Yield and Purity follow a known model: main effects,",
              "two interactions, a curvature in Temperature and noise.",
              "Study the responses against the design variables:",
              "the analysis of effects, or a regression of Yield", "and Purity on the design variables."});
    Save(*d, dir / "Reaction.02D");
}

// ---- process -------------------------------------------------------------------------------------

/// 100 hourly samples of eight process variables that follow a common drift, the daily cycle, the
/// shift and the feed quality, with a quality variable that depends on them and the shift as a
/// category variable.
void MakeProcess(const std::filesystem::path& dir)
{
    constexpr int nSams = 100;
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kShifts[] = {"Early", "Late", "Night"};
    struct SVar {
        const char* sName;
        double fMean, fDrift, fCycle, fShift, fFeed, fNoise;
        int32_t nDecimals;
    };
    static const SVar kVars[] = {
        {"Feed rate", 12.0, 0.6, 0.2, 0.5, 0.1, 0.1, 2},     {"Feed temp", 45.0, 0.5, 1.5, 0.2, 0.0, 0.3, 1},
        {"Reactor temp", 180.0, 1.2, 0.8, 0.6, 0.5, 0.4, 1}, {"Pressure", 8.5, 0.15, 0.05, 0.0, 0.1, 0.03, 2},
        {"Coolant flow", 35.0, 2.0, 1.0, 0.8, 0.0, 0.5, 1},  {"Agitator", 300.0, 0.0, 0.0, 4.0, 2.0, 2.0, 0},
        {"pH", 6.8, -0.05, 0.0, 0.0, 0.08, 0.02, 2},         {"Level", 65.0, 1.0, 3.0, 0.0, 0.0, 1.0, 1},
        {"Viscosity", 50.0, 2.5, 0.0, 0.8, -1.5, 0.5, 1}};
    constexpr int nMeasured = int(std::size(kVars));
    static const double kShiftEffect[] = {0.0, 0.3, -0.6};

    CNormal rnd(20240604);
    std::vector<std::string> vars, sams;
    for (const SVar& v : kVars)
        vars.push_back(v.sName);
    vars.push_back("Shift");
    for (int s = 0; s < nSams; ++s) {
        const int h = 6 + s;
        sams.push_back(std::string(kDays[(h / 24) % 7]) + " " + IntText(h % 24, 2) + ":00");
    }
    auto t = NewTable(vars, sams, 2);
    for (int v = 0; v < nMeasured; ++v) {
        CVarProps& p = *t->GetVarPropsList()[size_t(v)];
        p.SetCellFormat(1, 1, kVars[v].nDecimals);
        p.BuildFormatString();
    }
    CVarProps& shift = *t->GetVarPropsList().back();
    shift.SetDataType(DT_CATEGORY);
    shift.SetVarLevelType(VL_N_LEVEL);
    for (const char* l : kShifts)
        shift.AddCatLevel(l);
    shift.BuildFormatString();

    double drift = 0.0, feed = 0.0;
    for (int s = 1; s <= nSams; ++s) {
        const int hour = (5 + s) % 24;
        const int nShift = hour >= 6 && hour < 14 ? 0 : hour >= 14 && hour < 22 ? 1 : 2;
        drift += rnd(0.15);
        feed = 0.9 * feed + rnd(0.3);
        const double cycle = std::sin(2.0 * std::numbers::pi * hour / 24.0);
        for (int v = 0; v < nMeasured; ++v) {
            const SVar& x = kVars[v];
            const double value = x.fMean + x.fDrift * drift + x.fCycle * cycle +
                                 x.fShift * kShiftEffect[nShift] + x.fFeed * feed + rnd(x.fNoise);
            const double scale = std::pow(10.0, x.nDecimals);
            Put(*t, v + 1, s, std::round(value * scale) / scale);
        }
        Put(*t, nMeasured + 1, s, nShift);
    }
    t->SetDefXVarSet(AddVarSet(*t, "Process", 1, nMeasured - 1, false));
    t->SetDefYVarSet(AddVarSet(*t, "Quality", nMeasured, nMeasured, false));
    SetNotes(*t,
             {"Synthetic process data: 100 hourly samples from", "Monday 06:00, named by day and hour.",
              "Eight process variables follow a slow common drift,",
              "the daily cycle, the shift and the feed quality;",
              "Viscosity, the product quality, depends on the same", "causes. Shift is a category variable",
              "(Early 06-14, Late 14-22, Night 22-06).", "X set: Process. Y set: Quality (Viscosity).",
              "The variables differ in scale: weigh each by one over",
              "its standard deviation before a PCA."});
    Save(*t, dir / "Process.00D");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_examples <folder>\n";
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    try {
        std::filesystem::create_directories(dir);
        RegisterDesignClasses();
        MakeSpectra(dir);
        MakeDesign(dir);
        MakeProcess(dir);
    } catch (const CExtFileException& e) {
        std::cerr << "make_examples: file error " << e.m_cause << ": " << e.m_sExtInfo << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make_examples: " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "make_examples: the tables could not be made\n";
        return 1;
    }
    return 0;
}
