#pragma once
// Documents and document templates as the core sees them. A template creates a document, then
// (separately) its frame and opens a file into it; the shell's templates supply the windows, the
// headless ones in tests none.

#include "store/FIB.h"
#include "store/KeptWork.h"

#include <memory>
#include <string>
#include <vector>

class CKestMultiDocTemplate;

/// An open document: its title, its file, the file type code and the object it shows.
class CCoreDoc {
public:
    virtual ~CCoreDoc();

    const std::string& GetTitle() const { return m_sTitle; }
    void SetTitle(const std::string& s) { m_sTitle = s; }
    /// The title the document's tab shows, which tells it apart from an earlier document of the same
    /// title ("wine (2)"): what the window last gave for the present title, else the title.
    const std::string& GetShownTitle() const
    {
        return !m_sShownTitle.empty() && m_sShownFor == m_sTitle ? m_sShownTitle : m_sTitle;
    }
    /// The window tells the title its tab shows for the present title.
    void SetShownTitle(const std::string& s)
    {
        m_sShownTitle = s;
        m_sShownFor = m_sTitle;
    }
    const std::string& GetPathName() const { return m_sPathName; }
    void SetPathName(const std::string& s) { m_sPathName = s; }
    int GetFileTypeCode() const { return m_nFileTypeCode; }
    void SetFileTypeCode(int n) { m_nFileTypeCode = n; }
    CKestMultiDocTemplate* GetDocTemplate() const { return m_pTemplate; }

    /// The object the document shows (a data table or a result), owned; may be null.
    CFIB* GetObject() const { return m_pObject.get(); }
    void SetObject(std::unique_ptr<CFIB> p) { m_pObject = std::move(p); }
    /// Hands the object over to the caller.
    std::unique_ptr<CFIB> TakeObject() { return std::move(m_pObject); }
    /// The name of the data table the object was computed from (results), when known.
    std::string m_sSourceTable;

    /// Reads the file into the document; false (after the document told the user) when it cannot.
    /// The base reads the file type code and keeps the path.
    virtual bool OnOpenDocument(const std::string& sPath);
    /// Initialises an empty new document; the base accepts.
    virtual bool OnNewDocument() { return true; }
    /// May the document close (asks to save a modified one)? The base says yes.
    virtual bool SaveModified() { return true; }
    /// Before a close that cannot be refused (the end of the session): keeps what the document
    /// holds unsaved without a question or a file dialog, never in place of a file, and says what
    /// it did; afterwards SaveModified asks nothing. Work that goes into a new file goes into
    /// `sFolder` when one is given (a place of the user's, after the document's own choice could
    /// not take it: SKeptWork::sFolderTried), else where the document chooses. A document whose
    /// work could not be kept stays modified. The base has nothing to keep.
    virtual SKeptWork KeepForForcedClose(const std::string& sFolder)
    {
        (void)sFolder;
        return {};
    }
    /// What a close does before the document goes (links, companion files); nothing here.
    virtual void PrepareClose() {}
    /// Closes the document: its frame goes and its template deletes it.
    virtual void OnCloseDocument();
    /// Called after the title changed outside the template (the frame shows the new one).
    virtual void OnTitleChanged() {}

private:
    friend class CKestMultiDocTemplate;
    std::string m_sTitle;
    std::string m_sShownTitle;
    std::string m_sShownFor; ///< the title m_sShownTitle was given for
    std::string m_sPathName;
    int m_nFileTypeCode = 0;
    std::unique_ptr<CFIB> m_pObject;
    CKestMultiDocTemplate* m_pTemplate = nullptr;
};

/// A template of one kind of document with a pending title for the next new document.
class CKestMultiDocTemplate {
public:
    explicit CKestMultiDocTemplate(std::string sDocString);
    virtual ~CKestMultiDocTemplate();

    /// The default title ("Data Table", "Predefined Plot", ...).
    const std::string& GetDocString() const { return m_sDocString; }

    /// A new empty document of this template without a frame; null (after "Failed to create
    /// empty document.") when none can be made. Clears the pending title.
    CCoreDoc* CreateDocument();
    /// Creates the frame, opens `sPath` (empty: a new document under the pending title) and shows
    /// the frame; null (document and frame gone, title cleared) on failure.
    CCoreDoc* OpenDocumentFile(CCoreDoc* pDoc, const std::string& sPath, const std::string* pPlacement,
                               bool bMakeVisible);
    void SetNewDocTitle(const std::string& s) { m_sNewDocTitle = s; }
    const std::string& GetNewDocTitle() const { return m_sNewDocTitle; }

    /// Closes and deletes a document (its frame is gone or going).
    void CloseDocument(CCoreDoc* pDoc);
    /// Destroys the document's frame, then closes and deletes the document.
    void CloseDocumentAndFrame(CCoreDoc* pDoc);
    const std::vector<std::unique_ptr<CCoreDoc>>& GetDocuments() const { return m_docs; }

protected:
    /// A new document object of the template's class.
    virtual std::unique_ptr<CCoreDoc> NewDocument();
    /// Creates (and with bMakeVisible shows) the document's frame; false when it cannot.
    virtual bool CreateFrame(CCoreDoc& /*doc*/, const std::string* /*pPlacement*/, bool /*bMakeVisible*/)
    {
        return true;
    }
    /// Destroys the document's frame, if any.
    virtual void DestroyFrame(CCoreDoc& /*doc*/) {}
    /// Called when a document got its path (the recent-file list hears of it).
    virtual void OnPathSet(const std::string& sPath);

private:
    std::string m_sDocString;
    std::string m_sNewDocTitle;
    int m_nUntitledCount = 0;
    std::vector<std::unique_ptr<CCoreDoc>> m_docs;
};
