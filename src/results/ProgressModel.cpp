/*
 * Keeps the state behind the progress and calibration status windows and asks the user's questions
 * about stopping, viewing and keeping a model. Button handlers merely set flags and notify the
 * view; the running calculation picks up a stop request when it next calls a check, and the
 * question is asked there. Without a view, the platform hooks supply the stop request and the
 * message boxes. The percent model maps nested steps onto one overall percentage, while the
 * calibration model turns the callbacks of a run into text lines, a percentage and a stop code.
 */
#include "results/ProgressModel.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/MathUtils.h"
#include "platform/UserHooks.h"

#include <charconv>

namespace {

constexpr const char* kCompleted = "The calculation completed successfully.";

std::string Fixed2(float f)
{
    char buf[64];
    // The largest float has 39 digits before the point, so 64 bytes hold it with sign, point and
    // decimals. to_chars writes no terminating zero, hence the string is cut at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

std::string Fixed6(double d)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

int Ask(const std::string& text)
{
    return plat::Hooks().MessageBox(text, plat::MB_YESNO | plat::MB_ICONQUESTION, 0);
}

/// A stop question: No, the default, lets the run go on.
int AskStop(const std::string& text)
{
    return plat::Hooks().MessageBox(text, plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2, 0);
}

} // namespace

// ---- CProgressDlgModel ---------------------------------------------------------------------------

void CProgressDlgModel::Changed()
{
    if (m_pView)
        m_pView->OnModelChanged();
}

void CProgressDlgModel::OnAbort()
{
    // After completion the same button means View, so a click records a choice. During a run it is
    // disabled until the question has been answered, which prevents a second request.
    if (m_bComplete) {
        m_bViewChosen = true;
    } else {
        m_bAbortingNotice = true;
        m_bAbortEnabled = false;
        m_bAbortRequested = true;
    }
    Changed();
}

void CProgressDlgModel::OnClose()
{
    m_bClose = true;
    Changed();
}

// Clears the request as well as enabling the button; otherwise the next check would ask the same
// question again.
void CProgressDlgModel::ResumeAfterNo()
{
    m_bAbortRequested = false;
    m_bAbortEnabled = true;
    Changed();
}

// Meant to be polled by the calculation; true means the user confirmed the abort. After a Yes the
// request stays set and the button stays disabled.
bool CProgressDlgModel::CheckAbort()
{
    // Without a window, the stop request of the hooks stands for the Abort button.
    if (!m_bAbortRequested && !m_pView && plat::Hooks().IsStopRequested())
        OnAbort();
    if (!m_bAbortRequested)
        return false;
    m_bAbortingNotice = false;
    Changed();
    if (AskStop("Are you sure you want to abort the task?") == plat::IDYES)
        return true;
    ResumeAfterNo();
    return false;
}

// Modes 1 and 2 need a close button and report a check without one. Mode 1 leaves Close alone,
// mode 2 offers both with View as default, mode 3 leaves View alone, and mode 4 puts the View
// label on the close button and hides the other.
void CProgressDlgModel::SetComplete(int nMode)
{
    if (!VCHECK_EXPR(nMode >= 1 && nMode <= 4, "Illegal actions!", "CProgressDlg::SetComplete-1"))
        return;
    m_sAbortLabel = "&View";
    m_bComplete = true;
    m_bAbortingNotice = false;
    switch (nMode) {
    case 1:
        if (VCHECK_EXPR(m_bHasCloseButton, "No close button", "CProgressDlg::SetComplete-2")) {
            m_nDefaultButton = IDCC_BUTTON_CLOSE;
            m_bAbortEnabled = m_bAbortVisible = false;
            m_bCloseEnabled = true;
        }
        break;
    case 2:
        if (VCHECK_EXPR(m_bHasCloseButton, "No close button", "CProgressDlg::SetComplete-3")) {
            m_bCloseEnabled = m_bAbortEnabled = true;
            m_nDefaultButton = IDCC_BUTTON_ABORT;
        }
        break;
    case 3:
        m_nDefaultButton = IDCC_BUTTON_ABORT;
        m_bAbortEnabled = m_bAbortVisible = true;
        if (m_bHasCloseButton)
            m_bCloseEnabled = m_bCloseVisible = false;
        break;
    case 4:
        if (m_bHasCloseButton) {
            m_nDefaultButton = IDCC_BUTTON_CLOSE;
            m_bCloseEnabled = true;
            m_sCloseLabel = "&View";
            m_bAbortEnabled = m_bAbortVisible = false;
        }
        break;
    }
    // Clears choices left from the run, so that a Close click made earlier is not taken as the
    // answer to the completed window.
    m_bViewChosen = false;
    m_bClose = false;
    Changed();
}

// Returns 1 for view and 0 for close. SetComplete must run first because it resets both choice
// flags. Without a window, mode 2 asks, mode 3 counts as view and the other modes as close.
int CProgressDlgModel::RequestSelection(int nMode)
{
    SetComplete(nMode);
    if (m_pView) {
        m_pView->WaitForChoice();
    } else if (nMode == 2) {
        if (plat::Hooks().MessageBox(std::string(kCompleted) + "\n\nDo you want to view the result?",
                                     plat::MB_YESNO | plat::MB_ICONQUESTION, 0) == plat::IDYES)
            m_bViewChosen = true;
        else
            m_bClose = true;
    } else if (nMode == 3) {
        m_bViewChosen = true;
    } else {
        m_bClose = true;
    }
    return m_bViewChosen ? 1 : 0;
}

// The plain dialog has no nested ranges, so a call that lands here is reported;
// CProgressPercentModel has its own version.
void CProgressDlgModel::PushProgress(float)
{
    ReportAssertion("PushProgress", "CProgressDlg::PushProgress-1", __FILE__, __LINE__);
}

void CProgressDlgModel::PopProgress()
{
    ReportAssertion("PopProgress", "CProgressDlg::PopProgress-1", __FILE__, __LINE__);
}

// ---- CProgressPercentModel -----------------------------------------------------------------------

CProgressPercentModel::CProgressPercentModel(bool bHasCloseButton) : CProgressDlgModel(bHasCloseButton)
{
    m_sPercentLine = "0 % Complete";
}

void CProgressPercentModel::SetCaption(const std::string& sCaption, const std::string& sDataTable)
{
    m_sCaption = sCaption;
    m_sDataTableLine = "Data table: " + sDataTable;
    Changed();
}

void CProgressPercentModel::SetProgressText(const std::string& text)
{
    m_sInfoLine = text;
    Changed();
}

// Takes a percentage of the innermost range and shows the overall one. With an outer range of size
// 1 at position 0.3 and an inner range of size 0.5, 40 gives 40 * 0.5 / 100 + 0.3 = 0.5, shown as
// 50 %.
void CProgressPercentModel::SetPercentComplete(int32_t percent)
{
    const size_t n = m_aRangeSize.size();
    if (!VCHECK(n >= 1 && n == m_aRangePos.size(), "CProgressPercentDlg::SetPercentComplete-1"))
        return;
    const float start = n >= 2 ? m_aRangePos[n - 2] : 0.0f;
    m_aRangePos[n - 1] = static_cast<float>(percent) * m_aRangeSize[n - 1] / 100.0f + start;
    m_nShownPercent = nint(m_aRangePos[n - 1] * 100.0f);
    m_sPercentLine = std::to_string(m_nShownPercent) + " % Complete";
    Changed();
}

void CProgressPercentModel::SetProgress(int32_t nDone, int32_t nTotal)
{
    if (!VCHECK(nTotal > 0, "CProgressPercentDlg::SetProgress-1"))
        return;
    // The product is formed in 64 bits because nDone * 100 passes the 32-bit range from about 21.5
    // million on. The division truncates: 2 of 3 gives 66.
    SetPercentComplete(static_cast<int32_t>(static_cast<int64_t>(nDone) * 100 / nTotal));
}

void CProgressPercentModel::PushProgress(float fraction)
{
    if (!VCHECK(m_aRangeSize.size() == m_aRangePos.size() && !m_aRangeSize.empty(),
                "CProgressPercentDlg::PushProgress-1"))
        return;
    // Sizes are stored as shares of the whole, not of the parent: 0.5 pushed inside a range of 0.4
    // stores 0.2. Both vectors must grow together, as the checks compare their lengths.
    m_aRangeSize.push_back(fraction * m_aRangeSize.back());
    m_aRangePos.push_back(0.0f);
}

void CProgressPercentModel::PopProgress()
{
    if (!VCHECK(m_aRangeSize.size() == m_aRangePos.size() && m_aRangeSize.size() >= 2,
                "CProgressPercentDlg::PopProgress-1"))
        return;
    // Must come before the pops, since it fills the range about to be removed. The enclosing range
    // keeps its own position until its next SetPercentComplete. The outermost range can't be
    // popped.
    SetPercentComplete(100);
    m_aRangeSize.pop_back();
    m_aRangePos.pop_back();
}

void CProgressPercentModel::SetComplete(int nMode)
{
    // The base goes first, setting buttons and flags; the completed texts then replace the last
    // progress shown.
    CProgressDlgModel::SetComplete(nMode);
    m_sInfoLine = kCompleted;
    m_nShownPercent = 100;
    m_sPercentLine = "100 % Complete";
    Changed();
}

// ---- CCalStatusModel -----------------------------------------------------------------------------

void CCalStatusModel::SetCaption(const std::string& sCaption, const std::string& sDataTable, bool bYVariance)
{
    m_sCaption = sCaption;
    m_sDataTableLine = "Data table: " + sDataTable;
    m_sVarianceTitle = bYVariance ? "Y-Validation Variance" : "X-Validation Variance";
    Changed();
}

void CCalStatusModel::SetPercentComplete(int32_t percent)
{
    m_nPercent = percent;
    Changed();
}

// A calibration run is stopped through the return values of CalRunPC and CalCheckStop, so a call
// here is reported and never aborts.
bool CCalStatusModel::CheckAbort()
{
    ReportAssertion("CheckAbort", "CCalStatusDlg::CheckAbort-1", __FILE__, __LINE__);
    return false;
}

void CCalStatusModel::PushProgress(float)
{
    ReportAssertion("PushProgress", "CCalStatusDlg::PushProgress-1", __FILE__, __LINE__);
}

void CCalStatusModel::PopProgress()
{
    ReportAssertion("PopProgress", "CCalStatusDlg::PopProgress-1", __FILE__, __LINE__);
}

void CCalStatusModel::SetComplete(int nMode)
{
    CProgressDlgModel::SetComplete(nMode);
    m_sStatusLine = kCompleted;
    m_sIterLine.clear();
    m_nPercent = 100;
    Changed();
}

// Records one finished PC and returns the stop code: 0 goes on, 1 stops without a model, 2 stops
// and keeps the model computed so far.
int32_t CCalStatusModel::CalRunPC(int32_t pc, int32_t nWarnings, int32_t calPass, float xValue, float yValue,
                                  int32_t yPresent)
{
    m_sCountLine = "(" + std::to_string(m_nNumPCs) + ")";
    float value = yPresent ? yValue : xValue;
    // PC 0 opens a new pass: the shown list restarts and its variance becomes the full length of
    // the bars. m_lines is not cleared here and goes on collecting over the passes.
    if (pc == 0) {
        m_statusLines.clear();
        ++m_nStatusListClears;
        m_fFirstVariance = value;
    }
    m_lines.push_back({pc, nWarnings, value});

    const std::string warn = m_bHideWarnColumn ? std::string() : std::to_string(nWarnings);
    // Fields are separated by bars. PC 3 without warnings, at variance 1.25 after a first variance
    // of 2, gives "3|0|1.25|\BAR:62.500000"; a missing value gives "m" and no bar.
    std::string line =
        std::to_string(pc) + "|" + warn + "|" + (IsMiss(value) ? std::string("m") : Fixed2(value));
    if (!IsMiss(value)) {
        double ratio = 1.0;
        // A first variance of zero or less would make the ratio meaningless, so the bar stays
        // full. The cap matters when the variance rises above that of PC 0.
        if (m_fFirstVariance > 0.0f)
            ratio = std::min(1.0, static_cast<double>(value) / static_cast<double>(m_fFirstVariance));
        line += "|\\BAR:" + Fixed6(ratio * 100.0);
    }
    m_statusLines.push_back(line);

    // The full model counts as one more pass after all segments, each pass having m_nNumPCs + 1
    // steps. With 4 segments and 5 PCs, PC 3 of segment 2 gives 1 * 6 + 3 + 1 = 10 of 30 steps, or
    // 33 %.
    const int32_t s = calPass ? m_nNumSegments : m_nCurSegment - 1;
    const int64_t done = static_cast<int64_t>(s) * (m_nNumPCs + 1) + pc + 1;
    const int64_t total = static_cast<int64_t>(m_nNumSegments + 1) * (m_nNumPCs + 1);
    if (total > 0)
        m_nPercent = static_cast<int32_t>(done * 100 / total);
    Changed();
    // Keeping is offered solely in the full-model pass, with neither jack-knife nor m_bNoKeep set.
    return AnswerStopRequest(pc, calPass && !m_bJackKnife && !m_bNoKeep);
}

// For stops between PCs, where no component count is at hand; a confirmed stop therefore always
// returns 1.
int32_t CCalStatusModel::CalCheckStop()
{
    return AnswerStopRequest(0, false);
}

int32_t CCalStatusModel::AnswerStopRequest(int32_t pc, bool bCanKeep)
{
    if (!m_bAbortRequested && !m_pView && plat::Hooks().IsStopRequested())
        OnAbort();
    if (!m_bAbortRequested)
        return 0;
    m_bAbortingNotice = false;
    Changed();
    if (!bCanKeep) {
        if (AskStop("Warning!\nModel can not be saved!\n\nAre you sure you want to abort calibration?") ==
            plat::IDYES)
            return 1;
    } else if (AskStop("Are you sure you want to abort calibration?") == plat::IDYES) {
        // Confirming the abort leads to a second question, whether to keep pc components. At PC 0
        // there is nothing to keep and the answer is 1 without asking.
        return AskKeepModel(pc, nullptr, false);
    }
    ResumeAfterNo();
    return 0;
}

void CCalStatusModel::CalValSeg(int32_t fullModel, int32_t segment)
{
    m_sStatusLine = fullModel ? std::string("Computing Model...")
                              : "Validation Segment: " + std::to_string(segment) + " of " +
                                    std::to_string(m_nNumSegments);
    // CalRunPC derives its percentage from this number, so the call has to precede the PCs of its
    // segment. Segments count from 1.
    m_nCurSegment = segment;
    Changed();
}

void CCalStatusModel::CalIter(int32_t iteration)
{
    m_sIterLine = "Iteration: " + std::to_string(iteration);
    Changed();
}

// Tells the user why no more PCs can be computed and returns 1 or 2 as CalRunPC does. An unknown
// code is reported and returns 1, before it can index the texts.
int32_t CCalStatusModel::CalIErr(int32_t pc, int32_t code)
{
    static const char* const texts[] = {
        "Unable to calculate more PCs (Wax).\nYou may be able to compute the model\nif you include fewer PCs",
        "Unable to calculate more PCs.",
        "Unable to calculate more PCs (Convergence).",
        "Unable to calculate more PCs (Qay).",
        "Unable to calculate more PCs (Pax).",
    };
    if (!VCHECK(code >= 1 && code <= 5, "CCalStatusDlg::f_calierr-1"))
        return 1;
    // Code 2 ends the run without a model, whatever the PC.
    if (code == 2) {
        plat::Hooks().MessageBox(texts[1], plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return 1;
    }
    // The failing PC is not counted: failure at PC 4 keeps 3, while failure at PC 1 leaves 0 and
    // so no model.
    return AskKeepModel(pc - 1, texts[code - 1], true);
}

int32_t CCalStatusModel::AskKeepModel(int32_t k, const char* sText, bool bInformational)
{
    std::string msg = sText ? sText : "";
    if (sText && !bInformational)
        msg += "\n\n";
    if (k <= 0) {
        if (sText)
            plat::Hooks().MessageBox(msg, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return 1;
    }
    // An informational call keeps the k components without asking; the message has just an OK
    // button.
    if (bInformational) {
        plat::Hooks().MessageBox(msg, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return 2;
    }
    msg += (k == 1 ? "Keep model using 1 PC?" : "Keep model using " + std::to_string(k) + " PCs?");
    return Ask(msg) == plat::IDYES ? 2 : 1;
}
