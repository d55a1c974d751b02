/*
 * Carries a plot page from its selection record through user edits to a confirmed outcome, with no
 * window of its own. Initialize loads the result and layout, OnInitDialog makes the controls once,
 * and Exchange copies members to controls or back by a table of rows. A left edit is only noted by
 * RequestAction; PerformAction later runs its check through the derived page, which can use the
 * number and set checks here. Confirm or OnCancel then ends the dialog through the end handler.
 * Busy flags keep a check from starting again while its own message is open.
 */
#include "plotdlgs/PlotPage.h"

#include "base/Assert.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "plotselect/SelPreDefPlot.h"
#include "sets/Set.h"
#include "viewer/ViewerDoc.h"

#include <algorithm>
#include <cstdint>
#include <limits>

CPlotPageModel::CPlotPageModel(int32_t nTemplate, std::string sCaption)
    : m_nTemplate(nTemplate), m_sCaption(std::move(sCaption))
{}

void CPlotPageModel::Initialize(IPlotSelRecord* pRecord, CSubOpt& /*opt*/, CResDepOpt& /*dep*/, int32_t nPane,
                                int32_t nLayout1V, int32_t nLayoutMat)
{
    // A null record or one of another type fails the cast, so name, result and FTC keep their
    // start values while pane and layouts are still set.
    if (const auto* r = dynamic_cast<const CSelPreDefPlot*>(pRecord)) {
        m_strResultName = r->GetFileName();
        m_pResData = r->GetResult();
        m_nFTC = r->GetFTC();
    }
    m_plotUtil.SetCurPane(nPane);
    m_plotUtil.SetLayout1V(nLayout1V);
    m_plotUtil.SetLayoutMat(nLayoutMat);
}

void CPlotPageModel::GetSelection(CSubOpt& opt, CResDepOpt& dep, int32_t& nPane, int32_t& nLayout1V,
                                  int32_t& nLayoutMat)
{
    SetSubOpt(opt);
    SetResDepOpt(dep);
    nPane = m_plotUtil.GetActiveSV();
    nLayout1V = m_plotUtil.GetLayout1V();
    nLayoutMat = m_plotUtil.GetLayoutMat();
}

// OnSetActive calls MapSelToPlot on every page, so a page that is shown has to override it;
// reaching this base or the one below is reported.
void CPlotPageModel::InitSelTable()
{
    VCHECK_EXPR(false, "FALSE", "CPlotPage::InitSelTable - this function should never be called");
}

void CPlotPageModel::MapSelToPlot()
{
    VCHECK_EXPR(false, "FALSE", "CPlotPage::MapSelToPlot - this function should never be called");
}

SPlotOutcome CPlotPageModel::Outcome() const
{
    SPlotOutcome out;
    out.nTemplateId = GetTemplateId();
    out.nPlotFormat = m_plotUtil.GetPlotFormat();
    for (int32_t i = 0; i < 4; ++i)
        out.anPlotId[static_cast<size_t>(i)] = m_plotUtil.GetPlotID(i);
    return out;
}

void CPlotPageModel::OnInitDialog()
{
    // Controls are made once, but every call refills them from the members and drops a pending
    // check.
    if (!m_bDialogInit) {
        for (int32_t id : {PLOT_IDOK, PLOT_IDCANCEL, PLOT_IDHELP, PLOT_IDC_PREVIEW})
            Make(id);
        CreateControls();
        m_bDialogInit = true;
    }
    ShowMembers();
    m_nRequestId = 0;
}

void CPlotPageModel::OnSetActive()
{
    // Mapping runs before the redraw so the preview shows the current choice, and the controls
    // come last to pick up members the mapping changed.
    MapSelToPlot();
    RedrawPreview();
    ShowMembers();
}

void CPlotPageModel::RequestAction(int32_t nId)
{
    // A message opened by a running check can itself make an edit lose the focus; that request is
    // dropped here.
    if (BusyFlag())
        return;
    VCHECK_EXPR(nId != 0, "wParam", "CPlotPage::OnRequestAction");
    m_nRequestId = nId;
}

int CPlotPageModel::PerformAction()
{
    // The flag is taken by reference from the page class, so it blocks other instances of the same
    // class too.
    bool& busy = BusyFlag();
    if (busy)
        return -1;
    busy = true;
    const int32_t nId = m_nRequestId;
    // Cleared before the check runs, so one request is checked once even if the check throws.
    m_nRequestId = 0;
    int nResult = 1;
    try {
        if (nId != 0)
            nResult = PerformCheck(nId);
    } catch (...) {
        busy = false;
        throw;
    }
    busy = false;
    return nResult;
}

