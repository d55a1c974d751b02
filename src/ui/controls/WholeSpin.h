#pragma once
// A whole-number spin control that drops no key typed. GTK's numeric mode drops every character
// but digits and a sign (2,5 typed becomes 25 without a word); here it is off. A text that is no
// whole number reads as the number the control has (never as far as it goes: 2,5 as 2), and is
// refused saying why ("Illegal number specified.", and for a number typed with the desktop's
// decimal comma that only whole numbers are taken) when the field is left, the control then
// showing its number again, or at Return, which then goes no further.

class wxSpinCtrl;

/// Makes `spin` take every key typed and refuse a text that is no whole number as above; a whole
/// number with blanks between its digit groups ("1 000") is read as one. Call once, after it is made.
void TakeEveryKey(wxSpinCtrl& spin);
