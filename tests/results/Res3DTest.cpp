// The three-way results: the model descriptor and the result images, the three-way set-up, the
// per-component lists, the three-way PLS run against a scripted and the real library, and the
// prediction.
#include "ResFixture.h"
#include "ThreeWayFixture.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "engine/EngineHost.h"
#include "matrix/MatrixInfo.h"
#include "results/NplsLibrary.h"
#include "results/ProgressModel.h"
#include "results/Res3DPLSData.h"
#include "results/Res3DPredData.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace res_test;

namespace {

// Three primary variables, four secondary variables and eight samples. Unfolded, the table holds
// one block of kS columns for each primary variable, so the block of the third one starts at
// 0-based column 2 * 4 = 8.
constexpr int kP = 3, kS = 4, kN = 8;

// Samples are counted from 1, so row n of the single column holds TrilinearY(n) and the tests can
// compare a cell with the formula directly.
std::unique_ptr<CRawData> MakeYTable(int N)
{
    std::vector<float> v;
    for (int n = 1; n <= N; ++n)
        v.push_back(three_way_test::TrilinearY(n));
    return MakePlainTable(N, 1, v);
}

// A library that answers every fetch with a block whose values tell the id, as scripted.
class CFakeNpls : public VeltNPLS {
public:
    // Every id asked for, in order, including the one that is made to fail.
    std::vector<int32_t> fetched;
    // No id that the run asks for is negative, so -1 means that no fetch fails.
    int32_t nFailId = -1;
    bool bThrowStop = false;
    bool bEmptyB0 = false;
    // Number of components the results claim to have. The blocks follow this value and not the
    // numComponents passed to Calibrate, so a test that runs with another count has to set both.
    int32_t nCount = 2;
    int32_t n = 0, J = 0, K = 0, M = 0;
    std::vector<int32_t> codes;
    int32_t nValidation = -1, nComponents = 0, nScaleSec = -1, nYOrder = 0;

