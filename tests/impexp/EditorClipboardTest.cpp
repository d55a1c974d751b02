// The editor's clipboard stream: its head, a round trip through memory into a new table, and
// damaged streams.

#include "ImpExpSupport.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/EditorClipboard.h"
#include "impexp/TableImportTarget.h"
#include "platform/Archive.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace ie_test;

namespace {

/// Copies the variables `vars` of all samples of `t` as the editor's copy command does.
std::string CopyColumns(CRawData& t, const char* vars)
{
    CVeltEditorImpExpHandler h;
    FORMATETC fe{h.GetFormat()};
    auto w = h.GetExportInterface(emClipboardExport, &fe);
    EXPECT_NE(w, nullptr);
    plat::CMemFile f;
    CSet sams(1, t.GetNumSam()), v(vars);
    EXPECT_EQ(w->InitExport(&f, "Source.00D", sams.GetSize(), v.GetSize(), SOURCE_KIND_VARS), 0);
    CImpExpHandler::ExportCrossSet(t, sams, v, w.get());
    w->PutInstrumentInfo(t.GetInstrumentInfo());
    w->PutSets(t.GetVarSets());
    w->ExitExport();
    return f.Bytes();
}

/// A finding of the clipboard fuzz target (tests/impexp/data/fuzz/clipboard/<name>): its first byte
/// chose the editor's format, the rest is the stream, open as a file.
struct SEditorFinding {
    explicit SEditorFinding(const char* name)
        : input(test::ReadFileBytes(std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/fuzz/clipboard/" +
                                    name)),
          f{std::string_view(input).substr(1)}
    {}
    const std::string input;
    CVeltEditorImpExpHandler h;
    plat::CMemFile f;
    CSize size;
};

int32_t I32(const std::string& s, size_t at)
{
    return int32_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 |
                   uint32_t(uint8_t(s[at + 3])) << 24);
}

} // namespace

TEST(EditorClipboard, HeadOfTwoColumnsOfFiveRows)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 5);
    std::string s = CopyColumns(*t, "1-2");
    EXPECT_EQ(I32(s, 0), 1792);
    // The source identifier "Source.00D": a length byte and 10 characters.
    EXPECT_EQ(uint8_t(s[4]), 10);
    EXPECT_EQ(s.substr(5, 10), "Source.00D");
    EXPECT_EQ(I32(s, 15), 1); // whole variables
    EXPECT_EQ(I32(s, 19), 5);
    EXPECT_EQ(I32(s, 23), 2);
    CVeltEditorImpExpHandler h;
    plat::CMemFile f{std::string_view(s)};
    CSize size;
    ASSERT_TRUE(h.GetClipboardSize(&f, &size));
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 5);
    EXPECT_EQ(h.GetClipboardOrientation(&f), 1);
}

TEST(EditorClipboard, RoundTripKeepsEverything)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 4);
    MakeLowHigh(*t, 2);
    CVarProps* des = t->GetXVarProps(3);
    des->SetVarType(VAR_DESIGNED);
    des->SetVarLevelType(VL_N_LEVEL);
    des->AddContLevel(10.0f);
    des->AddContLevel(20.0f);
    CMatrix* m = t->GetRawDataMatrix();
    for (int s = 1; s <= 4; ++s) {
        m->SetValue(float(s % 2), 2, s, m->GetStartPln());
        m->SetValue(float((s + 1) % 2), 3, s, m->GetStartPln());
    }
    m->SetValue(fMissing, 1, 3, m->GetStartPln());
    t->GetSamProps(2)->SetTestSampleCode(-1);
    t->GetInstrumentInfo().AddInstrParam("Lamp", "W");
    AddUserSet(*t, true, "Pair", "2-3");
    std::string s = CopyColumns(*t, "1-3");

    CVeltEditorImpExpHandler h;
    CMemDataObject data;
    data.SetData(h.GetFormat(), s);
    CLIPFORMAT cf = 0;
    ASSERT_TRUE(h.CanPaste(&data, &cf));
    auto f = data.GetFileData(cf);
    CSize size;
    ASSERT_TRUE(h.GetClipboardSize(f.get(), &size));
    CTableImportTarget target(IMPORT_PASTE);
    ASSERT_TRUE(target.CanImportClipboard(size));
    ASSERT_EQ(h.DoImportClipboard(f.get(), &target), 0);
    EXPECT_EQ(target.GetSourceID(), "Source.00D");
    EXPECT_EQ(target.GetSourceKind(), SOURCE_KIND_VARS);
    auto u = target.TakeTable();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetNumVar(), 3);
    EXPECT_EQ(u->GetNumSam(), 4);
    EXPECT_EQ(VarName(*u, 3), "V3");
    EXPECT_EQ(SamName(*u, 4), "S4");
    EXPECT_EQ(Value(*u, 1, 2), 102.0f);
    EXPECT_TRUE(IsMiss(Value(*u, 1, 3)));
    const CVarProps* ucat = u->GetXVarProps(2);
    EXPECT_TRUE(ucat->IsCategoryVar());
    EXPECT_EQ(ucat->GetNumLevels(), 2);
    EXPECT_EQ(ucat->GetStringFromValue(Value(*u, 2, 1)), "high");
    // The designed continuous variable arrives as a response variable with plain values.
    const CVarProps* udes = u->GetXVarProps(3);
    EXPECT_EQ(udes->GetVarType(), VAR_RESPONSE);
    EXPECT_EQ(udes->GetVarLevelType(), VL_REAL_VALUE);
    EXPECT_EQ(udes->GetNumLevels(), 0);
    EXPECT_EQ(Value(*u, 3, 1), 10.0f);
    EXPECT_EQ(Value(*u, 3, 2), 20.0f);
    EXPECT_EQ(u->GetSamProps(2)->GetTestSampleCode(), -1);
    EXPECT_EQ(u->GetInstrumentInfo().GetInstrParam("Lamp"), "W");
    ASSERT_NE(u->GetVarSet("Pair"), nullptr);
    EXPECT_EQ(u->GetVarSet("Pair")->GetIntervalString(), "2-3");
}

