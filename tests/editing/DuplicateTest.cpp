// New tables made from an open one: duplicates as a two-way or a three-way table and a vector
// converted into a table, each in a new document; the source keeps its table, undo list and log.

#include "EditorFixture.h"

#include "datatable/DataEventLog.h"
#include "datatable/Raw3DData.h"
#include "editing/DuplicateCommands.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorTask.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"

#include <gtest/gtest.h>

namespace test {
namespace {

class Duplicates : public EditorFixture {
protected:
    Duplicates()
    {
        doc = NewDoc(4, 9);
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= 9; ++i)
            for (int32_t j = 1; j <= 4; ++j)
                m->SetValue(float(10 * i + j), j, i, m->GetStartPln());
        doc->ClearModified();
    }
    ~Duplicates() override
    {
        SetDup3DDialog({});
        SetConvertVectorDialog({});
    }
    size_t Docs() const { return tmpl.GetDocuments().size(); }
    CStdEditorDoc* NewestDoc() const { return static_cast<CStdEditorDoc*>(tmpl.GetDocuments().back().get()); }
    /// The source as the commands must leave it.
    void ExpectSourceUntouched()
    {
        EXPECT_EQ(doc->GetRawData()->GetNumVar(), 4);
        EXPECT_EQ(doc->GetRawData()->GetNumSam(), 9);
        EXPECT_EQ(doc->GetTaskManager()->GetNumTasks(), 0);
        EXPECT_EQ(doc->GetRawData()->GetEventLog().GetNumEvents(), 0);
        EXPECT_FALSE(doc->IsModified());
    }

    CStdEditorDoc* doc = nullptr;
};

TEST_F(Duplicates, AsTwoWayOnATwoWayTableDoesNothing)
{
    const size_t n = Docs();
    doc->OnFileDuplicateAs2D();
    EXPECT_EQ(Docs(), n);
    EXPECT_TRUE(hooks.boxes.empty());
    doc->OnFileDuplicateAsnondesign();
    EXPECT_EQ(Docs(), n);
    ExpectSourceUntouched();
}

TEST_F(Duplicates, AsThreeWayOnCode1010DoesNothing)
{
    struct CodedTable : CRawData {
        using CRawData::SetFileTypeCode;
    };
    auto t = std::make_unique<CodedTable>();
    t->Initialize();
    CVarProps v;
    v.Initialize();
    CSamProps s;
    s.Initialize();
    CNameList vn, sn;
    for (int32_t i = 1; i <= 4; ++i)
        vn.push_back(MakeName("v" + std::to_string(i)));
    for (int32_t i = 1; i <= 9; ++i)
        sn.push_back(MakeName("s" + std::to_string(i)));
    t->CreateMatrix(4, 9, v, s, std::move(vn), std::move(sn));
    t->SetFileTypeCode(1010);
    auto* coded = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    coded->CreateGridData(std::move(t));
    ASSERT_EQ(coded->GetRawData()->GetFileTypeCode(), 1010);
    bool bAsked = false;
    SetDup3DDialog([&](SDup3DRequest&) { return bAsked = true; });
    const size_t n = Docs();
    coded->OnFileDuplicateAs3D();
    EXPECT_FALSE(bAsked);
    EXPECT_EQ(Docs(), n);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(coded->GetTaskManager()->GetNumTasks(), 0);
    // The same command on the two-way table of code 1000 asks.
    doc->OnFileDuplicateAs3D();
    EXPECT_TRUE(bAsked);
}

TEST_F(Duplicates, AsThreeWaySplitsTheChosenVariablesAndCancelLeavesNoTable)
{
    // Unfolded names hold a '-' (primary-secondary).
    CMatrix* src = doc->GetRawData()->GetRawDataMatrix();
    for (int32_t j = 1; j <= 4; ++j)
        src->GetColNames()[size_t(j - 1)]->SetName(
            ("p" + std::to_string((j + 1) / 2) + "-s" + std::to_string(2 - j % 2)).c_str());
    SDup3DRequest seen;
    SetDup3DDialog([&](SDup3DRequest& q) {
        seen = q;
        q.nPriVars = 2;
        q.SecondaryFromPrimary();
        return true;
    });
    const size_t n = Docs();
    doc->OnFileDuplicateAs3D();
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "shown: " << b.text;
    // The request starts from the default sets: all 9 samples and 4 variables, OV2 with 1 secondary.
    EXPECT_EQ(seen.nSetSams, 9);
    EXPECT_EQ(seen.nSetVars, 4);
    EXPECT_EQ(seen.nPriVars, 4);
    EXPECT_EQ(seen.nSecVars, 1);
    ASSERT_EQ(Docs(), n + 1);
    auto* t3 = dynamic_cast<CRaw3DData*>(NewestDoc()->GetRawData());
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->GetNumPriVars(), 2);
    EXPECT_EQ(t3->GetNumSecVars(), 2);
    EXPECT_EQ(t3->GetNumPriSams(), 9);
    EXPECT_EQ(t3->GetNumSecSams(), 0);
    const CMatrix* m = t3->GetRawDataMatrix();
    EXPECT_EQ(m->GetValue(3, 2, m->GetStartPln()), 23.0f);
    ExpectSourceUntouched();

