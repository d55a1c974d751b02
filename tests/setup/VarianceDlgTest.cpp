// The explained-variance dialog over model files (its table lines, the residual and explained
// views, the number of components handed back) and the transformation selection dialog (input
// variables from the selected steps' scopes, the one-MSC rule of an export).

#include "PredFixture.h"
#include "SetupFixture.h"

#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "platform/UserHooks.h"
#include "results/Res3DPLSData.h"
#include "results/ResData.h"
#include "setup/PredDlg.h"
#include "setup/SelectTransDlg.h"
#include "setup/VarianceDlg.h"
#include "store/KestStdFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <tuple>

using namespace pred_test;

namespace {

// Gives the events and the saved files of these tests one fixed user, so nothing here depends on
// who is logged in.
CUser User()
{
    return CUser("Anna Berg", "AB", "", 0);
}

// Cuts a table line at each bar and keeps empty fields, so the position of a field stays fixed: 0
// is the component number, 1 and 2 are X and Y in calibration, 3 and 4 are X and Y in validation.
// " 1|5.0| |6.0| " gives five fields.
std::vector<std::string> Split(const std::string& s)
{
    std::vector<std::string> out;
    size_t b = 0;
    for (size_t e = s.find('|'); e != std::string::npos; b = e + 1, e = s.find('|', b))
        out.push_back(s.substr(b, e - b));
    // The rest after the last bar; a string without a bar comes back whole as the single field, so
    // the result is never empty.
    out.push_back(s.substr(b));
    return out;
}

// Each test starts from one PLS and one PCA model computed from the same table, saved to a
// temporary folder and read back. The dialog reads its numbers from those files, so a test changes
// what is shown by changing the file or the name in the model.
class VarianceDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = MakeModelTable();
        SModelSpec spec;
        // Three components give matrices of four rows, 0 to 3; the line counts and the allowed
        // range "between 1 and 3" in the tests below follow from this number.
        spec.nNumPCs = 3;
        ASSERT_TRUE(SaveModel(*table, dir.File("fat.41D"), spec));
        spec.nMethod = CM_PCA;
        ASSERT_TRUE(SaveModel(*table, dir.File("scores.11D"), spec));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
        // models being filled.
        ASSERT_TRUE(ReadModelFile(dir.File("fat.41D"), pls));
        ASSERT_TRUE(ReadModelFile(dir.File("scores.11D"), pca));
    }
    // The runner is static and would outlive the test that set it; without the reset a later
    // DoModal would run the old script.
    void TearDown() override { CVarianceDlg::SetRunner({}); }

    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRawData> table;
    CModel pls, pca;
};

// Checks both kinds of file in one dialog: the PLS lines must have a number in all fields, and
// after the switch to the PCA model the two Y fields are blank and their controls disabled.
TEST_F(VarianceDlgTest, ResidualLinesPerComponentAndBlankYForPca)
{
    // The dialog gets a pointer to this vector, so it has to outlive the dialog. The order here is
    // also the order in the model list: 0 is PLS, 1 is PCA.
    std::vector<CModel> models = {pls, pca};
    CVarianceDlg dlg(&models, nullptr, 0);
    dlg.OnInitDialog();
    const std::vector<std::string> lines = dlg.GetLines();
    ASSERT_EQ(lines.size(), 4u); // components 0 to 3
    // A blank, one digit for the component and four fields of number characters, exponents
    // included. A blank field does not match, so this also proves that no Y value is missing for
    // PLS.
    const std::regex form(R"(^ [0-9]\|[-0-9.e+]+\|[-0-9.e+]+\|[-0-9.e+]+\|[-0-9.e+]+$)");
    for (const std::string& l : lines)
        EXPECT_TRUE(std::regex_match(l, form)) << l;
    EXPECT_EQ(Split(lines[0])[0], " 0");
    EXPECT_EQ(Split(lines[3])[0], " 3");
    EXPECT_TRUE(dlg.Controls().IsEnabled(0, IDC_VAR_CAL_Y));
    // Look only: the component edit is hidden.
    EXPECT_FALSE(dlg.Controls().IsVisible(0, IDC_VAR_NUMPCS));
    EXPECT_FALSE(dlg.Controls().IsVisible(0, IDC_VAR_NUMPCS_LABEL));
    EXPECT_EQ(dlg.Controls().GetItemCount(0, IDC_VAR_MODEL), 2);
    EXPECT_EQ(dlg.Controls().Get(0, IDC_VAR_MODEL)->items[1].sText, "scores");

    dlg.Controls().UserSetCurSel(0, IDC_VAR_MODEL, 1);
    // Setting the selection only changes the control here; the test calls the handler itself to
    // make the dialog load the newly selected model.
    dlg.OnSelChangeModel();
    for (const std::string& l : dlg.GetLines()) {
        const auto c = Split(l);
        // Fatal, because the checks below index up to field 4. Blank Y values still count as
        // fields, so a PCA line has five as well.
        ASSERT_EQ(c.size(), 5u);
        EXPECT_EQ(c[2], " ");
        EXPECT_EQ(c[4], " ");
    }
    EXPECT_FALSE(dlg.Controls().IsEnabled(0, IDC_VAR_CAL_Y));
    EXPECT_FALSE(dlg.Controls().IsEnabled(0, IDC_VAR_VAL_Y));
}

