/*
 * Keeps the global pointer to the host in force and supplies the fallback behaviour of the
 * analysis, dialog and host interfaces. Most analysis defaults throw, while a few harmless ones do
 * nothing or answer false or 0. The dialog defaults turn platform stop requests and message boxes
 * into the numeric answers the calibration acts on. A CEngineRun ties an analysis and a dialog
 * together and is the installed host while it lives.
 */
#include "engine/EngineHost.h"

#include "base/Exceptions.h"
#include "platform/UserHooks.h"

#include <string>

namespace {
CEngineHost* g_pHost = nullptr;
} // namespace

CEngineHost* EngineHost()
{
    return g_pHost;
}

CEngineHost* InstallEngineHost(CEngineHost* host)
{
    CEngineHost* old = g_pHost;
    g_pHost = host;
    return old;
}

// ---- CEngineAnalysis: operations a result does not support ---------------------------------------

void CEngineAnalysis::OpenModel(int32_t)
{
    throw CInternErrException();
}

void CEngineAnalysis::LoadResultMatrix(int32_t, float*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, bool, bool, bool)
{
    throw CInternErrException();
}

void CEngineAnalysis::LoadResultMatrixDim(int32_t, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&)
{
    throw CInternErrException();
}

void CEngineAnalysis::GetSampleRunCodes(int32_t*, int32_t, bool)
{
    throw CInternErrException();
}

std::string CEngineAnalysis::GetModelTransformationString(int32_t)
{
    throw CInternErrException();
}

std::string CEngineAnalysis::GetModelInstrParamString(int32_t)
{
    throw CInternErrException();
}

std::string CEngineAnalysis::GetModelXVarName(int32_t)
{
    throw CInternErrException();
}

std::string CEngineAnalysis::GetModelYVarName(int32_t)
{
    throw CInternErrException();
}

void CEngineAnalysis::CloseModel()
{
    throw CInternErrException();
}

bool CEngineAnalysis::ApplyModelEvents(float*, int32_t, int32_t, int32_t)
{
    throw CInternErrException();
}

// Answers "not stored" instead of throwing, so a result without warning storage does not end the
// run when a warning is raised.
bool CEngineAnalysis::IssueObjWarning(const SObjWarning&)
{
    return false;
}

void CEngineAnalysis::TruncateModel(int32_t) {}

void CEngineAnalysis::SetRotationPCs(int32_t) {}

int32_t CEngineAnalysis::GetNumUsedXVar() const
{
    throw CInternErrException();
}

int32_t CEngineAnalysis::GetNumUsedMainXVar() const
{
    throw CInternErrException();
}

// Zero is a valid answer here, meaning no interaction or square terms, so unlike the two counts
// above it does not throw.
int32_t CEngineAnalysis::GetNumTerms() const
{
    return 0;
}

SExpandedX CEngineAnalysis::ExpandQuadratic(const float*, int32_t, int32_t, const std::vector<int32_t>&)
{
    throw CInternErrException();
}

void CEngineAnalysis::ExpandFromThis(float*, int32_t, int32_t, int32_t, const float*, const float*)
{
    throw CInternErrException();
}

// ---- CEngineProgressDlg: the headless dialog -------------------------------------------------------

bool CEngineProgressDlg::CheckAbort()
{
    // The question appears only while a stop request is pending. No is the default button, so a
    // stray Enter key does not abort the task.
    if (!plat::Hooks().IsStopRequested())
        return false;
    return plat::Hooks().MessageBox("Are you sure you want to abort the task?",
                                    plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2,
                                    0) == plat::IDYES;
}

void CEngineProgressDlg::SetPercentComplete(int32_t percent)
{
    plat::Hooks().ProgressSetPos(percent);
}

void CEngineProgressDlg::SetProgressText(const std::string& text)
{
    plat::Hooks().SetStatusText(text);
}

namespace {

/// The stop question while no model can be kept: 1 (Yes, stop) or 0.
int32_t AskStopWithoutModel(plat::UserHooks& hooks)
{
    return hooks.MessageBox(
               "Warning!\nModel can not be saved!\n\nAre you sure you want to abort calibration?",
               plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2, 0) == plat::IDYES
               ? 1
               : 0;
}

} // namespace

