#pragma once
// The "Uncertainty Test" choice of how many components the uncertainty test uses: the optimal
// number (-1) or a fixed number from 1 to a maximum. The caller owns the number; OK writes it.

#include <cstdint>
#include <string>

class CJackKnifeDlg {
public:
    static constexpr int IDD = 10026;
    static constexpr int IDC_OPTIMAL = 1299, IDC_NUMBER = 1300, IDC_NUMEDIT = 1302;
    /// Characters the number field takes.
    static constexpr int EDIT_LIMIT = 2;

    /// Checks "CJackKnifeDlg::CJackKnifeDlg()-1" to "-4" (number given, -1 <= number <= max,
    /// max >= 1). A number below 1 becomes -1 (optimal) in the caller's variable at once.
    CJackKnifeDlg(int* ApnNumPCs, int AnMaxNumPCs);

    bool IsOptimal() const { return m_bOptimal; }
    int GetMaxNumPCs() const { return m_nMaxNumPCs; }
    /// "Use &optimal number of PCs" (true) or "&Number of PCs to use:" (false).
    void SetOptimal(bool bOptimal) { m_bOptimal = bOptimal; }
    /// The field is enabled for the fixed choice only.
    bool IsEditEnabled() const { return !m_bOptimal; }
    /// The field's text (kept while the field is disabled and shown blank).
    const std::string& GetEditText() const { return m_sEdit; }
    void SetEditText(const std::string& s) { m_sEdit = s; }

    /// OK: -1 for the optimal choice; otherwise the field must hold 1 to the maximum (refused
    /// through the field's message, the dialog stays open: false).
    bool OnOK();

private:
    int* m_pnNumPCs;
    int m_nMaxNumPCs;
    bool m_bOptimal = false;
    std::string m_sEdit;
    int m_nDummy = -1;
};
