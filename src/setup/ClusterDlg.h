#pragma once
// The K-means clustering set-up sheet without windows: the samples and X variables with their
// keep-outs, the number of clusters and iterations and the distance type. Its OK checks the
// selection, runs the clustering library itself and keeps one cluster value per used sample for
// the editor, which writes them into the table as new variables.

#include "results/ResData.h"
#include "setup/AnaDlgs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CStdEditorDoc;
struct FloatMatrixBlock;
struct SClusterOutcome;

/// Control ids of the clustering sheet's own part and of its display-option dialog.
enum EClusterControlId : int32_t {
    IDC_DISTANCE_TYPE = 1340,
    IDC_NUM_CLUSTERS = 1341,
    IDC_NUM_ITERATIONS = 1342,
    IDC_ONE_CONTINUOUS = 1343,
    IDC_DUMMY_PER_CLUSTER = 1344,
};

/// How the editor shows the clusters.
enum EClusterDisplay : int32_t {
    CLUSTER_DISPLAY_CATEGORY = 1,
    CLUSTER_DISPLAY_CONTINUOUS = 2,
    CLUSTER_DISPLAY_DUMMIES = 3,
    CLUSTER_DISPLAY_BOTH = 4,
};

/// Largest number of clusters shown as one category variable.
inline constexpr int32_t MAX_CATEGORY_CLUSTERS = 20;

/// The distance types in combo order: combo item, name in messages, library code. Any other index
/// gives the name " " and the code 'e'.
struct SDistanceType {
    const char* sItem;
    const char* sName;
    char cCode;
};
inline constexpr int32_t NUM_DISTANCE_TYPES = 7;
const SDistanceType& DistanceType(int32_t nIndex);

/// The choice asked when there are more than 20 clusters: check boxes 1343 (initially checked) and
/// 1344 (initially unchecked). The window layer shows it and calls OnOK for its OK button.
class CClusterDisplayOptionDlg {
public:
    static constexpr const char* kCaption = "Warning ";
    static constexpr const char* kText =
        "The selected number of clusters is greater than 20.\nThe Veltrane cannot represent results as a "
        "category variable for more than 20 clusters.\n\nHow would you like to display the results?";

    /// Shows the dialog modally: true after OK. Without a runner the dialog answers Cancel.
    using Runner = std::function<bool(CClusterDisplayOptionDlg&)>;
    static void SetRunner(Runner r);

    bool DoModal();
    /// OK: true (the dialog closes) when at least one box is checked, else the refusal is shown.
    bool OnOK();
    /// The display option of the choice (2, 3 or 4).
    int32_t GetDisplayOption() const;

    bool m_bContinuous = true;
    bool m_bDummyPerCluster = false;
};

class CClusterDlg : public CAnaDlgs {
public:
    static constexpr const char* kCaption = "Clustering - KMeans";
    /// Analysis kind of this sheet: none of the kind-specific steps of the base selects it.
    static constexpr int32_t kAnalysisKind = 100;

    CClusterDlg(CRawData* pRawData, bool bRecalculate, int32_t nVariant, int32_t nSelectPage);

    /// The clustering entry (the library's VeltKMeanCluster unless replaced; null restores it).
    using KMeansFn = int32_t (*)(int32_t nClusters, const FloatMatrixBlock* pData, int32_t nPasses,
                                 char cCentre, char cDistance, int32_t* pIds, float* pTotal);
    static void SetKMeansFunction(KMeansFn f);

    bool OnInitDialog() override;
    void OnOK() override;

    /// The checks of OK: 1 go on, 2 check again (a keep-out grew), 0 stop.
    int CheckAll();
    void LoadContext();
    void SaveContext();

    // --- results after OK ---
    int32_t m_nNumIterations = 50;
    int32_t m_nNumClusters = 2;
    int32_t m_nDisplayOption = CLUSTER_DISPLAY_CATEGORY;
    int32_t m_nDistanceType = 0;
    char m_cDistance = 'e';
    /// One value per used sample, in sample order: the cluster index from 0 for a category
    /// variable, the cluster number from 1 otherwise. Empty until a clustering ran.
    std::vector<float> m_ClusterIds;
    float m_fTotalDistance;
    /// The samples and variables the clustering used (table numbers).
    const CSet& GetUsedSamples() const { return m_UsedSams; }
    const CSet& GetUsedVariables() const { return m_UsedVars; }

    /// The outcome the editor applies (after OK).
    void FillOutcome(SClusterOutcome& out) const;

protected:
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;

private:
    int AskToKeepOut(int32_t nKey, const char* sMessage, CSet& used, CSet& keptOut, const CSet& found);
    void RunClustering();
    bool AnyMissing(const CSet& sams, const CSet& vars) const;

    CSet m_UsedSams;
    CSet m_UsedVars;
};

/// Task > Clustering: prepares the table and runs the sheet; true after OK with the outcome.
bool RunClusterSheet(CStdEditorDoc& doc, SClusterOutcome& out);
/// Installs the clustering sheet as the editor's K-means sheet.
void RegisterClusterSheet();
