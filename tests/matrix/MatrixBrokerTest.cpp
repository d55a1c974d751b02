// The result-matrix catalogue: every registration, the two forms, collapsed components, size
// checks, model-indexed identifiers and the matrices it makes with their default labels.

#include "MatrixTestUtil.h"

#include "matrix/MatrixBroker.h"

#include <map>
#include <set>

using namespace mtest;

namespace {

// The order of the members matters: the catalogue test fills all fifteen by position with zeros.
// Several defaults are unique, such as 10, 8, 7 and 6, so a size in a rule points to the count it
// came from.
struct Counts {
    int32_t nSam = 10, nRefSam = 3, nY = 2, nMainX = 5, nX = 8, nLVar = 4, nPriX = 6, nSecX = 7, nPC = 4,
            nUPC = 3, nModel = 2, nSeg = 5, nEV = 2, nGroup = 3, nLevel = 4;
};

// Builds a broker and registers its rules in one step, as a lookup before RegisterMatrices fails a
// check. The defaults are validation method 3, no models and scratch file storage; matrices made
// with MDS_DEFAULT take that storage.
std::unique_ptr<CMatrixBroker> MakeBroker(bool bThreeWay, bool bCollapse = false, int32_t nValidation = 3,
                                          const CBrokerModelList* pModels = nullptr, Counts c = {},
                                          int32_t nStorage = MDS_SCRATCHFILE)
{
    auto b = std::make_unique<CMatrixBroker>(nValidation, c.nSam, c.nRefSam, c.nY, c.nMainX, c.nX, c.nLVar,
                                             c.nPriX, c.nSecX, c.nPC, c.nUPC, c.nModel, c.nSeg, c.nEV,
                                             c.nGroup, c.nLevel, bCollapse, pModels, nStorage, bThreeWay);
    b->RegisterMatrices();
    return b;
}

/// Rows, columns and planes of a rule as (kind, start, size) each, then sequence, category,
/// validation code and flag.
struct Rule {
    int32_t rk, rs, rn, ck, cs, cn, pk, ps, pn, seq, cat, val, flag;
    // The defaulted comparison covers every member, so a new one is compared without further work.
    // It also needs a value at the same place in RuleOf and in the brace lists of the tests, where
    // a value left off the end would silently become 0.
    friend bool operator==(const Rule&, const Rule&) = default;
};

// The getters are listed in the order of the members of Rule; two swapped calls would still
// compile, since everything is int32_t. The second half of the list starts at the width of the
// columns.
Rule RuleOf(CMatrixBroker& b, int32_t id)
{
    return {b.GetRowKind(id),   b.GetStartRow(id),     b.GetHeight(id),         b.GetColKind(id),
            b.GetStartCol(id),  b.GetWidth(id),        b.GetPlnKind(id),        b.GetStartPln(id),
            b.GetDepth(id),     b.GetDataSequence(id), b.GetMatrixCategory(id), b.GetValidationType(id),
            b.GetMatrixFlag(id)};
}

// GoogleTest prints a failing Rule through this operator, with each axis as kind:start+size. Ten
// rows of kind 3 from 1 read as "rows 3:1+10".
std::ostream& operator<<(std::ostream& os, const Rule& r)
{
    return os << "rows " << r.rk << ":" << r.rs << "+" << r.rn << " cols " << r.ck << ":" << r.cs << "+"
              << r.cn << " plns " << r.pk << ":" << r.ps << "+" << r.pn << " seq " << r.seq << " cat "
              << r.cat << " val " << r.val << " flag " << r.flag;
}

// Answers the three questions the broker puts to a model with fixed numbers, so a test can give
// each model its own sizes and tell from a result which model was asked.
class CModelStub : public CBrokerModel {
public:
    CModelStub(int32_t sam, int32_t pcs, int32_t y) : m_sam(sam), m_pcs(pcs), m_y(y) {}
    int32_t GetNumUsedSam() const override { return m_sam; }
    int32_t GetNumPCsUsed() const override { return m_pcs; }
    int32_t GetNumUsedYVar() const override { return m_y; }

private:
    int32_t m_sam, m_pcs, m_y;
};

class MatrixBroker : public MatrixTest {};

} // namespace

