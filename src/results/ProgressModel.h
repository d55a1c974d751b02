#pragma once
// The progress dialogs of a running analysis without their windows: the state of the Abort/View
// and Close buttons, the abort request and its confirmation, the finished state and the wait for
// View or Close; the percentage stack of nested sub-ranges; the calibration status lines and the
// keep-model questions. A window (src/ui) shows a model through IProgressView; without one, the
// questions go through plat::Hooks().

#include "engine/EngineHost.h"

#include <cstdint>
#include <string>
#include <vector>

/// Control id of the abort (later View) button of every progress dialog.
inline constexpr int IDCC_BUTTON_ABORT = 1011;
/// Control id of the Close button.
inline constexpr int IDCC_BUTTON_CLOSE = 1026;

/// What a progress window does for its model.
class IProgressView {
public:
    virtual ~IProgressView() = default;
    /// Something shown changed (texts, buttons, percentage, lines).
    virtual void OnModelChanged() = 0;
    /// Runs a nested event loop until the model has a choice (View or Close).
    virtual void WaitForChoice() = 0;
};

/// The base of every progress dialog.
class CProgressDlgModel : public CEngineProgressDlg {
public:
    explicit CProgressDlgModel(bool bHasCloseButton) : m_bHasCloseButton(bHasCloseButton) {}
    ~CProgressDlgModel() override = default;

    void SetView(IProgressView* pView) { m_pView = pView; }
    IProgressView* GetView() const { return m_pView; }

    /// Command 1011: View in the finished state, else an abort request (notice shown, button
    /// disabled).
    void OnAbort();
    /// Command 1026, Escape or the close box.
    void OnClose();
    /// True when the user asked to stop and confirmed; No takes the request back.
    bool CheckAbort() override;

    /// Enters the finished state: 1 Close only, 2 View and Close, 3 View only, 4 Close labelled
    /// View. Both choices are cleared.
    virtual void SetComplete(int nMode);
    /// SetComplete, then waits until View (1) or Close (0) is chosen. Without a view the choice
    /// is a question through the hooks (mode 2 and 4) or the only button (modes 1 and 3).
    int RequestSelection(int nMode);

    /// The core enables or disables the abort control around parts that cannot stop.
    void SetAbortButtonEnabled(bool b)
    {
        m_bAbortEnabled = b;
        Changed();
    }

    virtual void PushProgress(float /*fraction*/);
    virtual void PopProgress();

    // --- what a window shows ---
    std::string m_sCaption;
    std::string m_sDataTableLine; ///< "Data table: %s"
    std::string m_sAbortLabel = "&Abort";
    std::string m_sCloseLabel = "&Close";
    bool m_bAbortEnabled = true;
    bool m_bAbortVisible = true;
    bool m_bCloseEnabled = false;
    bool m_bCloseVisible = true;
    int m_nDefaultButton = IDCC_BUTTON_ABORT;
    bool m_bAbortingNotice = false; ///< "Aborting process..." is shown

    bool IsComplete() const { return m_bComplete; }
    bool IsAbortRequested() const { return m_bAbortRequested; }
    bool IsViewChosen() const { return m_bViewChosen; }
    bool IsCloseChosen() const { return m_bClose; }
    bool HasCloseButton() const { return m_bHasCloseButton; }

protected:
    void Changed();
    /// Removes the notice and takes the abort request back (the confirmation said No).
    void ResumeAfterNo();

    bool m_bComplete = false;
    bool m_bAbortRequested = false;
    bool m_bViewChosen = false;
    bool m_bClose = false;
    bool m_bHasCloseButton;
    IProgressView* m_pView = nullptr;
};

/// The percentage dialog of the calculators, with nested sub-ranges.
class CProgressPercentModel : public CProgressDlgModel {
public:
    explicit CProgressPercentModel(bool bHasCloseButton = true);

    void SetCaption(const std::string& sCaption, const std::string& sDataTable);
    void SetProgressText(const std::string& text) override;
    /// Percent within the innermost sub-range.
    void SetPercentComplete(int32_t percent) override;
    /// SetPercentComplete(done * 100 / total).
    void SetProgress(int32_t nDone, int32_t nTotal);
    void PushProgress(float fraction) override;
    void PopProgress() override;
    void SetComplete(int nMode) override;

    std::string m_sInfoLine;    ///< control 1012
    std::string m_sPercentLine; ///< control 1013, "%ld %% Complete"
    int32_t m_nShownPercent = 0;
    size_t GetDepth() const { return m_aRangeSize.size(); }

private:
    std::vector<float> m_aRangeSize{1.0f};
    std::vector<float> m_aRangePos{0.0f};
};

/// The calibration status dialog.
class CCalStatusModel : public CProgressDlgModel {
public:
    CCalStatusModel() : CProgressDlgModel(true) {}

    void SetCaption(const std::string& sCaption, const std::string& sDataTable, bool bYVariance);
    void SetProgressText(const std::string& text) override { m_sStatusLine = text, Changed(); }
    void SetPercentComplete(int32_t percent) override;
    /// Not supported here: internal errors.
    bool CheckAbort() override;
    void PushProgress(float fraction) override;
    void PopProgress() override;
    void SetComplete(int nMode) override;

    int32_t CalRunPC(int32_t pc, int32_t nWarnings, int32_t calPass, float xValue, float yValue,
                     int32_t yPresent) override;
    void CalValSeg(int32_t fullModel, int32_t segment) override;
    void CalIter(int32_t iteration) override;
    /// A pending Abort during a validation segment, between its lines: the question that keeps
    /// no model; 1 stop, 0 go on.
    int32_t CalCheckStop() override;
    int32_t CalIErr(int32_t pc, int32_t code) override;
    /// 1 (no model) or 2 (keep k components).
    static int32_t AskKeepModel(int32_t k, const char* sText, bool bInformational);

    int32_t m_nNumPCs = 0;
    /// The "Warn" column is hidden (three-way runs): component lines carry no warning count.
    bool m_bHideWarnColumn = false;
    int32_t m_nNumSegments = 0;
    bool m_bJackKnife = false;
    int32_t m_nCurSegment = 0;
    float m_fFirstVariance = 0.0f;

    std::string m_sVarianceTitle;           ///< control 1022
    std::string m_sCountLine;               ///< control 1016, "(%ld)"
    std::string m_sStatusLine;              ///< control 1017
    std::string m_sIterLine;                ///< control 1018
    int32_t m_nPercent = 0;                 ///< progress bar 1025
    std::vector<std::string> m_statusLines; ///< list 1015
    /// How often the list was emptied: a window that shows the lines appends the new ones while
    /// this stays the same.
    int32_t m_nStatusListClears = 0;

private:
    /// Handles a pending stop request after line pc: 0 go on (the request taken back), 1 stop
    /// without a model, 2 keep pc components (only where a model can be kept).
    int32_t AnswerStopRequest(int32_t pc, bool bCanKeep);
};
