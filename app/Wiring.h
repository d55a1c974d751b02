#pragma once
// What the program installs before its shell starts: the engine's SVD routine, the program's
// classes, the dialogs and choosers of the editor, the set-up sheets and the viewer, the import
// and export handlers and the factory of the wxWidgets user hooks. The program's main and the
// main-road test install the same.

/// Installs everything the shell needs besides itself (call once, before the shell starts).
void InstallProgramServices();
/// Ends what InstallProgramServices began that must end before the process does.
void RemoveProgramServices();
