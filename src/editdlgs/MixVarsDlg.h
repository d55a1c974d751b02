#pragma once
// "Convert to Mixture Variables" without a window: a variable set of continuous variables only
// and the mixture sum to use, shown in percent when that is the user's unit.

#include "editdlgs/EditScopeDlg.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>

enum EMixVarsDlgControl : int32_t {
    IDD_CONVERTTOMIXVARS = 9056,
    IDC_MIX_SUM = 38233,
    IDC_MIX_PERCENT = 38234,
};

inline constexpr const char* kMixNoSet = "Please select or define a set";
inline constexpr const char* kMixNotNumber = "Please enter a valid floating point number for the MixSum";

class CConvertToMixVarsDlg : public CEditScopeDlg {
public:
    /// `nNumMixVars`: the table's mixture variables (no rule depends on it).
    explicit CConvertToMixVarsDlg(int32_t nNumMixVars = 0);

    int32_t m_nNumMixVars;
    /// The mixture sum as a fraction: the table's before opening, the chosen one after OK.
    float m_fMixSum = 0.0f;
    /// The user's mixture-component unit: 0 percent (the field shows 100 times the sum).
    int32_t m_nMixCompUnit = 0;
    /// The grid columns of continuous variables (level-coded continuous ones too), set by the
    /// opener: only sets within them are offered.
    CSet m_ConvertibleVars;

protected:
    void InitOwn() override;
    void OnVarSetChanged() override;
    void OnFieldLeft(int32_t nId) override;
    bool DoOK() override;

private:
    /// Offers the visible, non-empty sets of convertible variables, keeping the selected name.
    void OfferSets();
    /// The field's number (in the field's unit), or false after the message.
    bool ReadSum(float& f);
    bool Percent() const { return m_nMixCompUnit == 0; }
    std::string m_sMixSum;
    bool m_bOffering = false;
};
