/*
 * Models the choices for duplicating a table as a three-way one: two sets, a layout, and a pair of
 * counts for the kind that the layout splits. InitOwn takes the set sizes and start values, and
 * from then on typing runs Follow, which works out the other count of the split pair. A new layout
 * or set goes through ApplyLayout, which starts the counts afresh. DoOK reads fields and set sizes
 * again and checks them against each other.
 */
#include "editdlgs/Dup3DDlg.h"

#include "sets/Set.h"

#include <algorithm>

namespace {

// Rounds a / b up, so that b times the result covers a: 10 over 4 gives (10 + 4 - 1) / 4 = 3, and
// 4 x 3 holds 10. The sum is formed in 64 bits because a + b - 1 can pass the int32 range. A zero
// or negative b gives 0 instead of a division.
int32_t CeilDiv(int32_t a, int32_t b)
{
    return b <= 0 ? 0 : int32_t((int64_t(a) + b - 1) / b);
}

} // namespace

CDup3DDlg::CDup3DDlg() : CEditScopeDlg(EEditDlgKind::Dup3D, IDD_DUP3D, "Duplicate As 3D Table", true)
{
    // The radio group has to be bound before the counts: the exchange runs in binding order and
    // stops at the first bad number, and ApplyLayout needs the new layout even then.
    BindRadio({IDC_DUP_OV2, IDC_DUP_O2V}, &m_nLayout);
    AddStatic(IDC_DUP_PRIVARS_LABEL, "Primary &variables:");
    BindLong(IDC_DUP_PRIVARS, &m_nPriVars);
    AddSpin(IDC_DUP_PRIVARS_SPIN, IDC_DUP_PRIVARS, 1, kMaxDup3DCells);
    AddStatic(IDC_DUP_SECVARS_LABEL, "Secondary va&riables:");
    BindLong(IDC_DUP_SECVARS, &m_nSecVars);
    AddSpin(IDC_DUP_SECVARS_SPIN, IDC_DUP_SECVARS, 1, kMaxDup3DCells);
    AddStatic(IDC_DUP_PRISAMS_LABEL, "Primary &samples:");
    BindLong(IDC_DUP_PRISAMS, &m_nPriSams);
    AddSpin(IDC_DUP_PRISAMS_SPIN, IDC_DUP_PRISAMS, 1, kMaxDup3DCells);
    AddStatic(IDC_DUP_SECSAMS_LABEL, "Secondary sa&mples:");
    BindLong(IDC_DUP_SECSAMS, &m_nSecSams);
    AddSpin(IDC_DUP_SECSAMS_SPIN, IDC_DUP_SECSAMS, 1, kMaxDup3DCells);
}

void CDup3DDlg::TakeSets()
{
    const CSet* s = pScopeInfo ? pScopeInfo->GetSamSetFromCombo(&SamCombo()) : nullptr;
    const CSet* v = pScopeInfo ? pScopeInfo->GetVarSetFromCombo(&VarCombo()) : nullptr;
    m_nSetSams = s ? s->GetSize() : 0;
    m_nSetVars = v ? v->GetSize() : 0;
}

void CDup3DDlg::ApplyLayout()
{
    ReadQuietly();
    const bool bOV2 = m_nLayout == 0;
    SetText(IDC_DUP_PRIVARS_LABEL, bOV2 ? "Primary &variables:" : "&Variables:");
    SetText(IDC_DUP_PRISAMS_LABEL, bOV2 ? "&Samples:" : "Primary &samples:");
    for (int32_t nId : {IDC_DUP_SECVARS_LABEL, IDC_DUP_SECVARS})
        Enable(nId, bOV2);
    for (int32_t nId : {IDC_DUP_SECSAMS_LABEL, IDC_DUP_SECSAMS})
        Enable(nId, !bOV2);
    // Without a chosen set a count starts at 1.
    m_nPriSams = std::max(1, m_nSetSams);
    m_nPriVars = std::max(1, m_nSetVars);
    // The split kind starts as size x 1, and the other kind gets 0 as its secondary count. With 10
    // variables and 6 samples, layout 0 gives variables 10 x 1 and samples 6 x 0.
    m_nSecVars = bOV2 ? 1 : 0;
    m_nSecSams = bOV2 ? 0 : 1;
    UpdateData(false);
}

void CDup3DDlg::InitOwn()
{
    TakeSets();
    ApplyLayout();
    // Until this is set, OnEditChange and OnFieldLeft do nothing, so no count follows another
    // before the set sizes are known.
    m_bOpen = true;
}

void CDup3DDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_DUP_OV2 || nId == IDC_DUP_O2V)
        ApplyLayout();
}

void CDup3DDlg::OnVarSetChanged()
{
    TakeSets();
    ApplyLayout();
}

void CDup3DDlg::OnSamSetChanged()
{
    TakeSets();
    ApplyLayout();
}

