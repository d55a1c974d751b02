/*
 * Applies logged events to small tables whose cells are mostly 100 * variable + sample, so that
 * expected values can be worked out by hand. A typical test builds a table with MakeTable, copies
 * its cells with Cells, runs ApplyOn and compares status and cells; a refusal has to leave the two
 * copies equal. Other tests save a log, in some cases patch its bytes, and load it back. The model
 * loader and the component host are shared settings that a test swaps in and puts back, so events
 * see whichever one is installed when they run.
 */
#include "EventFixture.h"

#include "eventlog/MSCModelSource.h"
#include "eventlog/StoredModelApply.h"
#include "kernels/ComputeExpr.h"
#include "matrix/Matrix.h"
#include "platform/Archive.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace evtest;

/// Every cell of the table, variable after variable.
std::vector<float> Cells(const CRawData& t)
{
    // The variable is the outer loop, so cell (v, s) is element (v - 1) * samples + s - 1: with 4
    // samples, variable 2 sample 3 is element 6. A caller that walks the vector beside its own
    // loops must nest them the same way.
    std::vector<float> v;
    for (int c = 1; c <= t.GetNumVar(); ++c)
        for (int r = 1; r <= t.GetNumSam(); ++r)
            v.push_back(Value(t, c, r));
    return v;
}

// Holds a factory instead of a finished event: the loop builds one event for the table and another
// for the matrix, so neither run sees state left by the other.
struct SApplyCase {
    const char* name;
    std::function<std::unique_ptr<CDataTransEvent>(const CSet& vars, const CSet& sams)> make;
};

TEST(EventApply, OnATableOrAMatrixOnlyTheCellsOfTheScopesChange)
{
    test::ScriptedHooks hooks;
    const CUser u = User();
    const SApplyCase cases[] = {
        {"S.Golay derivative",
         [&](const CSet& v, const CSet& s) {
             return std::make_unique<CDataTransDerivSGoEvent>(u, kTime, v, s, 1, 1, 1, 2);
         }},
        {"SNV",
         [&](const CSet& v, const CSet& s) { return std::make_unique<CDataTransSNVEvent>(u, kTime, v, s); }},
        {"compute",
         [&](const CSet& v, const CSet& s) {
             return std::make_unique<CDataTransComputeEvent>(u, kTime, v, s, "X=X*2");
         }},
        {"peak", [&](const CSet& v,
                     const CSet& s) { return std::make_unique<CDataTransNormPeakEvent>(u, kTime, v, s, 2); }},
        {"baseline both",
         [&](const CSet& v, const CSet& s) {
             return std::make_unique<CDataTransBaselineEvent>(u, kTime, v, s, 2, 1, 4);
         }},
        {"moving average",
         [&](const CSet& v, const CSet& s) {
             return std::make_unique<CDataTransSmoothMAvEvent>(u, kTime, v, s, 3);
         }},
    };
    // The scope leaves out a variable at each end and samples 2 and 4. A kernel that runs past its
    // columns, or takes samples 1 and 3 as a range, therefore touches a cell that is checked.
    const CSet vars("2-6"), sams = SetOf({1, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool bMatrix : {false, true}) {
            // The term (v * v) % 5 runs 1, 4, 4, 1, 0, 1, 4 over the seven variables, so sample 1
            // reads 102, 205, 305, 402, 501, 602, 705.
            auto t = MakeTable(7, 4);
            // Rows that are not straight lines, so that every transformation changes them.
            for (int v = 1; v <= 7; ++v)
                for (int s = 1; s <= 4; ++s)
                    t->GetRawDataMatrix()->SetValue(float(100 * v + s + (v * v) % 5), v, s,
                                                    t->GetRawDataMatrix()->GetStartPln());
            const std::vector<float> before = Cells(*t);
            auto e = c.make(vars, sams);
            ASSERT_TRUE(e->IsValid());
            // Both overloads are run. Cells reads through the table in either case, because the
            // matrix belongs to it.
            const int32_t n = bMatrix ? e->ApplyOn(t->GetRawDataMatrix()) : e->ApplyOn(t.get());
            EXPECT_EQ(n, CMatrix::PRETREAT_DONE);
            const std::vector<float> after = Cells(*t);
            // The index i advances in the order Cells used, so after[i] is the cell (v, s) of the
            // loops.
            size_t i = 0, nChanged = 0;
            for (int v = 1; v <= 7; ++v)
                for (int s = 1; s <= 4; ++s, ++i) {
                    const bool bInScope = vars.HasMember(v) && sams.HasMember(s);
                    if (!bInScope) {
                        EXPECT_EQ(after[i], before[i]) << "variable " << v << " sample " << s;
                    }
                    nChanged += after[i] != before[i] ? 1 : 0;
                }
            // The scope check alone would also pass for an event that does nothing. One changed
            // cell is enough, since a transformation may leave a cell at its old value.
            EXPECT_GT(nChanged, 0u);
        }
    }
}

