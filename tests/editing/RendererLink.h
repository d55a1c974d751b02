#pragma once
// The grid renderer a test view hands to the document: no selection, scrolled to the top left,
// the cursor and the selection saving of a renderer of the test's own.

#include "editing/EditorView.h"
#include "grid/GridRenderer.h"
#include "sets/Set.h"

namespace test {

class RendererLink : public IGridRenderer {
public:
    explicit RendererLink(CGridRenderer& rr) : m_r(rr) {}
    CSet GetSelectedCols() const override { return CSet(); }
    CSet GetSelectedRows() const override { return CSet(); }
    void SaveSelection() override { m_r.SaveSelection(); }
    SGridPoint GetScrollPos() const override { return {1, 1}; }
    SGridPoint GetCursorPos() const override { return {m_r.GetCursorPos().x, m_r.GetCursorPos().y}; }
    CGridRenderer* GetCoreRenderer() override { return &m_r; }

private:
    CGridRenderer& m_r;
};

} // namespace test
