/*
 * Sends events of many classes through a log file, a table file and a log copy, and compares what
 * comes out with what went in. An event is reduced to a snapshot of its observable values, so that
 * events which are different objects can be compared field by field. Logs take ownership of what
 * is added, so the tests add copies and keep the originals for the comparison. The class catalogue
 * is checked against the runtime class records, and two further tests cover a failed load and
 * removal by position.
 */
#include "EventFixture.h"

#include "base/Exceptions.h"
#include "platform/Archive.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using namespace evtest;

// Values that can be read through the public interface of an event. A property missing here can be
// lost in a file or a copy without these tests noticing it.
struct SObserved {
    std::string sClass, sCode, sAction, sParams, sUser, sInitials;
    std::time_t time = 0;
    bool bReapplicable = false, bCanApply = false, bDims = false, bValid = false;
};

// Works through the base class, so virtual calls give the texts and flags of the actual class.
SObserved Observe(const CDataEvent& e)
{
    SObserved o;
    o.sClass = e.GetRuntimeClass()->m_lpszClassName;
    o.sCode = e.GetCode();
    o.sAction = e.GetAction();
    o.sParams = e.GetParameters();
    o.sUser = e.GetUserName();
    o.sInitials = e.GetUserInitials();
    o.time = e.GetTime();
    o.bReapplicable = e.IsReapplicable();
    o.bCanApply = e.CanApply();
    o.bDims = e.DimensionsChanged();
    // IsValid is asked of transformation events; for edit and analysis events bValid stays false
    // on both sides and so compares equal.
    if (const auto* t = dynamic_cast<const CDataTransEvent*>(&e))
        o.bValid = t->IsValid();
    return o;
}

/// What a read-back event differs in: fill-missing parameters are not stored and print empty.
SObserved ExpectedAfterReading(const CDataEvent& e)
{
    SObserved o = Observe(e);
    if (o.sClass == "CDataFillMissingEvent") {
        // The search text has to match the event made in OneOfEach. If it is not found, replace
        // gets npos as position and throws std::out_of_range, which fails the test at once.
        const std::string sFrom = "METHOD=\"Principal Component Analysis\", SCALE DATA=\"FALSE\";";
        o.sParams.replace(o.sParams.find(sFrom), sFrom.size(), "METHOD=\"\", SCALE DATA=\"\";");
    }
    if (o.sClass == "CDataAnalClusterEvent")
        o.time = e.GetTime(); // made by the default constructor: the current time, stored as such
    return o;
}

// Uses EXPECT rather than ASSERT, so one run reports all differing fields, and the trace names the
// class they belong to.
void ExpectSame(const SObserved& a, const SObserved& b)
{
    SCOPED_TRACE(a.sClass);
    EXPECT_EQ(a.sClass, b.sClass);
    EXPECT_EQ(a.sCode, b.sCode);
    EXPECT_EQ(a.sAction, b.sAction);
    EXPECT_EQ(a.sParams, b.sParams);
    EXPECT_EQ(a.sUser, b.sUser);
    EXPECT_EQ(a.sInitials, b.sInitials);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.bReapplicable, b.bReapplicable);
    EXPECT_EQ(a.bCanApply, b.bCanApply);
    EXPECT_EQ(a.bDims, b.bDims);
    EXPECT_EQ(a.bValid, b.bValid);
}

// Compares three sources: the catalogue, the runtime class records and real events. OneOfEach has
// to run before the loop, because looking a class up by name needs it registered.
TEST(EventCatalogue, EveryConcreteClassOnceWithItsCodeAndDisplayName)
{
    test::ScriptedHooks hooks;
    auto events = OneOfEach();
    std::map<std::string, const SDataEventClassInfo*> catalogue;
    for (const auto& info : DataEventCatalogue()) {
        // Keeps a pointer to the entry, so the catalogue has to outlive the loop.
        catalogue[info.sClassName] = &info;
        const plat::CRuntimeClass* p = plat::CRuntimeClass::FromName(info.sClassName);
        // ASSERT stops here, since the next line would follow the null pointer.
        ASSERT_NE(p, nullptr) << info.sClassName;
        EXPECT_STREQ(p->m_pBaseClass->m_lpszClassName, info.sBaseName);
        EXPECT_EQ(p->StoredSchema(), 1);
    }
    // The catalogue has 66 entries and OneOfEach builds 62 classes. A new concrete class changes
    // both numbers and needs an event in the fixture.
    EXPECT_EQ(catalogue.size(), 66u);
    std::set<std::string> seen;
    for (const auto& e : events) {
        const std::string sClass = e->GetRuntimeClass()->m_lpszClassName;
        // Without this stop the index operator below would insert a null entry for an unknown
        // class and then follow it.
        ASSERT_TRUE(catalogue.count(sClass)) << sClass;
        // Insertion reports false for a name already seen, so a class built twice in the fixture
        // fails here.
        EXPECT_TRUE(seen.insert(sClass).second) << sClass;
        EXPECT_EQ(e->GetCode(), catalogue[sClass]->sCode);
        const std::string sAction = catalogue[sClass]->sAction;
        // The user-defined event takes its action from its component; with none installed it shows
        // a question mark instead of the catalogue's text.
        EXPECT_EQ(e->GetAction(), sClass == "CDataTransUserDefEvent" ? "UserDef(?)" : sAction) << sClass;
    }
    EXPECT_EQ(seen.size(), 62u);
}