TEST(EventApply, ARefusedOperationChangesNothingAndHandsOnItsStatus)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 3);
    const std::vector<float> before = Cells(*t);
    // The smallest cell, 101, would become about 1E62, far above the float limit of about 3.4E38.
    CDataTransComputeEvent overflow(User(), kTime, CSet("1-4"), CSet("1-3"), "X = X * 1E30 * 1E30");
    EXPECT_EQ(overflow.ApplyOn(t.get()), compu::COMPU_ERR_OVERFLOW);
    EXPECT_EQ(overflow.ApplyOn(t->GetRawDataMatrix()), compu::COMPU_ERR_OVERFLOW);
    // One comparison covers both calls: cells written by either overload before the overflow was
    // noticed would show up here.
    EXPECT_EQ(Cells(*t), before);

    // A peak outside its scope (after compaction to other data) is refused before the kernel.
    CDataTransNormPeakEvent peak(User(), kTime, CSet("1-2"), CSet("1-3"), 3);
    // The peak is variable 3 and the scope ends at 2. ApplyOn refuses by itself, so a caller that
    // did not ask IsValid gets a status and an unchanged table.
    EXPECT_FALSE(peak.IsValid());
    EXPECT_EQ(peak.ApplyOn(t.get()), DATAEVENT_NOT_APPLIED);
    EXPECT_EQ(Cells(*t), before);

    // Centring and scaling cannot be applied to other data.
    CDataTransCenterScaleEvent cs(User(), kTime, CSet("1-4"), CSet("1-3"), 2);
    EXPECT_FALSE(cs.CanApply());
    EXPECT_EQ(cs.ApplyOn(t->GetRawDataMatrix()), DATAEVENT_NOT_APPLIED);
    EXPECT_EQ(Cells(*t), before);
}

TEST(EventApply, BaselineTypesChooseTheSteps)
{
    test::ScriptedHooks hooks;
    const CSet v("1-4"), s("1");
    std::map<int32_t, std::vector<float>> rows;
    for (int32_t nType : {0, 1, 2}) {
        auto t = MakeTable(4, 1);
        // Small whole numbers keep the arithmetic exact, so the rows can be compared for equality.
        // The line through 3 and 5 goes on as 3, 5, 7, 9 and leaves 0, 0, -3, 0; taking off the
        // smallest value, -3, then gives 3, 3, 0, 3.
        const float row[] = {3, 5, 4, 9};
        for (int c = 1; c <= 4; ++c)
            t->GetRawDataMatrix()->SetValue(row[c - 1], c, 1, t->GetRawDataMatrix()->GetStartPln());
        CDataTransBaselineEvent e(User(), kTime, v, s, nType, 1, 2);
        ASSERT_EQ(e.ApplyOn(t.get()), CMatrix::PRETREAT_DONE);
        for (int c = 1; c <= 4; ++c)
            rows[nType].push_back(Value(*t, c, 1));
    }
    EXPECT_EQ(rows[0], (std::vector<float>{0, 2, 1, 6}));  // offset: minus the smallest value
    EXPECT_EQ(rows[1], (std::vector<float>{0, 0, -3, 0})); // line through variables 1 and 2
    EXPECT_EQ(rows[2], (std::vector<float>{3, 3, 0, 3}));  // the line, then the offset
}