// Answers 0 to go on, 1 to stop without a model and 2 to stop and keep it. With pc = 3 in a
// calibration pass, Yes then Yes gives 2, Yes then No gives 1, and No to the first question gives
// 0.
int32_t CEngineProgressDlg::CalRunPC(int32_t pc, int32_t nWarnings, int32_t calPass, float xValue,
                                     float yValue, int32_t yPresent)
{
    // The line is added before the stop check, so a component at which the user stops is still
    // listed.
    m_lines.push_back({pc, nWarnings, yPresent ? yValue : xValue});
    plat::UserHooks& hooks = plat::Hooks();
    if (!hooks.IsStopRequested())
        return 0;
    const unsigned yesNo = plat::MB_YESNO | plat::MB_ICONQUESTION;
    // Outside a calibration pass, or when a kept model could not be saved, keeping is not offered
    // and the answer can only be 0 or 1.
    if (!calPass || m_bNoKeep)
        return AskStopWithoutModel(hooks);
    if (hooks.MessageBox("Are you sure you want to abort calibration?", yesNo | plat::MB_DEFBUTTON2, 0) !=
        plat::IDYES)
        return 0;
    // Without a single finished component there is nothing to keep, so the second question is
    // skipped.
    if (pc < 1)
        return 1;
    std::string question = "Keep model using " + std::to_string(pc) + (pc == 1 ? " PC?" : " PCs?");
    return hooks.MessageBox(question, yesNo, 0) == plat::IDYES ? 2 : 1;
}

void CEngineProgressDlg::CalValSeg(int32_t fullModel, int32_t segment)
{
    if (fullModel)
        SetProgressText("Computing Model...");
    else
        SetProgressText("Validation Segment: " + std::to_string(segment) + " of " +
                        std::to_string(m_nSegments));
}

void CEngineProgressDlg::CalIter(int32_t iteration)
{
    SetProgressText("Iteration: " + std::to_string(iteration));
}

int32_t CEngineProgressDlg::CalCheckStop()
{
    plat::UserHooks& hooks = plat::Hooks();
    return hooks.IsStopRequested() ? AskStopWithoutModel(hooks) : 0;
}

// The caller cannot go on after an error, so 0 is never returned. Code 3 at pc = 4 gives 2, which
// keeps three components; the same code at pc = 1 gives 1, as no earlier component exists. Code 2
// gives 1 at any pc.
int32_t CEngineProgressDlg::CalIErr(int32_t pc, int32_t code)
{
    static const char* const texts[] = {
        "Unable to calculate more PCs (Wax).\nYou may be able to compute the model\nif you include fewer PCs",
        "Unable to calculate more PCs.",
        "Unable to calculate more PCs (Convergence).",
        "Unable to calculate more PCs (Qay).",
        "Unable to calculate more PCs (Pax).",
    };
    // Codes start at 1 and the table at 0; a code outside 1 to 5 gets the general text instead of
    // reading past the table.
    const char* text = (code >= 1 && code <= 5) ? texts[code - 1] : "Unable to calculate more PCs.";
    plat::Hooks().MessageBox(text, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    return (code == 2 || pc <= 1) ? 1 : 2;
}

// ---- CEngineHost -----------------------------------------------------------------------------------

void CEngineHost::PumpMessages()
{
    plat::Hooks().PumpMessages();
}

void CEngineHost::DisableAbort() {}

int32_t CEngineHost::GetExportVarSetMember(int32_t)
{
    return 0;
}

// ---- CEngineRun --------------------------------------------------------------------------------------

CEngineRun::CEngineRun(CEngineAnalysis* analysis, CEngineProgressDlg* dlg)
    : m_pAnalysis(analysis), m_pDlg(dlg ? dlg : &m_defaultDlg), m_pOld(InstallEngineHost(this))
{}

CEngineRun::~CEngineRun()
{
    // Puts back the host that was in force at construction, possibly nullptr. Nested runs must
    // therefore end in reverse order, or a host that is already gone could be reinstalled.
    InstallEngineHost(m_pOld);
}

void CEngineRun::PumpMessages()
{
    // Once DisableAbort has cleared the flag, this does nothing, so no window messages are handled
    // through this call for the rest of the run.
    if (m_bAbortEnabled)
        CEngineHost::PumpMessages();
}

int32_t CEngineRun::GetExportVarSetMember(int32_t n)
{
    // Members count from 1: with two entries, n = 2 reads index 1, while n = 0 and n = 3 both give
    // 0.
    if (n < 1 || n > static_cast<int32_t>(m_exportVarSet.size()))
        return 0;
    return m_exportVarSet[static_cast<size_t>(n - 1)];
}