    // Keeps the sizes and settings for the checks and computes nothing. It has to run before any
    // fetch, because n, J, K and M shape the blocks handed out later. The stop is thrown after
    // everything has been recorded.
    int32_t Calibrate(const NPLSArray* x, const NPLSArray* y, const int32_t* runCodes, int32_t numComponents,
                      int32_t validation, int32_t, int32_t, int32_t scaleSec, int32_t, int32_t yOrder,
                      const ProgressCallbacks*) override
    {
        n = x->nRows;
        J = x->nCols;
        K = x->nPages;
        M = y->nCols;
        codes.assign(runCodes, runCodes + n);
        nValidation = validation;
        nComponents = numComponents;
        nScaleSec = scaleSec;
        nYOrder = yOrder;
        if (bThrowStop)
            throw CNPLSAnaExp();
        return 0;
    }
    // Fills the block with base, base + 1, base + 2 and so on in storage order, so a cell value
    // tells where it was stored. The initialiser takes the column count before the row count, the
    // reverse of the parameters. The memory comes from new[] and no pointer is kept here, so it
    // belongs to whoever receives the block.
    static NPLSArray Block(int32_t rows, int32_t cols, int32_t plns, float base)
    {
        NPLSArray b{cols, rows, plns, new float[size_t(rows) * cols * plns]};
        for (int64_t i = 0; i < int64_t(rows) * cols * plns; ++i)
            b.pData[i] = base + float(i);
        return b;
    }
    // Hands out one block for each component. Block k starts at 1000 * (k + 1), so 2000 to 2999
    // can only come from the second block as long as a block has fewer than 1000 values. A
    // scripted failure returns before count or blocks are written.
    int32_t GetResultArray(int32_t id, int32_t* count, NPLSArray** blocks) override
    {
        fetched.push_back(id);
        if (id == nFailId)
            return 5;
        // Id 311 also has a block for 0 components, so two components give three blocks. Its
        // blocks have one row for each used sample, the others one row for each Y variable.
        const int32_t c = id == 311 ? nCount + 1 : nCount;
        *count = c;
        *blocks = new NPLSArray[size_t(c)];
        for (int32_t k = 0; k < c; ++k)
            (*blocks)[k] = id == 311 ? Block(n, J, K, 1000.0f * (k + 1)) : Block(M, J, K, 1000.0f * (k + 1));
        return 0;
    }
    // Returns a single block with the shape that belongs to the id. Code 5 is the scripted failure
    // and leaves the block untouched; code 6 is an id without a case, so an unexpected request
    // also ends in an error.
    int32_t GetResultValue(int32_t id, NPLSArray* block) override
    {
        fetched.push_back(id);
        if (id == nFailId)
            return 5;
        const int32_t A = nCount;
        switch (id) {
        // A fraction on purpose: the run test expects a component count of 2, so rounding to the
        // nearest whole number would show up as 3.
        case 1:
            *block = Block(1, 1, 1, 2.9f);
            break;
        case 134:
        // The empty block has no rows, columns or data. It stands for a library that has no
        // offsets to deliver.
        case 133:
            *block = bEmptyB0 ? NPLSArray{} : Block(M, A, 1, 1.0f);
            break;
        case 101:
        case 102:
        case 107:
            *block = Block(A, n, 1, 1.0f);
            break;
        case 103:
        case 137:
        case 141:
        case 135:
        case 136:
            *block = Block(A, M, 1, 1.0f);
            break;
        case 104:
        case 139:
            *block = Block(A, J, 1, 1.0f);
            break;
        case 105:
            *block = Block(A, K, 1, 1.0f);
            break;
        case 313:
        case 314:
        case 304:
        case 316:
            *block = Block(n, M, A, 1.0f);
            break;
        case 312:
            *block = Block(n, M, A + 1, 1.0f);
            break;
        // Shapes with A + 1 rows start at 0 components: with two components the rows are 0, 1 and
        // 2.
        case 118:
        case 119:
        case 126:
            *block = Block(A + 1, J, K, 1.0f);
            break;
        case 120:
        case 121:
        case 127:
            *block = Block(A + 1, M, 1, 1.0f);
            break;
        case 108:
        case 109:
        case 110:
        case 111:
            *block = Block(A + 1, 1, 1, 1.0f);
            break;
        case 122:
        case 123:
        case 124:
        case 125:
            *block = Block(A + 1, n, 1, 1.0f);
            break;
        case 143:
        case 145:
            *block = Block(A + 1, K, 1, 1.0f);
            break;
        case 144:
        case 146:
            *block = Block(A + 1, J, 1, 1.0f);
            break;
        // One value for each component and none for 0 components. The base of 10 keeps these
        // values apart from the blocks that start at 1.
        case 112:
        case 113:
            *block = Block(1, A, 1, 10.0f);
            break;
        case 117:
            *block = Block(A, 1, 1, 1.0f);
            break;
        case 128:
        case 129:
            *block = Block(A + 1, 4, 1, 1.0f);
            break;
        case 201:
            *block = Block(n, J, 1, 1.0f);
            break;
        case 202:
            *block = Block(n, J, K, 1.0f);
            break;
        case 130:
        case 131:
            *block = Block(n, M, 1, 1.0f);
            break;
        case 315:
            *block = Block(A, 9, M, 1.0f);
            break;
        case 147:
            *block = Block(J, K, 1, 1.0f);
            break;
        case 148:
        case 151:
            *block = Block(M, 1, 1, 1.0f);
            break;
        case 149:
            *block = Block(K, 1, 1, 1.0f);
            break;
        case 150:
            *block = Block(J, 1, 1, 1.0f);
            break;
        default:
            return 6;
        }
        return 0;
    }
    const char* GetStatusText(int32_t) const override { return "scripted"; }
};

// The factory is a plain function without state, so the scripted object reaches it through this
// pointer. A test sets it to its own local object before the run and clears it at the end.
CFakeNpls* g_pFake = nullptr;
VeltNPLS* FakeFactory()
{
    return g_pFake;
}

class CQuietDlg : public CEngineProgressDlg {};

class Res3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register3DResultClasses();
        table = three_way_test::TrilinearTable(kP, kS, kN);
        table->SetFileName(dir.File("three.00D"));
        ytable = MakeYTable(kN);
        ytable->SetFileName(dir.File("y.00D"));
    }

    // Selection: every sample (sample 2 kept out), secondary 1, 2, 4, primary 1 and 3, Y 1.
    void Init(CRes3DPxxData& r, int32_t nPCs, int32_t nVal, const CSet& keptSams = CSet("2"))
    {
        r.Initialize();
        r.GetModel().SetCalibrationMethod(CM_3DPLS);
        r.GetModel().SetNumPCs(nPCs);
        r.GetModel().SetValidationMethod(nVal);
        r.GetModel().SetCenteringMethod(MC_MEAN);
        r.GetModel().SetXVarScaling(1);
        r.GetModel().SetNumCVS(kN);
        // The secondary selection comes before the primary one. Swapped, the sets would ask for
        // primary variable 4, which a table with three primary variables does not have. With the
        // default keptSams seven of the eight samples are used.
        r.InitAnalysis(table.get(), ytable.get(), CSet("1-8"), CSet("1,2,4"), CSet("1,3"), CSet("1"),
                       keptSams, CSet(), CSet(), CSet(), CSet());
    }

    // Expects Init to have been called. The inner block ends the engine run before ExitAnalysis is
    // told the outcome. ExitAnalysis is called here, so only tests that stop after the set-up call
    // it themselves.
    bool Run(CRes3DPxxData& r)
    {
        bool ok = false;
        {
            CEngineRun run(&r, &dlg);
            ok = r.RunAnalysis();
        }
        r.ExitAnalysis(ok);
        return ok;
    }

    // Members are destroyed in reverse order, so the dialog and the tables are gone before the
    // temporary directory and the hooks.
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRaw3DData> table;
    std::unique_ptr<CRawData> ytable;
    CQuietDlg dlg;
};

