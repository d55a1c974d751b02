#include "ui/controls/ClampedStatusBar.h"

#include <gtk/gtk.h>

void LayOutPendingSizes(wxWindow& w)
{
    wxWindow* top = wxGetTopLevelParent(&w);
    if (top && top->GetHandle() && top->IsShown() && GTK_IS_CONTAINER(top->GetHandle()))
        gtk_container_check_resize(GTK_CONTAINER(top->GetHandle()));
}
