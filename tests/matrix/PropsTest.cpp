// Sample and variable properties, levels and value texts, and warning limits: defaults, records,
// archive forms and the conversions between cell values and texts.

#include "MatrixTestUtil.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "store/UserDefs.h"

#include <cfloat>

using namespace mtest;

namespace {

class Props : public MatrixTest {};

/// Writes with `store`, then reads the bytes back with `load`.
template <class Store, class Load>
void ThroughArchive(Store store, Load load)
{
    // The inner block closes and destroys the writing archive before the bytes are detached, so
    // the reader gets the finished stream. A failed check in either callback throws out of this
    // function.
    plat::CMemFile out;
    {
        plat::CArchive ar(&out, plat::CArchive::store);
        store(ar);
        ar.Close();
    }
    plat::CMemFile in(out.Detach());
    plat::CArchive ar(&in, plat::CArchive::load);
    load(ar);
}

/// Makes a record and returns a copy of its bytes.
std::vector<uint8_t> Record(CChunkable& obj, CSAQueue& q)
{
    // MakeChunk hands back a raw block, which the ChunkPtr then owns and releases on return, after
    // the bytes have been copied into the vector. The copy spans GetStructSize() bytes, the fixed
    // record; what an object puts into the queue, such as variable levels, is not part of it.
    uint8_t* raw = nullptr;
    obj.MakeChunk(&raw, &q);
    rec::ChunkPtr p(raw);
    return std::vector<uint8_t>(raw, raw + obj.GetStructSize());
}

} // namespace

TEST_F(Props, SampleRunCodes)
{
    CSamProps s;
    s.SetTestSampleCode(SRC_TEST_SAMPLE);
    s.SetCrossValSegment(3);
    // The validation method decides which stored code counts. Without validation or with leverage
    // the answer is 1, although the sample is marked as a test sample. Test set validation returns
    // the test sample code -1, and cross validation returns the segment 3.
    EXPECT_EQ(s.GetSampleRunCode(VM_NONE), 1);
    EXPECT_EQ(s.GetSampleRunCode(VM_LEVERAGE), 1);
    EXPECT_EQ(s.GetSampleRunCode(VM_TESTSET), -1);
    EXPECT_EQ(s.GetSampleRunCode(VM_CROSSVAL), 3);
    ExpectCheck("CSamProps::GetSampleRunCode-1", [&] { s.GetSampleRunCode(4); });
    hooks.SetContinueOnInternalError(true);
    // When a failed check is allowed to continue, an unknown method yields 0.
    EXPECT_EQ(s.GetSampleRunCode(-1), 0);
}

TEST_F(Props, Passify)
{
    CVectorProps v;
    // Passifying replaces the weight by one with code 4 and A = 0.0001 / 2 = 0.00005 for the
    // argument 2. The argument 0 cannot be a divisor, and A is then plain 0.0001.
    v.Passify(2.0f);
    EXPECT_EQ(v.GetWeight().GetCode(), 4);
    EXPECT_EQ(v.GetWeight().GetA(), 0.0001f / 2.0f);
    v.Passify(0.0f);
    EXPECT_EQ(v.GetWeight().GetA(), 0.0001f);
}

