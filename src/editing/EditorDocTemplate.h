#pragma once
// The template of the data-table documents: its documents are standard editor documents.

#include "appcore/DocTemplate.h"

class CStdEditorDocTemplate : public CKestMultiDocTemplate {
public:
    explicit CStdEditorDocTemplate(std::string sDocString = "Data Table")
        : CKestMultiDocTemplate(std::move(sDocString))
    {}

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override;
};
