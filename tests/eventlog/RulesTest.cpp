/*
 * Pins down what events promise besides storage: which parameters are valid, what text they print,
 * which two events are compatible, how a scope shrinks with its table and when a scatter
 * correction can be applied again. Three tests are tables of cases whose lambdas do their work
 * when the loop at the end calls them, with the case name put into the failure message. Validity
 * goes through static functions and needs no event. Positions and limits count within the sets
 * passed, so changing a shared set changes what the numbers beside it mean.
 */
#include "EventFixture.h"

#include "base/Exceptions.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace evtest;

// The check is stored as a function, so it runs in the loop and a failure there is reported with
// the name of its case.
struct SValidCase {
    const char* name;
    std::function<bool()> valid;
    bool expected;
};

// Four samples: the sample reduction by 4 below is accepted just because the factor does not
// exceed this count.
const CSet kSams("1-4");

// Gives the variables 1 to n, so that a case can set the number of variables, which is what most
// window limits depend on.
CSet Vars(int n)
{
    return CSet(1, n);
}

// Case names give the numbers in argument order. Norris accepts 3/2, 5/4 and 5/6 but refuses 4/4,
// 5/5 and 5/2, so both the parity and the relation of the two numbers count. For Norris-Gap, with
// order first, the gap that fits ten variables shrinks as the order grows: 1/7, 2/3, 3/1 and 4/1
// pass, while 1/9, 2/4, 3/3 and 4/2 do not. A gap of 0 is allowed, even on two variables.
TEST(EventValidity, AsTheFamiliesDefineIt)
{
    test::ScriptedHooks hooks;
    using Nor = CDataTransDerivNorEvent;
    using Gap = CDataTransDerivNorGapEvent;
    using Seg = CTransDerivGapSegmentEvent;
    using SGo = CDataTransDerivSGoEvent;
    using Noise = CDataTransNoiseEvent;
    using SSG = CDataTransSmoothSGoEvent;
    // The twelve variables serve Gap-Segment, given as order/gap/segment. Order + 1 segments with
    // the gaps between them have to fit: 2/1/3 spans 3*3 + 2*1 = 11 and passes, 2/2/3 needs 13 and
    // fails, and 5/0/2 uses exactly 6*2 = 12. Length is not the whole rule, as 2/1/2 spans 8 and
    // 1/2/1 spans 4 and both are refused.
    const CSet v10 = Vars(10), v12 = Vars(12), empty;
    // For Savitzky-Golay the window, left + 1 + right, has to be smaller than the number of
    // variables: 2 + 1 + 2 = 5 passes on six but not on five, and smoothing with 3 + 1 + 2 = 6
    // passes on seven while 3 + 1 + 3 = 7 does not. The simple smoothers accept the segments 3, 5
    // and 7 and refuse 1, 2 and 4. In the noise cases the first number is accepted up to 100, but
    // the second also at 150; neither may be negative. A reduction factor runs from 2 to the
    // number of members.
    const SValidCase cases[] = {
        {"Norris 3/2", [&] { return Nor::IsValid(v10, kSams, 3, 2); }, true},
        {"Norris 5/4", [&] { return Nor::IsValid(v10, kSams, 5, 4); }, true},
        {"Norris 5/6", [&] { return Nor::IsValid(v10, kSams, 5, 6); }, true},
        {"Norris 4/4", [&] { return Nor::IsValid(v10, kSams, 4, 4); }, false},
        {"Norris 1/0", [&] { return Nor::IsValid(v10, kSams, 1, 0); }, false},
        {"Norris 5/2", [&] { return Nor::IsValid(v10, kSams, 5, 2); }, false},
        {"Norris 5/5", [&] { return Nor::IsValid(v10, kSams, 5, 5); }, false},
        {"Norris empty samples", [&] { return Nor::IsValid(v10, empty, 3, 2); }, false},
        {"Norris-Gap 1/7", [&] { return Gap::IsValid(v10, kSams, 1, 7); }, true},
        {"Norris-Gap 1/9", [&] { return Gap::IsValid(v10, kSams, 1, 9); }, false},
        {"Norris-Gap 1/2", [&] { return Gap::IsValid(v10, kSams, 1, 2); }, false},
        {"Norris-Gap 2/0", [&] { return Gap::IsValid(v10, kSams, 2, 0); }, true},
        {"Norris-Gap 2/3", [&] { return Gap::IsValid(v10, kSams, 2, 3); }, true},
        {"Norris-Gap 2/4", [&] { return Gap::IsValid(v10, kSams, 2, 4); }, false},
        {"Norris-Gap 3/1", [&] { return Gap::IsValid(v10, kSams, 3, 1); }, true},
        {"Norris-Gap 3/3", [&] { return Gap::IsValid(v10, kSams, 3, 3); }, false},
        {"Norris-Gap 4/1", [&] { return Gap::IsValid(v10, kSams, 4, 1); }, true},
        {"Norris-Gap 4/2", [&] { return Gap::IsValid(v10, kSams, 4, 2); }, false},
        {"Norris-Gap 2 vars 2/0", [&] { return Gap::IsValid(Vars(2), kSams, 2, 0); }, true},
        {"Norris-Gap order 0", [&] { return Gap::IsValid(v10, kSams, 0, 1); }, false},
        {"Gap-Segment 2/1/3", [&] { return Seg::IsValid(v12, kSams, 2, 1, 3); }, true},
        {"Gap-Segment 2/2/3", [&] { return Seg::IsValid(v12, kSams, 2, 2, 3); }, false},
        {"Gap-Segment 2/1/2", [&] { return Seg::IsValid(v12, kSams, 2, 1, 2); }, false},
        {"Gap-Segment 1/1/4", [&] { return Seg::IsValid(v12, kSams, 1, 1, 4); }, true},
        {"Gap-Segment 1/2/1", [&] { return Seg::IsValid(v12, kSams, 1, 2, 1); }, false},
        {"Gap-Segment 5/0/2", [&] { return Seg::IsValid(v12, kSams, 5, 0, 2); }, true},
        {"Gap-Segment segment 0", [&] { return Seg::IsValid(v12, kSams, 5, 0, 0); }, false},
        {"S.Golay 6 vars", [&] { return SGo::IsValid(Vars(6), kSams, 1, 2, 2, 2); }, true},
        {"S.Golay 5 vars", [&] { return SGo::IsValid(Vars(5), kSams, 1, 2, 2, 2); }, false},
        {"S.Golay type 3 order 2", [&] { return SGo::IsValid(v10, kSams, 3, 2, 2, 2); }, false},
        {"noise 0/0", [&] { return Noise::IsValid(v10, kSams, 0, 0); }, true},
        {"noise 100/0", [&] { return Noise::IsValid(v10, kSams, 100, 0); }, true},
        {"noise 100.5/0", [&] { return Noise::IsValid(v10, kSams, 100.5f, 0); }, false},
        {"noise 0/150", [&] { return Noise::IsValid(v10, kSams, 0, 150); }, true},
        {"noise -1/0", [&] { return Noise::IsValid(v10, kSams, -1, 0); }, false},
        {"noise 0/-1", [&] { return Noise::IsValid(v10, kSams, 0, -1); }, false},
        {"mean, empty samples", [&] { return CDataTransNormMeanEvent::IsValid(v10, empty); }, false},
        {"peak inside", [&] { return CDataTransNormPeakEvent::IsValid(v10, kSams, 10); }, true},
        {"peak outside", [&] { return CDataTransNormPeakEvent::IsValid(v10, kSams, 11); }, false},
        {"smooth S.Golay 3/2/2 on 7", [&] { return SSG::IsValid(Vars(7), kSams, 3, 2, 2); }, true},
        {"smooth S.Golay 3/3/2 on 7", [&] { return SSG::IsValid(Vars(7), kSams, 3, 3, 2); }, false},
        {"smooth S.Golay order 6", [&] { return SSG::IsValid(Vars(7), kSams, 3, 2, 6); }, false},
        {"median 3", [&] { return CDataTransSmoothMFEvent::IsValid(v10, kSams, 3); }, true},
        {"Gaussian 5", [&] { return CDataTransSmoothGaussianEvent::IsValid(v10, kSams, 5); }, true},
        {"moving average 7", [&] { return CDataTransSmoothMAvEvent::IsValid(v10, kSams, 7); }, true},
        {"median 1", [&] { return CDataTransSmoothMFEvent::IsValid(v10, kSams, 1); }, false},
        {"Gaussian 2", [&] { return CDataTransSmoothGaussianEvent::IsValid(v10, kSams, 2); }, false},
        {"moving average 4", [&] { return CDataTransSmoothMAvEvent::IsValid(v10, kSams, 4); }, false},
        {"baseline 2 and 3 of {3,5,8}",
         [&] {
             // The last two numbers are positions within the set, not variable numbers: 2 and 3
             // name the members 5 and 8. Read as a variable, 2 would not be in the set at all.
             return CDataTransBaselineEvent::IsValid(SetOf({3, 5, 8}), kSams, 0, 2, 3);
         },
         true},
        {"baseline one variable",
         [&] { return CDataTransBaselineEvent::IsValid(SetOf({3}), kSams, 1, 1, 2); }, false},
        {"baseline equal", [&] { return CDataTransBaselineEvent::IsValid(v10, kSams, 2, 3, 3); }, false},
        {"baseline 0", [&] { return CDataTransBaselineEvent::IsValid(v10, kSams, 1, 0, 3); }, false},
        {"baseline outside",
         [&] {
             // The set has three members, so position 4 does not exist.
             return CDataTransBaselineEvent::IsValid(SetOf({3, 5, 8}), kSams, 1, 2, 4);
         },
         false},
        {"reduce vars 3 of 3", [&] { return CDataTransRedVarsEvent::IsValid(Vars(3), kSams, 3); }, true},
        {"reduce vars 4 of 3", [&] { return CDataTransRedVarsEvent::IsValid(Vars(3), kSams, 4); }, false},
        {"reduce vars 1", [&] { return CDataTransRedVarsEvent::IsValid(Vars(3), kSams, 1); }, false},
        {"reduce samples by samples", [&] { return CDataTransRedSamsEvent::IsValid(Vars(2), kSams, 4); },
         true},
        {"sort on values key 0",
         [&] { return CDataTransSortSamsOnValueEvent::IsValid(empty, kSams, 1, 2, 0); }, false},
        {"shift 0 units", [&] { return CDataTransShiftVarsUpEvent::IsValid(v10, empty, 0); }, false},
        {"transpose", [&] { return CDataTransTransposeEvent::IsValid(empty, empty); }, true},
        {"MSC new model",
         [&] { return CScatterTransEvent::IsValid(v10, kSams, "x", 1, 1, empty, empty, ""); }, true},
        {"MSC missing model",
         [&] {
             // With the second number 2 the correction uses an existing model, and a model file
             // that cannot be found makes the event invalid. The same call with 1 asks for a new
             // model and needs no file.
             return CScatterTransEvent::IsValid(v10, kSams, "x", 1, 2, empty, empty, "/no/such/model.00M");
         },
         false},
    };
    // EXPECT lets the loop go on, so one run shows all the cases that fail.
    for (const auto& c : cases)
        EXPECT_EQ(c.valid(), c.expected) << c.name;
}

