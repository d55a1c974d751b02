// The curve-resolution calculator's progress dialog.

#include "calc/McrCalc.h"
#include "calc/CalcFrame.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

TEST(McrCalcTest, PercentDialogShowsCaptionAndTableOnly)
{
    test::ScriptedHooks hooks;
    RegisterCalcStrings();
    CResMCRCalc calc;
    calc.Initialize();
    int32_t nAbort = 0;
    std::unique_ptr<CProgressDlgModel> p = calc.CreateAnalysisProgressDialog("mixtures", &nAbort);
    auto* pDlg = dynamic_cast<CProgressPercentModel*>(p.get());
    // The percent dialog is needed for the fields read below, so a null here ends the test.
    ASSERT_NE(pDlg, nullptr);
    // Creating the dialog writes the button's number through the pointer, replacing the 0 set
    // above.
    EXPECT_EQ(nAbort, kAbortButtonID);
    EXPECT_EQ(pDlg->m_sCaption, "MCR Progress");
    EXPECT_EQ(pDlg->m_sDataTableLine, "Data table: mixtures");
    EXPECT_EQ(pDlg->m_sInfoLine, "");
    EXPECT_EQ(calc.GetFileTypeCode(), FTC_RES_MCR);
}
