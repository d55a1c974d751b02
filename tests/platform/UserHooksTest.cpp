/*
 * Checks which button a message box type makes the default, and that a ScriptedHooks object
 * answers through plat::Hooks() while it lives and gives way to the headless default afterwards.
 */
#include "platform/UserHooks.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

TEST(UserHooks, DefaultButtonFollowsTypeAndDefaultFlag)
{
    using namespace plat;
    struct Case {
        unsigned type;
        int button;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONHAND, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultButton(c.type), c.button) << c.type;
}

TEST(UserHooks, ScriptedHooksAreInstalledForTheirLifetime)
{
    {
        test::ScriptedHooks hooks;
        // A single answer is queued: the first box takes IDNO, and the second, with nothing left
        // in the queue, gets IDYES.
        hooks.AnswerNextBox(plat::IDNO);
        EXPECT_EQ(plat::Hooks().MessageBox("Save?", plat::MB_YESNO, 0), plat::IDNO);
        EXPECT_EQ(plat::Hooks().MessageBox("Again?", plat::MB_YESNO, 0), plat::IDYES);
        ASSERT_EQ(hooks.boxes.size(), 2u);
        EXPECT_EQ(hooks.boxes[0].text, "Save?");
        // With 1, one poll still answers false and the next answers true.
        hooks.RequestStopAfterPolls(1);
        EXPECT_FALSE(plat::Hooks().IsStopRequested());
        EXPECT_TRUE(plat::Hooks().IsStopRequested());
    }
    // The headless default declines the internal-error question.
    EXPECT_FALSE(plat::Hooks().AskContinueAfterInternalError("x"));
}
