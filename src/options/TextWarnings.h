#pragma once
// The text warnings of a result shown one at a time, without windows: the state of the docked bar
// (which result and plot it shows, the warning on show) and of the modal list dialog (which loads
// the result from its file itself): the shown text, the counter, and which buttons are enabled.

#include <cstdint>
#include <memory>
#include <string>

class CResData;

class CTextWarnings {
public:
    CTextWarnings();
    ~CTextWarnings();
    CTextWarnings(const CTextWarnings&) = delete;
    CTextWarnings& operator=(const CTextWarnings&) = delete;

    // --- the bar ---
    /// Shows warning nWarning (1 when out of range) of a result for the owner's plot key; a result
    /// whose warnings are off, or without text warnings, shows why instead.
    void SetResData(CResData* pResData, int32_t nViewKey, int32_t nWarning);
    /// The number on show when the bar shows that result for that key; 1 otherwise.
    int32_t GetCurWarning(const CResData* pResData, int32_t nViewKey) const;

    // --- the dialog ---
    /// Loads the result of the file; true when it has text warnings to show. A result of another
    /// kind gives false silently; warnings off or none are told; read failures are told.
    bool Initialize(const std::string& sFileName);

    // --- both ---
    /// Shows warning n (from 1): true when n was in range (the buttons follow n either way).
    bool ShowTextWarning(int32_t n);
    /// The warning after (before) the current one; false at the end (the window beeps).
    bool Next();
    bool Previous();

    CResData* GetResData() const { return m_pResData; }
    const std::string& GetFileName() const { return m_sFileName; }
    int32_t GetCurrentNumber() const { return m_nCurWarning; }
    const std::string& GetText() const { return m_sText; }
    const std::string& GetCounter() const { return m_sCounter; }
    bool IsNextEnabled() const { return m_bNext; }
    bool IsPreviousEnabled() const { return m_bPrevious; }
    /// "Outliers..." and the text are usable while a warning is on show.
    bool IsOutliersEnabled() const { return m_bShowing; }
    /// The bar shows its scroll bar for a text of six lines or more.
    bool NeedsScrollBar() const;

private:
    int32_t Count() const;

    std::unique_ptr<CResData> m_pOwned;
    CResData* m_pResData = nullptr;
    std::string m_sFileName;
    int32_t m_nCurWarning = 1;
    int32_t m_nViewKey = 0;
    std::string m_sText;
    std::string m_sCounter;
    bool m_bNext = false;
    bool m_bPrevious = false;
    bool m_bShowing = false;
};

/// Whether the result's text warnings can be built (warnings kept in memory, or a warnings file).
bool HasTextWarningSource(CResData& res);