// A line needs a value from each of the four residual matrices, so the shortest one sets the
// number of lines. Here three matrices have four rows and the validation Y has two, which leaves
// the lines for 0 and 1 components.
TEST_F(VarianceDlgTest, TheRowsStopAtTheShortestMatrix)
{
    // The validation Y of fat.41D keeps its first two components only.
    const std::string path = dir.File("fat.41D");
    {
        // The file's type code picks the class to create. The block around these lines destroys
        // the object before the dialog opens the rewritten file.
        std::unique_ptr<CFIB> obj = CQORAStdFile::NewFileableObject(CKestStdFile::GetFileTypeCode(path));
        auto* res = dynamic_cast<CResData*>(obj.get());
        ASSERT_NE(res, nullptr);
        res->Initialize();
        res->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
        CMatrix* yval = res->FindResultMatrix(14); // residual variance of Y in validation
        ASSERT_NE(yval, nullptr);
        // Makes sure the file really starts with rows for 0 to 3 components; otherwise the cut to
        // two rows would prove nothing.
        ASSERT_EQ(yval->GetEndRow() - yval->GetStartRow() + 1, 4);
        // Columns are kept as they are, rows become 2 and planes 1. The values do not have to
        // survive: the last line of the test expects 0.00 from this matrix.
        yval->Resize(yval->GetEndCol() - yval->GetStartCol() + 1, 2, 1, "", "", "");
        CUser user = User();
        res->SaveToFile(path, nullptr, &user);
    }
    std::vector<CModel> models = {pls};
    CVarianceDlg dlg(&models, nullptr, 0);
    dlg.OnInitDialog();
    const std::vector<std::string> lines = dlg.GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Split(lines[1])[0], " 1");
    EXPECT_EQ(Split(lines[1])[4], "0.00"); // the resized matrix's value
}

/// A three-way PLS result file holding the residual variances of `source` (a PLS1 result) and, as
/// its stored explained X variances, 10 x the row number (calibration) and 20 x (validation).
void WriteThreeWayResult(const std::string& source, const std::string& path)
{
    // Returns a fresh copy of the source result on each call. Two copies are needed because the
    // matrices are moved out of them, and 11 and 12 are used twice: once as residuals, once as the
    // base of the explained variances.
    auto load = [&] {
        std::unique_ptr<CFIB> obj = CQORAStdFile::NewFileableObject(CKestStdFile::GetFileTypeCode(source));
        auto* res = dynamic_cast<CResData*>(obj.get());
        res->Initialize();
        res->FastLoadFromFile(source.c_str(), MDS_MEMORY, true, false, false);
        // Ownership passes from the base class pointer to the returned one. Without the release
        // both would delete the same object.
        obj.release();
        return std::unique_ptr<CResData>(res);
    };
    std::unique_ptr<CResData> a = load(), b = load();
    CRes3DPLSData r;
    r.Initialize();
    // The four residual variance matrices go over unchanged, so the Y values of the three-way file
    // equal those of the source.
    for (int32_t id : {11, 12, 13, 14}) {
        auto& list = a->GetMatrixList();
        // A moved matrix leaves an empty pointer in the list of the source, hence the null test on
        // later passes. The loop appends to the other result's list, so its own iteration stays
        // valid.
        for (auto& m : list)
            if (m && m->GetMatrixId() == id)
                r.GetMatrixList().push_back(std::move(m));
    }
    // Each tuple is the id to copy from, the new id and the factor: 11 becomes 141 with 10 x row,
    // 12 becomes 142 with 20 x row. Row 3 then holds 30 and 60, values easily told from computed
    // percentages.
    for (auto [from, to, f] : {std::tuple{11, 141, 10.0f}, std::tuple{12, 142, 20.0f}}) {
        for (auto& m : b->GetMatrixList())
            if (m && m->GetMatrixId() == from) {
                // The matrix keeps the dimensions of the residual matrix and only gets a new id
                // and new values, so the explained rows line up with the residual rows.
                m->SetMatrixId(to);
                for (int32_t row = m->GetStartRow(); row <= m->GetEndRow(); ++row)
                    m->SetValue(f * float(row), m->GetStartCol(), row, m->GetStartPln());
                r.GetMatrixList().push_back(std::move(m));
            }
    }
    CUser user = User();
    r.SaveToFile(path, nullptr, &user);
}

