// "User-Defined Transformation" over a scripted catalog of components.
#include "EditDlgsFixture.h"

#include "editdlgs/UserDefDlgs.h"
#include "plugins/ComponentAbi.h"

namespace editdlgs_test {
namespace {

/// What every driver of one fake component shares.
struct FakeState {
    // Handed out by GetCapabilities whatever the arguments are.
    int32_t nCaps = 0;
    // Number of ModifyParameters calls. It stands in for real parameters, since GetParamString
    // turns it into text.
    int32_t nParams = 0;
    int32_t nModifyStatus = 0;
};

// Transformation driver that leaves data alone and reports success, except that ModifyParameters
// returns a status the test can choose. All its state sits in the shared FakeState.
class FakeDrv : public CVeltTransformationDrv {
public:
    explicit FakeDrv(std::shared_ptr<FakeState> p) : m_p(std::move(p)) {}
    std::string GetName() const override { return "Fake"; }
    ComponentClassId GetClassId() const override { return {}; }
    // Reports that nothing needs storing, which matches the empty Store and Restore below.
    int32_t GetStorageSize(int32_t& n) override
    {
        n = 0;
        return 0;
    }
    int32_t Store(uint8_t*, int32_t) override { return 0; }
    int32_t Restore(const uint8_t*, int32_t) override { return 0; }
    int32_t GetParamString(std::string& s) override
    {
        s = "P=" + std::to_string(m_p->nParams);
        return 0;
    }
    int32_t ApplyOn(CVeltDataArrayDrv&) override { return 0; }
    int32_t GetCapabilities(int32_t, int32_t, int32_t& n) override
    {
        n = m_p->nCaps;
        return 0;
    }
    // The count goes up even when the status returned is a failure.
    int32_t ModifyParameters(int32_t, int32_t) override
    {
        ++m_p->nParams;
        return m_p->nModifyStatus;
    }
    // The copy shares the state instead of duplicating it, so it reports the same parameter count
    // as the driver it came from.
    std::unique_ptr<CVeltTransformationDrv> Share() const override { return std::make_unique<FakeDrv>(m_p); }
    std::shared_ptr<FakeState> m_p;
};

// Catalog with a scripted list. An entry named "Broken" cannot be created, and any other name
// yields a working FakeDrv.
class FakeCatalog : public IUserDefCatalog {
public:
    std::vector<SUserDefComponentEntry> Scan() override { return entries; }
    std::unique_ptr<CVeltTransformationDrv> Create(const SUserDefComponentEntry& e,
                                                   std::string& sError) override
    {
        // Failure is reported as a null driver plus a reason in sError. The member state keeps its
        // previous value on this path.
        if (e.sName == "Broken") {
            sError = "The library has changed since it was registered";
            return nullptr;
        }
        // Each successful Create starts a fresh state, so the member state belongs to the
        // component created last and is null until then. The capabilities are copied at this
        // point; a later change of nCaps does not reach drivers that already exist.
        state = std::make_shared<FakeState>();
        state->nCaps = nCaps;
        return std::make_unique<FakeDrv>(state);
    }
    // Acts as if the user had located one library: the new entry shows up at the next Scan.
    void Locate() override
    {
        ++nLocates;
        entries.push_back({"Zeta", {}});
    }
    std::vector<SUserDefComponentEntry> entries;
    int32_t nCaps = VELT_CAP_PARAMETERS;
    std::shared_ptr<FakeState> state;
    int nLocates = 0;
};

// Puts the fake catalog in place for one test and restores the previous one at the end.
class UserDefDlg : public EditDlgs {
protected:
    UserDefDlg() { pOld = SetUserDefCatalog(&catalog); }
    ~UserDefDlg() override { SetUserDefCatalog(pOld); }
    // Picks a function by its text in the list, because the dialog's order differs from the
    // catalog's. A missing name fails here and leaves only this helper.
    void Choose(CUserDefTransDlg& d, const std::string& sName)
    {
        const auto& items = d.FunctionItems();
        const auto it = std::find(items.begin(), items.end(), sName);
        ASSERT_NE(it, items.end()) << sName;
        d.OnComboSelect(IDC_UDT_FUNCTION, int(it - items.begin()));
    }
    // Picks a sample set by name. The search text ends the name with a bar, and the combo must
    // find it before the change is sent.
    void ChooseSams(CUserDefTransDlg& d, const std::string& sName)
    {
        const int n = d.SamCombo().SelectString(-1, sName + "|");
        ASSERT_GE(n, 0) << sName;
        d.OnSetComboChange(IDC_EDLG_SAMSET_COMBO, n);
    }
    FakeCatalog catalog;
    IUserDefCatalog* pOld = nullptr;
};

TEST_F(UserDefDlg, NoneRegisteredLeavesOnlyNoneAndOkDisabled)
{
    CUserDefTransDlg d;
    Open(d);
    EXPECT_EQ(d.FunctionItems(), std::vector<std::string>{"(none)"});
    EXPECT_EQ(d.GetCurSel(IDC_UDT_FUNCTION), 0);
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_OK));
    EXPECT_FALSE(d.IsEnabled(IDC_UDT_PARAMETERS));
    // OnOK refuses by itself, even when it is called directly and the disabled button plays no
    // part.
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(d.GetCurrentTransCopy(), nullptr);
    // Locate registers one: the list shows it, "(none)" stays chosen.
    d.OnClicked(IDC_UDT_LOCATE);
    EXPECT_EQ(catalog.nLocates, 1);
    EXPECT_EQ(d.FunctionItems(), (std::vector<std::string>{"(none)", "Zeta"}));
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_OK));
}

