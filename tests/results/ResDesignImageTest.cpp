// The analysis-of-effects and response-surface results: their images in both layouts, object
// information, dimensions and the preferred optimums in the defaults.

#include "ResFixture.h"

#include "base/Codes.h"
#include "matrix/DimensionKinds.h"
#include "results/ResAnOfEffData.h"
#include "results/ResRespSurfData.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace res_test;

namespace {

// Returns the result's own record as bytes. MakeChunk gets a null pointer and provides the buffer,
// which the caller then owns: it is copied into the vector and released with free.
template <class R>
std::vector<uint8_t> Image(R& res)
{
    uint8_t* p = nullptr;
    // The second argument is the format number. 999 lies above 14, so the image has the newer
    // layout, with the class's own fields from offset 16620.
    CSAQueue q(MDS_MEMORY, 999);
    res.MakeChunk(&p, &q);
    std::vector<uint8_t> b(p, p + res.GetStructSize());
    std::free(p);
    return b;
}

// Compares whole lines, so the padding between label and value must match too.
bool Has(const CStringList& lines, const std::string& s)
{
    for (const auto& l : lines)
        if (l == s)
            return true;
    return false;
}

} // namespace

// The ten fields are 4 bytes each and follow the base image: 16620 + 10 * 4 gives the structure
// size of 16660.
TEST(ResAnOfEffData, TenFieldsAfterTheResultImageInBothLayouts)
{
    test::ScriptedHooks hooks;
    CResAnOfEffData res;
    res.Initialize();
    EXPECT_EQ(res.GetStructSize(), 16660);
    EXPECT_EQ(res.GetFileTypeCode(), FTC_RES_ANALYSIS_OF_EFFECTS);
    // The flag adds exactly the class's own record to the size; whatever else is counted is the
    // same in both calls.
    EXPECT_EQ(res.GetChunkSize(true) - res.GetChunkSize(false), 16660);
    res.SetIsTwoLevelDesign(true);
    res.SetAnalysedEffects(3);
    res.SetNumPCs(0);
    res.SetValMethodFlag1(true);
    res.SetValMethodFlag4(true);
    res.SetMaxNumLevels(4);
    const std::vector<uint8_t> b = Image(res);
    // The order is that of the image: two-level flag first, analysed effects second, the five
    // validation flags at indices 4 to 8 and the level maximum last. Flags 1 and 4 are set, hence
    // the ones at indices 4 and 7.
    const int32_t expected[10] = {1, 3, 0, 0, 1, 0, 0, 1, 0, 4};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rec::GetI32(b.data(), size_t(16620 + 4 * i)), expected[i]) << i;

    // 13 and 14 lie on either side of the layout change: the own fields start at offset 3012
    // before format 14 and at 16620 from it on.
    for (int32_t format : {13, 14}) {
        // The zeroed buffer has the full current size for both formats, so the base part reads as
        // zeros and only the ten fields carry values.
        std::vector<uint8_t> img(CResAnOfEffData::STRUCT_SIZE, 0);
        const size_t off = format < 14 ? 3012 : 16620;
        for (int i = 0; i < 10; ++i)
            rec::PutI32(img.data(), off + 4 * size_t(i), expected[i]);
        // The record itself is not given the format here; UseChunk learns it from the queue and
        // picks the offsets by it.
        CSAQueue q(MDS_MEMORY, format);
        CResAnOfEffData back;
        back.Initialize();
        back.UseChunk(img.data(), &q);
        EXPECT_TRUE(back.GetIsTwoLevelDesign()) << format;
        EXPECT_EQ(back.GetAnalysedEffects(), 3) << format;
        EXPECT_TRUE(back.GetValMethodFlag1() && back.GetValMethodFlag4()) << format;
        EXPECT_FALSE(back.GetValMethodFlag2() || back.GetValMethodFlag3() || back.GetValMethodFlag5())
            << format;
        EXPECT_EQ(back.GetMaxNumLevels(), 4) << format;
        // These sizes come from the fields just read: the level maximum of 4 and the component
        // count of 0.
        EXPECT_EQ(back.GetDimSize(DK_LEVELS), 4) << format;
        EXPECT_EQ(back.GetDimSize(DK_PCS), 0) << format;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

// An effects code without a text is shown as its number, so 7 reads "7 (Unknown)" both from the
// function and in the object information.
TEST(ResAnOfEffData, TextsOfTypeAndEffects)
{
    struct {
        int32_t code;
        const char* text;
    } cases[] = {{1, "Main Effects"},
                 {2, "Main and all 1st Order Interaction Effects"},
                 {3, "Main and some 1st Order Interaction Effects"},
                 {7, "7 (Unknown)"}};
    for (const auto& c : cases)
        EXPECT_EQ(AnalysedEffects2Str(c.code), c.text);
    EXPECT_STREQ(SignificanceTestMethod2Str(STM_REF_CENTER), "Ref+Center");
    EXPECT_STREQ(SignificanceTestMethod2Str(STM_COSCIND), "COSCIND");

    test::ScriptedHooks hooks;
    const std::vector<float> values = {1, 2, 3, 4, 2, 1, 4, 3, 5, 6, 7, 8};
    auto table = MakePlainTable(4, 3, values);
    CResAnOfEffData res;
    res.Initialize();
    res.SetAnalysedEffects(7);
    res.InitAnalysis(table.get(), CSet("1-4"), CSet("1-2"), CSet("3"), CSet(), CSet(), CSet(), CSet());
    CStringList lines;
    res.BuildSpecificObjectInfo(&lines);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_TRUE(Has(lines, "Analysis Type:            n-level"));
    EXPECT_TRUE(Has(lines, "Analysed Effects:         7 (Unknown)"));
    res.SetIsTwoLevelDesign(true);
    // The builder appends, so the lines of the first call must go; otherwise the old "n-level"
    // text would still be in the list.
    lines.clear();
    res.BuildSpecificObjectInfo(&lines);
    EXPECT_TRUE(Has(lines, "Analysis Type:            2-level"));
    res.ExitAnalysis(false);
}

// Four fields of 4 bytes follow the base image, 16620 + 16 = 16636. The model type is the first,
// at 16620, and the eigenvalue count the fourth, at 16632.
TEST(ResRespSurfData, FourFieldsModelTextsAndOptimums)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    RegisterDesignResultClasses();
    CResRespSurfData res;
    res.Initialize();
    EXPECT_EQ(res.GetStructSize(), 16636);
    EXPECT_EQ(res.GetFileTypeCode(), FTC_RES_RESPONSE_SURFACE);
    EXPECT_EQ(res.GetChunkSize(true) - res.GetChunkSize(false), 16636);
    res.SetModelType(3);
    res.SetReserved(0);
    res.SetNumEVs(2);
    const std::vector<uint8_t> b = Image(res);
    EXPECT_EQ(rec::GetI32(b.data(), 16620), 3);
    EXPECT_EQ(rec::GetI32(b.data(), 16632), 2);
    for (int32_t format : {13, 14}) {
        std::vector<uint8_t> img(CResRespSurfData::STRUCT_SIZE, 0);
        const size_t off = format < 14 ? 3012 : 16620;
        rec::PutI32(img.data(), off, 1);
        // The fourth field is 12 bytes after the first, at 3024 in the older layout and at 16632
        // in the newer one.
        rec::PutI32(img.data(), off + 12, 5);
        CSAQueue q(MDS_MEMORY, format);
        CResRespSurfData back;
        back.Initialize();
        back.UseChunk(img.data(), &q);
        EXPECT_EQ(back.GetModelType(), 1) << format;
        EXPECT_EQ(back.GetNumEVs(), 5) << format;
        EXPECT_EQ(back.GetDimSize(DK_EIGENVALUES), 5) << format;
    }
    res.SetModelType(2);
    EXPECT_EQ(res.GetRSModelClassID(), "Full Quadratic");
    // A model type without a name gives its number as text.
    res.SetModelType(5);
    EXPECT_EQ(res.GetRSModelClassID(), "5");

    // Optimums: absent reads as the default; a stored one is read back under its field.
    const COptimumValue def = res.GetOptValue(2);
    EXPECT_EQ(def.GetOptValueType(), 1);
    EXPECT_EQ(def.GetOptValue(), 0.0f);
    EXPECT_EQ(def.GetRefPointNo(), 1);
    COptimumValue v;
    v.SetOptValueType(3);
    v.SetOptValue(1.5f);
    v.SetRefPointNo(2);
    res.SetOptValue(2, v);
    const COptimumValue got = res.GetOptValue(2);
    EXPECT_EQ(got.GetOptValueType(), 3);
    EXPECT_FLOAT_EQ(got.GetOptValue(), 1.5f);
    EXPECT_EQ(got.GetRefPointNo(), 2);
    std::string s;
    // The Y number is part of the item name, so each response has its own entry: setting the
    // optimum of Y 2 leaves Y 1 at the default.
    EXPECT_TRUE(res.GetDefaultsDirectory().GetDirItemStr(DIR_VIEWER_DEFAULTS, "OPT_VALUE2", s));
    EXPECT_EQ(res.GetOptValue(1).GetOptValueType(), 1);

    // A Y number below 1 is reported.
    hooks.SetContinueOnInternalError(true);
    res.GetOptValue(0);
    EXPECT_FALSE(hooks.internalErrors.empty());

    auto made = CQORAStdFile::NewFileableObject(FTC_RES_RESPONSE_SURFACE);
    // The cast gives null both when no object was made and when it is of another class, so this
    // one check covers both.
    EXPECT_NE(dynamic_cast<CResRespSurfData*>(made.get()), nullptr);
    auto made2 = CQORAStdFile::NewFileableObject(FTC_RES_ANALYSIS_OF_EFFECTS);
    EXPECT_NE(dynamic_cast<CResAnOfEffData*>(made2.get()), nullptr);
}