// Explained X must come from the stored matrices while explained Y is computed from the residuals.
// The second model points at a two-way file, which gives an empty table without a message, and its
// component number can still be edited and handed back.
TEST_F(VarianceDlgTest, TheThreeWayFormReadsThreeWayResultsAndTheirStoredExplainedX)
{
    // Comes before the three-way file is written and read, since its classes have to be known when
    // an object is created from the file's type code.
    Register3DResultClasses();
    const std::string three = dir.File("yarn.44D");
    WriteThreeWayResult(dir.File("fat.41D"), three);
    ASSERT_EQ(CKestStdFile::GetFileTypeCode(three), FTC_RES_3DPLS);
    // Set before the copies below, so both descriptors start at 2 and a later 1 counts as a
    // change.
    pls.SetNumPCsUsed(2);
    C3DModel m3, other;
    // Assigns only the CModel part and leaves the members of C3DModel as constructed. The name is
    // then replaced by the path of the three-way file, which is where the dialog looks for the
    // matrices.
    static_cast<CModel&>(m3) = pls;
    m3.SetName(three);
    static_cast<CModel&>(other) = pls; // a two-way file: no table in this form
    std::vector<C3DModel> models = {m3, other};
    std::vector<int32_t> changed(2, 0);
    CVarianceDlg dlg(&models, &changed, 9, 0);
    EXPECT_TRUE(dlg.IsThreeWay());
    EXPECT_EQ(dlg.m_nAnalysisKind, 9);
    dlg.OnInitDialog();
    const auto residual = dlg.GetLines();
    ASSERT_EQ(residual.size(), 4u);
    dlg.OnTogglePercent();
    const auto explained = dlg.GetLines();
    ASSERT_EQ(explained.size(), 4u);
    for (size_t r = 0; r < explained.size(); ++r) {
        const auto e = Split(explained[r]), res = Split(residual[r]);
        EXPECT_EQ(std::stod(e[1]), 10.0 * double(r)); // stored, not computed
        EXPECT_EQ(std::stod(e[3]), 20.0 * double(r));
        EXPECT_NE(e[2], res[2]); // Y explained, computed from the residuals
    }
    EXPECT_TRUE(dlg.Controls().IsEnabled(0, IDC_VAR_CAL_Y));

    dlg.Controls().UserSetCurSel(0, IDC_VAR_MODEL, 1);
    dlg.OnSelChangeModel();
    EXPECT_TRUE(dlg.GetLines().empty());
    EXPECT_TRUE(hooks.boxes.empty());
    // OK hands the numbers back to the three-way descriptors.
    dlg.Controls().UserSetText(0, IDC_VAR_NUMPCS, "1");
    // The edit's text is taken over when the focus leaves it. Model 1 is still the selected one,
    // so the 1 goes to that model and model 0 keeps its 2.
    dlg.OnKillFocusNumPCs();
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(models[1].GetNumPCsUsed(), 1);
    EXPECT_EQ(changed, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(models[0].GetNumPCsUsed(), 2);
}

// The percent view is a second reading of the same file: toggling twice must give back exactly the
// first lines, character by character.
TEST_F(VarianceDlgTest, PercentTogglesBetweenResidualAndExplained)
{
    std::vector<CModel> models = {pls};
    CVarianceDlg dlg(&models, nullptr, -1);
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.Controls().IsEnabled(0, IDC_VAR_MODEL)); // one model
    EXPECT_EQ(dlg.Controls().GetText(0, IDC_VAR_TITLE), "Residual Variance");
    // Kept as a copy before the toggle, since the lines are asked for again after each change of
    // view.
    const auto residual = dlg.GetLines();
    dlg.OnTogglePercent();
    EXPECT_EQ(dlg.Controls().GetText(0, IDC_VAR_TITLE), "Explained Variance in %");
    const auto explained = dlg.GetLines();
    ASSERT_EQ(explained.size(), residual.size());
    // With no components nothing is explained yet, so the first line is zero in all four fields.
    EXPECT_EQ(explained[0], " 0|0.00|0.00|0.00|0.00");
    EXPECT_NE(explained[1], residual[1]);
    // Explained calibration Y grows with the components.
    EXPECT_LT(std::stod(Split(explained[1])[2]), std::stod(Split(explained[3])[2]));
    dlg.OnTogglePercent();
    EXPECT_EQ(dlg.GetLines(), residual);
}

