#pragma once
// The Plot menu of the editor documents: the data plots of the selected vectors, the matrix plot
// of two chosen sets and the matrix plot of one plane of a three-way table, each opened as a data
// viewer by the application core; when each command is offered; and the plane dialog of the 3-D
// matrix plot, answered by a chooser the window layer installs (tests install their own; without
// one it is cancelled). The set questions are the scope dialogs of scopes/ScopeDlgs.h.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditorDoc;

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
