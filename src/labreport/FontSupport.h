#pragma once
// The font cache of one lab report: each font (face, point size) is made once per canvas,
// measured once with a sample text, kept selected, and the canvas gets its own font back when
// the cache lets go.

#include "labreport/LabCanvas.h"

#include <array>
#include <cstdint>
#include <string>

class CFontSupport {
public:
    struct SEntry {
        int32_t nIndex = 0;
        std::string sFace;
        int32_t nPointSize = 0;
        int32_t nTextHeight = 0;
        int32_t nCharWidth = 0;
        int32_t nFont = -1;
    };
    static constexpr int32_t kMaxFonts = 10;
    static constexpr const char* kSample = "This is just a test string used to calculate ratio";

    CFontSupport() = default;
    ~CFontSupport() { Reset(); }
    CFontSupport(const CFontSupport&) = delete;
    CFontSupport& operator=(const CFontSupport&) = delete;

    void SetDC(ILabCanvas* pDC);
    ILabCanvas* GetDC() const { return m_pDC; }
    bool SelectFont(const std::string& sFace, int32_t nPointSize);
    const SEntry* GetFont(const std::string& sFace, int32_t nPointSize);
    const SEntry* CreateNewFont(const std::string& sFace, int32_t nPointSize);
    int32_t GetCurCharWidth() const { return m_Entries[size_t(m_nCurIndex)].nCharWidth; }
    int32_t GetCurTextHeight() const { return m_Entries[size_t(m_nCurIndex)].nTextHeight; }
    int32_t GetNumFonts() const { return m_nNextIndex; }
    void Reset();

private:
    std::array<SEntry, kMaxFonts> m_Entries{};
    int32_t m_nCurIndex = 0;
    int32_t m_nNextIndex = 0;
    ILabCanvas* m_pDC = nullptr;
    std::string m_sCurFace;
    int32_t m_nCurPointSize = 0;
    bool m_bHasSaved = false;
    int32_t m_nSavedFont = -1;
};