TEST_F(MatrixBroker, EveryCatalogueHoldsEveryRule)
{
    // These identifiers are in both catalogues but with a different rule in each; every other
    // shared identifier must have the same rule in both.
    const std::set<int32_t> both = {1, 6, 7, 9, 10, 15, 16, 27, 28, 35, 37, 39, 40, 42, 43};
    // The nine identifiers that only the three-way catalogue has, which accounts for 163 items
    // against 154.
    const std::set<int32_t> threeOnly = {136, 137, 138, 139, 140, 141, 142, 144, 145};
    const Counts zero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CModelStub model(1, 1, 1);
    const CBrokerModelList models = {&model};
    auto two = MakeBroker(false, false, 3, &models);
    auto three = MakeBroker(true, false, 3, &models);
    EXPECT_EQ(two->GetItems().size(), 154u);
    EXPECT_EQ(three->GetItems().size(), 163u);
    // Inserting into a set finds duplicates: insert reports false for an identifier already there,
    // which the size of the list alone would not show.
    std::set<int32_t> ids2, ids3;
    for (const auto& p : two->GetItems())
        EXPECT_TRUE(ids2.insert(p->nMatrixId).second) << "twice: " << p->nMatrixId;
    for (const auto& p : three->GetItems())
        EXPECT_TRUE(ids3.insert(p->nMatrixId).second) << "twice: " << p->nMatrixId;
    // Walking the three-way identifiers is enough. 163 less the nine leaves 154 that must be in
    // the two-way set, and that set has 154 members, so none is left over.
    for (int32_t id : ids3) {
        // A rule that exists in one form only has no counterpart to compare, so the loop goes on
        // once its absence from the other form is confirmed.
        if (threeOnly.count(id)) {
            EXPECT_FALSE(ids2.count(id)) << id;
            continue;
        }
        ASSERT_TRUE(ids2.count(id)) << id;
        // The check works in both directions: an identifier in the list whose rules agree fails
        // just as one outside it whose rules differ.
        EXPECT_EQ(RuleOf(*two, id) == RuleOf(*three, id), !both.count(id)) << id;
    }
    for (int32_t id : {0, 77, 105, 106, 123, 135, 165, -1})
        EXPECT_FALSE(two->MatrixExists(id)) << id;
    // Asking for the size of an unknown identifier answers -1 and fails no check, unlike
    // FindMatrix with a bad model index.
    EXPECT_EQ(two->GetWidth(-1), -1);
    // With every count 0 the catalogue is as large; the sizes are 0, single vectors 1, and the
    // 0..nPC rows hold one row.
    auto empty = MakeBroker(false, false, 3, nullptr, zero);
    EXPECT_EQ(empty->GetItems().size(), 154u);
    EXPECT_EQ(MakeBroker(true, false, 3, nullptr, zero)->GetItems().size(), 163u);
    EXPECT_EQ(empty->GetHeight(2), 0);
    EXPECT_EQ(empty->GetDepth(2), 1);
    // Rows 0..nPC number nPC + 1, so one row remains when nPC is 0.
    EXPECT_EQ(empty->GetHeight(11), 1);
    // 144 is registered in the three-way form only, so this two-way broker does not know it.
    EXPECT_EQ(empty->GetWidth(144), -1);
}

