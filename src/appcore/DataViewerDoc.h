#pragma once
// What the application core asks of the documents it opens on another document's data: a data
// viewer plotting part of an editor document's table, an interaction editor showing the data of a
// result viewer, and that result viewer itself. Those documents live in libraries the core does
// not see.

#include <cstdint>
#include <string>

class CCoreDoc;
class CDocLinkHandler;
class CRaw3DData;
class CRawData;
class CResData;
class CSet;

class IDataViewerDoc {
public:
    virtual ~IDataViewerDoc() = default;
    /// Links the viewer to the editor document `pMotherDoc`, keeps its two scopes there as new
    /// hidden sets (the selection's members in one of the selection's kind, the scope's in one of
    /// the other kind) and takes the table, both sets and the plot type. False, with nothing
    /// linked or kept, when the mother is no editor document or the sets do not suit the type.
    virtual bool AttachToMother(CCoreDoc* pMotherDoc, CRawData* pRawData, const CSet& rSelection,
                                const CSet& rScope, int32_t nPlotType) = 0;
    /// The same for plane `nPlaneNo` (from 1) of a three-way table (matrix plots only).
    virtual bool AttachToMother3D(CCoreDoc* pMotherDoc, CRaw3DData* pRawData, int32_t nPlaneNo,
                                  int32_t nPlotType) = 0;
};

/// A result viewer as the documents opened on its result see it.
class IResultViewerDoc {
public:
    virtual ~IResultViewerDoc() = default;
    virtual CDocLinkHandler* GetViewerLinkHandler() = 0;
    /// The result shown (null before it has one).
    virtual CResData* GetViewerResult() = 0;
};

class IInteractionDoc {
public:
    virtual ~IInteractionDoc() = default;
    /// Links the document to the result viewer `pMotherDoc` and builds its grid from the result's
    /// data. False, with nothing linked, when the mother is no result viewer with a result.
    virtual bool AttachToViewer(CCoreDoc* pMotherDoc) = 0;
    /// Lets every view show the table.
    virtual void RefreshViews() = 0;
};

/// "%s - %s": the mother's title and the display name of the plot type.
std::string DataViewerTitle(const std::string& sMotherTitle, int32_t nPlotType);
/// "%s - Raw Data" with the result viewer's title.
std::string InteractionTitle(const std::string& sMotherTitle);
