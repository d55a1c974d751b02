// "Import Veltrane Results" through the dialog's model, on a saved curve resolution and a saved
// three-way PLS result: the planes and components a user types are the ones that come in, value
// by value, and a matrix of several planes offers all of them until fewer are named.

#include "../results/AnalysisFixture.h"

#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "engine/EngineHost.h"
#include "impexp/OwnFileImport.h"
#include "impexp/TableImportTarget.h"
#include "impexpdlg/MatrixSelectDlg.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Res3DPLSData.h"
#include "results/ResMCRData.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

/// Stands for the user in front of the dialog: the model opens over the offered items, the script
/// acts on it, and OK closes it (false when OK keeps it open).
class CScriptedDialog : public CMatrixChooser {
public:
    // Must be set before the import starts, since calling an empty std::function throws. It runs
    // between Open and Ok.
    std::function<void(CMatrixSelectDlg&)> script;
    bool ChooseMatrices(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items,
                        SMatrixChoice& choice) override
    {
        // The model works on the caller's items and choice, so whatever the script selects or
        // types reaches the import through these references.
        CMatrixSelectDlg d(setup, items, choice);
        d.Open();
        script(d);
        return d.Ok();
    }
};

// Finds an entry by name, because the list is sorted and its positions are not known beforehand.
// ADD_FAILURE records the failure without leaving the function, so callers have to check for -1
// before using the result as an index.
int Index(const CMatrixSelectDlg& d, const std::string& name)
{
    for (size_t i = 0; i < d.GetCount(); ++i)
        if (d.GetItem(i).sName == name)
            return int(i);
    ADD_FAILURE() << "no matrix " << name;
    return -1;
}

/// Chooses the matrix alone, as a click on its entry does.
int Choose(CMatrixSelectDlg& d, const std::string& name)
{
    const int i = Index(d, name);
    // Without this check -1 would turn into a huge unsigned index.
    if (i >= 0)
        d.SelectionChanged({size_t(i)}, i);
    return i;
}

/// A curve resolution of 10 mixtures of two spectra over 8 channels, saved.
std::string SavedMcr(test::TempDir& dir, CResMCRData& r)
{
    std::unique_ptr<CRawData> mix;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(analysis_test::ResolveTwoSpectra(r, mix));
    // The stem "mix" comes back later as the first part of the proposed title.
    const std::string path = dir.File("mix.12D");
    r.SaveToFile(path);
    return path;
}

/// A three-way PLS of 12 samples, 4 primary and 3 secondary variables and one response, saved.
std::string Saved3DPls(test::TempDir& dir, CRes3DPLSData& r)
{
    Register3DResultClasses();
    const int32_t n = 12, nPri = 4, nSec = 3;
    // Two factors a and b change with the sample, each multiplied by its own pattern over the
    // primary and secondary variables. The small sine term is added on top of these two products.
    auto x = test::ContinuousThreeWay(nPri, nSec, n, "s", [](int i, int p, int s) {
        const double a = std::sin(i * 1.3) + 2, b = std::cos(i * 0.7);
        return float(a * (s + 1) * (p + 0.5) + b * (nSec + 1 - s) * (nPri + 1 - p) +
                     0.01 * std::sin(i * s * p));
    });
    // The response combines the same two sample expressions, 3a - b + 10, so it is related to the
    // three-way data.
    std::vector<float> yv;
    for (int i = 1; i <= n; ++i)
        yv.push_back(float(3 * (std::sin(i * 1.3) + 2) - std::cos(i * 0.7) + 10));
    auto y = test::ContinuousTable(test::Numbered("Y", 1), n, yv, {});
    y->SetupVarDataBufs();
    r.Initialize();
    r.GetModel().SetCalibrationMethod(CM_3DPLS);
    r.GetModel().SetNumPCs(3);
    r.GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    r.GetModel().SetCenteringMethod(MC_MEAN);
    // The set of secondary variables comes before the set of primary ones here, the reverse of the
    // order in which the table above takes its sizes. Swapping them would still compile, with 3
    // and 4 exchanged.
    r.InitAnalysis(x.get(), y.get(), CSet(1, n), CSet(1, nSec), CSet(1, nPri), CSet("1"), CSet(), CSet(),
                   CSet(), CSet(), CSet());
    // Declared outside the block so that the outcome survives it; the run and its progress dialog
    // are destroyed before ExitAnalysis is called.
    bool ok = false;
    {
        CEngineProgressDlg dlg;
        // The run is given the dialog's address. Being declared second it is destroyed first, so
        // that pointer stays valid for its whole life.
        CEngineRun run(&r, &dlg);
        ok = r.RunAnalysis();
    }
    // Called with the outcome even after a failed run, and the check comes only afterwards.
    r.ExitAnalysis(ok);
    EXPECT_TRUE(ok);
    const std::string path = dir.File("npls.44D");
    r.SaveToFile(path);
    return path;
}