TEST(EventCatalogue, ReapplicableDimensionsAndApplicabilityByClass)
{
    test::ScriptedHooks hooks;
    // class: reapplicable, changes dimensions, can apply
    const std::map<std::string, std::array<bool, 3>> expected = {
        {"CDataEditInsVarEvent", {false, true, false}},
        {"CDataEditDelSamEvent", {false, true, false}},
        {"CDataTransDerivNorEvent", {true, false, true}},
        {"CDataTransComputeEvent", {false, false, true}},
        {"CDataTransMSCEvent", {true, false, true}},
        {"CDataTransEMSCEvent", {false, false, true}},
        {"CDataFillMissingEvent", {false, false, false}},
        {"CDataTransCenterScaleEvent", {false, false, false}},
        {"CDataTransTransposeEvent", {false, true, false}},
        {"CDataTransSortSamsOnNameEvent", {false, false, false}},
        {"CDataTransSwap3DLayoutEvent", {true, true, false}},
        {"CDataTransUserDefEvent", {true, false, false}},
        {"CDataAnalPCAEvent", {false, false, false}},
        {"CDataTransSpectWN2NMEvent", {false, false, false}},
        {"CDataTransSNVEvent", {true, false, true}},
        {"CDataTransShiftVarsUpEvent", {false, true, false}},
    };
    size_t nChecked = 0;
    // Classes missing from the table are passed over. The flags hold for the parameters given in
    // OneOfEach: EMSC is not reapplicable there because its model is new and its result unsaved.
    for (const auto& e : OneOfEach()) {
        auto it = expected.find(e->GetRuntimeClass()->m_lpszClassName);
        if (it == expected.end())
            continue;
        SCOPED_TRACE(it->first);
        EXPECT_EQ(e->IsReapplicable(), it->second[0]);
        EXPECT_EQ(e->DimensionsChanged(), it->second[1]);
        EXPECT_EQ(e->CanApply(), it->second[2]);
        ++nChecked;
    }
    // Catches a misspelled class name in the table, which would match no event and otherwise go
    // unchecked.
    EXPECT_EQ(nChecked, expected.size());
}

// Writes the events, reads them into a fresh log, compares them one by one and writes the read log
// again.
TEST(EventLogRoundTrip, EveryClassWritesAndReadsBack)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto events = OneOfEach();
    CDataEventLog log;
    for (const auto& e : events)
        log.AddEvent(CopyDataEvent(*e));
    const std::string path = dir.File("t.00L");
    log.SaveToFile(path, 0);

    CDataEventLog back;
    back.LoadFromFile(path);
    // Stops on a wrong count, since the loop below uses the index of one list for the other.
    ASSERT_EQ(back.GetNumEvents(), log.GetNumEvents());
    for (size_t i = 0; i < events.size(); ++i) {
        ExpectSame(Observe(*back.GetEvent(i)), ExpectedAfterReading(*events[i]));
        const std::string sClass = events[i]->GetRuntimeClass()->m_lpszClassName;
        // A read-back event compares like the original, except where the stored form drops state.
        const bool bDropped = sClass == "CDataFillMissingEvent" || sClass == "CDataTransUserDefEvent";
        if (!bDropped) {
            EXPECT_TRUE(events[i]->IsCompatibleEvent(*back.GetEvent(i))) << sClass;
        }
    }
    // Storing what was read gives the same bytes.
    const std::string again = dir.File("u.00L");
    back.SaveToFile(again, 0);
    // Equal bytes show that reading lost nothing that the file holds, including values that
    // SObserved does not look at.
    EXPECT_EQ(test::ReadFileBytes(again), test::ReadFileBytes(path));
}

// The same comparison with the log embedded in a table file, where the archive holds the table's
// own data as well.
TEST(EventLogRoundTrip, InsideASavedAndLoadedTable)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto table = MakeTable(10, 8);
    auto events = OneOfEach();
    for (const auto& e : events)
        table->GetEventLog().AddEvent(CopyDataEvent(*e));
    const std::string path = dir.File("t.00D");
    table->SaveToFile(path);

    auto in = std::make_unique<CRawData>();
    // The table is initialized before it loads the file.
    in->Initialize();
    in->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    const CDataEventLog& back = in->GetEventLog();
    ASSERT_EQ(back.GetNumEvents(), int32_t(events.size()));
    for (size_t i = 0; i < events.size(); ++i)
        ExpectSame(Observe(*back.GetEvent(i)), ExpectedAfterReading(*events[i]));
}

