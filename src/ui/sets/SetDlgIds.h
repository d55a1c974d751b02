#pragma once
// Window ids of the set dialogs' controls: the control ids of the models less 30000, since window
// ids stay below 32767.

inline constexpr int kSetDlgIdShift = 30000;

/// The window id of a model's control id.
constexpr int WinId(int nCtrlId)
{
    return nCtrlId > kSetDlgIdShift ? nCtrlId - kSetDlgIdShift : nCtrlId;
}