// Keeps the order of the list, so comparing with a full vector also proves that no other matrix is
// present.
std::vector<int32_t> Ids(const CResData& r)
{
    std::vector<int32_t> v;
    for (const auto& m : r.GetMatrixList())
        v.push_back(m->GetMatrixId());
    return v;
}

bool Has(const CResData& r, int32_t id)
{
    for (const auto& m : r.GetMatrixList())
        if (m->GetMatrixId() == id)
            return true;
    return false;
}

} // namespace

TEST(C3DModelTest, ImageHoldsCountsAndTextsByFormat)
{
    C3DModel m;
    m.Initialize();
    m.SetNumPriXVar(7);
    m.SetNumUsedPriXVar(5);
    const std::string name(255, 'n');
    EXPECT_TRUE(m.SetYDataName(name));
    // 255 characters is the longest name accepted; one more is refused.
    EXPECT_FALSE(m.SetYDataName(std::string(256, 'x'))); // refused, nothing changed
    EXPECT_EQ(m.GetYDataName(), name);
    EXPECT_TRUE(m.SetYDataType("Data Table"));
    m.SetXVarScaling(1);
    EXPECT_EQ(m.GetStructSize(), 1720);
    // The same descriptor is written in two formats. Both carry the counts, but only 999 carries
    // the Y name and type; with 16 they read back as empty strings.
    for (int32_t format : {999, 16}) {
        SCOPED_TRACE(format);
        CSAQueue q(MDS_MEMORY, format);
        uint8_t* p = nullptr;
        m.MakeChunk(&p, &q);
        if (format == 16) {
            // The length is given explicitly because a string built from the literal alone would
            // end before the zero byte. The image holds a blank here, yet the reader returns an
            // empty text.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(p) + 1208, 2), std::string(" \0", 2));
        }
        C3DModel r;
        r.Initialize();
        r.UseChunk(p, &q);
        EXPECT_EQ(r.GetNumPriXVar(), 7);
        EXPECT_EQ(r.GetNumUsedPriXVar(), 5);
        EXPECT_EQ(r.GetYDataName(), format == 999 ? name : std::string());
        EXPECT_EQ(r.GetYDataType(), format == 999 ? "Data Table" : std::string());
        EXPECT_EQ(r.GetXVarScaling(), 0); // the flags are not stored
        std::free(p);                     // a C-heap block (rec::AllocZeroed)
    }
    C3DModel a;
    // Each side has a different flag set, so the checks show both that the flag of the target
    // survives and that the flag of the source is not copied.
    a.SetPriXVarScaling(1);
    a = m;
    EXPECT_EQ(a.GetPriXVarScaling(), 1); // assignment keeps the target's flags
    EXPECT_EQ(a.GetXVarScaling(), 0);
    EXPECT_EQ(a.GetNumUsedPriXVar(), 5);
}

TEST_F(Res3DTest, ImageSizes)
{
    CRes3DPLSData pls;
    pls.Initialize();
    CRes3DPredData pred;
    pred.Initialize();
    // These sizes and offsets describe the stored image, so a change in any of them moves data in
    // saved files. The model part is 16 bytes larger than the base image (26996 against 26980),
    // and the prediction adds 4 more. From format 18 the subclass data starts right at the end of
    // the base image; in format 17 it starts 5136 bytes earlier.
    EXPECT_EQ(pls.GetStructSize(), 28700);
    EXPECT_EQ(pred.GetStructSize(), 27000);
    EXPECT_EQ(CRes3DModelData::STRUCT_SIZE, 26996);
    EXPECT_EQ(CRes3DData::IMAGE_SIZE, 26980);
    EXPECT_EQ(CRes3DData::SubclassOffset(17), 21844);
    EXPECT_EQ(CRes3DData::SubclassOffset(18), 26980);
    EXPECT_EQ(pls.GetFileTypeCode(), FTC_RES_3DPLS);
    EXPECT_EQ(pred.GetFileTypeCode(), FTC_RES_3DPREDICTION);
    // The model used by a prediction has its entry from Initialize on, before any analysis is set
    // up.
    EXPECT_EQ(pred.GetModelList().size(), 1u);
}

