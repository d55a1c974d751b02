// Matrix views and descriptions handed out by a document: the names and records a view combines
// with a matrix (own, common, numbered, default), what it owns, the description list, the views
// the table makes for itself, and a scatter correction reaching the table through its view as a
// history event does.

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "kernels/MscKernel.h"
#include "matrix/EMSCModelSource.h"
#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dt_test;

namespace {

// A document with no records of its own: GetVectorProps gives none for every kind.
class CPlainDoc : public CData {
public:
    void SetupVarDataBufs() override {}
    CMatrix* FindMatrix(int32_t nMatrixId) override
    {
        for (auto& m : m_plMatrices)
            if (m->GetMatrixId() == nMatrixId)
                return m.get();
        return nullptr;
    }
    SVectorPropsRef GetVectorProps(int32_t /*nDimensionKind*/) override { return {}; }

    /// Appends a memory matrix; name lists empty unless given.
    CMatrix& Add(int32_t nId, int32_t nWidth, int32_t nHeight, int32_t nColKind, int32_t nRowKind,
                 CNameList colNames = {}, CNameList plnNames = {})
    {
        if (plnNames.empty())
            plnNames.push_back(MakeName("P"));
        auto m = std::make_unique<CMatrix>(nWidth, nHeight, 1, SEQ_COLUMNVISE, MDS_MEMORY,
                                           std::move(colNames), CNameList{}, std::move(plnNames));
        m->Initialize();
        m->SetMatrixId(nId);
        m->SetColKind(nColKind);
        m->SetRowKind(nRowKind);
        m->SetStartCol(1);
        m->SetStartRow(1);
        m_plMatrices.push_back(std::move(m));
        return *m_plMatrices.back();
    }
};

CNameList Names(std::initializer_list<const char*> texts)
{
    CNameList list;
    for (const char* s : texts)
        list.push_back(MakeName(s));
    return list;
}

std::vector<std::string> Texts(const CNameList* list)
{
    std::vector<std::string> out;
    if (list)
        for (const auto& n : *list)
            out.push_back(n->GetName());
    return out;
}

class DocMatrixInfo : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(DocMatrixInfo, NoMatrixOrAnUnknownIdentifierGivesNoView)
{
    CPlainDoc doc;
    doc.Initialize();
    EXPECT_EQ(doc.CreateMatrixInfo(0, true), nullptr);
    EXPECT_EQ(doc.CreateMatrixDescList(), nullptr);
    doc.Add(12, 2, 3, 2, 3);
    EXPECT_EQ(doc.CreateMatrixInfo(13, true), nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(DocMatrixInfo, OwnNamesWinAndEmptyListsFallBackToTheCommonNamesOfTheirKind)
{
    CPlainDoc doc;
    doc.Initialize();
    doc.GetYVarNameList() = Names({"Y1", "Y2"});
    doc.GetSamNameList() = Names({"a", "b", "c"});
    CMatrix& own = doc.Add(12, 2, 3, 2, 3, Names({"first", "second"}));
    CMatrix& common = doc.Add(14, 2, 3, 2, 3);

    auto v1 = doc.CreateMatrixInfo(12, false);
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(v1->GetMatrixPtr(), &own);
    EXPECT_EQ(v1->GetColNames(), &own.GetColNames());
    EXPECT_EQ(v1->GetRowNames(), &doc.GetSamNameList());
    EXPECT_EQ(v1->GetPlnNames(), &own.GetPlnNames());

    auto v2 = doc.CreateMatrixInfo(14, false);
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v2->GetMatrixPtr(), &common);
    EXPECT_EQ(v2->GetColNames(), &doc.GetYVarNameList());
    EXPECT_EQ(v2->GetColName(2), "Y2");
    EXPECT_EQ(v2->GetRowName(3), "c");
    EXPECT_FALSE(v2->HasColProps());
    EXPECT_FALSE(v2->HasRowProps());
}

TEST_F(DocMatrixInfo, TheTwoScoreMatricesGetNumberedNamesOwnedByTheView)
{
    CPlainDoc doc;
    doc.Initialize();
    for (int32_t nId : {161, 164}) {
        CMatrix& m = doc.Add(nId, 3, 2, 4, 3, Names({"x", "y", "z"}));
        auto v = doc.CreateMatrixInfo(nId, false);
        ASSERT_NE(v, nullptr) << nId;
        EXPECT_EQ(Texts(v->GetColNames()), (std::vector<std::string>{"1", "2", "3"})) << nId;
        EXPECT_EQ(Texts(v->GetRowNames()), (std::vector<std::string>{"1", "2"})) << nId;
        EXPECT_NE(v->GetColNames(), &m.GetColNames());
        v.reset(); // the view frees its own lists; the matrix keeps its names
        EXPECT_EQ(Texts(&m.GetColNames()), (std::vector<std::string>{"x", "y", "z"})) << nId;
    }
}

TEST_F(DocMatrixInfo, MissingRecordsAreMadeOnRequestAndOwnedByTheView)
{
    CPlainDoc doc;
    doc.Initialize();
    doc.Add(12, 2, 3, 2, 3);
    auto v = doc.CreateMatrixInfo(12, true);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->HasColProps());
    ASSERT_TRUE(v->HasRowProps());
    EXPECT_EQ(v->GetColProps()->size(), 2u);
    EXPECT_EQ(v->GetRowProps()->size(), 3u);
    EXPECT_EQ(v->GetColProps(2)->GetVarType(), VAR_RESPONSE);
    EXPECT_EQ(v->GetRowProps(3)->GetTestSampleCode(), 1);
}

// A file's matrix may say any kind: one without names of the document and without its own gets
// an empty list, not a failed check (asking the document for such a list directly still is one).
TEST_F(DocMatrixInfo, AKindWithoutCommonNamesGetsAnEmptyList)
{
    CPlainDoc doc;
    doc.Initialize();
    CMatrix& m = doc.Add(12, 2, 3, 2, 3);
    m.GetPlnNames().clear(); // plane kind 0 has no common list
    auto v = doc.CreateMatrixInfo(12, false);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->GetPlnNames(), nullptr);
    EXPECT_TRUE(v->GetPlnNames()->empty());
    m.SetColKind(99);
    m.GetColNames().clear();
    v = doc.CreateMatrixInfo(12, false);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->GetColNames()->empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_THROW((void)doc.GetCommonNameList(0), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CData::GetCommonNameList-1"), std::string::npos);
}

TEST_F(DocMatrixInfo, TheDescriptionListHasOneEntryPerMatrixInOrder)
{
    CPlainDoc doc;
    doc.Initialize();
    doc.Add(14, 2, 3, 2, 3);
    doc.Add(12, 5, 4, 1, 3);
    auto list = doc.CreateMatrixDescList(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->GetMatrixId(), 14);
    EXPECT_EQ((*list)[0]->GetWidth(), 2);
    EXPECT_EQ((*list)[1]->GetMatrixId(), 12);
    EXPECT_EQ((*list)[1]->GetHeight(), 4);
    EXPECT_EQ((*list)[1]->GetColKind(), 1);
}

// ---- the table's own views ------------------------------------------------------------------------

TEST_F(DocMatrixInfo, TheTableViewLendsTheValueMatrixNamesAndRecords)
{
    auto t = MakeTable(3, 2);
    auto v = t->CreateMatrixInfo(0, false);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetMatrixPtr(), t->GetRawDataMatrix());
    EXPECT_EQ(v->GetColNames(), &t->GetRawDataMatrix()->GetColNames());
    EXPECT_EQ(v->GetColProps(), &t->GetVarPropsList());
    EXPECT_EQ(v->GetRowProps(), &t->GetSamPropsList());
    EXPECT_EQ(v->GetColProps(3), t->GetXVarProps(3));
    EXPECT_EQ(v->GetRowName(2), "S2");
    v.reset();
    EXPECT_TRUE(TableInvariants(*t)); // the view owned nothing of the table
    EXPECT_EQ(t->GetNumVar(), 3);

