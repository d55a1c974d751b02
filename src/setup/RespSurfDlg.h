#pragma once
// The response-surface sheet without windows: a linear or, with interaction and square effects, a
// quadratic model of responses on continuous X-variables, on a designed table (not a mixture or
// D-optimal design) or on a plain table. Its OK checks the sets, the missing values, the number of
// samples and, on a plain table, the collinearity of the X data, then creates the calculator.

#include "options/SamPropsList.h"
#include "setup/AnaRSAoEDlg.h"

#include <cstdint>
#include <memory>
#include <string>

class CFloatArray;

inline constexpr const char* DIR_RS_ANALYSIS = "DIALOG\\RS_ANALYSIS";

class CRespSurfDlg : public CAnaRSAoEDlg {
public:
    /// Picks the centre samples that stay in when all were kept out (the window layer installs it).
    static void SetReplicateChooser(opt::ReplicateChooser c);

    CRespSurfDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage);
    ~CRespSurfDlg() override;

    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;
    int ApplyKeepOutEdit(int32_t nKey, bool& bChanged) override;

    /// 1 accepted, 2 something was kept out (check again), 0 stop.
    int CheckAll(const CFloatArray* pExt);
    /// On a plain table: 1 full rank, 2 effects were moved to the keep-out list, 0 stop.
    int CheckCollinearity(const CFloatArray* pExt);
    /// Selected interaction and square terms of the X set, and how many of each are not kept out.
    void CountIntSquTerms(int32_t& nInt, int32_t& nSqu, int32_t& nUsedInt, int32_t& nUsedSqu) const;
    /// The used samples by the used X-variables (terms from `pExt`, one row per table sample).
    std::unique_ptr<CFloatArray> GetRealDataMatrix(const CFloatArray* pExt) const;
    const CSet& GetStarSamples() const { return m_StarSamples; }
    const CSet& GetCenterSamples() const { return m_CenterSamples; }

protected:
    void OnInitPage(int32_t nKey) override;
    bool GetPredefinedSetName(int32_t nKey, std::string& sName) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing) override;
    virtual void ReadContextDir();
    void WriteContextDir() override;

private:
    /// Removes listed samples from the keep-out list after the message: true when accepted.

    CSet m_StarSamples;
    CSet m_CenterSamples;
    int32_t m_nDesignVars = 0;
    int32_t m_nContDesignVars = 0;
    int32_t m_nCatDesignVars = 0;
};

/// Task > Response Surface builds this sheet.
void RegisterResponseSurfaceSheet();