TEST(EventApply, UnitConversionRenamesTheVariables)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 2, {"4000", "5000", "abc", "2500"});
    // The conversion is 10^7 / x, so 4000 becomes 2500 and 5000 becomes 2000. The last set names
    // variable 3, whose name is no number and is kept as it is.
    CDataTransSpectWN2NMEvent toNm(User(), kTime, CSet("1-3"), CSet("1-2"), 1, CSet("3"));
    EXPECT_EQ(toNm.ApplyOn(t.get()), CMatrix::PRETREAT_DONE);
    // This is a reference, not a copy: it is read again after the second event and then has to
    // show the new name.
    const CNameList& names = t->GetRawDataMatrix()->GetColNames();
    EXPECT_EQ(names[0]->GetName(), "2500.00nm");
    EXPECT_EQ(names[1]->GetName(), "2000.00nm");
    EXPECT_EQ(names[2]->GetName(), "abc");
    EXPECT_EQ(names[3]->GetName(), "2500");
    // The names are converted and the data are not: the cell is still 100 * 1 + 1.
    EXPECT_EQ(Value(*t, 1, 1), 101.0f);

    // The way back uses the same quotient, 10^7 / 2500 = 4000, on the variable the first event
    // left alone.
    CDataTransSpectNM2WNEvent toWn(User(), kTime, CSet("4"), CSet("1-2"), 1, CSet());
    EXPECT_EQ(toWn.ApplyOn(t->GetRawDataMatrix()), CMatrix::PRETREAT_DONE);
    EXPECT_EQ(names[3]->GetName(), "4000.00cm-1");
    // With 0 in place of 1 the name gets no unit. The scope names samples 1-2 while the table has
    // one, and the event still reports success.
    CDataTransSpectWN2NMEvent plain(User(), kTime, CSet("1"), CSet("1-2"), 0, CSet());
    auto u = MakeTable(1, 1, {"4000"});
    EXPECT_EQ(plain.ApplyOn(u.get()), CMatrix::PRETREAT_DONE);
    EXPECT_EQ(u->GetRawDataMatrix()->GetColNames()[0]->GetName(), "2500.00");
}

// --- analysis events waiting for their results ---------------------------------------------------

TEST(AnalysisEvents, EachTakesThePathOfItsOwnResult)
{
    test::ScriptedHooks hooks;
    RegisterDataEventClasses();
    const CSet x("1-4"), none;
    CDataEventLog log;
    auto first = std::make_unique<CRawData>();
    auto second = std::make_unique<CRawData>();
    // The log owns the events; the raw pointers kept here are good only as long as the log holds
    // them.
    auto* pFirst = static_cast<CDataAnalEvent*>(log.AddEvent(
        std::make_unique<CDataAnalPCAEvent>(User(), kTime, RESULT_NOT_SAVED, x, none, x, none, none, none)));
    auto* pSecond = static_cast<CDataAnalEvent*>(log.AddEvent(
        std::make_unique<CDataAnalPLS1Event>(User(), kTime, RESULT_NOT_SAVED, x, none, x, none, none, none)));
    // Each event is tied to one table object. Both have the same result name at this point, so the
    // object is what tells them apart.
    pFirst->SetResultData(first.get());
    pSecond->SetResultData(second.get());

    // A table that no event waits for gets a path first, which must not be taken by either event.
    auto other = std::make_unique<CRawData>();
    other->SetFileName("/r/other.00R");
    log.ProcessDataFileNameChanged(other.get());
    EXPECT_EQ(pFirst->GetResultDataName(), RESULT_NOT_SAVED);
    EXPECT_EQ(pSecond->GetResultDataName(), RESULT_NOT_SAVED);

    second->SetFileName("/r/second.00R");
    log.ProcessDataFileNameChanged(second.get());
    EXPECT_EQ(pFirst->GetResultDataName(), RESULT_NOT_SAVED);
    EXPECT_EQ(pSecond->GetResultDataName(), "/r/second.00R");
    // The path is taken once. After that the event no longer follows its table, so a second name
    // does not replace the first.
    second->SetFileName("/r/again.00R");
    log.ProcessDataFileNameChanged(second.get());
    EXPECT_EQ(pSecond->GetResultDataName(), "/r/second.00R");

    // The first result is closed unsaved; a later result, wherever it lives, is never taken for it.
    first.reset();
    // The tables are created and destroyed in turn, so one of them may get the address the closed
    // result had. An event that compared bare addresses would then take the later path.
    for (int i = 0; i < 20; ++i) {
        auto later = std::make_unique<CRawData>();
        later->SetFileName("/r/later.00R");
        log.ProcessDataFileNameChanged(later.get());
    }
    EXPECT_EQ(pFirst->GetResultDataName(), RESULT_NOT_SAVED);
    // A copy waits for nothing.
    auto dup = pFirst->Duplicate();
    EXPECT_FALSE(static_cast<CDataAnalEvent&>(*dup).IsWaitingForResult());
    // The cast picks the matrix overload, as a bare nullptr would fit the table overload too. For
    // an analysis event the call ends in an exception, not in a status.
    EXPECT_THROW(pFirst->ApplyOn(static_cast<CMatrix*>(nullptr)), CInternErrException);
}

