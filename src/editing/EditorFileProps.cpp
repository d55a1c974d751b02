/*
 * Builds the properties record of a document's table and writes edited parts back. The same three
 * modification kinds work in both directions: they decide what the record lets the user edit, and
 * they are raised on the document for the parts that came back changed. Without a table there is
 * no record, and nothing is applied.
 */
#include "editing/EditorFileProps.h"

#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"

#include <string>

namespace {
constexpr uint32_t kNotesBits = 0x2000, kLogBits = 0x4000, kInstrBits = 0x0100;
}

std::unique_ptr<CFileProps> CreateFileProps(CStdEditorDoc& doc, CEditorFilePropsTarget& target)
{
    CRawData* t = doc.GetRawData();
    if (!t)
        return nullptr;
    // The record is given the target's address, so the target has to live as long as changes can
    // be applied.
    auto props = std::make_unique<CFileProps>(&target, t, doc.IsReadOnly(), doc.GetTitle());
    const CGridData* g = doc.GetGridData();
    // A document without grid data gets a record with all three permissions off.
    props->m_bCanEditNotes = g && g->CanModify(kNotesBits);
    props->m_bCanEditLog = g && g->CanModify(kLogBits);
    props->m_bCanEditInstrParams = g && g->CanModify(kInstrBits);
    auto& lines = props->m_SummaryLines;
    lines.push_back("Data Version:\t" + std::to_string(t->GetDataVersion()));
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(t)) {
        // The layout tells which side is split in two. With 10 samples, 4 primary and 3 secondary
        // variables, OV² lists 10, 4 and 3; in O²V the samples are split and the primary variable
        // count stands for all variables.
        if (t3->IsOV2DataLayout()) {
            lines.push_back("Data Layout:\t\t\tOV\u00b2");
            lines.push_back("Number of Samples:\t\t\t" + std::to_string(t3->GetNumPriSams()));
            lines.push_back("Number of Primary Variables:\t\t" + std::to_string(t3->GetNumPriVars()));
            lines.push_back("Number of Secondary Variables:\t" + std::to_string(t3->GetNumSecVars()));
        } else {
            lines.push_back("Data Layout:\t\t\tO\u00b2V");
            lines.push_back("Number of Primary Samples:\t\t" + std::to_string(t3->GetNumPriSams()));
            lines.push_back("Number of Secondary Samples:\t" + std::to_string(t3->GetNumSecSams()));
            lines.push_back("Number of Variables:\t\t" + std::to_string(t3->GetNumPriVars()));
        }
    } else {
        lines.push_back("Number of Samples:\t\t" + std::to_string(t->GetNumSam()));
        lines.push_back("Number of Variables:\t" + std::to_string(t->GetNumVar()));
    }
    lines.push_back(doc.IsUnlocked() ? "This file is currently unlocked." : "This file is currently locked.");
    return props;
}

void CEditorFilePropsTarget::UpdateFileProps(CFileProps& props)
{
    CRawData* t = m_doc.GetRawData();
    if (!t)
        return;
    if (props.m_bNotesChanged) {
        t->GetNotes() = props.m_Notes;
        m_doc.SetModified(kNotesBits);
    }
    if (props.m_bLogChanged) {
        CDataEventLog& log = t->GetEventLog();
        // Emptied before refilling, or the old entries would appear twice. Duplicates are added
        // because the record keeps its own events.
        log.RemoveAll();
        for (const auto& e : props.m_Log.GetEvents())
            log.AddEvent(e->Duplicate());
        m_doc.SetModified(kLogBits);
        m_doc.DeleteUndoHistory();
    }
    if (props.m_bInstrParamsChanged) {
        t->GetInstrumentInfo() = props.m_InstrumentInfo;
        m_doc.SetModified(kInstrBits);
    }
    if (props.m_bMixSumChanged)
        t->SetMixSum(props.m_fMixSum, true);
}