TEST_F(UserDefDlg, ListSortedAndParametersReachTheCopy)
{
    // Given in reverse order, so the expected list shows that the dialog sorts it and keeps
    // "(none)" first.
    catalog.entries = {{"beta", {}}, {"Alpha", {}}};
    CUserDefTransDlg d;
    Open(d);
    EXPECT_EQ(d.FunctionItems(), (std::vector<std::string>{"(none)", "Alpha", "beta"}));
    Choose(d, "beta");
    EXPECT_TRUE(d.IsEnabled(IDC_EDLG_OK));
    EXPECT_TRUE(d.IsEnabled(IDC_UDT_PARAMETERS));
    // Two presses take the shared count from 0 to 2, which the copy must later show as "P=2".
    d.OnClicked(IDC_UDT_PARAMETERS);
    d.OnClicked(IDC_UDT_PARAMETERS);
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_TRUE(d.OnOK(true));
    // The caller owns this copy, whereas the tests read GetCurrentTrans as a plain pointer.
    std::unique_ptr<CVeltTransformationDrv> copy = d.GetCurrentTransCopy();
    ASSERT_TRUE(copy);
    std::string s;
    copy->GetParamString(s);
    EXPECT_EQ(s, "P=2");
    EXPECT_EQ(d.sVarSetName.empty(), false);
}

