/*
 * Runs a calculation behind one error barrier and turns its outcome into a text for the user.
 * RunFrame calls Calculate, maps an exception to a status and an error code, has the message built
 * and shows a warning when the status is not zero. Two numbering schemes exist, Engine and
 * regression, and they pack the error code differently, so the code that stores it and the
 * function that reads it must agree. The texts come from a table that is registered at the first
 * lookup. While a calculation runs, Progress, CheckAbort and YieldTime reach the progress dialog
 * and the message queue through the engine host.
 */
#include "calc/CalcFrame.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Exceptions.h"
#include "base/StringTable.h"
#include "engine/EngineHost.h"
#include "platform/UserHooks.h"
#include "results/Model.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <new>

namespace {

// Fill replaces the "%s" marks by position. The texts that name a file expect the file name first
// and the cause second, so a reworded text must keep that order and number of marks.
constexpr SStringEntry kCalcStrings[] = {
    {IDS_CAPTION_PCA, "PCA Progress"},
    {IDS_CAPTION_PCR, "PCR Regression Progress"},
    {IDS_CAPTION_PLS1, "PLS1 Regression Progress"},
    {IDS_CAPTION_PLS2, "PLS2 Regression Progress"},
    {IDS_CAPTION_MLR, "MLR Regression Progress"},
    {IDS_CAPTION_AOE2L, "2-Level Analysis of Effects Progress"},
    {IDS_CAPTION_AOENL, "N-Level Analysis of Effects Progress"},
    {IDS_CAPTION_RS, "Response Surface Progress"},
    {IDS_CAPTION_PREDICTION, "Prediction Progress"},
    {IDS_CAPTION_CLASSIFICATION, "Classification Progress"},
    {IDS_CAPTION_STATISTICS, "Statistics Progress"},
    {IDS_CAPTION_MCR, "MCR Progress"},
    {IDS_CAPTION_3DPLS, "Three-Way PLS Regression Progress"},
    {IDS_CALC_SUCCESS, "The calculation completed successfully."},
    {IDS_CALC_ABORTED, "The calculation was aborted.\nThe results were not saved."},
    {IDS_CALC_ERROR, "Calculation error. The calculation was terminated.\nThe results were not saved."},
    {IDS_CALC_MEMORY, "Not enough memory for the calculations.\nThe results were not saved."},
    {IDS_CALC_MEMORY_BUFFERS, "Not enough memory for the calculation buffers.\nThe results were not saved."},
    {IDS_CALC_MEMORY_MANAGEMENT,
     "Not enough memory for the calculation management.\nThe results were not saved."},
    {IDS_CALC_INTERNAL, "An internal error occured during the calculations.\nThe results were not saved."},
    {IDS_CALC_UNKNOWN,
     "An error of unknown type occured during the calculations.\nThe results were not saved."},
    {IDS_CALC_UNKNOWN_CODE,
     "An error of unknown type occured during the calculations.\nThe results were not saved."},
    {IDS_CALC_FILE, "A file error occurred during the calculations:\n%s.\nThe results were not saved."},
    {IDS_CALC_FILE_NAMED,
     "A file error occurred during the calculations:\nFile: %s\n%s.\nThe results were not saved."},
    {IDS_CALC_RESULT_FILE,
     "A file error occurred accessing the result data file:\n%s.\nThe results were not saved."},
    {IDS_CALC_MODEL_FILE, "A file error occurred accessing a model file:\n%s.\nThe results were not saved."},
    {IDS_CALC_SVD, "Could not perform a Singular Value Decomposition of the selected data table\ndue to "
                   "numerical problems.\nTry to analyse the data using another method."},
    {IDS_CALC_STATIONARY_POINTS, "Calculation of Stationary Points caused an error in analysis of "
                                 "b-coefficients.\nThe Singular Value Decomposition produced inconsistent "
                                 "eigenvectors."},
    {IDS_CALC_PARTIAL_MODEL, "The calculation was aborted.\nA partial model was saved."},
    {IDS_CALC_TOO_FEW_SAMPLES,
     "Too few calibration samples.\nThe calculation was terminated.\nThe results were not saved."},
    {IDS_CALC_SYSTEM, "A system error occurred during the calculations:\n%s.\nThe results were not saved."},
    {IDS_CALC_CONDITION, "The selected X-Data has a very high condition number, which will\ncause serious "
                         "numerical problems in the subsequent calculations.\nTry to analyse the data using "
                         "another regression method."},
    {IDS_CALC_RESULT_FILE_NAMED,
     "A file error occurred accessing the result data file:\nFile: %s\n%s.\nThe results were not saved."},
    {IDS_CALC_MODEL_FILE_NAMED,
     "A file error occurred accessing a model file:\nFile: %s\n%s.\nThe results were not saved."},
    {IDS_CALC_PRETREATMENTS, "One or more pretreatments could not be performed.\n\nThe calculation was "
                             "terminated.\nThe results were not saved."},
    {IDS_CALC_CONDITION_EFFECTS,
     "The selected X-Data has a very high condition number, which will\ncause serious numerical problems in "
     "the subsequent calculations.\nTry to remove some of the interaction and square effects, or "
     "use\nanother "
     "regression method to analyse the data."},
    {IDS_CALC_NEGATIVE_VALUES, "Too many negative values, \nThe Calculation was terminated."},
    {IDS_CALC_UNCERTAINTY_SKIPPED,
     "The uncertainty test was skipped: the model was kept with fewer PCs than the test needs.\n"
     "All other results were saved."},
    {IDS_CALC_TRANSFORMS_DIFFER,
     "The selected models were made with different transformations of the data.\nThe models cannot "
     "classify the same samples.\nThe results were not saved."},
};

/// Replaces the "%s" of a string-table text in order; other characters stay as they are.
std::string Fill(const std::string& sTemplate, std::initializer_list<std::string> args)
{
    // Inserted arguments are not scanned again, so a file name that itself contains "%s" comes
    // through unchanged.
    std::string out;
    auto it = args.begin();
    for (size_t i = 0; i < sTemplate.size(); ++i) {
        if (sTemplate[i] == '%' && i + 1 < sTemplate.size() && sTemplate[i + 1] == 's') {
            // A mark without an argument left is dropped from the text, and surplus arguments are
            // ignored.
            if (it != args.end())
                out += *it++;
            ++i;
        } else if (sTemplate[i] == '%' && i + 1 < sTemplate.size() && sTemplate[i + 1] == '%') {
            // A doubled percent sign stands for a single one, so "100%%" becomes "100%".
            out += '%';
            ++i;
        } else {
            out += sTemplate[i];
        }
    }
    return out;
}

std::string CauseText(int32_t nCause)
{
    std::string s;
    FileExceptionCause2Str(nCause, s);
    return s;
}

std::string SystemText(uint32_t nCode)
{
    std::string s;
    StructuredException2Str(nCode, s);
    return s;
}

/// A file-error text: the named variant when there is a file name.
std::string FileText(uint32_t nId, uint32_t nNamedId, int32_t nCause, const std::string& sFileName)
{
    // The argument order follows the marks in the named texts: file name, then cause.
    if (!sFileName.empty())
        return Fill(GetCalcString(nNamedId), {sFileName, CauseText(nCause)});
    return Fill(GetCalcString(nId), {CauseText(nCause)});
}

// Selects the status number of the scheme in use, so that each catch clause in RunFrame can name
// both numbers side by side.
int32_t Pick(bool bEngine, int32_t nEngine, int32_t nRegression)
{
    return bEngine ? nEngine : nRegression;
}

void Box(const std::string& sText, unsigned nIcon)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK | nIcon, 0);
}

