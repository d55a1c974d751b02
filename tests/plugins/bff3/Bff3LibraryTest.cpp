/*
 * Loads the built reader library with dlopen and calls it through its exported functions, so that
 * names, protocol version and numeric codes are checked as the loading process meets them. The
 * suite setup loads it once into a shared handle. Each test asserts that handle first, because
 * symbol lookups go through it, and the second test then works on reader handles it gets from the
 * open call.
 */
#include "plugins/UdiProtocol.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The built reader library, loaded as the helper process loads it.
class Bff3Library : public ::testing::Test {
protected:
    static void SetUpTestSuite() { handle = dlopen(VELT_BFF3_LIB, RTLD_NOW | RTLD_LOCAL); }
    template <class F>
    F Fn(const char* name)
    {
        // The cast is unchecked: F must match the exported function's signature, and a name that
        // is not found gives a null pointer.
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    static void* handle;
};

void* Bff3Library::handle = nullptr;

} // namespace

TEST_F(Bff3Library, ExportsTheProtocolAndItsThreeCounts)
{
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : {VELT_UDI_FN_VERSION, VELT_UDI_FN_OPEN, VELT_UDI_FN_IMPORT_UI, VELT_UDI_FN_IMPORT,
                             VELT_UDI_FN_ADD_FILE, VELT_UDI_FN_SAMPLES, VELT_UDI_FN_VARIABLES,
                             VELT_UDI_FN_VAR_NAME, VELT_UDI_FN_SAM_NAME, VELT_UDI_FN_DATA, VELT_UDI_FN_CLOSE,
                             VELT_UDI_FN_INGREDIENTS, VELT_UDI_FN_SENSORS, VELT_UDI_FN_SPECTRA})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    EXPECT_EQ(Fn<VeltUdiProtocolVersionFn>(VELT_UDI_FN_VERSION)(), VELT_UDI_PROTOCOL_VERSION);
}

TEST_F(Bff3Library, HandlesAreCheckedBeforeAnythingElse)
{
    ASSERT_NE(handle, nullptr) << dlerror();
    auto open = Fn<VeltUdiOpenHandleFn>(VELT_UDI_FN_OPEN);
    auto close = Fn<VeltUdiCloseHandleFn>(VELT_UDI_FN_CLOSE);
    auto samples = Fn<VeltUdiCountFn>(VELT_UDI_FN_SAMPLES);
    auto add = Fn<VeltUdiAddFileNameFn>(VELT_UDI_FN_ADD_FILE);
    auto import = Fn<VeltUdiImportDataFn>(VELT_UDI_FN_IMPORT);
    int32_t h = 0;
    ASSERT_EQ(open(&h), 0);
    EXPECT_GE(h, 1);
    int32_t n = 0;
    EXPECT_EQ(samples(h, &n), 4100);
    // The address is checked before the import state: nothing is imported yet, still null answers
    // 4105 and not 4100.
    EXPECT_EQ(samples(h, nullptr), 4105);
    EXPECT_EQ(add(h, "x"), 4096);
    EXPECT_EQ(add(0, "x"), 4177);
    EXPECT_EQ(import(h), 4097);
    EXPECT_EQ(samples(0, &n), 4177);
    EXPECT_EQ(samples(-5, &n), 4177);
    EXPECT_EQ(close(h), 0);
    EXPECT_EQ(close(h), 4177);
    int32_t h2 = 0;
    ASSERT_EQ(open(&h2), 0);
    EXPECT_EQ(h2, h); // the lowest free entry again
    EXPECT_EQ(close(h2), 0);
}
