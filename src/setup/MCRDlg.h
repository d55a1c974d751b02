#pragma once
// The curve-resolution sheet without windows: the samples and variables, the constraints of the
// resolution, the sensitivity to pure components and an optional initial guess of pure spectra (a
// set of samples) or of concentration profiles (a set of variables). Its OK checks the choices,
// creates the curve-resolution calculator and gives it the guesses as matrices of the table.

#include "setup/AnaDlgs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CFloatArray;

/// Control ids of the curve-resolution sheet.
enum EMCRControlId : int32_t {
    IDC_MCR_ENABLE_GUESS = 1323,
    IDC_MCR_CONCENTRATIONS = 1319,
    IDC_MCR_SPECTRA = 1320,
    IDC_MCR_GUESS_VARS = 1321,
    IDC_MCR_GUESS_SAMS = 1322,
    IDC_MCR_SELECT_GUESS = 1332,
    IDC_MCR_NONNEG_CONC = 1163,
    IDC_MCR_NONNEG_SPECTRA = 1328,
    IDC_MCR_CLOSURE = 1329,
    IDC_MCR_UNIMODALITY = 1330,
    IDC_MCR_SENSITIVITY_LABEL = 1324,
    IDC_MCR_SENSITIVITY = 1333,
    IDC_MCR_GUESS_SAMS_LABEL = 1325,
    IDC_MCR_GUESS_SAMS_COPY = 1334,
    IDC_MCR_GUESS_VARS_LABEL = 1327,
    IDC_MCR_GUESS_VARS_COPY = 1335,
};

/// Most variables a curve resolution takes.
inline constexpr int32_t MCR_MAX_VARIABLES = 5000;

class CMCRDlg : public CAnaDlgs {
public:
    /// Picks members for an initial guess: variables (bVariables) among `offered` or samples;
    /// true with the choice (table numbers) in `chosen`. Installed by the window layer.
    using GuessSelector = std::function<bool(CMCRDlg&, bool bVariables, const CSet& offered, CSet& chosen)>;
    static void SetGuessSelector(GuessSelector s);

    CMCRDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage);
    ~CMCRDlg() override;

    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;

    bool GetNonNegConc() const { return m_bNonNegConc; }
    bool GetNonNegSpectra() const { return m_bNonNegSpectra; }
    bool GetClosure() const { return m_bClosure; }
    bool GetUnimodality() const { return m_bUnimodality; }
    bool GetInitialGuess() const { return m_bInitialGuess; }
    bool GetConcentrations() const { return m_bConcentrations; }
    bool GetSpectra() const { return m_bSpectra; }
    const CSet& GetGuessSamples() const { return m_GuessSamples; }
    const CSet& GetGuessVariables() const { return m_GuessVariables; }

    void OnEnableInitialGuess();
    void OnConcentrations();
    void OnSpectra();
    void OnSelectInitialGuess();
    /// 1 accepted, 2 something was kept out (check again), 0 stop.
    int CheckAll();
    /// The guess samples (rows) by the used variables, from the table's first plane.
    std::unique_ptr<CFloatArray> BuildSpectraGuess(const std::string& sSamples) const;
    /// The used samples (rows) by the guess variables.
    std::unique_ptr<CFloatArray> BuildConcentrationGuess(const std::string& sVariables) const;

protected:
    void OnInitPage(int32_t nKey) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int PerformCheck(int32_t nPage, int32_t nId) override;

private:
    /// Validates a guess edit against all variables (1321) or all samples (1322).
    int ValidateGuessEdit(int32_t nId);
    void ShowDlgItem(int32_t nId, bool b);
    void EnableDlgItem(int32_t nId, bool b);
    void SetSensitivity(int32_t n);

    bool m_bNonNegConc = true;
    bool m_bNonNegSpectra = true;
    bool m_bClosure = false;
    bool m_bUnimodality = false;
    bool m_bInitialGuess = false;
    bool m_bConcentrations = false;
    bool m_bSpectra = false;
    CSet m_GuessSamples;
    CSet m_GuessVariables;
};

/// Task > MCR builds this sheet.
void RegisterMcrSheet();