TEST_F(MatrixBroker, Rules)
{
    // One identifier can have a rule in each form. For 1 the two-way form has 8 columns of kind 27
    // (nX) in one plane, and the three-way form has 7 columns of kind 37 (nSecX) over 6 planes of
    // kind 36 (nPriX).
    struct Case {
        int32_t id;
        bool bThreeWay;
        Rule rule;
    };
    // V is 5 (cross validation: calibration and validation alike).
    const Case cases[] = {
        {1, false, {3, 1, 10, 27, 1, 8, 0, 0, 1, 1, 1, 5, 0}},
        {1, true, {3, 1, 10, 37, 1, 7, 36, 1, 6, 1, 1, 5, 0}},
        {2, false, {3, 1, 10, 2, 1, 2, 0, 0, 1, 1, 1, 5, 0}},
        {11, false, {4, 0, 5, 0, 0, 1, 0, 0, 1, 1, 2, 1, 1}},
        {14, true, {4, 0, 5, 0, 0, 1, 0, 0, 1, 1, 2, 3, 1}},
        {25, false, {4, 1, 4, 21, 1, 9, 2, 1, 2, 1, 10, 4, 0}},
        {26, false, {4, 1, 4, 0, 1, 1, 0, 0, 1, 1, 5, 2, 0}},
        {28, true, {4, 1, 4, 37, 1, 7, 0, 0, 1, 2, 3, 2, 0}},
        {40, false, {2, 1, 2, 0, 0, 1, 4, 1, 4, 2, 9, 2, 0}},
        {40, true, {2, 1, 2, 4, 0, 4, 0, 1, 1, 2, 9, 2, 0}},
        {37, false, {3, 1, 10, 27, 1, 8, 4, 0, 5, 1, 8, 5, 0}},
        {61, false, {1, 1, 5, 1, 1, 5, 16, 1, 3, 1, 0, 0, 0}},
        {62, false, {17, 1, 5, 1, 1, 5, 16, 1, 3, 1, 0, 0, 0}},
        {75, false, {27, 1, 8, 22, 1, 5, 2, 1, 2, 1, 0, 0, 0}},
        {104, false, {3, 1, 10, 28, 1, 2, 30, 1, 6, 1, 0, 0, 0}},
        {110, false, {35, 1, 3, 3, 1, 10, 5, 1, 5, 2, 4, 5, 0}},
        {128, false, {4, 0, 4, 36, 1, 6, 37, 1, 7, 2, 8, 1, 1}},
        {144, true, {36, 0, 6, 0, 0, 1, 0, 0, 1, 1, 2, 2, 0}},
        {153, false, {3, 1, 1, 0, 0, 5, 0, 0, 1, 1, 0, 0, 0}},
        {164, false, {4, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0}},
        {2000, false, {3, 1, 10, 36, 1, 6, 37, 1, 7, 2, 8, 1, 1}},
        {2050, false, {3, 1, 10, 36, 1, 6, 37, 1, 7, 2, 8, 1, 1}},
    };
    // The cases only read, so one broker of each form serves them all.
    auto two = MakeBroker(false);
    auto three = MakeBroker(true);
    for (const Case& c : cases)
        EXPECT_EQ(RuleOf(c.bThreeWay ? *three : *two, c.id), c.rule)
            << c.id << (c.bThreeWay ? " three-way" : "");
    // The paired validation code follows the validation method.
    EXPECT_EQ(MakeBroker(false, false, 2)->GetValidationType(30), VCR_USE_RUNCODE);
    // Identifier 30 has the same rule in every broker here except for this code, which depends on
    // the method given to the constructor: 2 gives VCR_USE_RUNCODE and 1 gives VCR_CALVAL_EQUAL.
    EXPECT_EQ(MakeBroker(false, false, 1)->GetValidationType(30), VCR_CALVAL_EQUAL);
}

// With collapsing on, an axis of components shrinks to a single entry of kind 0 starting at 0,
// whichever of the axes it is; the other axes keep their rule.
TEST_F(MatrixBroker, CollapsedComponents)
{
    auto b = MakeBroker(false, true);
    // Without collapsing the rows of 11 are kind 4, start 0, size 5; here they become 0, 0, 1.
    // Sequence, category, validation code and flag stay as they were.
    EXPECT_EQ(RuleOf(*b, 11), (Rule{0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 2, 1, 1}));
    EXPECT_EQ(b->GetHeight(30), 1);
    // The columns of 30 are samples, so they keep kind 3 and all ten entries while the rows
    // collapse.
    EXPECT_EQ(b->GetColKind(30), 3);
    EXPECT_EQ(b->GetWidth(30), 10);
    // 40 has its components on the planes in the two-way form: 4, 1, 4 turns into 0, 0, 1.
    EXPECT_EQ(b->GetPlnKind(40), 0);
    EXPECT_EQ(b->GetStartPln(40), 0);
    EXPECT_EQ(b->GetDepth(40), 1);
}

TEST_F(MatrixBroker, SizeChecks)
{
    auto b = MakeBroker(false);
    // 32: columns are components (1..nPC = 4).
    for (int32_t n = -1; n <= 5; ++n)
        EXPECT_EQ(b->IsValidColSize(32, n), n >= 1 && n <= 4) << n;
    // Samples allow no slack: 9 is refused as well as 11, whereas an axis of components accepts
    // any size from 1 up to its full length.
    for (int32_t n : {0, 9, 10, 11})
        EXPECT_EQ(b->IsValidColSize(30, n), n == 10) << n;
    // 11: rows are components 0..nPC (5 rows).
    EXPECT_TRUE(b->IsValidRowSize(11, 5));
    // Fewer components than the rule allows are valid, but 6 goes beyond the nPC + 1 = 5 rows.
    EXPECT_TRUE(b->IsValidRowSize(11, 1));
    EXPECT_FALSE(b->IsValidRowSize(11, 6));
    // 135 is not in the catalogue, so even a size of 1 is refused.
    EXPECT_FALSE(b->IsValidColSize(135, 1));
}