// A null pointer is reported and gives false. The dialog makers below ignore that result, so the
// dialog is still created, just without the button's ID being handed out.
bool StoreAbortId(int32_t* pnAbortButtonID)
{
    if (!VCHECK_EXPR(pnAbortButtonID != nullptr, "ApnAbortButtonID != NULL",
                     "CalcFrame::CreateProgressDialog-1"))
        return false;
    *pnAbortButtonID = kAbortButtonID;
    return true;
}

} // namespace

void RegisterCalcStrings()
{
    RegisterStrings(kCalcStrings);
}

// Registers the table at the first call, whichever thread makes it, so callers need no set-up
// step. An ID that is not found is reported and gives an empty string instead of stopping the
// caller, who may be in the middle of reporting another error.
std::string GetCalcString(uint32_t nId)
{
    static std::once_flag once;
    std::call_once(once, RegisterCalcStrings);
    std::string s;
    if (!LoadResString(nId, s)) {
        // Puts the ID into the reported expression, for example "GetStr(42)", because the place of
        // the assertion is the same for any missing text.
        const std::string expr = "GetStr(" + std::to_string(nId) + ")";
        ReportAssertion(expr.c_str(), "GETSTR-1", __FILE__, __LINE__);
        s.clear();
    }
    return s;
}

// The same lookup for a table owned by the caller. Each table needs its own once flag: with a
// shared flag the second table would not be registered, and its texts would not be found.
std::string TableText(std::span<const SStringEntry> table, std::once_flag& once, uint32_t nId)
{
    std::call_once(once, [table] { RegisterStrings(table); });
    std::string s;
    if (!LoadResString(nId, s))
        VCHECK_EXPR(false, "string loaded", "GETSTR-1");
    return s;
}

