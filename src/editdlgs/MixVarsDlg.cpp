/*
 * Lets the user pick a variable set and a mixture sum for a conversion. OfferSets fills the set
 * combo at opening and again from OnVarSetChanged, leaving out sets the conversion can't take. The
 * sum is kept as a fraction but edited in the user's unit, so InitOwn scales it out, DoOK scales
 * it back, and both the leaving of the field and OK go through ReadSum.
 */
#include "editdlgs/MixVarsDlg.h"

#include "numeric/Text.h"

#include <algorithm>

CConvertToMixVarsDlg::CConvertToMixVarsDlg(int32_t nNumMixVars)
    : CEditScopeDlg(EEditDlgKind::ConvertToMixVars, IDD_CONVERTTOMIXVARS, "Convert to Mixture Variables",
                    true, false, true),
      m_nNumMixVars(nNumMixVars)
{
    BindString(IDC_MIX_SUM, &m_sMixSum);
    AddStatic(IDC_MIX_PERCENT, "%");
    m_nInitialFocus = IDC_EDLG_VARSET_COMBO;
}

void CConvertToMixVarsDlg::OfferSets()
{
    // Rebuilding the combo can itself count as a change of set; the flag stops that from starting
    // a second rebuild inside the first.
    if (m_bOffering)
        return;
    m_bOffering = true;
    CSetComboModel& c = VarCombo();
    const std::string sOld = c.GetSelectedSetName();
    c.ResetContent();
    int32_t nPlace = 0;
    for (const auto& p : pScopeInfo->GetVarSets()) {
        // Counted before the filters, so the number passed on is the place in the full list: if
        // the first two sets are skipped, the third still gets 3.
        ++nPlace;
        if (!p || p->IsHidden() || p->IsEmpty() || p->IsAllPriSecSet())
            continue;
        // One variable outside the convertible ones rules the set out: {2,5} against {2,3} leaves
        // {5}.
        if (!(*p - m_ConvertibleVars).IsEmpty())
            continue;
        c.AddString(CSetComboModel::FormatSet(*p), nPlace);
    }
    if (sOld.empty() || c.SelectString(-1, sOld + "|") < 0)
        c.SetCurSel(c.GetCount() > 0 ? 0 : -1);
    m_bOffering = false;
}

void CConvertToMixVarsDlg::InitOwn()
{
    OfferSets();
    pScopeInfo->SelectDefaultXVarSet(&VarCombo());
    Show(IDC_MIX_PERCENT, Percent());
    const float f = Percent() ? m_fMixSum * 100.0f : m_fMixSum;
    m_sMixSum = FormatFloat(f, 1, 2);
    UpdateData(false);
}

void CConvertToMixVarsDlg::OnVarSetChanged()
{
    OfferSets();
}

bool CConvertToMixVarsDlg::ReadSum(float& f)
{
    int nErr = 0;
    const std::string s = GetText(IDC_MIX_SUM);
    if (!String2Float(s.c_str(), &f, &nErr)) {
        Message(WithDecimalCommaNote(kMixNotNumber, s));
        const long n = std::clamp<long>(nErr, 0, long(s.size()));
        SelectCharsIn(IDC_MIX_SUM, n, std::min<long>(n + 1, long(s.size())));
        return false;
    }
    const float fMax = Percent() ? 100.0f : 1.0f;
    // Zero is refused and the maximum accepted; the negated form also turns away NaN, which fails
    // both comparisons.
    if (!(f > 0.0f && f <= fMax)) {
        Message(editdlg::Format("The MixSum value must be between %s and %s", FormatFloat(0.0f, 1, 2).c_str(),
                                FormatFloat(fMax, 1, 2).c_str()));
        SelectAllIn(IDC_MIX_SUM);
        return false;
    }
    return true;
}

void CConvertToMixVarsDlg::OnFieldLeft(int32_t nId)
{
    float f = 0;
    if (nId == IDC_MIX_SUM && !ReadSum(f))
        RefuseField();
}

bool CConvertToMixVarsDlg::DoOK()
{
    if (VarCombo().GetCurSel() < 0) {
        Message(kMixNoSet);
        return false;
    }
    float f = 0;
    if (!UpdateData(true) || !ReadSum(f))
        return false;
    sVarSetName = VarCombo().GetSelectedSetName();
    StoreDefaultSets(true, false);
    // Stored only after every check has passed, so a refused OK leaves the old sum; 50 percent
    // becomes 0.5.
    m_fMixSum = Percent() ? f / 100.0f : f;
    return true;
}
