#pragma once
// The import target over a data-table document: cells are addressed in the grid's screen order
// (through the current view's renderer, or a renderer of its own when the document has no view),
// and a document without a table gets one of the source's size (two-way, or three-way after the
// "Import 3-D" question when the caller asks for it).

#include "impexp/DataCntrImpInterface.h"

#include <memory>

class CStdEditorDoc;
class CGridRenderer;

class CEditorImpInterface : public CDataCntrImpInterface {
public:
    /// Checks "CEditorImpInterface::CEditorImpInterface-1" (document given).
    CEditorImpInterface(int32_t nImportMode, CStdEditorDoc* ApTgtDoc, const CSize* pStart,
                        int32_t nCompareMode);
    ~CEditorImpInterface() override;

    bool CanImport(const CCellRange& data, const CCellRange& varNames, const CCellRange& samNames) override;
    void InitImport() override;
    void ExitImport() override;

    float* GetTgtCellValuePtr(CVarProps* pTgtVarProps, int32_t nRow) override;
    CVarProps* GetTgtColInfo(int32_t nCol) override;
    CSamProps* GetTgtRowInfo(int32_t nRow) override;
    CName* GetTgtColName(int32_t nCol) override;
    CName* GetTgtRowName(int32_t nRow) override;
    CSet* GetTgtVarSet(const std::string& sName) override;
    CSet* GetTgtSamSet(const std::string& sName) override;
    CSetList& GetTgtVarSets() override;
    CSetList& GetTgtSamSets() override;
    CInstrumentInfo& GetTgtInstrumentInfo() override;
    bool TgtIsDesign() override;
    bool TgtCanCreateCatVars() override;

    CGridRenderer* GetTgtGridRenderer() const { return m_pTgtGridRenderer; }

private:
    CStdEditorDoc* m_pTgtDoc;
    CGridRenderer* m_pTgtGridRenderer = nullptr;
    std::unique_ptr<CGridRenderer> m_pOwnRenderer;
};