// Text for a status of the Engine scheme. For the file statuses nErrCode is the cause plus
// ES_FILE_CAUSE_BASE, the form RunFrame stores, so the base is taken off before the cause is
// looked up. The other statuses apart from ES_SYSTEM ignore nErrCode and the file name.
std::string EngineStatusMessage(int32_t nStatus, int32_t nErrCode, const std::string& sFileName)
{
    switch (nStatus) {
    case ES_SUCCESS:
        return GetCalcString(IDS_CALC_SUCCESS);
    case ES_ABORTED:
        return GetCalcString(IDS_CALC_ABORTED);
    case ES_CALC_ERROR:
        return GetCalcString(IDS_CALC_ERROR);
    case ES_RESULT_FILE:
        return FileText(IDS_CALC_RESULT_FILE, IDS_CALC_RESULT_FILE_NAMED, nErrCode - ES_FILE_CAUSE_BASE,
                        sFileName);
    case ES_MEMORY_BUFFERS:
        return GetCalcString(IDS_CALC_MEMORY_BUFFERS);
    case ES_MODEL_FILE:
        return FileText(IDS_CALC_MODEL_FILE, IDS_CALC_MODEL_FILE_NAMED, nErrCode - ES_FILE_CAUSE_BASE,
                        sFileName);
    case ES_PRETREATMENT:
        return GetCalcString(IDS_CALC_PRETREATMENTS);
    case ES_TRANSFORMS_DIFFER:
        return GetCalcString(IDS_CALC_TRANSFORMS_DIFFER);
    case ES_MEMORY:
        return GetCalcString(IDS_CALC_MEMORY_MANAGEMENT);
    case ES_INTERNAL:
        return GetCalcString(IDS_CALC_INTERNAL);
    case ES_UNKNOWN:
        return GetCalcString(IDS_CALC_UNKNOWN);
    case ES_FILE:
        return FileText(IDS_CALC_FILE, IDS_CALC_FILE_NAMED, nErrCode - ES_FILE_CAUSE_BASE, sFileName);
    case ES_SYSTEM:
        // The code rides 2000 above the system code in 32-bit arithmetic.
        return Fill(GetCalcString(IDS_CALC_SYSTEM), {SystemText(static_cast<uint32_t>(nErrCode) -
                                                                static_cast<uint32_t>(ES_SYSTEM_CODE_BASE))});
    default:
        return GetCalcString(IDS_CALC_UNKNOWN_CODE);
    }
}

// There is no separate error code here: a file error arrives as the status itself, with the cause
// added to ES_FILE_CAUSE_BASE.
std::string CalibrationStatusMessage(int32_t nStatus)
{
    switch (nStatus) {
    case ES_SUCCESS:
        return GetCalcString(IDS_CALC_SUCCESS);
    case ES_ABORTED:
        return GetCalcString(IDS_CALC_ABORTED);
    case ES_PARTIAL_MODEL:
        return GetCalcString(IDS_CALC_PARTIAL_MODEL);
    case ES_CALC_ERROR:
        return GetCalcString(IDS_CALC_ERROR);
    case ES_MEMORY_BUFFERS:
        return GetCalcString(IDS_CALC_MEMORY_BUFFERS);
    case ES_TOO_FEW_SAMPLES:
        return GetCalcString(IDS_CALC_TOO_FEW_SAMPLES);
    case ES_UNCERTAINTY_SKIPPED:
        return GetCalcString(IDS_CALC_UNCERTAINTY_SKIPPED);
    case ES_MEMORY:
        return GetCalcString(IDS_CALC_MEMORY_MANAGEMENT);
    case ES_INTERNAL:
        return GetCalcString(IDS_CALC_INTERNAL);
    case ES_UNKNOWN:
        return GetCalcString(IDS_CALC_UNKNOWN);
    default:
        break;
    }
    // Reached after the named statuses have been sorted out, so what is left from the base upwards
    // is read as a file cause. A status of ES_FILE_CAUSE_BASE + 3 gives the text for cause 3. No
    // file name is known, hence the unnamed text.
    if (nStatus >= ES_FILE_CAUSE_BASE)
        return Fill(GetCalcString(IDS_CALC_FILE), {CauseText(nStatus - ES_FILE_CAUSE_BASE)});
    return GetCalcString(IDS_CALC_UNKNOWN_CODE);
}