/// Imports through the scripted dialog; the table, or nothing after a refusal.
std::unique_ptr<CRawData> Import(const std::string& path, const char* filter,
                                 const std::function<void(CMatrixSelectDlg&)>& script,
                                 std::string* pTitle = nullptr)
{
    // Declared before the handler, which is given its address, so it is still alive when the
    // handler goes.
    CScriptedDialog dialog;
    dialog.script = script;
    CVeltWinImpExpHandler h(filter);
    h.SetMatrixChooser(&dialog);
    CTableImportTarget t;
    // Any result other than IMPEXP_OK gives a null table, and that includes a dialog whose Ok was
    // refused.
    if (h.DoImportFile(path, &t) != IMPEXP_OK)
        return nullptr;
    // The title is written only after a successful import; otherwise the caller's string stays as
    // it was.
    if (pTitle)
        *pTitle = h.m_sProposedDocTitle;
    return t.TakeTable();
}

/// The table holds the planes of `m`, side by side, value for value.
void ExpectPlanesSideBySide(const CRawData& table, const CMatrix& m, const std::vector<int32_t>& planes)
{
    // Both matrices are read from their own start column, row and plane, so neither has to begin
    // at a fixed index. The numbers in planes are those of m itself, while the table has
    // everything in its one starting plane.
    const CMatrix& got = *table.GetRawDataMatrix();
    ASSERT_EQ(got.GetHeight(), m.GetHeight());
    ASSERT_EQ(got.GetWidth(), m.GetWidth() * int32_t(planes.size()));
    // Plane number k of the list begins k widths to the right: with 8 columns per plane, the
    // second plane starts at offset 8. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    for (size_t k = 0; k < planes.size(); ++k)
        for (int32_t c = 0; c < m.GetWidth(); ++c)
            for (int32_t r = 0; r < m.GetHeight(); ++r)
                ASSERT_EQ(got.GetValue(got.GetStartCol() + int32_t(k) * m.GetWidth() + c,
                                       got.GetStartRow() + r, got.GetStartPln()),
                          m.GetValue(m.GetStartCol() + c, m.GetStartRow() + r, planes[k]))
                    << "plane " << planes[k] << " column " << c << " row " << r;
}

class MatrixSelectImport : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

