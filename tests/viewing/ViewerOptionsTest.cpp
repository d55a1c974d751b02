// The Options sheet's General page through its model: groups and templates per plot type, the
// fall-back of level-indication layouts, the layout rules, name parts, and OK with the defaults.

#include "viewing/ViewerOptions.h"
#include "plotting/Layout.h"
#include "store/ViewerDefs.h"

#include <gtest/gtest.h>

TEST(GeneralOptions, GroupsAndTemplateFollowThePlotType)
{
    struct Row {
        int32_t nType, nId;
        bool bLayout, bLabels, bMarkers;
    };
    for (const Row& r :
         {Row{PT_1V, 12012, true, true, false}, Row{PT_2V, 12013, false, false, true},
          Row{PT_3V, 12014, false, false, true}, Row{PT_HIS, 12015, false, false, false},
          Row{PT_MAT, 12016, true, true, false}, Row{PT_CND, 12017, false, false, true},
          Row{PT_PWD, 12018, false, true, false}, Row{PT_BOX, 12020, false, true, false},
          Row{PT_CONTOUR_CUBE, 12021, false, true, false}, Row{PT_TABLE, 12022, false, false, false},
          Row{PT_DESIGN, 0, false, false, false}, Row{PT_NUM_ANOVA, 0, false, false, false}}) {
        CGeneralOptionsModel m(r.nType);
        EXPECT_EQ(CGeneralOptionsModel::GetID(r.nType), r.nId) << r.nType;
        EXPECT_EQ(m.HasPlotLayout(), r.bLayout) << r.nType;
        EXPECT_EQ(m.HasLabels(), r.bLabels) << r.nType;
        EXPECT_EQ(m.HasMarkers(), r.bMarkers) << r.nType;
        EXPECT_EQ(m.LayoutRadios().size(), r.bLayout ? 7u : 0u);
    }
    // The templates' own disabled controls.
    CGeneralOptionsModel hist(PT_HIS);
    EXPECT_FALSE(hist.IsEnabled(IDC_OPT_EQUAL_SCALE));
    EXPECT_TRUE(hist.IsEnabled(IDC_OPT_GRID));
    CGeneralOptionsModel mat(PT_MAT);
    EXPECT_FALSE(mat.IsEnabled(IDC_OPT_CURVE));
    EXPECT_TRUE(mat.IsEnabled(IDC_OPT_MAP));
}

TEST(GeneralOptions, LevelIndicationNeedsDesignedSamples)
{
    struct Row {
        int32_t nType;
        bool bSamples, bDesign;
        int32_t nMarkerAfter;
    };
    for (const Row& r : {Row{PT_2V, true, false, 1}, Row{PT_3V, true, false, 2}, Row{PT_2V, false, true, 1},
                         Row{PT_2V, true, true, 4}}) {
        CSubOpt o;
        o.Set_nMarkerLayout(4);
        CGeneralOptionsModel m(r.nType);
        m.Initialize(o, r.bSamples, r.bDesign, true, false, 0);
        EXPECT_EQ(o.Get_nMarkerLayout(), r.nMarkerAfter) << r.nType << r.bSamples << r.bDesign;
        EXPECT_EQ(m.IsEnabled(IDC_OPT_MARKER_NAME + 3), r.bSamples && r.bDesign);
    }
    CSubOpt o;
    o.Set_nLabelLayout(LL_LEVEL_IND);
    CGeneralOptionsModel m(PT_1V);
    m.Initialize(o, false, false, false, false, 0);
    EXPECT_EQ(o.Get_nLabelLayout(), LL_NAME);
    EXPECT_EQ(m.LabelIndex(), 0);
}