void CDup3DDlg::Follow(int32_t nId)
{
    int32_t* pTyped = nullptr;
    switch (nId) {
    case IDC_DUP_PRISAMS:
        pTyped = &m_nPriSams;
        break;
    case IDC_DUP_SECSAMS:
        pTyped = &m_nSecSams;
        break;
    case IDC_DUP_PRIVARS:
        pTyped = &m_nPriVars;
        break;
    case IDC_DUP_SECVARS:
        pTyped = &m_nSecVars;
        break;
    default:
        return;
    }
    // While a field is empty or half typed, be it this one or another, the partner keeps its text.
    if (!ReadQuietly())
        return;
    if (*pTyped == 0) {
        *pTyped = 1;
        UpdateData(false);
        return;
    }
    if (*pTyped < 0)
        return;
    // With 10 variables in layout 0, typing 4 as primary gives 3 as secondary, and typing 5 as
    // secondary gives 2 as primary. The counts of the kind that is not split have no partner and
    // end here.
    const bool bOV2 = m_nLayout == 0;
    if (bOV2 && nId == IDC_DUP_PRIVARS)
        m_nSecVars = CeilDiv(m_nSetVars, m_nPriVars);
    else if (bOV2 && nId == IDC_DUP_SECVARS)
        m_nPriVars = CeilDiv(m_nSetVars, m_nSecVars);
    else if (!bOV2 && nId == IDC_DUP_PRISAMS)
        m_nSecSams = CeilDiv(m_nSetSams, m_nPriSams);
    else if (!bOV2 && nId == IDC_DUP_SECSAMS)
        m_nPriSams = CeilDiv(m_nSetSams, m_nSecSams);
    else
        return;
    // Only the partner is written: the typed field keeps its text.
    const int32_t nPartner = nId == IDC_DUP_PRIVARS   ? IDC_DUP_SECVARS
                             : nId == IDC_DUP_SECVARS ? IDC_DUP_PRIVARS
                             : nId == IDC_DUP_PRISAMS ? IDC_DUP_SECSAMS
                                                      : IDC_DUP_PRISAMS;
    const int32_t nValue = nPartner == IDC_DUP_SECVARS   ? m_nSecVars
                           : nPartner == IDC_DUP_PRIVARS ? m_nPriVars
                           : nPartner == IDC_DUP_SECSAMS ? m_nSecSams
                                                         : m_nPriSams;
    // SetText runs no handler, so writing the partner does not come back into Follow.
    if (GetText(nPartner) != editdlg::LongText(nValue))
        SetText(nPartner, editdlg::LongText(nValue));
}

void CDup3DDlg::OnEditChange(int32_t nId)
{
    if (m_bOpen)
        Follow(nId);
}

void CDup3DDlg::OnFieldLeft(int32_t nId)
{
    // Leaving a variable count runs the same step again, which brings the partner up to date after
    // a typed 0 was turned into 1.
    if (m_bOpen && m_nLayout == 0 && (nId == IDC_DUP_PRIVARS || nId == IDC_DUP_SECVARS))
        Follow(nId);
}

bool CDup3DDlg::DoOK()
{
    // This runs in place of the base class's OK sequence: no cell test is made and no default sets
    // are stored.
    if (!CheckCombos() || !UpdateData(true))
        return false;
    TakeSets();
    const bool bOV2 = m_nLayout == 0;
    // Each factor can be as large as an int32 allows, so the products are formed in 64 bits before
    // the comparison with the limit.
    const int64_t nVarCells = int64_t(m_nPriVars) * m_nSecVars;
    const int64_t nSamCells = int64_t(m_nPriSams) * m_nSecSams;
    auto refuse = [this](const std::string& s, bool bVars) {
        Message(s);
        SelectAllIn(bVars ? IDC_DUP_PRIVARS : IDC_DUP_PRISAMS);
        return false;
    };
    if (m_nPriVars < 1 || m_nPriSams < 1 || (bOV2 ? m_nSecVars : m_nSecSams) < 1)
        return refuse("The numbers of samples and variables must be at least 1", m_nPriVars < 1 || bOV2);
    if (bOV2) {
        if (nVarCells > kMaxDup3DCells)
            return refuse(
                editdlg::Format("The number of primary variables times the number of secondary variables "
                                "must not exceed %ld",
                                long(kMaxDup3DCells)),
                true);
        // Spare cells are allowed, missing ones are not: for 10 variables 4 x 3 = 12 passes and 4
        // x 2 = 8 is refused.
        if (nVarCells < m_nSetVars)
            return refuse(
                editdlg::Format("The number of primary variables times the number of secondary variables "
                                "must be equal to or larger than %ld",
                                long(m_nSetVars)),
                true);
        if (m_nPriSams < m_nSetSams)
            return refuse(editdlg::Format("The number of samples must be equal to or larger than %ld",
                                          long(m_nSetSams)),
                          false);
        m_nSecSams = 0;
    } else {
        if (nSamCells > kMaxDup3DCells)
            return refuse(
                editdlg::Format("The number of primary samples times the number of secondary samples must "
                                "not exceed %ld",
                                long(kMaxDup3DCells)),
                false);
        if (nSamCells < m_nSetSams)
            return refuse(
                editdlg::Format("The number of primary samples times the number of secondary samples must "
                                "be equal to or larger than %ld",
                                long(m_nSetSams)),
                false);
        if (m_nPriVars < m_nSetVars)
            return refuse(editdlg::Format("The number of variables must be equal to or larger than %ld",
                                          long(m_nSetVars)),
                          true);
        m_nSecVars = 0;
    }
    TakeSetNames();
    UpdateData(false);
    return true;
}
