#pragma once
// The confirmed choice of one plot page or plot dialog, as the plot-selection records read it:
// the outcome every page and dialog reports (template id, plot format, the plot id of each of up
// to four panes) and the page's own choices as the user left them. A record also hands out its
// current choice of a page in the same form, so that a page can be confirmed without a window.
//
// Values that all pages of one sheet share (the X-variable mode of the loading-weight pages, the
// variance type, the residual variables choice, the three-way variable type) are fields of the
// pages that read them.

#include "viewer/ViewerDoc.h"

#include <array>
#include <cstdint>
#include <string>

/// What every confirmed page or dialog reports.
struct SPlotOutcome {
    /// The page's dialog template id; -1 for a dialog or a page that reports none.
    int32_t nTemplateId = -1;
    int32_t nPlotFormat = PV_SINGLE;
    /// The plot id of panes 0 to 3 of the page's preview.
    std::array<int32_t, 4> anPlotId{};
};

/// A page of component texts only (kept apart by its tag).
template <class Tag, size_t N>
struct SComponentsPage {
    SPlotOutcome out;
    std::array<std::string, N> asPC;
};

/// A general page: plot kind (0 line, 1 two-dimensional, 2 three-dimensional) and the x, y and z
/// component texts.
template <class Tag>
struct SGeneralPage {
    SPlotOutcome out;
    int32_t nPlotKind = 1;
    std::array<std::string, 3> asPC;
};

/// A two- or four-plot page of the three-way loading weights: component texts and the shared
/// X-variable mode (0 primary, 1 secondary).
template <class Tag, size_t N>
struct SXModePage {
    SPlotOutcome out;
    std::array<std::string, N> asPC;
    int32_t nXVarMode = 0;
};

// Scores: plot 1 x, plot 1 y, plot 2 x, plot 2 y (and plots 3, 4) in the multi-plot pages.
using SScoresGenPage = SGeneralPage<struct ScoresGenTag>;
using SScores2D2Page = SComponentsPage<struct Scores2D2Tag, 4>;
using SScores2D4Page = SComponentsPage<struct Scores2D4Tag, 8>;
// Loadings and two-way loading weights.
using SLoadGenPage = SGeneralPage<struct LoadGenTag>;
using SLoad2D2Page = SComponentsPage<struct Load2D2Tag, 4>;
using SLoad2D4Page = SComponentsPage<struct Load2D4Tag, 8>;
// Three-way loading weights.
using SLoadWtGenPage = SGeneralPage<struct LoadWtGenTag>;
using SLoadWt2D2Page = SXModePage<struct LoadWt2D2Tag, 4>;
using SLoadWt2D4Page = SXModePage<struct LoadWt2D4Tag, 8>;
// Scores with loadings: vector 1 and 2; the four-plot page column "1,3" then column "2,4".
using SScrLd2PlotPage = SComponentsPage<struct ScrLd2Tag, 2>;
using SScrLd4PlotPage = SComponentsPage<struct ScrLd4Tag, 4>;
using SScrLdBiPlotPage = SComponentsPage<struct ScrLdBiTag, 2>;
// Scores with loading weights (three-way), with the X-variable mode in force at OK.
using SScrLdWt2PlotPage = SXModePage<struct ScrLdWt2Tag, 2>;
using SScrLdWt4PlotPage = SXModePage<struct ScrLdWt4Tag, 4>;
using SScrLdWtBiPlotPage = SXModePage<struct ScrLdWtBiTag, 2>;

/// Variance pages: the shared variance type is 0 explained, 1 residual.
struct SErrXorYPage {
    SPlotOutcome out;
    int32_t nXorY = 0; ///< 0 X, 1 Y
    bool bTotal = true;
    std::string sVariables; ///< the page's variables field
    std::string sXVarSet, sYVarSet;
    int32_t nVarianceType = 0;
};
struct SErrXandYPage {
    SPlotOutcome out;
    bool bXTotal = true, bYTotal = true;
    std::string sXVarSet, sYVarSet;
    int32_t nVarianceType = 0;
};
struct SErrRmsePage {
    SPlotOutcome out;
    std::string sYVarSet;
};
struct SErrXorYPage3D {
    SPlotOutcome out;
    int32_t nVarType = 0; ///< shared three-way variable type: 0 X, 1 Pri X, 2 Sec X, 3 Y
    bool bTotal = true;
    std::string sVariables;
    std::string sPriXVarNo, sSecXVarNo;
    int32_t nPlotType = 0; ///< 0 line, 1 matrix
    std::string sXVarSet, sYVarSet;
    int32_t nVarianceType = 0;
};
struct SErrX1andX2Page {
    SPlotOutcome out;
    bool bPriXTotal = true, bSecXTotal = true;
    std::string sPriXVarSet, sSecXVarSet;
    std::string sPriXVarNo; ///< the primary variable of plot 2
    std::string sSecXVarNo; ///< the secondary variable of plot 1
    int32_t nVarianceType = 0;
};