// Text for a status of the regression scheme. nErrCode is the plain cause or system code here,
// with no base added, unlike in EngineStatusMessage. nLastCode is the highest status the
// calculator uses; anything outside the range gets the unknown-code text without asking ownText.
std::string RegressionStatusMessage(int32_t nStatus, int32_t nErrCode, const std::string& sFileName,
                                    int32_t nLastCode, const std::function<std::string(int32_t)>& ownText)
{
    if (nStatus < RS_SUCCESS || nStatus > nLastCode)
        return GetCalcString(IDS_CALC_UNKNOWN_CODE);
    switch (nStatus) {
    case RS_SUCCESS:
        return GetCalcString(IDS_CALC_SUCCESS);
    case RS_ABORTED:
        return GetCalcString(IDS_CALC_ABORTED);
    case RS_MEMORY:
        return GetCalcString(IDS_CALC_MEMORY);
    case RS_FILE:
        return FileText(IDS_CALC_FILE, IDS_CALC_FILE_NAMED, nErrCode, sFileName);
    case RS_INTERNAL:
        return GetCalcString(IDS_CALC_INTERNAL);
    case RS_SYSTEM:
        return Fill(GetCalcString(IDS_CALC_SYSTEM), {SystemText(static_cast<uint32_t>(nErrCode))});
    case RS_UNKNOWN:
        return GetCalcString(IDS_CALC_UNKNOWN);
    default:
        break;
    }
    // A calculator with its own texts answers for all the statuses not handled above, RS_SVD and
    // RS_CONDITION included. The shared texts below serve calculators that pass no function.
    if (ownText)
        return ownText(nStatus);
    if (nStatus == RS_SVD)
        return GetCalcString(IDS_CALC_SVD);
    if (nStatus == RS_CONDITION)
        return GetCalcString(IDS_CALC_CONDITION);
    return GetCalcString(IDS_CALC_UNKNOWN_CODE);
}

void ShowCalcWarning(const std::string& sText)
{
    Box(sText, plat::MB_ICONEXCLAMATION);
}

void ShowCalcInformation(const std::string& sText)
{
    Box(sText, plat::MB_ICONINFORMATION);
}

// The caller owns the dialog. With bCaptionOnly the progress text and percentage are left as the
// constructor set them.
std::unique_ptr<CProgressPercentModel> MakePercentDialog(uint32_t nCaptionId, const std::string& sDataName,
                                                         int32_t* pnAbortButtonID, bool bCaptionOnly)
{
    StoreAbortId(pnAbortButtonID);
    auto dlg = std::make_unique<CProgressPercentModel>(true);
    dlg->SetCaption(GetCalcString(nCaptionId), sDataName);
    if (!bCaptionOnly) {
        dlg->SetProgressText("Starting Analysis...");
        dlg->SetPercentComplete(0);
    }
    return dlg;
}

// The caller owns the dialog. The counts and the jack-knife setting are copied out of the model
// now, so later changes to the model do not show in the dialog.
std::unique_ptr<CCalStatusModel> MakeCalStatusDialog(uint32_t nCaptionId, const std::string& sDataName,
                                                     const CModel& model, bool bYVariance,
                                                     int32_t* pnAbortButtonID)
{
    StoreAbortId(pnAbortButtonID);
    auto dlg = std::make_unique<CCalStatusModel>();
    dlg->SetCaption(GetCalcString(nCaptionId), sDataName, bYVariance);
    dlg->m_nNumPCs = model.GetNumPCs();
    dlg->m_nNumSegments = model.GetNumCVS();
    dlg->m_nSegments = model.GetNumCVS();
    dlg->m_bJackKnife = model.GetUseJackKnife() != 0;
    return dlg;
}

// ---- CCalcFrame ------------------------------------------------------------------------------------

void CCalcFrame::Progress(const std::string& sText, float fFraction)
{
    // Without a host there is neither a dialog nor a message queue to serve, so the call is
    // reported and dropped.
    CEngineHost* pHost = EngineHost();
    if (!VCHECK_EXPR(pHost != nullptr, "pAppCore != NULL", "CResData::Progress-1"))
        return;
    if (CEngineProgressDlg* pDlg = pHost->GetAbortDlg()) {
        pDlg->SetProgressText(sText);
        // Truncation keeps 100 from showing before the work is done: 0.996 becomes 99.
        const double pct = std::trunc(static_cast<double>(fFraction) * 100.0);
        // The finite test has to precede the cast, because converting NaN or infinity to an
        // integer is undefined. Such fractions show as 0, while 1.2 is clamped to 100.
        pDlg->SetPercentComplete(std::isfinite(pct) ? static_cast<int32_t>(std::clamp(pct, 0.0, 100.0)) : 0);
    }
    // Messages are pumped even when no dialog is open, so the program's windows keep responding
    // during a long calculation.
    pHost->PumpMessages();
}

