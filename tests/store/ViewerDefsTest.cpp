// Plot sub-options and the viewer defaults: initial values, repairs, archive form, and how a
// setting spreads to related plot types.

#include "store/ViewerDefs.h"
#include "base/Exceptions.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Collects the plot types whose option, read through the given getter, equals the value. Comparing
// the whole set shows both a related type that was missed and an unrelated one that was changed.
std::set<int32_t> TypesWhere(const CViewerDefs& v, bool (CSubOpt::*get)() const, bool value)
{
    std::set<int32_t> out;
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t)
        if ((v.GetOptions(t).*get)() == value)
            out.insert(t);
    return out;
}

// The same for the label layout, which is a number and so does not fit the bool getter above.
std::set<int32_t> TypesWithLabelLayout(const CViewerDefs& v, int32_t value)
{
    std::set<int32_t> out;
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t)
        if (v.GetOptions(t).Get_nLabelLayout() == value)
            out.insert(t);
    return out;
}

TEST(SubOpt, InitializeByPlotType)
{
    struct Case {
        int32_t t;
        int32_t layout;
        int32_t marker;
    } cases[] = {{PT_1V, 1, 2}, {PT_MAT, 15, 2}, {PT_2V, 15, 1}, {PT_CND, 15, 1}, {PT_3V, 15, 2}};
    for (const auto& c : cases) {
        CSubOpt o;
        o.Initialize(c.t, true);
        EXPECT_EQ(o.Get_nPlotLayout(), c.layout) << c.t;
        EXPECT_EQ(o.Get_nMarkerLayout(), c.marker) << c.t;
        EXPECT_EQ(o.Get_nSGMarkerLayout(), c.marker) << c.t;
    }
    // With false as second argument, Initialize keeps the calibration and residuals settings
    // already in the object. Both are set beforehand to show that they come through.
    CSubOpt o;
    o.Set_bCalibration(false);
    o.Set_nResiduals(2);
    o.Initialize(PT_2V, false);
    EXPECT_FALSE(o.Get_bCalibration());
    EXPECT_EQ(o.Get_nResiduals(), 2);
}

TEST(SubOpt, AssignmentLeavesTheUnstoredMembers)
{
    CSubOpt a;
    a.Initialize(PT_1V);
    a.Set_SGRange(1, 2);
    a.Set_nXVarMode(2);
    a.Set_bNumeric(true);
    CSubOpt b;
    b.Initialize(PT_MAT);
    b = a;
    EXPECT_EQ(b.Get_nPlotLayout(), 1);
    // The plot layout came over from a, but the range, the X variable mode and the numeric flag
    // still have the values b had before the assignment, not the 1, 2, 2 and true set in a.
    EXPECT_EQ(b.Get_SGRange(false), 5);
    EXPECT_EQ(b.Get_SGRange(true), 10);
    EXPECT_EQ(b.Get_nXVarMode(), 0);
    EXPECT_FALSE(b.Get_bNumeric());
}