// --- stored models -------------------------------------------------------------------------------

/// A model whose reference is given.
class CFakeMSCModel : public CMSCModelSource {
public:
    // The matrices are sized as columns, rows, planes, so the reference is a single row with one
    // column per variable.
    CFakeMSCModel(float fMean, const std::vector<float>& reference)
        : m_mean(1, 1, 1, SEQ_COLUMNVISE, MDS_MEMORY),
          m_ref(int32_t(reference.size()), 1, 1, SEQ_COLUMNVISE, MDS_MEMORY)
    {
        // Start indices of 1 make the SetValue calls below, which count from 1, address the first
        // cell.
        for (CMatrix* m : {&m_mean, &m_ref}) {
            m->Initialize();
            m->SetStartCol(1);
            m->SetStartRow(1);
            m->SetStartPln(1);
        }
        m_mean.SetValue(fMean, 1, 1, 1);
        for (size_t j = 0; j < reference.size(); ++j)
            m_ref.SetValue(reference[j], int32_t(j + 1), 1, 1);
    }
    // Identifier 98 gives the mean, 99 the reference row and other numbers null. The pointers lead
    // into this object, so they end with the model.
    const CMatrix* FindResultMatrix(int32_t nId) override
    {
        return nId == 98 ? &m_mean : (nId == 99 ? &m_ref : nullptr);
    }

private:
    CMatrix m_mean, m_ref;
};

TEST(StoredModel, AScatterCorrectionIsRewrittenBeforeItIsValidated)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string model = dir.File("model.00M");
    // The fake loader does not read the file. What counts is that it exists, as its removal
    // further down shows.
    test::WriteFileBytes(model, "model");
    std::vector<std::string> opened;
    // Each path asked for is noted, so the test can count the openings. The mean 3.5 is that of
    // the reference, 21 / 6.
    MSCModelLoader old = SetMSCModelLoader([&](const std::string& s) {
        opened.push_back(s);
        return std::make_unique<CFakeMSCModel>(3.5f, std::vector<float>{1, 2, 3, 4, 5, 6});
    });

    CDataEventLog log;
    log.AddEvent(std::make_unique<CDataEditAppVarEvent>(User(), kTime, 1));
    log.AddEvent(std::make_unique<CDataTransMSCEvent>(User(), kTime, CSet("1-6"), CSet("1-3"), model, 1, 1,
                                                      CSet(), CSet(), ""));
    // This event must not act on the matrix: X=0 would clear the cells, and the checks below would
    // find 0 instead of 1 to 6.
    log.AddEvent(std::make_unique<CDataTransComputeEvent>(User(), kTime, CSet("1-6"), CSet("1-3"), "X=0"));

    auto t = MakeTable(6, 2);
    for (int v = 1; v <= 6; ++v) {
        t->GetRawDataMatrix()->SetValue(float(2 * v + 1), v, 1,
                                        t->GetRawDataMatrix()->GetStartPln());                 // 1 + 2 r
        t->GetRawDataMatrix()->SetValue(float(v), v, 2, t->GetRawDataMatrix()->GetStartPln()); // r
    }
    // The logged scope names samples 1-3 and the matrix has two; both are corrected all the same.
    EXPECT_EQ(ApplyStoredTransformations(log, *t->GetRawDataMatrix(), CSet("1-6")), CMatrix::PRETREAT_DONE);
    ASSERT_EQ(opened, std::vector<std::string>{model});
    // Sample 1 has offset 1 and slope 2 against the reference, so 3 becomes (3 - 1) / 2 = 1 and 13
    // becomes 6. Sample 2 equals the reference and stays. The tolerance is for the rounding of the
    // fit.
    for (int v = 1; v <= 6; ++v) {
        EXPECT_NEAR(Value(*t, v, 1), float(v), 1e-5) << v;
        EXPECT_NEAR(Value(*t, v, 2), float(v), 1e-5) << v;
    }
    // The events of the log itself are unchanged.
    EXPECT_EQ(static_cast<const CDataTransMSCEvent*>(log.GetEvent(1))->GetTask(), 1);

    // Once the model file is gone the rewritten copy is invalid: nothing is applied.
    std::filesystem::remove(model);
    const std::vector<float> before = Cells(*t);
    EXPECT_EQ(ApplyStoredTransformations(log, *t->GetRawDataMatrix(), CSet("1-6")), DATAEVENT_NOT_APPLIED);
    EXPECT_EQ(Cells(*t), before);
    // The count is still one, so the refusal came before the loader was asked a second time.
    EXPECT_EQ(opened.size(), 1u);
    // The installed loader refers to the local list of paths, so the previous one goes back before
    // that list ends.
    SetMSCModelLoader(std::move(old));
}

