// The lab report on a recording canvas with fixed metrics: the font cache, the summary and
// group headings, the notes, the pagination into bands and column chunks, the cells in run
// order, reference rows, and the refusal of a damaged table.

#include "labreport/LabReport.h"
#include "base/Exceptions.h"
#include "datatable/RawDesignData.h"
#include "design/BaseDesign.h"
#include "design/DesignDlgs.h"
#include "store/FIB.h"
#include "support/Fifo.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tests/design/RecordFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

/// A canvas whose fonts are |height| high and |height| / 2 wide per character; texts can be
/// given widths of their own. Records fonts, selections and drawn texts.
class CRecordingCanvas : public ILabCanvas {
public:
    explicit CRecordingCanvas(int32_t nDpi = 72) : m_nDpi(nDpi) {}
    struct SText {
        std::string s;
        int32_t x, y;
        SLabRect clip;
        bool bCenter;
    };
    int32_t LogPixelsY() const override { return m_nDpi; }
    int32_t CreateFont(const std::string& sFace, int32_t nHeight) override
    {
        created.push_back({sFace, nHeight});
        return int32_t(created.size()) - 1;
    }
    void DeleteFont(int32_t n) override { deleted.push_back(n); }
    int32_t SelectFont(int32_t n) override
    {
        selections.push_back(n);
        const int32_t old = m_nFont;
        m_nFont = n;
        return old;
    }
    SLabSize TextExtent(const std::string& s) override
    {
        const int32_t h = m_nFont >= 0 ? std::abs(created[size_t(m_nFont)].second) : 8;
        auto it = widths.find(s);
        return {it != widths.end() ? it->second : int32_t(s.size()) * (h / 2), h};
    }
    void DrawClippedText(int32_t x, int32_t y, const SLabRect& clip, const std::string& s,
                         bool bCenter) override
    {
        texts.push_back({s, x, y, clip, bCenter});
    }
    void DrawLine(int32_t, int32_t, int32_t, int32_t) override { ++lines; }
    void DrawRectangle(const SLabRect&, int32_t, bool) override { ++rects; }

    std::vector<std::pair<std::string, int32_t>> created;
    std::vector<int32_t> deleted, selections;
    std::map<std::string, int32_t> widths;
    std::vector<SText> texts;
    int lines = 0, rects = 0;
    int32_t m_nFont = -1;

private:
    int32_t m_nDpi;
};

TEST(LabReportFonts, MadeOnceMeasuredOnceAndGivenBack)
{
    test::ScriptedHooks hooks;
    for (auto [dpi, height] : {std::pair{600, -83}, std::pair{96, -13}}) {
        CRecordingCanvas c(dpi);
        CFontSupport f;
        f.SetDC(&c);
        ASSERT_TRUE(f.SelectFont("Arial", 10));
        ASSERT_EQ(c.created.size(), 1u);
        EXPECT_EQ(c.created[0].second, height);
        EXPECT_EQ(f.GetCurTextHeight(), -height);
        EXPECT_EQ(f.GetCurCharWidth(), -height / 2);
    }
    CRecordingCanvas c;
    CFontSupport f;
    f.SetDC(&c);
    f.SelectFont("Arial", 10);
    const size_t nSel = c.selections.size();
    f.SelectFont("Arial", 10);
    EXPECT_EQ(c.selections.size(), nSel); // nothing selected again
    f.SelectFont("Arial", 12);
    f.SelectFont("Arial", 10);
    EXPECT_EQ(c.created.size(), 2u);
    f.SelectFont("arial", 10);
    EXPECT_EQ(c.created.size(), 3u);
    EXPECT_EQ(f.GetNumFonts(), 3);
    f.SetDC(&c); // the same context keeps everything
    EXPECT_EQ(f.GetNumFonts(), 3);
    CRecordingCanvas other;
    f.SetDC(&other);
    EXPECT_EQ(c.m_nFont, -1); // the old context has its own font back
    EXPECT_EQ(c.deleted.size(), 3u);
    EXPECT_EQ(f.GetNumFonts(), 0);
    f.SelectFont("Arial", 10);
    EXPECT_EQ(other.created.size(), 1u);
    f.Reset();
    EXPECT_EQ(other.m_nFont, -1);
}