bool CPlotPageModel::SomeChosen(std::string& rSet, const char* sWhat, int32_t nFocusId)
{
    // The controls are read first because the check works on the member; on refusal ShowMembers
    // writes the trimmed text back.
    TakeControls();
    if (CPlotUtil::ValidateAtLeastOneSel(rSet, sWhat))
        return true;
    ShowMembers();
    Focus(nFocusId);
    return false;
}

// Judges the shared flags and not the check boxes, so the caller must have taken the controls
// beforehand.
bool CPlotPageModel::CalValChosen()
{
    if (CPlotUtil::ValidateCalVal(*this, Shared().bCalibration, Shared().bValidation))
        return true;
    Focus(PLOT_IDC_CALIBRATION);
    return false;
}

bool CPlotPageModel::Confirm()
{
    // Set before the handler runs, because the sheet finds its accepted page by IsChosen.
    m_bChosen = true;
    m_bDone = true;
    if (VCHECK_EXPR(static_cast<bool>(m_end), "pCWnd", "CPlotPage::OnOK"))
        m_end(true);
    return true;
}

void CPlotPageModel::OnCancel()
{
    if (VCHECK_EXPR(static_cast<bool>(m_end), "pCWnd", "CPlotPage::OnCancel"))
        m_end(false);
}

void CPlotPageModel::OnPreviewDoubleClick(int32_t x, int32_t y)
{
    if (m_plotUtil.TogglePreviewPane(x, y))
        RedrawPreview();
}

void CPlotPageModel::RedrawPreview()
{
    if (m_pView)
        m_pView->RedrawPreview();
}

void CPlotPageModel::Focus(int32_t nId)
{
    if (!VCHECK_EXPR(m_controls.Exists(0, nId), "pDlgItem", "CPlotUtil::SetEditFocus - bad window pointer"))
        return;
    if (m_pView)
        m_pView->FocusControl(nId);
}

