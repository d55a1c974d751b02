/*
 * Builds the input that the event tests share, so that storage, text and rule checks work on the
 * same user, time and sets. OneOfEach registers the event classes and then fills a vector with 62
 * events; callers copy them into a log in that order and later match log position i with vector
 * element i. The set helpers supply the scopes those events take, and MakeTable gives a table
 * whose own log can be filled and saved with it. The time zone helper changes the whole process
 * and has to run before a history line is formatted.
 */
#pragma once
// Shared pieces of the event tests: a user and a fixed time, named scopes, one event of every
// class, byte helpers and a small memory table.

#include "datatable/DataEventLog.h"
#include "datatable/RawData.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/EditEvents.h"
#include "eventlog/EventClasses.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ReorgEvents.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/UserDefEvent.h"
#include "eventlog/ValueTransEvents.h"
#include "store/User.h"

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace evtest {

/// 2024-03-07 14:05:00 UTC.
inline constexpr std::time_t kTime = 1709820300;

// The strings come back in expected texts and bytes: the name prints as USERNAME, AS as
// USERINITIALS, and the stored user record holds the three strings in this order. A change here
// needs the same change in the lines and bytes of LogFileTest.
inline CUser User()
{
    return CUser("Ann Smith", "AS", "", 0);
}

/// The set of the text's members, with a name.
inline CSet Named(const char* sName, const char* sMembers)
{
    // The text mixes ranges and single numbers: "1-5,8" holds the six members 1, 2, 3, 4, 5 and 8.
    CSet s{std::string_view(sMembers)};
    // The name prints apart from the members: All with 1-5 shows as SAMS="All", NUMSAMS=5,
    // SAMSINT="1-5".
    s.SetSetName(sName);
    return s;
}

// Takes the members as numbers and sets no name. It suits sets with holes, such as 3, 5, 8, where
// a test has to tell a member's number from its position in the set.
inline CSet SetOf(std::initializer_list<int32_t> members)
{
    CSet s;
    for (int32_t n : members)
        s.Add(n);
    return s;
}

/// Fixes the local time zone for the history lines.
inline void UseUtc()
{
    // The last argument replaces a TZ that is already set; with 0 the machine's own zone would
    // stay and 14:05 could print as another hour.
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again. The old zone is not restored, so tests that run later in
    // the same process see UTC too.
    tzset();
}

/// One event of every concrete class of the catalogue, with parameters that are all valid.
inline std::vector<std::unique_ptr<CDataEvent>> OneOfEach()
{
    // Registration comes first, so a test that calls this function can look classes up by name and
    // read events back without registering them itself.
    RegisterDataEventClasses();
    const CUser u = User();
    const std::time_t t = kTime;
    // Ten variables leave room for the positions used below, such as the baseline's second
    // position 9.
    const CSet v = Named("Spectra", "1-10");
    const CSet s = Named("Calibration", "1-5,8");
    const CSet none;
    std::vector<std::unique_ptr<CDataEvent>> e;
    e.push_back(std::make_unique<CDataEditInsVarEvent>(u, t, 5, 2));
    e.push_back(std::make_unique<CDataEditInsCatVarEvent>(u, t, 3, 4));
    e.push_back(std::make_unique<CDataEditSplitCatVarEvent>(u, t, 2, 3));
    e.push_back(std::make_unique<CDataEditInsSamEvent>(u, t, 7, 1));
    e.push_back(std::make_unique<CDataEditAppVarEvent>(u, t, 3));
    e.push_back(std::make_unique<CDataEditAppCatVarEvent>(u, t, 2));
    e.push_back(std::make_unique<CDataEditAppSamEvent>(u, t, 4));
    e.push_back(std::make_unique<CDataEditDelVarEvent>(u, t, CSet("3-5,9")));
    e.push_back(std::make_unique<CDataEditDelSamEvent>(u, t, CSet("2,4")));
    e.push_back(std::make_unique<CDataTransDerivNorEvent>(u, t, v, s, 5, 4));
    e.push_back(std::make_unique<CDataTransDerivNorGapEvent>(u, t, v, s, 2, 3));
    e.push_back(std::make_unique<CTransDerivGapSegmentEvent>(u, t, v, s, 1, 1, 2));
    e.push_back(std::make_unique<CDataTransDerivSGoEvent>(u, t, v, s, 1, 2, 2, 2));
    e.push_back(std::make_unique<CDataTransNoiseEvent>(u, t, v, s, 2.5f, 0.5f));
    e.push_back(std::make_unique<CDataTransNormMeanEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransNormAreaEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransNormUintVectEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransNormPeakEvent>(u, t, v, s, 4));
    e.push_back(std::make_unique<CDataTransNormMaxEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransNormRangeEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransSpectAbs2RefEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransSpectRef2AbsEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransSpectRef2KMEvent>(u, t, v, s));
    e.push_back(std::make_unique<CDataTransSmoothSGoEvent>(u, t, v, s, 3, 2, 2));
    e.push_back(std::make_unique<CDataTransSmoothMFEvent>(u, t, v, s, 3));
    e.push_back(std::make_unique<CDataTransSmoothGaussianEvent>(u, t, v, s, 5));
    e.push_back(std::make_unique<CDataTransSmoothMAvEvent>(u, t, v, s, 7));
    // The expression contains a semicolon and quotes, which also delimit the parameter text, so
    // the round trip shows whether they are stored unchanged.
    e.push_back(std::make_unique<CDataTransComputeEvent>(u, t, v, s, "X=X*2; \"q\""));
    e.push_back(
        std::make_unique<CDataTransMSCEvent>(u, t, v, s, "/data/msc.00M", 1, 1, CSet("2"), CSet("3,5"), ""));
    // An unsaved result together with a new model makes this event not reapplicable, while the MSC
    // event above names a result file and is reapplicable. The class table in RoundTripTest
    // expects just that difference.
    e.push_back(
        std::make_unique<CDataTransEMSCEvent>(u, t, v, s, "<NOT SAVED>", 2, 1, CSet(), CSet("1"), ""));
    e.push_back(std::make_unique<CDataTransBaselineEvent>(u, t, v, s, 2, 2, 9));
    e.push_back(std::make_unique<CDataTransSNVEvent>(u, t, v, s));
    // These numbers print as METHOD="Principal Component Analysis", SCALE DATA="FALSE".
    // ExpectedAfterReading searches for exactly that text, so other values here need a change
    // there.
    e.push_back(std::make_unique<CDataFillMissingEvent>(u, t, v, s, 1, 0, 1));
    e.push_back(std::make_unique<CDataTransCenterScaleEvent>(u, t, v, s, 2));
    e.push_back(std::make_unique<CDataTransTransposeEvent>(u, t, none, none));
    e.push_back(std::make_unique<CDataTransRedVarsEvent>(u, t, v, s, 2));
    e.push_back(std::make_unique<CDataTransRedSamsEvent>(u, t, v, s, 3));
    e.push_back(std::make_unique<CDataTransSortSamsOnNameEvent>(u, t, none, s, 1));
    e.push_back(std::make_unique<CDataTransSortSamsOnValueEvent>(u, t, none, s, 0, 2, 3));
    e.push_back(std::make_unique<CDataTransSortSamsBySetsEvent>(u, t, none, s));
    e.push_back(std::make_unique<CDataTransSortVarsBySetsEvent>(u, t, v, none));
    e.push_back(std::make_unique<CDataTransShiftVarsUpEvent>(u, t, v, none, 2));
    e.push_back(std::make_unique<CDataTransShiftVarsDownEvent>(u, t, v, none, 1));
    // The null component stands for one that is not installed: the action then reads UserDef(?)
    // and the parameters begin with <Not installed>.
    e.push_back(std::make_unique<CDataTransUserDefEvent>(u, t, v, s, nullptr));
    e.push_back(std::make_unique<CDataTransSwap3DLayoutEvent>(u, t, none, none));
    e.push_back(std::make_unique<CDataTransRevSamOrderEvent>(u, t, none, s));
    e.push_back(std::make_unique<CDataTransRevVarOrderEvent>(u, t, v, none));
    // X and Y do not overlap. The kept-out variable 3 is a member of X, and the 10 passed to PCR
    // is a member of Y.
    const CSet x = Named("X", "1-8"), y = Named("Y", "9-10"), ko = CSet("3");
    e.push_back(std::make_unique<CDataAnalPCAEvent>(u, t, "/r/pca.00R", x, y, s, ko, CSet(), CSet("6")));
    e.push_back(std::make_unique<CDataAnalMCREvent>(u, t, "/r/mcr.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnalPCREvent>(u, t, "/r/pcr.00R", x, y, s, ko, CSet("10"), CSet()));
    e.push_back(std::make_unique<CDataAnalPLS1Event>(u, t, "/r/p1.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnalPLS2Event>(u, t, "/r/p2.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnal3DPLSEvent>(u, t, "/r/3d.00R", x, y, s, ko, CSet(), CSet(),
                                                      Named("Pri", "1-4"), CSet("2")));
    e.push_back(std::make_unique<CDataAnalMLREvent>(u, t, "/r/mlr.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnalAnaOfEffEvent>(u, t, "/r/aoe.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnalRespSurfEvent>(u, t, "/r/rs.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnalClassEvent>(u, t, "/r/cla.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnalPredEvent>(u, t, "/r/pre.00R", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataAnalStatsEvent>(u, t, "<NOT SAVED>", x, y, s, ko, CSet(), CSet()));
    e.push_back(std::make_unique<CDataTransSpectWN2NMEvent>(u, t, v, s, 1, CSet("2")));
    e.push_back(std::make_unique<CDataTransSpectNM2WNEvent>(u, t, v, s, 0, CSet()));
    // The default constructor takes the current time, so two calls of OneOfEach can differ in this
    // event. Compare events that come from one call.
    e.push_back(std::make_unique<CDataAnalClusterEvent>());
    return e;
}

/// A table of nVars x nSams in memory, variable v named by `names[v-1]` (or V<v>), cell 100 v + s.
std::unique_ptr<CRawData> MakeTable(int nVars, int nSams, const std::vector<std::string>& names = {});
/// The table's value at variable v, sample s.
float Value(const CRawData& t, int v, int s);

/// Upper-case hexadecimal bytes separated by blanks.
std::string Hex(const std::string& bytes);

} // namespace evtest
