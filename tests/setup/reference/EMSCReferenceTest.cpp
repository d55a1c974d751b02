// Modify > Transform > MSC/EMSC with "Enable EMSC" against least squares for each spectrum in R
// (tests/reference/setup_emsc.R): ten spectra of twenty channels, two of them test samples, with
// the squared channel term subtracted and modelled only; and background spectra kept out of the
// transformation stay as they were.

#include "../MSCFixture.h"

#include "tests/engine/Csv.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace setup_test;

namespace {

const std::string kData = VELTRANE_TEST_DATA_DIR;

test::SCsv Csv(const std::string& name)
{
    test::SCsv csv;
    std::string error;
    EXPECT_TRUE(test::ReadCsv(kData + "/" + name, csv, error)) << error;
    return csv;
}

/// The spectra (one per line of the file) as column-major cells of a samples x channels table.
std::vector<float> Cells(const test::SCsv& csv)
{
    std::vector<float> v;
    for (int32_t c = 0; c < csv.cols; ++c)
        for (int32_t r = 0; r < csv.rows; ++r)
            v.push_back(csv.at(r, c));
    return v;
}

class EMSCReference : public MSCFixture {
protected:
    EMSCReference() : MSCFixture(10, 20, Cells(Csv("emsc_input.csv"))) { CodeTestSamples({9, 10}, -1); }
};

} // namespace

TEST_F(EMSCReference, CorrectedSpectraAgreeWithLeastSquares)
{
    struct Case {
        int32_t nSquaredChannel; // the control clicked in the row of the squared channel number
        const char* sFile;
    };
    for (const Case& c : {Case{IDC_EMSC_SQCHANNEL_SUBTRACT, "emsc_corrected.csv"},
                          Case{IDC_EMSC_SQCHANNEL_MODEL, "emsc_corrected_modelonly.csv"}}) {
        const test::SCsv ref = Csv(c.sFile);
        ASSERT_EQ(ref.rows, 10);
        ASSERT_EQ(ref.cols, 20);
        ScriptMSC([&](CMSCDlg& d) {
            d.OnClicked(IDC_MSC_ENABLE_EMSC);
            d.OnClicked(c.nSquaredChannel);
            return d.OnOK(true);
        });
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDNO);
        doc->OnModifyTransformMSC();
        ASSERT_EQ(Tasks().GetUndoName(), "EMSC") << c.sFile;
        for (int32_t s = 1; s <= 10; ++s)
            for (int32_t v = 1; v <= 20; ++v) {
                const float r = ref.at(s - 1, v - 1);
                EXPECT_NEAR(Value(v, s), r, 2e-5f * std::max(1.0f, std::fabs(r)))
                    << c.sFile << ": sample " << s << ", channel " << v;
            }
        doc->OnEditorTaskCommand(ID_MODIFY_UNDO);
        EXPECT_EQ(Values(), original);
    }
}

TEST_F(EMSCReference, ABadSpectrumKeptOutOfTheTransformationStaysAsItWas)
{
    // Spectrum 2 carries a bump the others have in part; as bad spectrum it is removed from the
    // others, and kept out it is not corrected against itself.
    SetEditDlgRunner<CEMSCSetupInfoDlg>([](CEMSCSetupInfoDlg& s) {
        EXPECT_TRUE(s.OnInitDialog());
        s.OnTextChanged(IDC_SETUP_BAD, "2");
        EXPECT_TRUE(s.OnLeaveField(IDC_SETUP_BAD));
        return s.OnOK(true);
    });
    ScriptMSC([](CMSCDlg& d) {
        d.OnClicked(IDC_MSC_ENABLE_EMSC);
        d.OnClicked(IDC_EMSC_BACKGROUND);
        d.OnClicked(IDC_EMSC_SETUP);
        return d.OnOK(true);
    });
    hooks.AnswerNextBox(plat::IDYES); // keep spectrum 2 out
    hooks.AnswerNextBox(plat::IDOK);
    hooks.AnswerNextBox(plat::IDNO); // the model is not saved
    doc->OnModifyTransformMSC();
    ASSERT_EQ(Tasks().GetUndoName(), "EMSC");
    ASSERT_GE(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text, "The following samples will be kept out: \n2");
    const std::vector<float> now = Values();
    int nChanged = 0;
    for (int32_t v = 1; v <= 20; ++v) {
        EXPECT_EQ(Value(v, 2), original[size_t((v - 1) * 10 + 1)]) << v;
        nChanged += Value(v, 1) != original[size_t((v - 1) * 10)];
    }
    EXPECT_GT(nChanged, 10);
}