// --- user-defined components ---------------------------------------------------------------------

/// A component adding its state (one byte) to every cell; it fails when the state is 99.
class CFakeComponent : public CVeltTransformationDrv {
public:
    explicit CFakeComponent(uint8_t nAdd) : m_nAdd(nAdd) {}
    std::string GetName() const override { return "Adder"; }
    ComponentClassId GetClassId() const override { return Id(); }
    int32_t GetStorageSize(int32_t& n) override
    {
        n = 1;
        return 0;
    }
    // Writes exactly the one byte GetStorageSize reports and does not look at the length passed
    // in.
    int32_t Store(uint8_t* p, int32_t) override
    {
        *p = m_nAdd;
        return 0;
    }
    // Another length is refused before the byte is read, which leaves the state as it was.
    int32_t Restore(const uint8_t* p, int32_t n) override
    {
        if (n != 1)
            return -1;
        m_nAdd = *p;
        return 0;
    }
    int32_t GetParamString(std::string& s) override
    {
        s = "ADD=" + std::to_string(m_nAdd);
        return 0;
    }
    // Cell takes row then column, SetValue column then row, both from 0. The cells are written
    // before state 99 reports its failure, so the event has to keep those values from the table.
    int32_t ApplyOn(CVeltDataArrayDrv& d) override
    {
        for (int32_t r = 0; r < d.GetNumRows(); ++r)
            for (int32_t c = 0; c < d.GetNumCols(); ++c)
                d.SetValue(c, r, d.Cell(r, c) + m_nAdd);
        return m_nAdd == 99 ? int32_t(0x80004005u) : 0;
    }
    // Differs from the run of 01 bytes that UserDefLog patches in, which is why a patched event
    // counts as not registered.
    static ComponentClassId Id() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}; }
    uint8_t m_nAdd;
};

class CFakeHost : public CUserDefComponentHost {
public:
    bool IsRegistered(const ComponentClassId& id) const override { return id == CFakeComponent::Id(); }
    // Counts each call, even for an unknown identifier. A new component starts with state 0, so an
    // event that adds 5 must have handed over its own stored byte.
    std::unique_ptr<CVeltTransformationDrv> Create(const std::string&, const ComponentClassId& id) override
    {
        ++nCreated;
        return IsRegistered(id) ? std::make_unique<CFakeComponent>(0) : nullptr;
    }
    int nCreated = 0;
};