TEST_F(Props, SampleRecord)
{
    CSamProps s;
    s.SetSelected(true);
    s.SetKeptOut(true);
    s.SetLockLevel(LL_NORMAL_LOCK);
    s.SetRawVecNo(12);
    s.SetWeight(CWeight(2, 0.5f, 0.25f));
    s.SetTestSampleCode(-1);
    s.SetCrossValSegment(SRC_FROZEN_CAL_SAMPLE);
    s.SetSampleType(DPT_CUBE);
    s.SetDesignPoint(5);
    s.SetReplicate(1);
    s.SetName("first sample");
    CSAQueue q(MDS_SCRATCHFILE, 999);
    std::vector<uint8_t> r = Record(s, q);
    ASSERT_EQ(r.size(), 128u);
    // The offsets below are the stored layout and must not move, or records written earlier would
    // be misread. Selection, kept-out flag, lock level and raw number take bytes 0 to 15, the
    // weight 16 to 27, the codes and design numbers 28 to 47, and the name the 40 bytes from 48.
    const uint8_t* p = r.data();
    const int32_t ints[] = {1, 1, 2, 12};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rec::GetI32(p, 4 * size_t(i)), ints[i]);
    EXPECT_EQ(rec::GetI32(p, 16), 2);
    EXPECT_EQ(rec::GetF32(p, 20), 0.5f);
    EXPECT_EQ(rec::GetF32(p, 24), 0.25f);
    EXPECT_EQ(rec::GetI32(p, 28), -1);
    EXPECT_EQ(rec::GetI32(p, 32), -4);
    EXPECT_EQ(rec::GetI32(p, 36), 1);
    EXPECT_EQ(rec::GetI32(p, 40), 5);
    EXPECT_EQ(rec::GetI32(p, 44), 1);
    EXPECT_EQ(rec::GetText(p + 48, 40), "first sample");
    // A sample fits into its fixed record, so making it queues nothing.
    EXPECT_EQ(q.GetCount(), 0u);

    // A stored name of 45 characters keeps 39.
    rec::PutText(r.data() + 48, 40, std::string(45, 'x'));
    CSamProps back;
    // The object is filled from the edited bytes, so the fields outside the name show that the
    // layout is read back as it was written.
    back.UseChunk(r.data(), &q);
    EXPECT_EQ(back.GetName(), std::string(39, 'x'));
    EXPECT_TRUE(back.IsSelected());
    EXPECT_EQ(back.GetCrossValSegment(), SRC_FROZEN_CAL_SAMPLE);
    EXPECT_EQ(back.GetWeight(), CWeight(2, 0.5f, 0.25f));
    ExpectCheck("CSamProps::MakeChunk-1", [&] { s.MakeChunk(nullptr, &q); });
    ExpectCheck("CSamProps::UseChunk-1", [&] { s.UseChunk(nullptr, &q); });
}

TEST_F(Props, SampleArchive)
{
    CSamProps s;
    s.SetSelected(true);
    s.SetKeptOut(true);
    s.SetRawVecNo(9);
    s.SetCrossValSegment(SRC_FROZEN_CAL_SAMPLE);
    s.SetName("n");
    CSamProps back;
    // Serialize serves both directions and takes the direction from the archive, so the reading
    // order must mirror the writing order field by field.
    ThroughArchive([&](plat::CArchive& ar) { s.Serialize(ar); },
                   [&](plat::CArchive& ar) { back.Serialize(ar); });
    EXPECT_FALSE(back.IsSelected()); // the archive form has no selection
    EXPECT_TRUE(back.IsKeptOut());
    EXPECT_EQ(back.GetRawVecNo(), 9);
    EXPECT_EQ(back.GetCrossValSegment(), SRC_FROZEN_CAL_SAMPLE);
    EXPECT_EQ(back.GetName(), "n");
}

