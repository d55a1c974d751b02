#pragma once
// Stepping the components of the active pane: next and previous component on the horizontal and
// the vertical axis and back to the first (or the suggested number of components). The rules are
// pure functions of what the pane shows (SStepPane); the viewer side gathers that state, applies a
// step and plots the pane again. While a step key is held down the step commands do nothing.

#include "plotting/VectorSpec.h"

#include <array>
#include <cstdint>

class CPreViewerDoc;

/// Step kinds: 1 next horizontal, 2 previous horizontal, 3 next vertical, 4 previous vertical,
/// 5 back.
inline constexpr int32_t STEP_NEXT_H = 1, STEP_PREV_H = 2, STEP_NEXT_V = 3, STEP_PREV_V = 4, STEP_BACK = 5;
/// The commands of the kinds.
inline constexpr int32_t ID_PREV_HORIZONTAL_PC = 42528, ID_NEXT_HORIZONTAL_PC = 42529,
                         ID_NEXT_VERTICAL_PC = 42530, ID_PREV_VERTICAL_PC = 42531,
                         ID_BACK_TO_FIRST_PC = 42532;
/// The step kind of a command, 0 for another.
int32_t StepKindOfCommand(int32_t nCommand);

/// What a step reads and changes.
struct SStepPane {
    bool bResultViewer = true;
    int32_t nKind = 1; ///< result kind
    int32_t nFTC = 0;
    bool bInitialGuess = false; ///< curve resolution from an initial guess
    int32_t idPlot = 0;
    int32_t nPlotType = 0;
    int32_t nPlots = 0;
    /// Vectors 1 to 3 of the first plot (plot 51: vector 3 is vector 1 of the last plot).
    std::array<CVectorSpec, 3> specs;
    /// The bi-plot pairs: pair 1 x, y, pair 2 x, y.
    std::array<CVectorSpec, 4> bi;
    int32_t nNumComp = 0;    ///< the pane's component count
    int32_t nRSNumPC = 0;    ///< the response surface's components
    int32_t nTableComp = -1; ///< the prediction tables' component
    int32_t nSuggested = 0;
    /// The lowest and highest component of the pane's matrix; bRange false when the result has no
    /// such matrix (every step is then disabled).
    bool bRange = true;
    int32_t nLo = 0, nHi = 0;
};

bool IsComponentPlot(int32_t idPlot);
bool AllowsPCStep(int32_t idPlot);
/// Kinds 1 and 4 the highest component, 2 and 3 the lowest, 5 the one back goes to; -1 without a
/// plot or a range; 0 for another kind.
int32_t GetMatrixPC(const SStepPane& p, int32_t nKind);
/// The component the pane shows on the axis the kind moves; -1 without a plot.
int32_t GetCurrentPC(const SStepPane& p, int32_t nKind);
bool CanStepPC(const SStepPane& p, int32_t nKind);
/// One step; false (nothing changed) when CanStepPC is false. Components stay within the range.
bool StepPC(SStepPane& p, int32_t nKind);

/// The process-wide step-key flag: set after each step key, cleared by any key release.
bool IsStepKeyHeld();
void SetStepKeyHeld(bool b);
/// The step kind of a key (arrow keys, keypad multiply), 0 for another key; the key codes are
/// those of the window system, handed over by the caller.
struct SStepKeys {
    int32_t nLeft, nRight, nUp, nDown, nKeypadMultiply;
};
int32_t StepKindOfKey(int32_t nKeyCode, const SStepKeys& keys);

/// The viewer side: the state of a pane of a result viewer.
SStepPane GatherStepPane(CPreViewerDoc& doc, int32_t nSubView);
/// Whether the pane can step (the update rule of the five commands).
bool CanStepPane(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind);
/// Steps the pane and plots it again; false when nothing was done.
bool StepPane(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind);
/// A step command: nothing while a step key is held.
bool OnStepCommand(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind);
/// A step key went down: one step when the pane can make it; the flag is set either way.
bool OnStepKeyDown(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind);
void OnStepKeyUp();
