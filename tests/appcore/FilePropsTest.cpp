/*
 * Checks what CFileProps shows of a stored object and which parts of it may be edited. It is built
 * over a result or a data table, with a name, a read-only flag and in most cases a target that
 * receives the changes. A test sets the permission or change flags, asks what is editable, and
 * calls UpdateProperties to see whether the target is reached. Notes text and the MixSum entry are
 * checked without a target.
 */
#include "appcore/FileProps.h"

#include "datatable/RawData.h"
#include "eventlog/PretreatEvents.h"
#include "results/Res3DPLSData.h"
#include "results/ResMLRData.h"
#include "results/ResPxxData.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>
#include <memory>

namespace test {
namespace {

/// Counts what reaches the document.
struct RecordingTarget : IFilePropsTarget {
    int calls = 0;
    bool notes = false, mixSum = false;
    void UpdateFileProps(CFileProps& p) override
    {
        // The flags are copied during the call, so they tell what the document was handed whatever
        // happens to p's flags afterwards.
        ++calls;
        notes = p.m_bNotesChanged;
        mixSum = p.m_bMixSumChanged;
    }
};

template <class T>
std::unique_ptr<CResData> Result()
{
    // Each result gets one note line and one log event, so a log of 0 events comes from CFileProps
    // and not from an empty source.
    auto r = std::make_unique<T>();
    r->Initialize();
    r->GetNotes() = {"a result\n"};
    r->GetEventLog().AddEvent(std::make_unique<CDataTransSNVEvent>());
    return r;
}

TEST(FileProps, ModelsAreThePcaPcrAndPlsResultsAndThreeWayResultsShowNoLog)
{
    ScriptedHooks hooks;
    struct Case {
        std::unique_ptr<CResData> r;
        bool model;
        int32_t logEvents;
    };
    Case cases[] = {
        {Result<CResPCAData>(), true, 1},  {Result<CResPCRData>(), true, 1},
        {Result<CResPLS1Data>(), true, 1}, {Result<CResPLS2Data>(), true, 1},
        {Result<CResMLRData>(), false, 1}, {Result<CRes3DPLSData>(), false, 0},
    };
    RecordingTarget viewer;
    for (Case& k : cases) {
        // One interval, 1 to 1, gives a set of size 1. That is why logEvents also serves as the
        // expected size, 0 for the three-way result although its set was filled.
        k.r->GetSelTransSet().SetInterval(1, 1);
        CFileProps p(&viewer, k.r.get(), false, "R");
        EXPECT_EQ(p.IsModel(), k.model) << k.r->GetFileTypeCode();
        EXPECT_EQ(p.m_Log.GetNumEvents(), k.logEvents) << k.r->GetFileTypeCode();
        EXPECT_EQ(p.m_SelTransSet.GetSize(), k.logEvents);
        EXPECT_EQ(p.NotesText(), "a result");
        EXPECT_TRUE(p.CanUpdate());
        EXPECT_FALSE(p.MixSumEditable());
    }
    // Nothing but the notes of a result file read by name can be changed: nothing else is written.
    auto pca = Result<CResPCAData>();
    CFileProps file(pca.get(), false, "/tmp/x/model.11D");
    // All three permissions are granted, so a refusal below can only come from the kind of source.
    // The name "model" is the path without folder and extension.
    file.m_bCanEditLog = file.m_bCanEditModel = file.m_bCanEditNotes = true;
    EXPECT_EQ(file.GetName(), "model");
    EXPECT_TRUE(file.NotesEditable());
    EXPECT_FALSE(file.LogEditable());
    EXPECT_FALSE(file.ModelEditable());
}

TEST(FileProps, AReadOnlyRecordEditsNothingAndAppliesNothing)
{
    ScriptedHooks hooks;
    CRawData t;
    t.Initialize();
    RecordingTarget doc;
    CFileProps p(&doc, &t, true, "DATA1");
    p.m_bCanEditNotes = p.m_bCanEditLog = p.m_bCanEditInstrParams = true;
    EXPECT_FALSE(p.NotesEditable());
    EXPECT_FALSE(p.LogEditable());
    EXPECT_FALSE(p.InstrParamsEditable());
    EXPECT_FALSE(p.MixSumEditable());
    EXPECT_EQ(p.GetAccess(), "Read Only");
    // A pending change on a read-only record is dropped: the target is not called, yet the flag is
    // cleared.
    p.m_bNotesChanged = true;
    p.UpdateProperties();
    EXPECT_EQ(doc.calls, 0);
    EXPECT_FALSE(p.m_bNotesChanged);

    // Same table and target, now writable. The count is still 0 here, so the 1 below is this
    // update's call.
    CFileProps w(&doc, &t, false, "DATA1");
    EXPECT_TRUE(w.MixSumEditable()); // a table without a design
    EXPECT_EQ(w.ConstraintsText(), "There are no constraints for this data table.");
    w.m_bMixSumChanged = true;
    w.UpdateProperties();
    EXPECT_EQ(doc.calls, 1);
    EXPECT_TRUE(doc.mixSum);

    // A document without a stored object answers "n/a" and its kind.
    CFileProps none;
    none.m_sKind = "Data Plot Viewer";
    EXPECT_EQ(none.GetType(), "Data Plot Viewer");
    EXPECT_EQ(none.GetLocation(), "n/a");
    EXPECT_EQ(none.GetSize(), "n/a");
    EXPECT_FALSE(none.CanUpdate());
}

TEST(FileProps, NotesLinesAreKeptWholeAndTheMixSumIsChecked)
{
    ScriptedHooks hooks;
    CRawData t;
    t.Initialize();
    CFileProps p(nullptr, &t, false, "DATA1");
    const std::string longLine(700, 'n');
    p.SetNotesText("first\r\n" + longLine + "\r\n");
    // Two line breaks make three lines, the last one empty. Lines are stored with \n and given
    // back with \r\n.
    ASSERT_EQ(p.m_Notes.size(), 3u);
    EXPECT_EQ(p.m_Notes[1], longLine + "\n");
    EXPECT_EQ(p.NotesText(), "first\r\n" + longLine + "\r\n");
    // Empty text still leaves one line, so the list of notes does not become empty.
    p.SetNotesText("");
    EXPECT_EQ(p.m_Notes, std::vector<std::string>{"\n"});
    // A long line read from a notes file in pieces shows, and goes back, as one line.
    p.m_Notes = {std::string(509, 'a'), std::string(191, 'b') + "\n", "last\n"};
    EXPECT_EQ(p.NotesText(), std::string(509, 'a') + std::string(191, 'b') + "\r\nlast");
    p.SetNotesText(p.NotesText());
    // The pieces of 509 and 191 characters join to 700, plus the newline.
    EXPECT_EQ(p.m_Notes[0].size(), 701u);

    struct Case {
        const char* text;
        bool percent;
        const char* refusal;
        float value;
    };
    const Case cases[] = {
        {"150", true, "The MixSum value must be between 0.00 and 100.00", 0},
        {"100", true, "", 1.0f},
        {"0.5", false, "", 0.5f},
        {"1.5", false, "The MixSum value must be between 0.00 and 1.00", 0},
        {"abc", true, "Please enter a valid floating point number for the MixSum", 0},
        {"", true, "Please enter a valid floating point number for the MixSum", 0},
    };
    for (const Case& k : cases) {
        // Lies outside both ranges, so an accepted text that failed to set the value would show.
        // With percent "100" is stored as 1.0; without it "0.5" stays 0.5.
        float v = -1;
        EXPECT_EQ(p.CheckMixSum(k.text, k.percent, v), k.refusal) << k.text;
        // An empty refusal means accepted; the value in the refused rows is only a filler.
        if (!*k.refusal) {
            EXPECT_FLOAT_EQ(v, k.value);
        }
    }
}

} // namespace
} // namespace test