/// Residual pages: the shared variables choice is 0 X, 1 Y, 2 X and Y; the Y-residual choice 0
/// "Residuals", 1 "Studentized".
struct SResidGenPage {
    SPlotOutcome out;
    int32_t nPlot = 0; ///< 0 to 7 in the page's radio order
    std::string sComponents, sSample, sXVar, sYVar;
    int32_t nYResid = 0;
    int32_t nXYVars = 0;
};
using SResidOutPage = SComponentsPage<struct ResidOutTag, 2>; ///< components text, Y-variable text
using SResidPatPage = SComponentsPage<struct ResidPatTag, 2>; ///< components text, Y-variable text
struct SResidGen3DPage {
    SPlotOutcome out;
    int32_t nPlot = 0;
    std::string sComponents, sSample;
    std::string sVariable; ///< the primary X variable
    int32_t nYResid = 0;
    bool bPrimary = true, bSecondary = true; ///< the X-variable mode boxes
    std::string sSecXVar, sYVar;
    int32_t nXYVars = 0;
};
using SResidOut3DPage = SComponentsPage<struct ResidOut3DTag, 2>;
using SResidPat3DPage = SComponentsPage<struct ResidPat3DTag, 2>;

struct SLeverageDlg {
    SPlotOutcome out;
    std::string sComponents;
    int32_t nPlotType = 0; ///< 0 "Line", 1 "Matrix"
};
struct SPvsMDlg {
    SPlotOutcome out;
    std::string sComponents;
    int32_t nIncludeTable = 0;
    int32_t nPlotType = 0; ///< 0 "Predicted vs Measured", 1 "Predicted and Measured"
    std::string sYVar;
};
struct SRegCoefDlg {
    SPlotOutcome out;
    std::string sComponents;
    bool bTValues = false, bPValues = false, bStdError = false;
    std::string sYVar;
    int32_t nPlotType = 0; ///< 0 "Line", 1 "Matrix"
    bool bWeighted = true; ///< "Weighted coefficients (BW)" against "Raw coefficients (B)"
};
struct SRegCoefDlg3D {
    SPlotOutcome out;
    std::string sComponents, sYVar, sPriXVar, sSecXVar;
    int32_t nPlotType = 0;   ///< 0 "Line", 1 "Matrix"
    int32_t nLineXVars = 0;  ///< 0 "Primary X", 1 "Secondary X"
    int32_t nMatrixPair = 0; ///< 0 primary against secondary, 1 primary against Y, 2 secondary against Y
    bool bWeighted = true;
};

struct SPredPredPage {
    SPlotOutcome out;
    int32_t nPlot = 0; ///< 0 "Predicted with Deviation", 1 "Predicted vs Reference"
    bool bIncludeTable = true;
    std::string sYVar, sComponents;
};
struct SPredResidPage {
    SPlotOutcome out;
    int32_t nPlot = 0; ///< 0 "Sample Residuals", 1 "Leverage"
    std::string sSample, sComponents;
};
struct SPredResidPage3D {
    SPlotOutcome out;
    int32_t nXVarMode = 0; ///< 0 "Primary X", 1 "Secondary X"
    int32_t nPlot = 0;
    bool bMatrix = false; ///< "Matrix" against "Line"
    std::string sPriXVar, sSecXVar, sSample, sComponents;
    int32_t nXYVars = 0; ///< the variables choice shared by the plot pages
};
struct SClassifDlg {
    SPlotOutcome out;
    int32_t nPlot = 3;                ///< 0 "Coomans" ... 3 "Classification Table" ... 6 "Modeling Power"
    int32_t nModel1 = 0, nModel2 = 0; ///< 0-based list indices
};

struct SRegPredDlg {
    SPlotOutcome out;
    bool bTValues = false, bPValues = false;
    std::string sYVar, sComponents;
};
struct SPcaOviewDlg {
    SPlotOutcome out;
    std::string sPC1, sPC2, sInfluencePC;
};
struct SRegOviewDlg {
    SPlotOutcome out;
    std::string sYVar, sPC1, sPC2, sPvsMPC;
};
struct SRSOviewDlg {
    SPlotOutcome out;
    std::string sYVar;
};
struct SSampOutDlg {
    SPlotOutcome out;
    std::string sPC1, sPC2, sInfluencePC;
};
struct SImpVarDlg {
    SPlotOutcome out;
    std::string sComponents, sYVar;
};
struct SImpVar3DDlg {
    SPlotOutcome out;
    std::string sComponents, sYVar;
    int32_t nXVarMode = 0; ///< 0 "Primary", 1 "Secondary"
};
struct SRegOviewDlg3D {
    SPlotOutcome out;
    int32_t nXVarMode = 0;
    std::string sYVar, sPC1, sPC2, sPvsMPC;
};

/// Curve resolution: the number of components as decimal text, the profiles as interval text.
struct SMcrOviewDlg {
    SPlotOutcome out;
    std::string sNumComp;
};
template <class Tag>
struct SMcrProfilesPage {
    SPlotOutcome out;
    std::string sNumComp, sProfiles;
};
using SMcrEstimConcDlg = SMcrProfilesPage<struct McrConcTag>;
using SMcrEstimSpecDlg = SMcrProfilesPage<struct McrSpecTag>;
template <class Tag>
struct SMcrFittingPage {
    SPlotOutcome out;
    std::string sNumComp;
    bool bVarResid = false, bSamResid = true, bTotResid = false;
};
using SMcrFitting = SMcrFittingPage<struct McrFitTag>;
using SMcrPcaFitting = SMcrFittingPage<struct McrPcaFitTag>;
