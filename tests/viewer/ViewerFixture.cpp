/*
 * Builds results by running the real calculators on small tables, and supplies the fake pane's
 * behaviour and the child-process helpers. A maker that calculates registers the classes, fills a
 * table column after column, sets up the calculator's model, drives it over sets of samples and
 * variables, and hands the calculator itself back as the result. The model settings and sample
 * marks must be in place before the run. A run that fails marks the test as failed, but the maker
 * still returns its object.
 */
#include "ViewerFixture.h"

#include "platform/File.h"

#include <cmath>
#include <sys/wait.h>
#include <unistd.h>

// The calculators' table and run helpers.
#include "../calc/CalcFixture.cpp"

#include "calc/CalibrationCalc.h"
#include "calc/ModelCalc.h"
#include "plotting/DocData.h"
#include "results/Model.h"
#include "results/Res3DPLSData.h"
#include "results/ResAnOfEffData.h"
#include "results/ResMCRData.h"
#include "results/ResMLRData.h"
#include "results/ResMSCData.h"
#include "results/ResPredData.h"
#include "results/ResPxxData.h"
#include "store/KestStdFile.h"
#include "viewer/ViewerDoc.h"

namespace viewer_test {

// Every maker calls this first, so it runs many times in one process and registering again must do
// no harm.
void RegisterClasses()
{
    RegisterResultClasses();
    RegisterCalibrationResultClasses();
}

namespace {

/// The oliveoil sample names G1 ... S6.
std::vector<std::string> OliveOilNames()
{
    // The order is that of the table's rows: G fills samples 1-5, I 6-10 and S 11-16, the ranges
    // that the origin levels and the class models are built on.
    std::vector<std::string> names;
    for (const char* g :
         {"G1", "G2", "G3", "G4", "G5", "I1", "I2", "I3", "I4", "I5", "S1", "S2", "S3", "S4", "S5", "S6"})
        names.emplace_back(g);
    return names;
}

/// The oliveoil table (16 samples G1 ... S6, 5 variables), autoscaled.
std::unique_ptr<CRawData> OliveOilTable()
{
    int rows = 0, cols = 0;
    const std::vector<float> x = calc_test::LoadEngineCsv("oliveoil_x.csv", rows, cols);
    auto table = calc_test::MakeTable(rows, cols, x, OliveOilNames());
    // Variables are numbered from 1 here. The weights do only the scaling; centring is set on the
    // model in StartCalibration.
    for (int v = 1; v <= cols; ++v)
        calc_test::SetWeight(*table, v, WC_SDEV);
    return table;
}

/// A centred calibration by nMethod of nPCs components with the given validation, warnings in
/// memory.
template <class Calc>
void StartCalibration(Calc& calc, int32_t nMethod, int32_t nPCs, int32_t nValidation)
{
    calc.Initialize();
    calc.GetModel().SetCalibrationMethod(nMethod);
    calc.GetModel().SetNumPCs(nPCs);
    calc.GetModel().SetCenteringMethod(MC_MEAN);
    calc.GetModel().SetValidationMethod(nValidation);
    calc.SetWarningsInMemory(true);
}

/// A centred PCA of 3 components with the given validation, warnings in memory.
void StartPca(CResPCACalc& calc, int32_t nValidation, int32_t nPCs = 3)
{
    StartCalibration(calc, CM_PCA, nPCs, nValidation);
}

/// Cross-validation over 4 segments (sample i in segment i mod 4 + 1 of the 8) with jack-knifing of
/// 2 components.
template <class Calc>
void JackKnife(Calc& calc, CRawData& table)
{
    // Samples 1 and 5 go to segment 1, samples 4 and 8 to segment 4. The table must have at least
    // 8 samples, and the number of segments set below must match the 4 used here.
    for (size_t i = 0; i < 8; ++i)
        table.GetSamPropsList()[i]->SetCrossValSegment(static_cast<int32_t>(i % 4) + 1);
    calc.GetModel().SetNumCVS(4);
    calc.GetModel().SetUseJackKnife(1);
    calc.GetModel().SetNumPCsInJackKnife(2);
}

/// Eight samples of x1 to x4 and y (column after column) for the PLS1 and the PCR.
std::vector<float> RegressionValues()
{
    // With 8 rows, each line is one variable: x1 to x4 become variables 1-4 and y variable 5, the
    // numbers the makers pass to the run.
    return {
        1.0f, 2.0f, 3.0f, 4.0f, 5.0f,  6.0f,  7.0f,  8.5f,  // x1
        2.0f, 1.5f, 3.5f, 3.0f, 6.0f,  5.5f,  8.0f,  7.0f,  // x2
        0.5f, 0.1f, 0.9f, 0.3f, 0.8f,  0.2f,  0.7f,  0.4f,  // x3
        9.0f, 7.0f, 8.0f, 6.5f, 5.0f,  4.0f,  3.5f,  1.0f,  // x4
        3.1f, 4.9f, 7.2f, 8.8f, 11.1f, 12.9f, 15.2f, 17.0f, // y
    };
}

/// Eight samples of x1 to x4 and y for the jack-knifed models: y follows x1 closely; x2 to x4 are
/// unrelated to it.
std::vector<float> JackKnifeValues()
{
    return {
        1.0f, 2.0f, 3.0f, 4.0f, 5.0f,  6.0f,  7.0f,  8.0f,  // x1
        2.0f, 7.5f, 3.5f, 1.0f, 6.0f,  2.5f,  8.0f,  4.0f,  // x2
        0.5f, 0.1f, 0.9f, 0.3f, 0.8f,  0.2f,  0.7f,  0.4f,  // x3
        5.0f, 9.0f, 1.0f, 6.5f, 2.0f,  8.0f,  3.5f,  7.0f,  // x4
        3.1f, 4.9f, 7.2f, 8.8f, 11.1f, 12.9f, 15.2f, 16.9f, // y
    };
}

/// The samples, X and Y variables of a run, as set texts.
calc_test::SSel Sel(const char* sSams, const char* sXs, const char* sYs)
{
    // Set texts count from 1, as in "1-4". The kept-out sets stay at their defaults;
    // MakeOliveOilPca fills them in afterwards.
    calc_test::SSel s;
    s.sams = CSet(sSams);
    s.xvars = CSet(sXs);
    s.yvars = CSet(sYs);
    return s;
}

/// Drives calc over the samples, X and Y variables named.
void Run(CResData& calc, CRawData& table, const char* sSams, const char* sXs, const char* sYs)
{
    EXPECT_TRUE(calc_test::Drive(calc, table, Sel(sSams, sXs, sYs)));
}

/// A table of nRows samples by nCols variables, column after column.
struct STable {
    // values must hold nRows * nCols numbers; sample i of variable j, both from 0, is at j * nRows
    // + i.
    int nRows = 0, nCols = 0;
    std::vector<float> values;
};

/// A centred calibration of 2 components by nMethod on X variables 1-4 of the table; a
/// cross-validated one is jack-knifed.
template <class Calc>
std::unique_ptr<CResData> Calibrate(int32_t nMethod, int32_t nValidation, const STable& t, const char* sSams,
                                    const char* sYs)
{
    RegisterClasses();
    auto table = calc_test::MakeTable(t.nRows, t.nCols, t.values);
    auto calc = std::make_unique<Calc>();
    // nMethod and the Calc type are passed separately and must agree, as CM_PLS1 with
    // CResPLS1Calc.
    StartCalibration(*calc, nMethod, 2, nValidation);
    if (nValidation == VAL_METHOD_CROSS)
        JackKnife(*calc, *table);
    Run(*calc, *table, sSams, "1-4", sYs);
    return calc;
}

} // namespace

std::unique_ptr<CResData> MakeOliveOilPca(const std::string& sKeptX, const std::string& sKeptSams,
                                          bool bTestSet, int32_t nPCs)
{
    RegisterClasses();
    auto table = OliveOilTable();
    auto calc = std::make_unique<CResPCACalc>();
    // For a test set, indices 12 to 15 are then marked: samples 13 to 16 counted from 1, which are
    // S3 to S6.
    StartPca(*calc, bTestSet ? VAL_METHOD_TESTSET : VAL_METHOD_LEVERAGE, nPCs);
    if (bTestSet)
        for (size_t i = 12; i < 16; ++i)
            table->GetSamPropsList()[i]->SetTestSampleCode(-1);
    calc_test::SSel s = Sel("1-16", "1-5", "");
    s.keptX = CSet(sKeptX);
    s.keptSams = CSet(sKeptSams);
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

std::unique_ptr<CResData> MakeOliveOilPcaByOrigin()
{
    RegisterClasses();
    int rows = 0, cols = 0;
    std::vector<float> x = calc_test::LoadEngineCsv("oliveoil_x.csv", rows, cols);
    // Origin: G1-G5 level 0, I1-I5 level 1, S1-S6 level 2.
    for (int r = 0; r < rows; ++r)
        x.push_back(r < 5 ? 0.0f : r < 10 ? 1.0f : 2.0f);
    // The levels appended to x form one more column, so 16 samples by 5 variables become 16 by 6.
    // The weight loop stops at cols and leaves the sixth unscaled.
    auto table = calc_test::MakeTable(rows, cols + 1, x, OliveOilNames());
    for (int v = 1; v <= cols; ++v)
        calc_test::SetWeight(*table, v, WC_SDEV);
    // Properties are numbered from 1 and column names from 0, so cols + 1 here and cols below both
    // mean the sixth variable.
    CVarProps* origin = table->GetXVarProps(cols + 1);
    origin->SetDataType(DT_CATEGORY);
    origin->SetVarLevelType(VL_N_LEVEL);
    for (const char* l : {"G", "I", "S"})
        origin->AddCatLevel(l);
    table->GetRawDataMatrix()->GetColNames()[size_t(cols)]->SetName("Origin");
    auto calc = std::make_unique<CResPCACalc>();
    StartPca(*calc, VAL_METHOD_LEVERAGE, 3);
    Run(*calc, *table, "1-16", "1-5", "");
    return calc;
}

std::unique_ptr<CResData> MakeSmallPca()
{
    const std::vector<float> v = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 2.0f, 1.5f, 3.5f, 3.0f, 6.0f, 5.5f,
                                  0.5f, 0.1f, 0.9f, 0.3f, 0.8f, 0.2f, 9.0f, 7.0f, 8.0f, 6.5f, 5.0f, 4.0f};
    return Calibrate<CResPCACalc>(CM_PCA, VAL_METHOD_LEVERAGE, {6, 4, v}, "1-6", "");
}

std::unique_ptr<CResData> MakeLargePca(int32_t nSams, int32_t nVars)
{
    RegisterClasses();
    // Both counts are widened before they are multiplied, so a large table cannot overflow
    // int32_t.
    std::vector<float> v(size_t(nSams) * size_t(nVars));
    // Each value is a sum of two products of a sample factor and a variable curve, so two
    // components can describe the table. Sample index 7 has the factors 1 + 0 = 1 and 1 + 2 = 3.
    for (int32_t j = 0; j < nVars; ++j)
        for (int32_t i = 0; i < nSams; ++i)
            v[size_t(j) * size_t(nSams) + size_t(i)] =
                float((1 + i % 7) * std::sin(0.01 * j) + (1 + i % 5) * std::cos(0.003 * j));
    auto table = calc_test::MakeTable(nSams, nVars, v);
    auto calc = std::make_unique<CResPCACalc>();
    StartPca(*calc, VAL_METHOD_LEVERAGE, 2);
    Run(*calc, *table, ("1-" + std::to_string(nSams)).c_str(), ("1-" + std::to_string(nVars)).c_str(), "");
    return calc;
}

std::unique_ptr<CResData> MakePls1()
{
    return Calibrate<CResPLS1Calc>(CM_PLS1, VAL_METHOD_LEVERAGE, {8, 5, RegressionValues()}, "1-8", "5");
}

std::unique_ptr<CResData> MakePls1JackKnifed()
{
    return Calibrate<CResPLS1Calc>(CM_PLS1, VAL_METHOD_CROSS, {8, 5, JackKnifeValues()}, "1-8", "5");
}

std::unique_ptr<CResData> MakePls2JackKnifed()
{
    // y2 follows x3; x2 and x4 are unrelated to both Y.
    std::vector<float> v = JackKnifeValues();
    // Eight more values make a sixth column: 40 + 8 = 8 samples by 6 variables.
    v.insert(v.end(), {1.6f, 0.7f, 2.4f, 1.1f, 2.1f, 0.9f, 2.0f, 1.3f});
    return Calibrate<CResPLS2Calc>(CM_PLS2, VAL_METHOD_CROSS, {8, 6, v}, "1-8", "5-6");
}

std::unique_ptr<CResData> MakePcr()
{
    return Calibrate<CResPCRCalc>(CM_PCR, VAL_METHOD_LEVERAGE, {8, 5, RegressionValues()}, "1-8", "5");
}

std::unique_ptr<CResData> MakeOliveOilClassification(const std::string& sDir, int32_t nModels)
{
    RegisterClasses();
    auto table = OliveOilTable();
    auto cls = std::make_unique<CResClassificationCalc>();
    cls->Initialize();
    // Counts the models made: with nModels 2 the loop ends before the S samples, with 3 it takes
    // all three groups. k also numbers the files, from class1.11D on.
    int k = 0;
    const char* samples[] = {"1-5", "6-10", "11-16"};
    for (const char* sams : samples) {
        if (k == nModels)
            break;
        CResPCACalc cal;
        StartPca(cal, VAL_METHOD_LEVERAGE);
        Run(cal, *table, sams, "1-5", "");
        cal.SaveToFile(sDir + "/class" + std::to_string(++k) + ".11D");
        auto m = std::make_unique<CModel>();
        m->SetFromResult(cal, cal.GetModel());
        // The class PCA has 3 components, but only 2 are used to classify.
        m->SetNumPCsUsed(2);
        cls->GetModelList().push_back(std::move(m));
    }
    cls->SetSkipPretreatment(true);
    cls->SetWarningsInMemory(true);
    // All 16 samples are classified, also those of a group that got no model.
    Run(*cls, *table, "1-16", "1-5", "");
    return cls;
}

bool CFakePane::DoPlot(int32_t nPlotType, bool bAdd, IViewerDocument& doc)
{
    CDocData& d = doc.GetDocData();
    // The codes are copied at the time of the call, because the document's selections may change
    // before the next one. A plot that is not added clears m_plots but never m_calls.
    m_calls.push_back(
        {nPlotType, bAdd, d.m_aSelVector[0].m_Spec.MatrixCode, d.m_aSelVector[1].m_Spec.MatrixCode});
    if (!bAdd)
        m_plots.clear();
    m_nPlotType = nPlotType;
    m_plots.push_back({d.m_aSelVector[0], d.m_aSelVector[1], d.m_aSelVector[2]});
    return true;
}

void CFakePane::CopyPlotsFrom(const IViewerPane& src)
{
    // Throws std::bad_cast if src is not a fake pane. The recorded calls are not copied, so a test
    // can tell a copy from a DoPlot.
    const auto& s = dynamic_cast<const CFakePane&>(src);
    m_plots = s.m_plots;
    m_nPlotType = s.m_nPlotType;
    m_nPlotID = s.m_nPlotID;
}

CSelVector CFakePane::GetPlotSelVector(int32_t nPlot, int32_t nVecNo) const
{
    // nVecNo counts from 1 and nPlot from 0; a number out of range throws from at().
    return m_plots.at(static_cast<size_t>(nPlot)).at(static_cast<size_t>(nVecNo - 1));
}

std::unique_ptr<CResData> MakeEmptyResult(int32_t nFileTypeCode)
{
    RegisterClasses();
    RegisterMLRAndStatsResultClasses();
    RegisterDesignResultClasses();
    RegisterModelResultClasses();
    Register3DResultClasses();
    RegisterMCRResultClasses();
    RegisterScatterResultClasses();
    std::unique_ptr<CFIB> p = CQORAStdFile::NewFileableObject(nFileTypeCode);
    // p gives up the object only after the cast has worked; an object of another class is
    // destroyed with p.
    auto* r = dynamic_cast<CResData*>(p.get());
    if (!r)
        return nullptr;
    p.release();
    r->Initialize();
    return std::unique_ptr<CResData>(r);
}

int InChild(const std::function<bool()>& fn)
{
    // The child leaves by _exit, so it runs none of the test program's exit handlers. Only the
    // exit code comes back: what fn changes in memory is lost to the parent.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(fn() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CanLockAll(const std::vector<std::string>& files)
{
    // Each file is closed before the next is tried, and the first that cannot be opened ends the
    // check. An empty list gives true.
    for (const auto& f : files) {
        plat::CFile file;
        if (!file.Open(f, plat::CFile::modeReadWrite | plat::CFile::shareExclusive))
            return false;
        file.Close();
    }
    return true;
}

CHeldByChild::CHeldByChild(const std::string& sPath)
{
    // m_ready carries the child's answer to the parent, m_release the parent's signal to let go.
    if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        plat::CFile f;
        // f stays open while the child waits in the read below, which is what keeps the hold until
        // the destructor writes.
        const bool ok = f.Open(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        char c = ok ? '1' : '0';
        (void)!::write(m_ready[1], &c, 1);
        (void)!::read(m_release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // Waits for the child's answer, so IsHeld is settled when the constructor ends. After a failed
    // fork nothing is read and the file counts as not held.
    m_bHeld = m_pid > 0 && ::read(m_ready[0], &c, 1) == 1 && c == '1';
}

CHeldByChild::~CHeldByChild()
{
    // Waiting for the child's exit ensures that its hold has ended before the destructor returns.
    if (m_pid > 0) {
        (void)!::write(m_release[1], "x", 1);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    // Descriptors still at -1 belong to a pipe that was never made.
    for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]})
        if (fd >= 0)
            ::close(fd);
}

FakePanes::FakePanes()
{
    m_old = CViewerDoc::SetPaneFactory([this] {
        auto p = std::make_unique<CFakePane>();
        made.push_back(p.get());
        return p;
    });
}

FakePanes::~FakePanes()
{
    // The factory in use captures this, so it has to be replaced before the object goes. Nested
    // objects must end in reverse order, or an older one's factory would come back.
    CViewerDoc::SetPaneFactory(m_old);
}

} // namespace viewer_test