TEST_F(Res3DTest, PredictionShowsItsOwnProgressDialog)
{
    CRes3DPredData pred;
    pred.Initialize();
    int32_t nAbortId = 0;
    const std::unique_ptr<CProgressDlgModel> dlg = pred.CreateAnalysisProgressDialog("Yarn", &nAbortId);
    auto* percent = dynamic_cast<CProgressPercentModel*>(dlg.get());
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->m_sCaption, "Prediction Progress");
    EXPECT_EQ(percent->m_sDataTableLine, "Data table: Yarn");
    EXPECT_EQ(percent->m_sInfoLine, "Starting Analysis...");
    EXPECT_EQ(percent->m_nShownPercent, 0);
    EXPECT_EQ(nAbortId, 1011);
    // Without a place for the abort id: reported, and no dialog.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(pred.CreateAnalysisProgressDialog("Yarn", nullptr), nullptr);
    ASSERT_FALSE(hooks.internalErrors.empty());
    EXPECT_NE(hooks.internalErrors.back().find("CResPredictionCalc::CreateAnalysisProgressDialog(),1"),
              std::string::npos);
}

TEST_F(Res3DTest, SetUpUnfoldsTheSelection)
{
    // The properties of primary variable C come from the first column of its block.
    table->GetVarPropsList()[size_t(2 * kS)]->SetDataType(DT_CATEGORY);
    CRes3DPLSData r;
    Init(r, 2, VAL_METHOD_NONE);
    EXPECT_EQ(r.GetNumSam(), kN);
    EXPECT_EQ(r.GetNumXVar(), 3);
    ASSERT_EQ(r.GetNumPriXVar(), 2);
    EXPECT_EQ(r.GetCommonPriXVarNames()->at(0)->GetName(), "A");
    EXPECT_EQ(r.GetCommonPriXVarNames()->at(1)->GetName(), "C");
    EXPECT_EQ(r.GetXVarNameList().at(2)->GetName(), "x");
    // GetPriXVarProps counts from 1 within the selection, while the name lists above count from 0:
    // number 2 here and index 1 there are both variable C.
    EXPECT_EQ(r.GetPriXVarProps(2)->GetDataType(), DT_CATEGORY);
    EXPECT_EQ(r.GetPriXVarProps(1)->GetDataType(), DT_CONTINUOUS);
    EXPECT_EQ(r.GetModel().GetNumPriXVar(), 2);
    CMatrix* x = r.FindResultMatrix(1);
    ASSERT_NE(x, nullptr);
    x->SetDataStorage(MDS_MEMORY);
    EXPECT_EQ(x->GetWidth(), 3);
    // The kept-out sample 2 still has its row: keeping a sample out reduces what the library sees,
    // not the size of the stored matrix.
    EXPECT_EQ(x->GetHeight(), kN);
    EXPECT_EQ(x->GetDepth(), 2);
    // Plane 2 is primary C, column 3 secondary 4.
    EXPECT_EQ(Cell(*x, 3, 5, 2), three_way_test::TrilinearValue(3, 4, 5));
    EXPECT_EQ(Cell(*x, 1, 1, 1), three_way_test::TrilinearValue(1, 1, 1));
    CMatrix* y = r.FindResultMatrix(2);
    ASSERT_NE(y, nullptr);
    y->SetDataStorage(MDS_MEMORY);
    EXPECT_EQ(Cell(*y, 1, 4), three_way_test::TrilinearY(4));
    EXPECT_EQ(r.GetDimSize(DK_PRIXVARS), 2);
    EXPECT_EQ(r.GetDimSize(DK_SECXVARS), 3);
    EXPECT_EQ(r.GetDimSize(DK_PCS), 2);
    EXPECT_EQ(r.GetDimSize(DK_SAMPLES), kN);
    r.ExitAnalysis(false);
}

