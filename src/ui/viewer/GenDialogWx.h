#pragma once
// The general plot dialog in wxWidgets over its model (viewing/GenDialog.h): per vector a group
// with the source's name, "Browse" and the inner controls of its kind, the picture of the plot,
// OK, Cancel and Help. Every control hands its change to the model and shows what it answers.

#include "viewing/GenDialog.h"

#include <wx/dialog.h>

#include <array>
#include <functional>
#include <string>

class wxButton;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class CGenDialogWx : public wxDialog {
public:
    CGenDialogWx(wxWindow* pParent, CGenDialog& model);

    /// Asks for a vector's source file (the default shows the file dialog); false when cancelled.
    using FileChooser = std::function<bool(wxWindow* pParent, std::string& sPath)>;
    static void SetFileChooser(FileChooser f);

private:
    struct SVecCtrls {
        wxTextCtrl* pSource = nullptr;
        wxButton* pBrowse = nullptr;
        wxWindow* pResult = nullptr;
        wxChoice* pMatrix = nullptr;
        wxStaticText* pPlaneLabel = nullptr;
        wxChoice* pPlane = nullptr;
        wxRadioButton* pRows = nullptr;
        wxRadioButton* pCols = nullptr;
        wxTextCtrl* pRCIndex = nullptr;
        wxWindow* pData = nullptr;
        wxRadioButton* pSams = nullptr;
        wxRadioButton* pVars = nullptr;
        wxTextCtrl* pSVIndex = nullptr;
        wxStaticText* pSetLabel = nullptr;
        wxChoice* pSet = nullptr;
        wxWindow* pMatrixSets = nullptr;
        wxChoice* pSamSets = nullptr;
        wxChoice* pVarSets = nullptr;
    };
    void BuildVector(wxWindow* pParent, wxSizer* pSizer, int32_t k);
    /// Shows the model's state in every control.
    void ShowModel();
    void Focus(int32_t nId);
    void OnBrowse(int32_t k);
    /// "Select...": the list of the rows, columns, samples or variables, the current ones marked.
    void OnSelect(int32_t k);
    void OnOK();

    CGenDialog& m_Model;
    std::array<SVecCtrls, 3> m_Vec;
    bool m_bShowing = false;
};
