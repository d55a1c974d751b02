// Tables read from files of an older format (below 14: sets and names in their older records) are
// saved in the current layout under the current format number, so that the saved file reads back
// as it was written; a failed save keeps the number the table was read with.

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace dt_test;

namespace {

int32_t I32At(const std::string& b, size_t off)
{
    return rec::GetI32(reinterpret_cast<const uint8_t*>(b.data()), off);
}

void PutI32At(std::string& b, size_t off, int32_t v)
{
    rec::PutI32(reinterpret_cast<uint8_t*>(b.data()), off, v);
}

std::string WithoutModifiedStamp(std::string bytes)
{
    if (bytes.size() >= 248)
        bytes.replace(172, 76, 76, '\0');
    if (bytes.size() >= 268)
        bytes.replace(260, 8, 8, '\0'); // the save stamp
    return bytes;
}

struct SRecord {
    rec::SRecordHead head;
    std::string payload;
};

// A set image of the current layout (5136 bytes: name, type, flag, term head at 88, text at 104)
// in the older one (600 bytes: text at 88, term head at 584).
std::string OlderSetImage(const std::string& cur)
{
    std::string old(600, '\0');
    old.replace(0, 88, cur, 0, 88);
    const size_t nText = std::min<size_t>(std::strlen(cur.data() + 104), 495);
    old.replace(88, nText, cur, 104, nText);
    old.replace(584, 16, cur, 88, 16);
    return old;
}

// A name image of the current layout (40 units) in the older one (16 units, 32 bytes).
std::string OlderNameImage(const std::string& cur)
{
    std::string old = cur.substr(0, 32);
    old[30] = old[31] = '\0';
    return old;
}

// The file of a table saved in the current layout, rewritten as a file of format 13 holds it: every
// set record in the 600-byte form, every name record in the 32-byte form, the heads that point at
// them (in the top record and in other records) with the new entry sizes.
std::string ToFormat13(const std::string& cur)
{
    const size_t nTop = size_t(I32At(cur, 252));
    std::string top = cur.substr(0, nTop);
    std::vector<SRecord> records;
    for (size_t pos = nTop; pos + 16 <= cur.size();) {
        SRecord r;
        r.head = rec::GetHead(reinterpret_cast<const uint8_t*>(cur.data()), pos);
        const size_t n = size_t(r.head.nNumEntries) * size_t(r.head.nStructSize);
        r.payload = cur.substr(pos + 16, n);
        records.push_back(std::move(r));
        pos += 16 + n;
    }
    auto patchHeads = [&](std::string& block, const rec::SRecordHead& from, int32_t nNewSize) {
        for (size_t off = 0; off + 16 <= block.size(); off += 4)
            if (rec::GetHead(reinterpret_cast<const uint8_t*>(block.data()), off) == from)
                PutI32At(block, off + 12, nNewSize);
    };
    for (SRecord& r : records) {
        std::string (*convert)(const std::string&) = nullptr;
        int32_t nNewSize = 0;
        if (r.head.nStructID == SID_SET && r.head.nStructSize == SET_STRUCT_SIZE) {
            convert = OlderSetImage;
            nNewSize = 600;
        } else if (r.head.nStructID == SID_NAME && r.head.nStructSize == 80) {
            convert = OlderNameImage;
            nNewSize = 32;
        } else {
            continue;
        }
        patchHeads(top, r.head, nNewSize);
        for (SRecord& other : records)
            if (&other != &r)
                patchHeads(other.payload, r.head, nNewSize);
        std::string payload;
        for (int32_t i = 0; i < r.head.nNumEntries; ++i)
            payload +=
                convert(r.payload.substr(size_t(i) * size_t(r.head.nStructSize), size_t(r.head.nStructSize)));
        r.payload = std::move(payload);
        r.head.nStructSize = nNewSize;
    }
    PutI32At(top, 84, 13);
    std::string out = top;
    for (const SRecord& r : records) {
        std::string head(16, '\0');
        rec::PutHead(reinterpret_cast<uint8_t*>(head.data()), 0, r.head);
        out += head + r.payload;
    }
    return out;
}

class OldFormat : public ::testing::Test {
protected:
    OldFormat()
    {
        auto t = MakeTable(4, 3);
        AddUserSet(*t, true, "Pair", "2-3");
        AddUserSet(*t, false, "Odd", "1,3");
        t->GetVarSet("Pair")->GetVarInteractions().GetTermArray() = {1, 2, 0};
        t->SetDefXVarSet("Pair");
        t->GetSamProps(2)->SetTestSampleCode(-1);
        t->GetNotes().push_back("note\n");
        current = dir.File("cur.00D");
        t->SaveToFile(current);
        older = dir.File("old.00D");
        test::WriteFileBytes(older, ToFormat13(test::ReadFileBytes(current)));
        std::string defaults = test::ReadFileBytes(dir.path() / "cur.00P");
        PutI32At(defaults, 84, 13);
        test::WriteFileBytes(dir.path() / "old.00P", defaults);
        test::WriteFileBytes(dir.path() / "old.00T", "note\n");
    }

