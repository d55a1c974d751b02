#pragma once
// Answers the next message box of the toolkit with OK (or Yes, or Cancel) once it shows.

#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UserWalk.h"

#include <functional>
#include <utility>
#include <wx/msgdlg.h>

namespace test {

/// Answers the next message box with its OK button (its Yes button with `bYes`, its Cancel button
/// with `bCancel`): ended with EndDialog (or the toolkit's Yes response) once the toolkit shows it.
/// `step` runs first, with the box shown. A box that never showed is a test failure when the
/// object goes.
class MessageBoxAnswer : public MessageBoxWalk {
public:
    explicit MessageBoxAnswer(std::function<void(wxMessageDialog&)> step, bool bYes = false,
                              bool bCancel = false)
        : MessageBoxWalk([step = std::move(step), bYes, bCancel](wxMessageDialog& box) {
              step(box);
              if (bYes)
                  RespondToBox(box, -8);
              else
                  EndDialog(box, !bCancel);
          })
    {}
};

} // namespace test