// Works through the dialog as a user would: change model 1, apply, go back to model 0, enter a
// number that is refused, correct it and press OK. Each model keeps its own number, and the flags
// tell the caller which ones differ from what was passed in.
TEST_F(VarianceDlgTest, OkFlagsOnlyTheModelsWhoseComponentsChanged)
{
    pls.SetNumPCsUsed(2);
    CModel other = pls;
    std::vector<CModel> models = {pls, other};
    std::vector<int32_t> changed(2, 0);
    // The runner stands in for the modal loop and its return value becomes that of DoModal. It
    // does not call OnInitDialog, so it relies on DoModal having filled the controls.
    CVarianceDlg::SetRunner([](CVarianceDlg& d) {
        d.Controls().UserSetCurSel(0, IDC_VAR_MODEL, 1);
        d.OnSelChangeModel();
        d.Controls().UserSetText(0, IDC_VAR_NUMPCS, "1");
        d.OnKillFocusNumPCs();
        EXPECT_EQ(d.OnPerformAction(), 1);
        d.Controls().UserSetCurSel(0, IDC_VAR_MODEL, 0);
        d.OnSelChangeModel();
        // Model 1 was set to 1 just before; the 2 shows that the edit is refilled from the
        // selected model and does not carry the other's number along.
        EXPECT_EQ(d.Controls().GetText(0, IDC_VAR_NUMPCS), "2");
        // A value beyond the components calculated is refused and OK stays open.
        d.Controls().UserSetText(0, IDC_VAR_NUMPCS, "9");
        d.OnKillFocusNumPCs();
        // The refused 9 blocks OK and the focus goes back to the edit. Entering 2 again is needed
        // to get out, and since 2 is the starting number it must not be flagged as a change.
        EXPECT_FALSE(d.OnOK());
        EXPECT_EQ(d.GetFocusId(), IDC_VAR_NUMPCS);
        d.Controls().UserSetText(0, IDC_VAR_NUMPCS, "2");
        d.OnKillFocusNumPCs();
        return d.OnOK() ? plat::IDOK : plat::IDCANCEL;
    });
    CVarianceDlg dlg(&models, &changed, 0);
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(changed, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(models[0].GetNumPCsUsed(), 2);
    EXPECT_EQ(models[1].GetNumPCsUsed(), 1);
    // Only the last message is examined, so the test does not depend on how often the refusal is
    // told. The upper bound 3 is the number of components the file was computed with.
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("between 1 and 3"), std::string::npos);
}

