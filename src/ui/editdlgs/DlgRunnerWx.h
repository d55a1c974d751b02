#pragma once
// The runner that shows an editor dialog's window modally over its model.

#include "ui/editdlgs/EditDlgWx.h"

#include <wx/defs.h>

/// Installs Window (made over the model, then args) as the runner of Model, modal to
/// EditDlgParent: true when the window ended with OK.
template <class Model, class Window, class... Args>
void InstallDlgRunner(Args... args)
{
    SetEditDlgRunner<Model>([args...](Model& m) {
        Window w(EditDlgParent(m), m, args...);
        return w.ShowModal() == wxID_OK;
    });
}