TEST(GeneralOptions, LayoutRulesAndWriteBack)
{
    CSubOpt o;
    o.Set_nPlotLayout(PL_1V_CURVE);
    o.Set_bCurveID(true);
    o.Set_bGrid(true);
    o.Set_nLabelLayout(LL_NAME);
    o.Set_nOrientation(11);
    CGeneralOptionsModel m(PT_1V);
    m.Initialize(o, true, false, false, false, 0);
    EXPECT_EQ(m.LayoutIndex(), 0);
    EXPECT_TRUE(m.IsChecked(IDC_OPT_CURVE_ID));
    EXPECT_EQ(m.OrientationIndex(), 1);
    EXPECT_FALSE(m.LayoutAllowsGrouping());
    // Bars take Curve ID away; only Symbols allows grouping without bar grouping.
    m.SetLayoutIndex(1);
    EXPECT_FALSE(m.IsChecked(IDC_OPT_CURVE_ID));
    EXPECT_FALSE(m.IsEnabled(IDC_OPT_CURVE_ID));
    EXPECT_FALSE(m.LayoutAllowsGrouping());
    m.SetLayoutIndex(3);
    EXPECT_TRUE(m.LayoutAllowsGrouping());
    // A layout the template refuses is not taken.
    m.SetLayoutIndex(6);
    EXPECT_EQ(m.LayoutIndex(), 3);
    // Number turns orientation off: it then reads Horizontal, and is not written.
    m.SetLabelIndex(1);
    EXPECT_EQ(m.OrientationIndex(), 0);
    m.GetOptions(o);
    EXPECT_EQ(o.Get_nPlotLayout(), PL_1V_SYMBOLS);
    EXPECT_EQ(o.Get_nLabelLayout(), 3);
    EXPECT_EQ(o.Get_nOrientation(), 11);
    EXPECT_FALSE(o.Get_bCurveID());
    EXPECT_TRUE(o.Get_bGrid());

    // A matrix plot's Bars write the matrix layout; Map clears the grid.
    CSubOpt mo;
    mo.Set_nPlotLayout(PL_MAT_BARS);
    mo.Set_bGrid(true);
    CGeneralOptionsModel mat(PT_MAT);
    mat.Initialize(mo, false, false, false, false, 0);
    EXPECT_EQ(mat.LayoutIndex(), 1);
    mat.GetOptions(mo);
    EXPECT_EQ(mo.Get_nPlotLayout(), PL_MAT_BARS);
    mat.SetLayoutIndex(6);
    EXPECT_FALSE(mat.IsChecked(IDC_OPT_GRID));
    mat.GetOptions(mo);
    EXPECT_EQ(mo.Get_nPlotLayout(), PL_MAT_MAP);
}

TEST(GeneralOptions, NamePartsSelectRangesOrToggleWithShift)
{
    CSubOpt o;
    o.Set_nMarkerLayout(1);
    CNameDisplay d;
    d.bPos[2] = true;
    d.nLength = 1;
    o.Set_MarkerName(d);
    CGeneralOptionsModel m(PT_2V);
    m.Initialize(o, true, false, true, false, 0);
    // Part 7 after part 3 (indexes 6 and 2) selects 3 to 7.
    m.ClickNamePart(6, false);
    for (size_t n = 0; n < 15; ++n)
        EXPECT_EQ(m.NameParts()[n], n >= 2 && n <= 6) << n;
    m.ClickNamePart(4, true);
    EXPECT_FALSE(m.NameParts()[4]);
    // Shift on the only ticked part leaves it ticked.
    m.ClickNamePart(9, false);
    m.ClickNamePart(9, false);
    m.ClickNamePart(9, true);
    EXPECT_TRUE(m.NameParts()[9]);
    m.GetOptions(o);
    EXPECT_EQ(o.Get_MarkerName().nLength, 1);
    EXPECT_TRUE(o.Get_MarkerName().bPos[9]);
    // Number disables the name parts.
    m.SetMarkerIndex(1);
    EXPECT_FALSE(m.IsEnabled(IDC_OPT_NAME_PART));
    // A 2-D scatter without a connection line allowed shows it off and disabled.
    CSubOpt c;
    c.Set_bConnectionLine(true);
    CGeneralOptionsModel s(PT_2V);
    s.Initialize(c, false, false, false, false, 0);
    EXPECT_FALSE(s.IsEnabled(IDC_OPT_CONNECTION_LINE));
    s.GetOptions(c);
    EXPECT_FALSE(c.Get_bConnectionLine());
}

TEST(GeneralOptions, OkWritesTheDefaultsAndTellsALayoutChange)
{
    CViewerDefs defs;
    CSubOpt o;
    defs.GetDefaultOptions(o, PT_1V, true, true);
    const int32_t nBefore = o.Get_nPlotLayout();
    o.Set_nSGMarkerLayout(2);
    CGeneralOptionsModel m(PT_1V);
    m.Initialize(o, false, false, false, false, 0);
    m.SetCheck(IDC_OPT_PLOT_HEADER, !o.Get_bPlotHeader());
    m.SetLayoutIndex(nBefore == PL_1V_BARS ? 0 : 1);
    const bool bHeader = !o.Get_bPlotHeader();
    EXPECT_TRUE(ApplyViewerOptions(m, o, nBefore, &defs));
    EXPECT_EQ(defs.GetOptions(PT_1V).Get_bPlotHeader(), bHeader);
    EXPECT_EQ(defs.GetOptions(PT_1V).Get_nPlotLayout(), o.Get_nPlotLayout());
    EXPECT_EQ(o.Get_nSGMarkerLayout(), o.Get_nMarkerLayout());
    // Unchanged options still write the defaults, without a layout change.
    CGeneralOptionsModel again(PT_1V);
    again.Initialize(o, false, false, false, false, 0);
    EXPECT_FALSE(ApplyViewerOptions(again, o, o.Get_nPlotLayout(), &defs));
}
