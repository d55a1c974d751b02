// Enable orders applied together: the focused control is disabled only after the focus moved
// away by its hint, and an order to the state a control already has changes nothing.

#include "setup/ControlEnabler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Controls 10, 20, 30 in tab order; records the moves.
class FakeFocus : public IFocusMover {
public:
    // An id of 0 means that nothing has the focus.
    bool GetFocus(int32_t& nPage, int32_t& nId) const override
    {
        nPage = 0;
        nId = focus;
        return focus != 0;
    }
    // Steps by 10 to match the ids and looks at neither the ends nor the enabled state, so a move
    // can land on a disabled control.
    void MoveFocus(bool bNext) override
    {
        moves.push_back(bNext ? "next" : "prev");
        focus += bNext ? 10 : -10;
    }
    void SetFocus(int32_t, int32_t nId) override
    {
        moves.push_back("to " + std::to_string(nId));
        focus = nId;
    }
    int32_t focus = 20;
    std::vector<std::string> moves;
};

// nHint is either one of the HINT_ constants or the id of the control to go to; the two flags ask
// for SetFocusNext and SetFocusPrev on top of it.
struct SHintCase {
    int32_t nHint;
    bool bNext, bPrev;
    const char* sMove;
    int32_t nFocusAfter;
};

class ControlEnablerHintTest : public ::testing::TestWithParam<SHintCase> {};

TEST_P(ControlEnablerHintTest, TheFocusedControlIsDisabledAfterTheFocusMoved)
{
    CControlSupport c;
    for (int32_t id : {10, 20, 30})
        c.Create(0, id);
    FakeFocus f;
    std::vector<bool> enabledWhenMoved;
    {
        CControlEnabler e(c, &f);
        e.EnableControl(20, false, GetParam().nHint);
        e.EnableControl(30, false);
        if (GetParam().bNext)
            e.SetFocusNext();
        if (GetParam().bPrev)
            e.SetFocusPrev();
    } // the destructor applies
    EXPECT_FALSE(c.IsEnabled(0, 20));
    EXPECT_FALSE(c.IsEnabled(0, 30));
    EXPECT_TRUE(c.IsEnabled(0, 10));
    // One move even when a hint and a focus flag are both given.
    ASSERT_EQ(f.moves.size(), 1u);
    EXPECT_EQ(f.moves[0], GetParam().sMove);
    EXPECT_EQ(f.focus, GetParam().nFocusAfter);
}

// A hint to control 10 is followed directly. A hint to 30 falls back to "next", which this fake
// still takes to 30 (20 + 10). In the last case the next flag wins over the hint to go back.
INSTANTIATE_TEST_SUITE_P(Hints, ControlEnablerHintTest,
                         ::testing::Values(SHintCase{CControlEnabler::HINT_PREV, false, false, "prev", 10},
                                           SHintCase{CControlEnabler::HINT_NEXT, false, false, "next", 30},
                                           SHintCase{10, false, false, "to 10", 10},
                                           SHintCase{30, false, false, "next", 30}, // 30 is being disabled
                                           SHintCase{CControlEnabler::HINT_PREV, true, false, "next", 30}));

TEST(ControlEnabler, AnOrderToTheCurrentStateChangesNothing)
{
    CControlSupport c;
    c.Create(0, 10);
    c.Create(0, 20).bEnabled = false;
    int nHeard = 0;
    c.SetListener([&](int32_t, int32_t) { ++nHeard; });
    FakeFocus f;
    f.focus = 0;
    // Its destructor applies the orders again, so the controls and the focus object are declared
    // first and outlive it.
    CControlEnabler e(c, &f);
    // The result is the order's index, as FindControl returns it. An order that asks for the
    // current state still takes an index; an unknown control gives -1 and takes none.
    EXPECT_EQ(e.EnableControl(10, true), 0);
    EXPECT_EQ(e.EnableControl(20, false), 1);
    EXPECT_EQ(e.FindControl(20), 1);
    EXPECT_EQ(e.FindControl(99), -1);
    EXPECT_EQ(e.EnableControl(99, true), -1); // no such control
    e.Apply();
    EXPECT_EQ(nHeard, 0);
    EXPECT_TRUE(f.moves.empty());
    // Re-enabling later is an order of its own.
    e.EnableControl(20, true);
    e.Apply();
    EXPECT_TRUE(c.IsEnabled(0, 20));
    EXPECT_EQ(nHeard, 1);
}

TEST(ControlEnabler, FocusFlagsMoveTheFocusWhenNothingFocusedWasDisabled)
{
    CControlSupport c;
    c.Create(0, 10);
    // The focus starts on 20, while only 10 is disabled. The single move, from 20 to 10, is thus
    // due to the flag.
    FakeFocus f;
    CControlEnabler e(c, &f);
    e.EnableControl(10, false);
    e.SetFocusPrev();
    e.Apply();
    EXPECT_EQ(f.moves, (std::vector<std::string>{"prev"}));
    // The focus now sits on 10, already disabled, and applying the same order again does not move
    // it.
    e.Apply(); // the flags were cleared
    EXPECT_EQ(f.moves.size(), 1u);
}

} // namespace
