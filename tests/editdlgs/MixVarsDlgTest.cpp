// "Convert to Mixture Variables": the sets it offers, the mixture sum in percent or as a
// fraction, the refusals on leaving the field and at OK, the stored default set.

#include "EditDlgsFixture.h"

#include "editdlgs/MixVarsDlg.h"

namespace editdlgs_test {
namespace {

class MixVarsDlg : public EditDlgs {
protected:
    MixVarsDlg() : EditDlgs(6, 4)
    {
        nFront = AddVarSet("Front", "1-2");
        AddVarSet("Back", "3-4");
        AddVarSet("Empty", "");
    }
    /// Opens with columns 1 to 3 convertible (4 a category or mixture variable).
    void OpenDlg(CConvertToMixVarsDlg& d, int32_t nUnit, float fSum, const char* sConvertible = "1-3")
    {
        d.m_nMixCompUnit = nUnit;
        d.m_fMixSum = fSum;
        d.m_ConvertibleVars = CSet(sConvertible);
        Open(d);
    }
    int32_t nFront = 0;
    static std::vector<std::string> Offered(CConvertToMixVarsDlg& d)
    {
        std::vector<std::string> v;
        for (int i = 0; i < d.VarCombo().GetCount(); ++i)
            v.push_back(d.VarCombo().GetText(i).substr(0, d.VarCombo().GetText(i).find('|')));
        return v;
    }
};

TEST_F(MixVarsDlg, OffersOnlySetsOfConvertibleVariablesAndShowsTheSumInTheUsersUnit)
{
    CConvertToMixVarsDlg d(2);
    OpenDlg(d, 0, 1.0f);
    EXPECT_EQ(Offered(d), (std::vector<std::string>{"Front"}));
    EXPECT_EQ(d.GetText(IDC_MIX_SUM), "100.00");
    EXPECT_TRUE(d.Control(IDC_MIX_PERCENT)->bVisible);
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_FLOAT_EQ(d.m_fMixSum, 1.0f);
    EXPECT_EQ(d.sVarSetName, "Front");
    EXPECT_EQ(table->GetDefXVarSet(), nFront);

    CConvertToMixVarsDlg f;
    OpenDlg(f, 1, 0.25f, "1-4");
    EXPECT_EQ(Offered(f), (std::vector<std::string>{"All Variables", "Back", "Front"}));
    EXPECT_EQ(f.GetText(IDC_MIX_SUM), "0.25");
    EXPECT_FALSE(f.Control(IDC_MIX_PERCENT)->bVisible);
}

TEST_F(MixVarsDlg, TheSumIsCheckedOnLeavingTheFieldAndAtOk)
{
    struct SCase {
        int32_t nUnit;
        const char* sTyped;
        const char* sMessage; // null: accepted
        float fResult;
        long nSelFrom, nSelTo;
    };
    const SCase cases[] = {
        {0, "150", "The MixSum value must be between 0.00 and 100.00", 0, 0, -1},
        {0, "0", "The MixSum value must be between 0.00 and 100.00", 0, 0, -1},
        {0, "50", nullptr, 0.5f, 0, 0},
        {1, "1.5", "The MixSum value must be between 0.00 and 1.00", 0, 0, -1},
        {1, "1", nullptr, 1.0f, 0, 0},
        {1, "0.3x", "Please enter a valid floating point number for the MixSum", 0, 3, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sTyped);
        hooks.boxes.clear();
        CConvertToMixVarsDlg d;
        OpenDlg(d, c.nUnit, 0.5f, "1-4");
        d.OnTextChanged(IDC_MIX_SUM, c.sTyped);
        EXPECT_EQ(d.OnLeaveField(IDC_MIX_SUM), c.sMessage == nullptr);
        EXPECT_EQ(LastBox(), c.sMessage ? c.sMessage : "");
        if (c.sMessage) {
            EXPECT_EQ(d.GetFocusRequest(), IDC_MIX_SUM);
            EXPECT_EQ(d.GetFocusSelFrom(), c.nSelFrom);
            EXPECT_EQ(d.GetFocusSelTo(), c.nSelTo);
            EXPECT_FALSE(d.OnOK(true));
            continue;
        }
        ASSERT_TRUE(d.OnOK(true));
        EXPECT_FLOAT_EQ(d.m_fMixSum, c.fResult);
    }
}

TEST_F(MixVarsDlg, WithoutAnOfferOkAsksForASetAndDefineKeepsTheSelection)
{
    CConvertToMixVarsDlg none;
    OpenDlg(none, 0, 1.0f, "");
    EXPECT_TRUE(Offered(none).empty());
    EXPECT_FALSE(none.OnOK(true));
    EXPECT_EQ(LastBox(), "Please select or define a set");

    SetSetEditorRunner([](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        auto p = std::make_unique<CSet>("2-3");
        p->SetSetType(SET_ANYVARS);
        p->SetSetName("Middle");
        r.pScope->GetVarSets().push_back(std::move(p));
        a.bSetsChanged = true;
        a.sChosenSetName = "Back";
        return true;
    });
    CConvertToMixVarsDlg d;
    OpenDlg(d, 0, 1.0f);
    d.OnDefine(IDC_EDLG_DEFINE_VARSET);
    EXPECT_EQ(Offered(d), (std::vector<std::string>{"Front", "Middle"}));
    EXPECT_EQ(d.VarCombo().GetSelectedSetName(), "Front");
    // A focus that did not arrive at OK stops it silently.
    EXPECT_FALSE(d.OnOK(false));
}

} // namespace
} // namespace editdlgs_test