int CPlotPageModel::ValidateNum(int32_t nId)
{
    static bool s_bBusy = false;
    const SControlState* s = m_controls.Get(0, nId);
    // While the value-error dialog is open, a nested call passes at once instead of opening a
    // second one.
    if (!VCHECK_EXPR(s != nullptr, "pDlgItem", "CNumEdit::Validate") || s_bBusy)
        return 1;
    int64_t n = 0;
    if (!ReadWholeNumber(s->sText, n)) {
        // A blank text, or one that is no whole number (a number typed with a decimal sign, a
        // set), is refused as such: read as far as it goes or as 0 it would be another number.
        plat::Hooks().MessageBox(WholeNumberRefusal(s->sText), plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return 0;
    }
    int32_t v = static_cast<int32_t>(
        std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // A minimum above the maximum means no range. The test uses the unclamped n: with a maximum of
    // 2147483647, a typed 3000000000 is still refused although v was clamped to that maximum.
    if (s->nMin > s->nMax || (n >= s->nMin && n <= s->nMax)) {
        // The number is kept as it is written (1 000 as 1000), which every later reading takes.
        if (s->sText != NumText(v))
            m_controls.SetText(0, nId, NumText(v));
        return 1;
    }
    s_bBusy = true;
    bool bOk = false;
    try {
        bOk = PlotDlgRequests().NumberError(s->nMin, s->nMax, v);
    } catch (...) {
        s_bBusy = false;
        throw;
    }
    s_bBusy = false;
    // Even an accepted proposal returns 0, so the user sees the new value before going on.
    if (bOk)
        m_controls.SetText(0, nId, NumText(v));
    return 0;
}

int CPlotPageModel::ValidateSetEdit(int32_t nId, const CSet& legal)
{
    static bool s_bBusy = false;
    const SControlState* s = m_controls.Get(0, nId);
    if (!VCHECK_EXPR(s != nullptr, "pDlgItem", "CSetEdit::Validate") || s_bBusy)
        return 1;
    const std::string sText = s->sText;
    const bool bSyntax = CSet::IsValid(std::string_view(sText));
    if (bSyntax && (CSet(sText) - legal).IsEmpty())
        return 1;
    std::string sNew;
    // Taking away the illegal members leaves the legal part: with 1 to 5 legal, a text naming 3
    // and 7 proposes just 3. A text with bad syntax proposes an empty one.
    if (bSyntax)
        sNew = (CSet(sText) - (CSet(sText) - legal)).GetIntervalString(-1);
    s_bBusy = true;
    bool bOk = false;
    try {
        bOk = PlotDlgRequests().SetError(sText, legal, sNew);
    } catch (...) {
        s_bBusy = false;
        throw;
    }
    s_bBusy = false;
    if (bOk)
        m_controls.SetText(0, nId, sNew);
    return 0;
}

void CPlotPageModel::Exchange(bool bSave, std::initializer_list<SBind> rows)
{
    CControlSupport& c = m_controls;
    for (const SBind& b : rows) {
        // Every row needs at least one id, as front() on an empty list is undefined.
        const int32_t nId = b.ids.front();
        switch (b.kind) {
        case SBind::EKind::Text:
            if (bSave)
                *b.pText = c.GetText(0, nId);
            else
                c.SetText(0, nId, *b.pText);
            break;
        case SBind::EKind::Label:
            if (!bSave)
                c.SetText(0, nId, *b.pLabel);
            break;
        case SBind::EKind::Check:
            if (bSave)
                *b.pCheck = c.GetCheck(0, nId) != 0;
            else
                c.SetCheck(0, nId, *b.pCheck ? 1 : 0);
            break;
        case SBind::EKind::CheckNumber:
            if (bSave)
                *b.pNumber = c.GetCheck(0, nId) ? 1 : 0;
            else
                c.SetCheck(0, nId, *b.pNumber);
            break;
        case SBind::EKind::Radio:
            for (size_t i = 0; i < b.ids.size(); ++i) {
                const auto n = static_cast<int32_t>(i);
                if (!bSave) {
                    c.SetCheck(0, b.ids[i], *b.pNumber == n ? 1 : 0);
                } else if (c.GetCheck(0, b.ids[i])) {
                    *b.pNumber = n;
                    // Leaves the button loop, not the switch, so the first checked button wins;
                    // with the second of three checked the member becomes 1.
                    break;
                }
            }
            break;
        }
    }
}

void CPlotPageModel::AddSelRows(std::initializer_list<SSelRow> rows)
{
    for (const SSelRow& r : rows)
        m_plotUtil.AddSelItem(r.nKey, r.nFormat, r.nId1, r.nId2, r.nId3, r.nId4);
}

int CPlotPageModel::CheckNum(int32_t nId)
{
    if (ValidateNum(nId))
        return 1;
    Focus(nId);
    return 0;
}

int CPlotPageModel::CheckSetEdit(int32_t nId, const CSet& legal)
{
    if (ValidateSetEdit(nId, legal))
        return 1;
    Focus(nId);
    return 0;
}

bool CPlotPageModel::NumsValid(std::initializer_list<int32_t> ids)
{
    // Stops at the first refusal, so one message appears and the focus stays on that edit.
    for (int32_t id : ids)
        if (!CheckNum(id))
            return false;
    return true;
}

void CPlotPageModel::SelectNamed(int32_t nEdit, int32_t nList, int32_t nFirst, const char* sTag)
{
    // List positions count from 0: with nFirst 1, an edit showing 3 selects entry 2. ListToEdit is
    // the inverse.
    const int32_t nIndex = LeadingNumber(m_controls.GetText(0, nEdit)) - nFirst;
    if (VCHECK_EXPR(nIndex >= 0 && nIndex < m_controls.GetItemCount(0, nList), "(nErr != CB_ERR)", sTag))
        m_controls.SetCurSel(0, nList, nIndex);
}

int CPlotPageModel::CheckNumWithList(int32_t nEdit, int32_t nList, int32_t nFirst, const char* sTag)
{
    if (!CheckNum(nEdit))
        return 0;
    SelectNamed(nEdit, nList, nFirst, sTag);
    return 1;
}

void CPlotPageModel::ListToEdit(int32_t nList, int32_t nEdit, int32_t nFirst)
{
    const int32_t n = m_controls.GetCurSel(0, nList);
    // With nothing selected the index is negative and the edit keeps its text.
    if (n >= 0)
        m_controls.SetText(0, nEdit, NumText(nFirst + n));
}

int CPlotPageModel::UnknownControl(const char* sClass, int32_t nId)
{
    VCHECK_EXPR(false, "nId", (std::string(sClass) + "::OnPerformAction(" + NumText(nId) + ")").c_str());
    return 1;
}
