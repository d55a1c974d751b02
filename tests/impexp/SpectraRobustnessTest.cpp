// Damaged spectrum files: truncations and single-byte changes of small fixtures are either read
// or refused with a result code, without a failed internal check.

#include "SpectrumSupport.h"

#include "impexp/Apc.h"
#include "impexp/Grams.h"
#include "impexp/GuidedWave.h"
#include "impexp/Jcamp.h"
#include "impexp/Spectral.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const std::string kDir = std::string(VELTRANE_TEST_DATA_DIR) + "/spectra/";

/// Imports truncations at every 7th length and every 3rd byte changed to 0xFF or '#'.
void Damage(CSpectrumImpExpHandler& h, const std::string& fixture, const std::string& name)
{
    test::ScriptedHooks hooks; // an internal-error report would throw
    test::TempDir dir;
    const std::string bytes = test::ReadFileBytes(kDir + fixture);
    const std::string path = dir.File(name);
    std::vector<std::string> variants;
    for (size_t n = 0; n < bytes.size(); n += 7)
        variants.push_back(bytes.substr(0, n));
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::string b = bytes;
        b[i] = i % 2 ? '\xFF' : '#';
        variants.push_back(b);
    }
    for (const std::string& v : variants) {
        test::WriteFileBytes(path, v);
        int32_t code = spec_test::Import(h, {path}).code;
        EXPECT_TRUE(code == 0 || (code >= 3000 && code <= 3011))
            << fixture << " " << v.size() << ": " << code;
    }
}

} // namespace

TEST(SpectraRobustness, SpcFiles)
{
    CGramsImpExpHandler h;
    for (const char* f : {"spc_multi.spc", "spc_old.spc", "spc_xarray.spc"})
        Damage(h, f, "x.spc");
}

TEST(SpectraRobustness, JcampFiles)
{
    CJcampImpExpHandler h;
    for (const char* f : {"jcamp_points.jdx", "ours_export.jdx"})
        Damage(h, f, "x.jdx");
}