TEST(UserDefEvent, EachEventKeepsItsOwnStateAndAppliesOnlyOnSuccess)
{
    test::ScriptedHooks hooks;
    CFakeHost host;
    CUserDefComponentHost* pOld = SetUserDefComponentHost(&host);
    CFakeComponent live(5);
    CDataTransUserDefEvent five(User(), kTime, CSet("2-3"), CSet("1"), &live);
    // The first event took its byte when it was built, so changing the live component reaches the
    // second event and not the first.
    live.m_nAdd = 7;
    CDataTransUserDefEvent seven(User(), kTime, CSet("2-3"), CSet("1"), &live);
    EXPECT_EQ(five.GetInstanceData(), std::vector<uint8_t>{5});
    EXPECT_FALSE(five.IsCompatibleEvent(seven));
    EXPECT_TRUE(five.IsCompatibleEvent(*five.Duplicate()));
    EXPECT_EQ(five.GetAction(), "UserDef(Adder)");
    // Searching backwards from position 0 tests whether the text starts with the prefix. It says 5
    // although the live component now holds 7.
    EXPECT_EQ(five.GetParameters().rfind("ADD=5; SAMS=", 0), 0u);
    EXPECT_EQ(host.nCreated, 1);

    auto t = MakeTable(4, 2);
    ASSERT_TRUE(five.CanApply());
    EXPECT_EQ(five.ApplyOn(t.get()), CMatrix::PRETREAT_DONE);
    // Sample 1 of variables 2 and 3 gains 5: 201 becomes 206 and 301 becomes 306. The next two
    // checks are a sample and a variable outside the scope.
    EXPECT_EQ(Value(*t, 2, 1), 206.0f);
    EXPECT_EQ(Value(*t, 3, 1), 306.0f);
    EXPECT_EQ(Value(*t, 2, 2), 202.0f);
    EXPECT_EQ(Value(*t, 1, 1), 101.0f);

    live.m_nAdd = 99;
    CDataTransUserDefEvent failing(User(), kTime, CSet("1-4"), CSet("1-2"), &live);
    const std::vector<float> before = Cells(*t);
    // The component's status comes back unchanged, and the 99 it had added to its cells does not
    // reach the table.
    EXPECT_EQ(failing.ApplyOn(t->GetRawDataMatrix()), int32_t(0x80004005u));
    EXPECT_EQ(Cells(*t), before);

    // The host is a local object installed by bare pointer, so it is taken out before it ends. The
    // event outlives that and reports its component as missing.
    SetUserDefComponentHost(pOld);
    EXPECT_FALSE(five.CanApply());
    EXPECT_EQ(five.GetParameters().rfind("<Not installed>; ", 0), 0u);
}

/// A component that inserts one column after the first, named "Ratio", with the ratio of the
/// first two; it deletes the first column instead when its state is 1.
class CWideningComponent : public CFakeComponent {
public:
    using CFakeComponent::CFakeComponent;
    int32_t ApplyOn(CVeltDataArrayDrv& d) override
    {
        if (m_nAdd == 1)
            return d.DeleteColumns(0, 0);
        // The insert after column 0 moves the old second column from 1 to 2, so the ratio is
        // column 0 over column 2. A negative status goes back before any cell is written.
        if (int32_t sc = d.InsertColumns(0, 1, "Ratio"); sc < 0)
            return sc;
        for (int32_t r = 0; r < d.GetNumRows(); ++r)
            d.SetValue(1, r, d.Cell(r, 0) / d.Cell(r, 2));
        return 0;
    }
};

// Gives out the widening component under the same identifier and leaves nCreated untouched.
class CWideningHost : public CFakeHost {
public:
    std::unique_ptr<CVeltTransformationDrv> Create(const std::string&, const ComponentClassId& id) override
    {
        return IsRegistered(id) ? std::make_unique<CWideningComponent>(0) : nullptr;
    }
};

