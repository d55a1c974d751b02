#pragma once
// The analysis-of-effects sheet without windows: design variables (with or without their
// interactions) as X, responses as Y, the design's samples and reference samples; OK creates the
// two-level or the N-level calculator.

#include "setup/AnaRSAoEDlg.h"

#include <cstdint>
#include <string>

inline constexpr const char* DIR_AOE_ANALYSIS = "DIALOG\\AOE_ANALYSIS";

class CAoEDlg : public CAnaRSAoEDlg {
public:
    CAoEDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage);
    ~CAoEDlg() override;

    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;

    bool IsTwoLevel() const { return m_bTwoLevel; }
    /// 1 main effects only, 2 with the two-variable interactions.
    int32_t GetEffects() const { return m_nEffects; }
    /// 1 accepted, 2 something was kept out (check again), 0 stop.
    int CheckAll();

protected:
    void OnInitPage(int32_t nKey) override;
    bool GetPredefinedSetName(int32_t nKey, std::string& sName) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing) override;
    virtual void ReadContextDir();
    void WriteContextDir() override;

private:
    bool m_bTwoLevel = false;
    int32_t m_nEffects = 2;
};

/// Task > Analysis of Effects builds this sheet on a designed table and refuses any other.
void RegisterEffectsSheet();