/// A design of the type over n two-level variables with responses Y, Y2, ...; the record keeps
/// the settings so that the caller can change them first.
std::unique_ptr<CBaseDesign> MakeDesign(int32_t nType, int n, int nResponses, int nCube, int nCentre,
                                        std::vector<CDesRefPoint> refs = {})
{
    CDesignDlgs r;
    rec_test::FillTwoLevel(r, nType, n);
    for (int i = 2; i <= nResponses; ++i)
        r.m_NonDesVarArray.push_back(rec_test::Response("Y" + std::to_string(i)));
    r.m_nNumCubeSamples = nCube;
    r.m_bDefaultCenter = false;
    r.m_nNumCenterNew = nCentre;
    r.m_RefPointArray = std::move(refs);
    EXPECT_TRUE(r.CreateNewDesign(true));
    return r.TakeNewDesign();
}

TEST(LabReportBlocks, SummaryLineTitlesAndNotes)
{
    test::ScriptedHooks hooks;
    CRecordingCanvas c;
    CFontSupport f;
    f.SetDC(&c);
    auto frac = MakeDesign(IDCD_FRACTFACT, 5, 1, 16, 3);
    ASSERT_TRUE(frac);
    frac->SetResolution(4);
    CLabRepHeading h;
    h.Initialize(frac.get(), &c, &f);
    EXPECT_EQ(h.DesignLine(), "2(IV 5-1) Fractional Factorial Design with 3 center samples");
    auto full = MakeDesign(IDCD_FULLFACT, 3, 1, 8, 1);
    full->SetResolution(4);
    CLabRepHeading hf;
    hf.Initialize(full.get(), &c, &f);
    EXPECT_EQ(hf.DesignLine(), "Full Factorial Design with 1 center samples");

    // The group title that fits 200 units; the shortest one when none does.
    c.widths = {{"Design Variables", 260}, {"Design Vars", 180}};
    CLabRepGroupHeading t(true);
    t.Initialize(full.get(), &c, &f);
    f.SelectFont("Arial", 14);
    const int32_t avg = f.GetCurCharWidth();
    t.SetPageObjRange(0, 1, 1, 1, 1);
    t.SetPageRect(0, 0, 0, 200 + 2 * avg, 40);
    c.texts.clear();
    t.DrawOnPage(0, {0, 0, 1000, 1000});
    ASSERT_FALSE(c.texts.empty());
    EXPECT_EQ(c.texts[0].s, "Design Vars");
    c.widths = {{"Design Variables", 900}, {"Design Vars", 900}, {"Des Vars", 900}, {"D-Vars", 900}};
    c.texts.clear();
    t.DrawOnPage(0, {0, 0, 1000, 1000});
    EXPECT_EQ(c.texts[0].s, "D-Vars");
    // Not on a page: nothing drawn, even under the clip rectangle; a page beyond those held
    // is not recorded.
    c.texts.clear();
    t.SetPageObjRange(1, 0, 0, 0, 0);
    t.DrawOnPage(1, {0, 0, 1000, 1000});
    EXPECT_TRUE(c.texts.empty());
    t.SetPageRect(5, 1, 2, 3, 4);
    EXPECT_EQ(t.GetPageRect(5), SLabRect{});

    // Notes: a file loses its blank lines, the table's own notes keep them.
    test::TempDir dir;
    const std::string path = dir.File("d.02D");
    full->SaveToFile(path);
    test::WriteFileBytes(CFIB::GetNotesFileName(path), "first\r\n\r\nsecond\n\nthird");
    CLabRepNotes fileNotes;
    fileNotes.InitializeNotes(full.get(), &c, path, &f);
    EXPECT_EQ(fileNotes.Lines(), (std::vector<std::string>{"first", "second", "third"}));
    full->GetNotes() = {"one\r\n", "\n", "two"};
    CLabRepNotes memNotes;
    memNotes.InitializeNotes(full.get(), &c, "", &f);
    EXPECT_EQ(memNotes.Lines(), (std::vector<std::string>{"one", "", "two"}));
    EXPECT_EQ(memNotes.GetNumYObjects(), 3);
}