// Each selected Y variable has one line at the end of the text. The numbers count within the Y
// selection, not the table's columns: columns 3 and 4 are listed as #1 and #2.
TEST(ResRespSurfData, ObjectInfoListsThePreferredOptimums)
{
    test::ScriptedHooks hooks;
    const std::vector<float> values = {1, 2, 3, 4, 5, 6, 2, 1, 4, 3, 6, 5,
                                       1, 2, 2, 3, 3, 4, 5, 4, 3, 2, 1, 0};
    auto table = MakePlainTable(6, 4, values);
    CResRespSurfData res;
    res.Initialize();
    res.SetModelType(1);
    res.InitAnalysis(table.get(), CSet("1-6"), CSet("1-2"), CSet("3-4"), CSet(), CSet(), CSet(), CSet());
    CStringList lines;
    res.BuildSpecificObjectInfo(&lines);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(Has(lines, "Model Type: Linear"));
    EXPECT_EQ(lines[lines.size() - 2], "   #1: Minimum");
    EXPECT_EQ(lines.back(), "   #2: Minimum");
    COptimumValue v;
    v.SetOptValueType(3);
    v.SetOptValue(1.5f);
    res.SetOptValue(2, v);
    lines.clear();
    res.BuildSpecificObjectInfo(&lines);
    // Type 3 prints its target value with three decimals, while the default type 1 reads
    // "Minimum".
    EXPECT_EQ(lines.back(), "   #2: Value 1.500");
    res.ExitAnalysis(false);
}