TEST_F(Res3DTest, SecondarySampleLayoutIsRefused)
{
    RegisterDataTableClasses();
    CRaw3DData t;
    t.Initialize();
    CNameList vn, sn;
    for (int i = 1; i <= 2; ++i)
        vn.push_back(MakeName("v" + std::to_string(i)));
    for (int i = 1; i <= 6; ++i)
        sn.push_back(MakeName("s" + std::to_string(i)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    // The samples carry the two-way structure here: 2 times 3 gives the six sample names, against
    // only two plain variables.
    t.CreateMatrix(2, 0, 2, 3, vp, sp, std::move(vn), std::move(sn));
    ASSERT_TRUE(t.IsO2VDataLayout());
    CRes3DPLSData r;
    r.Initialize();
    EXPECT_THROW(r.InitAnalysis(&t, ytable.get(), CSet("1-6"), CSet("1"), CSet("1-2"), CSet("1"), CSet(),
                                CSet(), CSet(), CSet(), CSet()),
                 CInternErrException);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("secondary samples"), std::string::npos);
}

TEST_F(Res3DTest, RunStoresTheResultsInOrderWithTheirKinds)
{
    CFakeNpls fake;
    g_pFake = &fake;
    nplslib::CScopedFactory factory({&FakeFactory, nullptr});
    CRes3DPLSData r;
    Init(r, 2, VAL_METHOD_NONE);
    ASSERT_TRUE(Run(r));
    // The data the library saw: used samples, secondary and primary variables.
    EXPECT_EQ(fake.n, kN - 1);
    EXPECT_EQ(fake.J, 3);
    EXPECT_EQ(fake.K, 2);
    EXPECT_EQ(fake.nValidation, 0);
    EXPECT_EQ(fake.nScaleSec, 1);
    EXPECT_EQ(fake.nYOrder, 2);
    // Without validation each used sample gets code 1; the vector has seven entries because sample
    // 2 is left out.
    EXPECT_EQ(fake.codes, std::vector<int32_t>(size_t(kN - 1), 1));
    // Ids 132, 106 and 311 have to be fetched as arrays, since GetResultValue has no case for them
    // and would return 6. The suggested component count, id 1, comes last.
    const std::vector<int32_t> order = {132, 106, 201, 101, 102, 103, 104, 105, 107, 313, 314, 118, 119, 120,
                                        121, 108, 109, 110, 111, 137, 141, 130, 124, 125, 122, 123, 312, 304,
                                        311, 134, 133, 316, 143, 144, 145, 146, 112, 113, 126, 127, 117, 202,
                                        131, 135, 136, 315, 139, 147, 148, 149, 150, 151, 1};
    EXPECT_EQ(fake.fetched, order); // 128 and 129 only under cross validation
    // Has looks for ids of stored matrices, which are numbered separately from the library ids in
    // the list above. The same number can mean different things in the two.
    EXPECT_FALSE(Has(r, 23));
    EXPECT_FALSE(Has(r, 24));
    // The per-component lists: the n-th matrix is the n-component one.
    ASSERT_EQ(r.GetRegCoefList().size(), 2u);
    // One entry more than the coefficients, because the X residuals start at 0 components. Here
    // index 0 is the matrix for 0 components and index 1 the one for 1 component.
    ASSERT_EQ(r.GetXResList().size(), 3u);
    const CMatrix& b2 = *r.GetRegCoefList()[1];
    EXPECT_EQ(b2.GetDepth(), 2);
    EXPECT_EQ(Cell(b2, 1, 1, 1), 2000.0f);
    // Rows run fastest in a block, then columns, then planes. With one row and three columns,
    // column 3 of plane 2 lies at offset 2 + 3 = 5, and the second block starts at 2000.
    EXPECT_EQ(Cell(b2, 3, 1, 2), 2005.0f);
    // Eix: kept-out sample 2 keeps its mark; sample 3 is the second used one.
    const CMatrix& e1 = *r.GetXResList()[0];
    EXPECT_EQ(Cell(e1, 1, 1, 1), 1000.0f);
    // The library's rows skip sample 2, so its second row has to land in row 3 of the stored
    // matrix.
    EXPECT_EQ(Cell(e1, 1, 3, 1), 1001.0f);
    EXPECT_TRUE(IsMiss(Cell(e1, 1, 2, 1)));
    // Explained X variance from 0 components.
    CMatrix* ex = r.FindResultMatrix(141);
    ASSERT_NE(ex, nullptr);
    ex->SetDataStorage(MDS_MEMORY);
    EXPECT_EQ(ex->GetHeight(), 3);
    EXPECT_EQ(Cell(*ex, 1, 1), 0.0f);
    // The fetched values are 10 and 11 for one and two components. A zero row is put in front for
    // 0 components, so the value for two components stands in row 3.
    EXPECT_EQ(Cell(*ex, 1, 3), 11.0f);
    // The suggested count 2.9 becomes 2 for suggested and used.
    EXPECT_EQ(r.GetModel().GetSuggestedNumPCs(), 2);
    EXPECT_EQ(r.GetModel().GetNumPCsUsed(), 2);
    EXPECT_EQ(r.GetXWeightCode(), 2);
    EXPECT_EQ(r.GetPriXWeightCode(), 1);
    EXPECT_FALSE(r.IsUnweighted());
    EXPECT_EQ(r.GetRunEnd(), E3DRunEnd::Done);
    g_pFake = nullptr;
}

TEST_F(Res3DTest, EmptyOffsetsBecomeAZeroColumnAndCrossValidationAddsItsTotals)
{
    CFakeNpls fake;
    fake.bEmptyB0 = true;
    g_pFake = &fake;
    nplslib::CScopedFactory factory({&FakeFactory, nullptr});
    CRes3DPLSData r;
    Init(r, 2, VAL_METHOD_CROSS);
    // The segments go 1, 2, 3, 4, 1, 2, 3, 4 over the eight samples. Sample 2 is kept out, so its
    // segment is dropped and the library receives 1, 3, 4, 1, 2, 3, 4. They are set between Init
    // and Run, because Init sets up the sample properties and Run passes on the codes.
    for (size_t i = 0; i < r.GetSamPropsList().size(); ++i)
        r.GetSamPropsList()[i]->SetCrossValSegment(int32_t(i % 4) + 1);
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(fake.nValidation, 1);
    EXPECT_EQ(fake.codes, (std::vector<int32_t>{1, 3, 4, 1, 2, 3, 4}));
    CMatrix* b0 = r.FindResultMatrix(40);
    ASSERT_NE(b0, nullptr);
    b0->SetDataStorage(MDS_MEMORY);
    EXPECT_EQ(Cell(*b0, 1, 1), 0.0f);
    EXPECT_TRUE(Has(r, 23));
    EXPECT_TRUE(Has(r, 24));
    g_pFake = nullptr;
}

TEST_F(Res3DTest, FailedFetchIsReportedAndKeepsNoResult)
{
    CFakeNpls fake;
    // This id comes in the middle of the sequence, after coefficients and residuals have already
    // been fetched, so the test shows that results taken before the failure are dropped too.
    fake.nFailId = 137;
    g_pFake = &fake;
    nplslib::CScopedFactory factory({&FakeFactory, nullptr});
    CRes3DPLSData r;
    Init(r, 2, VAL_METHOD_NONE);
    EXPECT_FALSE(Run(r));
    EXPECT_EQ(r.GetRunEnd(), E3DRunEnd::FetchFailed);
    // The failing id is the last one asked for: the run stops there and does not try the rest.
    EXPECT_EQ(fake.fetched.back(), 137);
    EXPECT_TRUE(r.GetRegCoefList().empty());
    EXPECT_TRUE(r.GetXResList().empty());
    // Only the X and Y input matrices from the set-up remain.
    EXPECT_EQ(Ids(r), (std::vector<int32_t>{1, 2}));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("137"), std::string::npos);
    g_pFake = nullptr;
}

