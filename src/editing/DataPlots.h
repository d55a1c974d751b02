#pragma once
// The Plot menu of the editor documents: the data plots of the selected vectors, the matrix plot
// of two chosen sets and the matrix plot of one plane of a three-way table, each opened as a data
// viewer by the application core; when each command is offered; and the two dialogs they ask
// with (a sample set and a variable set; one plane). The dialogs are answered by choosers the
// window layer installs (tests install their own); without one they are cancelled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditorDoc;
class CEditorScopeInfo;

/// Command ids of the Plot menu.
enum EDataPlotCommand : int32_t {
    ID_PLOT_2DSCATTER = 39036,
    ID_PLOT_3DSCATTER = 39037,
    ID_PLOT_HISTOGRAM = 39038,
    ID_PLOT_LINE = 39039,
    ID_PLOT_MATRIX = 39040,
    ID_PLOT_NORMALPROBABILITY = 39041,
    ID_PLOT_MATRIX3D = 39078,
};
/// Whether an id is one of the Plot menu's commands.
bool IsDataPlotCommand(int32_t nId);
/// Whether a Plot command is offered for the document now: with a current view, by the number of
/// selected columns or rows, Matrix 3-D for three-way tables. Never for an interaction editor.
bool IsDataPlotCommandEnabled(const CEditorDoc& doc, int32_t nId);
/// Runs a Plot command when it is offered; false when it is not.
bool RunDataPlotCommand(CEditorDoc& doc, int32_t nId);

/// What the scope dialog 9016 shows.
struct SScopePairRequest {
    std::string sCaption;
    std::vector<std::string> samNames, varNames; ///< the sets to choose from
    std::string sProposedSam, sProposedVar;      ///< the sets chosen at first
};
/// Answers the dialog with a sample set and a variable set (false: cancelled).
using ScopePairChooser = std::function<bool(const SScopePairRequest&, std::string& sSam, std::string& sVar)>;
void SetScopePairChooser(ScopePairChooser chooser);

/// Dialog 9016: "&Samples:" and "&Variables:".
class CGetScopeDlg {
public:
    /// Checks "CGetScopeDlg::CGetScopeDlg-2" (scope given).
    CGetScopeDlg(CEditorScopeInfo* pScope, std::string sCaption, void* pParent = nullptr);
    /// 1 (OK) with both sets chosen, 2 (cancel) otherwise.
    int DoModal();
    const SScopePairRequest& GetRequest() const { return m_Request; }
    std::string m_sSamSetName;
    std::string m_sVarSetName;

private:
    SScopePairRequest m_Request;
};

/// What the 3-D matrix plot dialog (9064, "3-D Matrix Plot") shows.
struct SPlot3DMatrixRequest {
    bool bOV2Layout = true;
    int32_t nStartVecNo = 1;
    int32_t nMaxVecNo = 1;
    std::vector<std::string> names; ///< the samples (OV2) or variables (O2V) in order
    std::string sExplanation;
    std::string sLabel; ///< "&Sample:" or "&Variable:"
};
/// Answers the dialog with a number from 1 to nMaxVecNo (false: cancelled).
using Plot3DMatrixChooser = std::function<bool(const SPlot3DMatrixRequest&, int32_t& nVecNo)>;
void SetPlot3DMatrixChooser(Plot3DMatrixChooser chooser);

/// Dialog 9064: one sample (OV2 layout) or variable (O2V) whose plane is plotted.
class CPlot3DMatrixDlg {
public:
    /// Checks "CPlot3DMatrixDlg::CPlot3DMatrixDlg-1" (nMaxVecNo >= 1) and "-2" (start <= max).
    CPlot3DMatrixDlg(bool bOV2Layout, int32_t nStartVecNo, int32_t nMaxVecNo, std::vector<std::string> names,
                     void* pParent = nullptr);
    /// 1 (OK) with a number in range, 2 (cancel) otherwise.
    int DoModal();
    const SPlot3DMatrixRequest& GetRequest() const { return m_Request; }
    int32_t m_nVecNo;

private:
    SPlot3DMatrixRequest m_Request;
};
