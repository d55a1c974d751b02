/*
 * Declares a dialog that takes one response, typed or picked from a list, and holds it to the used
 * responses. Initialize loads the members, the handlers correct them, and TakeOver hands the
 * result to the record.
 */
#pragma once
// The "Response Surface Overview" dialog without windows: the response of its four fixed panes.

#include "plotdlgs/RegressionBase.h"

// ---- "Response Surface Overview" --------------------------------------------------------------------

inline constexpr int32_t IDD_RSOVIEW = 14027;

class CRSOviewDlg : public CYVarPlotDlg {
public:
    CRSOviewDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    // The responses without the kept-out ones; while it is empty, no response is refused as kept
    // out.
    CSet m_UsedY;

protected:
    void CreateControls() override { MakeYControls(); }
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CRSOviewDlg>(); }
};
