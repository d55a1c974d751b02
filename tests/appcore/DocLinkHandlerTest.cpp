/*
 * Checks how linked document handlers pass notices along a mother and dependent tree and how those
 * links are undone. A fixture pairs four recording handlers with four titled documents, and each
 * test wires the links it needs. Results are read from the recorded notices, the documents' titles
 * and the link lists on both ends.
 */
#include "appcore/DocLinkHandler.h"

#include "appcore/DocTemplate.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

/// A handler that records the notifications it receives.
class Recorder : public CDocLinkHandler {
public:
    std::vector<std::string> got;
    int detached = 0;
    void NOTIFY_NewSelection(CDocLinkHandler* pSender, const CSet& s) override
    {
        // Recording comes first, then the base call does the forwarding; without that call the
        // notice would stop at this handler.
        got.push_back("sel");
        CDocLinkHandler::NOTIFY_NewSelection(pSender, s);
    }
    void NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& t) override
    {
        got.push_back("title " + t);
        CDocLinkHandler::NOTIFY_NewTitle(pSender, t);
    }
    void OnMotherDetached() override { ++detached; }
};

class DocLinkHandlerTest : public testing::Test {
protected:
    DocLinkHandlerTest()
    {
        for (int i = 0; i < 4; ++i) {
            docs[i].SetTitle("D" + std::to_string(i));
            h[i].Initialize(i + 1, &docs[i]);
        }
    }
    ScriptedHooks hooks;
    // Declared before the handlers, so the documents are destroyed after the handlers that hold
    // pointers to them.
    CCoreDoc docs[4];
    Recorder h[4];
};

TEST_F(DocLinkHandlerTest, SelectionTravelsUpAndAcrossButNotBack)
{
    // 0 is the mother of 1 and 2; 2 is the mother of 3.
    h[1].ConnectMother(&h[0]);
    h[2].ConnectMother(&h[0]);
    h[3].ConnectMother(&h[2]);
    // The path is h[1] up to h[0], across to h[2] and down to h[3]; a count of 1 each shows that
    // nobody hears it twice.
    h[1].NOTIFY_NewSelection(&h[1], CSet("1-3"));
    EXPECT_EQ(h[1].got.size(), 1u); // its own call only
    EXPECT_EQ(h[0].got.size(), 1u);
    EXPECT_EQ(h[2].got.size(), 1u);
    EXPECT_EQ(h[3].got.size(), 1u);
    for (auto& x : h)
        EXPECT_FALSE(x.IsBusy());

    for (auto& x : h)
        x.got.clear();
    h[2].NOTIFY_NewTitle(&h[2], "T");
    EXPECT_TRUE(h[0].got.empty()); // titles go down only
    EXPECT_EQ(h[3].got, std::vector<std::string>{"title T"});
}

TEST_F(DocLinkHandlerTest, DetachingMarksTheDependentsTitles)
{
    h[1].ConnectMother(&h[0]);
    h[2].ConnectMother(&h[0]);
    h[0].DetachAll(false);
    EXPECT_EQ(docs[1].GetTitle(), "D1 (Detached)");
    EXPECT_EQ(docs[2].GetTitle(), "D2 (Detached)");
    EXPECT_EQ(h[1].detached, 1);
    EXPECT_EQ(h[1].GetMother(), nullptr);
    EXPECT_TRUE(h[0].GetDependencies().empty());
}

TEST_F(DocLinkHandlerTest, RemovingAStrangerIsReportedAndChangesNothing)
{
    // The failed removal reports an internal error, and the test has to run on past it to check
    // the list.
    hooks.SetContinueOnInternalError(true);
    h[1].ConnectMother(&h[0]);
    h[0].RemoveDependency(&h[2]);
    EXPECT_NE(hooks.LastInternalError().find("CDocLinkHandler::RemoveDependency-2"), std::string::npos);
    EXPECT_EQ(h[0].GetDependencies().size(), 1u);
}

TEST_F(DocLinkHandlerTest, DetachAllEndsWhenADependentDoesNotPointBack)
{
    // Listed as a dependent without having the mother: detaching still ends.
    h[0].AddDependency(&h[1]);
    h[0].AddDependency(&h[2]);
    // h[0] now lists h[1], which has no mother, and h[2], whose mother is h[3]; the detach must
    // empty the list yet leave the link between h[2] and h[3] alone.
    h[2].ConnectMother(&h[3]);
    h[0].DetachAll(false);
    EXPECT_TRUE(h[0].GetDependencies().empty());
    EXPECT_EQ(h[2].GetMother(), &h[3]);
    EXPECT_EQ(h[3].GetDependencies().size(), 1u);
}

TEST_F(DocLinkHandlerTest, DestroyingAMotherDetachesItsDependents)
{
    CCoreDoc child;
    child.SetTitle("Stats");
    Recorder dep;
    dep.Initialize(2, &child);
    {
        CCoreDoc motherDoc;
        Recorder mother;
        // The handler is destroyed before its document at the end of this block, while dep and
        // child live on to be checked.
        mother.Initialize(1, &motherDoc);
        dep.ConnectMother(&mother);
        EXPECT_TRUE(mother.HasDependency(2));
    }
    EXPECT_EQ(dep.GetMother(), nullptr);
    EXPECT_EQ(child.GetTitle(), "Stats (Detached)");
}

} // namespace
} // namespace test
