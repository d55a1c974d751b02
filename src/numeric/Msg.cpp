/*
 * Shows message boxes whose text comes from a printf format, a string-table entry or a plain
 * string. The three routes differ only in how they prepare the text; they all end in Show(), which
 * calls the installed user hook and passes back the button chosen. The named functions are
 * generated by one macro and differ in their combination of buttons and icon.
 */
#include "numeric/Msg.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/StringTable.h"

#include "platform/UserHooks.h"

#include <string>

using namespace plat;

namespace {

constexpr unsigned kInformation = MB_OK | MB_ICONINFORMATION;
constexpr unsigned kInformationCancel = MB_OKCANCEL | MB_ICONINFORMATION;
constexpr unsigned kExclamation = MB_YESNO | MB_ICONEXCLAMATION;
constexpr unsigned kExclamationCancel = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
// The second button is No in both Yes/No layouts, so the same flag serves this type and the next.
constexpr unsigned kExclamationNo = kExclamation | MB_DEFBUTTON2;
constexpr unsigned kExclamationNoCancel = kExclamationCancel | MB_DEFBUTTON2;
constexpr unsigned kStop = MB_RETRYCANCEL | MB_ICONSTOP;

int Show(const std::string& text, unsigned type)
{
    return Hooks().MessageBox(text, type, 0);
}

// A string-table text shown as a format without arguments: only "%%" means something.
std::string Unescape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Copies the character first and then skips its twin, so "100%%" gives "100%" and "%%%%"
        // gives "%%". A single percent sign stays as it is.
        out += s[i];
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == '%')
            ++i;
    }
    return out;
}

int ShowStringTable(uint32_t nStringId, unsigned type, const char* sTag)
{
    std::string text;
    // sTag names the calling box function, so a failed load can be traced to the kind of box.
    VCHECK_EXPR(LoadResString(nStringId, text), "Str.LoadString( AiStringID )", sTag);
    return Show(Unescape(text), type);
}

} // namespace

int vmsgbox(unsigned type, const char* format, va_list args)
{
    // The text is formatted into a string of its own length: no length is too long to show.
    int nStatus = 0;
    // A null format shows an empty text.
    std::string text = StrFormatV(format ? format : "", args, &nStatus);
    VCHECK_EXPR(nStatus >= 0, "nStatus >= 0", "vmsgbox-1");
    return Show(text, type);
}

// Defines two overloads per name: one formats its arguments, the other takes a string-table
// identifier. #name "-1" joins into the tag, for example "StopMsg-1".
#define FORMATTED_BOX(name, type)                                                                            \
    int name(const char* format, ...)                                                                        \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        int button = vmsgbox(type, format, args);                                                            \
        va_end(args);                                                                                        \
        return button;                                                                                       \
    }                                                                                                        \
    int name(uint32_t nStringId)                                                                             \
    {                                                                                                        \
        return ShowStringTable(nStringId, type, #name "-1");                                                 \
    }

FORMATTED_BOX(InformationMsg, kInformation)
FORMATTED_BOX(InformationCancelMsg, kInformationCancel)
FORMATTED_BOX(ExclamationMsg, kExclamation)
FORMATTED_BOX(ExclamationCancelMsg, kExclamationCancel)
FORMATTED_BOX(ExclamationNoMsg, kExclamationNo)
FORMATTED_BOX(ExclamationNoCancelMsg, kExclamationNoCancel)
FORMATTED_BOX(StopMsg, kStop)

#undef FORMATTED_BOX

int PlainMsg(const char* text)
{
    // The text does not pass through formatting or Unescape(), so percent signs appear unchanged.
    return Show(text ? text : "", MB_OK);
}