    auto list = t->CreateMatrixDescList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0]->GetName(), "RawData");
}

TEST_F(DocMatrixInfo, ATableMatrixOfAnotherKindGetsRecordsOfItsOwnWithoutAFailedCheck)
{
    // A file's matrix may say any kind (a damaged table file did): no records of the table fit it.
    auto t = MakeTable(3, 2);
    t->GetRawDataMatrix()->SetColKind(99);
    t->GetRawDataMatrix()->SetRowKind(-4);
    auto v = t->CreateMatrixInfo(0, true);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    ASSERT_NE(v->GetColProps(), nullptr);
    EXPECT_NE(v->GetColProps(), &t->GetVarPropsList());
    EXPECT_EQ(v->GetColProps()->size(), 3u);
    ASSERT_NE(v->GetRowProps(), nullptr);
    EXPECT_NE(v->GetRowProps(), &t->GetSamPropsList());
    EXPECT_EQ(v->GetRowProps()->size(), 2u);
}

TEST_F(DocMatrixInfo, ATableMatrixOfPrimaryVariablePlanesHasNoCommonNamesForThemWithoutAFailedCheck)
{
    // A damaged table file's matrix said its planes are primary variables, which a table has not.
    auto t = MakeTable(3, 2);
    t->GetRawDataMatrix()->GetPlnNames().clear();
    t->GetRawDataMatrix()->SetPlnKind(36);
    auto v = t->CreateMatrixInfo(0, false);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(hooks.LastInternalError(), "");
    EXPECT_EQ(t->GetCommonPriXVarNames(), nullptr);
    EXPECT_EQ(v->GetColName(2), "V2");
}

