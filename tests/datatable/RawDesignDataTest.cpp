// The designed table: the image in both layouts, copies, counters, constraint texts, object
// information and the conversions from level indices to values.

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "datatable/RawDesignData.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "store/UserDefs.h"
#include "support/Blocks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace dt_test;

namespace {

// Shorthand for the missing value, so that literal cell lists such as {0, 1, 1, 0, m, 1} stay
// readable.
const float m = fMissing;

/// A designed table whose design type the test chooses, as a design class does.
class CTestDesign : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

/// A designed table of nVars x nSams, cells 100 v + s, all records plain.
std::unique_ptr<CTestDesign> MakeDesign(int nVars, int nSams)
{
    // Done here and not in each test, so a test can start from MakeDesign or FullDesign without
    // any set-up of its own.
    RegisterDataTableClasses();
    auto t = std::make_unique<CTestDesign>();
    t->Initialize();
    t->SetFileTypeCode(FTC_DATA_DES_FULLFACTORIAL);
    CNameList vn, sn;
    for (int v = 1; v <= nVars; ++v)
        vn.push_back(MakeName(Numbered("V", v)));
    for (int s = 1; s <= nSams; ++s)
        sn.push_back(MakeName(Numbered("S", s)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    // vp and sp serve as plain templates for the records; the name lists are moved in, so vn and
    // sn must not be read after this call.
    t->CreateMatrix(nVars, nSams, vp, sp, std::move(vn), std::move(sn));
    CMatrix* mx = t->GetRawDataMatrix();
    mx->SetDataStorage(MDS_MEMORY);
    for (int v = 1; v <= nVars; ++v)
        for (int s = 1; s <= nSams; ++s)
            mx->SetValue(Cell(v, s), v, s, mx->GetStartPln());
    // The cells above went straight into the matrix, past the table, so the buffers are set up and
    // the vectors counted only once the contents are final.
    t->SetupVarDataBufs();
    t->RecountVectors();
    return t;
}

// Writes variable v from sample 1 downwards: values[0] goes to sample 1, and samples beyond the
// end of the list keep their cells. For a designed variable the numbers are level indices, not
// level values. The table itself is not told of the change.
void SetColumn(CRawData& t, int v, const std::vector<float>& values)
{
    CMatrix* mx = t.GetRawDataMatrix();
    for (size_t s = 0; s < values.size(); ++s)
        mx->SetValue(values[s], v, int(s) + 1, mx->GetStartPln());
}

// Builds a continuous designed variable whose levels keep the order given, so with {10, 20} a cell
// of 0 stands for 10 and a cell of 1 for 20. Tests assign the result over a record already in the
// table, which leaves the counters as they were; RecountVectors has to follow where a test reads
// them.
CVarProps DesignVar(int nKind, std::vector<float> levels)
{
    CVarProps p;
    p.Initialize();
    p.SetVarType(VAR_DESIGNED);
    p.SetDataType(DT_CONTINUOUS);
    p.SetVarLevelType(1);
    p.SetDesignVarKind(nKind);
    for (float f : levels)
        p.AddContLevel(f);
    return p;
}

// Each inner vector becomes one matrix column, which is one constraint: the coefficients in
// variable order, then the constant in the last row. The height comes from the first vector, so
// there must be at least one and all must have its length. {{1, 1, -0.5, -0.2}} gives a matrix 1
// wide and 4 high for a table of three variables.
CMatrix ConstraintMatrix(const std::vector<std::vector<float>>& columns)
{
    const int w = int(columns.size()), h = int(columns[0].size());
    CMatrix c(w, h, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    c.Initialize();
    for (int i = 0; i < w; ++i)
        for (int r = 0; r < h; ++r)
            c.SetValue(columns[size_t(i)][size_t(r)], c.GetStartCol() + i, c.GetStartRow() + r,
                       c.GetStartPln());
    return c;
}

/// A designed table with every stored member set.
std::unique_ptr<CTestDesign> FullDesign()
{
    // Variables 1 and 2 are designed, with different kinds, and variable 3 stays plain; samples 1
    // to 3 are cube, star and centre, and sample 4 stays plain. The tests below rely on this: 2
    // design variables, 3 design samples, 1 non-design variable.
    auto t = MakeDesign(3, 4);
    t->SetFileTypeCode(FTC_DATA_DES_DOPTIMAL);
    *t->GetXVarProps(1) = DesignVar(1, {10, 20});
    *t->GetXVarProps(2) = DesignVar(2, {1, 2, 3});
    t->GetSamProps(1)->SetSampleType(DPT_CUBE);
    t->GetSamProps(2)->SetSampleType(DPT_STAR);
    t->GetSamProps(3)->SetSampleType(DPT_CENTER);
    // The records were changed through their pointers, which the counters do not see, so they are
    // counted again before anything is saved.
    t->RecountVectors();
    t->SetNumReplicates(2);
    t->SetResInfoValue(7);
    auto g = std::make_unique<CGenerator>();
    g->SetText("C=AB");
    t->GetGenerators().push_back(std::move(g));
    auto c = std::make_unique<CConfPattern>();
    c->SetText("A=BC");
    t->GetConfPattern().push_back(std::move(c));
    auto r = std::make_unique<CRefPoint>();
    r->SetName("Ref");
    r->SetNumber(3);
    t->GetRefPoints().push_back(std::move(r));
    t->SetReduction(1);
    t->SetResolution(3);
    t->SetDesignSetting(5);
    t->GetSamViewSequence() = {3, 1, 4, 2};
    t->GetRandomizeSet().SetInterval("1-3");
    t->SetRandomizeOption(2);
    t->SetNumMixVars(1);
    // Terms are runs of variable numbers, each closed by a 0: this is the single interaction of
    // variables 1 and 2, stored as three entries.
    t->GetVarInteractions().GetTermArray() = {1, 2, 0};
    t->SetLatticeDegree(2);
    t->SetCentroidOrder(3);
    t->SetEndPts(true);
    t->SetAxialPts(true);
    t->SetMixValue(0.5f);
    t->SetMixOption(4);
    t->SetCondNumber(12.5f);
    t->SetImportFlag(true);
    // One constraint over the three variables, with -0.2 as its constant; ObjectInformation
    // expects it as "1.000*V1 + 1.000*V2 + -0.500*V3 + -0.200 >= 0".
    t->GetMixConstraints() = ConstraintMatrix({{1, 1, -0.5f, -0.2f}});
    t->SetPredefinedSetsFlag(true);
    t->SetNumMLConstr1(1);
    t->SetNumMLConstr2(0);
    t->SetFirstMLConstr2(1);
    return t;
}

// Returns the fixed-size record that MakeChunk builds. Lists appear in it only as heads with a
// key, a count and an entry size; the queue is local, so whatever was put into it is gone on
// return and the keys cannot be followed afterwards.
std::vector<uint8_t> Image(CRawDesignData& t, int32_t nFormat = 999)
{
    CSAQueue q(MDS_SCRATCHFILE, nFormat);
    uint8_t* p = nullptr;
    t.MakeChunk(&p, &q);
    std::vector<uint8_t> v(p, p + CRawDesignData::STRUCT_SIZE);
    // MakeChunk hands over the buffer, and it is released with free, not delete; the bytes were
    // copied into v first.
    std::free(p);
    return v;
}

// Zeroes the two ranges that may differ between saves of equal tables, bytes 172 to 247 and 260 to
// 267, so that files can be compared byte for byte. Each range is touched only if the string
// reaches its end (172 + 76 = 248, 260 + 8 = 268). The argument is taken by value, so the caller's
// bytes stay as they were.
std::string WithoutModifiedStamp(std::string bytes)
{
    if (bytes.size() >= 248)
        bytes.replace(172, 76, 76, '\0');
    if (bytes.size() >= 268)
        bytes.replace(260, 8, 8, '\0'); // the save stamp
    return bytes;
}

TEST(RawDesign, NewImageHasZeroHeads)
{
    test::ScriptedHooks hooks;
    auto t = MakeDesign(2, 3);
    std::vector<uint8_t> img = Image(*t);
    // The five 16-byte heads of the lists, the same offsets that the golden test reads. With empty
    // lists a head must be zero throughout, key included.
    for (size_t off : {800u, 816u, 832u, 856u, 6020u})
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(img[off + i], 0) << off;
    for (size_t i = 6016; i < 6020; ++i)
        EXPECT_EQ(img[i], 0);
    EXPECT_EQ(rec::GetI32(img.data(), 792), 2); // two non-design variables
}

TEST(RawDesign, GoldenBytesOfTheDesignFields)
{
    test::ScriptedHooks hooks;
    auto t = FullDesign();
    std::vector<uint8_t> img = Image(*t);
    struct Field {
        size_t off;
        int32_t value;
    };
    // Offsets and values as FullDesign sets them. Several values occur once among these fields and
    // so tie an offset to its setter: 796 holds the 7 of SetResInfoValue, 6056 the 4 of
    // SetMixOption and 6360 the 5 of SetDesignSetting. A changed offset here means that files
    // already written would be read differently.
    const Field ints[] = {{768, 1},  {772, 1},  {776, 2},  {780, 1},  {784, 1},  {788, 1},
                          {792, 1},  {796, 7},  {848, 1},  {852, 3},  {6008, 2}, {6012, 1},
                          {6016, 0}, {6036, 2}, {6040, 3}, {6044, 1}, {6048, 1}, {6056, 4},
                          {6064, 1}, {6344, 1}, {6348, 1}, {6352, 0}, {6356, 1}, {6360, 5}};
    for (const Field& f : ints)
        EXPECT_EQ(rec::GetI32(img.data(), f.off), f.value) << f.off;
    EXPECT_EQ(rec::GetF32(img.data(), 6052), 0.5f);
    EXPECT_EQ(rec::GetF32(img.data(), 6060), 12.5f);
    // Heads {id, key, count, size}.
    const rec::SRecordHead heads[] = {rec::GetHead(img.data(), 800), rec::GetHead(img.data(), 816),
                                      rec::GetHead(img.data(), 832), rec::GetHead(img.data(), 856),
                                      rec::GetHead(img.data(), 6020)};
    // Struct id, number of entries and entry size. The first three lists hold one object each; the
    // fourth is the run order with 4 samples of 4 bytes, the fifth the term array {1, 2, 0} with 3
    // entries of 4 bytes.
    const int32_t want[5][3] = {{18, 1, 40}, {19, 1, 200}, {28, 1, 36}, {3, 4, 4}, {3, 3, 4}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(heads[i].nStructID, want[i][0]) << i;
        EXPECT_EQ(heads[i].nNumEntries, want[i][1]) << i;
        EXPECT_EQ(heads[i].nStructSize, want[i][2]) << i;
        // Keys are handed out while the image is made, so only their lower bound is fixed and not
        // the exact number.
        EXPECT_GE(heads[i].nKey, 1000) << i;
    }
}

// Takes one table along two ways, through a file and through assignment, and saves both results. A
// field that is lost on either way shows up as a byte difference from the first file even if no
// getter below asks for it.
TEST(RawDesign, FileRoundTripAndCopiesSaveTheSameBytes)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = FullDesign();
    std::string a = dir.File("a.00D"), b = dir.File("b.00D"), c = dir.File("c.00D");
    t->SaveToFile(a);
    const std::string bytesA = test::ReadFileBytes(a);
    // The size computed for the table with its dependent data must be the length of the file, byte
    // for byte.
    EXPECT_EQ(int64_t(bytesA.size()), int64_t(t->GetChunkSize(true)));

    auto in = std::make_unique<CRawDesignData>();
    in->Initialize();
    in->FastLoadFromFile(a.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(TableInvariants(*in));
    EXPECT_EQ(in->GetSamViewSequence(), (std::vector<int32_t>{3, 1, 4, 2}));
    ASSERT_EQ(in->GetGenerators().size(), 1u);
    EXPECT_EQ(in->GetGenerators()[0]->GetText(), "C=AB");
    EXPECT_EQ(in->GetRefPoints()[0]->GetNumber(), 3);
    EXPECT_EQ(in->GetNumRefSamReplicates(), 3);
    EXPECT_EQ(in->GetVarInteractions().GetTermArray(), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(in->GetRandomizeSet().GetIntervalString(), "1-3");
    EXPECT_EQ(in->GetDesignSetting(), 5);
    EXPECT_EQ(in->GetNumMLConstr1(), 1);
    EXPECT_FALSE(in->HasNoMLConstrGroups());
    // The storage asked for in FastLoadFromFile applies to the constraint matrix too, not only to
    // the table's own values.
    EXPECT_EQ(in->GetMixConstraints().GetDataStorage(), MDS_MEMORY);
    // Row offset 2 is the third coefficient, -0.5, which shows that the column came back in its
    // order.
    EXPECT_EQ(in->GetMixConstraints().GetValue(in->GetMixConstraints().GetStartCol(),
                                               in->GetMixConstraints().GetStartRow() + 2, 0),
              -0.5f);
    in->SaveToFile(b);
    EXPECT_EQ(WithoutModifiedStamp(test::ReadFileBytes(b)), WithoutModifiedStamp(bytesA));

    CRawDesignData copy;
    copy.Initialize();
    // Assignment goes into an initialized table and has to carry every field that SaveToFile
    // writes.
    copy = *t;
    EXPECT_EQ(copy.GetNumMLConstr1(), 1);
    EXPECT_EQ(copy.GetDesignSetting(), 5);
    copy.SaveToFile(c);
    const std::string bytesC = WithoutModifiedStamp(test::ReadFileBytes(c)),
                      want = WithoutModifiedStamp(bytesA);
    // Walks to the first differing byte, so that a failure names an offset instead of printing two
    // binary strings. If all bytes of want are matched, diff ends at want.size().
    size_t diff = 0;
    while (diff < std::min(bytesC.size(), want.size()) && bytesC[diff] == want[diff])
        ++diff;
    EXPECT_EQ(diff, want.size()) << "sizes " << bytesC.size() << " " << want.size();
}

TEST(RawDesign, DamagedCountersAndRunOrderAreRefused)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = FullDesign();
    std::string a = dir.File("a.00D"), b = dir.File("b.00D");
    t->SaveToFile(a);
    const std::string bytes = test::ReadFileBytes(a);
    struct Damage {
        size_t off;
        int32_t value;
    };
    // The image is the file's first record; the run order's record holds 3, 1, 4, 2.
    std::string order(16, '\0');
    // Builds the 16 bytes of the run order 3, 1, 4, 2 with the same PutI32 that applies the
    // damage, to find them in the file.
    for (int i = 0; i < 4; ++i)
        rec::PutI32(reinterpret_cast<uint8_t*>(order.data()), size_t(4 * i), (int32_t[]){3, 1, 4, 2}[i]);
    // The position is searched for because it depends on the records before it; without a hit the
    // offsets below would be meaningless, so the test stops there.
    const size_t seq = bytes.rfind(order);
    ASSERT_NE(seq, std::string::npos);
    // Each case breaks one range in a table of 3 variables and 4 samples: 9 is larger than either
    // count, -1 is no count, and 4 exceeds the 3 variables. In the run order, entries must lie in
    // 1 to 4, so 5, 0 and -1 are tried at its second, first and third place.
    for (const Damage& d : {Damage{768, 9}, Damage{792, -1}, Damage{6012, 4}, Damage{seq + 4, 5},
                            Damage{seq, 0}, Damage{seq + 8, -1}}) {
        // Starts from the intact bytes each time, so every load meets exactly one damaged number.
        std::string bad = bytes;
        rec::PutI32(reinterpret_cast<uint8_t*>(bad.data()), d.off, d.value);
        test::WriteFileBytes(b, bad);
        auto x = std::make_unique<CRawDesignData>();
        x->Initialize();
        // A load that succeeds is the failure here. The exception must also carry the cause for a
        // file that is not valid, so a refusal for some other reason does not pass.
        try {
            x->FastLoadFromFile(b.c_str(), MDS_MEMORY, true, true, false);
            ADD_FAILURE() << "loaded damage at " << d.off;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE) << d.off;
        }
    }
}

TEST(RawDesign, OlderLayoutIsReadAndWrittenCurrent)
{
    test::ScriptedHooks hooks;
    auto t = FullDesign();
    CRawDesignData fresh;
    fresh.Initialize();
    t->GetMixConstraints() = fresh.GetMixConstraints(); // empty: keeps the queue out of it
    std::vector<uint8_t> cur = Image(*t);
    // The same record in the layout of format 12: the set image in 600 bytes, later fields 4536
    // bytes earlier, nothing from 6348 on.
    std::vector<uint8_t> old(CRawDesignData::STRUCT_SIZE, 0);
    // In the current layout the set image fills bytes 872 to 6007, which is 5136 bytes; in the
    // older one it takes 600, hence the shift of 5136 - 600 = 4536. The fields from 6008 on
    // therefore start at 872 + 600 = 1472, and 6348 - 6008 = 340 bytes of them are copied, the
    // flag at 6344 being the last.
    std::memcpy(old.data(), cur.data(), 872 + 600);
    std::memcpy(old.data() + 1472, cur.data() + 6008, 6348 - 6008);
    auto in = std::make_unique<CRawDesignData>();
    in->Initialize();
    // The format number travels with the queue; it is what tells UseChunk to read the record in
    // the older layout.
    CSAQueue q(MDS_MEMORY, 12);
    // With this set, internal errors are collected in the hooks and do not throw, so the loop
    // below can report every one of them.
    hooks.SetContinueOnInternalError(true);
    in->UseChunk(old.data(), &q);
    for (const auto& e : hooks.internalErrors)
        ADD_FAILURE() << e;
    // FullDesign set these to 1, 1 and 5, but they lie from 6348 on, which the older record lacks.
    // The loaded table must show zeros and not read past the old fields.
    EXPECT_TRUE(in->HasNoMLConstrGroups());
    EXPECT_EQ(in->GetNumMLConstr1(), 0);
    EXPECT_EQ(in->GetFirstMLConstr2(), 0);
    EXPECT_EQ(in->GetDesignSetting(), 0);
    // The last field the older record has, at 6344 - 4536 = 1808.
    EXPECT_TRUE(in->GetPredefinedSetsFlag());
    EXPECT_EQ(in->GetRandomizeOption(), 2);
    EXPECT_EQ(in->GetLatticeDegree(), 2);
    EXPECT_EQ(in->GetCondNumber(), 12.5f);
    EXPECT_EQ(in->GetNumCubeSam(), 1);
    // Saving again uses the current layout whatever was read, so the fields are back at their
    // current offsets.
    std::vector<uint8_t> again = Image(*in);
    EXPECT_EQ(rec::GetI32(again.data(), 6344), 1);
    EXPECT_EQ(rec::GetI32(again.data(), 6036), 2);
    EXPECT_EQ(rec::GetI32(again.data(), 6008), 2);
    // Byte 1808 is where the older layout keeps the flag of 6344. In the current layout it lies
    // inside the set image, so it must match the current image and not hold a leftover of the old
    // one.
    EXPECT_EQ(rec::GetI32(again.data(), 1808 - 4536 + 4536), rec::GetI32(cur.data(), 1808));
}

TEST(RawDesign, CountersFollowTheShapeOperations)
{
    test::ScriptedHooks hooks;
    auto t = MakeDesign(3, 4);
    *t->GetXVarProps(1) = DesignVar(2, {0, 1});
    // A centroid sample counts among the cube samples, as the count of 1 below shows; the
    // reference sample does not.
    t->GetSamProps(1)->SetSampleType(DPT_CENTROID);
    t->GetSamProps(2)->SetSampleType(DPT_REFERENCE);
    t->RecountVectors();
    EXPECT_EQ(t->GetNumDesignVar(), 1);
    EXPECT_EQ(t->GetNumNonDesignVar(), 2);
    EXPECT_EQ(t->GetNumCubeSam(), 1);
    CVarProps resp;
    resp.Initialize();
    resp.SetVarType(VAR_RESPONSE);
    // Three responses go in before variable 2, so the non-design variables grow from 2 to 5 and
    // the designed one stays first.
    t->InsertVars(2, std::make_unique<CVarProps>(resp), "r", nullptr, 3);
    EXPECT_EQ(t->GetNumNonDesignVar(), 5);
    // Removes the only designed variable, which must lower the design count and leave the other
    // alone.
    t->DeleteVar(1);
    EXPECT_EQ(t->GetNumDesignVar(), 0);
    CSamProps star;
    star.Initialize();
    star.SetSampleType(DPT_STAR);
    // The two star samples become samples 5 and 6 of the table.
    t->ExpandHeight(2, star, "st");
    EXPECT_EQ(t->GetNumStarSam(), 2);
    // Takes out the centroid sample and one of the two stars. Old samples 2, 3, 4 and 6 remain,
    // renumbered 1 to 4.
    t->DeleteSams(CSet("1,5"));
    EXPECT_EQ(t->GetNumCubeSam(), 0);
    EXPECT_EQ(t->GetNumStarSam(), 1);
    // Sample 2 is now the plain old sample 3; replacing its record turns it into a star, so the
    // count goes from 1 to 2.
    t->UpdateSam(2, star, nullptr);
    EXPECT_EQ(t->GetNumStarSam(), 2);
    // The counters as the operations left them, taken before RecountVectors derives them afresh
    // from the records. The two must agree, or counts would drift with every change of shape.
    const int32_t before[] = {t->GetNumCubeSam(),    t->GetNumStarSam(),    t->GetNumCenterSam(),
                              t->GetNumDesignVar1(), t->GetNumDesignVar2(), t->GetNumNonDesignVar()};
    t->RecountVectors();
    const int32_t after[] = {t->GetNumCubeSam(),    t->GetNumStarSam(),    t->GetNumCenterSam(),
                             t->GetNumDesignVar1(), t->GetNumDesignVar2(), t->GetNumNonDesignVar()};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(before[i], after[i]) << i;
    EXPECT_TRUE(TableInvariants(*t));

    hooks.SetContinueOnInternalError(true);
    // There is no variable 99. With errors set to continue, the call returns instead of throwing,
    // and a count lowered before the range check would show here.
    t->DeleteVar(99); // refused: nothing counted
    EXPECT_EQ(t->GetNumNonDesignVar(), after[5]);
    EXPECT_EQ(t->GetNumMixVars(), 0);
    t->SetNumMixVars(3);
    EXPECT_EQ(t->GetNumMixVars(), 3);
}

TEST(RawDesign, ConstraintTexts)
{
    test::ScriptedHooks hooks;
    struct Case {
        std::vector<float> column;
        int32_t nUnit;
        const char* text;
    };
    // Terms with a zero coefficient are left out, and so is a zero constant, but letters go by
    // position: {0, 2, 0.35} starts with B. For percentages only the constant is multiplied by
    // 100, so -0.2 becomes -20.000 while the coefficients stay. The constant brings its own " + ",
    // which remains even if no term stands before it.
    const Case cases[] = {
        {{1, 1, -0.5f, -0.2f}, 1, "1.000*A + 1.000*B + -0.500*C + -0.200 >= 0"},
        {{1, 1, -0.5f, -0.2f}, MCU_PERCENTAGES, "1.000*A + 1.000*B + -0.500*C + -20.000 >= 0"},
        {{0, 0, 0}, 1, " >= 0"},
        {{0, 0, 5}, 1, " + 5.000 >= 0"},
        {{0, 2, 0.35f}, MCU_PERCENTAGES, "2.000*B + 35.000 >= 0"},
    };
    for (const Case& k : cases) {
        CMatrix c = ConstraintMatrix({k.column});
        EXPECT_EQ(CRawDesignData::BuildMLConstraintString(c, c.GetStartCol(), k.nUnit), k.text);
    }
    // The form with names: Pres has coefficient 0 and drops out, while Time keeps its own
    // coefficient and does not move up.
    CMatrix c = ConstraintMatrix({{1, 0, 2, -1}});
    CNameList names;
    for (const char* s : {"Temp", "Pres", "Time"})
        names.push_back(MakeName(s));
    std::vector<std::string> shared;
    int32_t idx = 0;
    EXPECT_EQ(CRawDesignData::BuildMLConstraintString(c, c.GetStartCol(), 1, names, shared, &idx),
              "1.000*Temp + 2.000*Time + -1.000 >= 0");
    EXPECT_EQ(idx, 0);

    hooks.SetContinueOnInternalError(true);
    // The matrix has a single column, so the next one is out of range: one internal error is
    // reported and the text is empty.
    EXPECT_EQ(CRawDesignData::BuildMLConstraintString(c, c.GetStartCol() + 1, 1), "");
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST(RawDesign, ObjectInformation)
{
    test::ScriptedHooks hooks;
    auto t = FullDesign();
    CStringList lines;
    t->BuildSpecificObjectInfo(&lines);
    // Compared from the end of the list, since the constraints and the condition number come last;
    // the lines before them are not fixed by this check.
    const std::vector<std::string> tail = {
        " ", "Multi-linear constraints:", "1.000*V1 + 1.000*V2 + -0.500*V3 + -0.200 >= 0", " ",
        "Condition number: 12.500"};
    // Needed before the iterator arithmetic below, which would otherwise step in front of the
    // first line.
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(tail.size()), lines.end()), tail);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Design Variables:        2"), lines.end());
    // Cube, star and centre sample together; the plain fourth sample is not counted.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Design Samples:          3"), lines.end());

    CRawDesignData fresh;
    fresh.Initialize();
    // Empties the constraint matrix, so the second text is built for a table without constraints.
    t->GetMixConstraints() = fresh.GetMixConstraints();
    t->SetFileTypeCode(FTC_DATA_DES_FRACFACTORIAL);
    // Without this the searches below could match lines left from the first call.
    lines.clear();
    t->BuildSpecificObjectInfo(&lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Resolution: III"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   C=AB"), lines.end());
}

TEST(RawDesign, AnalysisMatrixUsesLevelValues)
{
    test::ScriptedHooks hooks;
    auto t = MakeDesign(3, 4);
    *t->GetXVarProps(1) = DesignVar(1, {10, 20});
    // Level indices: the variable's real values are 10, 20, 10, 20.
    SetColumn(*t, 1, {0, 1, 0, 1});
    SetColumn(*t, 2, {1, 2, 3, 5});
    CVarProps cat;
    cat.Initialize();
    cat.SetVarType(VAR_DESIGNED);
    cat.SetDataType(DT_CATEGORY);
    for (const char* s : {"a", "b", "c"})
        cat.AddCatLevel(s);
    *t->GetXVarProps(3) = cat;
    SetColumn(*t, 3, {0, 1, 2, 0});
    CSet x("1-3");
    // Three terms, each closed by 0: the square of variable 1, then 1 with 2, then 2 with 3. With
    // the three main effects this makes the six columns asserted below.
    x.GetVarInteractions().GetTermArray() = {1, 1, 0, 1, 2, 0, 2, 3, 0};
    auto mx = t->CreateXRawIntMatrix(CSet("1-4"), x);
    ASSERT_NE(mx, nullptr);
    ASSERT_EQ(mx->GetWidth(), 6);
    std::vector<float> main1, ab, sq, bc;
    // The columns do not follow the order of the terms: the products of two different variables
    // come first, in 4 and 5, and the square comes last, in 6.
    for (int r = 1; r <= 4; ++r) {
        main1.push_back(mx->GetValue(1, r, 0));
        ab.push_back(mx->GetValue(4, r, 0));
        bc.push_back(mx->GetValue(5, r, 0));
        sq.push_back(mx->GetValue(6, r, 0));
    }
    // The main effect keeps the level indices; only the interaction columns are computed from the
    // level values, centred and scaled.
    EXPECT_EQ(main1, (std::vector<float>{0, 1, 0, 1}));
    // 10, 20, 10, 20: centre 15, standard deviation 10 / sqrt(3): scaled -+0.8660254.
    for (float f : sq)
        EXPECT_NEAR(f, 0.75f, 1e-6);
    EXPECT_NEAR(ab[0], -0.8660254f * -1.0246951f, 1e-5); // B = 1, 2, 3, 5: centre 2.75, sd 1.7078
    // Variable 3 is a category variable, whose levels are texts without a number to multiply, so
    // its product is missing in every sample.
    for (float f : bc)
        EXPECT_TRUE(IsMiss(f));

    // The same request with the last argument false: the square's column is still there, but its
    // first cell is missing.
    auto plain = t->CreateXRawIntMatrix(CSet("1-4"), x, false);
    EXPECT_TRUE(IsMiss(plain->GetValue(6, 1, 0)));
}

TEST(RawDesign, TablesFromOneVectorAndThePlainCopy)
{
    test::ScriptedHooks hooks;
    auto t = MakeDesign(2, 6);
    *t->GetXVarProps(1) = DesignVar(1, {10, 20});
    // Stands for 10, 20, 20, 10, missing, 20: the new tables are expected to hold these level
    // values, as they have no levels to look indices up in.
    SetColumn(*t, 1, {0, 1, 1, 0, m, 1});
    CNameList vn, sn;
    for (int i = 0; i < 4; ++i)
        vn.push_back(MakeName("c"));
    for (int i = 0; i < 2; ++i)
        sn.push_back(MakeName("r"));
    // Six cells are spread over 4 variables and 2 samples, filling one sample after the other.
    auto d = t->CreateRawDataFromVar(1, 4, 2, CVarProps(), CSamProps(), std::move(vn), std::move(sn));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->IsDesignDataSet());
    EXPECT_TRUE(TableInvariants(*d));
    // Sample 1 takes cells 1-4, sample 2 cells 5-6 and two missing values (listed variable by variable).
    EXPECT_TRUE(test::NearOrMissing(AllValues(*d), {10, m, 20, 20, 20, m, 10, m}));

