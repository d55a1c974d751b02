#pragma once
// The quick-statistics document: a read-only table of six descriptive statistics of every
// variable (over a sample set of its mother document) or of every sample (over a variable set),
// kept current while the mother's data change. Its link handler turns the mother's notifications
// into recalculations; its template makes these documents.

#include "appcore/QuickStatsDoc.h"
#include "editing/EditorDoc.h"
#include "editing/EditorDocLinkHandler.h"
#include "editing/EditorDocTemplate.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The statistic items, numbered as the rows (variable statistics) or columns (sample
/// statistics) of the table.
enum : int32_t {
    QS_NUM_MISSING = 1,
    QS_MIN = 2,
    QS_MAX = 3,
    QS_MEAN = 4,
    QS_SDEV = 5,
    QS_SKEWNESS = 6,
    QS_NUM_ITEMS = 6,
};

/// Names of the hidden scope sets a mother keeps for its statistics documents.
inline constexpr const char* STATS_SAM_SCOPE = "$StatsSamScope$";
inline constexpr const char* STATS_VAR_SCOPE = "$StatsVarScope$";

/// The allowed-modification mask of a statistics grid: widths, layout, view, sets and
/// properties; never names, values or shape.
inline constexpr uint32_t MODIFY_QUICKSTATS = 2012;

/// The six statistics of n values (missing values included): the count of missing values, then
/// minimum, maximum, mean, sample standard deviation and skewness of the others.
void CalcQuickStats(const float* pfValues, int32_t n, float afItems[QS_NUM_ITEMS]);

class CQuickStatsEditorDoc : public CEditorDoc, public IQuickStatsDoc {
public:
    CQuickStatsEditorDoc();
    ~CQuickStatsEditorDoc() override;

    /// "#of Missing", "Min", "Max", "Mean", "SDev", "Skewness" for 1 to 6; another number fails
    /// the check "Illegal QS item" and gives "".
    static std::string GetStrQuickStatsItem(int32_t nItem);

    /// Links the document to its mother over a copy of the scope. Checks
    /// "CQuickStatsEditorDoc::Initialize-1" (mother given), "-2" (scope not empty), "-3" (a sample
    /// set for variable statistics, a variable set for sample statistics).
    void Initialize(CEditorDoc* pMotherDoc, bool bVarStats, const CSet& ArScope);
    /// The document of the handler's mother; null when detached.
    CEditorDoc* GetMotherDoc() const;
    bool IsVarStats() const { return m_bVarStats; }
    const CSet& GetScope() const { return m_Scope; }
    /// "%s - Variable Statistics" or "%s - Sample Statistics" with the mother's title.
    std::string MakeTitle(const std::string& sMotherTitle) const;

    /// Re-reads the scope from the mother's set of its name (emptied when the set is gone).
    void UpdateScope();
    /// Builds the table from scratch: the user's sets of the statistics axis survive.
    void RebuildStatsTable() override;
    /// The mother's values of row nRowNo over the scope's variables, one per member. Checks
    /// "CQuickStatsEditorDoc::FillSamVector-1" to "-3".
    void FillSamVector(float* afSampleVector, int32_t nRowNo) const;
    /// The mother's values of column nColNo over the scope's samples. Checks
    /// "CQuickStatsEditorDoc::FillVarVector-1" to "-3".
    void FillVarVector(float* afVariableVector, int32_t nColNo) const;

    /// Recalculations after a change of the mother; errors are reported ("Unable to calculate
    /// statistics") and the table keeps what was computed.
    void OnMotherVarChanged(int32_t nVarNo);
    void OnMotherSamChanged(int32_t nSamNo);
    void OnMotherCellChanged(int32_t nVarNo, int32_t nSamNo);
    /// Recomputes the statistics of the mother's columns (variable statistics) or rows (sample
    /// statistics) a to b; errors pass on.
    void CalcVarStats(int32_t a, int32_t b);
    void CalcSamStats(int32_t a, int32_t b);

    /// The statistic of an item for a vector of the mother (column for variable statistics, row
    /// for sample statistics), from the table; missing outside it.
    float GetStat(int32_t nVector, int32_t nItem) const;

    /// Whether a plot command (39036 to 39041) is offered: only with a current view, by the
    /// number of selected columns or rows.
    bool IsPlotCommandEnabled(int32_t nCmdId) const;

    /// "Variable Statistics Editor" or "Sample Statistics Editor".
    const char* GetTypeText() const;
    /// The lines of the document's properties: the counts of samples and variables.
    std::vector<std::string> GetFilePropsLines() const;
    /// The mother's lab report text; empty without a mother.
    std::string GetLabReportText() const;

    // --- CCoreDoc and CEditorDoc ---
    /// Nothing to save: closes without a question.
    bool SaveModified() override { return true; }
    CRawData* GetRawData() const override { return m_pStatsData.get(); }
    CRawData* GetAllRawData() override { return m_pStatsData.get(); }
    CSetList& GetSamSets() override;
    CSetList& GetVarSets() override;

    // --- IQuickStatsDoc ---
    bool AttachToMother(CCoreDoc* pMotherDoc, bool bVarStats, const CSet& rScope) override;
    void RefreshViews() override { UpdateAllViews(nullptr, HINT_ALL); }

protected:
    CSetList& SamSetList() override;
    CSetList& VarSetList() override;

private:
    /// Runs a recalculation under the error report.
    template <class F>
    void Recalculate(F f);

    bool m_bVarStats = true;
    CSet m_Scope;
    std::unique_ptr<CRawData> m_pStatsData;
    float* m_pfStatsValues = nullptr;
};

/// The link handler of a statistics document: the mother's notifications become
/// recalculations, renames and re-titles.
class CQSEditorDocLinkHandler : public CEditorDocLinkHandler {
public:
    CQuickStatsEditorDoc* GetStatsDoc() const;

    void NOTIFY_NewViewFlags(CDocLinkHandler* pSender, bool bVariables, bool bSamples) override;
    void NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& rSelection) override;
    void NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle) override;
    void NOTIFY_NewSize(CDocLinkHandler* pSender, int32_t nNumCols, int32_t nNumRows) override;
    void NOTIFY_VarChanged(CDocLinkHandler* pSender, int32_t nVarNo) override;
    void NOTIFY_SamChanged(CDocLinkHandler* pSender, int32_t nSamNo) override;
    void NOTIFY_ValueChanged(CDocLinkHandler* pSender, int32_t nSamNo, int32_t nVarNo) override;
    void NOTIFY_NewVarName(CDocLinkHandler* pSender, int32_t nVarNo, const std::string& sName) override;
    void NOTIFY_NewSamName(CDocLinkHandler* pSender, int32_t nSamNo, const std::string& sName) override;
    void NOTIFY_DataChanged(CDocLinkHandler* pSender) override;

private:
    /// Whether the sender is one of this handler's dependents (at any depth).
    bool IsFromDependents(const CDocLinkHandler* pSender) const;
};

/// The template of the statistics documents.
class CQuickStatsDocTemplate : public CKestMultiDocTemplate {
public:
    explicit CQuickStatsDocTemplate(std::string sDocString = "Quick Statistics")
        : CKestMultiDocTemplate(std::move(sDocString))
    {}

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
};
