#pragma once
// What the user's desktop says about writing numbers: its locale's decimal sign.

namespace plat {

/// The decimal sign of the numbers of the user's locale (LC_ALL, LC_NUMERIC or LANG of the
/// environment): '.' or ','; 0 for the C and POSIX locales, a locale that is not installed, and
/// any other sign.
char DesktopDecimalSign();

/// The decimal sign of a locale named as in the environment ("de_DE.UTF-8"), as DesktopDecimalSign
/// reads it.
char DecimalSignOfLocale(const char* sLocale);

} // namespace plat
