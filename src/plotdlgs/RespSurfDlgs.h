#pragma once
// The response-surface plot dialogs without windows, one file each: the mixture-sum functions
// (`RSurfMixture.h`), the "Configure" dialog (`RSurfConfigDlg.h`), "Response Surface" with its two
// tabs (`RSurfaceDlg.h`) and "Response Surface Overview" (`RSurfOverviewDlg.h`).

#include "plotdlgs/RSurfConfigDlg.h"
#include "plotdlgs/RSurfMixture.h"
#include "plotdlgs/RSurfOverviewDlg.h"
#include "plotdlgs/RSurfaceDlg.h"
