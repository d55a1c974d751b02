#pragma once
// The dialog of Mark > Evenly Distributed Samples Only...: a number per component of a PCA, PCR
// or PLS result and a method ("Min/max": that many samples with the highest and the lowest
// scores; "Classes": the two ends of that many equal-width classes of the scores); OK asks the
// engine which samples these pick. The window layer shows the numbers in a table and reports each
// ended edit; a runner shows the dialog (tests script one). "Variance" shows the model's explained
// variance, which a picture beside it draws.

#include "appcore/ListEditState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CResData;

/// The dialog's template.
inline constexpr int32_t IDD_SAMPLE_SELECTION = 14041;
inline constexpr int32_t IDC_SAMPSEL_MINMAX = 44228, IDC_SAMPSEL_CLASSES = 44229, IDC_SAMPSEL_LIST = 44231,
                         IDC_SAMPSEL_VARIANCE = 44232, IDC_SAMPSEL_PICTURE = 44233;

class CSampleSelModel {
public:
    /// How an edit of a number ended.
    enum class EEnd { Enter, Tab, ShiftTab, Up, Down, Esc };
    /// Shows the dialog modally: true for OK (the dialog's own end decides).
    using Runner = std::function<bool(CSampleSelModel&)>;
    static Runner SetRunner(Runner runner);
    /// The engine's selection (counts, marks, scores, components, samples, method, status); tests
    /// install another. Returns the previous one.
    using Engine =
        std::function<void(const int32_t*, int32_t*, const float*, int32_t, int32_t, int32_t, int32_t&)>;
    static Engine SetEngine(Engine engine);

    /// A PCA, PCR or PLS result (not owned); null reports "CSampleSelDlg::Initialize-1".
    void Initialize(CResData* pResult);
    /// The counts from the result and the starting numbers; false after a failed check.
    bool OnInitDialog();
    /// Runs the dialog through the runner (none: cancelled); true with the flags made.
    bool DoModal();

    // ---- the table ----
    int32_t GetNumPCs() const { return m_nNumMaxPC; }
    int32_t GetNumber(int32_t nRow) const;
    /// The largest number a cell takes: the used samples, at most 99.
    int32_t GetMaxNumber() const;
    /// A typed number as the table's cell editor checks it: outside 0 to GetMaxNumber() refused
    /// with "The value must be within the range 0 - n" and the nearer bound to put in the editor.
    listedit::SCellCheck CheckNumber(const std::string& sText) const;
    /// Only the number column is edited.
    static bool CanEdit(int32_t nCol) { return nCol == 1; }
    /// An ended edit of row nRow: the typed text (empty when cancelled) and how it ended; the row
    /// to edit next, or -1. Tab and Down carry the value into every later row.
    int32_t EndEdit(int32_t nRow, const std::string& sText, EEnd eEnd);
    /// The number column's title.
    std::string ColumnTitle() const;

    // ---- method ----
    bool IsClasses() const { return m_bClasses; }
    void SetClasses(bool b) { m_bClasses = b; }

    // ---- the model's explained variance ----
    /// "Variance": the variance dialog over a copy of the result's model; nothing is read back.
    void OnVariance();

    // ---- end ----
    /// The engine's selection; false when the dialog ends cancelled (a failed check or the
    /// engine out of memory, told to the user).
    bool OnOK();
    const std::vector<int32_t>& GetSelected() const { return m_Selected; }
    int32_t GetNumSamples() const { return m_nNSampTot; }
    int32_t GetNumUsedSamples() const { return m_nNSampUsed; }
    CResData* GetResult() const { return m_pResult; }

private:
    CResData* m_pResult = nullptr;
    std::vector<int32_t> m_Iarr;
    std::vector<int32_t> m_Selected;
    int32_t m_nNumOptPC = 0;
    int32_t m_nNumMaxPC = 0;
    int32_t m_nNSampUsed = 0;
    int32_t m_nNSampTot = 0;
    bool m_bClasses = false;
};

/// The evenly distributed samples of the result as flags per sample (1 selected); false when the
/// user cancelled or nothing could be chosen.
bool SelectEvenlyDistributedSamples(CResData* pResult, std::vector<uint8_t>& flags);