// An archive written with schema 1 of the vector part has no kept-out flag and raw number.
TEST_F(Props, OlderVectorArchiveKeepsTheFieldsItLacks)
{
    // Writes the header that precedes an object in the archive: the marker 0xFFFF, the schema, the
    // length of the class name and its characters without a closing zero. For "CName" the length
    // is 5. The schema number tells the reader which fields follow.
    auto classRecord = [](plat::CArchive& ar, const char* name, uint16_t schema) {
        ar << uint16_t(0xFFFF) << schema << uint16_t(std::strlen(name));
        ar.Write(name, std::strlen(name));
    };
    CSamProps back;
    // These values are set before loading, so a field that the old form lacks can be told from one
    // that was read or reset.
    back.SetKeptOut(true);
    back.SetRawVecNo(33);
    ThroughArchive(
        [&](plat::CArchive& ar) {
            // The stream is built by hand in the order the reader expects: five numbers of the
            // sample itself, then the name, the vector part and the weight. One value too many or
            // too few would shift whatever follows.
            ar << int32_t(-1) << int32_t(2) << int32_t(0) << int32_t(0) << int32_t(0);
            classRecord(ar, "CName", 1);
            ar << std::string("old");
            classRecord(ar, "CVectorProps", 1);
            ar << int32_t(3); // lock level
            classRecord(ar, "CWeight", 1);
            ar << int32_t(1) << 1.0f << 1.0f;
        },
        [&](plat::CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetLockLevel(), 3);
    EXPECT_EQ(back.GetName(), "old");
    EXPECT_TRUE(back.IsKeptOut());
    EXPECT_EQ(back.GetRawVecNo(), 33);
}

TEST_F(Props, VariableDefaultsAndRecordWithoutLevels)
{
    CVarProps v;
    v.Initialize();
    EXPECT_EQ(v.GetVarType(), VAR_RESPONSE);
    EXPECT_EQ(v.GetDataType(), DT_CONTINUOUS);
    EXPECT_EQ(v.GetVarLevelType(), VL_REAL_VALUE);
    EXPECT_EQ(v.GetFormatString(), "%1.4f");
    EXPECT_EQ(v.GetPixelWidth(), 60);
    CSAQueue q(MDS_SCRATCHFILE, 999);
    std::vector<uint8_t> r = Record(v, q);
    ASSERT_EQ(r.size(), 92u);
    // Bytes 40 to 55 hold the head that refers to the queued levels. Without levels it stays zero
    // and the queue stays empty.
    for (size_t i = 40; i < 56; ++i)
        EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(q.GetCount(), 0u);
    EXPECT_EQ(rec::GetI32(r.data(), 64), 1);
    EXPECT_EQ(rec::GetI32(r.data(), 72), 4);
    EXPECT_EQ(rec::GetI32(r.data(), 76), 60);
    EXPECT_EQ(v.GetChunkSize(true), 92);

    v.SetDataType(DT_CATEGORY);
    v.AddCatLevel("a");
    v.AddCatLevel("b");
    CSAQueue q2(MDS_SCRATCHFILE, 999);
    r = Record(v, q2);
    // The queue was created with 999 and its first entry gets the number 1000. The head then tells
    // of 2 levels of 32 bytes; both travel in a single queue entry.
    EXPECT_EQ(rec::GetHead(r.data(), 40), (rec::SRecordHead{SID_VARLEVELCAT, 1000, 2, 32}));
    EXPECT_EQ(q2.GetCount(), 1u);
    // The full size is the record of 92 bytes, a head of 16 and 2 * 32 bytes of levels, 172 in
    // all. With false the variable's own record is left out, which leaves 80.
    EXPECT_EQ(v.GetChunkSize(true), 92 + 16 + 64);
    EXPECT_EQ(v.GetChunkSize(false), 16 + 64);
}

TEST_F(Props, CellTexts)
{
    const float M = fMissing;
    CVarProps real;
    real.Initialize();
    CVarProps sci;
    sci.Initialize();
    sci.SetFormatType(CFT_SCIENTIFIC);
    CVarProps mix;
    mix.Initialize();
    mix.SetDataType(DT_MIXTURE);
    CVarProps cat;
    cat.Initialize();
    // A cell of a levelled variable holds the zero-based index of its level, not the level's
    // value. Index 1 therefore means "high" for the category variable here and 20 for the
    // continuous one below.
    cat.SetDataType(DT_CATEGORY);
    cat.SetVarLevelType(VL_N_LEVEL);
    cat.AddCatLevel("low");
    cat.AddCatLevel("high");
    CVarProps cont;
    cont.Initialize();
    cont.SetVarLevelType(VL_TWO_LEVEL);
    cont.AddContLevel(10.0f);
    cont.AddContLevel(20.0f);

    // The unit matters for the mixture variable: 0.25 is shown as 25.0000 in percentages and as
    // 0.2500 otherwise. With bNumbers set, a category cell shows its index instead of its text.
    struct Case {
        const CVarProps* v;
        float value;
        int32_t unit;
        bool bNumbers;
        const char* text;
    };
    const Case cases[] = {
        {&real, 3.14159f, 1, false, "3.1416"},
        {&real, -0.0f, 1, false, "0.0000"}, // a zero has no sign
        {&sci, -0.0f, 1, false, "0.0000e+00"},
        {&real, M, 1, false, "m"},
        {&sci, 123456.0f, 1, false, "1.2346e+05"},
        {&mix, 0.25f, MCU_PERCENTAGES, false, "25.0000"},
        {&mix, 0.25f, 1, false, "0.2500"},
        {&cat, 1.0f, 1, false, "high"},
        {&cat, 1.0f, 1, true, "1"},
        {&cat, M, 1, false, "m"},
        {&cont, 1.0f, 1, false, "20.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.v->FormatCellValue(c.value, c.unit, c.bNumbers), c.text) << c.value;

    // Category texts are found without regard to case, and an unknown text gives the missing
    // marker, not a new level.
    EXPECT_EQ(cat.GetValueFromString("HIGH"), 1.0f);
    EXPECT_EQ(cat.GetValueFromString("medium"), M);
    // Two levels have the indices 0 and 1. An index past the end reads as missing here, whereas
    // FormatCellValue below treats such an index as an internal error.
    EXPECT_EQ(cat.GetStringFromValue(2.0f), "m");
    EXPECT_EQ(cat.GetStringFromValue(0.0f), "low");
    EXPECT_EQ(real.GetStringFromValue(1.0f), "");
    // The text is read as a number and looked up among the levels 10 and 20, so "20" gives index 1
    // and "15" gives missing.
    EXPECT_EQ(cont.GetValueFromString("20"), 1.0f);
    EXPECT_EQ(cont.GetValueFromString("15"), M);
    EXPECT_EQ(cont.GetFloatFromValue(0.0f), 10.0f);
    EXPECT_EQ(cont.GetFloatFromValue(M), M);
    // A category level has no numeric value, so the answer is missing even for a valid index.
    EXPECT_EQ(cat.GetFloatFromValue(0.0f), M);
    // Leading blanks are skipped, the longest leading number is taken and the rest is ignored:
    // -2.5e1 is -25. A text without a leading number gives missing.
    EXPECT_EQ(real.GetValueFromString(" -2.5e1xyz"), -25.0f);
    EXPECT_EQ(real.GetValueFromString("abc"), M);
    EXPECT_EQ(real.GetFloatFromValue(7.5f), 7.5f);

    // Three kinds of bad index follow: 0.5 is not whole, 5 lies past the two levels and -1 lies
    // below them.
    ExpectCheck("CVarProps::FormatCellValue-1", [&] { cat.FormatCellValue(0.5f, 1, false); });
    ExpectCheck("CVarProps::FormatCellValue-3", [&] { cat.FormatCellValue(5.0f, 1, false); });
    ExpectCheck("CVarProps::GetFloatFromValue-2", [&] { cont.GetFloatFromValue(-1.0f); });
    ExpectCheck("CVarProps::GetValueFromString-1", [&] { cat.GetValueFromString(nullptr); });
    CVarProps noLevels;
    // The variable is declared as levelled but has no levels, so there is nothing to look a text
    // up in.
    noLevels.SetVarLevelType(VL_N_LEVEL);
    ExpectCheck("CVarProps::GetValueFromString-2", [&] { noLevels.GetValueFromString("a"); });
}

TEST_F(Props, ExponentsHaveTwoDigits)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A leading zero is dropped from a three-digit exponent, which some C runtimes print, so that
    // cell texts agree between platforms. Exponents of two digits or one, and texts without an
    // exponent, stay as they are.
    const Case cases[] = {{"1.2346e+005", "1.2346e+05"},
                          {"2.0000e-012", "2.0000e-12"},
                          {"1.2346e+05", "1.2346e+05"},
                          {"12.5", "12.5"},
                          {"e+1", "e+1"}};
    for (const Case& c : cases) {
        std::string s = c.in;
        ShortenExponent(s);
        EXPECT_EQ(s, c.out);
    }
}

TEST_F(Props, FormatStringFollowsTheSetters)
{
    CVarProps v;
    v.Initialize();
    v.SetFormatType(CFT_SCIENTIFIC);
    EXPECT_EQ(v.GetFormatString(), "%1.4e");
    v.SetCellFormat(CFT_NORMAL, 8, 2); // not rebuilt
    EXPECT_EQ(v.GetFormatString(), "%1.4e");
    // SetFormatPrecision rebuilds the string from the stored fields, so the normal type and the
    // width 8 from the call before take effect together with the precision 3.
    v.SetFormatPrecision(3);
    EXPECT_EQ(v.GetFormatString(), "%8.3f");
    v.SetFormatType(CFT_BEST_FIT);
    EXPECT_EQ(v.GetFormatString(), "");

    // A copy has no format string and formats like best fit until it is built.
    CVarProps sci;
    sci.Initialize();
    sci.SetFormatType(CFT_SCIENTIFIC);
    CVarProps copy(sci);
    EXPECT_EQ(copy.FormatCellValue(3.14159f, 1, false), "3.1416");
    // Initialize builds the string from the copied type and does not reset that type, hence the
    // scientific text afterwards.
    copy.Initialize();
    EXPECT_EQ(copy.FormatCellValue(3.14159f, 1, false), "3.1416e+00");
    // An assigned object keeps the string it had.
    CVarProps fixed;
    fixed.Initialize();
    fixed = sci;
    EXPECT_EQ(fixed.GetFormatType(), CFT_SCIENTIFIC);
    // The type is now scientific while the kept string is still the fixed one, and the formatting
    // follows the string: 3.1416 without an exponent.
    EXPECT_EQ(fixed.FormatCellValue(3.14159f, 1, false), "3.1416");
}

TEST_F(Props, Levels)
{
    CVarProps cat;
    cat.SetDataType(DT_CATEGORY);
    EXPECT_EQ(cat.AddCatLevel("low"), 0);
    // Adding a text that is already there returns the existing index, and case does not make it
    // different.
    EXPECT_EQ(cat.AddCatLevel("Low"), 0);
    // The loop starts at 1 because "low" holds index 0, so it fills the variable up to
    // MAX_VAR_LEVELS. The next new text is refused with -1, an ordinary result and not a failed
    // check.
    for (int i = 1; i < MAX_VAR_LEVELS; ++i)
        EXPECT_EQ(cat.AddCatLevel(("level" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(cat.AddCatLevel("one too many"), -1);
    EXPECT_EQ(cat.GetNumLevels(), 20);
    ExpectCheck("CVarProps::AddCatLevel-1", [&] { cat.AddCatLevel(nullptr); });
    // The data type decides the kind of level: a category variable takes no numbers, and further
    // down a continuous one takes no texts.
    ExpectCheck("CVarProps::AddContLevel-2", [&] { cat.AddContLevel(1.0f); });
    CVarProps cont;
    EXPECT_EQ(cont.AddContLevel(1.5f), 0);
    EXPECT_EQ(cont.AddContLevel(1.5f), 0);
    EXPECT_EQ(cont.AddContLevel(2.5f), 1);
    // The missing marker marks cells without a value, so it cannot be a level of its own.
    ExpectCheck("CVarProps::AddContLevel-1", [&] { cont.AddContLevel(fMissing); });
    ExpectCheck("CVarProps::AddCatLevel-2", [&] { cont.AddCatLevel("x"); });

    // A category text of 20 characters is stored with 15.
    CVarLevelCat level(std::string(20, 'q'));
    CSAQueue q(MDS_SCRATCHFILE, 999);
    std::vector<uint8_t> r = Record(level, q);
    CVarLevelCat back;
    back.UseChunk(r.data(), &q);
    EXPECT_EQ(back.GetTextValue(), std::string(15, 'q'));
    std::string s;
    // A continuous level prints with three decimals here, while cells use the format string of
    // their variable.
    CVarLevelCont(2.5f).GetStrValue(&s);
    EXPECT_EQ(s, "2.500");

    EXPECT_EQ(CVarProps().GetMinValue(), -FLT_MAX);
    EXPECT_EQ(CVarProps().GetMaxValue(), FLT_MAX);
    CVarProps mix;
    // The levels are added before the type is changed to mixture. The limits then come from the
    // levels, 0.1 and 0.6, whereas a default variable spans the whole float range.
    mix.AddContLevel(0.1f);
    mix.AddContLevel(0.6f);
    mix.SetDataType(DT_MIXTURE);
    EXPECT_EQ(mix.GetMinValue(), 0.1f);
    EXPECT_EQ(mix.GetMaxValue(), 0.6f);
    CVarProps mix1;
    mix1.SetDataType(DT_MIXTURE);
    // A mixture variable without levels has no limits to report, which counts as an internal
    // error.
    ExpectCheck("CVarProps::GetMinValue-1", [&] { mix1.GetMinValue(); });
}

TEST_F(Props, CopiesOfVariables)
{
    CVarProps v;
    v.Initialize();
    v.SetDataType(DT_CATEGORY);
    v.SetVarLevelType(VL_TWO_LEVEL);
    v.AddCatLevel("a");
    v.AddCatLevel("b");
    v.SetNumInSubGroup(4);
    v.SetDesignVarKind(1);
    v.SetReserved(2, 77);
    float data = 0.0f;
    v.SetColData(&data);
    CVarProps c(v);
    // The column data pointer refers to memory outside the variable, so a copy starts without it.
    // The levels are copied as objects of their own: they differ in address but give the same
    // texts.
    EXPECT_EQ(c.GetColData(), nullptr);
    EXPECT_EQ(c.GetNumLevels(), 2);
    EXPECT_NE(c.GetLevel(0), v.GetLevel(0));
    EXPECT_EQ(c.GetStringFromValue(1.0f), "b");
    EXPECT_EQ(c.GetNumInSubGroup(), 4);
    EXPECT_EQ(c.GetDesignVarKind(), 1);
    EXPECT_EQ(c.GetReserved(2), 77);
    // A level of the wrong kind for the data type is reported and left out.
    v.GetLevels().push_back(std::make_unique<CVarLevelCont>(1.0f));
    CVarProps d;
    ExpectCheck("CVarProps::operator=-1", [&] { d = v; });
}

TEST_F(Props, VariableArchive)
{
    CVarProps v;
    v.Initialize();
    v.SetDataType(DT_CATEGORY);
    v.SetVarLevelType(VL_N_LEVEL);
    v.AddCatLevel("red");
    v.AddCatLevel("green");
    v.SetCellFormat(2, 9, 5);
    v.SetKeptOut(true);
    v.SetRawVecNo(4);
    CVarProps back;
    back.Initialize();
    ThroughArchive([&](plat::CArchive& ar) { v.Serialize(ar); },
                   [&](plat::CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetDataType(), DT_CATEGORY);
    // The text lookup below needs the levels, so a wrong count ends the test here.
    ASSERT_EQ(back.GetNumLevels(), 2);
    EXPECT_EQ(back.GetStringFromValue(1.0f), "green");
    EXPECT_EQ(back.GetFormatWidth(), 9);
    EXPECT_TRUE(back.IsKeptOut());
    EXPECT_EQ(back.GetRawVecNo(), 4);
}

TEST_F(Props, WarningLimits)
{
    struct Row {
        float def, min, max;
    };
    // The rows stand in the order of the limit index, so a row's position is part of the
    // expectation. Row 8, for instance, expects the default 2.6 within 2 to 10.
    const Row table[14] = {{3, 2, 10},  {6, 0, 15},       {2, 1.5f, 5}, {50, 10, 1000}, {0.5f, 0.2f, 0.7f},
                           {20, 5, 90}, {1.3f, 1, 3},     {3, 2, 10},   {2.6f, 2, 10},  {3, 2, 10},
                           {3, 2, 10},  {0.75f, 0.5f, 1}, {3, 2, 10},   {2.6f, 2, 10}};
    CObjectWarnLimits l;
    for (int32_t i = 0; i < 14; ++i) {
        EXPECT_EQ(l.GetObjectWarnLimit(i), table[i].def) << i;
        EXPECT_EQ(CObjectWarnLimits::GetDefObjectWarnLimit(i), table[i].def) << i;
        EXPECT_EQ(CObjectWarnLimits::GetMinObjectWarnLimit(i), table[i].min) << i;
        EXPECT_EQ(CObjectWarnLimits::GetMaxObjectWarnLimit(i), table[i].max) << i;
    }
    // The object holds 25 floats: 14 limits, then 11 reserved entries that start at zero.
    for (int32_t i = 14; i < 25; ++i)
        EXPECT_EQ(l.GetLimits()[i], 0.0f);
    // Limits can be reached by a numbered method or by index. The value set by index 0 is read
    // back through GetWarnLimit0, so both must use the same entry.
    l.SetWarnLimit8(4.5f);
    l.SetObjectWarnLimit(0, 9.0f);
    EXPECT_EQ(l.GetWarnLimit0(), 9.0f);
    l.SetDefaults();
    EXPECT_EQ(l.GetObjectWarnLimit(8), 2.6f);
    EXPECT_EQ(l.GetObjectWarnLimit(0), 3.0f);

    // Assignment copies the fourteen limits and leaves the reserved entries.
    uint8_t bytes[100] = {};
    // Each entry holds its own index plus 0.5, so a misplaced value shows where it came from. The
    // 25 floats of 4 bytes fill the 100 bytes exactly.
    for (int i = 0; i < 25; ++i)
        rec::PutF32(bytes, 4 * size_t(i), float(i) + 0.5f);
    CObjectWarnLimits src;
    src.SetLimitsFromBytes(bytes);
    CObjectWarnLimits dst;
    dst = src;
    EXPECT_EQ(dst.GetObjectWarnLimit(13), 13.5f);
    // The source holds 14.5 in this entry; the zero shows that assignment stopped after index 13.
    EXPECT_EQ(dst.GetLimits()[14], 0.0f);

    EXPECT_EQ(l.GetChunkSize(true), 132);
    EXPECT_EQ(l.GetChunkSize(false), 116);
    // The valid indices are 0 to 13, so 14 is the first one refused, although the array itself
    // goes on with the reserved entries.
    ExpectCheck("CObjectWarnLimits::GetObjectWarnLimit-2", [&] { l.GetObjectWarnLimit(14); });
    ExpectCheck("CObjectWarnLimits::SetObjectWarnLimit-1", [&] { l.SetObjectWarnLimit(-1, 0.0f); });
    ExpectCheck("CObjectWarnLimits::GetMaxObjectWarnLimit-2",
                [] { CObjectWarnLimits::GetMaxObjectWarnLimit(20); });
    hooks.SetContinueOnInternalError(true);
    // When the failed check continues, the index 99 must not reach the array; the answer is 0.
    EXPECT_EQ(l.GetObjectWarnLimit(99), 0.0f);

    CObjectWarnLimits back;
    ThroughArchive([&](plat::CArchive& ar) { src.Serialize(ar); },
                   [&](plat::CArchive& ar) { back.Serialize(ar); });
    // Unlike assignment, the archive carries the reserved entries too, so the last one comes back
    // as 24 + 0.5.
    EXPECT_EQ(back.GetLimits()[24], 24.5f);
}
