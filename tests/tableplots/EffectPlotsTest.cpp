// The computations behind the effect plots (multiple-comparison groups, level and cell means,
// reference means) and the archive form of the three plots.

#include "tableplots/EffectPlots.h"
#include "base/MissingValue.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

CFloatArray Col(const std::vector<float>& v)
{
    CFloatArray a(static_cast<int32_t>(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i)
        a(static_cast<int32_t>(i), 0) = v[i];
    return a;
}

std::vector<std::string> Texts(const std::vector<CSet>& groups)
{
    std::vector<std::string> out;
    for (const CSet& g : groups)
        out.push_back(g.GetIntervalString());
    return out;
}

std::vector<MEANLEVEL> Sorted(const std::vector<float>& means)
{
    std::vector<MEANLEVEL> m;
    for (size_t i = 0; i < means.size(); ++i)
        m.push_back({means[i], static_cast<int32_t>(i) + 1});
    SortLevelMeans(m);
    return m;
}

} // namespace

TEST(EffectComputations, MultipleComparisonGroups)
{
    struct Case {
        std::vector<float> means;
        float acceptance;
        std::vector<std::string> groups;
    };
    const Case cases[] = {
        // The run {3} ends where {2, 3} ended and is not a group.
        {{1, 2, 3, 10}, 1.5f, {"1-2", "2-3", "4"}},
        // Acceptance 0 splits all but equal means.
        {{1, 2, 2, 5}, 0.0f, {"1", "2-3", "4"}},
        // Levels are numbered in level-list order whatever the order of the means.
        {{10, 3, 1, 2}, 1.5f, {"3-4", "2,4", "1"}},
        {{}, 1.0f, {}},
        {{4}, 1.0f, {"1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(MakeMultCompGroups(Sorted(c.means), c.acceptance)), c.groups) << c.acceptance;
}

TEST(EffectComputations, EqualMeansKeepTheirLevelOrder)
{
    const std::vector<MEANLEVEL> m = Sorted({5, 2, 5, 2, 5});
    const std::vector<int32_t> order = {m[0].nLevel, m[1].nLevel, m[2].nLevel, m[3].nLevel, m[4].nLevel};
    EXPECT_EQ(order, (std::vector<int32_t>{2, 4, 1, 3, 5}));
}

TEST(EffectComputations, LevelAndCellMeans)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Levels -1 and 1 with responses 3, 5 and 8, 10; a sample between the levels is in no mean.
    const CFloatArray x = Col({-1, -1, 1, 1, 0}), y = Col({3, 5, 8, 10, 100});
    EXPECT_FLOAT_EQ(LevelMean(x, y, -1.0f, "t"), 4.0f);
    EXPECT_FLOAT_EQ(LevelMean(x, y, 1.0f, "t"), 9.0f);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // A level without samples is reported once and gives the marker, not a division by zero.
    EXPECT_TRUE(IsMiss(LevelMean(x, y, 2.0f, "LevelTag")));
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("LevelTag"), std::string::npos);

    // Two category variables: cells 1, 2, 3, 8; centre samples fall in no cell.
    const CFloatArray a = Col({0, 0, 1, 1, 0.5f, 0.5f}), b = Col({0, 1, 0, 1, 0.5f, 0.5f});
    const CFloatArray r = Col({1, 2, 3, 8, 50, 60});
    const auto cells = CellMeans(a, b, r, 0, 1, 0, 1, {"c1", "c2", "c3", "c4"});
    EXPECT_EQ(cells, (std::array<float, 4>{1, 2, 3, 8}));
    const auto empty = CellMeans(a, b, r, 0, 1, 0, 2, {"c1", "c2", "c3", "c4"});
    EXPECT_TRUE(IsMiss(empty[1]) && IsMiss(empty[3]));
    EXPECT_FLOAT_EQ(empty[0], 1.0f);
}

TEST(EffectComputations, ReferenceMeans)
{
    const std::vector<std::string> points = {"Ref A", "Ref B", "Ref C"};
    // Reference samples 1-3 belong to point 0, 4 to point 1, 5 to point 2.
    const std::vector<int32_t> of = {0, 0, 0, 1, 2};
    const CFloatArray y = Col({1, 2, 6, 7, 9});
    struct Case {
        const char* chosen;
        std::vector<std::string> names;
        std::vector<float> means;
    };
    const Case cases[] = {
        {"1-3", {"Ref A (3)"}, {3.0f}},
        {"2,4", {"Ref A", "Ref B"}, {2.0f, 7.0f}},
        // Numbers outside the reference samples are skipped.
        {"4,9,12", {"Ref B"}, {7.0f}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        std::vector<float> means;
        ReferenceMeans(points, of, y, CSet(c.chosen), names, means);
        EXPECT_EQ(names, c.names) << c.chosen;
        EXPECT_EQ(means, c.means) << c.chosen;
    }
}

namespace {

void MakeMultComp(CMultCompPlot& p)
{
    p.m_nXVar = 2;
    p.m_sXVarName = "dose";
    p.m_nNumLevels = 4;
    p.m_LevelNames = {"a", "b", "c", "d"};
    p.m_nNumObs = 5;
    p.m_nYVar = 1;
    p.m_sYVarName = "len";
    p.m_pMeans = Sorted({1, 2, 3, 10});
    p.m_nNumRefs = 1;
    p.m_RefNames = {"Ref (2)"};
    p.m_Refs.SetSize(1, 1);
    p.m_Refs(0, 0) = 12.0f;
    p.m_nSigLevel = 4;
    p.m_fPValue = 0.002f;
    p.m_fAcceptance = 1.5f;
    p.MakeGroups();
    EXPECT_EQ(p.CalculatePlot(), 0);
}

std::vector<uint8_t> Store(CPlot& p)
{
    plat::CMemFile f;
    plat::CArchive ar(&f, plat::CArchive::store);
    p.Serialize(ar);
    ar.Close();
    return f.Data();
}

void Load(CPlot& p, const std::vector<uint8_t>& bytes)
{
    plat::CMemFile f(bytes);
    plat::CArchive ar(&f, plat::CArchive::load);
    p.Serialize(ar);
}

} // namespace

TEST(EffectPlots, MultipleComparisonPointsAndRange)
{
    test::ScriptedHooks hooks;
    CMultCompPlot p;
    MakeMultComp(p);
    // Members 1, 2 | 2, 3 | 4, then the reference.
    EXPECT_EQ(p.m_nElements, 6);
    EXPECT_FLOAT_EQ(p.m_fMin[1], 1.0f);
    EXPECT_FLOAT_EQ(p.m_fMax[1], 12.0f); // the reference widens the range
    const std::vector<std::string> names = {p.GetCellName(0), p.GetCellName(1), p.GetCellName(2),
                                            p.GetCellName(3), p.GetCellName(4), p.GetCellName(5)};
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "b", "c", "d", "Ref (2)"}));
    EXPECT_FLOAT_EQ(p.GetMeanValue(4), 10.0f);
    EXPECT_TRUE(IsMiss(p.GetMeanValue(7)));
    // Its own level recalculates nothing; without a result another level has no acceptance value.
    EXPECT_EQ(p.RecalculatePlot(4), 0);
    EXPECT_EQ(p.RecalculatePlot(3), PERR_NO_ACCEPTANCE);
    EXPECT_EQ(p.m_nSigLevel, 4);
    EXPECT_EQ(p.m_GroupList.size(), 3u);
}

