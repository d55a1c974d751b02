// The example tables of the build: a start copies them into a new data root's EXAMPLES folder,
// each opens in the editor as the table it claims to be, and the spectra carry enough structure
// for PCA and PLS1 to explain them in a few components.

#include "appcore/AppCore.h"
#include "appcore/ProgramClasses.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "calc/CalibrationCalc.h"
#include "design/FullFactDsg.h"
#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

/// The program as the build tree holds it: build/app/veltrane beside build/share/veltrane/examples.
class BuildTreeCore : public CVeltraneCore {
public:
    BuildTreeCore() : CVeltraneCore(50, false) {}
    std::string GetProgramPath() const override
    {
        // Three steps up from build/share/veltrane/examples lead to build, and app/veltrane is
        // added there. The ".." parts stay in the path as they are; nothing here resolves them.
        return (fs::path(VELTRANE_EXAMPLES_DIR) / ".." / ".." / ".." / "app" / "veltrane").string();
    }
};

// Binary mode keeps the bytes as stored. A file that is empty or cannot be opened gives an empty
// string.
std::string Bytes(const fs::path& p)
{
    std::ostringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// The order of the list is kept, so that a test can ask for the first, the last or a numbered
// name.
std::vector<std::string> Names(const CNameList& l)
{
    std::vector<std::string> out;
    for (const auto& n : l)
        out.push_back(n->GetName());
    return out;
}

// Gives the first set of that name, or null when there is none. The set still belongs to the
// table, so the pointer must not be used after the table's document is closed.
const CSet* VarSet(const CRawData& t, const std::string& name)
{
    for (const auto& s : t.GetVarSets())
        if (s->GetSetName() == name)
            return s.get();
    return nullptr;
}

// The same search as VarSet over the sample sets, with the same null result and the same
// ownership.
const CSet* SamSet(const CRawData& t, const std::string& name)
{
    for (const auto& s : t.GetSamSets())
        if (s->GetSetName() == name)
            return s.get();
    return nullptr;
}

// A missing set becomes a text that no interval list equals, so a comparison fails with a readable
// message instead of reading through null.
std::string Members(const CSet* s)
{
    return s ? s->GetIntervalString() : "<no set>";
}

/// The position (from 1) of the named variable set.
int32_t VarSetPosition(const CRawData& t, const std::string& name)
{
    const auto& l = t.GetVarSets();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->GetSetName() == name)
            return int32_t(i) + 1;
    // 0 lies outside the positions, which start at 1, and so means that no set has the name.
    return 0;
}

// `v` and `s` count from 1 whatever start numbers the matrix has: variable 121 of a matrix
// starting at column 1 is read at 1 + 121 - 1 = 121. The value comes from the first plane.
float Cell(const CRawData& t, int32_t v, int32_t s)
{
    const CMatrix* m = t.GetRawDataMatrix();
    return m->GetValue(m->GetStartCol() + v - 1, m->GetStartRow() + s - 1, m->GetStartPln());
}

int CountMissing(const CRawData& t)
{
    int n = 0;
    for (int32_t v = 1; v <= t.GetNumVar(); ++v)
        for (int32_t s = 1; s <= t.GetNumSam(); ++s)
            n += IsMiss(Cell(t, v, s)) ? 1 : 0;
    return n;
}

// Each test gets a fresh data root with a started program and a logged-in user. The members are
// destroyed from the last to the first, so the template and the core go before the temporary
// folder that holds their files.
class ExamplesTest : public testing::Test {
protected:
    ExamplesTest()
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        // The closing slash matters: later paths are made by plain joining, as in root +
        // "EXAMPLES/".
        root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        // The fixture owns the core and pAppCore only borrows it. The global and the installed
        // path are both set before Initialize, so the start already works on the new root, and the
        // login follows once the core is up.
        core = std::make_unique<BuildTreeCore>();
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
        core->InstallStdEditorDocTemplate(&tmpl);
        RegisterProgramClasses();
    }
    ~ExamplesTest() override
    {
        // The loop ends because CloseDocument takes the document out of the template's list. The
        // documents are closed while pAppCore still points to the core; the pointer is cleared
        // before the core itself is destroyed.
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }
    /// The example opened in the editor from the data root's EXAMPLES folder.
    CRawData& Open(const std::string& name)
    {
        auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        // The template's answer replaces the pointer, so a refused file shows as null below.
        doc =
            static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, root + "EXAMPLES/" + name, nullptr, true));
        // A gtest ASSERT needs a function that returns void, so this one throws; gtest reports the
        // exception as a failure of the test. The returned table belongs to the document, which
        // stays open until the fixture ends.
        if (!doc || !doc->GetRawData())
            throw std::runtime_error(name + " did not open");
        EXPECT_FALSE(doc->IsReadOnly()) << name;
        // The message is built only when the check fails, so front() is not reached with an empty
        // list of boxes.
        EXPECT_TRUE(hooks.boxes.empty()) << name << ": " << hooks.boxes.front().text;
        return *doc->GetRawData();
    }

    test::TempDir tmp;
    test::ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<BuildTreeCore> core;
    CStdEditorDocTemplate tmpl;
};