TEST_F(MatrixBroker, ModelIndexedIdentifiers)
{
    // The three models differ in every number, so each expected size can be traced to one of them.
    // The stubs are declared before the list and the broker and so outlive both.
    CModelStub m0(20, 3, 1), m1(30, 5, 2), m2(40, 7, 3);
    CBrokerModelList models = {&m0, &m1, &m2};
    auto b = MakeBroker(false, false, 3, &models);
    // 1001 is entry 1 of the block that starts at 1000. The item found bears the identifier of the
    // block, 1000, and the 30 samples of m1.
    const CMatrixBrokerItem* p = b->FindMatrix(1001);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nMatrixId, 1000);
    EXPECT_EQ(p->nWidth, 30);
    // 1102 is entry 2 of the block at 1100 and gives the 7 components of m2; 1200 is entry 0 of
    // the next block and gives the 3 of m0.
    EXPECT_EQ(b->GetHeight(1102), 7);
    EXPECT_EQ(b->GetHeight(1200), 3);
    EXPECT_EQ(b->GetWidth(86), 1);
    EXPECT_EQ(b->GetDepth(90), 1);
    // Index 3 is one past the three models. An index in range whose entry is null fails a
    // different check, tried below with 87, which stands for index 0.
    ExpectCheck("CMatrixBroker::FindMatrix-3", [&] { b->FindMatrix(1003); });
    CBrokerModelList holes = {nullptr};
    auto h = MakeBroker(false, false, 3, &holes);
    ExpectCheck("CMatrixBroker::FindMatrix-4", [&] { h->FindMatrix(87); });
    // Until a model decides, those sizes are -1.
    auto none = MakeBroker(false);
    // An empty catalogue would let the loop below pass without comparing anything.
    EXPECT_EQ(none->GetItems().empty(), false);
    for (const auto& item : none->GetItems()) {
        if (item->nMatrixId == 1000) {
            EXPECT_EQ(item->nWidth, -1);
        }
    }

    struct IndexCase {
        int32_t id, index;
    };
    // The index is the distance from the start of the block: 1150 - 1100 = 50. The block at 1200
    // runs on to 1998, giving 798, and 1999 is already outside. The plain identifiers 86, 87 and
    // 90 count as index 0, while others such as 5 have none and give -1.
    const IndexCase indexCases[] = {{86, 0},    {87, 0},   {90, 0},     {1000, 0},  {1099, 99}, {1100, 0},
                                    {1150, 50}, {1200, 0}, {1998, 798}, {1999, -1}, {2000, -1}, {5, -1}};
    for (const IndexCase& c : indexCases)
        EXPECT_EQ(CMatrixBroker::GetMatrixIndex(c.id), c.index) << c.id;
}

TEST_F(MatrixBroker, MadeMatricesCarryTheirRuleAndLabels)
{
    auto b = MakeBroker(false);
    // The rule of 11 has to arrive in the matrix complete: kinds, starts and sizes as well as
    // category, validation code and flag.
    auto m = b->MakeInstance(11, MDS_MEMORY);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMatrixId(), 11);
    EXPECT_EQ(m->GetName(), "ResXCalTot");
    EXPECT_EQ(m->GetDataStorage(), MDS_MEMORY);
    EXPECT_EQ(m->GetMatrixCategory(), 2);
    EXPECT_EQ(m->GetValidationType(), 1);
    EXPECT_EQ(m->GetMatrixFlag(), 1);
    EXPECT_EQ(m->GetRowKind(), 4);
    EXPECT_EQ(m->GetStartRow(), 0);
    EXPECT_EQ(m->GetHeight(), 5);
    EXPECT_EQ(Names(m->GetRowNames()),
              (std::vector<std::string>{"PC_00", "PC_01", "PC_02", "PC_03", "PC_04"}));
    // The single column has kind 0, whose label is the name of the matrix itself.
    EXPECT_EQ(Names(m->GetColNames()), std::vector<std::string>{"ResXCalTot"});
    // Row 4 is the last of rows 0..4; reading it shows that the matrix comes with its numbers
    // allocated and set to zero.
    EXPECT_EQ(m->GetValue(0, 4, 0), 0.0f);

    // Samples and variables take their names from the data: no labels.
    auto t = b->MakeInstance(30, MDS_DEFAULT);
    // MDS_DEFAULT stands for the storage the broker was constructed with, here the scratch file.
    EXPECT_EQ(t->GetDataStorage(), MDS_SCRATCHFILE);
    EXPECT_TRUE(t->GetColNames().empty());
    EXPECT_EQ(t->GetRowNames().size(), 4u);
    // A list of names can be handed over for an axis that gets no labels of its own. It is moved
    // into the call, so it must not be used afterwards; ten names fit the ten samples.
    auto given = std::make_unique<CNameList>();
    for (int i = 0; i < 10; ++i)
        given->push_back(MakeName("s" + std::to_string(i)));
    auto t2 = b->MakeInstance(30, MDS_MEMORY, std::move(given));
    EXPECT_EQ(t2->GetColNames()[9]->GetName(), "s9");

    auto s = b->MakeInstance(32, MDS_MEMORY);
    EXPECT_EQ(Names(s->GetRowNames()),
              (std::vector<std::string>{"SquSumT", "SquSumW", "SquSumP", "SquSumQ", "MinTai", "MaxTai"}));
    // An identifier without a rule cannot be made into a matrix and fails a check, where the size
    // getters would answer -1.
    ExpectCheck("CMatrixBroker::MakeInstance-1", [&] { b->MakeInstance(135, MDS_MEMORY); });
}

