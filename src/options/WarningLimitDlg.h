#pragma once
// The "Warning Limits" choice: the object-warning limits an analysis uses, one row per limit the
// caller names by mask, some of them shown but not editable. Reset puts the defaults into the
// fields; OK checks every shown field and writes all shown limits into the caller's object.

#include "matrix/ObjectWarnLimits.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CWarningLimitDlg {
public:
    static constexpr int IDD = 10016;
    static constexpr int IDC_GROUP = 1139, IDC_RESET = 1231;
    static constexpr int NUM_ROWS = 14;

    /// One row of the dialog, top to bottom.
    struct SRow {
        int32_t nLimit; // index in CObjectWarnLimits
        unsigned nMask; // 1 << nLimit
        int nEditId;
        int nLabelId;
        const char* sLabel;
        int nDecimals;
    };
    /// The fourteen rows in their fixed order.
    static const std::array<SRow, NUM_ROWS>& Rows();

    /// Checks "CWarningLimitDlg::CWarningLimitDlg 2" (some limit) and "... 3" (limits given).
    CWarningLimitDlg(unsigned AnLimits, unsigned AnDisabledLimits, CObjectWarnLimits* ApWarningLimits);

    unsigned GetLimits() const { return m_nLimits; }
    /// Indices into Rows() of the rows shown, top to bottom (the gaps closed).
    const std::vector<int>& GetShownRows() const { return m_anShown; }
    /// Rows hidden above the last shown one and below it: the group shrinks by this many pitches,
    /// the dialog by at most ten.
    int GetHiddenRowCount() const { return NUM_ROWS - static_cast<int>(m_anShown.size()); }
    bool IsRowEnabled(int nRow) const;
    /// Field text of a row (every row has one; hidden rows keep theirs).
    const std::string& GetText(int nRow) const { return m_asText[static_cast<size_t>(nRow)]; }
    void SetText(int nRow, const std::string& s) { m_asText[static_cast<size_t>(nRow)] = s; }
    /// Checks one field as it loses the focus (the float field's own check); an accepted text is
    /// shown again in its field form.
    bool ValidateRow(int nRow);

    /// "&Reset": every shown row (disabled ones too) shows its default; the limits stay.
    void OnReset();
    /// OK: every shown field is checked (false at the first refusal, nothing written); then each
    /// shown limit takes its field's value. Limits not shown keep their values.
    bool OnOK();

private:
    unsigned m_nLimits;
    unsigned m_nDisabledLimits;
    CObjectWarnLimits* m_pWarningLimits;
    CObjectWarnLimits m_Dummy;
    std::vector<int> m_anShown;
    std::array<std::string, NUM_ROWS> m_asText;
};
