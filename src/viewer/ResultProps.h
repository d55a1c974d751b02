#pragma once
// What a result viewer hands its properties sheet: what the sheet shows and may edit (the notes,
// the automatic pretreatment of the log, the model's components) and which of them the user
// changed. The sheet fills the change flags; the viewer takes the changes back into its result.

#include "datatable/DataEventLog.h"
#include "sets/Set.h"
#include "store/FIB.h"

#include <cstdint>
#include <string>

class CResData;

struct SResultProps {
    /// The result the record was made from (the sheet's General page reads it; not owned).
    CResData* pResult = nullptr;
    /// The document's title, the name on the General page.
    std::string sName;
    /// Edit permissions of the notes, the automatic pretreatment and the model settings.
    bool bEditNotes = false;
    bool bEditPretreatment = false;
    bool bEditModel = false;
    /// The lines the sheet shows under the file information ("Number of Samples:\t\t\t16", ...).
    CStringList infoLines;
    /// The document's path, the title of the sheet.
    std::string sPathName;
    bool bReadOnly = false;

    bool bNotesChanged = false;
    CStringList notes;

    bool bPretreatmentChanged = false;
    CDataEventLog log;
    /// The log transformations chosen for automatic pretreatment.
    CSet autoPretreatment;
    int32_t nNumInputVars = 0;

    bool bPCsChanged = false;
    int32_t nNumPCsUsed = 0;
};