TEST_F(ExamplesTest, ANewDataRootReceivesEveryTableWithItsCompanions)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(VELTRANE_EXAMPLES_DIR)) {
        names.push_back(e.path().filename().string());
        EXPECT_EQ(Bytes(fs::path(root) / "EXAMPLES" / names.back()), Bytes(e.path())) << names.back();
    }
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Process.00D", "Process.00L", "Process.00P", "Process.00T",
                                               "Reaction.02D", "Reaction.02L", "Reaction.02P", "Reaction.02T",
                                               "Spectra.00D", "Spectra.00L", "Spectra.00P", "Spectra.00T"}));
    // The loop above proves that each source file arrived; this count shows that nothing else lies
    // in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "EXAMPLES"), fs::directory_iterator()), 12);
}

TEST_F(ExamplesTest, SpectraAreAPlainTableWithAnXAndAYSetChosenByDefault)
{
    CRawData& t = Open("Spectra.00D");
    // typeid looks at the object's real class, so a table of a derived class fails here, where a
    // dynamic_cast to CRawData would pass.
    EXPECT_EQ(typeid(t), typeid(CRawData));
    EXPECT_EQ(t.GetFileTypeCode(), FTC_DATA);
    ASSERT_EQ(t.GetNumSam(), 60);
    ASSERT_EQ(t.GetNumVar(), 121);
    const std::vector<std::string> vars = Names(t.GetRawDataMatrix()->GetColNames());
    const std::vector<std::string> sams = Names(t.GetRawDataMatrix()->GetRowNames());
    // The first 120 names rise in steps of 10: index 119 is 1100 + 119 * 10 = 2290. Moisture
    // follows as variable 121.
    EXPECT_EQ(vars.front(), "1100");
    EXPECT_EQ(vars[1], "1110");
    EXPECT_EQ(vars[119], "2290");
    EXPECT_EQ(vars.back(), "Moisture");
    EXPECT_EQ(sams.front(), "S01");
    EXPECT_EQ(sams.back(), "S60");
    EXPECT_EQ(CountMissing(t), 0);

    EXPECT_EQ(Members(VarSet(t, "Spectra")), "1-120");
    EXPECT_EQ(VarSet(t, "Spectra")->GetSpectraFlag(), 1);
    EXPECT_EQ(Members(VarSet(t, "Moisture")), "121");
    // The default sets are stored as positions in the set list, counted from 1, so the expected
    // numbers are looked up by name.
    EXPECT_EQ(t.GetDefXVarSet(), VarSetPosition(t, "Spectra"));
    EXPECT_EQ(t.GetDefYVarSet(), VarSetPosition(t, "Moisture"));
    EXPECT_FALSE(t.GetNotes().empty());
}

