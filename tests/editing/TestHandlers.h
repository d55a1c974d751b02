#pragma once
// Paste handlers of a private format for the paste and drop tests: one that sizes its data and
// fails to import it, and one that also answers the question a format may ask before a drop.

#include "impexp/Clipboard.h"
#include "impexp/ImpExpHandler.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace test {

/// A handler of a private format that reports a size and fails (or throws) when importing.
class FailingHandler : public CPlaceholderHandler {
public:
    explicit FailingHandler(CSize size, bool bThrow = false)
        : CPlaceholderHandler("CFailingHandler", "Failing", ""), m_size(size), m_bThrow(bThrow)
    {}
    static CLIPFORMAT Format() { return RegisterClipboardFormat("Failing Test Format"); }
    bool CanPaste(const COleDataObject* p, CLIPFORMAT* pf) override
    {
        if (pf)
            *pf = Format();
        return p && p->IsDataAvailable(Format());
    }
    bool GetClipboardSize(plat::CFile*, CSize* p) override
    {
        *p = m_size;
        return true;
    }
    int32_t GetClipboardOrientation(plat::CFile*) override { return 0; }
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override
    {
        ++calls;
        if (m_bThrow)
            throw plat::CFileException(plat::CFileException::genericException, 0);
        return IMPEXP_GENERAL;
    }
    static inline int calls = 0;

private:
    CSize m_size;
    bool m_bThrow;
};

/// A FailingHandler whose question before a drop is answered with `bGo`; it keeps where the file
/// stood at each question and runs `onAsk` there (to see what came before it).
class DropAskingHandler : public FailingHandler {
public:
    DropAskingHandler(CSize size, bool bGo) : FailingHandler(size), m_bGo(bGo) {}
    bool PrepareDrop(plat::CFile* pFile, CSize*) override
    {
        positions.push_back(pFile ? int64_t(pFile->GetPosition()) : -1);
        if (onAsk)
            onAsk();
        return m_bGo;
    }
    /// Starts a test's count.
    static void Reset()
    {
        positions.clear();
        onAsk = {};
        calls = 0;
    }
    static inline std::vector<int64_t> positions;
    static inline std::function<void()> onAsk;

private:
    bool m_bGo;
};

} // namespace test
