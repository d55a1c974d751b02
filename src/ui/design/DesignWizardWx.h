#pragma once
// The design wizard in wxWidgets: sheets made for the settings record, and the New Design road
// that hands the finished design to a new editor document.

#include "design/DesignSheet.h"

#include <cstdint>
#include <memory>
#include <string>

class wxWindow;
class CAppCore;
class CVar;

/// A factory of wizard sheets parented to `pParent`; consecutive sheets open where the last one
/// was closed.
DesignSheetFactory MakeDesignSheetFactory(wxWindow* pParent);

/// File > New Design: runs the wizard; on Finish the design goes to a new editor document. The
/// file type code of that design, or 0 when none was made.
int32_t RunNewDesignWizard(wxWindow* pParent, CAppCore& core);

/// File > Duplicate > As Modified Design: runs the wizard on the open design, from its design
/// variables; on Finish the new design, without a file name, goes to a new editor document. The
/// file type code of that design, or 0 when none was made.
int32_t RunModifiedDesignWizard(wxWindow* pParent, CAppCore& core, class CRawDesignData& design);

/// The variable dialogs (6005 and 6036 design variable, 6006 non-design variable); true on OK.
bool RunDesignVarDialog(wxWindow* pParent, class CDesignDlgs& r, CVar& v, bool bAdd, int32_t nTemplate);
