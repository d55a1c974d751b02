#pragma once
// The template of the data-table documents: its documents are standard editor documents.

#include "appcore/DocTemplate.h"

#include <cstdint>
#include <string>

/// Lets the application's File > Import bring files into new data-table documents.
void RegisterEditorImport();
/// The import of the command line's -cmd switch: the file as delimited text (every row begins
/// with its sample name when `bRow`, the first row holds the variable names when `bCol`) into a
/// new data-table document, without a dialog; a failure is told. 1 when imported, else 2.
int32_t DoFileImportCmdLine(const std::string& sPath, bool bRow, bool bCol);

class CStdEditorDocTemplate : public CKestMultiDocTemplate {
public:
    explicit CStdEditorDocTemplate(std::string sDocString = "Data Table")
        : CKestMultiDocTemplate(std::move(sDocString))
    {
        RegisterEditorImport();
    }

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
};
