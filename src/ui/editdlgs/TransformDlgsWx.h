#pragma once
// The windows of the transformation dialogs of Modify > Transform, one per template, over their
// models in editdlgs/TransformDlgs.h, and the installation of their runners.

#include "editdlgs/TransformDlgs.h"
#include "ui/editdlgs/EditDlgWx.h"

class CSGolayDlgWx : public CEditDlgWx {
public:
    CSGolayDlgWx(wxWindow* pParent, CSGolayDlgBase& model, bool bDerivative);
};

/// One segment size with its spin (moving average, median and Gaussian filters).
class CSegmentDlgWx : public CEditDlgWx {
public:
    CSegmentDlgWx(wxWindow* pParent, CEditScopeDlg& model, int32_t nEditId, int32_t nSpinId,
                  const char* sLabel, const char* sNote);
};

class CNorrisDlgWx : public CEditDlgWx {
public:
    CNorrisDlgWx(wxWindow* pParent, CDerivateNorrisDlg& model);
};

/// The Norris gap and gap-segment derivatives.
class CGapDerivDlgWx : public CEditDlgWx {
public:
    CGapDerivDlgWx(wxWindow* pParent, CGapDerivDlgBase& model, bool bSegment);
};

class CNormalizeDlgWx : public CEditDlgWx {
public:
    CNormalizeDlgWx(wxWindow* pParent, CNormalizeDlg& model);
};

class CNoiseDlgWx : public CEditDlgWx {
public:
    CNoiseDlgWx(wxWindow* pParent, CNoiseDlg& model);
};

class CSpecTransDlgWx : public CEditDlgWx {
public:
    CSpecTransDlgWx(wxWindow* pParent, CSpecTransDlg& model);
};

class CSNVDlgWx : public CEditDlgWx {
public:
    CSNVDlgWx(wxWindow* pParent, CSNVDlg& model);
};

class CBaselineDlgWx : public CEditDlgWx {
public:
    CBaselineDlgWx(wxWindow* pParent, CBaselineDlg& model);
};

class CCenterScaleDlgWx : public CEditDlgWx {
public:
    CCenterScaleDlgWx(wxWindow* pParent, CCenterScaleDlg& model);
};

/// Installs the runner of every dialog of editdlgs: the transformations, Fill Missing, Compute and
/// Build Expression (modal to EditDlgParent).
void InstallEditDialogsWx();

class CFillMissDlg;
class CFillMissDlgWx : public CEditDlgWx {
public:
    CFillMissDlgWx(wxWindow* pParent, CFillMissDlg& model);
};
