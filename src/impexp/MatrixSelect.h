#pragma once
// The matrices a file offers for import, and the chooser that stands for the matrix selection
// dialog: which matrices (and planes) are taken, and whether they are combined side by side (as
// more columns) or one below the other (as more rows), with or without their names.

#include <cstdint>
#include <string>
#include <vector>

/// One offered matrix.
struct CMatrixItem {
    std::string sFile;
    std::string sName;
    int32_t nId = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nDepth = 1;
    int32_t nFirstPlane = 0;
    int32_t nPlaneKind = -1;
    int32_t nNumComps = 0;
    /// The smallest number of components offered (a resolution holds no solution of fewer).
    int32_t nFirstComp = 1;
    /// Set by the chooser.
    bool bSelected = false;
    /// Selected plane numbers (from the first plane), in ascending order.
    std::vector<int32_t> planes;
};

/// How the dialog is shown.
struct SMatrixDlgSetup {
    std::string sTitle;
    bool bPlanesColumn = false;
    bool b3DMode = false;
    bool bComponentMode = false;
};

/// What the user chose besides the matrices.
struct SMatrixChoice {
    bool bAsColumns = true;
    bool bInsertNames = true;
    bool bAddMatNameToColNames = false;
    bool bAddMatNameToRowNames = false;
    /// The "PCs:" text (component matrices).
    std::string sPCs;
};

/// Stands for the matrix selection dialog; false is Cancel.
class CMatrixChooser {
public:
    virtual ~CMatrixChooser() = default;
    virtual bool ChooseMatrices(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items,
                                SMatrixChoice& choice) = 0;
};

/// Without a dialog: selects the matrices named here (every one when none is named) with all their
/// planes (or the planes named here), takes the choice as set, and answers Cancel for what the
/// dialog would not allow: no matrix, or combined matrices of different heights (as columns) or
/// widths (as rows).
class CDirectMatrixChooser : public CMatrixChooser {
public:
    bool ChooseMatrices(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items,
                        SMatrixChoice& choice) override;
    std::vector<std::string> m_asNames;
    std::vector<int32_t> m_anPlanes;
    SMatrixChoice m_Choice;
    bool m_bAnswer = true;
    /// The setup of the last showing.
    SMatrixDlgSetup m_LastSetup;
};
