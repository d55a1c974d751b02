// Loading design tables: one fixture per design type through create, save and load (every row
// bound again, the same bytes when saved again); damaged tables refused as a table of cases; the
// warning for an older file whose reference names were cut.

#include "DesignFixture.h"

#include "base/Exceptions.h"
#include "platform/UserHooks.h"

#include <functional>

using namespace dsg_test;

namespace {

// The words keep the order given, so a test can pick one by index: from {"D=AB", "E=AC"}, element
// 1 is the generator of E.
CGeneratorSet Gens(std::initializer_list<const char*> texts)
{
    CGeneratorSet g;
    for (const char* t : texts)
        g.AddTail(CVarWord(t));
    return g;
}

// Holds a function instead of a finished design because the loading test randomizes and saves what
// it gets; each call of make builds a design that no earlier step has changed.
struct SFixture {
    const char* name;
    std::function<std::unique_ptr<CBaseDesign>()> make;
};

// The table is built on the first call and reused, while the designs are made only on request. In
// the fraction, D and E follow from A, B and C, so 2 x 2 x 2 = 8 cube points stand for the 32 of
// the full design.
const std::vector<SFixture>& Fixtures()
{
    static const std::vector<SFixture> f = {
        {"full",
         [] {
             return Make<CFullFactDsg>(TwoLevelVars(3), 2, RefPoints({{"R", 2}}), 2);
         }},
        {"composite",
         [] {
             return Make<CCentCompDsg>(TwoLevelVars(2, 1, true, true), 3, RefPoints({{"R", 1}}), 1);
         }},
        {"fraction",
         [] {
             return Make<CFracFactDsg>(TwoLevelVars(5), 1, RefPoints({{"R", 1}}), 1, Gens({"D=AB", "E=AC"}));
         }},
        {"plackett", [] { return Make<CPlacBurmDsg>(TwoLevelVars(7), 2, {}, 1); }},
        {"boxbehnken",
         [] {
             return Make<CBoxBehnkenDsg>(TwoLevelVars(4), 3, RefPoints({{"R", 1}}), 1);
         }},
    };
    return f;
}

TEST(Load, EveryDesignBindsEveryRowAndSavesTheSameBytes)
{
    test::ScriptedHooks hooks;
    for (const SFixture& f : Fixtures()) {
        auto d = f.make();
        ASSERT_TRUE(d) << f.name;
        // Both calls work on d, so they must come before the save: x can only match the state d
        // had when the file was written.
        d->Randomize({}, true, false);
        d->UpdatePredefinedSets();
        test::TempDir dir;
        const std::string a = dir.File("a.00D"), b = dir.File("b.00D");
        d->SaveToFile(a);
        auto x = Load(a, d->GetFileTypeCode());
        EXPECT_TRUE(EveryRowBound(*x)) << f.name;
        EXPECT_TRUE(x->AssertValidDesign()) << f.name;
        EXPECT_EQ(Rows(*x), Rows(*d)) << f.name;
        EXPECT_EQ(x->GetSamViewSequence(), d->GetSamViewSequence()) << f.name;
        EXPECT_EQ(x->GetNumDesignPoints(), d->GetNumDesignPoints()) << f.name;
        x->SaveToFile(b);
        // The stamp is cut from both files, so it may differ between the two saves; a difference
        // in any other byte fails. This also covers content that the comparisons of rows and run
        // order above do not look at.
        EXPECT_EQ(WithoutStamp(test::ReadFileBytes(b)), WithoutStamp(test::ReadFileBytes(a))) << f.name;
        EXPECT_TRUE(hooks.internalErrors.empty()) << f.name << hooks.LastInternalError();
    }
}

// Each case takes a valid design, spoils one thing in memory and saves it with the normal writer.
// The file is therefore well formed, and the refusal has to come from checking the loaded content
// against the design.
TEST(Load, DamagedTablesAreRefused)
{
    test::ScriptedHooks hooks;
    using Damage = std::function<void(CBaseDesign&)>;
    // Counts rows from 1, as the row ranges in the comment on the cases do; props(d, 17) is
    // element 16, the first centre row.
    auto props = [](CBaseDesign& d, int s) -> CSamProps& { return *d.GetSamPropsList()[size_t(s - 1)]; };
    struct Case {
        const char* what;
        Damage damage;
    };
    // Rows 1-16 cube (2 replicates), 17-18 centre, 19-20 reference "R" of the full factorial.
    const std::vector<Case> cases = {
        {"unknown notation", [&](CBaseDesign& d) { props(d, 3).SetName("+++"); }},
        {"prefix notation", [&](CBaseDesign& d) { props(d, 3).SetName("-+"); }},
        {"empty notation", [&](CBaseDesign& d) { props(d, 3).SetName(""); }},
        {"replicate beyond the point", [&](CBaseDesign& d) { props(d, 3).SetReplicate(2); }},
        {"negative replicate", [&](CBaseDesign& d) { props(d, 3).SetReplicate(-1); }},
        {"replicate twice", [&](CBaseDesign& d) { props(d, 2).SetReplicate(0); }},
        {"centre point number", [&](CBaseDesign& d) { props(d, 17).SetDesignPoint(1); }},
        {"reference name", [&](CBaseDesign& d) { props(d, 19).SetName("Q"); }},
        {"star row in a factorial", [&](CBaseDesign& d) { props(d, 5).SetSampleType(DPT_STAR); }},
        {"no replicates", [&](CBaseDesign& d) { d.SetNumReplicates(0); }},
        {"more replicates than rows", [&](CBaseDesign& d) { d.SetNumReplicates(3); }},
        {"reference count", [&](CBaseDesign& d) { d.GetRefPoints()[0]->SetNumber(3); }},
        {"run order repeats a run",
         [&](CBaseDesign& d) { d.GetSamViewSequence()[1] = d.GetSamViewSequence()[0]; }},
        {"run order too short", [&](CBaseDesign& d) { d.GetSamViewSequence().pop_back(); }},
        {"design variable after a response",
         [&](CBaseDesign& d) { std::swap(d.GetVarPropsList()[0], d.GetVarPropsList()[3]); }},
    };
    // A new design for each case keeps the damages from adding up. With two replicates the valid
    // numbers are 0 and 1: 2 is the first one beyond the point, and giving row 2 the number 0
    // makes it collide with row 1.
    for (const Case& c : cases) {
        auto d = Make<CFullFactDsg>(TwoLevelVars(3), 2, RefPoints({{"R", 2}}), 2);
        ASSERT_TRUE(d);
        // Two of the cases edit the run order in place, so it must have its entries before the
        // damage is applied.
        d->Randomize({}, false, false);
        c.damage(*d);
        test::TempDir dir;
        const std::string path = dir.File("bad.00D");
        d->SaveToFile(path);
        // EXPECT_THROW would check only the type; the catch block also checks the cause. A load
        // that succeeds is recorded with the name of its case, and the loop goes on.
        try {
            auto x = Load(path, FTC_DATA_DES_FULLFACTORIAL);
            ADD_FAILURE() << "loaded: " << c.what;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE) << c.what;
        }
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.what << ": " << hooks.LastInternalError();
    }
    // A fraction whose generators name a variable it does not have.
    auto f = Make<CFracFactDsg>(TwoLevelVars(5), 0, {}, 1, Gens({"D=AB", "E=AC"}));
    ASSERT_TRUE(f);
    // Element 1 is "E=AC". "D=AB" stays valid, so one bad generator has to be enough for the
    // refusal.
    f->GetGenerators()[1]->SetText("ACEZ");
    test::TempDir dir;
    f->SaveToFile(dir.File("f.00D"));
    EXPECT_THROW(Load(dir.File("f.00D"), FTC_DATA_DES_FRACFACTORIAL), CExtFileException);
}

