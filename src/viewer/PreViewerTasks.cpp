// The result viewer's Task commands that work from the marking of the active pane: extraction of
// the marked or unmarked items into a new table, and recalculation with or without them or with
// them passified.

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "platform/UserHooks.h"
#include "plotting/SubView.h"
#include "results/Res3DData.h"
#include "viewer/MarkUtil.h"
#include "viewer/PreViewerDoc.h"

namespace {

// Builds raw-data tables from the marking of the active pane and hands them to one of three
// process-wide callbacks, each kept in a function-local static that stays empty until its Set
// function fills it. The OnTask commands only choose a flag for a Run function; extraction and
// plain recalculation divert three-way results to their 3D variants. Each run makes a CMarkUtil
// for this document and pane and leaves quietly unless it is valid and can use the result. A
// missing callback fails a check and nothing is launched. Tables to open are given away;
// recalculation only lends them.
CPreViewerDoc::TableOpener& Opener()
{
    static CPreViewerDoc::TableOpener f;
    return f;
}

CPreViewerDoc::RecalcRunner& Runner()
{
    static CPreViewerDoc::RecalcRunner f;
    return f;
}

CPreViewerDoc::Recalc3DRunner& Runner3D()
{
    static CPreViewerDoc::Recalc3DRunner f;
    return f;
}

void Say(const char* sText)
{
    plat::Hooks().MessageBox(sText, plat::MB_OK, 0);
}

/// A set of all primary or secondary variables of the result, at the head of the table's sets.
void InsertWholeSet(CRaw3DData& table, const char* sName, int32_t nCount, int32_t nType, int32_t nSpectra)
{
    // The set holds members 1 to nCount, so a count of 12 gives 1 to 12. Both callers test that
    // the count is above 0 first.
    auto set = std::make_unique<CSet>(CSet(1, nCount));
    set->SetSetType(nType);
    set->SetSetName(sName);
    set->SetSpectraFlag(nSpectra);
    CSetList& sets = table.GetVarSets();
    // Inserting at the front moves every set already there down one place, so of two calls the
    // later one ends up first.
    sets.insert(sets.begin(), std::move(set));
}

} // namespace

CPreViewerDoc::TableOpener CPreViewerDoc::SetTableOpener(TableOpener f)
{
    // The previous callback is handed back so that a caller can reinstall it later; an empty
    // function uninstalls the current one.
    TableOpener old = std::move(Opener());
    Opener() = std::move(f);
    return old;
}

CPreViewerDoc::RecalcRunner CPreViewerDoc::SetRecalcRunner(RecalcRunner f)
{
    RecalcRunner old = std::move(Runner());
    Runner() = std::move(f);
    return old;
}

CPreViewerDoc::Recalc3DRunner CPreViewerDoc::SetRecalc3DRunner(Recalc3DRunner f)
{
    Recalc3DRunner old = std::move(Runner3D());
    Runner3D() = std::move(f);
    return old;
}

bool CPreViewerDoc::IsThreeWayMarkingResult() const
{
    return GetFTC() == FTC_RES_3DPLS || GetFTC() == FTC_RES_3DPREDICTION;
}

CSubView* CPreViewerDoc::ActivePane() const
{
    // Null when the active number fails GetSubView's check, when that slot is empty, or when the
    // pane is not a CSubView.
    return dynamic_cast<CSubView*>(GetSubView(GetActiveSubView()));
}

void CPreViewerDoc::RunExtraction(bool bMarked)
{
    if (IsThreeWayMarkingResult()) {
        ExtractMarked3D(bMarked);
        return;
    }
    try {
        CMarkUtil mu(this, ActivePane());
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        std::unique_ptr<CRawData> table = bMarked ? mu.ExtractMarked() : mu.ExtractUnMarked();
        // A null table ends the command without opening anything; the callback is checked only
        // when there is a table to give it.
        if (table && VCHECK(static_cast<bool>(Opener()), "CPreViewerDoc::OnTaskExtractMarked-1"))
            Opener()(std::move(table));
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to extract data", e);
    }
}

