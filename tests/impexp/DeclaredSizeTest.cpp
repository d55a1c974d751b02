// Files whose headers declare more values than their bytes hold: each reader refuses them before
// anything is allocated for the values. Every import runs in a fresh process under an
// address-space limit, so that an allocation of the declared size would end in running out instead
// of the refusal.

#include "ImpExpSupport.h"

#include "impexp/Jcamp.h"
#include "impexp/MatlabHandler.h"
#include "impexp/MvaCdfFile.h"
#include "impexp/MvaCdfHandler.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace ie_test;

// (the sanitizers need the address space that the test takes away)
#ifndef VELTRANE_SANITIZED
namespace {

void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}

/// A version 5 MAT-file with one double array "X" of 46341 x 46341 (17 GB) holding one value.
std::string HugeMatFile()
{
    std::string s(116, ' ');
    s.replace(0, 10, "MATLAB 5.0");
    s.append(8, '\0');
    s.push_back('\x00');
    s.push_back('\x01');
    s.append("IM");
    std::string body;
    Put32(body, 6); // array flags
    Put32(body, 8);
    Put32(body, 6); // double
    Put32(body, 0);
    Put32(body, 5); // dimensions
    Put32(body, 8);
    Put32(body, 46341);
    Put32(body, 46341);
    Put32(body, 1 | (1u << 16)); // the name "X" in the small element form
    body.append("X\0\0\0", 4);
    Put32(body, 9); // the real part: one double
    Put32(body, 8);
    body.append(8, '\0');
    Put32(s, 14);
    Put32(s, uint32_t(body.size()));
    return s + body;
}

/// An observations file of 100 doubles per record whose header claims 0x00100002 records.
std::string HugeMvaCdfFile(const std::string& sPath)
{
    {
        CMVACDFFile f;
        f.Create(sPath, 100, 0, "double", 8, 1);
        std::array<int32_t, 7> t{};
        std::vector<double> e(100, 1.0);
        f.WriteObsData("a", t, 0, e.data());
        f.WriteObsData("b", t, 0, e.data());
    }
    std::string bytes = test::ReadFileBytes(sPath);
    bytes[4] = 0x00; // the record count, big-endian
    bytes[5] = 0x10;
    return bytes;
}

/// A spectrum file that declares 400,000,000 points and holds two.
std::string HugeJcampFile()
{
    return "##TITLE=Huge\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=NIR\r\n##XUNITS=NM\r\n##YUNITS=A\r\n"
           "##XFACTOR=1.0\r\n##YFACTOR=1.0\r\n##FIRSTX=1\r\n##LASTX=400000000\r\n"
           "##NPOINTS=400000000\r\n##XYDATA=(X++(Y..Y))\r\n1 5 6\r\n##END=\r\n";
}

void WriteFile(const std::string& sPath, const std::string& bytes)
{
    std::ofstream out(sPath, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace
#endif

TEST(DeclaredSize, FilesDeclaringMoreValuesThanTheirBytesAreRefusedBeforeAllocating)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "the sanitizers need the address space";
#else
    test::TempDir dir;
    const std::string sMat = dir.File("huge.mat"), sCdf = dir.File("huge.cdf"), sJdx = dir.File("huge.jdx");
    WriteFile(sMat, HugeMatFile());
    WriteFile(sCdf, HugeMvaCdfFile(sCdf));
    WriteFile(sJdx, HugeJcampFile());
    struct Case {
        const char* sFormat;
        std::function<int32_t(CImportInterface*)> import;
        const char* sTold; ///< part of the one message the user sees
    };
    const Case cases[] = {
        {"MAT-file", [&](CImportInterface* t) { return CMatlabImpExpHandler().DoImportFile(sMat, t); },
         "Cannot read directory"},
        {"MVACDF", [&](CImportInterface* t) { return CMVACDFImpExpHandler().DoImportFile(sCdf, t); },
         "The file is shorter than its header says"},
        {"JCAMP-DX",
         [&](CImportInterface* t) {
             CJcampImpExpHandler h;
             CDirectSpectrumChooser chooser;
             chooser.SetOption("file=" + sJdx);
             h.SetChooser(&chooser);
             const int32_t r = h.DoImportFile("", t);
             h.SetChooser(nullptr);
             return r;
         },
         "NPOINTS"},
    };
    for (const Case& c : cases) {
        auto body = [&] {
            test::ScriptedHooks hooks;
            CRecordingTarget target;
            ie_test::LimitAddressSpace();
            const int32_t nResult = c.import(&target);
            bool bTold = false;
            for (const auto& b : hooks.boxes)
                bTold = bTold || b.text.find(c.sTold) != std::string::npos;
            std::_Exit(nResult != IMPEXP_OK && bTold && target.canImportCalls == 0 ? 0 : 1);
        };
        EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "") << c.sFormat;
    }
#endif
}
