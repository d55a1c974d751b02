#pragma once
// Typed notices that the application core sends to every window that listens for them, in the
// order the listeners were added, on the user-interface thread.

#include <cstdint>
#include <functional>

enum class ECoreNotice : int32_t {
    /// A result viewer saved its result under a new path (the document is the viewer).
    ResultSavedAs = 2225,
};

struct SCoreNotice {
    ECoreNotice eKind;
    const void* pDocument = nullptr;
};

using CoreNoticeListener = std::function<void(const SCoreNotice&)>;

/// Adds a listener; the number it returns removes it again.
int32_t AddCoreNoticeListener(CoreNoticeListener f);
void RemoveCoreNoticeListener(int32_t nId);
/// Tells every listener at once.
void PostCoreNotice(const SCoreNotice& notice);
