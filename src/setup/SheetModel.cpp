/*
 * Runs a paged sheet without windows: page switching, focus, delayed field checks and the final
 * result. DoModal resets the sheet and hands it to the installed runner; events then arrive
 * through ChangePage, OnFocus and OnCommand. Pages are initialised on first use through
 * OnInitPage. A field check is queued with RequestAction and runs when the focus moves elsewhere
 * or PerformAction is called. Closing goes through EndDialog, which records the result and tells
 * the frame, if there is one.
 */
#include "setup/SheetModel.h"

#include "base/Assert.h"
#include "numeric/Text.h"
#include "options/EditChecks.h"
#include "platform/UserHooks.h"

// Shared by the checks of all sheets, so a sheet opened from within a check cannot run its own
// pending check until the outer one returns.
bool CPendingValidation::s_bBusy = false;

int CPendingValidation::Request(int32_t nPage, int32_t nId)
{
    if (nId == 0)
        return 0;
    m_nPage = nPage;
    m_nId = nId;
    return 1;
}

int CPendingValidation::Perform()
{
    if (s_bBusy)
        return -1;
    if (m_nId == 0)
        return 1;
    s_bBusy = true;
    const int32_t nPage = m_nPage;
    const int32_t nId = m_nId;
    // Cleared before the check runs, so a request made during the check survives and a failed
    // check is not run again.
    m_nId = 0;
    int nResult = 0;
    try {
        nResult = m_performer ? m_performer(nPage, nId) : 1;
    } catch (...) {
        // An exception becomes result 0; catching it lets the busy flag be released below, without
        // which later checks would return -1.
        nResult = 0;
    }
    s_bBusy = false;
    return nResult;
}

namespace {

CSheetModel::Runner& TheRunner()
{
    static CSheetModel::Runner runner;
    return runner;
}

} // namespace

void CSheetModel::SetRunner(Runner runner)
{
    TheRunner() = std::move(runner);
}

bool CSheetModel::HasRunner()
{
    return static_cast<bool>(TheRunner());
}

CSheetModel::CSheetModel(std::string sCaption, int32_t nSelectPage)
    : m_pending([this](int32_t nPage, int32_t nId) { return PerformCheck(nPage, nId); }),
      m_sCaption(std::move(sCaption)), m_nSelectPage(nSelectPage)
{}

CSheetModel::~CSheetModel() = default;

void CSheetModel::SetMainTemplate(int32_t nTemplateId)
{
    if (!VCHECK_EXPR(m_nMainTemplate == 0, "m_lpszTemplateName == NULL", "CSheet::SetMainTemplate()"))
        return;
    m_nMainTemplate = nTemplateId & 0xFFFF;
}

void CSheetModel::AddPage(int32_t nTemplateId, int32_t nKey, std::string sCaption)
{
    SSheetPage page;
    page.nTemplateId = nTemplateId;
    page.nKey = nKey;
    page.sCaption = std::move(sCaption);
    m_pages.push_back(std::move(page));
}

int CSheetModel::DoModal()
{
    m_nResult = 0;
    m_nActivePage = -1;
    m_pending.Clear();
    // Unloading the pages and dropping their controls makes a second run initialise them afresh.
    for (auto& p : m_pages) {
        p.bLoaded = false;
        m_controls.RemovePage(p.nKey);
    }
    const Runner& runner = TheRunner();
    if (!runner)
        return plat::IDCANCEL;
    const int n = runner(*this);
    // A result set by EndDialog wins over the runner's: after OnOK, a runner answering Cancel
    // still yields OK.
    if (m_nResult == 0)
        m_nResult = n;
    return m_nResult;
}

bool CSheetModel::OnInitDialog()
{
    return true;
}

SSheetPage* CSheetModel::FindPage(int32_t nKey)
{
    for (auto& p : m_pages)
        if (p.nKey == nKey)
            return &p;
    return nullptr;
}

bool CSheetModel::HasPage(int32_t nKey) const
{
    for (const auto& p : m_pages)
        if (p.nKey == nKey)
            return true;
    return false;
}

bool CSheetModel::IsPageLoaded(int32_t nKey) const
{
    for (const auto& p : m_pages)
        if (p.nKey == nKey)
            return p.bLoaded;
    return false;
}

