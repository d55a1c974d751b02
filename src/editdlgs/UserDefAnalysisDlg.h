#pragma once
// "User-Defined Analysis": a registered three-way analysis component run on the open three-way
// table as X and a variable interval of another open table as y. The user types the primary,
// secondary and y intervals; "&Parameters..." turns them into the sets "PriVarSet", "SecVarSet"
// (X) and "y-data" (y), copies the chosen sample set into the y table and lets the component ask
// for its parameters with the sizes and texts.

#include "appcore/OpenDataTables.h"
#include "editdlgs/EditScopeDlg.h"
#include "editdlgs/UserDefDlgs.h"
#include "eventlog/UserDefTransform.h"

#include <memory>
#include <string>
#include <vector>

class CRawData;
namespace udplugin {
class CVeltDataArrayDrv3D;
}

enum EUserDefAnalysisControl : int32_t {
    IDC_UDA_PRIMARY = 38295,
    IDC_UDA_SECONDARY = 38296,
    IDC_UDA_DATASHEET = 38297,
    IDC_UDA_Y = 38298,
    IDC_UDA_FUNCTION = 38299,
};

/// One live analysis component; copies made by Share drive the same instance.
class IUserDefAnalysisDrv {
public:
    virtual ~IUserDefAnalysisDrv() = default;
    virtual std::string GetName() const = 0;
    virtual int32_t ModifyParameters(int32_t nPrimary, int32_t nSecondary, int32_t nSamples,
                                     const std::string& sSamples, const std::string& sPrimary,
                                     const std::string& sSecondary, const std::string& sY,
                                     const std::string& sSize) = 0;
    virtual int32_t ApplyOn(const udplugin::CVeltDataArrayDrv3D& x, const CVeltDataArrayDrv& y) = 0;
    virtual std::unique_ptr<IUserDefAnalysisDrv> Share() const = 0;
};

/// The registered three-way analysis components.
class IUserDefAnalysisCatalog {
public:
    virtual ~IUserDefAnalysisCatalog() = default;
    virtual std::vector<SUserDefComponentEntry> Scan() = 0;
    virtual std::unique_ptr<IUserDefAnalysisDrv> Create(const SUserDefComponentEntry& entry,
                                                        std::string& sError) = 0;
    virtual void Locate() = 0;
};

IUserDefAnalysisCatalog* SetUserDefAnalysisCatalog(IUserDefAnalysisCatalog* pCatalog);
IUserDefAnalysisCatalog* GetUserDefAnalysisCatalog();

class CUserDefAnalysisDlg : public CEditScopeDlg {
public:
    CUserDefAnalysisDlg();
    ~CUserDefAnalysisDlg() override;

    /// Set by the opener: the three-way X table and its title.
    CRawData* pXTable = nullptr;
    std::string sXTitle;

    // Read by the opener after OK.
    std::string sPriVarSetName;
    std::string sSecVarSetName;
    CRawData* pYTable = nullptr;
    std::string sYVarSetName;
    std::string sYSamSetName;
    bool bParamsSet = false;
    std::string sPriVarInterval;
    std::string sSecVarInterval;
    std::string sYVarInterval;

    std::unique_ptr<IUserDefAnalysisDrv> GetCurrentTransCopy() const;
    /// "( samples x primary x secondary )".
    static std::string SizeText(int32_t nSams, int32_t nPri, int32_t nSec);

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnOwnComboSelect(int32_t nId) override;
    bool DoOK() override;

private:
    void UpdateFunctionCombo();
    void UpdateDatasheetCombo();
    void EnableByFunction();
    void OnButtonParameters();
    /// False after telling the user, with the edit's focus and the wrong character selected.
    bool ValidateSetInterval(int32_t nEditId, const std::string& sText, int32_t nMax);

    std::vector<SUserDefComponentEntry> m_components;
    std::vector<int> m_itemData;
    std::vector<SOpenDataTable> m_tables; // per datasheet entry, "(none)" has none
    std::vector<int> m_sheetData;
    std::unique_ptr<IUserDefAnalysisDrv> m_pCurrentTrans;
    int32_t m_nNumPriVars = 0;
    int32_t m_nNumSecVars = 0;
    int32_t m_nNumSams = 0;
};