// The notes of the report's table used to be read through whatever had their name: a named pipe
// held the program for ever, a link of another user was followed. Neither gives notes now.
TEST(LabReportBlocks, NotesThatAreNoFileOfTheUsersAreLeftOut)
{
    test::ScriptedHooks hooks;
    CRecordingCanvas c;
    CFontSupport f;
    f.SetDC(&c);
    auto full = MakeDesign(IDCD_FULLFACT, 3, 1, 8, 1);
    ASSERT_TRUE(full);
    test::TempDir dir, theirs;
    const std::string piped = dir.File("piped.02D"), linked = dir.File("linked.02D");
    full->SaveToFile(piped);
    full->SaveToFile(linked);
    // In place of the notes the saves wrote.
    std::filesystem::remove(CFIB::GetNotesFileName(piped));
    std::filesystem::remove(CFIB::GetNotesFileName(linked));
    test::WatchedFifo fifo(CFIB::GetNotesFileName(piped));
    ASSERT_TRUE(fifo.Made());
    test::WriteFileBytes(theirs.File("theirs.txt"), "their text");
    std::filesystem::create_symlink(theirs.File("theirs.txt"), CFIB::GetNotesFileName(linked));
    const bool bTheirs =
        ::geteuid() == 0 && ::lchown(CFIB::GetNotesFileName(linked).c_str(), 4242, 4242) == 0;
    for (const std::string& path : {piped, linked}) {
        if (path == linked && !bTheirs)
            continue; // a link of another user needs the right to give a file away
        SCOPED_TRACE(path);
        CLabRepNotes notes;
        notes.InitializeNotes(full.get(), &c, path, &f);
        EXPECT_EQ(notes.Lines(), std::vector<std::string>{});
        EXPECT_EQ(notes.GetNumYObjects(), 0);
    }
    EXPECT_EQ(fifo.Waited(), 0) << "the notes were read from the pipe";
    EXPECT_TRUE(hooks.boxes.empty());
}

/// The texts drawn inside a rectangle, in drawing order.
std::vector<CRecordingCanvas::SText> Inside(const CRecordingCanvas& c, const SLabRect& r)
{
    std::vector<CRecordingCanvas::SText> out;
    for (const auto& t : c.texts)
        if (t.clip.left >= r.left && t.clip.right <= r.right + 1 && t.clip.top >= r.top &&
            t.clip.bottom <= r.bottom + 1)
            out.push_back(t);
    return out;
}

