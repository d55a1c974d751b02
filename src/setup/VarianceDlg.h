#pragma once
// The explained-variance dialog without windows, over two-way or three-way model descriptors: for
// one model at a time out of a list of stored models, its residual (or explained) variance per number of
// components, calibration and validation, X and Y, read from the model's result file; and, for the sheets
// that pass change flags, the number of components each model is to use. The control states (page 0 of a
// CControlSupport) are what the window layer shows; tests script it through the runner.

#include "results/Model.h"
#include "results/Model3D.h"
#include "setup/ControlSupport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Control ids of the dialog.
enum EVarianceControlId : int32_t {
    IDC_VAR_MODEL = 1089,
    IDC_VAR_SUGGESTED = 1042,
    IDC_VAR_NUMPCS_LABEL = 1192,
    IDC_VAR_NUMPCS = 1204,
    IDC_VAR_TITLE = 1205,
    IDC_VAR_PERCENT = 1206,
    IDC_VAR_LIST = 1207,
    IDC_VAR_CAL_Y = 1212,
    IDC_VAR_VAL_Y = 1214,
};

class CVarianceDlg {
public:
    /// Runs the dialog modally (OnInitDialog first): IDOK or IDCANCEL. Without a runner the
    /// dialog answers IDCANCEL.
    using Runner = std::function<int(CVarianceDlg&)>;
    static void SetRunner(Runner r);
    static bool HasRunner();

    /// The one-way form over model descriptors: the array must hold a model ("pModelArray !=
    /// NULL", "pModelArray->GetSize() > 0"); `pChanged` (or null: look only) is sized by the
    /// caller to the number of models.
    CVarianceDlg(std::vector<CModel>* pModelArray, std::vector<int32_t>* pChanged, int32_t nFirstSelection);
    /// The three-way form over three-way model descriptors (the three-way prediction sheet passes
    /// the kind 9); the same preconditions.
    CVarianceDlg(std::vector<C3DModel>* p3DModelArray, std::vector<int32_t>* pChanged, int32_t nAnalysisKind,
                 int32_t nFirstSelection);

    /// Kind of the calling sheet: 6 (two-way prediction) shows a "Micro" model's number of
    /// components calculated, disabled; 9 (three-way prediction) comes with the three-way form.
    int32_t m_nAnalysisKind = 0;

    /// Copies the source into the destination: without flags the destination is first resized;
    /// with flags, flag i says whether model i's number of components used changed.
    static void CopyArray(const std::vector<CModel>* pSource, std::vector<CModel>* pDestination,
                          std::vector<int32_t>* pChanged);
    static void CopyArray(const std::vector<C3DModel>* pSource, std::vector<C3DModel>* pDestination,
                          std::vector<int32_t>* pChanged);

    int DoModal();

    // --- what the window layer calls ---
    void OnInitDialog();
    /// The combo's selection changed (the controls' state holds it).
    void OnSelChangeModel();
    void OnTogglePercent();
    /// The component edit lost the focus (its check runs when the focus settles).
    void OnKillFocusNumPCs() { m_nActionCtrlId = IDC_VAR_NUMPCS; }
    /// Runs the pending check: 1 passed or none, 0 refused (focus back on the edit), -1 re-entered.
    int OnPerformAction();
    /// OK: true when the dialog closes.
    bool OnOK();
    void OnCancel() { m_nResult = 2; }
    bool IsEnded() const { return m_nResult != 0; }
    int GetResult() const { return m_nResult; }

    bool ValidateNumPCs();
    CControlSupport& Controls() { return m_controls; }
    const CControlSupport& Controls() const { return m_controls; }
    /// The lines of the table ("%2ld|%s|%s|%s|%s").
    std::vector<std::string> GetLines() const;
    bool IsResidual() const { return m_bResidual; }
    int32_t GetCurModel() const { return m_nCurModel; }
    const std::vector<CModel>& GetWorkingArray() const { return m_ModelArray; }
    const std::vector<C3DModel>& GetWorking3DArray() const { return m_3DModelArray; }
    bool IsThreeWay() const { return m_bThreeWay; }
    /// Where the dialog asked the focus to go (0 none).
    int32_t GetFocusId() const { return m_nFocusId; }
    void SetFocusId(int32_t n) { m_nFocusId = n; }

private:
    void Fill();
    void FillTable(const CModel& m);
    static int32_t ModelFileTypeCodeOf(const CModel& m);
    size_t NumModels() const { return m_bThreeWay ? m_3DModelArray.size() : m_ModelArray.size(); }
    CModel& ModelAt(size_t i)
    {
        return m_bThreeWay ? static_cast<CModel&>(m_3DModelArray[i]) : m_ModelArray[i];
    }

    CControlSupport m_controls;
    int32_t m_nActionCtrlId = 0;
    std::vector<CModel>* m_pModelArray;
    std::vector<CModel> m_ModelArray;
    std::vector<C3DModel>* m_p3DModelArray = nullptr;
    std::vector<C3DModel> m_3DModelArray;
    bool m_bThreeWay = false;
    std::vector<int32_t>* m_pChangedArray;
    bool m_bResidual = true;
    int32_t m_nCurModel;
    int32_t m_nFocusId = 0;
    int m_nResult = 0;
};
