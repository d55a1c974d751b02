#pragma once
// Message boxes by printf format (C locale) or by string-table identifier, shown through
// plat::Hooks(). They return the framework's button codes (plat::IDOK, IDCANCEL, IDYES, IDNO,
// IDRETRY).

#include <cstdarg>
#include <cstdint>

/// Formats the text ("vmsgbox-1" when formatting fails) and shows the whole of it, however long,
/// with the given type and help context 0.
int vmsgbox(unsigned type, const char* format, va_list args);

/// Information icon, OK.
int InformationMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Information icon, OK and Cancel.
int InformationCancelMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Warning icon, Yes and No.
int ExclamationMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Warning icon, Yes, No and Cancel.
int ExclamationCancelMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The two boxes above with No as the default button: for a question whose Yes throws something
/// away (deletes, empties, replaces, overwrites), so that Return keeps it.
int ExclamationNoMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ExclamationNoCancelMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Error icon, Retry and Cancel.
int StopMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same boxes with a string-table text ("InformationMsg-1" ... "StopMsg-1" when the identifier
// is unknown). The text is shown as it stands ("%%" gives "%").
int InformationMsg(uint32_t nStringId);
int InformationCancelMsg(uint32_t nStringId);
int ExclamationMsg(uint32_t nStringId);
int ExclamationCancelMsg(uint32_t nStringId);
int ExclamationNoMsg(uint32_t nStringId);
int ExclamationNoCancelMsg(uint32_t nStringId);
int StopMsg(uint32_t nStringId);

/// A box with the text as it stands, an OK button and no icon.
int PlainMsg(const char* text);