// The code goes in through the factory and comes back from the object. A factory entry that made
// another class, or an Initialize that set another class's code, would show up as a mismatch.
TEST(Load, EveryDesignObjectTakesTheTypeCodeOfItsClassWhenInitialized)
{
    test::ScriptedHooks hooks;
    for (int32_t code :
         {FTC_DATA_DES_FRACFACTORIAL, FTC_DATA_DES_FULLFACTORIAL, FTC_DATA_DES_CENTRALCOMPOSITE,
          FTC_DATA_DES_PLACKETTBURMAN, FTC_DATA_DES_BOXBEHNKEN, FTC_DATA_DES_DOPTIMAL, FTC_DATA_DES_LATTICE,
          FTC_DATA_DES_CENTROID, FTC_DATA_DES_AXIAL, FTC_DATA_DES_DOPTMIXTURE}) {
        auto d = NewDesignObject(code);
        ASSERT_TRUE(d) << code;
        d->Initialize();
        EXPECT_EQ(d->GetFileTypeCode(), code);
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// "Reference water" has exactly 15 characters and is the start of the 20 characters put in the
// rows, which is how a cut name looks. Answering no only sets the refuse flag: the load still
// returns a design with its rows bound, and the caller has to ask GetRefuseOpen.
TEST(Load, CutReferenceNamesOfOlderFilesAskFirst)
{
    test::ScriptedHooks hooks;
    for (int answer : {plat::IDYES, plat::IDNO}) {
        auto d = Make<CFullFactDsg>(TwoLevelVars(2), 0, RefPoints({{"Reference water", 2}}), 1);
        ASSERT_TRUE(d);
        // An older program kept the whole name in the rows and 15 characters in the point.
        for (auto& p : d->GetSamPropsList())
            if (p->GetSampleType() == DPT_REFERENCE)
                p->SetName("Reference water 2024");
        test::TempDir dir;
        d->SaveToFile(dir.File("old.00D"));
        // The box comes up inside Load, so its answer must be queued first. The hooks serve both
        // answers, hence the count taken before the load instead of a fixed number of boxes.
        hooks.AnswerNextBox(answer);
        const size_t nBoxes = hooks.boxes.size();
        auto x = Load(dir.File("old.00D"), FTC_DATA_DES_FULLFACTORIAL);
        ASSERT_EQ(hooks.boxes.size(), nBoxes + 1);
        EXPECT_NE(hooks.boxes.back().text.find("larger than 15 characters"), std::string::npos);
        EXPECT_EQ(x->GetRefuseOpen(), answer == plat::IDNO);
        EXPECT_TRUE(EveryRowBound(*x));
    }
}

} // namespace
