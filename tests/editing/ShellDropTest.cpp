/*
 * Drops data objects held in memory as new tables and checks what opens: a modified document for
 * readable text, nothing for empty or unknown data or a cancelled question. The fixture creates
 * the import handlers before each test, and DropAsNewTable returns the new document or null. The
 * title counter shows whether an attempt used up a number.
 */
#include "EditorFixture.h"
#include "TestHandlers.h"

#include "editing/ShellDrop.h"
#include "grid/GridDragDrop.h"
#include "impexp/Clipboard.h"
#include "impexp/ImpExpHandler.h"

#include <gtest/gtest.h>

namespace test {
namespace {

class ShellDropTest : public EditorFixture {
protected:
    ShellDropTest() { CreateImpExpHandlers(); }
    ~ShellDropTest() override
    {
        // Empties the factory slot that the cancel test fills, so that its lambda does not stay
        // behind for later tests.
        SetHandlerFactory(EHandlerTable::Paste, 0, {});
        DestroyImpExpHandlers();
    }
};

TEST_F(ShellDropTest, ForeignTextBecomesANewModifiedTable)
{
    EXPECT_EQ(core->GetNewDocTitle(1000), "DATA1"); // one number used before the drop
    CMemDataObject text;
    // Tabs part the columns and line ends the rows: 2 variables by 3 samples.
    text.SetData(CF_TEXT, "1\t2\n3\t4\n5\t6\n");
    ASSERT_TRUE(CanDropAsNewTable(text));
    auto* doc = dynamic_cast<CStdEditorDoc*>(DropAsNewTable(*core, text));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "DATA2");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 2);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 3);
    EXPECT_EQ(tmpl.GetDocuments().size(), 1u);
}

TEST_F(ShellDropTest, DataOfNoRowsOrNoReaderOpensNothing)
{
    CMemDataObject empty;
    empty.SetData(CF_TEXT, "");
    CMemDataObject foreign;
    foreign.SetData(RegisterClipboardFormat("image/png"), "\x89PNG");
    for (const CMemDataObject* d : {&empty, &foreign}) {
        EXPECT_EQ(DropAsNewTable(*core, *d), nullptr);
        EXPECT_TRUE(tmpl.GetDocuments().empty());
    }
    EXPECT_FALSE(CanDropAsNewTable(foreign));
    // The cursor: move with Alt alone, copy otherwise.
    EXPECT_EQ(ShellDropEffect(true, false), DROPEFFECT_MOVE);
    EXPECT_EQ(ShellDropEffect(true, true), DROPEFFECT_COPY);
    EXPECT_EQ(ShellDropEffect(false, false), DROPEFFECT_COPY);
}

// A format's question before the drop: a cancel there creates no table and tries no other format
// (no title is taken); answered, the drop goes on to the format that reads the data.
TEST_F(ShellDropTest, ACancelInTheFormatsQuestionOpensNoTable)
{
    struct Case {
        bool bGo;
        bool bOpened;
        int nImports;
    };
    for (const Case c : {Case{false, false, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE(c.bGo);
        const bool bGo = c.bGo;
        SetHandlerFactory(EHandlerTable::Paste, 0, [bGo] {
            return std::make_unique<DropAskingHandler>(CSize{2, 2}, bGo);
        });
        // Created again so that the factory just set is used.
        CreateImpExpHandlers();
        DropAskingHandler::Reset();
        CMemDataObject data;
        // Two formats are offered. When the question is answered, the first is tried once without
        // giving a table and the text is read next; after a cancel neither is imported.
        data.SetData(FailingHandler::Format(), "x");
        data.SetData(CF_TEXT, "1\t2\n3\t4\n");
        CCoreDoc* doc = DropAsNewTable(*core, data);
        EXPECT_EQ(doc != nullptr, c.bOpened);
        EXPECT_EQ(DropAskingHandler::positions, std::vector<int64_t>{0});
        EXPECT_EQ(FailingHandler::calls, c.nImports);
        EXPECT_EQ(tmpl.GetDocuments().size(), c.bOpened ? 1u : 0u);
        if (!c.bOpened) {
            // Asking for a title takes a number itself, so it is done only after the drop.
            EXPECT_EQ(core->GetNewDocTitle(1000), "DATA1") << "no title taken";
        }
    }
}

} // namespace
} // namespace test
