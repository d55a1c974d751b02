// Names longer than a table's name holds are cut on import, and the import says how many, once,
// whichever reader brought them.

#include "ImpExpSupport.h"
#include "SpectrumSupport.h"

#include "impexp/AsciiHandler.h"
#include "impexp/Jcamp.h"
#include "impexp/MvaCdfFile.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ie_test;

namespace {

// No comma may go in here, since the ASCII case puts the text unquoted between commas. Cut to 39
// characters it reads "A name of fifty characters: longer than".
const std::string kLong50 = "A name of fifty characters: longer than 39 to cut!"; // 50
const std::string kLong45 = "Sample names too can run past what they hold.";      // 45

// Gives back null when the handler reports anything but 0, which the test catches before it looks
// at names.
std::unique_ptr<CRawData> ImportAscii(const std::string& text)
{
    plat::CMemFile f{std::string_view(text)};
    CAsciiOptions o;
    // With both flags on, the first line holds only variable names and each later line starts with
    // its sample name, so "S1,1,2" is sample S1 with two values.
    o.bVarNames = o.bSamNames = true;
    CAsciiImpExpHandler h;
    CTableImportTarget target;
    return h.DoImport(&f, &target, o) == 0 ? target.TakeTable() : nullptr;
}

} // namespace

TEST(NameCut, NamesLongerThanANameHoldsAreCutAndCountedOnce)
{
    ASSERT_EQ(kLong50.size(), 50u);
    ASSERT_EQ(kLong45.size(), 45u);
    test::TempDir dir;
    struct Case {
        const char* sReader;
        std::function<std::unique_ptr<CRawData>()> import;
        // Variable and sample names are counted together: one long name of each kind makes 2.
        int nCut;
        // Both count from 1. The long variable name comes second in the ASCII text, third in
        // JCAMP-DX (after the two points at 400 and 402) and first in MVACDF.
        int nVar, nSam; ///< a cell whose name was cut (0: none of that kind)
    };
    // The imports are stored as functions so that they run inside the loop, after the hooks that
    // collect their messages are in place.
    const Case cases[] = {
        {"ASCII", [] { return ImportAscii("short," + kLong50 + "\n" + kLong45 + ",1,2\nS2,3,4\n"); }, 2, 2,
         1},
        {"JCAMP-DX",
         [&] {
             const std::string path = dir.File("long.jdx");
             test::WriteFileBytes(
                 path, "##TITLE=T\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=NIR\r\n##SAMPLE DESCRIPTION=" + kLong45 +
                           "\r\n##XUNITS=NM\r\n##YUNITS=A\r\n##XFACTOR=1.0\r\n##YFACTOR=1.0\r\n"
                           "##FIRSTX=400\r\n##LASTX=402\r\n##NPOINTS=2\r\n##CONCENTRATIONS= "
                           "(NCU)\r\n(<" +
                           kLong50 + ">, 12.5, %)\r\n##XYDATA=(X++(Y..Y))\r\n400 1 2\r\n##END=\r\n");
             CJcampImpExpHandler h;
             spec_test::Imported r = spec_test::Import(h, {path});
             return std::move(r.t);
         },
         2, 3, 1},
        {"MVACDF",
         [&] {
             const std::string path = dir.File("long.cdf");
             {
                 // The inner block closes and destroys the writer before the handler opens the
                 // same path.
                 CMVACDFFile f;
                 f.Create(path, 2, 0, "double", 255, 1);
                 f.WriteColumnHeaders({kLong50, "short"});
                 std::array<int32_t, 7> t{2026, 1, 1, 0, 0, 0, 0};
                 const double v[2] = {1, 2};
                 f.WriteObsData(kLong45, t, 0, v);
                 f.Close();
             }
             CMVACDFImpExpHandler h;
             CTableImportTarget target;
             return h.DoImportFile(path, &target) == 0 ? target.TakeTable() : nullptr;
         },
         2, 1, 1},
        {"ASCII, short names", [] { return ImportAscii("V1,V2\nS1,1,2\n"); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sReader);
        test::ScriptedHooks hooks;
        auto t = c.import();
        ASSERT_NE(t, nullptr);
        std::vector<std::string> told;
        // Other messages are passed over; only the one about cut names is counted.
        for (const auto& b : hooks.boxes)
            if (b.text.find("longer than 39 characters") != std::string::npos)
                told.push_back(b.text);
        if (c.nCut == 0) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        // Two names are cut in each of these cases, so a message for each name would give 2 here.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0],
                  std::to_string(c.nCut) +
                      " imported name(s) were longer than 39 characters and were cut to their first 39 "
                      "characters.");
        EXPECT_EQ(VarName(*t, c.nVar), kLong50.substr(0, 39));
        EXPECT_EQ(SamName(*t, c.nSam), kLong45.substr(0, 39));
    }
}