    SetDup3DDialog([](SDup3DRequest&) { return false; });
    doc->OnFileDuplicateAs3D();
    EXPECT_EQ(Docs(), n + 1);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(Duplicates, TheThreeWayRequestsChecks)
{
    struct SCheck {
        int32_t nLayout, nPriVars, nSecVars, nPriSams, nSecSams;
        const char* sText;
    };
    const SCheck checks[] = {
        {0, 2, 2, 9, 0, ""},
        {0, 1, 3, 9, 0,
         "The number of primary variables times the number of secondary variables must be equal "
         "to or larger than 4"},
        {0, 1000, 1000, 9, 0,
         "The number of primary variables times the number of secondary variables must not "
         "exceed 999999"},
        {0, 2, 2, 8, 0, "The number of samples must be equal to or larger than 9"},
        {1, 4, 0, 3, 3, ""},
        {1, 4, 0, 2, 4,
         "The number of primary samples times the number of secondary samples must be equal to or "
         "larger than 9"},
        {1, 3, 0, 3, 3, "The number of variables must be equal to or larger than 4"},
    };
    for (const SCheck& c : checks) {
        SCOPED_TRACE(c.sText);
        SDup3DRequest q;
        q.sSamSetName = "All Samples";
        q.sVarSetName = "All Variables";
        q.nSetSams = 9;
        q.nSetVars = 4;
        q.nLayout = c.nLayout;
        q.nPriVars = c.nPriVars;
        q.nSecVars = c.nSecVars;
        q.nPriSams = c.nPriSams;
        q.nSecSams = c.nSecSams;
        EXPECT_EQ(Dup3DRefusal(q), c.sText);
    }
    // O2V: the secondary samples follow the primary ones.
    SDup3DRequest q;
    q.nSetSams = 9;
    q.nSetVars = 4;
    q.nLayout = 1;
    q.ApplyLayout();
    EXPECT_EQ(q.nSecSams, 1);
    q.nPriSams = 4;
    q.SecondaryFromPrimary();
    EXPECT_EQ(q.nSecSams, 3);
}

TEST_F(Duplicates, AsTwoWayOfAThreeWayTableKeepsTheValues)
{
    auto* d = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    d->Create3DGridData(2, 3, 4, 0, false);
    d = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(d, "", nullptr, true));
    ASSERT_NE(d, nullptr);
    CMatrix* m = d->GetRawData()->GetRawDataMatrix();
    m->SetValue(5.5f, 6, 4, m->GetStartPln());
    const size_t n = Docs();
    d->OnFileDuplicateAs2D();
    ASSERT_EQ(Docs(), n + 1);
    CRawData* t = NewestDoc()->GetRawData();
    EXPECT_FALSE(t->Is3DDataSet());
    EXPECT_EQ(t->GetNumVar(), 6);
    EXPECT_EQ(t->GetNumSam(), 4);
    EXPECT_EQ(t->GetRawDataMatrix()->GetValue(6, 4, t->GetRawDataMatrix()->GetStartPln()), 5.5f);
    EXPECT_EQ(t->GetFileName(), "");
}