TEST(UserDefEvent, StructuralChangesReachTheTableOnlyWithTheWholeScope)
{
    test::ScriptedHooks hooks;
    CWideningHost host;
    CUserDefComponentHost* pOld = SetUserDefComponentHost(&host);
    CWideningComponent live(0);
    auto t = MakeTable(4, 2);
    // Variables 2 and 4 of all samples: the new column goes in as variable 3.
    CDataTransUserDefEvent widen(User(), kTime, SetOf({2, 4}), CSet("1-2"), &live);
    EXPECT_EQ(widen.ApplyOn(t.get()), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(widen.DimensionsChanged());
    ASSERT_EQ(t->GetNumVar(), 5);
    // Old variables 3 and 4 have moved up to 4 and 5. The ratio is 201 / 401 for sample 1,
    // variable 4 holds the old 301, and variable 5 sample 2 the old 402.
    EXPECT_EQ(Value(*t, 3, 1), 201.0f / 401.0f);
    EXPECT_EQ(Value(*t, 4, 1), 301.0f);
    EXPECT_EQ(Value(*t, 5, 2), 402.0f);
    EXPECT_EQ(t->GetRawDataMatrix()->GetColNames()[2]->GetName(), "Ratio");
    // Over part of the samples the insert is refused and the table stays as it was.
    CDataTransUserDefEvent part(User(), kTime, SetOf({2, 4}), CSet("1"), &live);
    const std::vector<float> before = Cells(*t);
    // A column of the table runs through all samples, so it cannot be added for sample 1 alone.
    EXPECT_EQ(part.ApplyOn(t.get()), USERDEF_ACCESS_DENIED);
    EXPECT_EQ(Cells(*t), before);
    EXPECT_EQ(t->GetNumVar(), 5);
    // A deletion takes the shown column only.
    live.m_nAdd = 1;
    // The component sees variable 1 as its column 0 and variable 5 as column 1. Deleting column 0
    // leaves four variables, and old variable 2 with 201 becomes the first.
    CDataTransUserDefEvent shrink(User(), kTime, SetOf({1, 5}), CSet("1-2"), &live);
    EXPECT_EQ(shrink.ApplyOn(t.get()), CMatrix::PRETREAT_DONE);
    ASSERT_EQ(t->GetNumVar(), 4);
    EXPECT_EQ(Value(*t, 1, 1), 201.0f);
    SetUserDefComponentHost(pOld);
}

/// The stored image of a user-defined event with the given identifier length and data.
std::string UserDefLog(int32_t nIdLength, int32_t nDataLength, const std::string& data)
{
    RegisterDataEventClasses();
    CDataEventLog log;
    CFakeComponent comp(3);
    CFakeHost host;
    // The local host is in place only while the event is built. The caller's host is back before
    // the log is saved.
    CUserDefComponentHost* pOld = SetUserDefComponentHost(&host);
    log.AddEvent(std::make_unique<CDataTransUserDefEvent>(User(), kTime, CSet("1"), CSet("1"), &comp));
    SetUserDefComponentHost(pOld);
    test::TempDir dir;
    log.SaveToFile(dir.File("u.00L"), 0);
    std::string bytes = test::ReadFileBytes(dir.File("u.00L"));
    // flag, name "Adder", 16, the identifier, 1, the byte 3
    const std::string good = std::string("\0\0\0\0\x05"
                                         "Adder\x10\0\0\0",
                                         14) +
                             std::string(reinterpret_cast<const char*>(CFakeComponent::Id().data()), 16) +
                             std::string("\x01\0\0\0\x03", 5);
    const size_t at = bytes.find(good);
    // An empty result means the expected bytes were not found. The caller asserts on it, so an
    // unpatched log is never taken for a patched one.
    if (at == std::string::npos)
        return {};
    std::string repl = std::string("\0\0\0\0\x05"
                                   "Adder",
                                   10);
    // Lengths are stored lowest byte first: 16 gives 10 00 00 00. The cast to unsigned lets a
    // negative length be written too, -5 as FB FF FF FF.
    for (int i = 0; i < 4; ++i)
        repl += char((uint32_t(nIdLength) >> (8 * i)) & 0xFF);
    // With identifier length 0 the record ends here: no identifier, data length or data follows.
    if (nIdLength > 0) {
        repl += std::string(size_t(nIdLength), '\x01');
        for (int i = 0; i < 4; ++i)
            repl += char((uint32_t(nDataLength) >> (8 * i)) & 0xFF);
        // The data are written as given, whatever length was announced, which is how a length can
        // exceed the file.
        repl += data;
    }
    bytes.replace(at, good.size(), repl);
    return bytes;
}

TEST(UserDefEvent, ReadingChecksEveryLengthAndCreatesNothing)
{
    test::ScriptedHooks hooks;
    CFakeHost host;
    CUserDefComponentHost* pOld = SetUserDefComponentHost(&host);
    test::TempDir dir;
    struct SCase {
        const char* name;
        int32_t nId, nData;
        std::string data;
        int cause; // 0: reads
    };
    // The two bytes of the first case would be refused by the component's Restore, which wants
    // one. Reading passes them because it creates no component.
    const SCase cases[] = {
        {"sound", 16, 2, "ab", 0},
        {"no identity", 0, 0, "", 0},
        {"identifier of 8 bytes", 8, 0, "", plat::CArchiveException::genericException},
        {"negative data length", 16, -5, "", plat::CArchiveException::genericException},
        {"data longer than the file", 16, 0x7FFFFFF0, "ab", plat::CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = UserDefLog(c.nId, c.nData, c.data);
        ASSERT_FALSE(bytes.empty());
        test::WriteFileBytes(dir.path() / "c.00L", bytes);
        CDataEventLog log;
        // Reset after UserDefLog, so that the count covers the loading alone.
        host.nCreated = 0;
        if (c.cause == 0) {
            log.LoadFromFile(dir.File("c.00L"));
            ASSERT_EQ(log.GetNumEvents(), 1);
            EXPECT_EQ(host.nCreated, 0);
            const auto& e = static_cast<const CDataTransUserDefEvent&>(*log.GetEvent(0));
            EXPECT_EQ(e.GetAction(), "UserDef(Adder)");
            EXPECT_EQ(e.GetInstanceData().size(), size_t(c.nData));
            EXPECT_FALSE(e.CanApply()); // identifier 01 01 ..: not registered
            // Storing it again writes what was read (an absent identity as 16 zero bytes).
            log.SaveToFile(dir.File("d.00L"), 0);
            CDataEventLog again;
            again.LoadFromFile(dir.File("d.00L"));
            const auto& e2 = static_cast<const CDataTransUserDefEvent&>(*again.GetEvent(0));
            EXPECT_EQ(e2.GetClassId(), e.GetClassId());
            EXPECT_EQ(e2.GetInstanceData(), e.GetInstanceData());
        } else {
            try {
                // The next line is reached only if loading returned normally, so a wrongly
                // accepted file fails the test.
                log.LoadFromFile(dir.File("c.00L"));
                ADD_FAILURE() << "read";
            } catch (const plat::CArchiveException& ex) {
                EXPECT_EQ(ex.m_cause, c.cause);
            }
            // A failed load leaves no half-read event in the log.
            EXPECT_TRUE(log.IsEmpty());
        }
    }
    SetUserDefComponentHost(pOld);
}

} // namespace

namespace {

// A log read from a file whose compute expression is longer than the compute dialog takes (a
// damaged file) is refused as the log is read, never handed to the compute kernel.
TEST(EventApply, ALoggedExpressionLongerThanTheDialogTakesIsRefusedOnReading)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // This is 4 characters over the limit: 3 before the plus signs and 1 after them. The second
    // case below has 4 + limit - 5, one character under it.
    const std::string longText = "X=X" + std::string(size_t(compu::kComputeMaxChars), '+') + "1";
    const struct {
        std::string expression;
        bool bRead;
    } cases[] = {{"X=X*2", true},
                 {"X=X+" + std::string(size_t(compu::kComputeMaxChars) - 5, '1'), true},
                 {longText, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression.size());
        CDataEventLog log;
        // Building and saving accept the long text, so the refusal can be placed in LoadFromFile.
        log.AddEvent(
            std::make_unique<CDataTransComputeEvent>(User(), kTime, CSet("1-4"), CSet("1-3"), c.expression));
        const std::string path = dir.File("c.00L");
        log.SaveToFile(path, 0);
        CDataEventLog back;
        bool bRead = false;
        try {
            back.LoadFromFile(path);
            bRead = true;
        } catch (const plat::CException&) {
        }
        EXPECT_EQ(bRead, c.bRead);
        if (bRead) {
            auto t = MakeTable(4, 3);
            // The status of the apply is ignored, since the check that follows asks only whether
            // an internal error was raised.
            ASSERT_EQ(back.GetNumEvents(), 1);
            (void)back.GetEvent(0)->ApplyOn(t.get());
        }
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    }
}

} // namespace