    CNameList vn2, sn2;
    vn2.push_back(MakeName("a"));
    vn2.push_back(MakeName("b"));
    sn2.push_back(MakeName("r"));
    // Sample 2 holds index 1 in the designed variable, which becomes 20, and a plain cell in
    // variable 2, which is taken over as it is.
    auto s = t->CreateRawDataFromSam(2, 2, 1, CVarProps(), CSamProps(), std::move(vn2), std::move(sn2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(AllValues(*s), (std::vector<float>{20, Cell(2, 2)}));

    t->GetSamProps(2)->SetSampleType(DPT_CUBE);
    t->GetSamProps(2)->SetDesignPoint(4);
    // The copy must lose everything that marks a design: the file type, the levels, the variable
    // type, the sample type and the design point. Its cells then have to hold real values, since
    // the indices would mean nothing without levels.
    auto plain = t->CreateNonDesignCopy();
    EXPECT_EQ(plain->GetFileTypeCode(), FTC_DATA);
    EXPECT_FALSE(plain->Is3DDataSet());
    EXPECT_TRUE(TableInvariants(*plain));
    EXPECT_EQ(plain->GetXVarProps(1)->GetNumLevels(), 0);
    EXPECT_EQ(plain->GetXVarProps(1)->GetVarType(), VAR_RESPONSE);
    EXPECT_EQ(plain->GetSamProps(2)->GetSampleType(), 0);
    EXPECT_EQ(plain->GetSamProps(2)->GetDesignPoint(), 0);
    // Listed variable by variable, so the first six entries are the former designed variable.
    const std::vector<float> all = AllValues(*plain);
    EXPECT_TRUE(
        test::NearOrMissing(std::vector<float>(all.begin(), all.begin() + 6), {10, 20, 20, 10, m, 20}));
    // The designed table itself is unchanged.
    EXPECT_EQ(Value(*t, 1, 2), 1.0f);
}

} // namespace