TEST_F(Res3DTest, StopInTheLibraryShowsTheAbortMessage)
{
    CFakeNpls fake;
    fake.bThrowStop = true;
    g_pFake = &fake;
    nplslib::CScopedFactory factory({&FakeFactory, nullptr});
    CRes3DPLSData r;
    Init(r, 2, VAL_METHOD_NONE);
    // The exception thrown inside the library call does not reach the caller; the run reports it
    // as a plain false with its own end state.
    EXPECT_FALSE(Run(r));
    EXPECT_EQ(r.GetRunEnd(), E3DRunEnd::Stopped);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Calculations Aborted\nResults are not Saved");
    g_pFake = nullptr;
}

TEST_F(Res3DTest, ModelSizesFilterTheListsAndMicroKeepsTheLastB)
{
    // Expected list lengths for each model size, and the first value of the first coefficient
    // matrix kept. For the micro size that value is 2000, the start of the second block, so the
    // single matrix left is the one for all components.
    struct Case {
        int32_t size;
        size_t b, bw, eix;
        float firstB;
    };
    for (const Case& c : {Case{MS_FULL, 2, 2, 3, 1000.0f}, Case{MS_COMPACT, 2, 2, 0, 1000.0f},
                          Case{MS_MINIMUM, 2, 0, 0, 1000.0f}, Case{MS_MICRO, 1, 0, 0, 2000.0f}}) {
        SCOPED_TRACE(c.size);
        CFakeNpls fake;
        g_pFake = &fake;
        nplslib::CScopedFactory factory({&FakeFactory, nullptr});
        CRes3DPLSData r;
        // Set before Init, which calls Initialize, so the size has to survive Initialize for these
        // counts to hold.
        r.SetModelSize(c.size);
        Init(r, 2, VAL_METHOD_NONE);
        ASSERT_TRUE(Run(r));
        EXPECT_EQ(r.GetRegCoefList().size(), c.b);
        EXPECT_EQ(r.GetRegCoefWList().size(), c.bw);
        EXPECT_EQ(r.GetXResList().size(), c.eix);
        EXPECT_EQ(Cell(*r.GetRegCoefList()[0], 1, 1, 1), c.firstB);
        g_pFake = nullptr;
    }
}