TEST_F(ExamplesTest, TheReactionIsAFullFactorialDesignWithCentreSamplesAndResponses)
{
    CRawData& t = Open("Reaction.02D");
    EXPECT_EQ(typeid(t), typeid(CFullFactDsg));
    EXPECT_EQ(t.GetFileTypeCode(), FTC_DATA_DES_FULLFACTORIAL);
    auto& d = dynamic_cast<CFullFactDsg&>(t);
    // Three factors at two levels give 2 * 2 * 2 = 8 corners, and with three centre samples that
    // makes 11. The five variables are the three factors and two responses.
    ASSERT_EQ(d.GetNumSam(), 11);
    ASSERT_EQ(d.GetNumVar(), 5);
    EXPECT_EQ(Names(d.GetRawDataMatrix()->GetColNames()),
              (std::vector<std::string>{"Temperature (°C)", "Time (min)", "Catalyst (%)", "Yield (%)",
                                        "Purity (%)"}));
    // The levels are listed as low, high, centre, the order in which the cells below number them
    // from 0. These values are exact in a float, so the vectors can be compared with ==.
    const struct {
        int32_t nType;
        std::vector<float> levels;
    } want[] = {{VAR_DESIGNED, {40, 60, 50}},
                {VAR_DESIGNED, {10, 30, 20}},
                {VAR_DESIGNED, {0.5f, 1.5f, 1.0f}},
                {VAR_RESPONSE, {}},
                {VAR_RESPONSE, {}}};
    for (int32_t v = 1; v <= 5; ++v) {
        const CVarProps& p = *d.GetVarPropsList()[size_t(v - 1)];
        EXPECT_EQ(p.GetVarType(), want[v - 1].nType) << v;
        std::vector<float> levels;
        for (const auto& l : p.GetLevels())
            levels.push_back(dynamic_cast<const CVarLevelCont&>(*l).GetValue());
        EXPECT_EQ(levels, want[v - 1].levels) << v;
    }
    EXPECT_EQ(Members(VarSet(d, "Design Variables")), "1-3");
    EXPECT_EQ(Members(VarSet(d, "Response Variables")), "4-5");
    // A missing set counts as size 0, which fails the check without a null access.
    EXPECT_EQ(SamSet(d, "Cube Samples") ? SamSet(d, "Cube Samples")->GetSize() : 0, 8);
    EXPECT_EQ(SamSet(d, "Center Samples") ? SamSet(d, "Center Samples")->GetSize() : 0, 3);

    // The cube samples are the eight corners, the centre samples sit at the centre level, and
    // every response was measured.
    std::set<std::vector<int>> corners;
    for (int32_t s = 1; s <= 11; ++s) {
        std::vector<int> levels;
        // A design cell holds the number of the level, not its value: a temperature of 60 is
        // stored as 1.
        for (int32_t v = 1; v <= 3; ++v)
            levels.push_back(int(Cell(d, v, s)));
        const int32_t type = d.GetSamPropsList()[size_t(s - 1)]->GetSampleType();
        if (type == 4) {
            EXPECT_EQ(levels, (std::vector<int>{2, 2, 2})) << s;
        } else {
            EXPECT_EQ(type, 1) << s;
            // The set drops duplicates, so its size of 8 below means that the cube samples repeat
            // no combination.
            corners.insert(levels);
        }
        for (int32_t v = 4; v <= 5; ++v)
            EXPECT_FALSE(IsMiss(Cell(d, v, s))) << v << "," << s;
    }
    EXPECT_EQ(corners.size(), 8u);
    // The yield rises with the temperature by about twice its main effect of 5.5.
    double high = 0, low = 0;
    for (int32_t s = 1; s <= 11; ++s) {
        const int level = int(Cell(d, 1, s)); // 0 low, 1 high, 2 centre
        // Half of the eight corners lie at either temperature level, so a quarter of each yield
        // adds up to the mean of four samples. The centre samples, level 2, are passed over. A
        // difference from 9 to 13 is accepted.
        if (level == 0)
            low += Cell(d, 4, s) / 4;
        else if (level == 1)
            high += Cell(d, 4, s) / 4;
    }
    EXPECT_NEAR(high - low, 11.0, 2.0);
    // The run order is a random permutation of the samples.
    std::vector<int32_t> order = d.GetSamViewSequence();
    ASSERT_EQ(order.size(), 11u);
    std::vector<int32_t> standard(11);
    std::iota(standard.begin(), standard.end(), 1);
    // Two checks work together: the order differs from 1 to 11 as it stands and equals it once
    // sorted, so each sample appears exactly once.
    EXPECT_NE(order, standard);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, standard);
}