void CPreViewerDoc::RunRecalculation(bool bKeepMarked)
{
    if (IsThreeWayMarkingResult()) {
        RecalcWithMarked3D(bKeepMarked);
        return;
    }
    try {
        CMarkUtil mu(this, ActivePane());
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        // The choice is inverted: to recalculate with the marked items, the unmarked ones are kept
        // out.
        std::unique_ptr<CRawData> table = bKeepMarked ? mu.KeepOutUnMarked() : mu.KeepOutMarked();
        // The runner receives a reference to a table that is destroyed when this block ends, so it
        // must be done with it, or have copied it, before it returns.
        if (table && VCHECK_EXPR(static_cast<bool>(Runner()), "pAnalDlg != NULL",
                                 "CPreViewerDoc::OnTaskRecalcWithMarked-1"))
            Runner()(*this, *table);
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to recalculate", e);
    }
}

void CPreViewerDoc::OnTaskExtractMarked()
{
    RunExtraction(true);
}

void CPreViewerDoc::OnTaskExtractUnmarked()
{
    RunExtraction(false);
}

void CPreViewerDoc::OnTaskRecalcWithMarked()
{
    RunRecalculation(true);
}

void CPreViewerDoc::OnTaskRecalcWithoutMarked()
{
    RunRecalculation(false);
}

// The flag names the items that become passive, whereas the flag of RunRecalculation names the
// items that stay.
void CPreViewerDoc::RunPassifiedRecalculation(bool bUnmarked)
{
    try {
        CMarkUtil mu(this, ActivePane());
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        std::unique_ptr<CRawData> table = bUnmarked ? mu.PassivateUnMarked() : mu.PassivateMarked();
        if (table && VCHECK_EXPR(static_cast<bool>(Runner()), "pAnalDlg != NULL",
                                 "CPreViewerDoc::OnTaskRecalcWithPassifiedMarked-1"))
            Runner()(*this, *table);
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to recalculate", e);
    }
}

void CPreViewerDoc::OnTaskRecalcWithPassifiedMarked()
{
    RunPassifiedRecalculation(false);
}

void CPreViewerDoc::OnTaskRecalcWithPassifiedUnmarked()
{
    RunPassifiedRecalculation(true);
}

// --- three-way results ---

void CPreViewerDoc::ExtractMarked3D(bool bMarked)
{
    try {
        CSubView* pPane = ActivePane();
        CMarkUtil mu(this, pPane);
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        std::unique_ptr<CRaw3DData> X = bMarked ? mu.ExtractXMarked3D() : mu.ExtractXUnMarked3D();
        std::unique_ptr<CRawData> Y;
        // Y is made only for a result that has matrix 2; otherwise it stays null and bY below is
        // false.
        if (GetResult()->FindResultMatrix(2))
            Y = bMarked ? mu.ExtractYMarked3D() : mu.ExtractYUnMarked3D();
        // A side counts only if its table was made and CMarkUtil's found flag is set. The flags
        // are read after the extraction calls above.
        const bool bX = X && mu.m_bXFound, bY = Y && mu.m_bYFound;
        const bool bXMode = pPane->IsXVarMode1() || pPane->IsXVarMode2();
        bool bOpen = false;
        if (mu.IsSamOri()) {
            bOpen = bY;
            if (!bOpen)
                Say(bMarked ? "No Samples are currently marked in active subview"
                            : "No Samples are currently Unmarked in active subview");
        } else if (bXMode) {
            // One marked side is enough, but unmarked extraction needs both. With all X-variables
            // marked and some Y-variables unmarked, bX is false and bY true, so nothing opens and
            // the X message is shown.
            bOpen = bMarked ? (bX || bY) : (bX && bY);
            if (!bOpen) {
                if (bMarked)
                    Say("No X or Y-variables are currently marked in active subview");
                else if (!bX && !bY)
                    Say("No X or Y variables are currently Unmarked in active subview");
                else if (!bX)
                    Say("No X variables are currently Unmarked in active subview");
                else
                    Say("No Y variables are currently Unmarked in active subview");
            }
        } else {
            bOpen = bY;
            if (!bOpen)
                Say(bMarked ? "No Y-Variables are currently marked in active subview"
                            : "No Y-Variables are currently Unmarked in active subview");
        }
        if (!bOpen || !VCHECK(static_cast<bool>(Opener()), "CPreViewerDoc::OnTaskExtractMarked-1"))
            return;
        // Y is opened before X. The tests are on the pointers, not on bX and bY, so once the case
        // above has passed, each table that exists is opened.
        if (Y)
            Opener()(std::move(Y));
        if (X)
            Opener()(std::move(X));
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to extract data", e);
    }
}