TEST(EventLogCopy, KeepsEveryEventOfEveryClass)
{
    test::ScriptedHooks hooks;
    auto events = OneOfEach();
    CDataEventLog log;
    for (const auto& e : events)
        log.AddEvent(CopyDataEvent(*e));
    // Goes through the copy constructor; the test with CEventWithoutDuplicate uses assignment.
    CDataEventLog copy(log);
    ASSERT_EQ(copy.GetNumEvents(), log.GetNumEvents());
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy has to own events of its own. Shared pointers would let one log change or outlive
        // the events of the other.
        EXPECT_NE(copy.GetEvent(i), log.GetEvent(i));
        // Compares with the source log directly, without the allowance that ExpectedAfterReading
        // makes for values a file drops.
        ExpectSame(Observe(*copy.GetEvent(i)), Observe(*log.GetEvent(i)));
    }
    CDataEventLog target;
    // Copies just the events of the given class and of classes derived from it, so the expected
    // number is counted with IsKindOf and not by exact class.
    log.CopyEvents(&target, RUNTIME_CLASS(CDataTransEvent));
    int32_t nTrans = 0;
    for (const auto& e : events)
        nTrans += e->IsKindOf(RUNTIME_CLASS(CDataTransEvent)) ? 1 : 0;
    EXPECT_EQ(target.GetNumEvents(), nTrans);
    EXPECT_TRUE(log.IsCompatibleLog(copy) == false); // the uninstalled component compares with nothing
}

// An event class whose Duplicate gives nothing is still copied, through its stored form.
class CEventWithoutDuplicate : public CDataTransEvent {
    DECLARE_SERIAL(CEventWithoutDuplicate)
public:
    // Reading creates an empty object first and then fills it through Serialize, which needs a
    // constructor without arguments.
    CEventWithoutDuplicate() = default;
    CEventWithoutDuplicate(const CUser& u, std::time_t t, const CSet& v) : CDataTransEvent(u, t, v, CSet()) {}
    // The null result is what sends the copy through the archive.
    std::unique_ptr<CDataEvent> Duplicate() const override { return nullptr; }
    std::string GetParameters() const override { return ScopeText(); }
    // Serves both writing and reading, so the order is the same in both: the record of the base
    // class, then the base's data. The class adds no field of its own.
    void Serialize(plat::CArchive& ar) override
    {
        ar.SerializeClass(RUNTIME_CLASS(CDataTransEvent));
        CDataTransEvent::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(CEventWithoutDuplicate, CDataTransEvent, 1)

TEST(EventLogCopy, AnEventWithoutDuplicateIsCopiedThroughItsStoredForm)
{
    test::ScriptedHooks hooks;
    CDataEventLog log;
    log.AddEvent(std::make_unique<CEventWithoutDuplicate>(User(), kTime, Named("V", "2-4")));
    CDataEventLog copy;
    copy = log;
    ASSERT_EQ(copy.GetNumEvents(), 1);
    EXPECT_EQ(copy.GetEvent(0)->GetParameters(), log.GetEvent(0)->GetParameters());
    EXPECT_EQ(copy.GetEvent(0)->GetTime(), kTime);
}

TEST(EventLogFile, AnUnregisteredClassIsAnArchiveErrorAndLeavesTheLogAsItWas)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterDataEventClasses();
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataEditAppVarEvent>(User(), kTime, 3));
    const std::string path = dir.File("t.00L");
    log.SaveToFile(path, 0);
    std::string bytes = test::ReadFileBytes(path);
    const std::string sName = "CDataEditAppVarEvent";
    const size_t at = bytes.find(sName);
    ASSERT_NE(at, std::string::npos);
    // Index 9 is the first letter after the nine of CDataEdit. Replacing a letter keeps the name
    // at 20 characters, so the stored length still fits and the load fails on the unknown name and
    // not on shifted bytes.
    bytes[at + 9] = 'Q'; // CDataEditAQpVarEvent: no such class
    test::WriteFileBytes(dir.path() / "bad.00L", bytes);

    CDataEventLog target;
    // The target already holds an event of another class, which makes a log that was cleared or
    // partly filled before the exception visible.
    target.AddEvent(std::make_unique<CDataEditAppSamEvent>(User(), kTime, 1));
    EXPECT_THROW(target.LoadFromFile(dir.File("bad.00L")), plat::CArchiveException);
    ASSERT_EQ(target.GetNumEvents(), 1);
    EXPECT_EQ(target.GetEvent(0)->GetCode(), "APP:SAM");
}

TEST(EventLog, RemoveEventByThePositionAddEventGave)
{
    test::ScriptedHooks hooks;
    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataEditAppVarEvent>(User(), kTime, 1));
    CDataEvent* pos = log.AddEvent(std::make_unique<CDataEditAppSamEvent>(User(), kTime, 2));
    log.AddEvent(std::make_unique<CDataEditAppVarEvent>(User(), kTime, 3));
    // The position is the pointer that AddEvent returned. After the removal the third event moves
    // to index 1, hence NUM=3 below.
    log.RemoveEvent(pos);
    ASSERT_EQ(log.GetNumEvents(), 2);
    EXPECT_EQ(log.GetEvent(1)->GetParameters(), "NUM=3;");
    EXPECT_EQ(log.GetNumReapplicable(), 0);
    // The pointer is no longer in the log, so it has to be looked up among the held events and not
    // followed. A miss throws and does not pass silently.
    EXPECT_THROW(log.RemoveEvent(pos), CInternErrException);
}

} // namespace
