#pragma once
// The editor's small editing dialogs without windows: Fill (a value, the missing value or a level
// for the selected cells), the three-way Insert, Append and Delete choices (a primary or a secondary
// vector) and the counts of Append Samples and Append Variables. None has a scope; the opener sets
// the public members, runs the dialog (RunEditDlg) and applies what it reads after OK.

#include "editdlgs/EditScopeDlg.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CSet;

enum EEditValueDlgControl : int32_t {
    IDC_FILL_SPECIFIC = 38124,
    IDC_FILL_MISSING = 38112,
    IDC_FILL_LEVEL_RADIO = 38107,
    IDC_FILL_VALUE = 38076,
    IDC_FILL_LEVEL = 38033,

    IDC_3D_PRIMARY = 38255,
    IDC_3D_SECONDARY = 38256,
    IDC_3D_NUM_NEW = 38257,
    IDC_3D_NUM_NEW_SPIN = 38258,
    IDC_3D_NUM_LABEL = 38260,

    IDC_APPSAMS_NUM = 38063,
    IDC_APPSAMS_SPIN = 38138,
    IDC_ADDVARS_NUM = 38064,
    IDC_ADDVARS_SPIN = 38139,
};

/// The most samples or variables a table holds (also the most rows or columns of a three-way grid).
inline constexpr int32_t kMaxTableVectors = 999999;

/// "Fill": `m_nFillType` 0 the typed `m_sValue` (empty or "m": missing), 1 the missing value,
/// 2 the level `m_nLevel` (0-based, stored as the cell value).
class CFillDlg : public CEditScopeDlg {
public:
    CFillDlg();
    /// The entries of the level list (a category's level texts, a levelled continuous variable's
    /// values); empty: no levelled variable, "&Level:" disabled.
    std::vector<std::string> m_Levels;
    /// Minimum and maximum of each target column, in screen order (a mixture variable's two level
    /// values; the float range for others).
    std::vector<std::pair<float, float>> m_Bounds;

    int32_t m_nFillType = -1;
    std::string m_sValue;
    int32_t m_nLevel = -1;
    /// After OK with type 0: the value read.
    float GetValue() const { return m_fValue; }

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnOwnComboSelect(int32_t nId) override;
    bool DoOK() override;

private:
    void ShowType();
    float m_fValue = 0;
};

/// The level list of Fill for a levelled variable: a category's level texts, a continuous level's
/// cell text ("m" for a missing level); nMixCompUnit as the grid shows mixtures.
class CVarProps;
std::vector<std::string> FillLevelEntries(const CVarProps& v, int32_t nMixCompUnit);

/// A plural ending: empty for 1, "s" otherwise.
const char* PluralEnding(int64_t n);

/// Common part of the three-way choices: about samples or variables, the numbers of primary and
/// secondary vectors of that dimension, the choice (0 primary, 1 secondary).
class C3DChoiceDlg : public CEditScopeDlg {
public:
    bool m_bSamples = true;
    int32_t m_nNumPri = 1;
    int32_t m_nNumSec = 1;
    int32_t m_nChoice = 0;
    bool m_bPrimary = true;

protected:
    C3DChoiceDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, bool bSamples, int32_t nNumPri,
                 int32_t nNumSec);
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    bool DoOK() override;
    /// The caption and both button texts.
    virtual void ShowTexts() = 0;
    const char* Unit(int64_t n) const;
};

/// "Insert Sample" / "Insert Variable".
class CInsert3DDlg : public C3DChoiceDlg {
public:
    CInsert3DDlg(bool bSamples, int32_t nNumPri, int32_t nNumSec);

protected:
    void ShowTexts() override;
};

/// "Append Samples" / "Append Variables" with the count `m_nNumNew`.
class CAppend3DDlg : public C3DChoiceDlg {
public:
    CAppend3DDlg(bool bSamples, int32_t nNumPri, int32_t nNumSec);
    int32_t m_nNumNew = 1;
    int32_t GetMaxNewPri() const { return m_nMaxNewPri; }
    int32_t GetMaxNewSec() const { return m_nMaxNewSec; }

protected:
    void InitOwn() override;
    void OnEditChange(int32_t nId) override;
    bool DoOK() override;
    void ShowTexts() override;

private:
    int32_t m_nMaxNewPri;
    int32_t m_nMaxNewSec;
    bool m_bInitialised = false;
};

/// "Delete Samples" / "Delete Variables": the primary and secondary vectors the selection touches.
class CDelete3DDlg : public C3DChoiceDlg {
public:
    CDelete3DDlg(bool bSamples, const CSet& priSet, const CSet& secSet, int32_t nNumPri, int32_t nNumSec);

protected:
    void ShowTexts() override;

private:
    std::string m_sPri, m_sSec;
    int32_t m_nPriMembers, m_nSecMembers;
};

/// "Append Samples" of a two-way table: `nNumSams` between 0 and `nMaxNumSams`.
class CAppendSamsDlg : public CEditScopeDlg {
public:
    CAppendSamsDlg();
    int32_t nMaxNumSams = 0;
    int32_t nNumSams = 0;

protected:
    void InitOwn() override;
    bool DoOK() override;
};

/// A number of variables between two bounds under the opener's caption.
class CAddVarsDlg : public CEditScopeDlg {
public:
    /// Checks "CAddVarsDlg::CAddVarsDlg-1" (bounds not negative, lower not above upper).
    CAddVarsDlg(const std::string& sCaption, int32_t nMinNumVars, int32_t nMaxNumVars);
    int32_t nNumVars = 0;
    int32_t GetMinNumVars() const { return m_nMin; }
    int32_t GetMaxNumVars() const { return m_nMax; }

protected:
    void InitOwn() override;
    bool DoOK() override;

private:
    int32_t m_nMin, m_nMax;
};