TEST_F(MatrixBroker, Labels)
{
    // The cases hold kind, start, count, but MakeNames takes count, start, kind, so the call below
    // turns them round.
    struct Case {
        int32_t kind, start, count;
        std::vector<std::string> labels;
    };
    // Numbered labels begin at the start value: kind 5 from 9 gives Seg_09 and Seg_10. Some kinds
    // pad to two digits and others, such as EV_1, do not. Kinds with fixed texts use the start as
    // a position counted from 1, and kind 0 repeats the name passed in.
    const Case cases[] = {
        {0, 1, 2, {"Tai", "Tai"}},
        {4, 0, 2, {"PC_00", "PC_01"}},
        {5, 9, 2, {"Seg_09", "Seg_10"}},
        {6, 1, 1, {"RefSam_01"}},
        {8, 1, 6, {"B_min", "B_max", "B_dif", "B_sum", "B_s^2", "B_0"}},
        {9, 1, 2, {"EV_1", "EV_2"}},
        {11, 1, 1, {"PC_01"}},
        {16, 1, 1, {"Group_1"}},
        {17, 2, 2, {"25%", "Median"}},
        {18, 3, 1, {"Level_3"}},
        {19, 1, 3, {"t-Values", "F-Values", "p-Values"}},
        {20, 5, 1, {"Ref+Center"}},
        {21, 8, 2, {"ICM_Slope", "ICM_Offset"}},
        {22, 3, 1, {"MS = SS/DF"}},
        {23, 3, 1, {"Adjusted Total"}},
        {24, 1, 1, {"Lack of fit"}},
        {25, 2, 1, {"Quadratic"}},
        {26, 3, 1, {"Int + Squ"}},
        {28, 1, 1, {"Model_1"}},
        {29, 6, 1, {"Hi(2)"}},
        {30, 1, 2, {"0.1%", "0.5%"}},
        {34, 2, 1, {"2"}},
        {35, 1, 1, {"RotPC_01"}},
        {36, 1, 1, {"PriXVar_1"}},
        {37, 2, 1, {"SecXVar_2"}},
        {3, 1, 2, {"1", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(CMatrixBroker::MakeNames(c.count, c.start, c.kind, "Tai")), c.labels) << c.kind;
}

TEST_F(MatrixBroker, ConstructorChecks)
{
    // 3 is the highest validation method accepted; 4 is one past it.
    ExpectCheck("CMatrixBroker::CMatrixBroker-1", [] { MakeBroker(false, false, 4); });
    // The broker needs a definite storage mode, because its own mode is what MDS_DEFAULT resolves
    // to in MakeInstance.
    ExpectCheck("CMatrixBroker::CMatrixBroker",
                [] { MakeBroker(false, false, 0, nullptr, {}, MDS_DEFAULT); });
    // Constructed directly and not through MakeBroker, so RegisterMatrices has not run and the
    // lookup fails its first check.
    CMatrixBroker b(0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, false, nullptr, MDS_MEMORY, false);
    ExpectCheck("CMatrixBroker::FindMatrix-1", [&] { b.FindMatrix(1); });
}