// Values out of range are repaired and named by their fields, for the caller's one box: no box of
// its own.
TEST(SubOpt, CheckOptionsRepairsAndNamesTheFields)
{
    // The code is a sum over the failed fields: Residuals alone gives 5, and together with
    // Variance 20005, so Variance adds 20000. The names come in the order of checking, not of
    // setting: Residuals is spoiled first in that row but listed second. Valid values depend on
    // the plot type, as layout 3 passes for PT_2V while 2 fails for PT_MAT.
    struct Case {
        int32_t t;
        std::function<void(CSubOpt&)> spoil;
        int32_t code;
        std::vector<std::string> fields;
    } cases[] = {
        {PT_1V,
         [](CSubOpt& o) {
             o.Set_nOrientation(12);
             o.Set_nLabelLayout(7);
         },
         202,
         {"LabelLayout", "Orientation"}},
        {PT_2V, [](CSubOpt& o) { o.Set_nPlotLayout(3); }, 0, {}},
        {PT_1V, [](CSubOpt& o) { o.Set_nResiduals(3); }, 5, {"Residuals"}},
        {PT_1V,
         [](CSubOpt& o) {
             o.Set_nResiduals(3);
             o.Set_nVariance(0);
         },
         20005,
         {"Variance", "Residuals"}},
        {PT_MAT, [](CSubOpt& o) { o.Set_nPlotLayout(2); }, 10, {"PlotLayout"}},
        {PT_3V, [](CSubOpt& o) { o.Set_nSGMarkerLayout(9); }, 2000, {"SGMarkerLayout"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        test::ScriptedHooks hooks;
        CSubOpt o;
        o.Initialize(c.t);
        c.spoil(o);
        std::vector<std::string> fields;
        // True means that nothing had to be repaired. The call both reports and repairs, so a
        // second one on the same object, here without the optional list, must succeed.
        EXPECT_EQ(o.CheckOptions(c.t, &fields), c.code == 0);
        EXPECT_EQ(o.GetLastCheckCode(), c.code);
        EXPECT_EQ(fields, c.fields);
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_TRUE(o.CheckOptions(c.t)); // repaired
    }
}

TEST(SubOpt, ArchiveRoundTripKeepsTheStoredMembers)
{
    CSubOpt a;
    a.Initialize(PT_2V);
    a.Set_bGrid(false);
    // Chosen to be too large for the two bytes stored: 70000 - 65536 = 4464 is what comes back.
    a.Set_nNameSource(70000);
    a.Set_SGGroupVars("1,3-5");
    a.Set_SGValOfVarGroup(2, 7);
    a.Set_nDrawLineStyle(3);
    CNameDisplay d = CNameDisplay::Full();
    d.nLength = 4;
    d.bPos[2] = false;
    a.Set_LabelName(d);
    plat::CMemFile f;
    {
        plat::CArchive ar(&f, plat::CArchive::store);
        a.Serialize(ar);
        ar.Close();
    }
    f.SeekToBegin();
    CSubOpt b;
    {
        plat::CArchive ar(&f, plat::CArchive::load);
        b.Serialize(ar);
    }
    EXPECT_FALSE(b.Get_bGrid());
    EXPECT_EQ(b.Get_nNameSource(), 4464); // the low 16 bits
    EXPECT_EQ(b.Get_SGGroupVars(), "1,3-5");
    EXPECT_EQ(b.Get_SGValOfVarGroupNumber(), 7);
    EXPECT_EQ(b.Get_nDrawLineStyle(), 3);
    EXPECT_EQ(b.Get_LabelName(), d);
    EXPECT_EQ(b.Get_nMarkerLayout(), 1);
    // 33 values of 4 bytes, 2 name displays of 64, the 2-byte source, the text (1 + 5).
    EXPECT_EQ(f.GetLength(), 4u * 33 + 2 * 64 + 2 + 6);
}

TEST(ViewerDefs, FreshLayouts)
{
    // The defaults are in place straight after construction, with no separate call to initialize
    // them.
    CViewerDefs v;
    EXPECT_EQ(v.GetDefaultLayout(PT_1V), 1);
    EXPECT_EQ(v.GetDefaultLayout(PT_MAT), 15);
}

TEST(ViewerDefs, GridSpreadsThroughItsGroup)
{
    // Each case starts from new defaults, because changes to one object would add up and blur
    // which types a single call reached.
    CViewerDefs v;
    v.Set_bGrid(false, PT_2V);
    EXPECT_EQ(TypesWhere(v, &CSubOpt::Get_bGrid, false), (std::set<int32_t>{0, 1, 3, 5, 6, 7, 8, 11}));
    CViewerDefs w;
    // For this type the setter changes nothing, not even the type itself.
    w.Set_bGrid(false, PT_NUM_ANOVA);
    EXPECT_TRUE(TypesWhere(w, &CSubOpt::Get_bGrid, false).empty());
    CViewerDefs x;
    // Spreading is not symmetric: 19 also sets 20 and 21, but 20 sets only itself and 21 and
    // leaves 19 alone.
    x.Set_bGrid(false, 19);
    EXPECT_EQ(TypesWhere(x, &CSubOpt::Get_bGrid, false), (std::set<int32_t>{19, 20, 21}));
    CViewerDefs y;
    y.Set_bGrid(false, 20);
    EXPECT_EQ(TypesWhere(y, &CSubOpt::Get_bGrid, false), (std::set<int32_t>{20, 21}));
}

TEST(ViewerDefs, LabelLayoutSkipsPlotsThatCannotShowIt)
{
    // The types reached depend on the value as well as on the starting type. From PT_1V, layout 6
    // gets to two types and layout 4 to five, with only type 10 in both sets.
    CViewerDefs v;
    v.Set_nLabelLayout(6, PT_1V);
    EXPECT_EQ(TypesWithLabelLayout(v, 6), (std::set<int32_t>{4, 10}));
    CViewerDefs w;
    w.Set_nLabelLayout(4, PT_1V);
    EXPECT_EQ(TypesWithLabelLayout(w, 4), (std::set<int32_t>{0, 6, 7, 8, 10}));
}

TEST(ViewerDefs, SampleGroupingFlags)
{
    CViewerDefs v;
    v.Set_bSGEnable(true, PT_1V);
    v.Set_bSGEnable(true, PT_HIS); // a type outside the group turns its own five off
    EXPECT_EQ(TypesWhere(v, &CSubOpt::Get_bSGEnable, true), (std::set<int32_t>{0, 1, 2, 5, 7, 8, 11}));

    CViewerDefs w;
    w.Set_bSGSepWithColor(true, PT_1V);
    EXPECT_EQ(TypesWhere(w, &CSubOpt::Get_bSGSepWithColor, true), (std::set<int32_t>{0, 7, 8, 11}));
    // Turning the flag off from PT_1V has no effect on the types that have it on, so the set stays
    // as it was.
    w.Set_bSGSepWithColor(false, PT_1V);
    EXPECT_EQ(TypesWhere(w, &CSubOpt::Get_bSGSepWithColor, true), (std::set<int32_t>{0, 7, 8, 11}));
    // From PT_2V the flag reaches further and adds types 1, 2 and 5 to the four already on.
    w.Set_bSGSepWithColor(true, PT_2V);
    EXPECT_EQ(TypesWhere(w, &CSubOpt::Get_bSGSepWithColor, true), (std::set<int32_t>{0, 1, 2, 5, 7, 8, 11}));
}

TEST(ViewerDefs, CheckedSettersReportInvalidTypesAndChangeNothing)
{
    test::ScriptedHooks hooks;
    CViewerDefs v;
    // An invalid type is reported under the method's name and then thrown. Setters differ in this:
    // Set_bPlotHeader below ignores such a type silently.
    EXPECT_THROW(v.Set_bGrid(false, 23), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CViewerDefs::Set_bGrid"), std::string::npos);
    v.Set_bPlotHeader(false, -1); // unchecked: nothing happens
    EXPECT_TRUE(TypesWhere(v, &CSubOpt::Get_bPlotHeader, false).empty());
    // PT_2V is a valid plot type, yet this getter does not serve it and throws as well.
    EXPECT_THROW(v.GetDefaultLayout(PT_2V), CInternErrException);
    EXPECT_THROW(v.Set_nPlotLayout(7, PT_1V), CInternErrException);
}

TEST(ViewerDefs, GetDefaultOptionsKeepsTheCallersChoices)
{
    CViewerDefs v;
    v.Set_bGrid(false, PT_2V);
    CSubOpt out;
    out.Initialize(PT_2V);
    out.Set_bCalibration(false);
    out.Set_nVariance(1);
    out.Set_nSGGroupBy(4);
    out.Set_SGGroupVars("2");
    // Set opposite to the defaults, so that the false found after the call can only have come from
    // them.
    out.Set_bGrid(true);
    v.GetDefaultOptions(out, PT_2V, false, false);
    EXPECT_FALSE(out.Get_bCalibration());
    EXPECT_EQ(out.Get_nVariance(), 1);
    EXPECT_EQ(out.Get_nSGGroupBy(), 4);
    EXPECT_EQ(out.Get_SGGroupVars(), "2");
    EXPECT_FALSE(out.Get_bGrid()); // from the defaults
    // With both flags true the caller's own choices are overwritten too, and calibration returns
    // to the default.
    v.GetDefaultOptions(out, PT_2V, true, true);
    EXPECT_TRUE(out.Get_bCalibration());
}

TEST(ViewerDefs, SetDefaultOptionsSpreadsAndGroupsByOne)
{
    CViewerDefs v;
    CSubOpt s;
    s.Initialize(PT_2V);
    s.Set_bGrid(false);
    s.Set_nSGGroupBy(4);
    s.Set_nPlotLayout(3);
    // Three rules show in one call: the grid setting also reaches PT_HIS, a grouping of 4 is
    // stored as 1, and layout 3 is not taken over, so the initial 15 stays.
    v.SetDefaultOptions(s, PT_2V, false, false, true, true);
    EXPECT_FALSE(v.GetOptions(PT_HIS).Get_bGrid());
    EXPECT_EQ(v.GetOptions(PT_2V).Get_nSGGroupBy(), 1);
    EXPECT_EQ(v.GetOptions(PT_2V).Get_nPlotLayout(), 15); // layout flag off
}

TEST(ViewerDefs, ContextDirectoryRoundTrip)
{
    test::ScriptedHooks hooks;
    CDirectory dir;
    CViewerDefs v;
    // Set for one type and checked further down on another: the grid goes from PT_3V to PT_MAT,
    // the marker name from PT_2V to PT_CND. The round trip thus covers the spread values too.
    v.Set_bGrid(false, PT_3V);
    CNameDisplay d = CNameDisplay::Full();
    d.bPos[0] = false;
    d.bPos[14] = false;
    v.Set_MarkerName(d, PT_2V);
    v.SaveToContextDir(dir);
    int32_t bits = 0;
    ASSERT_TRUE(dir.GetDirItemInt("Viewer\\2DScatterPlot", "MarkerNameSubNam", bits));
    // Bit i stands for bPos[i]. Of the fifteen low bits, 0x7FFE lacks bit 0, and taking out bit 14
    // as well leaves 0x3FFE.
    EXPECT_EQ(bits, 0x7FFE & ~(1 << 14));
    CViewerDefs w;
    w.LoadFromContextDir(dir);
    EXPECT_FALSE(w.GetOptions(PT_MAT).Get_bGrid());
    EXPECT_EQ(w.GetOptions(PT_CND).Get_MarkerName(), d);
    EXPECT_TRUE(hooks.boxes.empty());

    // A value out of range is repaired and named for the caller's box, without a box of its own.
    dir.SetDirItemInt("Viewer\\LinePlot", "Orientation", 12);
    CViewerDefs x;
    std::vector<std::string> failed;
    x.LoadFromContextDir(dir, &failed);
    EXPECT_EQ(x.GetOptions(PT_1V).Get_nOrientation(), 10);
    EXPECT_EQ(failed, std::vector<std::string>{"Viewer\\LinePlot\\Orientation"});
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