TEST_F(MatrixSelectImport, ResidualsOfACurveResolutionComeInAtTheComponentsTyped)
{
    // The result stays in memory after saving and serves as the reference for what comes back from
    // the file.
    CResMCRData r;
    const std::string path = SavedMcr(dir, r);
    struct SCase {
        int32_t id;
        const char* typed; ///< nullptr: the edit as it opens
        std::vector<int32_t> components;
    };
    // Single components, two together, and the untouched edit are covered. An empty list stands
    // for all components and is filled in below.
    const SCase cases[] = {
        {159, "2", {2}},      {160, "2", {2}},    {162, "1", {1}},    {163, "2", {2}},
        {159, "1-2", {1, 2}}, {160, nullptr, {}}, {162, nullptr, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + (c.typed ? c.typed : "(as it opens)"));
        const CMatrix* m = r.FindResultMatrix(c.id);
        ASSERT_NE(m, nullptr);
        ASSERT_GE(m->GetDepth(), 2);
        const int32_t K = m->GetDepth();
        std::vector<int32_t> components = c.components;
        // With three components, for example, the empty list becomes 1, 2, 3.
        if (components.empty())
            for (int32_t k = 1; k <= K; ++k)
                components.push_back(k);
        std::string title;
        auto table = Import(
            path, "MCR Result|*.12D|",
            [&](CMatrixSelectDlg& d) {
                const int i = Choose(d, m->GetName());
                // A failed ASSERT here leaves only the script; the dialog still goes on to Ok.
                ASSERT_GE(i, 0);
                const std::string sK = std::to_string(K);
                // The entry reads name, rows, columns and then the component range twice, as every
                // component is still chosen at this point.
                EXPECT_EQ(d.GetEntryText(size_t(i)), m->GetName() + "|" + std::to_string(m->GetHeight()) +
                                                         "|" + std::to_string(m->GetWidth()) + "|1-" + sK +
                                                         "|1-" + sK);
                EXPECT_TRUE(d.IsShown(IDC_MSEL_PLANE));
                EXPECT_TRUE(d.IsEnabled(IDC_MSEL_PLANE));
                EXPECT_EQ(d.GetText(IDC_MSEL_PLANE_LABEL), "Components (1-" + std::to_string(K) + ") :");
                // It opens on every component.
                EXPECT_EQ(d.GetText(IDC_MSEL_PLANE), "1-" + std::to_string(K));
                if (c.typed) {
                    d.SetPlaneText(c.typed);
                    EXPECT_TRUE(d.ValidatePlanes());
                }
            },
            &title);
        ASSERT_NE(table, nullptr) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        std::vector<int32_t> planes;
        // Typed components count from 1, while planes count from the matrix's own start: component
        // 2 is the plane after the starting one.
        for (int32_t k : components)
            planes.push_back(m->GetStartPln() + k - 1);
        ExpectPlanesSideBySide(*table, *m, planes);
        // The component number is added to the title only if exactly one came in. With several,
        // the title ends at the matrix name.
        EXPECT_EQ(title, components.size() == 1
                             ? "mix_" + m->GetName() + "_" + std::to_string(components.front())
                             : "mix_" + m->GetName());
    }
    // A component the result does not hold is refused in the dialog.
    auto none = Import(path, "MCR Result|*.12D|", [&](CMatrixSelectDlg& d) {
        Choose(d, r.FindResultMatrix(159)->GetName());
        // Zero lies just below the lowest component offered.
        d.SetPlaneText("0");
        EXPECT_FALSE(d.ValidatePlanes());
        EXPECT_EQ(hooks.boxes.back().text, "Please enter plane numbers between 1 and " +
                                               std::to_string(r.FindResultMatrix(159)->GetDepth()));
        // The refusal does not end the import. With a valid number typed afterwards the same
        // dialog closes on Ok, so a table is expected here, holding the first component alone.
        d.SetPlaneText("1");
    });
    ASSERT_NE(none, nullptr);
    ExpectPlanesSideBySide(*none, *r.FindResultMatrix(159), {r.FindResultMatrix(159)->GetStartPln()});
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(MatrixSelectImport, AResolutionOfTheComponentsTypedComesIn)
{
    CResMCRData r;
    const std::string path = SavedMcr(dir, r);
    const int32_t n = int32_t(r.GetEstimatedConcList().size());
    // The script asks for three components, so the result has to hold a solution of that size.
    ASSERT_GE(n, 3);
    // The name is read from the two-component solution and the script then asks for three: one
    // list entry stands for the solutions of all sizes, and the number typed picks among them.
    const std::string name = r.GetCompMatrixInfo(2, 157)->GetMatrix().GetName();
    auto table = Import(path, "MCR Result|*.12D|", [&](CMatrixSelectDlg& d) {
        Choose(d, name);
        EXPECT_FALSE(d.IsShown(IDC_MSEL_PLANE));
        EXPECT_TRUE(d.IsShown(IDC_MSEL_PCS));
        d.SetComponentsText("3");
    });
    ASSERT_NE(table, nullptr) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    const CMatrix& m = r.GetCompMatrixInfo(3, 157)->GetMatrix();
    ExpectPlanesSideBySide(*table, m, {m.GetStartPln()});
}

// A resolution holds no solution of fewer components than the smallest its run computed (2
// without an initial guess, the guess's count with one): "PCs:" and its spin start there, OK
// without a change brings that solution, and a smaller number is refused with the range held.
TEST_F(MatrixSelectImport, AResolutionStartsAtTheSmallestSolutionItHolds)
{
    // The guess decides the smallest solution: none gives a start at 2, three spectra give a start
    // at 3.
    struct SCase {
        const char* what;
        int32_t nGuess; ///< spectra of the initial guess, 0 for none
        int32_t nFirst;
    } cases[] = {{"without a guess", 0, 2}, {"with a guess of three spectra", 3, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterMCRResultClasses();
        auto mix = test::ContinuousTable(test::Numbered("V", 8), 10, analysis_test::TwoSpectraMixtures());
        mix->SetupVarDataBufs();
        CResMCRData r;
        r.Initialize();
        r.SetNonNegConc(1);
        r.SetNonNegSpectra(1);
        r.SetSensitivity(20);
        if (c.nGuess > 0) {
            // One row per guessed spectrum and one column per channel. The remainder keeps the
            // values between 1 and 5, so all are positive; the first is 1 + (1 * 2) % 5 = 3.
            CFloatArray guess(c.nGuess, 8);
            for (int32_t i = 0; i < c.nGuess; ++i)
                for (int32_t j = 0; j < 8; ++j)
                    guess(i, j) = 1.0f + float((i + 1) * (j + 2) % 5);
            // Marked valid before it is handed to the result.
            guess.SetValid(true);
            r.SetInitGuess(1);
            r.SetInitGuessKind(0);
            r.SetSpectraGuess(guess);
        }
        ASSERT_TRUE(analysis_test::Analyse(r, *mix, CSet("1-10"), CSet("1-8")));
        // Both cases use the same file name, so the result is saved before the imports of its own
        // case.
        const std::string path = dir.File("first.12D");
        r.SaveToFile(path);
        // The length of this list is also the largest component number, and the spin is expected
        // to end there.
        const int32_t n = int32_t(r.GetEstimatedConcList().size());
        ASSERT_GE(n, c.nFirst);
        const std::string sFirst = std::to_string(c.nFirst), sN = std::to_string(n);
        for (const int32_t id : {157, 158}) {
            SCOPED_TRACE(id);
            // The previous pass ends with a refusal, whose box would otherwise break the check for
            // no boxes below.
            hooks.boxes.clear();
            const std::string name = r.GetCompMatrixInfo(c.nFirst, id)->GetMatrix().GetName();
            // The script only chooses and reads, so the import shows what an unchanged Ok brings.
            auto table = Import(path, "MCR Result|*.12D|", [&](CMatrixSelectDlg& d) {
                const int i = Choose(d, name);
                ASSERT_GE(i, 0);
                EXPECT_EQ(d.GetText(IDC_MSEL_PCS), sFirst);
                EXPECT_EQ(d.GetSpinLow(), c.nFirst);
                EXPECT_EQ(d.GetSpinHigh(), n);
                // The list's components column.
                EXPECT_NE(d.GetEntryText(size_t(i)).find("|" + sFirst + "-" + sN + "|"), std::string::npos)
                    << d.GetEntryText(size_t(i));
            });
            ASSERT_NE(table, nullptr) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
            const CMatrix& m = r.GetCompMatrixInfo(c.nFirst, id)->GetMatrix();
            ExpectPlanesSideBySide(*table, m, {m.GetStartPln()});
            // The comparison above would also pass if both sides held the missing value, so one
            // cell is checked to be a real number.
            EXPECT_FALSE(IsMiss(table->GetRawDataMatrix()->GetValue(
                table->GetRawDataMatrix()->GetStartCol(), table->GetRawDataMatrix()->GetStartRow(),
                table->GetRawDataMatrix()->GetStartPln())));
            // One less than the smallest solution, that is 1 or 2. The script itself checks
            // nothing: Ok refuses, the chooser returns false and the import gives no table.
            auto fewer = Import(path, "MCR Result|*.12D|", [&](CMatrixSelectDlg& d) {
                Choose(d, name);
                d.SetComponentsText(std::to_string(c.nFirst - 1));
            });
            EXPECT_EQ(fewer, nullptr);
            // Fatal, because the next line reads the last box.
            ASSERT_FALSE(hooks.boxes.empty());
            EXPECT_EQ(hooks.boxes.back().text, "Please enter a PC no. between " + sFirst + " and " + sN);
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// A curve resolution reached through the file type of another result: the dialog is titled after
// the result the file holds, and the size it shows for a resolution, in the list and in the count
// line, is that of the components entered, the size that comes in.
TEST_F(MatrixSelectImport, AResolutionShowsItsOwnKindAndTheSizeOfTheComponentsEntered)
{
    // The file is a curve resolution, but the import below is given the filter of another result
    // type. The caption must follow the content.
    CResMCRData r;
    const std::string path = SavedMcr(dir, r);
    ASSERT_GE(r.GetEstimatedConcList().size(), 2u);
    struct SCase {
        int32_t id;
        bool columns;
        const char* pcs;
    } cases[] = {{157, true, "2"}, {158, true, "2"}, {157, false, "2"}, {157, true, "3"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.columns ? " as columns, " : " as rows, ") + c.pcs);
        const int32_t k = std::stoi(c.pcs);
        const CMatrix& m = r.GetCompMatrixInfo(k, c.id)->GetMatrix();
        const std::string rows = std::to_string(m.GetHeight()), cols = std::to_string(k);
        // These matrices have one column per component, which is why the column count has to
        // follow the number typed.
        ASSERT_EQ(m.GetWidth(), k);
        auto table = Import(path, "PCA Result|*.11D|", [&](CMatrixSelectDlg& d) {
            EXPECT_EQ(d.GetCaption(), "Import from MCR Result");
            // Done before the choice, because changing the direction clears the selection.
            if (!c.columns)
                d.SetCombineColumns(false);
            const int i = Choose(d, r.GetCompMatrixInfo(2, c.id)->GetMatrix().GetName());
            ASSERT_GE(i, 0);
            // The list's "Cols:" of the entry: its third column.
            auto listedCols = [&] {
                // Cuts the text at its first two bars: "N|10|2|1-3" becomes "10|2|1-3", then
                // "2|1-3", and the part before the next bar is "2". The text is fetched anew on
                // each call, so a changed component number shows.
                std::string s = d.GetEntryText(size_t(i));
                for (int bar = 0; bar < 2; ++bar)
                    s = s.substr(s.find('|') + 1);
                return s.substr(0, s.find('|'));
            };
            // The smallest solution the resolution holds as the edit opens.
            EXPECT_EQ(d.GetText(IDC_MSEL_NUMCOLS), "2") << "two components as the edit opens";
            EXPECT_EQ(listedCols(), "2");
            d.SetComponentsText(c.pcs);
            // Only the columns depend on the number of components; the rows stay the same.
            EXPECT_EQ(d.GetText(IDC_MSEL_NUMROWS), rows);
            EXPECT_EQ(d.GetText(IDC_MSEL_NUMCOLS), cols);
            EXPECT_EQ(d.GetText(IDC_MSEL_NUMELEMS), std::to_string(m.GetHeight() * k));
            EXPECT_EQ(listedCols(), cols) << "the list gives the size the count line gives";
        });
        ASSERT_NE(table, nullptr) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        // The size is the same for both directions, since a single matrix is imported and nothing
        // is joined to it.
        EXPECT_EQ(std::to_string(table->GetNumSam()), rows);
        EXPECT_EQ(std::to_string(table->GetNumVar()), cols);
    }
}

TEST_F(MatrixSelectImport, ThreeWayCoefficientsAndResidualsBringEveryPrimaryVariable)
{
    CRes3DPLSData r;
    const std::string path = Saved3DPls(dir, r);
    // The spin fields hold what the dialog shows before anything is typed; pcs is what the script
    // then types.
    struct SCase {
        const char* name;
        const char* pcs;
        const char* spinValue;
        int32_t spinLow;
        // Builds the expected matrix for the case when called. It refers to r, which outlives the
        // table of cases.
        std::function<std::unique_ptr<CMatrixInfo>()> view;
    };
    // The coefficients start at one component, while "Eix" also exists for zero components and
    // starts there.
    const SCase cases[] = {
        {"B", "2", "1", 1, [&] { return r.GetRegCoefMatrixInfo(2, false); }},
        {"BW", "3", "1", 1, [&] { return r.GetRegCoefMatrixInfo(3, true); }},
        {"Eix", "0", "0", 0, [&] { return r.GetCompMatrixInfo(0, 37); }},
        {"Eix", "2", "0", 0, [&] { return r.GetCompMatrixInfo(2, 37); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.pcs);
        // Kept in a variable for the whole pass, because m below refers to the matrix reached
        // through it.
        std::unique_ptr<CMatrixInfo> view = c.view();
        ASSERT_NE(view, nullptr);
        const CMatrix& m = view->GetMatrix();
        ASSERT_GE(m.GetDepth(), 2); // a plane per primary variable
        std::string title;
        auto table = Import(
            path, "Regression Result|*.4?D|",
            [&](CMatrixSelectDlg& d) {
                // The index is looked up first, so that the entry's component count can be checked
                // before it is selected.
                const int i = Index(d, c.name);
                ASSERT_GE(i, 0);
                ASSERT_TRUE(d.GetItem(size_t(i)).nNumComps > 0);
                d.SelectionChanged({size_t(i)}, i);
                // The number of components stands for the planes: no plane edit.
                EXPECT_FALSE(d.IsShown(IDC_MSEL_PLANE));
                EXPECT_TRUE(d.IsShown(IDC_MSEL_PCS));
                EXPECT_TRUE(d.IsShown(IDC_MSEL_PCS_SPIN));
                EXPECT_EQ(d.GetText(IDC_MSEL_PCS), c.spinValue);
                EXPECT_EQ(d.GetSpinLow(), c.spinLow);
                // The spin covers as many values as there are solutions: three starting at 1 give
                // 1 to 3, three starting at 0 give 0 to 2.
                EXPECT_EQ(d.GetSpinHigh(), c.spinLow + d.GetItem(size_t(i)).nNumComps - 1);
                d.SetComponentsText(c.pcs);
            },
            &title);
        ASSERT_NE(table, nullptr) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        std::vector<int32_t> planes;
        // All planes are expected, as the number typed selects a solution and not a plane.
        for (int32_t p = m.GetStartPln(); p < m.GetStartPln() + m.GetDepth(); ++p)
            planes.push_back(p);
        ExpectPlanesSideBySide(*table, m, planes);
        // The number of components closes the title even if it is zero, as in "npls_Eix_0".
        EXPECT_EQ(title, std::string("npls_") + c.name + "_" + c.pcs);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(MatrixSelectImport, OtherMatricesOfSeveralPlanesOfferAndBringThemAll)
{
    CRes3DPLSData r;
    const std::string path = Saved3DPls(dir, r);
    // A matrix of the result with several planes that no component count stands for.
    const CMatrix* m = nullptr;
    // The first match ends the search, so the order of the list decides which matrix is tested;
    // the trace below names it. Null entries are skipped.
    for (const auto& p : r.GetMatrixList())
        if (p && p->GetDepth() > 1 && p->GetMatrixId() != 37 && p->GetMatrixId() != 39 &&
            p->GetMatrixId() != 42 && p->GetMatrixId() != 40 && p->GetMatrixId() != 43 &&
            p->GetMatrixId() != 1 && p->GetMatrixId() != 7 && p->GetMatrixId() != 15 &&
            p->GetMatrixId() != 16 && p->GetMatrixId() != 35 && p->GetMatrixId() != -15 &&
            p->GetMatrixId() != -16 && p->GetName() != "B" && p->GetName() != "BW") {
            m = p.get();
            break;
        }
    ASSERT_NE(m, nullptr);
    SCOPED_TRACE(m->GetName());
    // The range uses the matrix's own plane numbers: a start of 1 and a depth of 4 give "1-4".
    const std::string all =
        std::to_string(m->GetStartPln()) + "-" + std::to_string(m->GetStartPln() + m->GetDepth() - 1);
    // Nothing is typed, so Ok has to bring every plane.
    auto table = Import(path, "Regression Result|*.4?D|", [&](CMatrixSelectDlg& d) {
        Choose(d, m->GetName());
        EXPECT_TRUE(d.IsShown(IDC_MSEL_PLANE));
        EXPECT_EQ(d.GetText(IDC_MSEL_PLANE), all);
    });
    ASSERT_NE(table, nullptr) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    std::vector<int32_t> planes;
    for (int32_t p = m->GetStartPln(); p < m->GetStartPln() + m->GetDepth(); ++p)
        planes.push_back(p);
    ExpectPlanesSideBySide(*table, *m, planes);
    // Named planes come in alone.
    auto one = Import(path, "Regression Result|*.4?D|", [&](CMatrixSelectDlg& d) {
        Choose(d, m->GetName());
        // The second plane, which exists because the search asked for a depth above 1. It differs
        // from the first, so an import that ignored the text would be noticed.
        d.SetPlaneText(std::to_string(m->GetStartPln() + 1));
        EXPECT_TRUE(d.ValidatePlanes());
    });
    ASSERT_NE(one, nullptr);
    // With one plane expected, the helper also checks that the table is no wider than a single
    // plane.
    ExpectPlanesSideBySide(*one, *m, {m->GetStartPln() + 1});
}

} // namespace