TEST_F(DocMatrixInfo, CreatingTheMatrixHandsOutAViewOfIt)
{
    for (bool bOwnView : {false, true}) {
        RegisterDataTableClasses();
        CRawData t;
        t.Initialize();
        CVarProps vp;
        vp.Initialize();
        CSamProps sp;
        sp.Initialize();
        auto v = t.CreateMatrix(3, 2, vp, sp, Names({"a", "b", "c"}), Names({"s", "t"}), bOwnView);
        ASSERT_NE(v, nullptr) << bOwnView;
        EXPECT_EQ(v->GetMatrixPtr(), t.GetRawDataMatrix());
        EXPECT_EQ(v->GetColName(3), "c");
        EXPECT_EQ(v->GetRowName(1), "s");
        EXPECT_EQ(v->GetPlnName(v->GetMatrix().GetStartPln()), "RawData");
        EXPECT_EQ(v->GetColProps(), &t.GetVarPropsList());
        EXPECT_EQ(v->GetRowProps(), &t.GetSamPropsList());
    }
}

TEST_F(DocMatrixInfo, OperationsOnATableWithoutValuesReportTheirMissingView)
{
    const std::vector<std::pair<const char*, std::function<void(CRawData&)>>> cases = {
        {"CRawData::SetupXRawIntMatrix-3",
         [](CRawData& t) { (void)t.SetupXRawIntMatrix(CSet("1"), CSet("1")); }},
        {"CRawData::UpdateMatrix-1",
         [](CRawData& t) {
             const float v = 1.0f;
             CVarPropsList vars;
             vars.push_back(std::make_unique<CVarProps>());
             CSamPropsList sams;
             sams.push_back(std::make_unique<CSamProps>());
             t.UpdateMatrix(&v, 1, 1, std::move(vars), std::move(sams), {}, {});
         }},
        {"CRawData::SetupRawVectorNumbers-1", [](CRawData& t) { t.SetupRawVectorNumbers(); }},
    };
    for (const auto& [tag, op] : cases) {
        RegisterDataTableClasses();
        CRawData t;
        t.Initialize();
        hooks.internalErrors.clear();
        EXPECT_THROW(op(t), CInternErrException) << tag;
        ASSERT_EQ(hooks.internalErrors.size(), 1u) << tag;
        EXPECT_NE(hooks.LastInternalError().find(tag), std::string::npos) << hooks.LastInternalError();
        EXPECT_EQ(t.GetNumVar(), 0);
    }
}

// ---- a scatter correction through the table's view --------------------------------------------------

TEST_F(DocMatrixInfo, AScatterCorrectionThroughTheViewChangesTheTableOrNothing)
{
    // The second sample is the first plus 1: both are corrected onto their mean, the first + 0.5.
    auto t = MakeTable(5, 2);
    const std::vector<std::string> shape = ShapeAndSets(*t);
    {
        auto v = t->CreateMatrixInfo(0, false);
        ASSERT_NE(v, nullptr);
        CMatrix& m = v->GetMatrix();
        std::vector<float> reference(5, 0.0f);
        ASSERT_EQ(m.DoSilentMSC(CSet("1-5"), CSet("1-2"), m.GetStartPln(), 1, MSC_REF_COMPUTE, CSet(), CSet(),
                                0.0f, reference.data()),
                  CMatrix::PRETREAT_DONE);
        EXPECT_TRUE(test::NearRel(reference[2], 301.5, 1e-6));
    }
    for (int s = 1; s <= 2; ++s)
        EXPECT_TRUE(test::NearRel(Value(*t, 3, s), 301.5, 1e-5)) << s;
    EXPECT_TRUE(TransformInvariants(shape, *t));

    // A reference without spread has no solution; an extended model that cannot be had is not
    // available: both leave the table as it was.
    const std::vector<float> before = AllValues(*t);
    auto v = t->CreateMatrixInfo(0, false);
    ASSERT_NE(v, nullptr);
    CMatrix& m = v->GetMatrix();
    std::vector<float> flat(5, 5.0f);
    EXPECT_EQ(m.DoSilentMSC(CSet("1-5"), CSet("1-2"), m.GetStartPln(), 1, MSC_REF_GIVEN, CSet(), CSet(), 5.0f,
                            flat.data()),
              MSC_STATUS_NO_SOLUTION);
    EXPECT_TRUE(SameValues(before, AllValues(*t)));
    EMSCModelLoader previous =
        SetEMSCModelLoader([](const std::string&) -> std::unique_ptr<CEMSCModelSource> { return nullptr; });
    EXPECT_EQ(m.DoSilentEMSC(CSet("1-5"), CSet("1-2"), m.GetStartPln(), 1, 2, "NOMODEL.51D"),
              CMatrix::PRETREAT_NOT_AVAILABLE);
    SetEMSCModelLoader(previous);
    EXPECT_TRUE(SameValues(before, AllValues(*t)));
    EXPECT_TRUE(TransformInvariants(shape, *t));
}

} // namespace