TEST(LabReportPages, BandsChunksRunOrderAndReferenceRows)
{
    test::ScriptedHooks hooks;
    // 32 cube and 2 centre runs of five variables, three responses, one reference of 2.
    auto d = MakeDesign(IDCD_FULLFACT, 5, 3, 32, 2, {CDesRefPoint("Reference", 2)});
    ASSERT_TRUE(d);
    ASSERT_EQ(LabReportExperiments(*d), 36);
    CRecordingCanvas c;
    CLabReport rep;
    rep.Initialize(d.get(), d->GetFileTypeCode());
    // Measure on a large page first to find the widths.
    ASSERT_TRUE(rep.InitPages(c, {0, 0, 100000, 100000}));
    EXPECT_EQ(rep.GetGap(), 7);
    EXPECT_EQ(rep.GetLastPage(), 0);
    const int32_t wE = 3 * 5 + 2 * 5;
    int32_t wD = 0, wN12 = 0, wN123 = 0;
    {
        CLabReport probe;
        probe.Initialize(d.get(), d->GetFileTypeCode());
        probe.InitPages(c, {0, 0, 100000, 100000});
        CFontSupport pf;
        pf.SetDC(&c);
        probe.m_DesVars.InitializeData(d.get(), &c, true, &probe.m_DesWidths, &pf);
        probe.m_DesHeading.Initialize(d.get(), &c, &pf);
        probe.m_DesVars.m_nMinXSize = probe.m_DesHeading.GetMinXSize(1, 1);
        probe.m_NonDesVars.InitializeData(d.get(), &c, false, &probe.m_NonDesWidths, &pf);
        probe.m_NonDesHeading.Initialize(d.get(), &c, &pf);
        probe.m_NonDesVars.m_nMinXSize = probe.m_NonDesHeading.GetMinXSize(1, 1);
        wD = probe.m_DesVars.GetMinXSize(1, 5);
        wN12 = probe.m_NonDesVars.GetMinXSize(1, 2);
        wN123 = probe.m_NonDesVars.GetMinXSize(1, 3);
    }
    ASSERT_GT(wN123, wN12);
    // Five design columns and two responses fit beside each other, the third does not.
    const int32_t W = wE + wD + wN12 + (wN123 - wN12) / 2;
    // 12 experiment rows of 20 units in the first band: 450 - 199 = 251.
    rep.m_bShowNotes = false;
    ASSERT_TRUE(rep.InitPages(c, {100, 50, 100 + W, 50 + 450}));
    // Band 1: 1-12 on pages 0 (design and Y, Y2) and 1 (Y3); band 2: 13-30; band 3: 31-36.
    EXPECT_EQ(rep.GetLastPage(), 5);
    EXPECT_EQ(rep.m_ExpNum.GetFirstYObject(0), 1);
    EXPECT_EQ(rep.m_ExpNum.GetLastYObject(0), 12);
    EXPECT_EQ(rep.m_ExpNum.GetFirstYObject(2), 13);
    EXPECT_EQ(rep.m_ExpNum.GetLastYObject(2), 30);
    EXPECT_EQ(rep.m_DesVars.GetFirstXObject(0), 1);
    EXPECT_EQ(rep.m_DesVars.GetLastXObject(0), 5);
    EXPECT_EQ(rep.m_NonDesVars.GetFirstXObject(0), 1);
    EXPECT_EQ(rep.m_NonDesVars.GetLastXObject(0), 2);
    EXPECT_EQ(rep.m_NonDesVars.GetPageRect(0).left, rep.m_DesVars.GetPageRect(0).right);
    // The third response on a page of its own, with the summary, numbers and comments.
    EXPECT_EQ(rep.m_DesVars.GetFirstXObject(1), 0);
    EXPECT_EQ(rep.m_NonDesVars.GetFirstXObject(1), 3);
    EXPECT_EQ(rep.m_NonDesVars.GetPageRect(1).left, 100 + wE);
    EXPECT_EQ(rep.m_Heading.GetFirstXObject(1), 1);
    EXPECT_EQ(rep.m_ExpNum.GetFirstYObject(1), 1);
    EXPECT_EQ(rep.m_Comments.GetFirstXObject(1), 1);
    EXPECT_EQ(rep.m_Comments.GetPageRect(1).bottom, 500);
    // Later bands have no summary box.
    EXPECT_EQ(rep.m_Heading.GetFirstXObject(2), 0);
    EXPECT_EQ(rep.m_DesNames.GetPageRect(2).top, 50);

    // Page 0: experiment 1 is the first table row of the run order.
    c.texts.clear();
    rep.DrawPage(0, c, {0, 0, 100000, 100000});
    const SLabRect rv = rep.m_DesVars.GetPageRect(0);
    const std::vector<int32_t>& seq = d->GetSamViewSequence();
    std::vector<std::string> row1;
    for (const auto& t : Inside(c, {rv.left, rv.top, rv.right, rv.top + 20}))
        row1.push_back(t.s);
    std::vector<std::string> want;
    if (d->GetSamProps(seq[0])->GetSampleType() == 2)
        want.push_back(rep.m_DesVars.GetCellText(1, seq[0]));
    else
        for (int v = 1; v <= 5; ++v)
            want.push_back(rep.m_DesVars.GetCellText(v, seq[0]));
    EXPECT_EQ(row1, want);
    const SLabRect rn = rep.m_ExpNum.GetPageRect(0);
    std::vector<std::string> numbers;
    for (const auto& t : Inside(c, rn))
        numbers.push_back(t.s);
    ASSERT_EQ(numbers.size(), 12u);
    EXPECT_EQ(numbers.front(), "1");
    EXPECT_EQ(numbers.back(), "12");

    // A reference row shows its name once across the design columns of its page.
    int32_t nRefRow = 0;
    for (size_t k = 0; k < seq.size() && !nRefRow; ++k)
        if (d->GetSamProps(seq[k])->GetSampleType() == 2)
            nRefRow = int32_t(k) + 1;
    ASSERT_GT(nRefRow, 0);
    int32_t nPage = 0;
    for (int32_t p = 0; p <= rep.GetLastPage(); ++p)
        if (rep.m_DesVars.GetFirstXObject(p) && rep.m_DesVars.GetFirstYObject(p) <= nRefRow &&
            rep.m_DesVars.GetLastYObject(p) >= nRefRow)
            nPage = p;
    c.texts.clear();
    rep.DrawPage(nPage, c, {0, 0, 100000, 100000});
    const SLabRect rr = rep.m_DesVars.GetPageRect(nPage);
    const int32_t y = rr.top + (nRefRow - rep.m_DesVars.GetFirstYObject(nPage)) * 20;
    std::vector<CRecordingCanvas::SText> ref = Inside(c, {rr.left, y, rr.right, y + 20});
    ASSERT_EQ(ref.size(), 1u);
    EXPECT_EQ(ref[0].s, rep.m_DesVars.GetCellText(1, seq[size_t(nRefRow - 1)]));
    EXPECT_EQ(ref[0].s.rfind("Reference-", 0), 0u) << ref[0].s;
    EXPECT_EQ(ref[0].clip.left, rr.left + 5);
    EXPECT_EQ(ref[0].clip.right, rr.right - 5);

    // Page steps.
    EXPECT_FALSE(rep.GoToPage(-2));
    EXPECT_TRUE(rep.GoToPage(-1));
    EXPECT_EQ(rep.GetCurPage(), 1);
    EXPECT_TRUE(rep.GoToPage(5));
    EXPECT_FALSE(rep.GoToPage(-1));
    EXPECT_FALSE(rep.GoToPage(6));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(LabReportPages, ATinyPageStillMovesOnAndADamagedTableIsRefused)
{
    test::ScriptedHooks hooks;
    auto d = MakeDesign(IDCD_FULLFACT, 3, 1, 8, 2);
    ASSERT_TRUE(d);
    CRecordingCanvas c;
    CLabReport rep;
    rep.Initialize(d.get(), d->GetFileTypeCode());
    // Too small for a row or a column: one of each per page, clipped.
    ASSERT_TRUE(rep.InitPages(c, {0, 0, 10, 10}));
    EXPECT_EQ(rep.m_ExpNum.GetFirstYObject(0), 1);
    EXPECT_EQ(rep.m_ExpNum.GetLastYObject(0), 1);
    EXPECT_EQ(rep.m_DesVars.GetFirstXObject(0), 1);
    EXPECT_EQ(rep.m_DesVars.GetLastXObject(0), 1);
    // 10 experiments x (3 design + 1 response columns).
    EXPECT_EQ(rep.GetLastPage(), 10 * 4 - 1);

    struct Case {
        const char* what;
        std::function<void(CRawDesignData&)> damage;
    } cases[] = {
        {"run order beyond the rows", [](CRawDesignData& t) { t.GetSamViewSequence()[0] = 99; }},
        {"run order of zero", [](CRawDesignData& t) { t.GetSamViewSequence()[3] = 0; }},
        {"run order too short", [](CRawDesignData& t) { t.GetSamViewSequence().resize(4); }},
    };
    for (const Case& k : cases) {
        auto bad = MakeDesign(IDCD_FULLFACT, 3, 1, 8, 2);
        k.damage(*bad);
        CLabReport r2;
        EXPECT_THROW(r2.Initialize(bad.get(), bad->GetFileTypeCode()), CExtFileException) << k.what;
        EXPECT_FALSE(r2.IsInitialized()) << k.what;
        EXPECT_FALSE(r2.InitPages(c, {0, 0, 1000, 1000})) << k.what;
    }
}

} // namespace
