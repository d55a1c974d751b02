// The database prompt: values quoted so that typed text stays a value, the connection built from a
// data source or taken as typed, and the refusals of both dialogs.

#include "impexpdlg/DatabaseDlgs.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// Runs both prompt models without windows, checking the string each would pass on and the text of
// each refusal. The first test checks the quoting on its own, and the second meets it again inside
// a built connection. ScriptedHooks records the message boxes, so the expected box counts depend
// on the order of the Ok calls.
TEST(DatabaseDlgs, ValuesAreQuotedWhereTheyCouldEndTheAttribute)
{
    // A closing brace inside a quoted value is doubled, since a single one would end the quoting:
    // "p}w" becomes "{p}}w}". An empty value stays empty and gets no braces.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"anna", "anna"},  {"a;DRIVER=x", "{a;DRIVER=x}"},
                 {"p}w", "{p}}w}"}, {" pad", "{ pad}"},
                 {"x=y", "{x=y}"},  {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(OdbcValue(c.in), c.out) << c.in;
}

TEST(DatabaseDlgs, TheConnectionComesFromADataSourceOrTheTypedText)
{
    test::ScriptedHooks hooks;
    CDBConnectDlg d({"Lab", "Plant"});
    EXPECT_FALSE(d.IsUseText());
    EXPECT_EQ(d.GetDataSource(), 0);
    EXPECT_TRUE(d.IsEnabled(CDBConnectDlg::kUser));
    EXPECT_FALSE(d.IsEnabled(CDBConnectDlg::kText));
    d.SetDataSource(1);
    d.SetUser("anna");
    d.SetPassword("se;cret");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.GetConnection(), "DSN=Plant;UID=anna;PWD={se;cret};");
    // Index -1 means no entry is chosen, which Ok refuses while moving the focus to the list.
    d.SetDataSource(-1);
    EXPECT_FALSE(d.Ok());
    EXPECT_EQ(d.GetFocusField(), CDBConnectDlg::kDataSource);
    // Exactly one box also shows that the accepted Ok above raised none.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Please choose a data source.");

    d.SetUseText(true);
    EXPECT_TRUE(d.IsEnabled(CDBConnectDlg::kText));
    EXPECT_FALSE(d.IsEnabled(CDBConnectDlg::kPassword));
    d.SetConnectionText("  ");
    EXPECT_FALSE(d.Ok());
    EXPECT_EQ(d.GetFocusField(), CDBConnectDlg::kText);
    EXPECT_EQ(hooks.boxes.back().text, "Please enter a connection text.");
    // Typed text comes back unchanged, without quoting or a closing semicolon.
    d.SetConnectionText("Driver=SQLite3;Database=db.sqlite");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.GetConnection(), "Driver=SQLite3;Database=db.sqlite");

    // Without data sources the dialog starts on the text.
    EXPECT_TRUE(CDBConnectDlg({}).IsUseText());
}

TEST(DatabaseDlgs, TheQueryOpensOnTheLastAndRefusesAnEmptyText)
{
    test::ScriptedHooks hooks;
    CDBQueryDlg q("select * from samples");
    EXPECT_EQ(q.GetQuery(), "select * from samples");
    q.SetQuery(" \n");
    EXPECT_FALSE(q.Ok());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Please enter a query.");
    q.SetQuery("select 1");
    EXPECT_TRUE(q.Ok());
}

} // namespace