TEST(EditorClipboard, WrongMagicAndDamagedStreams)
{
    test::ScriptedHooks hooks;
    CVeltEditorImpExpHandler h;
    std::string bad("\x01\x07\x00\x00", 4);
    plat::CMemFile f{std::string_view(bad)};
    CSize size;
    EXPECT_FALSE(h.GetClipboardSize(&f, &size));
    EXPECT_EQ(h.GetClipboardOrientation(&f), 0);
    CRecordingTarget target(IMPORT_PASTE);
    EXPECT_EQ(h.DoImportClipboard(&f, &target), IMPEXP_NOT_EDITOR_DATA);
    EXPECT_TRUE(target.calls.empty());
    std::string text;
    EXPECT_EQ(std::string(GetImpExpErrorText(IMPEXP_NOT_EDITOR_DATA, text)).find("Unknown"),
              std::string::npos);

    // A head that claims far more cells than the stream holds, and a cut stream.
    auto t = MakeTable(2, 3);
    std::string s = CopyColumns(*t, "1-2");
    std::string huge = s;
    huge[19] = '\xFF';
    huge[20] = '\xFF';
    huge[21] = '\xFF';
    huge[22] = '\x7F';
    // The paste measures first and must not make room for cells the stream cannot hold.
    plat::CMemFile hugeFile{std::string_view(huge)};
    EXPECT_FALSE(h.GetClipboardSize(&hugeFile, &size));
    for (const std::string& damaged : {huge, s.substr(0, s.size() / 2)}) {
        plat::CMemFile g{std::string_view(damaged)};
        CRecordingTarget r(IMPORT_PASTE);
        EXPECT_THROW(h.DoImportClipboard(&g, &r), plat::CArchiveException);
        EXPECT_FALSE(r.m_bImportStarted);
    }
}

TEST(EditorClipboard, HeadOfMoreCellsThanTheStreamIsNoSize)
{
    // The fuzz input (its first byte chose this format): 14,852 rows of 65,283 columns in 222 bytes.
    test::ScriptedHooks hooks;
    SEditorFinding k("editor_head_too_large.bin");
    ASSERT_EQ(k.input.size(), 223u);
    EXPECT_FALSE(k.h.GetClipboardSize(&k.f, &k.size));
    CRecordingTarget r(IMPORT_PASTE);
    EXPECT_THROW(k.h.DoImportClipboard(&k.f, &r), plat::CArchiveException);
    EXPECT_FALSE(r.m_bImportStarted);
}

TEST(EditorClipboard, ADesignedVariablePastedIntoAPlainTableArrivesAsAResponse)
{
    // The fuzz input: a stream (not of our writer, which writes designed variables as responses)
    // whose first variable is a designed one.
    test::ScriptedHooks hooks;
    SEditorFinding k("editor_designed_variable.bin");
    ASSERT_TRUE(k.h.GetClipboardSize(&k.f, &k.size));
    CTableImportTarget target(IMPORT_PASTE);
    ASSERT_TRUE(target.CanImportClipboard(k.size));
    try {
        (void)k.h.DoImportClipboard(&k.f, &target);
    } catch (const plat::CArchiveException&) {
    }
    EXPECT_EQ(hooks.LastInternalError(), "");
    auto u = target.TakeTable();
    ASSERT_NE(u, nullptr);
    ASSERT_GE(u->GetNumVar(), 1);
    EXPECT_FALSE(u->IsDesignDataSet());
    for (int32_t v = 1; v <= u->GetNumVar(); ++v)
        EXPECT_NE(u->GetXVarProps(v)->GetVarType(), VAR_DESIGNED) << v;
}

