// Scatter-correction models: images, texts, the used model and the loaders through which stored
// corrections reach saved models.

#include "ResFixture.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "eventlog/MSCModelSource.h"
#include "eventlog/ScatterEvents.h"
#include "results/ResMSCData.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace res_test;

namespace {

// Fills scatter-correction models with known numbers, saves them and checks what comes back, from
// single bytes to corrected spectra. No engine run is needed: the table is built from a reference
// and per-sample offsets and slopes, and FillModel stores those same numbers as the result
// matrices. Later tests open such a saved model from a new result, from an event or from a silent
// EMSC call. Since each spectrum is an exact linear function of kRef, a right correction gives
// kRef back.
constexpr int kSams = 5, kVars = 6;
const float kRef[kVars] = {1.0f, 2.0f, 4.0f, 3.0f, 6.0f, 5.0f};
const float kA[kSams] = {0.5f, -1.0f, 2.0f, 0.0f, 1.5f};
const float kB[kSams] = {1.0f, 2.0f, 0.5f, 1.5f, 3.0f};

// Spectra x_ij = a_i + b_i r_j (column-major), so that a correction with reference r gives r back.
std::vector<float> Spectra(const float* a, const float* b, int nSams)
{
    // The variable loop is the outer one, so all samples of one variable lie together. With 5
    // samples, sample 2 of variable 3 is element 2 * 5 + 1 = 11, with the value -1 + 2 * 4 = 7.
    std::vector<float> v;
    for (int j = 0; j < kVars; ++j)
        for (int i = 0; i < nSams; ++i)
            v.push_back(a[i] + b[i] * kRef[j]);
    return v;
}

// For kRef this is 21 / 6 = 3.5, the value FillModel stores as matrix 98.
float RefMean()
{
    float s = 0.0f;
    for (float r : kRef)
        s += r;
    return s / kVars;
}

int32_t I32(const std::string& b, size_t off)
{
    return rec::GetI32(reinterpret_cast<const uint8_t*>(b.data()), off);
}

float F32(const std::string& b, size_t off)
{
    return rec::GetF32(reinterpret_cast<const uint8_t*>(b.data()), off);
}

bool Contains(const CStringList& l, const std::string& s)
{
    return std::find(l.begin(), l.end(), s) != l.end();
}

class ResMSCDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterScatterResultClasses();
        table = MakePlainTable(kSams, kVars, Spectra(kA, kB, kSams));
        table->SetFileName(dir.File("spectra.00D"));
    }

    // Fills a model from the table: the reference, its mean and the coefficients as the engine
    // would store them; omitted variable 6.
    void FillModel(CResMSCData& m, int32_t nResultType = MSC_RES_COMPLETE, bool bEMSCRef = false)
    {
        // The type is set before Initialize, the same order in which
        // StructuralTermsFollowTheModelType expects the offset and slope terms to match the type.
        m.SetModelType(MSC_FULL_MODEL);
        m.Initialize();
        m.SetResultType(nResultType);
        m.GetVarSet() = CSet("6");
        m.InitAnalysis(table.get(), CSet("1-5"), CSet("1-6"), CSet(), CSet(), CSet(), CSet(), CSet());
        const float mean = RefMean();
        // The mean is a single cell, the reference one row of 6 and each coefficient matrix one
        // column of 5. The shapes matter, because LoadResultMatrix later checks widths against
        // them.
        m.SaveResultMatrix(98, &mean, 1, 1, 1, 1, 0);
        m.SaveResultMatrix(99, kRef, 1, kVars, 1, kVars, 0);
        m.SaveResultMatrix(100, kA, kSams, 1, kSams, 1, 0);
        m.SaveResultMatrix(101, kB, kSams, 1, kSams, 1, 0);
        if (bEMSCRef)
            m.SaveResultMatrix(153, kRef, 1, kVars, 1, kVars, 0);
        m.ExitAnalysis(true);
    }

    // FillModel comes first because it calls Initialize; the options are set on the initialised
    // result and so stay as given here.
    void FillEMSC(CResEMSCData& m)
    {
        FillModel(m, MSC_RES_COMPLETE, true);
        m.SetChannelTerm(-1);
        m.SetSqChannelTerm(0);
        m.SetSqSpectrumTerm(0);
        m.SetNumReweightings(2);
        // 0.25 and 0.75 are exact in binary, so the tests can compare the stored weights with
        // plain equality.
        m.SetGoodSpectraWeight(0.25f);
        m.SetBadSpectraWeight(0.75f);
        m.SetRefSpectrumSamSet(CSet("1-2"));
        m.SetBadSpectraSamSet(CSet("4"));
    }

    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::unique_ptr<CRawData> table;
};

} // namespace