void CPreViewerDoc::RecalcWithMarked3D(bool bWithMarked)
{
    try {
        CSubView* pPane = ActivePane();
        CMarkUtil mu(this, pPane);
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        std::unique_ptr<CRaw3DData> X = bWithMarked ? mu.KeepOutXUnMarked3D() : mu.KeepOutXMarked3D();
        if (!X)
            return;
        // Sets of all primary and all secondary variables head the table's variable sets.
        CResData* pRes = GetResult();
        // The cast is null for a result of another class; the primary set then gets spectra flag
        // 0.
        auto* p3 = dynamic_cast<CRes3DData*>(pRes);
        const int32_t nPri = mu.NumPriXVars(), nSec = m_DocData.m_nNumXVar;
        if (nPri > 0) {
            InsertWholeSet(*X, "Original Pri-X Variables", nPri, SET_ANYPRIVARS,
                           p3 ? p3->GetPriXVarSet().GetSpectraFlag() : 0);
            X->SetDefSecXVarSet(1);
        }
        // The secondary set goes in last and so stands first, pushing the primary set to second
        // place. Swapping the two blocks would reverse the positions that the default set numbers
        // 1 and 2 go with.
        if (nSec > 0) {
            InsertWholeSet(*X, "Original Sec-X Variables", nSec, SET_ANYSECVARS,
                           pRes->GetXVarSet().GetSpectraFlag());
            X->SetDefXVarSet(2);
        }
        std::unique_ptr<CRawData> Y;
        if (pRes->FindResultMatrix(2))
            Y = bWithMarked ? mu.KeepOutYUnMarked3D() : mu.KeepOutYMarked3D();
        // X needs no null test here because the method has already returned without it.
        const bool bX = mu.m_bXFound, bY = Y && mu.m_bYFound;
        const bool bXMode = pPane->IsXVarMode1() || pPane->IsXVarMode2();
        bool bRun = false, bWithY = true;
        // For samples the X side decides whether to run, and Y goes along only if it was found
        // too. In the other two cases bWithY stays true, so Y is passed whenever it exists.
        if (mu.IsSamOri()) {
            bRun = bX;
            bWithY = bY;
            if (!bRun)
                Say(bWithMarked ? "No Samples are currently marked in active subview"
                                : "No Samples are currently Unmarked in active subview");
        } else if (bXMode) {
            // Either side is enough for both commands, unlike unmarked extraction, which needs
            // both.
            bRun = bX || bY;
            if (!bRun && bWithMarked)
                Say("No X or  Y-variables are currently marked in active subview");
        } else {
            bRun = bY;
            if (!bRun)
                Say(bWithMarked ? "No Y-Variables are currently marked in active subview"
                                : "No Y-Variables are currently Unmarked in active subview");
        }
        if (!bRun)
            return;
        if (!VCHECK_EXPR(static_cast<bool>(Runner3D()), "pAnal3DDlg != NULL",
                         "CPreViewerDoc::OnTaskRecalcWithMarked3D-1"))
            return;
        // X and Y stay owned by this method and die when it ends, so the runner must not keep the
        // pointers. A null Y tells it that no Y table goes with X.
        Runner3D()(*this, *X, bWithY ? Y.get() : nullptr, mu.GetKeepOutPriXVars(), mu.GetKeepOutSecXVars());
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to recalculate", e);
    }
}