// False when there is no host or no dialog, so a calculation without a progress window runs to its
// end.
bool CCalcFrame::CheckAbort()
{
    CEngineHost* pHost = EngineHost();
    if (!VCHECK_EXPR(pHost != nullptr, "pAppCore != NULL", "CResData::CheckAbort-1"))
        return false;
    CEngineProgressDlg* pDlg = pHost->GetAbortDlg();
    // Pumping before the question lets a click on the abort button that is still waiting in the
    // queue count at once.
    pHost->PumpMessages();
    return pDlg ? pDlg->CheckAbort() : false;
}

// Pumps messages without touching the dialog. It does not tell whether the user wants to stop;
// that takes a call to CheckAbort.
void CCalcFrame::YieldTime()
{
    CEngineHost* pHost = EngineHost();
    if (!VCHECK_EXPR(pHost != nullptr, "pAppCore != NULL", "CResData::YieldTime-1"))
        return;
    pHost->PumpMessages();
}

// The scheme chosen here must be the one RunFrame used to store m_nErrCode, since the two message
// functions unpack it differently. No ownText is passed, so RS_SVD and RS_CONDITION get the shared
// texts.
std::string CCalcFrame::GetFrameStatusMessage(int32_t nStatus)
{
    if (m_scheme == EStatusScheme::Engine)
        return EngineStatusMessage(nStatus, m_nErrCode, m_sFileName);
    return RegressionStatusMessage(nStatus, m_nErrCode, m_sFileName, GetLastStatusCode());
}

// True when the status is 0. The status, error code, file name and message stay in the members for
// the caller to read after the run.
bool CCalcFrame::RunFrame(const std::function<bool()>& resultCheck)
{
    const bool bEngine = m_scheme == EStatusScheme::Engine;
    // Cleared first, so that a message cannot show the cause or file name of an earlier run.
    m_nErrCode = 0;
    m_sFileName.clear();
    try {
        // Called inside the try block, so an exception from the check is reported like one from
        // the calculation and keeps Calculate from running.
        if (resultCheck)
            resultCheck();
        m_nStatus = Calculate(m_nErrCode);
    } catch (const CExtFileException& e) {
        m_nStatus = Pick(bEngine, ES_FILE, RS_FILE);
        // The Engine scheme stores the cause above ES_FILE_CAUSE_BASE, the regression scheme
        // stores it plain, each as its message function expects.
        m_nErrCode = bEngine ? ES_FILE_CAUSE_BASE + e.m_cause : e.m_cause;
        m_sFileName = e.m_sExtInfo;
    } catch (const CFileException& e) {
        // This exception supplies no file name here, so m_sFileName stays empty and FileText uses
        // the unnamed text.
        m_nStatus = Pick(bEngine, ES_FILE, RS_FILE);
        m_nErrCode = bEngine ? ES_FILE_CAUSE_BASE + e.m_cause : e.m_cause;
    } catch (const CMemoryException&) {
        m_nStatus = Pick(bEngine, ES_MEMORY, RS_MEMORY);
    } catch (const std::bad_alloc&) {
        // The standard library's allocation failure gets the same status as the platform's own
        // memory exception.
        m_nStatus = Pick(bEngine, ES_MEMORY, RS_MEMORY);
    } catch (const CInternErrException&) {
        m_nStatus = Pick(bEngine, ES_INTERNAL, RS_INTERNAL);
    } catch (const CStructuredException& e) {
        m_nStatus = Pick(bEngine, ES_SYSTEM, RS_SYSTEM);
        // The sum is formed unsigned because system codes can use the top bit. For example
        // 0xC0000005 plus 2000 is stored as the negative number -1073739819, and the unsigned
        // subtraction in EngineStatusMessage gives 0xC0000005 back.
        m_nErrCode = bEngine ? static_cast<int32_t>(e.m_nSECode + static_cast<uint32_t>(ES_SYSTEM_CODE_BASE))
                             : static_cast<int32_t>(e.m_nSECode);
    } catch (...) {
        // Exceptions of other types end here, so a failed calculation comes back to the caller as
        // a status and not as an exception.
        m_nStatus = Pick(bEngine, ES_UNKNOWN, RS_UNKNOWN);
    }
    // The text is built for a successful run too and kept in m_sMsg; the box appears for a
    // non-zero status.
    m_sMsg = GetFrameStatusMessage(m_nStatus);
    if (m_nStatus != 0)
        ShowCalcWarning(m_sMsg);
    return m_nStatus == 0;
}