TEST_F(ExamplesTest, TheProcessTableNamesItsSamplesByTimeAndHoldsTheShiftAsACategory)
{
    CRawData& t = Open("Process.00D");
    EXPECT_EQ(typeid(t), typeid(CRawData));
    ASSERT_EQ(t.GetNumSam(), 100);
    ASSERT_EQ(t.GetNumVar(), 10);
    EXPECT_EQ(Names(t.GetRawDataMatrix()->GetColNames()),
              (std::vector<std::string>{"Feed rate", "Feed temp", "Reactor temp", "Pressure", "Coolant flow",
                                        "Agitator", "pH", "Level", "Viscosity", "Shift"}));
    const std::vector<std::string> sams = Names(t.GetRawDataMatrix()->GetRowNames());
    // The samples are an hour apart from Monday 06:00. Index 18 is 18 hours later, Tuesday 00:00,
    // and index 99 is four days and three hours later, Friday 09:00.
    EXPECT_EQ(sams.front(), "Mon 06:00");
    EXPECT_EQ(sams[18], "Tue 00:00");
    EXPECT_EQ(sams.back(), "Fri 09:00");
    EXPECT_EQ(CountMissing(t), 0);

    const CVarProps& shift = *t.GetVarPropsList().back();
    ASSERT_EQ(shift.GetDataType(), DT_CATEGORY);
    std::vector<std::string> levels;
    for (const auto& l : shift.GetLevels()) {
        std::string s;
        l->GetStrValue(&s);
        levels.push_back(s);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Early", "Late", "Night"}));
    // Each sample's shift follows from the hour in its name.
    for (int32_t s = 1; s <= 100; ++s) {
        // In "Mon 06:00" the two characters from index 4 are "06". stoi reads them as decimal, so
        // "08" and "09" are no trouble.
        const int hour = std::stoi(sams[size_t(s - 1)].substr(4, 2));
        // Early covers the hours 6 to 13, Late 14 to 21, and Night the rest, on both sides of
        // midnight. "Fri 09:00" gives Early.
        const char* want = hour >= 6 && hour < 14 ? "Early" : hour >= 14 && hour < 22 ? "Late" : "Night";
        EXPECT_EQ(shift.GetStringFromValue(Cell(t, 10, s)), want) << sams[size_t(s - 1)];
    }
    // Shift, variable 10, belongs to neither set, so the default X and Y sets leave it out.
    EXPECT_EQ(Members(VarSet(t, "Process")), "1-8");
    EXPECT_EQ(Members(VarSet(t, "Quality")), "9");
    EXPECT_EQ(t.GetDefXVarSet(), VarSetPosition(t, "Process"));
    EXPECT_EQ(t.GetDefYVarSet(), VarSetPosition(t, "Quality"));
}

/// Explained calibration variance (%) after each component of a run on the spectra.
template <class TCalc>
std::vector<float> ExplainedVariance(CRawData& t, int32_t nMethod, int32_t nPCs, int32_t nExplId)
{
    TCalc calc;
    calc.Initialize();
    // The model is set up through this reference before InitAnalysis, which is then given the
    // samples and the two variable sets.
    CModel& m = calc.GetModel();
    m.SetCalibrationMethod(nMethod);
    m.SetNumPCs(nPCs);
    m.SetCenteringMethod(MC_MEAN);
    m.SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc.SetWarningsInMemory(true);
    // The dialog is given the address of this flag, so the flag is declared first and outlives it.
    int32_t nAbort = 0;
    auto dlg = calc.CreateAnalysisProgressDialog(t.GetFileTitle(), &nAbort);
    const CSet sams(1, t.GetNumSam());
    calc.InitAnalysis(&t, sams, *VarSet(t, "Spectra"), *VarSet(t, "Moisture"), CSet(), CSet(), CSet(),
                      CSet());
    bool ok = false;
    {
        // The run object lives just for this block and is gone before ExitAnalysis. ExitAnalysis
        // is called after a failed run too, with the flag telling how it went.
        CEngineRun run(&calc, dlg.get());
        ok = calc.RunAnalysis();
    }
    calc.ExitAnalysis(ok);
    EXPECT_TRUE(ok);
    std::vector<float> out;
    const CMatrix* e = calc.FindMatrix(nExplId);
    // Without the matrix the result is empty. The caller asserts six values before it indexes
    // them.
    if (!e)
        return out;
    // The first row is passed over: component 1 is read from the row after the start row, and
    // component 6 six rows below the start.
    for (int32_t pc = 1; pc <= nPCs; ++pc)
        out.push_back(e->GetValue(e->GetStartCol(), e->GetStartRow() + pc, e->GetStartPln()));
    return out;
}

TEST_F(ExamplesTest, PcaAndPls1ExplainTheSpectraInAFewComponents)
{
    CRawData& t = Open("Spectra.00D");
    // Both runs use the same open table, but each call makes its own calculation, so the PLS run
    // does not start from the PCA's model.
    const std::vector<float> pca = ExplainedVariance<CResPCACalc>(t, CM_PCA, 6, -11);
    const std::vector<float> pls = ExplainedVariance<CResPLS1Calc>(t, CM_PLS1, 6, -13);
    ASSERT_EQ(pca.size(), 6u);
    ASSERT_EQ(pls.size(), 6u);
    // Three constituents, the offset and the slope of the baseline: five components explain the
    // spectra, the sixth only noise.
    EXPECT_LT(pca[3], 99.0f);
    // Index 4 is the fifth component. Four components stay below 99 % and five pass 99.5 %, so the
    // fifth is needed, and the limit on the sixth shows that it adds less than half a percent.
    EXPECT_GT(pca[4], 99.5f);
    EXPECT_LT(pca[5] - pca[4], 0.5f);
    EXPECT_GT(pls[2], 95.0f);
    // The variance is cumulative, so no component may lower it.
    for (size_t k = 1; k < 6; ++k) {
        EXPECT_GE(pca[k], pca[k - 1]) << k;
        EXPECT_GE(pls[k], pls[k - 1]) << k;
    }
}

} // namespace
