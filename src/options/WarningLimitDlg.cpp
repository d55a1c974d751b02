/*
 * Edits warning limits as text, with the fixed table in Rows() tying each row to its limit index,
 * mask bit and decimals. The constructor turns the limits into field texts and notes which rows
 * are shown; ValidateRow, OnReset and OnOK then work on those texts. The caller's limits change in
 * OnOK alone, once all shown rows have passed.
 */
#include "options/WarningLimitDlg.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/Text.h"
#include "options/EditChecks.h"

// Row position and limit index differ: row 1 is limit 7. Texts, shown rows and the values in OnOK
// are indexed by row, the limits object by nLimit. Each mask must equal 1 << nLimit, as 0x1000
// does for limit 12.
const std::array<CWarningLimitDlg::SRow, CWarningLimitDlg::NUM_ROWS>& CWarningLimitDlg::Rows()
{
    static const std::array<SRow, NUM_ROWS> rows = {{
        {0, 0x0001, 1141, 1140, "L&everage Limit:", 1},
        {7, 0x0080, 1221, 1220, "S&ample Outlier Limit, Calibration:", 1},
        {8, 0x0100, 1223, 1222, "Sa&mple Outlier Limit, Validation:", 1},
        {12, 0x1000, 1274, 1273, "I&ndividual Value Outlier, Calibration:", 1},
        {13, 0x2000, 1276, 1275, "Indi&vidual Value Outlier, Validation:", 1},
        {9, 0x0200, 1225, 1224, "Var&iable Outlier Limit, Calibration:", 1},
        {10, 0x0400, 1227, 1226, "Varia&ble Outlier Limit, Validation:", 1},
        {2, 0x0004, 1145, 1151, "Ratio o&f Calibrated to Validated Multiple Correlation:", 1},
        {6, 0x0040, 1147, 1152, "Ra&tio of Validated to Calibrated Multiple Correlation:", 1},
        {5, 0x0020, 1149, 1153, "Total E&xplained Variance (%):", 0},
        {3, 0x0008, 1150, 1154, "Statistica&l Condition Number Limit:", 0},
        {4, 0x0010, 1178, 1176, "Ratio of Calibrate&d to Validated Residual Variance:", 1},
        {11, 0x0800, 1265, 1264, "Ratio of Validated to Calibrated Resid&ual Variance:", 2},
        {1, 0x0002, 1267, 1266, "Residual Varian&ce Increase Limit (%):", 1},
    }};
    return rows;
}

CWarningLimitDlg::CWarningLimitDlg(unsigned AnLimits, unsigned AnDisabledLimits,
                                   CObjectWarnLimits* ApWarningLimits)
    : m_nLimits(AnLimits), m_nDisabledLimits(AnDisabledLimits), m_pWarningLimits(ApWarningLimits)
{
    VCHECK_EXPR(AnLimits > 0, "AnLimits > 0", "CWarningLimitDlg::CWarningLimitDlg 2");
    if (!VCHECK_EXPR(ApWarningLimits != nullptr, "ApWarningLimits != NULL",
                     "CWarningLimitDlg::CWarningLimitDlg 3")) {
        // The dialog's own object stands in for a null pointer, so later code needs no test; OnOK
        // then changes just that object.
        m_pWarningLimits = &m_Dummy;
    }
    for (int i = 0; i < NUM_ROWS; ++i) {
        const SRow& row = Rows()[static_cast<size_t>(i)];
        const float f = m_pWarningLimits->GetObjectWarnLimit(row.nLimit);
        // A missing value gives an empty field.
        m_asText[static_cast<size_t>(i)] = IsMiss(f) ? std::string() : opt::FloatFieldText(f, row.nDecimals);
        if ((m_nLimits & row.nMask) != 0) {
            m_anShown.push_back(i);
        }
    }
}

bool CWarningLimitDlg::IsRowEnabled(int nRow) const
{
    return nRow >= 0 && nRow < NUM_ROWS && (m_nDisabledLimits & Rows()[static_cast<size_t>(nRow)].nMask) == 0;
}

bool CWarningLimitDlg::ValidateRow(int nRow)
{
    if (nRow < 0 || nRow >= NUM_ROWS) {
        return true;
    }
    const SRow& row = Rows()[static_cast<size_t>(nRow)];
    std::string sShown;
    // The null argument leaves out the number, as just the check and the text matter here; OnOK
    // repeats the check and takes the value.
    if (!opt::CheckFloatField(m_asText[static_cast<size_t>(nRow)], row.nDecimals,
                              CObjectWarnLimits::GetMinObjectWarnLimit(row.nLimit),
                              CObjectWarnLimits::GetMaxObjectWarnLimit(row.nLimit), nullptr, &sShown)) {
        return false;
    }
    m_asText[static_cast<size_t>(nRow)] = sShown;
    return true;
}

void CWarningLimitDlg::OnReset()
{
    for (int i : m_anShown) {
        const SRow& row = Rows()[static_cast<size_t>(i)];
        const float fDef = CObjectWarnLimits::GetDefObjectWarnLimit(row.nLimit);
        // Limits 5 and 3 are shown as whole numbers, and the cast drops any fraction: a default of
        // 99.6 would read 99.
        if (row.nLimit == 5 || row.nLimit == 3) {
            m_asText[static_cast<size_t>(i)] = std::to_string(static_cast<long>(fDef));
        } else {
            m_asText[static_cast<size_t>(i)] = FormatFloat(fDef, 1, row.nDecimals);
        }
    }
}

// The first pass checks and collects, the second writes, so a refusal leaves the limits untouched.
// Texts of rows accepted before the refusal have already taken their field form.
bool CWarningLimitDlg::OnOK()
{
    std::array<float, NUM_ROWS> values{};
    for (int i : m_anShown) {
        const SRow& row = Rows()[static_cast<size_t>(i)];
        std::string sShown;
        // An empty disabled field bypasses the check, since a refusal there would block OK over a
        // field the user can't edit.
        if (!IsRowEnabled(i) && m_asText[static_cast<size_t>(i)].empty()) {
            // A disabled row without a value (missing limit) keeps the limit as it is.
            values[static_cast<size_t>(i)] = m_pWarningLimits->GetObjectWarnLimit(row.nLimit);
            continue;
        }
        // Disabled rows are checked too: their value is written like the others.
        if (!opt::CheckFloatField(m_asText[static_cast<size_t>(i)], row.nDecimals,
                                  CObjectWarnLimits::GetMinObjectWarnLimit(row.nLimit),
                                  CObjectWarnLimits::GetMaxObjectWarnLimit(row.nLimit),
                                  &values[static_cast<size_t>(i)], &sShown)) {
            return false;
        }
        m_asText[static_cast<size_t>(i)] = sShown;
    }
    for (int i : m_anShown) {
        m_pWarningLimits->SetObjectWarnLimit(Rows()[static_cast<size_t>(i)].nLimit,
                                             values[static_cast<size_t>(i)]);
    }
    return true;
}
