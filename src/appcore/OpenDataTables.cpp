/*
 * Lists the two-way data tables that are open and opens further ones by path. An installed source
 * replaces the walk over the editor documents entirely; without one, EntryOf picks the documents
 * that qualify. OpenDataTableFile searches that same list first, so its answer matches the listed
 * entry.
 */
#include "appcore/OpenDataTables.h"

#include "appcore/AppCore.h"
#include "appcore/DocTemplate.h"
#include "datatable/RawData.h"

#include <algorithm>
#include <cctype>

namespace {

OpenDataTablesSource& Source()
{
    static OpenDataTablesSource s;
    return s;
}

bool HasDataExtension(const std::string& sPath)
{
    if (sPath.size() < 4)
        return false;
    std::string ext = sPath.substr(sPath.size() - 4);
    // Upper-casing the copy lets ".00d" pass as well.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return ext == ".00D";
}

bool EntryOf(CCoreDoc& doc, SOpenDataTable& out)
{
    auto* pTable = dynamic_cast<CRawData*>(doc.GetObject());
    if (!pTable || pTable->Is3DDataSet() || !HasDataExtension(doc.GetPathName()))
        return false;
    out = {doc.GetTitle(), doc.GetPathName(), pTable, &doc};
    return true;
}

} // namespace

void SetOpenDataTablesSource(OpenDataTablesSource source)
{
    Source() = std::move(source);
}

std::vector<SOpenDataTable> ListOpenDataTables()
{
    if (Source())
        return Source()();
    std::vector<SOpenDataTable> out;
    if (!pAppCore)
        return out;
    if (CKestMultiDocTemplate* t = pAppCore->GetStdEditorDocTemplate())
        for (const auto& doc : t->GetDocuments()) {
            SOpenDataTable e;
            if (doc && EntryOf(*doc, e))
                out.push_back(e);
        }
    return out;
}

bool OpenDataTableFile(const std::string& sPath, SOpenDataTable& out)
{
    if (!pAppCore)
        return false;
    // Tried before opening, so that a file already shown does not get a second document.
    CCoreDoc* pDoc = pAppCore->ActivateOpenDocument(sPath);
    if (!pDoc)
        pDoc = pAppCore->OpenDocument(sPath);
    if (!pDoc)
        return false;
    for (const SOpenDataTable& e : ListOpenDataTables())
        if (e.pDoc == pDoc) {
            out = e;
            return true;
        }
    // Reached when the list lacks the document, for example under an installed source; the
    // document is then judged directly.
    return EntryOf(*pDoc, out);
}
