#pragma once
// The properties record of a data table in the editor and its way back into the document: the
// record's edit permissions follow the document's allowed modification kinds (notes 0x2000, log
// 0x4000, instrument parameters 0x0100), and applying it replaces each changed part of the table.

#include "appcore/FileProps.h"

#include <memory>

class CStdEditorDoc;

/// Applies a record's changed parts to the table of a document.
class CEditorFilePropsTarget : public IFilePropsTarget {
public:
    explicit CEditorFilePropsTarget(CStdEditorDoc& doc) : m_doc(doc) {}
    /// Notes (0x2000), the log (0x4000; the undo history is deleted), the instrument parameters
    /// (0x0100) and the mixture sum (no modification kind), each only when changed.
    void UpdateFileProps(CFileProps& props) override;

private:
    CStdEditorDoc& m_doc;
};

/// The record of the document's table with its summary lines ("Data Version:", the layout and
/// sizes, the lock state); null when the document has no table. `target` receives the changes.
std::unique_ptr<CFileProps> CreateFileProps(CStdEditorDoc& doc, CEditorFilePropsTarget& target);