// Changing the number of columns needs all samples, and changing the number of rows needs all
// variables. Otherwise OK stays disabled and a warning names the action. The last case shows that
// a partial variable set does not matter to columns.
TEST_F(UserDefDlg, CapabilitiesDecideOkParametersAndTheScopeWarnings)
{
    AddSamSet("Selected Samples", "1-3");
    AddVarSet("Few", "1-4");
    struct Case {
        const char* what;
        // A sum of flags; the Placeholders test below shows the texts for the single actions. For
        // example 0x29 is 0x20 + 0x08 + 0x01: delete rows, delete columns, and the flag that
        // enables the Parameters button. With part of the samples the warning leads with the
        // columns and reduces the rows to "modify rows".
        int32_t nCaps;
        const char* sSams; // "" keeps the default
        const char* sVars;
        bool bOK;
        bool bParams;
        const char* sWarning; // the placeholder, "" for none
    } cases[] = {
        {"values only", 0, "Selected Samples", "Few", true, false, ""},
        {"columns, part of the samples", 0x0C, "Selected Samples", "", false, false,
         "insert or delete columns"},
        {"columns and rows, part of the samples", 0x29, "Selected Samples", "", false, true,
         "delete columns, and modify rows"},
        {"rows, all samples, part of the variables", 0x14, "All Samples", "Few", false, false,
         "insert rows, and modify columns"},
        {"columns with all samples", 0x0C, "All Samples", "Few", true, false, ""},
    };
    catalog.entries = {{"Comp", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hooks live as long as the whole test, so boxes from the previous case would spoil
        // the counts.
        hooks.boxes.clear();
        // Has to be set before Choose, since the catalog copies it when the driver is created.
        catalog.nCaps = c.nCaps;
        CUserDefTransDlg d;
        Open(d, c.sVars);
        // The scope is chosen before the function, so it is the choice of the function that raises
        // the first warning.
        ChooseSams(d, c.sSams);
        Choose(d, "Comp");
        EXPECT_EQ(d.IsEnabled(IDC_EDLG_OK), c.bOK);
        EXPECT_EQ(d.IsEnabled(IDC_UDT_PARAMETERS), c.bParams);
        if (*c.sWarning) {
            ASSERT_EQ(Boxes(), 1u);
            // Checks the placeholder together with the text around it, so a longer phrase than the
            // expected one would fail too.
            EXPECT_NE(LastBox().find(std::string("might\n") + c.sWarning + ".\n"), std::string::npos)
                << LastBox();
            // Once per choice: the same scope again warns no more, a new choice warns again.
            ChooseSams(d, c.sSams);
            EXPECT_EQ(Boxes(), 1u);
            Choose(d, "Comp");
            EXPECT_EQ(Boxes(), 2u);
            // The warning is not a question the user can accept: OK still refuses while the scope
            // does not fit.
            EXPECT_FALSE(d.OnOK(true));
        } else {
            EXPECT_EQ(Boxes(), 0u);
        }
    }
}

TEST_F(UserDefDlg, FailuresAreReportedWithTheirActionPhrase)
{
    catalog.entries = {{"Broken", {}}, {"Comp", {}}};
    CUserDefTransDlg d;
    Open(d);
    Choose(d, "Broken");
    ASSERT_EQ(Boxes(), 1u);
    // The box carries both the dialog's own phrase and, checked next, the reason the catalog gave
    // in sError.
    EXPECT_NE(LastBox().find("Unable to use this function"), std::string::npos) << LastBox();
    EXPECT_NE(LastBox().find("has changed"), std::string::npos) << LastBox();
    EXPECT_FALSE(d.IsEnabled(IDC_EDLG_OK));
    // The failed choice leaves no current transformation behind.
    EXPECT_EQ(d.GetCurrentTrans(), nullptr);
    Choose(d, "Comp");
    // The state exists only now, after "Comp" was created; choosing "Broken" did not make one.
    catalog.state->nModifyStatus = -7;
    d.OnClicked(IDC_UDT_PARAMETERS);
    ASSERT_EQ(Boxes(), 2u);
    EXPECT_NE(LastBox().find("Unable to modify parameters"), std::string::npos) << LastBox();
    // A failure while changing parameters does not undo the choice of function, so OK stays
    // available.
    EXPECT_TRUE(d.IsEnabled(IDC_EDLG_OK));
}

TEST(UserDefTexts, Placeholders)
{
    EXPECT_EQ(UserDefColumnsText(0x04), "insert columns");
    EXPECT_EQ(UserDefColumnsText(0x0C), "insert or delete columns");
    // 0x18 is 0x08 + 0x10. The column action is spelled out, while the row action, here an
    // insertion, shrinks to "modify rows".
    EXPECT_EQ(UserDefColumnsText(0x18), "delete columns, and modify rows");
    EXPECT_EQ(UserDefRowsText(0x30), "insert or delete rows");
    // The mirror case, 0x20 + 0x04: now the rows are spelled out and inserting columns becomes
    // "modify columns".
    EXPECT_EQ(UserDefRowsText(0x24), "delete rows, and modify columns");
}

// The box after "&Locate..." names what it registered, as what, or the library it refused and why;
// a library located from the analysis dialog is an analysis.
TEST(UserDefLocate, TheBoxNamesTheClassOrTheLibraryAndTheKind)
{
    udplugin::SRegisterOutcome ok;
    ok.bRegistered = true;
    ok.record.name = "NPLS.Model";
    // bRegistered keeps its default here, and the text expected for this outcome is the refusal.
    udplugin::SRegisterOutcome refused;
    // Must appear unchanged as the last paragraph of the refusal box.
    refused.message = "The library's component is not a three-way analysis";
    struct Case {
        udplugin::ComponentKind kind;
        const udplugin::SRegisterOutcome* o;
        const char* text;
    } cases[] = {
        {udplugin::ComponentKind::Analysis3D, &ok,
         "The class \"NPLS.Model\"\nwas successfully registered as belonging to the\nUser-Defined Analysis "
         "category."},
        {udplugin::ComponentKind::Transformation, &ok,
         "The class \"NPLS.Model\"\nwas successfully registered as belonging to the\nUser-Defined "
         "Transformation category."},
        {udplugin::ComponentKind::Analysis3D, &refused,
         "The library \"/opt/lib/libx.so\"\ndoesn't seem to be a proper Veltrane\nUser-Defined Analysis "
         "component.\n\nRegistration cancelled!\n\nThe library's component is not a three-way analysis"},
    };
    // The same path is passed each time, but only the refusal quotes it; a success names the class
    // from the record instead.
    for (const Case& c : cases)
        EXPECT_EQ(LocateOutcomeText(c.kind, *c.o, "/opt/lib/libx.so"), c.text);
}

} // namespace
} // namespace editdlgs_test
