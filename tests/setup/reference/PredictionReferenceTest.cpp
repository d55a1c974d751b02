// Prediction from sheet to result against R (tests/reference/setup_prediction_yarn.R): a PLS1
// model of the yarn data (samples 1-18, centred, 10 components) saved in the data root, its
// explained calibration Y variance as the variance dialog shows it, and Task > Predict finding the
// model by its typed name and predicting samples 19-28 with 3 components, run by the application
// core.

#include "../PredFixture.cpp"
#include "../SetupFixture.h"

#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "kernels/ColumnStats.h"
#include "matrix/DimensionKinds.h"
#include "platform/UserHooks.h"
#include "results/ResPredData.h"
#include "setup/AnalysisTasks.h"
#include "setup/PredDlg.h"
#include "setup/VarianceDlg.h"
#include "store/KestStdFile.h"
#include "store/User.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>

namespace {

// Each test starts from what the fixture leaves behind: a fresh data root, a logged-in core, a
// model file at `model` and an open editor document holding all 28 samples. The first test reads
// that file twice, once as a raw result whose residual variances it converts itself and once
// through the variance dialog, and holds both against one R column. The second lets a scripted
// runner fill in the prediction sheet while `OnTaskPredict` runs, then reads the result that
// `TestCore` kept instead of showing. The runner, the sheet factory and `pAppCore` are global, so
// `TearDown` has to reset them.
const std::string kData = VELTRANE_TEST_DATA_DIR;
const std::string kYarn = std::string(VELTRANE_SOURCE_DIR) + "/tests/engine/reference/data/";

// Splits each line at commas by hand. A missing file gives an empty vector, which `YarnTable`
// catches by its row count, while an empty cell or a blank line makes `std::stod` throw.
std::vector<std::vector<double>> ReadRows(const std::string& sPath)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(sPath);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> r;
        size_t b = 0;
        // With "1,2" the cells start at 0 and 2, then `b` becomes 4, past the length of 3, and the
        // loop ends. The `<=` also visits the empty cell after a trailing comma, which throws
        // rather than being dropped.
        while (b <= line.size()) {
            size_t e = line.find(',', b);
            if (e == std::string::npos)
                e = line.size();
            r.push_back(std::stod(line.substr(b, e - b)));
            b = e + 1;
        }
        rows.push_back(r);
    }
    return rows;
}

/// 28 samples: the 268 X variables, then the density.
std::unique_ptr<CRawData> YarnTable()
{
    const auto x = ReadRows(kYarn + "yarn_x.csv");
    const auto y = ReadRows(kYarn + "yarn_y.csv");
    // The row counts are tested first, so `x[0]` is not touched when the file was missing. `SetUp`
    // turns the null into a test failure.
    if (x.size() != 28 || y.size() != 28 || x[0].size() != 268)
        return nullptr;
    std::vector<float> v;
    // Values go in column by column, 28 per variable, so cell (r, c) sits at c * 28 + r. Index 268
    // is the density, which the one-based set texts below call variable 269.
    for (size_t c = 0; c < 269; ++c)
        for (size_t r = 0; r < 28; ++r)
            v.push_back(static_cast<float>(c < 268 ? x[r][c] : y[r][0]));
    auto t = setup_test::MakeTable(28, 269, v);
    t->SetDefXVarSet(setup_test::AddSet(*t, true, "NIR", "1-268"));
    t->SetDefYVarSet(setup_test::AddSet(*t, true, "Density", "269"));
    // Samples 19-28 are the ones the model leaves out, since `SetUp` fits it on "1-18".
    t->SetDefSamSet(setup_test::AddSet(*t, false, "New", "19-28"));
    return t;
}

// Stands in for the application core so that a finished result ends in `viewed` instead of a
// window.
class TestCore : public CVeltraneCore {
public:
    TestCore() : CVeltraneCore(50, false) {}
    CCoreDoc* NewViewerDocument(std::unique_ptr<CFIB> pResult, const std::string&) override
    {
        // Taking ownership keeps the result alive after the task returns. The document handed back
        // is a member, so its pointer holds as long as the core does.
        viewed = std::move(pResult);
        return &viewerDoc;
    }
    std::unique_ptr<CFIB> viewed;
    CCoreDoc viewerDoc;
};

class PredictionReference : public ::testing::Test {
protected:
    // The core must be initialized and a user logged in before `GetDataRoot` is asked for the
    // model's place, and the template is installed before a document is created from it.
    void SetUp() override
    {
        CUser::SetHashLimits(1, 8192);
        CAppCore::SetLoginFailureDelay(std::chrono::milliseconds(0));
        root = tmp.path().string() + "/root/";
        CreateDataRoot(root, "Anna Berg");
        pAppCore = &core;
        core.SetInstalledPath(root);
        ASSERT_TRUE(core.Initialize());
        ASSERT_TRUE(core.LoginUser("Anna Berg"));
        std::unique_ptr<CRawData> t = YarnTable();
        ASSERT_NE(t, nullptr);
        pred_test::SModelSpec spec;
        spec.sSams = "1-18";
        spec.sXVars = "1-268";
        spec.sYVars = "269";
        spec.nNumPCs = 10;
        model = core.GetDataRoot() + "/yarn.41D";
        // The model is saved from the table while `t` still owns it; the document takes the table
        // over a few lines further down.
        ASSERT_TRUE(pred_test::SaveModel(*t, model, spec));
        core.InstallStdEditorDocTemplate(&tmpl);
        doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        doc->CreateGridData(std::move(t));
        tmpl.SetNewDocTitle("YARN");
        doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
    }
    void TearDown() override
    {
        // The runner and the factory are static state that would otherwise reach the next test.
        // Documents are closed while `pAppCore` still points at a live core.
        CSheetModel::SetRunner({});
        SetPredictionSheetFactory({});
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }

    // Members are destroyed in reverse order, so the template and the core are gone before the
    // directory that holds their files is removed.
    test::TempDir tmp;
    test::ScriptedHooks hooks;
    std::string root;
    std::string model;
    TestCore core;
    CStdEditorDocTemplate tmpl;
    CStdEditorDoc* doc = nullptr;
};

TEST_F(PredictionReference, ExplainedCalibrationYVarianceEqualsPlsR2)
{
    const std::vector<double> ref = pred_test::ReadColumn(kData + "/yarn_explvar.csv");
    // Eleven values: 0 to 10 components.
    ASSERT_EQ(ref.size(), 11u);
    // The stored residual variances, turned into percent as the dialog does.
    std::unique_ptr<CFIB> obj = CQORAStdFile::NewFileableObject(FTC_RES_PLS1);
    auto* res = dynamic_cast<CResData*>(obj.get());
    ASSERT_NE(res, nullptr);
    res->Initialize();
    res->FastLoadFromFile(model.c_str(), MDS_MEMORY, true, false, false);
    const CMatrix* pYCal = res->FindResultMatrix(13);
    ASSERT_NE(pYCal, nullptr);
    ASSERT_EQ(pYCal->GetHeight(), 11);
    std::vector<float> v;
    for (int32_t r = pYCal->GetStartRow(); r <= pYCal->GetEndRow(); ++r)
        v.push_back(pYCal->GetValue(pYCal->GetStartCol(), r, pYCal->GetStartPln()));
    std::vector<float> e(v.size());
    CALCEXPLVAR(v.data(), e.data(), 10, 1);
    // The tolerance is relative above 1 and absolute below: a reference of 95 allows 0.0095, one
    // of 0.2 allows 0.0001.
    for (size_t a = 0; a < 11; ++a)
        EXPECT_NEAR(e[a], ref[a], 1e-4 * std::max(1.0, std::fabs(ref[a]))) << "components " << a;

    // The dialog's lines show the same numbers with two decimals.
    CModel m;
    ASSERT_TRUE(ReadModelFile(model, m));
    std::vector<CModel> models = {m};
    CVarianceDlg dlg(&models, nullptr, 0);
    dlg.OnInitDialog();
    dlg.OnTogglePercent();
    const auto lines = dlg.GetLines();
    ASSERT_EQ(lines.size(), 11u);
    for (size_t a = 0; a < 11; ++a) {
        // The number compared is the third field of the line, the text between the second and the
        // third bar.
        const std::string& l = lines[a];
        const size_t p1 = l.find('|'), p2 = l.find('|', p1 + 1), p3 = l.find('|', p2 + 1);
        // Rounding to two decimals moves a value by up to 0.005; the extra 0.0001 leaves room for
        // the calculation itself.
        EXPECT_NEAR(std::stod(l.substr(p2 + 1, p3 - p2 - 1)), ref[a], 0.0051) << l;
    }
}

TEST_F(PredictionReference, TaskPredictFindsTheModelByNameAndPredictsLikeR)
{
    const std::vector<double> ref = pred_test::ReadColumn(kData + "/yarn_heldout_pred.csv");
    ASSERT_EQ(ref.size(), 10u);
    RegisterPredictionSheet();
    // The script runs inside `OnTaskPredict`. A failed ASSERT in it leaves only the lambda, so no
    // prediction is started and the check on `core.viewed` then stops the test.
    setup_test::ScriptedRunner runner([](CSheetModel& m) {
        auto& s = static_cast<CPredDlg&>(m);
        s.Controls().UserSetText(0, IDC_MODEL_NAME, "yarn");
        s.OnCommand(0, IDC_MODEL_NAME, SN_CHANGE);
        // The typed name is followed by a change notice and a move of the focus; only after both
        // is the model expected to be found. The number of components goes the same way.
        s.OnFocus(0, IDC_FIND_MODEL);
        ASSERT_NE(s.GetModel(), nullptr);
        s.Controls().UserSetText(0, IDC_NUM_PCS, "3");
        s.OnCommand(0, IDC_NUM_PCS, SN_CHANGE);
        s.OnFocus(0, IDC_FIND_MODEL);
        EXPECT_EQ(s.GetNumPCs(), 3);
        s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    });
    hooks.AnswerNextBox(plat::IDYES); // more components than suggested, if it asks
    OnTaskPredict(*doc);
    ASSERT_NE(core.viewed, nullptr);
    auto* pred = dynamic_cast<CResPredData*>(core.viewed.get());
    ASSERT_NE(pred, nullptr);
    const CMatrix* pY = pred->FindResultMatrix(RM_YPREDICTED);
    ASSERT_NE(pY, nullptr);
    for (int32_t i = 1; i <= 10; ++i) {
        // Samples may lie along the columns or the rows of the result, so the index is applied to
        // whichever direction holds them. The third plane, start + 2, is the one for 3 components.
        const bool bSamCols = pY->GetColKind() == DK_SAMPLES;
        const float p =
            bSamCols ? pY->GetValue(pY->GetStartCol() + i - 1, pY->GetStartRow(), pY->GetStartPln() + 2)
                     : pY->GetValue(pY->GetStartCol(), pY->GetStartRow() + i - 1, pY->GetStartPln() + 2);
        EXPECT_NEAR(p, ref[size_t(i - 1)], 1e-4 * std::max(1.0, std::fabs(ref[size_t(i - 1)])))
            << "sample " << i;
    }
}

} // namespace
