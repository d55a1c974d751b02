#pragma once
// The two whole-table tasks of the mixture commands: making variables mixture components and
// correcting mixture components so that every sample adds up to the mixture sum.

#include "editing/FullTransTasks.h"

/// The values that become missing before a conversion, as the user answered the questions.
struct SMixReplacements {
    bool bExistingAboveSum = false;    ///< existing mixture variables above the mixture sum
    bool bConvertedAboveLimit = false; ///< variables to convert above their limit
    bool bConvertedBelowZero = false;  ///< variables to convert below 0.0
};

/// Turns the variables of a set into mixture variables with a mixture sum: every mixture
/// variable's levels follow the sum, and the converted values are divided by 100 when the user
/// enters mixture components as percentages ("MixCompUnit" 0). The replacements the user asked
/// for are made first, after the before-copy, so that Undo and a failure both give back the table
/// as it was. A later Do (Redo) puts the converted table back without asking.
class CTransToMixVarTask : public CEdFullTransTask {
public:
    /// The set holds screen column numbers (the editor's columns follow the table's).
    CTransToMixVarTask(int32_t nCols, int32_t nRows, const CSet& vars, float fMixSum,
                       const SMixReplacements& replace = {});
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Convert To Mixture Variables"; }
    bool IsPerformed() const { return m_bPerformed; }

private:
    CSet m_VarSet;
    float m_fMixSum;
    SMixReplacements m_Replace;
    bool m_bPerformed = false;
};

/// Rescales the selected mixture variables so that all mixture variables add up to the mixture
/// sum in every sample.
class CTransCorrectMixTask : public CEdFullTransTask {
public:
    CTransCorrectMixTask(int32_t nCols, int32_t nRows, const CSet& vars)
        : CEdFullTransTask(nCols, nRows), m_VarSet(vars)
    {}
    void Do(CStdEditorDoc* pDoc) override;
    std::string GetName() const override { return "Correct Mixture Components"; }

private:
    CSet m_VarSet;
};