TEST(EditorClipboard, APastedInstrumentParameterWithoutNameAndValueIsLeftOut)
{
    // Fuzz inputs: a parameter text without "name = value", and one whose name is longer than a
    // parameter name may be. The table keeps its values and takes no such parameter.
    const std::string cases[] = {"Lamp : W", std::string(40, 'L') + " = W"};
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged);
        test::ScriptedHooks hooks;
        auto t = MakeTable(2, 2);
        t->GetInstrumentInfo().AddInstrParam("Lamp", "W");
        std::string s = CopyColumns(*t, "1-2");
        const std::string whole = std::string(1, char(8)) + "Lamp = W";
        const size_t at = s.find(whole);
        ASSERT_NE(at, std::string::npos);
        s.replace(at, whole.size(), std::string(1, char(damaged.size())) + damaged);
        CVeltEditorImpExpHandler h;
        plat::CMemFile f{std::string_view(s)};
        CSize size;
        ASSERT_TRUE(h.GetClipboardSize(&f, &size));
        CTableImportTarget target(IMPORT_PASTE);
        ASSERT_TRUE(target.CanImportClipboard(size));
        EXPECT_EQ(h.DoImportClipboard(&f, &target), 0);
        EXPECT_EQ(hooks.LastInternalError(), "");
        auto u = target.TakeTable();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->GetInstrumentInfo().GetNumInstrParams(), 0);
        EXPECT_EQ(Value(*u, 2, 2), Value(*t, 2, 2));
    }
}

TEST(EditorClipboard, APasteTellsHowManyInstrumentParametersItLeftOutAndWhy)
{
    // The copied table's parameters "P1 = a", "P2 = b", ... are replaced in the stream by the texts
    // of a case (a damaged stream); the paste takes the others and tells once what it left out.
    const std::string k39(39, 'L'), k40(40, 'L');
    const struct {
        const char* sCase;
        std::vector<std::string> texts;
        std::vector<std::string> kept; ///< names of the parameters the table gets, in order
        std::string sTold;             ///< "" when nothing is told
    } cases[] = {
        {"all whole", {"Lamp = W", "Mode = scan"}, {"Lamp", "Mode"}, ""},
        {"a name of 39 characters", {k39 + " = W", "Mode = scan"}, {k39, "Mode"}, ""},
        {"no equals sign",
         {"Lamp : W", "Mode = scan"},
         {"Mode"},
         "1 imported instrument parameter(s) were left out (1 not of the form \"name = value\"). The rest "
         "was "
         "imported."},
        {"a name of 40 characters",
         {k40 + " = W", "Mode = scan"},
         {"Mode"},
         "1 imported instrument parameter(s) were left out (1 with a name of 40 or more characters). The "
         "rest "
         "was imported."},
        {"no name, no value and a long name",
         {"= W", "Mode = scan", "Gain =  ", k40 + "L=1"},
         {"Mode"},
         "3 imported instrument parameter(s) were left out (2 not of the form \"name = value\", 1 with a "
         "name of "
         "40 or more characters). The rest was imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sCase);
        test::ScriptedHooks hooks;
        auto t = MakeTable(2, 2);
        for (size_t i = 0; i < c.texts.size(); ++i)
            t->GetInstrumentInfo().AddInstrParam(("P" + std::to_string(i + 1)).c_str(),
                                                 std::string(1, char('a' + i)).c_str());
        std::string s = CopyColumns(*t, "1-2");
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const std::string whole = "P" + std::to_string(i + 1) + " = " + char('a' + i);
            const size_t at = s.find(char(whole.size()) + whole);
            ASSERT_NE(at, std::string::npos) << whole;
            s.replace(at, whole.size() + 1, char(c.texts[i].size()) + c.texts[i]);
        }
        CVeltEditorImpExpHandler h;
        plat::CMemFile f{std::string_view(s)};
        CSize size;
        ASSERT_TRUE(h.GetClipboardSize(&f, &size));
        CTableImportTarget target(IMPORT_PASTE);
        ASSERT_TRUE(target.CanImportClipboard(size));
        EXPECT_EQ(h.DoImportClipboard(&f, &target), 0);
        EXPECT_EQ(hooks.LastInternalError(), "");
        auto u = target.TakeTable();
        ASSERT_NE(u, nullptr);
        const CInstrumentInfo& info = u->GetInstrumentInfo();
        ASSERT_EQ(info.GetNumInstrParams(), int32_t(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(info.GetFullInstrParam(int32_t(i) + 1).substr(0, c.kept[i].size() + 3),
                      c.kept[i] + " = ");
        EXPECT_EQ(Value(*u, 2, 2), Value(*t, 2, 2));
        std::vector<std::string> told;
        for (const auto& b : hooks.boxes)
            if (b.text.find("instrument parameter") != std::string::npos)
                told.push_back(b.text);
        if (c.sTold.empty()) {
            EXPECT_TRUE(told.empty()) << told.front();
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0], c.sTold);
        }
    }
}
