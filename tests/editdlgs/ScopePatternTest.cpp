// The scope part every transformation dialog shares: preselected sets, Define..., the stored
// defaults, the cell test by the table of flags, and the runner of each class.

#include "editdlgs/TransformDlgs.h"

#include "EditDlgsFixture.h"

using namespace editdlgs_test;

TEST_F(EditDlgs, ASampleSelectionPreselectsSelectedSamplesAnEmptyDefaultAllSamples)
{
    const int32_t nEmpty = AddSamSet("Nothing", "");
    // The default set has no members, so the dialog below opens on All Samples in its place.
    table->SetDefSamSet(nEmpty);
    {
        CSNVDlg d;
        Open(d);
        EXPECT_EQ(d.SamCombo().GetSelectedSetName(), "All Samples");
        EXPECT_EQ(d.VarCombo().GetSelectedSetName(), "All Variables");
    }
    // The empty set is still the stored default here, so Selected Samples can only come up because
    // of the selection. That is given twice: as the scope's own selection and as a listed set of
    // type SET_SELECTEDSAMS, whose name the combo then shows.
    scope->selection = CSet("2-3");
    scope->selection.SetSetType(SET_ANYSAMS);
    // The grid's selection as the editor lists it.
    auto sel = std::make_unique<CSet>("2-3");
    sel->SetSetType(SET_SELECTEDSAMS);
    sel->SetSetName("Selected Samples");
    table->GetSamSets().push_back(std::move(sel));
    CSNVDlg d;
    Open(d);
    EXPECT_EQ(d.SamCombo().GetSelectedSetName(), "Selected Samples");
}

TEST_F(EditDlgs, DefineSelectsTheNewSetAndTheOtherComboKeepsItsName)
{
    AddVarSet("Peaks", "2-4");
    AddSamSet("Firsts", "1-2");
    // Plays the set editor: it adds Middle to the scope's sets and names it as the chosen one, so
    // the dialog has to list the sets anew before it can select it.
    SetSetEditorRunner([&](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        auto p = std::make_unique<CSet>("3-5");
        p->SetSetType(SET_ANYSAMS);
        p->SetSetName("Middle");
        r.pScope->GetSamSets().push_back(std::move(p));
        a.bSetsChanged = true;
        a.sChosenSetName = "Middle";
        return true;
    });
    CSNVDlg d;
    Open(d, "Peaks");
    // The search text is the set's name closed by a bar; GetSelectedSetName gives the name without
    // the bar.
    d.SamCombo().SelectString(-1, "Firsts|");
    d.OnDefine(IDC_EDLG_DEFINE_SAMSET);
    EXPECT_EQ(d.SamCombo().GetSelectedSetName(), "Middle");
    EXPECT_EQ(d.VarCombo().GetSelectedSetName(), "Peaks");
}

TEST_F(EditDlgs, TheNextDialogPreselectsTheStoredSets)
{
    AddVarSet("Peaks", "2-4");
    AddSamSet("Firsts", "1-2");
    // Plays the user from opening to OK; the result of OnOK is handed back through RunEditDlg.
    SetEditDlgRunner<CSNVDlg>([](CSNVDlg& d) {
        d.OnInitDialog();
        d.SamCombo().SelectString(-1, "Firsts|");
        d.VarCombo().SelectString(-1, "Peaks|");
        return d.OnOK(true);
    });
    CSNVDlg first;
    // OnInitDialog runs inside the runner, so the scope must be in place before RunEditDlg is
    // called.
    first.pScopeInfo = scope.get();
    ASSERT_TRUE(RunEditDlg(first));
    EXPECT_EQ(first.sSamSetName, "Firsts");
    EXPECT_EQ(first.sVarSetName, "Peaks");
    SetEditDlgRunner<CSNVDlg>({});
    CSNVDlg none;
    EXPECT_FALSE(RunEditDlg(none)); // no runner: cancelled

    // A dialog of another class comes up with the same two sets, so the stored choice is not kept
    // per class.
    CNoiseDlg next;
    Open(next);
    EXPECT_EQ(next.SamCombo().GetSelectedSetName(), "Firsts");
    EXPECT_EQ(next.VarCombo().GetSelectedSetName(), "Peaks");
}