TEST(EffectPlots, ArchivesRoundTrip)
{
    test::ScriptedHooks hooks;
    CMultCompPlot p;
    MakeMultComp(p);
    CMultCompPlot q;
    Load(q, Store(p));
    EXPECT_EQ(q.m_LevelNames, p.m_LevelNames);
    EXPECT_EQ(q.m_RefNames, p.m_RefNames);
    EXPECT_EQ(q.m_pMeans, p.m_pMeans);
    EXPECT_EQ(Texts(q.m_GroupList), Texts(p.m_GroupList));
    EXPECT_EQ(q.m_nElements, 6);
    EXPECT_FLOAT_EQ(q.m_Refs(0, 0), 12.0f);
    EXPECT_EQ(q.m_sXVarName, "dose");
    EXPECT_FLOAT_EQ(q.m_fAcceptance, 1.5f);

    // No groups: the count 0 is stored.
    CMultCompPlot e;
    MakeMultComp(e);
    e.m_GroupList.clear();
    e.CalculatePlot();
    CMultCompPlot e2;
    Load(e2, Store(e));
    EXPECT_TRUE(e2.m_GroupList.empty());

    CMainEffPlot m;
    m.m_sLowName = "low";
    m.m_bHasCenter = true;
    m.m_fMeanCenter = 6.5f;
    m.m_nTestMethod = 4;
    CMainEffPlot m2;
    Load(m2, Store(m));
    EXPECT_EQ(m2.m_sLowName, "low");
    EXPECT_TRUE(m2.m_bHasCenter);
    EXPECT_FLOAT_EQ(m2.m_fMeanCenter, 6.5f);
    EXPECT_EQ(m2.m_nTestMethod, 4);

    CIntEffPlot i;
    i.m_sTermName = "AB";
    i.m_fCellMean = {1, 2, 3, 8};
    CIntEffPlot i2;
    Load(i2, Store(i));
    EXPECT_EQ(i2.GetTermName(), "AB");
    EXPECT_EQ(i2.m_fCellMean, i.m_fCellMean);
}

TEST(EffectPlots, DamagedArchivesAreFileErrorsAndChangeNothing)
{
    test::ScriptedHooks hooks;
    CMultCompPlot p;
    MakeMultComp(p);
    CMultCompPlot src;
    MakeMultComp(src);
    const std::vector<uint8_t> good = Store(src);
    // Offsets of the fields after the plot part: find m_nNumLevels (4) just after "dose".
    const std::string tag = "dose";
    auto it = std::search(good.begin(), good.end(), tag.begin(), tag.end());
    ASSERT_NE(it, good.end());
    const size_t nLevelsAt = size_t(it - good.begin()) + tag.size();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        auto b = good;
        const int32_t huge = 100000000;
        std::memcpy(b.data() + nLevelsAt, &huge, 4); // level count beyond the bytes left
        cases.push_back({"level count", b});
    }
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 6)});
    {
        // The group records name the set class; any other class name is refused.
        auto b = good;
        const std::string cls = "CSet";
        auto c = std::search(b.begin(), b.end(), cls.begin(), cls.end());
        ASSERT_NE(c, b.end());
        *c = 'X';
        cases.push_back({"group class", b});
    }
    for (const Case& c : cases) {
        CMultCompPlot target;
        MakeMultComp(target);
        EXPECT_THROW(Load(target, c.bytes), plat::CArchiveException) << c.what;
        EXPECT_EQ(target.m_pMeans, p.m_pMeans) << c.what;
        EXPECT_EQ(target.m_GroupList.size(), 3u) << c.what;
        EXPECT_EQ(target.m_sXVarName, "dose") << c.what;
    }
}
