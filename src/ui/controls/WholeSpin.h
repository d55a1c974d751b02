#pragma once
// A whole-number spin control that drops no key typed and takes no number it was not given. GTK's
// numeric mode drops every character but digits and a sign (2,5 typed becomes 25 without a word);
// here it is off. A text that is no whole number within the control's range (2,5, a letter, a sign
// alone, an empty field, a number outside the range, which GTK would make its nearest bound) reads
// as the number the control has and stays in the field as typed. It is refused saying why
// ("Illegal number specified." with the decimal comma's note, "No number specified.", the range)
// when the field is left for another control of its window, at Return, which then goes no further
// (the toolkit's spin would press the dialog's default button), and at the dialog's OK or a
// wizard's turning of its page (TakeWholeSpins); the field then has the focus with its text.

#include <string>

class wxSpinCtrl;
class wxWindow;

/// Makes `spin` take every key typed and refuse a text that is no whole number within its range
/// as above; a whole number is read as every whole-number field reads it (1 000 is 1000). Call
/// once, after it is made.
void TakeEveryKey(wxSpinCtrl& spin);

/// Why the text of a spin made by TakeEveryKey is refused; empty where it is a whole number within
/// the spin's range, and for any other spin.
std::string WholeSpinRefusal(const wxSpinCtrl& spin);

/// Whether every spin made by TakeEveryKey that `within` is or holds, enabled and shown (or on a
/// notebook's tab), has a whole number within its range. The first that has not is refused saying
/// why (its text stays, its tab is chosen and it takes the focus, the text selected) and the
/// answer is false: the dialog then goes no further. A dialog asks it before it takes its spins'
/// numbers.
bool TakeWholeSpins(wxWindow& within);