TEST_F(ResMSCDataTest, MSCImageRoundTrip)
{
    CResMSCData m;
    FillModel(m, MSC_RES_COEFFS_ONLY);
    // The type is changed after filling, so the word in the file must come from this call and not
    // from the full model that FillModel set.
    m.SetModelType(MSC_COMMON_OFFSET);
    const std::string path = dir.File("model.50D");
    m.SaveToFile(path);
    const std::string b = test::ReadFileBytes(path);
    EXPECT_EQ(m.GetStructSize(), 21764);
    EXPECT_EQ(int64_t(b.size()), m.GetChunkSize(true));
    EXPECT_EQ(I32(b, 80), FTC_RES_MSC);
    EXPECT_EQ(I32(b, 16620), MSC_COMMON_OFFSET);
    EXPECT_EQ(I32(b, 16624), MSC_RES_COEFFS_ONLY);

    CResMSCData r;
    r.Initialize();
    r.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(r.GetModelType(), MSC_COMMON_OFFSET);
    EXPECT_EQ(r.GetResultType(), MSC_RES_COEFFS_ONLY);
    EXPECT_EQ(r.GetVarSet().GetIntervalString(), "6");
    const CMatrix* p = r.FindResultMatrix(99);
    ASSERT_NE(p, nullptr);
    // Cell takes the column before the row: column 3 of the single row is kRef[2] = 4.
    EXPECT_EQ(Cell(*p, 3, 1), 4.0f);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ResMSCDataTest, EMSCImageKeepsOptionsAndSets)
{
    CResEMSCData m;
    FillEMSC(m);
    // This array is given to the result only to show that it does not come back: after loading,
    // GetRefSpectrum is empty and the reference is found as matrix 153.
    m.SetRefSpectrum(CFloatArray(1, kVars));
    const std::string path = dir.File("model.51D");
    m.SaveToFile(path);
    const std::string b = test::ReadFileBytes(path);
    EXPECT_EQ(m.GetStructSize(), 37208);
    EXPECT_EQ(int64_t(b.size()), m.GetChunkSize(true));
    EXPECT_EQ(I32(b, 80), FTC_RES_EMSC);
    // The option words: offset and slope from the full model, channel -1, two reweightings.
    const int32_t words[] = {1, -1, 0, 0, 1, 0, 2};
    // The seven words start at 21764, the struct size of the plain MSC result, and end at 21764 +
    // 28 = 21792, where the two weights follow.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(I32(b, 21764 + 4 * i), words[i]) << i;
    EXPECT_EQ(F32(b, 21792), 0.25f);
    EXPECT_EQ(F32(b, 21796), 0.75f);

    CResEMSCData r;
    r.Initialize();
    r.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(r.GetOffsetTerm(), 1);
    EXPECT_EQ(r.GetChannelTerm(), -1);
    EXPECT_EQ(r.GetSlopeTerm(), 1);
    EXPECT_EQ(r.GetNumReweightings(), 2);
    EXPECT_EQ(r.GetGoodSpectraWeight(), 0.25f);
    EXPECT_EQ(r.GetBadSpectraWeight(), 0.75f);
    EXPECT_EQ(r.GetRefSpectrumSamSet().GetIntervalString(), "1-2");
    // FillEMSC sets no good spectra, so this set has to load as empty between two sets that are
    // filled.
    EXPECT_TRUE(r.GetGoodSpectraSamSet().IsEmpty());
    EXPECT_EQ(r.GetBadSpectraSamSet().GetIntervalString(), "4");
    EXPECT_EQ(r.GetRefSpectrum().GetNumElements(), 0);
    EXPECT_NE(r.FindResultMatrix(153), nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ResMSCDataTest, StructuralTermsFollowTheModelType)
{
    // Each row holds the type, the offset term and the slope term. A common offset has no slope
    // term and a common amplification has no offset term.
    const int32_t expected[][3] = {
        {MSC_FULL_MODEL, 1, 1}, {MSC_COMMON_OFFSET, 1, 0}, {MSC_COMMON_AMPLIFICATION, 0, 1}};
    for (const auto& e : expected) {
        CResEMSCData m;
        m.SetModelType(e[0]);
        m.Initialize();
        EXPECT_EQ(m.GetOffsetTerm(), e[1]) << e[0];
        EXPECT_EQ(m.GetSlopeTerm(), e[2]) << e[0];
        EXPECT_EQ(m.GetFileTypeCode(), FTC_RES_EMSC);
    }
}

TEST_F(ResMSCDataTest, OldImageTakesTheFieldsAtTheOldOffsets)
{
    for (int32_t nFormat : {13, 14}) {
        // The size is that of the larger EMSC struct, 37208 bytes, which also covers the 21764
        // bytes of the MSC result read from it.
        std::vector<uint8_t> image(CResEMSCData::STRUCT_SIZE, 0);
        const size_t base = nFormat < 14 ? 3012 : 16620;
        rec::PutI32(image.data(), base, MSC_COMMON_AMPLIFICATION);
        // The result type follows the model type by 4 bytes in both layouts, at 3016 for format 13
        // and at 16624 for format 14.
        rec::PutI32(image.data(), base + 4, MSC_RES_COEFFS_ONLY);
        CSAQueue q(MDS_MEMORY, nFormat);
        CResMSCData m;
        m.Initialize();
        m.UseChunk(image.data(), &q);
        EXPECT_EQ(m.GetModelType(), MSC_COMMON_AMPLIFICATION) << nFormat;
        EXPECT_EQ(m.GetResultType(), MSC_RES_COEFFS_ONLY) << nFormat;
    }
}

TEST_F(ResMSCDataTest, ObjectTexts)
{
    CResEMSCData m;
    // Warnings are switched on before the analysis starts, and the detailed text at the end must
    // still report that none were issued.
    m.SetWarningsOn(true);
    m.SetWarningsInMemory(true);
    FillEMSC(m);
    CStringList l;
    // The exception is caught only to print the text the hooks recorded, which tells more than an
    // uncaught exception would.
    try {
        m.BuildSpecificObjectInfo(&l);
    } catch (const CInternErrException&) {
        FAIL() << hooks.LastInternalError();
    }
    EXPECT_TRUE(Contains(l, "Model:  Full Model - EMSC"));
    EXPECT_TRUE(Contains(l, "Task: Complete Result"));
    EXPECT_TRUE(Contains(l, "   Reference Spectra: 1-2"));
    EXPECT_TRUE(Contains(l, "   Good Spectra: none"));
    EXPECT_TRUE(Contains(l, "   Bad Spectra: 4"));
    EXPECT_TRUE(Contains(l, "Test Samples: "));
    auto it = std::find(l.begin(), l.end(), "Omitted Variables:");
    ASSERT_NE(it, l.end());
    // The omitted set stands two lines below its heading. The length is asserted first, because
    // reading it + 2 past the end would be undefined.
    ASSERT_LT(std::distance(l.begin(), it) + 2, std::ptrdiff_t(l.size()));
    EXPECT_EQ(*(it + 2), "6");

    CResMSCData msc;
    FillModel(msc, MSC_RES_COEFFS_ONLY);
    CStringList lm;
    msc.BuildSpecificObjectInfo(&lm);
    EXPECT_TRUE(Contains(lm, "Model:  Full Model - MSC"));
    EXPECT_TRUE(Contains(lm, "Task: Coefficients only"));
    // The lines about reference, good and bad spectra belong to the EMSC text; a plain MSC result
    // must not show this one.
    EXPECT_FALSE(Contains(lm, "   Good Spectra: none"));

    CStringList d;
    m.BuildDetailedObjectInfo(&d);
    EXPECT_EQ(std::count(d.begin(), d.end(), "No Text Warnings were issued."), 1);
}

TEST_F(ResMSCDataTest, LoadResultMatrixChecksTheWidth)
{
    CResMSCData m;
    FillModel(m);
    // The buffer has two cells more than a spectrum, preset to -7. After a load of 6 values,
    // buf[6] must still be -7, which shows that nothing was written past the requested width.
    std::vector<float> buf(kVars + 2, -7.0f);
    m.LoadResultMatrix(99, buf.data(), 1, kVars, 1, 1, 1, kVars, 1, true, true, true);
    EXPECT_EQ(buf[2], 4.0f);
    EXPECT_EQ(buf[kVars], -7.0f);
    // A spectrum narrower than the data is refused as a model that does not fit.
    EXPECT_THROW(m.LoadResultMatrix(99, buf.data(), 1, kVars + 1, 1, 1, 1, kVars + 1, 1, true, true, true),
                 CExtFileException);
    // A model that does not fit is reported by the exception alone and leaves no internal error.
    // This has to be checked before the next call, which does record one.
    EXPECT_TRUE(hooks.internalErrors.empty());
    // Any other matrix fails its width check.
    EXPECT_THROW(m.LoadResultMatrix(100, buf.data(), kSams, 2, 1, kSams, 1, 1, 1, true, true, true),
                 CInternErrException);
    // The recorded text names the method, the matrix number and the number of the failed check, so
    // the test knows which check fired.
    EXPECT_NE(hooks.LastInternalError().find("CResMSCData::LoadResultMatrix(100)-5"), std::string::npos)
        << hooks.LastInternalError();
}

TEST_F(ResMSCDataTest, UsedModelIsReadInsteadOfTheResult)
{
    CResMSCData model;
    FillModel(model);
    const std::string path = dir.File("used.50D");
    model.SaveToFile(path);

    // The new result holds its own 99 of other values.
    CResMSCData r;
    r.Initialize();
    // A used model can be opened only for a suitable result type; the last part of this test shows
    // OpenModel failing its second check when this call is left out.
    r.SetResultType(MSC_RES_COEFFS_ONLY);
    r.InitAnalysis(table.get(), CSet("1-5"), CSet("1-6"), CSet(), CSet(), CSet(), CSet(), CSet());
    // Nine does not occur in kRef, so each value read tells its source: element 4 is 6 from the
    // used model and 9 from the result's own matrix.
    const std::vector<float> own(kVars, 9.0f);
    r.SaveResultMatrix(99, own.data(), 1, kVars, 1, kVars, 0);
    r.SetUsedMSCModelFileName(path.c_str());
    r.OpenModel(1);
    ASSERT_NE(r.GetUsedMSCModel(), nullptr);
    std::vector<float> buf(kVars);
    r.LoadResultMatrixPart(99, buf.data(), 1, kVars, 1, 1, 1, kVars, 1, true);
    EXPECT_EQ(buf[4], 6.0f);
    // A second open without a close fails its check.
    EXPECT_THROW(r.OpenModel(1), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CResMSCData::OpenModel-1"), std::string::npos);
    // Closing drops the used model, and from here on the same matrix number is read from the
    // result itself.
    r.CloseModel();
    EXPECT_EQ(r.GetUsedMSCModel(), nullptr);
    r.LoadResultMatrix(99, buf.data(), 1, kVars, 1, 1, 1, kVars, 1, true, true, true);
    EXPECT_EQ(buf[4], 9.0f);
    r.ExitAnalysis(true);

    CResMSCData complete;
    complete.Initialize();
    complete.SetUsedMSCModelFileName(path.c_str());
    EXPECT_THROW(complete.OpenModel(1), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CResMSCData::OpenModel-2"), std::string::npos);
}

TEST_F(ResMSCDataTest, OnlyANativeModelFileOfTheClassIsOpened)
{
    CResMSCData model;
    FillModel(model);
    const std::string msc = dir.File("used.50D");
    model.SaveToFile(msc);
    // This local name hides the fixture's table, hence the this-> in the next line.
    const std::string table = dir.File("table.00D");
    this->table->SaveToFile(table);
    test::WriteFileBytes(dir.File("text.50D"), std::string(400, 'x'));
    struct Case {
        std::string path;
        bool bEMSC;
    };
    // The cases are a native file of another class, plain text, a directory, a missing file and an
    // MSC model opened as EMSC. They must all end with the same cause and carry the path.
    const Case cases[] = {{table, false},
                          {dir.File("text.50D"), false},
                          {dir.path().string(), false},
                          {dir.File("missing.50D"), false},
                          {msc, true}};
    for (const Case& c : cases) {
        std::unique_ptr<CResMSCData> r =
            c.bEMSC ? std::make_unique<CResEMSCData>() : std::make_unique<CResMSCData>();
        r->Initialize();
        r->SetResultType(MSC_RES_COEFFS_ONLY);
        r->SetUsedMSCModelFileName(c.path);
        try {
            r->OpenModel(1);
            // This failure is not fatal, so the remaining cases still run when one file is opened
            // by mistake.
            ADD_FAILURE() << c.path;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, FE_WRONG_FILE_TYPE) << c.path;
            EXPECT_EQ(e.m_sExtInfo, c.path);
        }
        // The loader functions must refuse the same path as OpenModel does, each asked for its own
        // class.
        if (c.bEMSC)
            EXPECT_THROW(GetEMSCModelLoader()(c.path), CExtFileException) << c.path;
        else
            EXPECT_THROW(GetMSCModelLoader()(c.path), CExtFileException) << c.path;
    }
}

TEST_F(ResMSCDataTest, ReappliedMSCEventReachesTheSavedModel)
{
    CResMSCData model;
    FillModel(model);
    const std::string path = dir.File("saved.50D");
    model.SaveToFile(path);
    // These coefficients differ from those stored in the model, so the new samples need a fit of
    // their own against the stored reference. Sample 1 has 3 + 0.5 * 4 = 5 at variable 3, and (5 -
    // 3) / 0.5 gives the reference value 4.
    const float a[3] = {3.0f, -2.0f, 0.25f}, b[3] = {0.5f, 4.0f, 1.25f};
    auto target = MakePlainTable(3, kVars, Spectra(a, b, 3));
    CDataTransMSCEvent ev(CUser(), 0, CSet("1-6"), CSet("1-3"), "MSC1", MSC_FULL_MODEL,
                          CScatterTransEvent::TASK_EXISTING_MODEL, CSet(), CSet(), path);
    CMatrix* m = target->GetRawDataMatrix();
    EXPECT_EQ(ev.ApplyOn(m), CMatrix::PRETREAT_DONE);
    // Variable 6 is checked as well: the model omits it, yet its values must be corrected like the
    // others.
    for (int s = 1; s <= 3; ++s)
        for (int v = 1; v <= kVars; ++v)
            EXPECT_NEAR(Cell(*m, v, s), kRef[v - 1], 1e-4) << s << "," << v;
}

TEST_F(ResMSCDataTest, SilentEMSCReachesTheSavedModel)
{
    CResEMSCData model;
    FillEMSC(model);
    // The channel term is cleared before saving, so the stored model asks for offset and slope
    // only, the two effects the spectra contain.
    model.SetChannelTerm(0);
    const std::string path = dir.File("saved.51D");
    model.SaveToFile(path);
    const float a[3] = {3.0f, -2.0f, 0.25f}, b[3] = {0.5f, 4.0f, 1.25f};
    auto target = MakePlainTable(3, kVars, Spectra(a, b, 3));
    CMatrix* m = target->GetRawDataMatrix();
    // The correction changes the table's matrix in place, so the checks below read the same m.
    EXPECT_EQ(m->DoSilentEMSC(CSet("1-6"), CSet("1-3"), m->GetStartPln(), 1, 2, path),
              CMatrix::PRETREAT_DONE);
    for (int s = 1; s <= 3; ++s)
        for (int v = 1; v <= kVars; ++v)
            EXPECT_NEAR(Cell(*m, v, s), kRef[v - 1], 1e-4) << s << "," << v;
    // An MSC model is not an EMSC model.
    CResMSCData msc;
    FillModel(msc);
    msc.SaveToFile(dir.File("saved.50D"));
    EXPECT_THROW(
        (void)m->DoSilentEMSC(CSet("1-6"), CSet("1-3"), m->GetStartPln(), 1, 2, dir.File("saved.50D")),
        CExtFileException);
}
