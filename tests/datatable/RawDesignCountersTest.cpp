// The designed table's counters through the shape operations of both dimensions: each operation
// counts the records it adds, deletes or updates, and a refused one counts nothing.

#include "TableFixture.h"

#include "base/Codes.h"
#include "datatable/RawDesignData.h"
#include "sets/Set.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace dt_test;

namespace {

// Makes SetFileTypeCode callable from the test, which needs it to mark the table as a designed
// one.
class CCountedDesign : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

// Kind 0 or less gives a plain initialized record, which the table counts as a non-design
// variable. A positive kind gives a designed continuous variable with the two levels -1 and 1.
CVarProps VarOfKind(int32_t nKind)
{
    CVarProps p;
    p.Initialize();
    if (nKind > 0) {
        p.SetVarType(VAR_DESIGNED);
        p.SetDataType(DT_CONTINUOUS);
        p.SetVarLevelType(1);
        p.SetDesignVarKind(nKind);
        p.AddContLevel(-1.0f);
        p.AddContLevel(1.0f);
    }
    return p;
}

CSamProps SamOfType(int32_t nType)
{
    CSamProps p;
    p.Initialize();
    p.SetSampleType(nType);
    return p;
}

/// Variables of design kind 1, kind 2 and none; samples cube, star, centre and plain.
std::unique_ptr<CCountedDesign> MakeCountedDesign()
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CCountedDesign>();
    t->Initialize();
    t->SetFileTypeCode(FTC_DATA_DES_CENTRALCOMPOSITE);
    CNameList vn, sn;
    for (const char* s : {"A", "B", "C"})
        vn.push_back(MakeName(s));
    for (const char* s : {"S1", "S2", "S3", "S4"})
        sn.push_back(MakeName(s));
    // All records start as plain ones and are then overwritten through the pointers the table
    // hands out.
    t->CreateMatrix(3, 4, VarOfKind(0), SamOfType(0), std::move(vn), std::move(sn));
    t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    t->SetupVarDataBufs();
    *t->GetXVarProps(1) = VarOfKind(1);
    *t->GetXVarProps(2) = VarOfKind(2);
    *t->GetSamProps(1) = SamOfType(DPT_CUBE);
    *t->GetSamProps(2) = SamOfType(DPT_STAR);
    *t->GetSamProps(3) = SamOfType(DPT_CENTER);
    // Those assignments go past the table's own operations, so the counters have to be rebuilt
    // from the records. The result is 1 in all six; sample 4 is plain and has no counter.
    t->RecountVectors();
    return t;
}

/// Cube, star, centre samples; design variables of kind 1, kind 2; non-design variables.
using Counters = std::array<int32_t, 6>;

// The order must match the expected arrays in the test, which are written by position.
Counters CountersOf(const CRawDesignData& t)
{
    return {t.GetNumCubeSam(),    t.GetNumStarSam(),    t.GetNumCenterSam(),
            t.GetNumDesignVar1(), t.GetNumDesignVar2(), t.GetNumNonDesignVar()};
}

struct SCountCase {
    const char* name;
    std::function<void(CRawDesignData&)> op;
    Counters expected;
};

} // namespace

// The table starts with all six counters at 1, so an expected array shows directly what an
// operation did: expanding the width by two variables of kind 1 turns the fourth counter into 3.
TEST(RawDesignCounters, EachShapeOperationCountsWhatItChanged)
{
    const SCountCase cases[] = {
        {"expand width", [](CRawDesignData& t) { t.ExpandWidth(2, VarOfKind(1), "w"); }, {1, 1, 1, 3, 1, 1}},
        {"expand height",
         [](CRawDesignData& t) { t.ExpandHeight(2, SamOfType(DPT_STAR), "h"); },
         {1, 3, 1, 1, 1, 1}},
        {"insert variables",
         [](CRawDesignData& t) {
             t.InsertVars(1, std::make_unique<CVarProps>(VarOfKind(0)), "v", nullptr, 2);
         },
         {1, 1, 1, 1, 1, 3}},
        // The new samples take the design point type of sample 1, the neighbour.
        {"insert samples",
         [](CRawDesignData& t) {
             // Centre points are passed in, yet the cube counter rises from 1 to 4 and the centre
             // counter stays. Counting from the passed record instead of the stored ones would
             // fail here.
             t.InsertSams(2, std::make_unique<CSamProps>(SamOfType(DPT_CENTER)), "s", nullptr, 3);
         },
         {4, 1, 1, 1, 1, 1}},
        {"delete a variable", [](CRawDesignData& t) { t.DeleteVar(2); }, {1, 1, 1, 1, 0, 1}},
        {"delete a sample", [](CRawDesignData& t) { t.DeleteSam(1); }, {0, 1, 1, 1, 1, 1}},
        {"delete variables", [](CRawDesignData& t) { t.DeleteVars(CSet("1,3")); }, {1, 1, 1, 0, 1, 0}},
        {"delete samples", [](CRawDesignData& t) { t.DeleteSams(CSet("2-3")); }, {1, 0, 0, 1, 1, 1}},
        {"update a variable",
         [](CRawDesignData& t) { t.UpdateVar(3, VarOfKind(1), nullptr); },
         {1, 1, 1, 2, 1, 0}},
        {"update a sample",
         [](CRawDesignData& t) { t.UpdateSam(4, SamOfType(DPT_CUBE), nullptr); },
         {2, 1, 1, 1, 1, 1}},
        {"refused variable deletion", [](CRawDesignData& t) { t.DeleteVar(9); }, {1, 1, 1, 1, 1, 1}},
        {"refused sample update",
         [](CRawDesignData& t) { t.UpdateSam(0, SamOfType(DPT_STAR), nullptr); },
         {1, 1, 1, 1, 1, 1}},
    };
    // Each case gets its own hooks and table, so no operation sees the effects of an earlier one.
    for (const auto& c : cases) {
        test::ScriptedHooks hooks;
        // The refused operations report an internal error; without this setting the run would not
        // get as far as comparing their counters.
        hooks.SetContinueOnInternalError(true);
        auto t = MakeCountedDesign();
        ASSERT_EQ(CountersOf(*t), (Counters{1, 1, 1, 1, 1, 1}));
        c.op(*t);
        EXPECT_EQ(CountersOf(*t), c.expected) << c.name;
        // The first comparison checks the counters as the operation adjusted them, the second a
        // fresh count over the records. Both must agree, otherwise counters and records have
        // drifted apart.
        t->RecountVectors();
        EXPECT_EQ(CountersOf(*t), c.expected) << c.name << " after a recount";
        EXPECT_TRUE(TableInvariants(*t)) << c.name;
    }
}