    std::unique_ptr<CRawData> LoadOlder()
    {
        auto in = std::make_unique<CRawData>();
        in->Initialize();
        in->FastLoadFromFile(older.c_str(), MDS_MEMORY, true, true, false);
        return in;
    }

    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::string current, older;
};

TEST_F(OldFormat, TheRewrittenFileIsReadInTheOlderLayout)
{
    auto in = LoadOlder();
    EXPECT_EQ(in->GetFormatNumber(), 13);
    EXPECT_EQ(in->GetDataDefs().GetFormatNumber(), 13);
    EXPECT_TRUE(TableInvariants(*in));
    EXPECT_EQ(SetText(*in, true, "Pair"), "2-3");
    EXPECT_EQ(in->GetVarSet("Pair")->GetVarInteractions().GetTermArray(), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(SetText(*in, false, "Odd"), "1,3");
    EXPECT_EQ(VarName(*in, 4), "V4");
    EXPECT_EQ(Value(*in, 4, 3), Cell(4, 3));
    EXPECT_EQ(in->GetSamProps(2)->GetTestSampleCode(), -1);
}

TEST_F(OldFormat, SavingWritesTheCurrentFormatAndReadsBackTheSame)
{
    auto in = LoadOlder();
    const std::string again = dir.File("again.00D");
    in->SaveToFile(again);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(in->GetFormatNumber(), 999);
    const std::string bytes = test::ReadFileBytes(again);
    EXPECT_EQ(I32At(bytes, 84), 999);
    // Byte for byte the file the table was first saved to.
    EXPECT_EQ(WithoutModifiedStamp(bytes), WithoutModifiedStamp(test::ReadFileBytes(current)));
    EXPECT_EQ(I32At(test::ReadFileBytes(dir.path() / "again.00P"), 84), 999);

    CRawData back;
    back.Initialize();
    back.FastLoadFromFile(again.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(back.GetFormatNumber(), 999);
    EXPECT_TRUE(TableInvariants(back));
    EXPECT_EQ(SetText(back, true, "Pair"), "2-3");
    EXPECT_EQ(back.GetVarSet("Pair")->GetVarInteractions().GetTermArray(), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(back.GetVarSets()[size_t(back.GetDefXVarSet() - 1)]->GetSetName(), "Pair");
    EXPECT_EQ(VarName(back, 2), "V2");
    EXPECT_EQ(SamName(back, 3), "S3");
    EXPECT_EQ(back.GetSamProps(2)->GetTestSampleCode(), -1);
    ASSERT_EQ(back.GetNotes().size(), 1u);
    EXPECT_EQ(back.GetNotes()[0], "note\n");
}

TEST_F(OldFormat, AFailedSaveKeepsTheFormatNumberTheTableWasReadWith)
{
    auto in = LoadOlder();
    const std::string nowhere = (dir.path() / "missing" / "x.00D").string();
    EXPECT_THROW(in->SaveToFile(nowhere), CExtFileException);
    EXPECT_EQ(in->GetFormatNumber(), 13);
    // And a later save still writes the current format.
    const std::string again = dir.File("later.00D");
    in->SaveToFile(again);
    EXPECT_EQ(I32At(test::ReadFileBytes(again), 84), 999);
}

} // namespace
