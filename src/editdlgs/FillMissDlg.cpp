/*
 * Lets the user choose the scope, method and scaling for filling missing values, starting from the
 * stored user defaults. DoOK is a chain of steps that may each end it: the combos, the set lookup,
 * the cell test, the test for missing data and up to two questions about poorly filled rows.
 * Defaults are written only after the whole chain has passed, so a refused or declined OK leaves
 * them as they were.
 */
#include "editdlgs/FillMissDlg.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "store/UserDefs.h"

CFillMissDlg::CFillMissDlg(CRawData* p)
    : CEditScopeDlg(EEditDlgKind::FillMiss, 9095, "Fill Missing", false), pRawData(p)
{
    AddList(IDC_FILL_METHOD, {"Principal Component Analysis", "Row Column Mean Analysis"}, -1);
    BindCheck(IDC_FILL_SCALE, &bScaleData);
}

void CFillMissDlg::InitOwn()
{
    const int32_t nStored = pUserDefs ? pUserDefs->GetFillMissMethod() : 1;
    // List position and method code run in opposite directions: position 0 is method 1 and
    // position 1 is method 0. Any other stored code leaves the list without a selection. DoOK maps
    // back the same way.
    Ctl(IDC_FILL_METHOD).nCurSel = nStored == 1 ? 0 : nStored == 0 ? 1 : -1;
    SetCheck(IDC_FILL_SCALE, pUserDefs ? pUserDefs->GetScaleData() : true);
}

bool CFillMissDlg::DoOK()
{
    UpdateData(true);
    const int nSel = GetCurSel(IDC_FILL_METHOD);
    if (nSel == 0)
        nMethod = 1;
    else if (nSel == 1)
        nMethod = 0;
    if (!CheckCombos())
        return false;
    TakeSetNames();
    // The sets must be found first, because the steps below dereference m_pVarSet and m_pSamSet.
    if (!LookUpSets("CFillMissDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells or levelled/mixture variables.\nFill missing "
                  "cannot be performed on such vectors"))
        return false;
    // A true result means refusal here: the scope has nothing to fill.
    if (pScopeInfo->IsValidScope(*m_pVarSet, *m_pSamSet, false, false, false, false)) {
        Message("The selected vector(s) doesn't contain any missing data");
        return false;
    }
    // The rows of the chosen block: wholly missing, or more missing than half the columns.
    bool bAllMissing = false, bMostlyMissing = false;
    const CMatrix* m = pRawData ? pRawData->GetRawDataMatrix() : nullptr;
    if (VCHECK(m != nullptr, "CFillMissDlg::OnOK-3")) {
        const int32_t nCols = m_pVarSet->GetSize();
        for (const CSetItem& si : m_pSamSet->GetItems())
            for (int32_t s = si.nStartVectorNo; s <= si.nEndVectorNo; ++s) {
                if (s < m->GetStartRow() || s > m->GetEndRow())
                    continue;
                int32_t nMiss = 0;
                for (const CSetItem& vi : m_pVarSet->GetItems())
                    for (int32_t v = vi.nStartVectorNo; v <= vi.nEndVectorNo; ++v)
                        if (v >= m->GetStartCol() && v <= m->GetEndCol() &&
                            m->GetValue(v, s, m->GetStartPln()) == fMissing)
                            ++nMiss;
                // Half is rounded down. Of 5 columns, 2 missing values raise no question, 3 or 4
                // count as mostly missing and 5 as wholly missing. A wholly missing row does not
                // also set bMostlyMissing, but different rows can set both flags and so bring both
                // questions.
                if (nMiss == nCols)
                    bAllMissing = true;
                else if (nMiss > nCols / 2)
                    bMostlyMissing = true;
            }
    }
    auto ask = [](const char* s) {
        return plat::Hooks().MessageBox(s, plat::MB_YESNO | plat::MB_ICONQUESTION, 0) == plat::IDYES;
    };
    if (bAllMissing && !ask("One or more rows has complete missing data. \nThese rows cannot be filled, Do "
                            "you want to continue?"))
        return false;
    if (bMostlyMissing &&
        !ask("One or more rows has more missing data than non-missing data. \n Do you want to "
             "continue?"))
        return false;
    StoreDefaultSets();
    if (pUserDefs) {
        if (nSel == 0 || nSel == 1)
            pUserDefs->SetFillMissMethod(nSel == 0 ? 1 : 0);
        pUserDefs->SetScaleData(bScaleData);
    }
    return true;
}
