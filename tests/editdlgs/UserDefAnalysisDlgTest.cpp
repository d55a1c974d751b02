// "User-Defined Analysis" over a scripted catalog and open tables.
#include "EditDlgsFixture.h"

#include "datatable/Raw3DData.h"
#include "editdlgs/UserDefAnalysisDlg.h"
#include "support/ContinuousTable.h"

namespace editdlgs_test {
namespace {

/// nPri x nSec variables over nSams samples s1..; predefined sets made.
std::unique_ptr<CRaw3DData> ThreeWay(int nPri, int nSec, int nSams)
{
    return test::ContinuousThreeWay(nPri, nSec, nSams, "s");
}

// Record of what the dialog handed to the driver. It is held through a shared_ptr, so it outlives
// any single driver and a test can still read it after the dialog has dropped or copied one.
struct Calls {
    int nModify = 0;
    std::string sSize;
    std::string sSamples;
    // Returned by ModifyParameters as its status. The tests here leave it at 0.
    int32_t nStatus = 0;
};

// Analysis driver that computes nothing. It notes the arguments of ModifyParameters in the shared
// Calls, and every copy writes to the same record.
class FakeAnalysis : public IUserDefAnalysisDrv {
public:
    explicit FakeAnalysis(std::shared_ptr<Calls> p) : m_p(std::move(p)) {}
    std::string GetName() const override { return "Fake"; }
    // Of the strings only the samples (the first) and the size (the last) are kept. The call is
    // counted whatever status is returned.
    int32_t ModifyParameters(int32_t, int32_t, int32_t, const std::string& sSams, const std::string&,
                             const std::string&, const std::string&, const std::string& sSize) override
    {
        ++m_p->nModify;
        m_p->sSize = sSize;
        m_p->sSamples = sSams;
        return m_p->nStatus;
    }
    int32_t ApplyOn(const udplugin::CVeltDataArrayDrv3D&, const CVeltDataArrayDrv&) override { return 0; }
    // The copy gets the same m_p, so a call made on a copy and one made on the original add up in
    // one counter.
    std::unique_ptr<IUserDefAnalysisDrv> Share() const override
    {
        return std::make_unique<FakeAnalysis>(m_p);
    }
    std::shared_ptr<Calls> m_p;
};

// Catalog whose list is whatever a test puts in entries before the dialog opens. Create ignores
// the entry it is given and never fails.
class FakeCatalog : public IUserDefAnalysisCatalog {
public:
    std::vector<SUserDefComponentEntry> Scan() override { return entries; }
    std::unique_ptr<IUserDefAnalysisDrv> Create(const SUserDefComponentEntry&, std::string&) override
    {
        return std::make_unique<FakeAnalysis>(calls);
    }
    void Locate() override {}
    std::vector<SUserDefComponentEntry> entries;
    // Made together with the catalog, so a test can check that nModify is 0 even when no driver
    // was ever created.
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

// Installs the fake catalog and the list of open tables for one test and takes both out again
// afterwards. The tables belong to the fixture; the dialog and the table list get raw pointers, so
// the fixture must outlive the dialog.
class UserDefAnalysis : public EditDlgs {
protected:
    UserDefAnalysis() : EditDlgs(10, 12)
    {
        pOld = SetUserDefAnalysisCatalog(&catalog);
        // The X table: 10 samples over 4 primary x 3 secondary variables.
        x = ThreeWay(4, 3, 10);
        xScope = std::make_unique<TestScope>(x.get());
        // 2 variables by 10 samples need the 20 values given here.
        y = test::ContinuousTable(test::Numbered("Y", 2), 10, std::vector<float>(20, 1.0f));
        y->UpdatePredefinedSets();
        // The lambda reads y and bYOpen each time it is called, not when it is installed. A test
        // can therefore replace y or hide it, as long as it does so before opening the dialog.
        SetOpenDataTablesSource([this] {
            std::vector<SOpenDataTable> v;
            v.push_back({"X", "x.00D", x.get(), nullptr});
            if (bYOpen)
                v.push_back({"Yield", "y.00D", y.get(), nullptr});
            return v;
        });
    }
    ~UserDefAnalysis() override
    {
        // The source captures this, so it has to go before the members are destroyed. The same
        // holds for the pointer to catalog, which is a member too.
        SetOpenDataTablesSource({});
        SetUserDefAnalysisCatalog(pOld);
    }
    // Fills in the scope, table and title, then initialises the dialog. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    void OpenX(CUserDefAnalysisDlg& d)
    {
        d.pScopeInfo = xScope.get();
        d.pXTable = x.get();
        d.sXTitle = "X";
        ASSERT_TRUE(d.OnInitDialog());
    }
    // Gives the position of s in the list, or -1 when it is absent.
    static int IndexOf(const std::vector<std::string>& items, const std::string& s)
    {
        auto it = std::find(items.begin(), items.end(), s);
        return it == items.end() ? -1 : int(it - items.begin());
    }
    // Counts sets by exact name and skips null entries. A result of 1 shows both that the set was
    // made and that it was not made twice.
    int Count(const CSetList& l, const std::string& sName) const
    {
        return int(
            std::count_if(l.begin(), l.end(), [&](const auto& p) { return p && p->GetSetName() == sName; }));
    }
    FakeCatalog catalog;
    IUserDefAnalysisCatalog* pOld = nullptr;
    std::unique_ptr<CRaw3DData> x;
    std::unique_ptr<TestScope> xScope;
    std::unique_ptr<CRawData> y;
    bool bYOpen = true;
};

TEST_F(UserDefAnalysis, NoneRegisteredAndOnlyOneTableOpen)
{
    // Must come before OpenX. With Yield hidden only X itself is open, and the list shows that X
    // is not offered as its own y table.
    bYOpen = false;
    CUserDefAnalysisDlg d;
    OpenX(d);
    EXPECT_EQ(d.Control(IDC_UDA_FUNCTION)->items, std::vector<std::string>{"(none)"});
    EXPECT_EQ(d.Control(IDC_UDA_DATASHEET)->items, std::vector<std::string>{"(none)"});
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_OK));
    EXPECT_FALSE(d.IsEnabled(IDC_UDT_PARAMETERS));
}

TEST_F(UserDefAnalysis, ParametersMakeTheSetsOnceAndHandTheSizes)
{
    catalog.entries = {{"N-PLS", {}}};
    {
        // Added before the dialog opens, so that the sample combo can offer it.
        auto p = std::make_unique<CSet>("1-5");
        p->SetSetType(SET_ANYSAMS);
        p->SetSetName("Some");
        x->GetSamSets().push_back(std::move(p));
    }
    CUserDefAnalysisDlg d;
    OpenX(d);
    d.OnComboSelect(IDC_UDA_FUNCTION, IndexOf(d.Control(IDC_UDA_FUNCTION)->items, "N-PLS"));
    EXPECT_TRUE(d.IsEnabled(IDC_UDT_PARAMETERS));
    // The datasheet first.
    d.OnClicked(IDC_UDT_PARAMETERS);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastBox(), "Please select the datasheet name");
    d.OnComboSelect(IDC_UDA_DATASHEET, IndexOf(d.Control(IDC_UDA_DATASHEET)->items, "Yield"));
    d.OnClicked(IDC_UDT_PARAMETERS);
    EXPECT_EQ(LastBox(), "Please select the primary, secondary variable modes and y data");
    // The lower bound 0 is outside the 4 primary variables, while "1-3" and "2" are valid. The
    // next box must therefore be about the range of the primary field.
    d.OnTextChanged(IDC_UDA_PRIMARY, "0-2");
    d.OnTextChanged(IDC_UDA_SECONDARY, "1-3");
    d.OnTextChanged(IDC_UDA_Y, "2");
    d.OnClicked(IDC_UDT_PARAMETERS);
    EXPECT_EQ(LastBox(), "Set interval must be within the range 1 - 4.\nPlease retype");
    // None of the three refusals above may reach the driver.
    EXPECT_EQ(catalog.calls->nModify, 0);
    d.OnTextChanged(IDC_UDA_PRIMARY, "1-4");
    const int nSome = d.SamCombo().SelectString(-1, "Some|");
    ASSERT_GE(nSome, 0);
    d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, nSome);
    // The count so far is kept, so that the two presses below can be shown to raise no further
    // box.
    const size_t nBoxes = Boxes();
    d.OnClicked(IDC_UDT_PARAMETERS);
    d.OnClicked(IDC_UDT_PARAMETERS);
    EXPECT_EQ(Boxes(), nBoxes);
    EXPECT_EQ(catalog.calls->nModify, 2);
    // Samples x primary x secondary of the whole X table: 10 samples remain in the text although
    // only 1-5 are chosen. The choice travels separately, in sSamples.
    EXPECT_EQ(catalog.calls->sSize, "( 10 x 4 x 3 )");
    EXPECT_EQ(catalog.calls->sSamples, "1-5");
    EXPECT_TRUE(d.bParamsSet);
    // Twice pressed: one "y-data" and one copy of the sample set in the y table.
    EXPECT_EQ(Count(y->GetVarSets(), "y-data"), 1);
    EXPECT_EQ(Count(y->GetSamSets(), "Some"), 1);
    EXPECT_EQ(Count(x->GetVarSets(), "PriVarSet"), 1);
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.sPriVarSetName, "PriVarSet");
    EXPECT_EQ(d.sSamSetName, "Some");
    // The dialog hands back a pointer to the fixture's table, not a copy.
    EXPECT_EQ(d.pYTable, y.get());
}

