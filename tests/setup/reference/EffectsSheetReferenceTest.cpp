// One analysis of effects from the sheet to the stored result, against R
// (tests/reference/calc_design_effects.R): the 2^2 design with five centre samples of the script,
// built as the design wizard builds it, X "Design Vars + Int", run by the application core through
// the analysis information manager; the effects, their F values and the curvature test.

#include "../DesignSheetFixture.h"
#include "../PcaRegFixture.h"
#include "../SetupFixture.h"
#include "NamedRows.h"

#include "base/MissingValue.h"
#include "platform/UserHooks.h"
#include "setup/AoEDlg.h"
#include "setup/StdAnalInfoManager.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace setup_test;
using namespace design_sheet_test;

namespace {

TEST(EffectsSheetReference, TwoLevelDesignWithCentresAgreesWithR)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope scope;
    auto d = MakeDesign({IDCD_FULLFACT, 2, 0, 5, 0, 0, 1});
    ASSERT_NE(d, nullptr) << hooks.LastInternalError();
    ASSERT_EQ(d->GetNumSam(), 9);
    // The responses of the script by the coded levels of A and B; the centre samples in order.
    CMatrix* m = d->GetRawDataMatrix();
    const float centres[5] = {40.3f, 40.5f, 40.7f, 40.2f, 40.6f};
    int nCentre = 0;
    for (int32_t s = 0; s < 9; ++s) {
        const float a = m->GetValue(m->GetStartCol(), m->GetStartRow() + s, m->GetStartPln());
        const float b = m->GetValue(m->GetStartCol() + 1, m->GetStartRow() + s, m->GetStartPln());
        float y = 0.0f;
        if (d->GetSamPropsList()[size_t(s)]->GetSampleType() == SAMKIND_CENTER) {
            ASSERT_LT(nCentre, 5);
            y = centres[nCentre++];
        } else {
            // Design cells hold level indices: 0 low, 1 high.
            const bool hiA = a == 1.0f, hiB = b == 1.0f;
            y = hiA ? (hiB ? 41.5f : 40.9f) : (hiB ? 40.0f : 39.3f);
        }
        m->SetValue(y, m->GetStartCol() + 2, m->GetStartRow() + s, m->GetStartPln());
    }
    ASSERT_EQ(nCentre, 5);
    const int32_t nInt = SetPosition(d->GetVarSets(), SET_DESIGNINTVARS);
    ASSERT_GT(nInt, 0);

    CAoEDlg sheet(d.get(), false, false, 0);
    ScriptedRunner runner([&](CSheetModel& s) {
        ASSERT_TRUE(s.Controls().SelectByData(PAGE_XVARS, IDC_SET_COMBO, nInt));
        s.OnCommand(PAGE_XVARS, IDC_SET_COMBO, SN_SELCHANGE);
        s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    });
    hooks.AnswerNextBox(plat::IDNO); // do not view the result
    hooks.AnswerNextBox(plat::IDNO); // nor save it
    CStdAnalInfoManager manager(&sheet, d.get(), "design");
    ASSERT_EQ(manager.LaunchAnalysisDialog(), plat::IDOK)
        << (hooks.boxes.empty() ? std::string() : hooks.boxes.back().text);
    scope.core.DoAnalysis(&manager);
    ASSERT_EQ(manager.m_nRunStatus, 1) << (hooks.boxes.empty() ? std::string() : hooks.boxes.back().text);
    const std::unique_ptr<CResData> result = manager.ReleaseResult();
    ASSERT_NE(result, nullptr);

    auto ref =
        ReadNamed(std::string(VELTRANE_SOURCE_DIR) + "/tests/calc/reference/data/design_2level_centre.csv");
    ASSERT_EQ(ref["Effects"].size(), 3u);
    const CMatrix* pEff = result->FindResultMatrix(67);
    const CMatrix* pF = result->FindResultMatrix(68);
    const CMatrix* pT = result->FindResultMatrix(71);
    ASSERT_TRUE(pEff && pF && pT);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(Cell(*pEff, 0, k, 0), ref["Effects"][size_t(k)], 1e-4) << k;
        // The centre-replicate test.
        EXPECT_NEAR(Cell(*pF, 0, k, 3), ref["F"][size_t(k)], 2e-3 * ref["F"][size_t(k)]) << k;
    }
    EXPECT_NEAR(Cell(*pT, 0, 3, 0), ref["Curvature"][0], 1e-3);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