// The dialog edits its own copies: even after OnPerformAction has run, Cancel must leave both the
// caller's models and the flags untouched.
TEST_F(VarianceDlgTest, CancelLeavesTheCallersModels)
{
    std::vector<CModel> models = {pls};
    std::vector<int32_t> changed(1, 0);
    CVarianceDlg::SetRunner([](CVarianceDlg& d) {
        d.Controls().UserSetText(0, IDC_VAR_NUMPCS, "1");
        d.OnKillFocusNumPCs();
        d.OnPerformAction();
        d.OnCancel();
        return plat::IDCANCEL;
    });
    // Read from the model instead of written as a number, since it was set when the file was made
    // and read back.
    const int32_t nBefore = models[0].GetNumPCsUsed();
    CVarianceDlg dlg(&models, &changed, 0);
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(models[0].GetNumPCsUsed(), nBefore);
    EXPECT_EQ(changed[0], 0);
}

// A model file that cannot be opened is an ordinary situation for the user: one message box, an
// empty table and no internal error.
TEST_F(VarianceDlgTest, AMissingFileIsToldAndLeavesTheTableEmpty)
{
    CModel m = pls;
    // Without a file name on the table the model points at none.41D, which no code here writes to
    // the temporary folder.
    m.SetName(table->GetFileName().empty() ? dir.File("none.41D") : table->GetFileName());
    std::vector<CModel> models = {m};
    CVarianceDlg dlg(&models, nullptr, 0);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.GetLines().empty());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Cannot Proceed"), std::string::npos);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// The flag of an entry is set when source and destination differ in components used, and this must
// be found out before the assignment makes them equal. Here 2 against 2 gives 0, 3 against 1 gives
// 1, and two default models give 0.
TEST(VarianceDlgCopy, FlagsCompareBeforeTheCopy)
{
    std::vector<CModel> src(3), dst(3);
    src[0].SetNumPCsUsed(2);
    dst[0].SetNumPCsUsed(2);
    src[1].SetNumPCsUsed(3);
    dst[1].SetNumPCsUsed(1);
    // Filled with 7 so that a flag left unwritten would show up; unchanged entries must be set to
    // 0 explicitly.
    std::vector<int32_t> flags(3, 7);
    CVarianceDlg::CopyArray(&src, &dst, &flags);
    EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(dst[1].GetNumPCsUsed(), 3);
    std::vector<CModel> fresh;
    // An empty destination grows to the size of the source, and null is accepted when no flags are
    // wanted.
    CVarianceDlg::CopyArray(&src, &fresh, nullptr);
    EXPECT_EQ(fresh.size(), 3u);
}

// --- the transformation selection dialog ----------------------------------------------------------

struct SScopeCase {
    const char* sFirst;
    const char* sSecond;
    // The number of different variables in both scopes together: 1-50 and 20-120 cover 1 to 120
    // and give 120, the overlap counted once; 5-9 twice gives 5, so it is a count and not the
    // highest number.
    int32_t nInputVars;
};

class SelectTransScopeTest : public ::testing::TestWithParam<SScopeCase> {};

// Two steps are selected beforehand through the set, and OK derives the number of input variables
// from their scopes and asks for confirmation.
TEST_P(SelectTransScopeTest, InputVariablesFollowTheSelectedScopes)
{
    test::ScriptedHooks hooks;
    CSelectTransDlg dlg;
    dlg.m_Log.AddEvent(
        std::make_unique<CDataTransSNVEvent>(User(), 1709820300, CSet(GetParam().sFirst), CSet("1-8")));
    dlg.m_Log.AddEvent(
        std::make_unique<CDataTransSNVEvent>(User(), 1709820400, CSet(GetParam().sSecond), CSet("1-8")));
    dlg.bAutoPretreatMode = true;
    // Must be set before OnInitDialog, which marks the entries from it. The positions count from
    // 1, while GetEntries counts from 0.
    dlg.m_SelTransSet = CSet("1-2");
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.GetEntries().size(), 2u);
    EXPECT_TRUE(dlg.GetEntries()[0].bSelected);
    // Answers are queued ahead, because the question appears inside OnOK.
    hooks.AnswerNextBox(plat::IDYES);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.GetNumInputVars(), GetParam().nInputVars);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The number of Automatic Pretreatment variables to be used in Prediction and "
              "Classification has been set to " +
                  std::to_string(GetParam().nInputVars) + ". Do you want to continue?");
    EXPECT_EQ(dlg.m_SelTransSet.GetIntervalString(-1), "1-2");
}