TEST_F(UserDefAnalysis, SamplesBeyondTheYTableAndOkBeforeParametersAreRefused)
{
    catalog.entries = {{"N-PLS", {}}};
    // Replaces the 10-sample table before OpenX: 2 variables by 4 samples, so 8 values. The sample
    // scope left at its default reaches beyond these 4.
    y = test::ContinuousTable(test::Numbered("Y", 2), 4, std::vector<float>(8, 1.0f));
    y->UpdatePredefinedSets();
    CUserDefAnalysisDlg d;
    OpenX(d);
    // Index 0 is "(none)", so 1 is the only registered entry.
    d.OnComboSelect(IDC_UDA_FUNCTION, 1);
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "Please set the parameters via the Parameters... button");
    d.OnComboSelect(IDC_UDA_DATASHEET, IndexOf(d.Control(IDC_UDA_DATASHEET)->items, "Yield"));
    d.OnTextChanged(IDC_UDA_PRIMARY, "1-4");
    d.OnTextChanged(IDC_UDA_SECONDARY, "1-3");
    d.OnTextChanged(IDC_UDA_Y, "1-2");
    d.OnClicked(IDC_UDT_PARAMETERS);
    EXPECT_NE(LastBox().find("only 4 samples"), std::string::npos) << LastBox();
    EXPECT_EQ(catalog.calls->nModify, 0);
    EXPECT_FALSE(d.bParamsSet);
    // The refusal comes before any set is made, so the y table is left without a "y-data" set.
    EXPECT_EQ(Count(y->GetVarSets(), "y-data"), 0);
}

} // namespace
} // namespace editdlgs_test