void CSheetModel::LoadPage(int32_t nKey)
{
    SSheetPage* p = FindPage(nKey);
    if (!p || p->bLoaded)
        return;
    // Set before the hook, so an OnInitPage that asks for its own page again does not recurse.
    p->bLoaded = true;
    OnInitPage(nKey);
}

bool CSheetModel::SetActivePage(int32_t nKey)
{
    SSheetPage* p = FindPage(nKey);
    if (!p)
        return false;
    const bool bFirst = !p->bLoaded;
    m_nActivePage = nKey;
    if (bFirst) {
        p->bLoaded = true;
        OnInitPage(nKey);
    }
    OnActivatePage(nKey, bFirst);
    if (m_pFrame)
        m_pFrame->ShowPage(nKey);
    return true;
}

bool CSheetModel::ChangePage(int32_t nKey)
{
    if (nKey == m_nActivePage)
        return true;
    // SetActivePage itself switches without asking CanLeavePage; -1 means there is no page to
    // leave yet.
    if (m_nActivePage != -1 && !CanLeavePage())
        return false;
    return SetActivePage(nKey);
}

void CSheetModel::OnCommand(int32_t /*nPage*/, int32_t nId, int32_t nNotify)
{
    if (nNotify != SN_CLICKED)
        return;
    if (nId == SHEET_IDOK)
        OnOK();
    else if (nId == SHEET_IDCANCEL)
        OnCancel();
}

void CSheetModel::OnFocus(int32_t nPage, int32_t nId)
{
    m_nFocusPage = nPage;
    m_nFocusId = nId;
    // Focus returning to the field that asked leaves its check pending: a request for page 3, id
    // 20 waits on (3, 20) and runs at (3, 21).
    if (m_pending.IsPending() && !(m_pending.GetPendingPage() == nPage && m_pending.GetPendingId() == nId))
        m_pending.Perform();
}

int CSheetModel::RequestAction(int32_t nPage, int32_t nId)
{
    return m_pending.Request(nPage, nId);
}

int CSheetModel::PerformAction()
{
    return m_pending.Perform();
}

void CSheetModel::OnOK()
{
    EndDialog(plat::IDOK);
}

void CSheetModel::OnCancel()
{
    EndDialog(plat::IDCANCEL);
}

void CSheetModel::GotoPageControl(int32_t nId, int32_t nKey)
{
    if (nId == 0)
        return;
    if (m_nActivePage != nKey)
        SetActivePage(nKey);
    m_nFocusPage = nKey;
    m_nFocusId = nId;
    if (m_pFrame)
        m_pFrame->FocusControl(nKey, nId);
}

void CSheetModel::GotoDlgItem(int32_t nId)
{
    m_nFocusPage = 0;
    m_nFocusId = nId;
    if (m_pFrame)
        m_pFrame->FocusControl(0, nId);
}

bool CSheetModel::CheckWholeNumberField(int32_t nId, int32_t nMin, int32_t nMax,
                                        const std::string& sRangeRefusal)
{
    const std::string sText = m_controls.GetText(0, nId);
    // 64 bits let an entry such as 3000000000 reach the range test without wrapping.
    int64_t n = 0;
    std::string sRefusal;
    if (!ReadWholeNumber(sText, n))
        sRefusal = WholeNumberRefusal(sText);
    else if (n < nMin || n > nMax)
        sRefusal = !sRangeRefusal.empty()
                       ? sRangeRefusal
                       : opt::RangeMessage(
                             sText.substr(sText.find_first_not_of(" \t"),
                                          sText.find_last_not_of(" \t") + 1 - sText.find_first_not_of(" \t")),
                             std::to_string(nMin), std::to_string(nMax));
    if (sRefusal.empty()) {
        if (sText != std::to_string(n))
            m_controls.SetText(0, nId, std::to_string(n));
        return true;
    }
    plat::Hooks().MessageBox(sRefusal, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    GotoDlgItem(nId);
    return false;
}

void CSheetModel::EndDialog(int nResult)
{
    // DoModal reads 0 as not yet ended and would take the runner's answer instead, so callers pass
    // a non-zero result.
    m_nResult = nResult;
    if (m_pFrame)
        m_pFrame->EndSheet(nResult);
}