INSTANTIATE_TEST_SUITE_P(Table, SelectTransScopeTest,
                         ::testing::Values(SScopeCase{"1-100", "1-100", 100},
                                           SScopeCase{"1-50", "20-120", 120}, SScopeCase{"5-9", "5-9", 5}));

// With nothing selected OK asks nothing and leaves the number 7 alone. Once a step is selected,
// answering No clears the selection, but OnOK still returns true.
TEST(SelectTransDlg, NoAnswersEmptiesTheSelectionAndNothingSelectedAsksNothing)
{
    test::ScriptedHooks hooks;
    CSelectTransDlg dlg;
    dlg.m_Log.AddEvent(std::make_unique<CDataTransSNVEvent>(User(), 1709820300, CSet("1-10"), CSet("1-8")));
    dlg.SetNumInputVars(7);
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(dlg.GetNumInputVars(), 7);
    dlg.SelectAll(true);
    hooks.AnswerNextBox(plat::IDNO);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_TRUE(dlg.m_SelTransSet.IsEmpty());
}

// The same two MSC steps are refused for an export and accepted in automatic pretreatment mode,
// where the first of them is remembered by its position from 1.
TEST(SelectTransDlg, AnExportTakesOneMscStepOnly)
{
    test::ScriptedHooks hooks;
    CSelectTransDlg dlg;
    for (int i = 0; i < 2; ++i)
        dlg.m_Log.AddEvent(std::make_unique<CDataTransMSCEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8"),
                                                                "/m/a.50D", 1, 1, CSet(), CSet(), ""));
    dlg.OnInitDialog();
    dlg.SelectAll(true);
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "You have selected 2 MSC transformations.\nYou are only allowed to export "
                                   "one of these transformations");
    dlg.bAutoPretreatMode = true;
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.m_nFirstMSCEvent, 1);
}

// For each selected MSC step the user is asked for a folder, with the bare file name as caption,
// and the new path is folder plus name. The first step has a path with backslashes and the second
// one with slashes; both must be cut correctly.
TEST(SelectTransDlg, SetMscPathRepointsTheSelectedStepsAndAsksForAMissingFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // Only a.50D exists in the folder, so it is taken without a question and the one message is
    // about b.50D.
    std::ofstream(dir.File("a.50D")) << "x";
    CSelectTransDlg dlg;
    dlg.m_Log.AddEvent(std::make_unique<CDataTransMSCEvent>(User(), 1709820300, CSet("1-4"), CSet("1-8"),
                                                            "C:\\old\\a.50D", 1, 1, CSet(), CSet(), ""));
    // This step carries two paths; the last one, b.50D, is the one asked for and replaced, and
    // r.50D does not appear among the captions.
    dlg.m_Log.AddEvent(std::make_unique<CDataTransMSCEvent>(
        User(), 1709820300, CSet("1-4"), CSet("1-8"), "/old/r.50D", 1, 2, CSet(), CSet(), "/old/b.50D"));
    dlg.bAutoPretreatMode = true;
    std::vector<std::string> captions;
    // The lambda refers to local variables and the asker is static, so it is cleared again right
    // after the call that needs it.
    CSelectTransDlg::SetFolderAsker([&](const std::string& sCaption, std::string& sFolder) {
        captions.push_back(sCaption);
        sFolder = dir.path().string();
        return true;
    });
    dlg.OnInitDialog();
    dlg.SelectAll(true);
    hooks.AnswerNextBox(plat::IDYES); // register b.50D although it is not there
    dlg.OnSetMSCPath();
    CSelectTransDlg::SetFolderAsker({});
    EXPECT_EQ(captions, (std::vector<std::string>{"a.50D", "b.50D"}));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, " \"b.50D\" not found at \"" + dir.path().string() +
                                       "/\" \n Do you want to register this invalid path?");
    // The path of the missing file is in the list too, because the question was answered with Yes.
    EXPECT_EQ(dlg.m_MSCPathList, (std::vector<std::string>{dir.File("a.50D"), dir.File("b.50D")}));
    EXPECT_EQ(dlg.GetMSCPathSet().GetIntervalString(-1), "1-2");
    EXPECT_EQ(dlg.GetMSCResultPathSet().GetIntervalString(-1), "1");
    EXPECT_NE(dlg.GetEntries()[1].sText.find(dir.File("b.50D")), std::string::npos);
}

} // namespace