// The text leaves out the scope part that transformation events share; the loop adds it.
struct STextCase {
    const char* name;
    std::function<std::unique_ptr<CDataEvent>()> make;
    const char* text;
};

TEST(EventParameters, ExactTexts)
{
    test::ScriptedHooks hooks;
    const CUser u = User();
    const std::time_t t = kTime;
    const CSet v = Named("V", "1-3"), s = Named("S", "1-2");
    // Scope part of the transformations, samples before variables, with the name, count and
    // members of each set. It ends in a semicolon without a blank.
    const std::string tail =
        "SAMS=\"S\", NUMSAMS=2, SAMSINT=\"1-2\", XVARS=\"V\", NUMXVARS=3, XVARSINT=\"1-3\";";
    // Blanks and punctuation are part of the contract and differ between classes: SEGSIZE = 3 for
    // gap-segment but SEGSIZE=5 for the median. Some texts start with a semicolon, which decides
    // how the history line is joined, and SNV adds nothing before the scopes. Floating numbers
    // print with two decimals, and quotes inside an expression stay unescaped.
    const STextCase cases[] = {
        {"delete", [&] { return std::make_unique<CDataEditDelVarEvent>(u, t, CSet("3-5,9")); },
         "INT=\"3-5,9\";"},
        {"split", [&] { return std::make_unique<CDataEditSplitCatVarEvent>(u, t, 4, 3); },
         "CATVARNO=4, LEVELS=3;"},
        {"gap-segment", [&] { return std::make_unique<CTransDerivGapSegmentEvent>(u, t, v, s, 2, 1, 3); },
         "ORDER=2, GAPSIZE=1, SEGSIZE = 3; "},
        {"noise", [&] { return std::make_unique<CDataTransNoiseEvent>(u, t, v, s, 2.5f, 0.5f); },
         "PROPN=2.50, SDEVADDN=0.50; "},
        {"peak", [&] { return std::make_unique<CDataTransNormPeakEvent>(u, t, v, s, 2); }, "; PEAKVAR=2, "},
        {"range", [&] { return std::make_unique<CDataTransNormRangeEvent>(u, t, v, s); }, "; "},
        {"unit conversion",
         [&] { return std::make_unique<CDataTransSpectWN2NMEvent>(u, t, v, s, 1, CSet()); }, "; "},
        {"S.Golay smoothing", [&] { return std::make_unique<CDataTransSmoothSGoEvent>(u, t, v, s, 3, 2, 2); },
         "NL=3, NR=2, ORDER=2; "},
        {"median", [&] { return std::make_unique<CDataTransSmoothMFEvent>(u, t, v, s, 5); }, "SEGSIZE=5; "},
        {"compute", [&] { return std::make_unique<CDataTransComputeEvent>(u, t, v, s, "X=\"a\";"); },
         "EXPR=\"X=\"a\";\"; "},
        {"baseline", [&] { return std::make_unique<CDataTransBaselineEvent>(u, t, v, s, 2, 2, 3); },
         "TYPE=2, FIRSTVAR=2, SECONDVAR=3; "},
        {"SNV", [&] { return std::make_unique<CDataTransSNVEvent>(u, t, v, s); }, ""},
        {"centre and scale", [&] { return std::make_unique<CDataTransCenterScaleEvent>(u, t, v, s, 2); },
         "TYPE=2, ; "},
        {"reduce", [&] { return std::make_unique<CDataTransRedVarsEvent>(u, t, v, s, 3); }, "FACTOR=3; "},
        {"MSC new model shows no existing file",
         [&] {
             // A path to an existing model is passed, but the second number 1 means a new model,
             // so EXISTING prints empty. Text and compatibility would otherwise depend on a file
             // that is not used.
             return std::make_unique<CDataTransMSCEvent>(u, t, v, s, "<NOT SAVED>", 1, 1, CSet("2"),
                                                         CSet("1,3"), "/m/old.00M");
         },
         "ID=\"<NOT SAVED>\", EXISTING=\"\", MODEL=1, TASK=1, TESTSAMS=\"2\", OMITVARS=\"1,3\"; "},
        {"EMSC existing model",
         [&] {
             // With the second number 2 the path of the existing model is printed, while the empty
             // result name leaves ID empty.
             return std::make_unique<CDataTransEMSCEvent>(u, t, v, s, "", 2, 2, CSet(), CSet(), "/m/old.00M");
         },
         "ID=\"\", EXISTING=\"/m/old.00M\", MODEL=2, TASK=2, TESTSAMS=\"\", OMITVARS=\"\"; "},
        {"not installed component",
         [&] { return std::make_unique<CDataTransUserDefEvent>(u, t, v, s, nullptr); }, "<Not installed>; "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = c.make();
        // Edit events carry no scopes, so their text is compared as it stands; the tail is added
        // just for events derived from CDataTransEvent.
        const bool bOwnTail = dynamic_cast<const CDataTransEvent*>(e.get()) != nullptr;
        EXPECT_EQ(e->GetParameters(), std::string(c.text) + (bOwnTail ? tail : ""));
    }
}

// Covers classes that do not end in the shared scope part. Adding them to the table above would
// fail, because the loop there appends the tail to every transformation event.
TEST(EventParameters, TextsWithTheirOwnTails)
{
    test::ScriptedHooks hooks;
    const CUser u = User();
    const CSet v = Named("V", "1-3"), s = Named("S", "1-2"), none;
    // Here the scopes come first and end in a comma, since the method follows them.
    EXPECT_EQ(CDataFillMissingEvent(u, kTime, v, s, 1, 0, 1).GetParameters(),
              "SAMS=\"S\", NUMSAMS=2, SAMSINT=\"1-2\", XVARS=\"V\", NUMXVARS=3, XVARSINT=\"1-3\", "
              "METHOD=\"Principal Component Analysis\", SCALE DATA=\"FALSE\";");
    // A transformation of the whole table prints no scope at all, just the semicolon.
    EXPECT_EQ(CDataTransTransposeEvent(u, kTime, none, none).GetParameters(), ";");
    EXPECT_EQ(CDataTransSwap3DLayoutEvent(u, kTime, none, none).GetParameters(), ";");
    // Sorting samples prints the sample set and leaves out the variable set.
    EXPECT_EQ(CDataTransSortSamsOnNameEvent(u, kTime, none, s, 1).GetParameters(),
              "; SAMS=\"S\", NUMSAMS=2, SAMSINT=\"1-2\";");
    // Reversal labels its set VARS, while the shift below uses XVARS for the same kind of set.
    EXPECT_EQ(CDataTransRevVarOrderEvent(u, kTime, v, none).GetParameters(),
              "; VARS=\"V\", NUMVARS=3, VARSINT=\"1-3\";");
    EXPECT_EQ(CDataTransShiftVarsDownEvent(u, kTime, v, none, 2).GetParameters(),
              "UNITS=2; XVARS=\"V\", NUMXVARS=3, XVARSINT=\"1-3\";");
    // The parameters hold neither user nor time, so an event made by the default constructor can
    // be compared in full here.
    EXPECT_EQ(CDataAnalClusterEvent().GetParameters(),
              "ID=\"\"; SAMS=\"\", NUMSAMS=0, SAMSINT=\"\", KEPTOUTSAMS=\"\", XVARS=\"\", NUMXVARS=0, "
              "XVARSINT=\"\", "
              "KEPTOUTXVARS=\"\", YVARS=\"\", NUMYVARS=0, YVARSINT=\"\", KEPTOUTYVARS=\"\";");
    // The printed order differs from the argument order: samples come first, then the primary X
    // set with its kept-out 3, then X with its kept-out 2, and Y last. An empty set still prints
    // its name, count and members.
    EXPECT_EQ(
        CDataAnal3DPLSEvent(u, kTime, "r", v, none, s, CSet("2"), none, none, Named("P", "1-4"), CSet("3"))
            .GetParameters(),
        "ID=\"r\"; SAMS=\"S\", NUMSAMS=2, SAMSINT=\"1-2\", KEPTOUTSAMS=\"\", PRIXVARS=\"P\", NUMPRIXVARS=4, "
        "PRIXVARSINT=\"1-4\", KEPTOUTPRIXVARS=\"3\", XVARS=\"V\", NUMXVARS=3, XVARSINT=\"1-3\", "
        "KEPTOUTXVARS=\"2\", YVARS=\"\", NUMYVARS=0, YVARSINT=\"\", KEPTOUTYVARS=\"\";");
}

// Two factories, because each side is an event of its own. The question is put to the first event
// with the second as its argument.
struct SCompatCase {
    const char* name;
    std::function<std::unique_ptr<CDataEvent>()> a, b;
    bool expected;
};

TEST(EventCompatibility, ClassScopesAndParameters)
{
    test::ScriptedHooks hooks;
    const CUser u = User(), w("Bob", "B", "", 0);
    // The sets v and v2 share the name V but differ in variable 6, so the scope cases show that
    // members are compared and an equal name is not enough.
    const CSet v = Named("V", "1-5"), v2 = Named("V", "1-6"), s = Named("S", "1-3"), x("1-4"), y("5"), none;
    // Varies just the second number and the variable scope; the samples and the 3 stay fixed, so a
    // difference comes from one place.
    auto nor = [&](int32_t d, const CSet& vars) {
        return std::make_unique<CDataTransDerivNorEvent>(u, kTime, vars, s, 3, d);
    };
    // Uses an existing model throughout, so that the path is part of the comparison; the result
    // name and the model path are what the cases vary.
    auto msc = [&](const char* id, const char* existing) {
        return std::make_unique<CDataTransMSCEvent>(u, kTime, v, s, id, 1, 2, none, CSet("2"), existing);
    };
    // User and time never count, but the class does: mean and area with equal arguments are
    // incompatible. Parameters count where they change the result, down to the letter case of an
    // expression. Unit conversions ignore their flag and extra set, and scatter corrections ignore
    // the name of the result file but not that of the model used.
    const SCompatCase cases[] = {
        {"Norris equal, other user and time", [&] { return nor(2, v); },
         [&] { return std::make_unique<CDataTransDerivNorEvent>(w, 5, v, s, 3, 2); }, true},
        {"Norris DIFF", [&] { return nor(2, v); }, [&] { return nor(4, v); }, false},
        {"Norris scope", [&] { return nor(2, v); }, [&] { return nor(2, v2); }, false},
        {"Norris and Norris-Gap", [&] { return nor(2, v); },
         [&] { return std::make_unique<CDataTransDerivNorGapEvent>(u, kTime, v, s, 3, 2); }, false},
        {"noise SDEVADDN", [&] { return std::make_unique<CDataTransNoiseEvent>(u, kTime, v, s, 1, 1); },
         [&] { return std::make_unique<CDataTransNoiseEvent>(u, kTime, v, s, 1, 2); }, false},
        {"mean and area", [&] { return std::make_unique<CDataTransNormMeanEvent>(u, kTime, v, s); },
         [&] { return std::make_unique<CDataTransNormAreaEvent>(u, kTime, v, s); }, false},
        {"peak positions", [&] { return std::make_unique<CDataTransNormPeakEvent>(u, kTime, v, s, 1); },
         [&] { return std::make_unique<CDataTransNormPeakEvent>(u, kTime, v, s, 2); }, false},
        {"unit flags", [&] { return std::make_unique<CDataTransSpectNM2WNEvent>(u, kTime, v, s, 1, none); },
         [&] { return std::make_unique<CDataTransSpectNM2WNEvent>(u, kTime, v, s, 0, CSet("2")); }, true},
        {"compute case", [&] { return std::make_unique<CDataTransComputeEvent>(u, kTime, v, s, "X=X*2"); },
         [&] { return std::make_unique<CDataTransComputeEvent>(u, kTime, v, s, "x=x*2"); }, false},
        {"MSC only ID", [&] { return msc("/a", "/m"); }, [&] { return msc("/b", "/m"); }, true},
        {"MSC EXISTING", [&] { return msc("/a", "/m"); }, [&] { return msc("/a", "/n"); }, false},
        {"MSC and EMSC", [&] { return msc("/a", "/m"); },
         [&] {
             return std::make_unique<CDataTransEMSCEvent>(u, kTime, v, s, "/a", 1, 2, none, CSet("2"), "/m");
         },
         false},
        {"SNV scopes", [&] { return std::make_unique<CDataTransSNVEvent>(u, kTime, v, s); },
         [&] { return std::make_unique<CDataTransSNVEvent>(u, kTime, v2, s); }, false},
        {"centre/scale type", [&] { return std::make_unique<CDataTransCenterScaleEvent>(u, kTime, v, s, 0); },
         [&] { return std::make_unique<CDataTransCenterScaleEvent>(u, kTime, v, s, 0); }, true},
        {"transpose", [&] { return std::make_unique<CDataTransTransposeEvent>(u, kTime, none, none); },
         [&] { return std::make_unique<CDataTransTransposeEvent>(w, 1, none, none); }, true},
        {"shift up and down",
         [&] { return std::make_unique<CDataTransShiftVarsUpEvent>(u, kTime, v, none, 1); },
         [&] { return std::make_unique<CDataTransShiftVarsDownEvent>(u, kTime, v, none, 1); }, false},
        {"sort on names order",
         [&] { return std::make_unique<CDataTransSortSamsOnNameEvent>(u, kTime, none, s, 1); },
         [&] { return std::make_unique<CDataTransSortSamsOnNameEvent>(u, kTime, none, s, 0); }, false},
        {"insert NUM", [&] { return std::make_unique<CDataEditInsVarEvent>(u, kTime, 4, 1); },
         [&] { return std::make_unique<CDataEditInsVarEvent>(u, kTime, 4, 2); }, false},
        {"insert and append", [&] { return std::make_unique<CDataEditAppVarEvent>(u, kTime, 2); },
         [&] { return std::make_unique<CDataEditAppSamEvent>(u, kTime, 2); }, false},
        {"PCA Y sets",
         [&] { return std::make_unique<CDataAnalPCAEvent>(u, kTime, "a", x, y, s, none, none, none); },
         [&] {
             // Result name, Y set and kept-out Y variables all differ, and still the two match:
             // PCA does not compare its Y sides. The PLS1 case below drops the Y set in the same
             // way and is incompatible.
             return std::make_unique<CDataAnalPCAEvent>(u, kTime, "b", x, none, s, none, CSet("7"), none);
         },
         true},
        {"PLS1 Y sets",
         [&] { return std::make_unique<CDataAnalPLS1Event>(u, kTime, "a", x, y, s, none, none, none); },
         [&] { return std::make_unique<CDataAnalPLS1Event>(u, kTime, "a", x, none, s, none, none, none); },
         false},
        {"PLS2 and 3DPLS",
         [&] { return std::make_unique<CDataAnalPLS2Event>(u, kTime, "a", x, y, s, none, none, none); },
         [&] {
             // The sets shared with PLS2 are equal, so the class alone separates the two events.
             return std::make_unique<CDataAnal3DPLSEvent>(u, kTime, "a", x, y, s, none, none, none, x, none);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a()->IsCompatibleEvent(*c.b()), c.expected);
    }
}

// The raw sets list, in old numbers, what the smaller table has kept. A scope is cut to those
// members and renumbered to their positions in the new table.
TEST(EventCompactScope, ScopesForASmallerTable)
{
    test::ScriptedHooks hooks;
    const CUser u = User();
    // Returns both scopes in one string, so that each expectation below shows the complete outcome
    // of one call.
    auto compact = [&](const char* vars, const char* sams, const char* rawVars, const char* rawSams,
                       bool bAllSams) {
        CDataTransNormMeanEvent e(u, kTime, CSet(vars), CSet(sams));
        e.CompactScope(CSet(rawVars), CSet(rawSams), false, bAllSams);
        return e.GetVarScope().GetIntervalString() + "|" + e.GetSamScope().GetIntervalString();
    };
    EXPECT_EQ(compact("1-10", "1-3", "1-20", "1-3", false), "1-10|1-3");
    // Variables 5 to 10 of the scope survive and are the first six of 5-24, which gives 1-6.
    EXPECT_EQ(compact("1-10", "1-3", "5-24", "1-3", false), "1-6|1-3");
    // None of 21-30 survives. The scope then becomes the whole new table and not an empty set.
    EXPECT_EQ(compact("21-30", "1-3", "1-10", "1-3", false), "1-10|1-3");
    // Samples 3, 4 and 5 remain and keep their numbers, because the raw samples start at 1.
    EXPECT_EQ(compact("1-10", "3-7", "1-10", "1-5", false), "1-10|3-5");
    // With bAllSams the old sample scope is set aside and all five raw samples are taken.
    EXPECT_EQ(compact("1-10", "3-7", "1-10", "1-5", true), "1-10|1-5");

    // An event that does not use its variable scope keeps it.
    CDataTransSortSamsBySetsEvent sort(u, kTime, CSet("7-9"), CSet("2-4"));
    // None of the variables 7-9 is in 1-3, yet the scope is neither cut nor replaced, because
    // sorting samples does not work on it.
    sort.CompactScope(CSet("1-3"), CSet("1-2"), false, true);
    EXPECT_EQ(sort.GetVarScope().GetIntervalString(), "7-9");
    EXPECT_EQ(sort.GetSamScope().GetIntervalString(), "1-2");
}

// Omitted variables are positions within the variable scope, so they have to be translated
// whenever the scope loses members.
TEST(EventCompactScope, ScatterCorrectionTranslatesOmittedVariables)
{
    test::ScriptedHooks hooks;
    // In the scope 10, 11, 12, 13 the omitted positions 2 and 4 mean the variables 11 and 13.
    CDataTransMSCEvent e(User(), kTime, SetOf({10, 11, 12, 13}), CSet("1-5"), "/m", 1, 1, CSet("2"),
                         SetOf({2, 4}), "");
    // Variable 12 is gone. In 10, 11, 13 the variables 11 and 13 stand at positions 2 and 3, hence
    // the omitted set 2-3.
    e.CompactScope(SetOf({10, 11, 13}), CSet("1-3"), false, true);
    EXPECT_EQ(e.GetOmitVars().GetIntervalString(), "2-3");
    // The test samples are emptied although sample 2 is among the raw samples 1-3.
    EXPECT_TRUE(e.GetTestSams().IsEmpty());
    // The scope before the cut and the raw variables stay available, both in old numbers.
    EXPECT_EQ(e.GetPrevVarScope().GetIntervalString(), "10-13");
    EXPECT_EQ(e.GetCompactedVarSet().GetIntervalString(), "10-11,13");

    CDataTransEMSCEvent same(User(), kTime, SetOf({10, 11, 12, 13}), CSet("1-5"), "/m", 1, 1, CSet("2"),
                             SetOf({2, 4}), "");
    // None of 10-13 is in 1-4, so the scope becomes the whole new table. It again has four
    // variables, and the omitted positions 2 and 4 stay as they are.
    same.CompactScope(CSet("1-4"), CSet("1-3"), false, true);
    EXPECT_EQ(same.GetOmitVars().GetIntervalString(), "2,4");
    EXPECT_EQ(same.GetVarScope().GetIntervalString(), "1-4");
    EXPECT_TRUE(same.GetTestSams().IsEmpty());

    // Scatter corrections refuse a call with the third argument true, which the calls above pass
    // as false.
    EXPECT_THROW(same.CompactScope(CSet("1-4"), CSet("1-3"), true, true), CInternErrException);
}

// Applying a correction again needs a model that is kept somewhere: either the result file or an
// existing model.
TEST(EventReapplicable, ScatterCorrectionsOfUnsavedModels)
{
    test::ScriptedHooks hooks;
    const CSet v("1-3"), s("1-2"), none;
    // A new model whose result was never saved leaves nothing to apply again.
    EXPECT_FALSE(
        CDataTransMSCEvent(User(), kTime, v, s, "<NOT SAVED>", 1, 1, none, none, "").IsReapplicable());
    EXPECT_TRUE(CDataTransMSCEvent(User(), kTime, v, s, "/r/m.00M", 1, 1, none, none, "").IsReapplicable());
    // The result is unsaved here too, but the second number 2 takes the model from an existing
    // file, and that is enough.
    EXPECT_TRUE(
        CDataTransMSCEvent(User(), kTime, v, s, "<NOT SAVED>", 1, 2, none, none, "/m").IsReapplicable());
    CDataTransEMSCEvent e(User(), kTime, v, s, "<NOT SAVED>", 1, 1, none, none, "");
    EXPECT_FALSE(e.IsReapplicable());
    // Giving the event a result file name later is enough to make it reapplicable, so the answer
    // has to be worked out from the current name and not fixed when the event is made.
    e.SetResultFileName("/r/saved.00M");
    EXPECT_TRUE(e.IsReapplicable());
    EXPECT_EQ(e.GetResultFileName(), "/r/saved.00M");
}

} // namespace
