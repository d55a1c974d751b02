#pragma once
// When the Insert, Append and Delete commands of the editor are available: a pure function of a
// small state read from the document.

#include <cstdint>

class CStdEditorDoc;

enum EEditorStructCommand : int32_t {
    ID_EDIT_INSERT_SAMPLE = 39008,
    ID_EDIT_INSERT_VARIABLE = 39009,
    ID_EDIT_APPEND_SAMPLES = 39002,
    ID_EDIT_APPEND_VARIABLES = 39003,
    ID_EDIT_DELETE = 39004,
};

struct SEditorStructState {
    bool bView = false;
    bool bUnlocked = true;
    bool bDesign = false;
    bool bMayChangeStructure = true;
    int32_t nCols = 0, nRows = 0;                 ///< the renderer's columns and rows
    int32_t nSelectedCols = 0, nSelectedRows = 0; ///< selected vectors
};

SEditorStructState EditorStructState(CStdEditorDoc& doc);
/// Whether one of the five commands is enabled (other ids: false).
bool IsEditorStructCommandEnabled(int32_t nId, const SEditorStructState& s);
bool IsEditorStructCommand(int32_t nId);