TEST_F(Res3DTest, ComponentViewsPickByCount)
{
    CFakeNpls fake;
    // Has to match the five components asked for in Init below.
    fake.nCount = 5;
    g_pFake = &fake;
    nplslib::CScopedFactory factory({&FakeFactory, nullptr});
    CRes3DPLSData r;
    Init(r, 5, VAL_METHOD_NONE);
    ASSERT_TRUE(Run(r));
    struct Case {
        int32_t comp, id;
        float first;
    };
    // Component 0 and a count beyond the model, such as 9, both select the last matrix, here 5000.
    // Id 37 starts at 0 components, so 2 components select its third block, 3000; id 42 starts at
    // 1, so the same count selects 2000.
    for (const Case& c : {Case{3, 39, 3000.0f}, Case{0, 39, 5000.0f}, Case{9, 39, 5000.0f},
                          Case{2, 37, 3000.0f}, Case{2, 42, 2000.0f}}) {
        SCOPED_TRACE(c.comp * 100 + c.id);
        std::unique_ptr<CMatrixInfo> mi = r.GetCompMatrixInfo(c.comp, c.id);
        ASSERT_NE(mi, nullptr);
        EXPECT_EQ(Cell(mi->GetMatrix(), 1, 1, 1), c.first);
    }
    std::unique_ptr<CMatrixInfo> w = r.GetRegCoefMatrixInfo(3, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Cell(w->GetMatrix(), 1, 1, 1), 3000.0f);
    g_pFake = nullptr;
}