TEST_F(EditDlgs, EmptyCombosAreRefusedByName)
{
    CSNVDlg d;
    Open(d);
    d.SamCombo().SetCurSel(-1);
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), kEdlgNoSamSet);
    // With the sample combo filled again, only the variable combo can cause the second refusal.
    d.SamCombo().SetCurSel(0);
    d.VarCombo().SetCurSel(-1);
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), kEdlgNoVarSet);
    EXPECT_TRUE(d.sSamSetName.empty());
}

TEST_F(EditDlgs, OneMissingCellPassesNoiseFailsSGolayALockedCellFailsAll)
{
    SetMissing(2, 3);
    CNoiseDlg noise;
    Open(noise);
    EXPECT_TRUE(noise.OnOK(true));
    CSmoothSGolayDlg sg;
    Open(sg);
    EXPECT_FALSE(sg.OnOK(true));
    EXPECT_NE(LastBox().find("S.Golay smoothing can not be performed"), std::string::npos);

    MakeTable(6, 10);
    // One locked variable within All Variables is enough to fail the cell test.
    scope->lockedVars = CSet("4");
    std::vector<std::unique_ptr<CEditScopeDlg>> all;
    all.push_back(std::make_unique<CNoiseDlg>());
    all.push_back(std::make_unique<CSNVDlg>());
    all.push_back(std::make_unique<CSmoothMovAvgDlg>());
    all.push_back(std::make_unique<CNormalizeDlg>());
    all.push_back(std::make_unique<CDerivateNorrisDlg>());
    all.push_back(std::make_unique<CMedianFilterDlg>());
    for (auto& d : all) {
        // The normalize dialog shows the name of its peak variable, so it gets one name per
        // variable before it opens.
        if (auto* n = dynamic_cast<CNormalizeDlg*>(d.get()))
            n->cVarNames = test::Numbered("V", 10);
        Open(*d);
        // The classes word their refusals differently, so the boxes are counted: a refused OK must
        // show exactly one.
        const size_t nBefore = Boxes();
        EXPECT_FALSE(d->OnOK(true)) << d->GetCaption();
        EXPECT_EQ(Boxes(), nBefore + 1) << d->GetCaption();
    }
}

TEST_F(EditDlgs, TheFlagTableHoldsTheFamily)
{
    const struct {
        EEditDlgKind kind;
        bool bMissing, bLevelled, bMixture;
    } cases[] = {
        {EEditDlgKind::DerivateSGolay, false, false, false},
        {EEditDlgKind::GaussianFilter, false, false, false},
        {EEditDlgKind::Noise, true, false, false},
        {EEditDlgKind::Compute, true, false, false},
        {EEditDlgKind::MSC, true, false, false},
        {EEditDlgKind::SortSams, true, true, true},
        {EEditDlgKind::ShiftVars, true, true, true},
        {EEditDlgKind::FillMiss, true, false, false},
    };
    for (const auto& c : cases) {
        // A true flag means that such cells are accepted: Noise has bMissing set, and it passed
        // the missing cell in the test above.
        const SCellFlags f = CellTestFlags(c.kind);
        EXPECT_EQ(f.bMissing, c.bMissing) << int(c.kind);
        EXPECT_EQ(f.bLevelled, c.bLevelled) << int(c.kind);
        EXPECT_EQ(f.bMixture, c.bMixture) << int(c.kind);
        EXPECT_FALSE(f.bLocked) << int(c.kind);
    }
}

TEST_F(EditDlgs, AFieldThatIsNoNumberKeepsTheFocusAndOkStopsSilently)
{
    CSmoothMovAvgDlg d;
    Open(d);
    d.OnTextChanged(IDC_SEGMENT, "x");
    EXPECT_FALSE(d.OnLeaveField(IDC_SEGMENT));
    EXPECT_EQ(LastBox(), kEdlgNotInteger);
    EXPECT_EQ(d.GetFocusRequest(), IDC_SEGMENT);
    // The box shown on leaving the field is already in this count; OK must not add a second one.
    const size_t n = Boxes();
    EXPECT_FALSE(d.OnOK(false)); // the field kept the focus
    EXPECT_EQ(Boxes(), n);
}