TEST_F(Duplicates, ConversionProposesTheVectorUnderTheCursor)
{
    struct SProposal {
        bool bRows;
        bool bColumn;
        int32_t nVecNo;
    };
    const SProposal cases[] = {{true, false, 7}, {false, true, 3}};
    for (const SProposal& c : cases) {
        SCOPED_TRACE(c.bRows);
        CGridRenderer* r = doc->GetCoreRenderer();
        r->SetCursorPos({3, 7});
        if (c.bRows)
            r->SelectRows(6, 7, SEL_REPLACE);
        else
            r->ClearSelection();
        SConvertVectorRequest seen;
        SetConvertVectorDialog([&](SConvertVectorRequest& q) {
            seen = q;
            return false;
        });
        const size_t n = Docs();
        doc->OnFileConvertvectortodatatable();
        EXPECT_EQ(seen.bColumn, c.bColumn);
        EXPECT_EQ(seen.nVecNo, c.nVecNo);
        EXPECT_EQ(seen.anShape[1], 9);
        EXPECT_EQ(seen.anShape[2], 4);
        EXPECT_EQ(seen.colNames.size(), 4u);
        EXPECT_EQ(Docs(), n);
    }
}

TEST_F(Duplicates, AConvertedTableHasStarNamesAndTheSourceStaysAsItWas)
{
    doc->GetCoreRenderer()->SetCursorPos({2, 1});
    SetConvertVectorDialog([](SConvertVectorRequest& q) {
        EXPECT_EQ(q.SizeWarning(), "");
        q.nNumVars = 5;
        q.nNumSams = 4;
        EXPECT_EQ(q.SizeWarning(),
                  "The specified data table can hold more data than is found in the selected "
                  "vector. The extra cells are filled with missing.");
        return true;
    });
    const size_t n = Docs();
    doc->OnFileConvertvectortodatatable();
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    ASSERT_EQ(Docs(), n + 1);
    CRawData* t = NewestDoc()->GetRawData();
    EXPECT_EQ(t->GetNumVar(), 5);
    EXPECT_EQ(t->GetNumSam(), 4);
    std::unique_ptr<CMatrixInfo> mi = t->CreateMatrixInfo(0, false);
    for (const auto& nm : *mi->GetColNames())
        EXPECT_EQ(nm->GetName(), "*");
    for (const auto& nm : *mi->GetRowNames())
        EXPECT_EQ(nm->GetName(), "*");
    // Variable 2 row by row: 12, 22, ... 92 in the first nine cells.
    const CMatrix* m = t->GetRawDataMatrix();
    EXPECT_EQ(m->GetValue(1, 1, m->GetStartPln()), 12.0f);
    EXPECT_EQ(m->GetValue(2, 1, m->GetStartPln()), 22.0f);
    EXPECT_EQ(m->GetValue(4, 2, m->GetStartPln()), 92.0f);
    ExpectSourceUntouched();
}

TEST(DuplicateRules, AvailabilityByTableKind)
{
    SEditorCmdState s;
    s.bView = true;
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_FILE_DUPLICATE_ASNONDESIGN, s));
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_FILE_DUPLICATE_AS2D, s));
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_FILE_DUPLICATE_AS3D, s));
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_FILE_CONVERTVECTORTODATATABLE, s));
    s.nFileTypeCode = 1002;
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_FILE_DUPLICATE_ASNONDESIGN, s));
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_FILE_DUPLICATE_AS3D, s));
    s.nFileTypeCode = 1070;
    s.bThreeWay = true;
    EXPECT_TRUE(IsEditorTaskCommandEnabled(ID_FILE_DUPLICATE_AS2D, s));
    EXPECT_FALSE(IsEditorTaskCommandEnabled(ID_FILE_DUPLICATE_AS3D, s));
}

} // namespace
} // namespace test
