#pragma once
// The template of the data-table documents: its documents are standard editor documents.

#include "appcore/DocTemplate.h"

/// Lets the application's File > Import bring files into new data-table documents.
void RegisterEditorImport();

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