TEST_F(Res3DTest, RealLibraryRunSavesLoadsAndPredicts)
{
    CRes3DPLSData r;
    // No scoped factory is set here, so the real library runs. No sample is kept out, so every row
    // of the fitted values can be compared with y.
    Init(r, 2, VAL_METHOD_CROSS, CSet());
    // Eight samples in eight segments: each sample is left out once on its own.
    for (size_t i = 0; i < r.GetSamPropsList().size(); ++i)
        r.GetSamPropsList()[i]->SetCrossValSegment(int32_t(i) + 1);
    // Set after Init, which initialises the result afresh. The name is compared again after
    // loading.
    r.GetModel().SetYDataName(ytable->GetFileName());
    ASSERT_TRUE(Run(r)) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    for (int32_t id : {30, 31, 29, 28, 136, 33, 45, 46, 15, 16, 17,  18,  11,  12,  13,  14,  47,
                       48, 21, 22, 19, 20,  38, 50, 40, 43, 51, 137, 138, 139, 140, 141, 142, 35,
                       36, 26, 23, 24, 7,   8,  52, 53, 25, 49, 9,   10,  144, 145, 6})
        EXPECT_TRUE(Has(r, id)) << id;
    ASSERT_EQ(r.GetRegCoefList().size(), 2u);
    // The fitted values of 2 components against y.
    CMatrix* fit = r.FindResultMatrix(45);
    fit->SetDataStorage(MDS_MEMORY);
    for (int s = 1; s <= kN; ++s)
        EXPECT_NEAR(Cell(*fit, 1, s, 2), three_way_test::TrilinearY(s), 0.05);

    const std::string path = dir.File("model.44D");
    r.SaveToFile(path);
    const std::string bytes = test::ReadFileBytes(path);
    EXPECT_EQ(int64_t(bytes.size()) >= 28700, true);
    CRes3DPLSData l;
    l.Initialize();
    l.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(l.GetNumPriXVar(), 2);
    EXPECT_EQ(l.GetCommonPriXVarNames()->at(1)->GetName(), "C");
    ASSERT_EQ(l.GetRegCoefList().size(), 2u);
    ASSERT_EQ(l.GetXResList().size(), 3u);
    // Compared exactly, without a tolerance: saving and loading must not change the value.
    EXPECT_EQ(Cell(*l.GetRegCoefList()[1], 2, 1, 2), Cell(*r.GetRegCoefList()[1], 2, 1, 2));
    EXPECT_EQ(l.GetModel().GetYDataName(), ytable->GetFileName());
    EXPECT_EQ(l.GetModel().GetNumPCs(), 2);
    EXPECT_EQ(l.GetModel().GetName(), path);
    EXPECT_EQ(l.GetXWeightCode(), 2);

    // Prediction of the same table reproduces the fitted values.
    CRes3DPredData p;
    p.Initialize();
    // The loaded result is used rather than r; its model name is the path of the saved file, and
    // the reloaded prediction is checked for that path further down.
    p.GetModelUsed() = l;
    p.SetIncludeYRef(true);
    p.SetNumPredPCs(2);
    p.InitAnalysis(table.get(), ytable.get(), CSet("1-8"), CSet("1,2,4"), CSet("1,3"), CSet("1"), CSet(),
                   CSet(), CSet(), CSet(), CSet());
    bool ok = false;
    {
        CEngineRun run(&p, &dlg);
        ok = p.RunAnalysis();
    }
    p.ExitAnalysis(ok);
    ASSERT_TRUE(ok) << p.GetRunMessage();
    EXPECT_EQ(p.GetCurrentModel(), nullptr); // closed once stored
    CMatrix* yp = p.FindResultMatrix(86);
    ASSERT_NE(yp, nullptr);
    yp->SetDataStorage(MDS_MEMORY);
    // The selection has to equal the one used in calibration; only then must prediction and fit
    // agree for each sample.
    for (int s = 1; s <= kN; ++s)
        EXPECT_NEAR(Cell(*yp, 1, s, 2), Cell(*fit, 1, s, 2), 1e-3);
    for (int32_t id : {88, 90, 87, 33, 20, 12, 142, 30})
        EXPECT_TRUE(Has(p, id)) << id;
    EXPECT_EQ(p.GetXResList().size(), 3u);
    CMatrix* dev = p.FindResultMatrix(87);
    EXPECT_EQ(dev->GetDepth(), 2);

    // A component count beyond the model's, or data of another shape, are refused.
    CRes3DPredData q;
    q.Initialize();
    q.GetModelUsed() = l;
    q.SetNumPredPCs(3);
    q.InitAnalysis(table.get(), nullptr, CSet("1-8"), CSet("1,2,4"), CSet("1,3"), CSet(), CSet(), CSet(),
                   CSet(), CSet(), CSet());
    // The refusal comes from RunAnalysis itself, without an engine run being opened. The message
    // names the allowed range, which ends at the two components of the model.
    EXPECT_FALSE(q.RunAnalysis());
    EXPECT_NE(q.GetRunMessage().find("between 1 and 2"), std::string::npos);
    EXPECT_EQ(q.GetCurrentModel(), nullptr);
    q.ExitAnalysis(false);
    CRes3DPredData w;
    w.Initialize();
    w.GetModelUsed() = l;
    w.SetNumPredPCs(2);
    // Two secondary variables where the model was built on three; the primary selection still
    // matches, so only the secondary count can be the cause.
    w.InitAnalysis(table.get(), nullptr, CSet("1-8"), CSet("1,2"), CSet("1,3"), CSet(), CSet(), CSet(),
                   CSet(), CSet(), CSet());
    EXPECT_FALSE(w.RunAnalysis());
    EXPECT_NE(w.GetRunMessage().find("secondary"), std::string::npos);
    w.ExitAnalysis(false);

    // The prediction's image.
    const std::string ppath = dir.File("pred.32D");
    p.SaveToFile(ppath);
    CRes3DPredData lp;
    lp.Initialize();
    lp.FastLoadFromFile(ppath.c_str(), MDS_MEMORY, true, true, false);
    // The prediction file also carries the description of its model, so name and primary variable
    // count are there without loading the model separately.
    EXPECT_TRUE(lp.GetIncludeYRef());
    ASSERT_EQ(lp.GetModelList().size(), 1u);
    EXPECT_EQ(lp.GetModelUsed().GetName(), path);
    EXPECT_EQ(lp.GetModelUsed().GetNumPriXVar(), 2);
}
