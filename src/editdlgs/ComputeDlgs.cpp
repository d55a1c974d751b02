/*
 * Runs the window-free logic of two dialogs: a builder that assembles an expression from button
 * clicks and list picks, and the Compute dialog that opens it and checks the result. The builder
 * keeps two texts in step, sDisplay as the user sees it (names or numbers) and sExpression in
 * numbered form, with sLastToken holding the piece that one Undo takes back. Clicks arrive in
 * OnOwnClick and go to a handler or to OnInsert, which looks up its refusal rules in kInserts. The
 * Compute dialog checks the numbers in its text against the chosen sets, seeds the builder and
 * takes back the numbered text. Its DoOK passes that text to EDTCOMPU, and the history and default
 * sets are stored only if it is not refused.
 */
#include "editdlgs/ComputeDlgs.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "kernels/ComputeExpr.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool In(char c, const char* sChars)
{
    // strchr also finds the terminating zero, so without the first test a zero character would
    // count as a member of every list.
    return c != 0 && std::strchr(sChars, c) != nullptr;
}
char Upper(char c)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // characters above 127 have where char is signed.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

/// A box with only the OK button and no icon (the framework's plain message box).
void PlainBox(const char* s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK, 0);
}
void Info(const char* s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

std::string TrimRight(std::string s)
{
    // Strips blanks only; a tab at the end stays and stops the loop.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

/// What an insert button writes, when it refuses, and what it says then.
struct SInsert {
    int32_t nId;
    // The caption shows the argument form while sText stops at the open parenthesis: "LOG(X)"
    // inserts "LOG(" and leaves the argument and the ")" to the user.
    const char* sCaption;
    const char* sText;
    /// Characters after which it is refused; "a" stands for the letters, "9" for the digits, "!" for
    /// anything but a letter, a digit or ")".
    const char* sRefuse;
    const char* sMessage;
};

// Operators and openings that still wait for an operand. The minus row has its own list without
// "=", so "V3=" takes "-" as a sign but refuses "+".
constexpr const char* kOps = "=+-*/.(^";
constexpr const char* kFunc1 = "a9.)";
// Differs from kFunc1 only by "^": after "2^" the button for ABS is accepted, the one for SQRT is
// refused.
constexpr const char* kFunc2 = "a9.)^";

// OnInsert finds a row by its id and Buttons() takes the captions from here, so a new row gives
// both the button and its behaviour. The order of rows does not matter, since Buttons() sorts by
// id.
const SInsert kInserts[] = {
    {IDC_GE_MINUS, "-", "-", "+-*/.(^", "Enter an operand after an operator"},
    {IDC_GE_TIMES, "*", "*", kOps, "Enter an operand after an operator"},
    {IDC_GE_DIVIDE, "/", "/", kOps, "You can not enter / after an operator"},
    {IDC_GE_PLUS, "+", "+", kOps, "Enter an operand here"},
    {IDC_GE_POWER, "^", "^", "!", "Enter an operand before adding operator \"raise to the power of\""},
    {IDC_GE_PI, "PI", "PI", "a9)", "Enter an arithmetic operator before adding PI"},
    {IDC_GE_E, "e", "e", "a9)", "Enter an arithmetic operator before adding e"},
    {IDC_GE_CLOSE, ")", ")", kOps, "Cannot enter operator \")\" here"},
    {IDC_GE_OPEN, "(", "(", "a9.)", "You can not enter ( after a number or Character"},
    {IDC_GE_ABS, "ABS(X)", "ABS(", kFunc1, "Enter an arithmetic operator before adding ABS"},
    {IDC_GE_SQRT, "SQRT(X)", "SQRT(", kFunc2, "Enter an arithmetic operand before adding operator SQRT"},
    {IDC_GE_LOG, "LOG(X)", "LOG(", kFunc1, "Enter an arithmetic operator before adding LOG"},
    {IDC_GE_LN, "LN(X)", "LN(", kFunc1, "Enter an arithmetic operator before adding LN"},
    {IDC_GE_EXP, "EXP(X)", "EXP(", kFunc1, "Enter an arithmetic operator before adding EXP"},
    {IDC_GE_MIN, "MIN(X1,...)", "MIN(", kFunc1, "Enter an arithmetic operator before adding MIN"},
    {IDC_GE_MAX, " MAX(X1,...)", "MAX(", kFunc1, "Enter an arithmetic operator before adding MAX"},
    {38352, "SIN(X)", "SIN(", kFunc2, "Enter an arithmetic operator before adding operator SINE here"},
    {38353, "COS(X)", "COS(", kFunc2, "Enter an arithmetic operator before adding COS"},
    {38354, "TAN(X)", "TAN(", kFunc2, "Enter an arithmetic operand before adding operator TAN"},
    {38355, "SINH(X)", "SINH(", kFunc2, "Enter an arithmetic operator before adding SINH"},
    {38356, "COSH(X)", "COSH(", kFunc2, "Enter an arithmetic operator before adding COSH"},
    {38357, "TANH(X)", "TANH(", kFunc2, "Enter an arithmetic operator before adding TANH"},
    {38358, "ASIN(X)", "ASIN(", kFunc2, "Enter an arithmetic operator before adding ASIN"},
    {38359, "ACOS(X)", "ACOS(", kFunc2, "Enter an arithmetic operator before adding ACOS"},
    {38360, "ATAN(X)", "ATAN(", kFunc2, "Enter an arithmetic operator before adding operator ATAN"},
    {IDC_GE_ATAN2, "ATAN2(X1,X2)", "ATAN2(", kFunc2, "Enter an arithmetic operator before adding ATAN2"},
    {IDC_GE_SIGN, "SIGN(X)", "SIGN(", kFunc2, "Enter an airthmetic operator before adding operator SIGN"},
    {IDC_GE_ANINT, "ANINT(X)", "ANINT(", kFunc2, "Enter an arithmetic operator before adding AINT"},
    {IDC_GE_AINT, "AINT(X)", "AINT(", kFunc2, "Enter an arithmetic operator before adding AINT"},
};

// Decides from the last character of the display whether a button's text may follow. "!" turns the
// test round: "^" passes after "3" or ")" and is refused after "=". In the other lists one hit is
// enough, so with "a9.)" the last character of "V3" refuses through "9".
bool Refuses(const char* sRefuse, char cLast)
{
    // No last character means nothing to conflict with, so the insert is accepted.
    if (cLast == 0)
        return false;
    if (std::strcmp(sRefuse, "!") == 0)
        return !(IsLetter(cLast) || IsDigit(cLast) || cLast == ')');
    for (const char* p = sRefuse; *p; ++p) {
        if (*p == 'a' && IsLetter(cLast))
            return true;
        if (*p == '9' && IsDigit(cLast))
            return true;
        if (*p != 'a' && *p != '9' && *p == cLast)
            return true;
    }
    return false;
}

} // namespace

// ---- the text of an expression -------------------------------------------------------------------

const std::vector<std::string>& compexpr::Keywords()
{
    // The comparison in IsKeyword is exact, so case counts: "e" and "SIN" are keywords, "E" and
    // "sin" are not.
    static const std::vector<std::string> k = {
        "PI",  "e",    "ABS",  "SQRT", "LN",   "LOG",  "EXP",  "MIN",   "MAX",  "SIN",   "COS",
        "TAN", "SINH", "COSH", "TANH", "ASIN", "ACOS", "ATAN", "ATAN2", "SIGN", "ANINT", "AINT"};
    return k;
}

bool compexpr::IsAlnum(char c)
{
    return IsLetter(c) || IsDigit(c);
}

bool compexpr::IsKeyword(const std::string& sRun, char cNext)
{
    // A run that goes on is not a whole word yet. Without this test "ATAN" would be taken as a
    // keyword inside "ATAN2", and "SIN" inside "SINH".
    if (IsAlnum(cNext))
        return false;
    const auto& k = Keywords();
    return std::find(k.begin(), k.end(), sRun) != k.end();
}

// Splits the text into whole words of letters and digits and single other characters. Each
// character lands in exactly one run, so the runs joined together give the input again.
// "V3=SIN(V12)" gives "V3", "=", "SIN", "(", "V12" and ")" at positions 0, 2, 3, 6, 7 and 10.
std::vector<compexpr::SRun> compexpr::Runs(const std::string& s)
{
    std::vector<SRun> out;
    for (size_t i = 0; i < s.size();) {
        SRun r;
        r.nPos = i;
        if (IsAlnum(s[i])) {
            size_t j = i;
            while (j < s.size() && IsAlnum(s[j]))
                ++j;
            r.sText = s.substr(i, j - i);
            r.bWord = true;
            i = j;
        } else {
            r.sText = s.substr(i, 1);
            ++i;
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Collects each stretch of digits and points with the character just before it, or 0 at the start
// of the text. "V3=V12*0.5" gives "3" after V, "12" after V and "0.5" after "*", which lets the
// caller tell vector numbers from constants.
std::vector<compexpr::SNumber> compexpr::Numbers(const std::string& s)
{
    std::vector<SNumber> out;
    for (size_t i = 0; i < s.size();) {
        if (IsDigit(s[i]) || s[i] == '.') {
            size_t j = i;
            while (j < s.size() && (IsDigit(s[j]) || s[j] == '.'))
                ++j;
            out.push_back({s.substr(i, j - i), i > 0 ? s[i - 1] : char(0)});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

std::string compexpr::ErrorText(int32_t nCode)
{
    // Only codes 1 to 40 are looked up as text; a code outside that range is shown as its number.
    if (nCode < 1 || nCode > 40)
        return std::to_string(nCode);
    std::string s;
    CompileError2Str(nCode, s);
    return s;
}

std::string compexpr::WithoutBlanks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

// ---- Build Expression ----------------------------------------------------------------------------

const std::vector<std::pair<int32_t, const char*>>& CGuidedExpnDlg::Buttons()
{
    // Built once on the first call and then shared. The final sort puts the buttons in id order
    // whatever the order of kInserts.
    static const std::vector<std::pair<int32_t, const char*>> b = [] {
        std::vector<std::pair<int32_t, const char*>> v;
        v.push_back({IDC_GE_EQUAL, "="});
        for (const SInsert& i : kInserts)
            v.push_back({i.nId, i.sCaption});
        static const char* const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        // The digit ids must be consecutive with 0 last: k = 0 gives "1" at IDC_GE_DIGIT1 and k =
        // 9 gives "0". OnInsert works its digit out from the same layout.
        for (int k = 0; k < 10; ++k)
            v.push_back({IDC_GE_DIGIT1 + k, digits[k]});
        v.push_back({IDC_GE_COMMA, ","});
        v.push_back({IDC_GE_POINT, "."});
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
        return v;
    }();
    return b;
}

CGuidedExpnDlg::CGuidedExpnDlg(CScopeInfo* pScope)
    : CEditScopeDlg(EEditDlgKind::BuildExpression, 9074, "Build Expression", false, false, false)
{
    pScopeInfo = pScope;
    BindString(IDC_GE_DISPLAY, &sDisplay);
    for (int32_t n : {IDC_GE_NUMBERS, IDC_GE_NAMES, IDC_GE_SAMPLE, IDC_GE_VARIABLE})
        Ctl(n);
    AddStatic(IDC_GE_BLOCK, "X");
    AddList(IDC_GE_ELEMENTS, {}, -1);
    for (const auto& [nId, sCaption] : Buttons())
        AddStatic(nId, sCaption);
    AddStatic(IDC_GE_MORE, "More >>");
    AddStatic(IDC_GE_CLEAR, "Clear");
    AddStatic(IDC_GE_UNDO, "Undo");
}

// The loop covers the whole id range from IDC_GE_SIN to IDC_GE_AINT, so a control given an id in
// between is shown and hidden with the group.
void CGuidedExpnDlg::Show3(bool b)
{
    // The trigonometric group shows with the other functions.
    for (int32_t n = IDC_GE_SIN; n <= IDC_GE_AINT; ++n)
        Show(n, b);
}

// For tokens that read the same in both texts: operators, digits and functions. A picked element
// differs between the two and is written by OnElement itself. Only the newest token is remembered,
// so Undo goes back one step.
void CGuidedExpnDlg::Append(const std::string& s)
{
    sDisplay += s;
    sExpression += s;
    sLastToken = s;
    Enable(IDC_GE_UNDO, true);
}

// The buttons from IDC_GE_MINUS to IDC_GE_AINT work only once the display holds "=", that is, once
// a left side exists. Callers must therefore change sDisplay first and call this afterwards.
void CGuidedExpnDlg::Reenable()
{
    const bool bEq = sDisplay.find('=') != std::string::npos;
    // The id range may hold ids without a control, hence the Control(n) test; "More" stays usable
    // whatever the display holds.
    for (int32_t n = IDC_GE_MINUS; n <= IDC_GE_AINT; ++n)
        if (n != IDC_GE_MORE && Control(n))
            Enable(n, bEq);
    // An empty display leaves both modes open and neither checked; a click on one leads to OnMode,
    // which then opens the choice of sample or variable.
    if (sDisplay.empty()) {
        Enable(IDC_GE_NUMBERS, true);
        Enable(IDC_GE_NAMES, true);
        SetCheck(IDC_GE_NUMBERS, false);
        SetCheck(IDC_GE_NAMES, false);
    }
}

void CGuidedExpnDlg::ResetElements()
{
    SDlgControl& c = Ctl(IDC_GE_ELEMENTS);
    c.items = {" (select)"};
    c.nCurSel = 0;
}

// Fills the list from the chosen set, each row ending in the vector's number in parentheses, which
// SplitEntry reads back. Variable 12 shows as "V12   (12)" by number, or as its name followed by "
// (12)" by name. Without a scope or a set only the prompt row is left.
void CGuidedExpnDlg::FillElements(bool bSamples)
{
    SDlgControl& c = Ctl(IDC_GE_ELEMENTS);
    // OnElement compares rows with these prompt texts to skip them, so both places must keep the
    // same wording, leading blank included.
    c.items = {bSamples ? " (select sample)" : " (select variable)"};
    const CSet* pSet = nullptr;
    if (pScopeInfo)
        pSet = bSamples ? pScopeInfo->GetSamSet(sSamSetName) : pScopeInfo->GetVarSet(sVarSetName);
    const bool bNumbers = IsChecked(IDC_GE_NUMBERS);
    const std::vector<std::string>& names = bSamples ? aSamNames : aVarNames;
    if (pSet)
        for (const CSetItem& it : pSet->GetItems())
            for (int32_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n) {
                if (bNumbers)
                    c.items.push_back(editdlg::Format("%c%d   (%d)", bSamples ? 'S' : 'V', n, n));
                else
                    c.items.push_back(editdlg::Format(
                        "%s   (%d)", n >= 1 && size_t(n) <= names.size() ? names[size_t(n - 1)].c_str() : "",
                        n));
            }
    c.nCurSel = 0;
}

// Takes a list row apart into the text to show and the vector number. "Height (cm)   (4)" gives
// "Height (cm)" and "4"; a row without a closed pair of parentheses is all text and gives an empty
// number.
void CGuidedExpnDlg::SplitEntry(const std::string& sEntry, std::string& sShown, std::string& sNumber)
{
    // The number is the one in the last parentheses; a name may hold "(" itself.
    const size_t nOpen = sEntry.rfind('(');
    const size_t nClose = sEntry.rfind(')');
    if (nOpen == std::string::npos || nClose == std::string::npos || nClose < nOpen) {
        sShown = TrimRight(sEntry);
        sNumber.clear();
        return;
    }
    sShown = TrimRight(sEntry.substr(0, nOpen));
    sNumber = sEntry.substr(nOpen + 1, nClose - nOpen - 1);
}

// Turns a run such as "V12" into the name of vector 12, which sits at index 11 of the names. A run
// that gives no number, a number outside the set or a vector without a name comes back unchanged,
// so constants and unknown terms stay readable.
std::string CGuidedExpnDlg::LookUp(const std::string& sRun, bool bSamples) const
{
    const char cL = bSamples ? 'S' : 'V';
    int32_t n = 0;
    // Adding 32 gives the lower-case letter in ASCII, so "v12" is accepted like "V12". A run
    // without the letter, such as the constant "12", keeps n at 0 and is not looked up.
    if (sRun.find(cL) != std::string::npos || sRun.find(char(cL + 32)) != std::string::npos) {
        size_t i = 0;
        while (i < sRun.size() && Upper(sRun[i]) == cL)
            ++i;
        n = std::atoi(sRun.c_str() + i);
    }
    const CSet* pSet = nullptr;
    if (pScopeInfo)
        pSet = bSamples ? pScopeInfo->GetSamSet(sSamSetName) : pScopeInfo->GetVarSet(sVarSetName);
    const std::vector<std::string>& names = bSamples ? aSamNames : aVarNames;
    if (pSet && n >= 1 && pSet->HasMember(n) && size_t(n) <= names.size() && !names[size_t(n - 1)].empty())
        return names[size_t(n - 1)];
    return sRun;
}

// Rewrites a numbered expression with names. Letters and digits gather in `run` until another
// character ends it, and then LookUp translates it; keywords are copied as they are. If variables
// 3 and 4 are called Yield and pH, "V3=ABS(V4)" becomes "Yield=ABS(pH)".
std::string CGuidedExpnDlg::ToNames(const std::string& s, bool bSamples) const
{
    std::string out, run;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (compexpr::IsAlnum(c)) {
            run += c;
            if (i + 1 < s.size()) {
                // A keyword is copied together with the character that ends it, and the index
                // steps over that character. This loses nothing, because IsKeyword has already
                // made sure that the character is no letter or digit and so cannot start a new
                // run.
                if (compexpr::IsKeyword(run, s[i + 1])) {
                    out += run;
                    out += s[i + 1];
                    ++i;
                    run.clear();
                }
            } else {
                // The last run has no following character, so 0 stands in for it and lets a
                // closing "PI" or "e" count as a keyword.
                out += compexpr::IsKeyword(run, 0) ? run : LookUp(run, bSamples);
                run.clear();
            }
        } else {
            out += LookUp(run, bSamples);
            out += c;
            run.clear();
        }
    }
    return out;
}

// Leaves only the radio of the mode in use enabled once an element was handled, so one expression
// is not built half from names and half from numbers.
void CGuidedExpnDlg::ModeRadios()
{
    const bool bNames = Names();
    Enable(IDC_GE_NAMES, bNames);
    Enable(IDC_GE_NUMBERS, !bNames);
}

// Restores the state of the controls from the text the caller put in sDisplay. The first character
// tells the kind: X for the block, S or V for samples or variables.
void CGuidedExpnDlg::InitOwn()
{
    Enable(IDC_GE_VARIABLE, false);
    Enable(IDC_GE_SAMPLE, false);
    Enable(IDC_GE_UNDO, false);
    Enable(IDC_GE_ELEMENTS, false);
    // Blanks must go first, because the tests below look at fixed positions: the first character
    // for the kind and the second for a number.
    sDisplay = compexpr::WithoutBlanks(sDisplay);
    // The search starts at 1, so only an "=" with a left side before it closes the button.
    if (sDisplay.find('=', 1) != std::string::npos)
        Enable(IDC_GE_EQUAL, false);
    ResetElements();
    Show3(false);
    // The mode must be checked before FillElements runs below, since that reads IDC_GE_NUMBERS to
    // choose between numbers and names for the rows.
    SetCheck(IDC_GE_NUMBERS, bShowNumbers);
    SetCheck(IDC_GE_NAMES, !bShowNumbers);
    Enable(IDC_GE_NAMES, !bShowNumbers);
    Enable(IDC_GE_NUMBERS, bShowNumbers);

    const char c0 = sDisplay.empty() ? 0 : Upper(sDisplay[0]);
    if (c0 == 'X') {
        SetCheck(IDC_GE_SAMPLE, false);
        SetCheck(IDC_GE_VARIABLE, false);
        Enable(IDC_GE_BLOCK, true);
        Enable(IDC_GE_VARIABLE, false);
        Enable(IDC_GE_SAMPLE, false);
        Enable(IDC_GE_ELEMENTS, false);
        sExpression = sDisplay;
        SetText(IDC_GE_BLOCK, "X");
    } else if (c0 == 'S' || c0 == 'V') {
        const bool bSam = c0 == 'S';
        const int32_t nRadio = bSam ? IDC_GE_SAMPLE : IDC_GE_VARIABLE;
        // The caller's numbered text is kept as sExpression before sDisplay is replaced by its
        // version with names.
        sExpression = sDisplay;
        if (!bShowNumbers)
            sDisplay.clear();
        SetCheck(nRadio, true);
        FillElements(bSam);
        Enable(bSam ? IDC_GE_VARIABLE : IDC_GE_SAMPLE, false);
        Enable(nRadio, true);
        if (!bShowNumbers)
            sDisplay = ToNames(sExpression, bSam);
        // "V3=..." has a letter or digit in second place and works on single vectors, so the list
        // is open and the block button closed. "V=..." works on the whole block, so it is the
        // other way round and the button reads "V".
        const bool bNumbered = sExpression.size() > 1 && compexpr::IsAlnum(sExpression[1]);
        SetText(IDC_GE_BLOCK, bNumbered ? "X" : (bSam ? "S" : "V"));
        Enable(IDC_GE_BLOCK, !bNumbered);
        Enable(IDC_GE_ELEMENTS, bNumbered);
    }
    if (sDisplay.empty()) {
        SetCheck(IDC_GE_NUMBERS, false);
        SetCheck(IDC_GE_NAMES, false);
    }
    Reenable();
    Refresh();
}

bool CGuidedExpnDlg::Precondition() const
{
    // The length counts only while numbers are shown, since names can make the display much longer
    // than the numbered text.
    if (sDisplay.size() >= 80 && !Names()) {
        Info("You can not enter more than 80 characters");
        return false;
    }
    if (sDisplay.empty()) {
        Info("Select a Sample or Variable");
        return false;
    }
    if (sDisplay.find('=') == std::string::npos) {
        Info("Computations are done on single set block...Cannot Compute for multiple sets");
        return false;
    }
    return true;
}

void CGuidedExpnDlg::OnInsert(int32_t nId)
{
    // "=" is handled before Precondition, which demands that the display already holds one. After
    // it is accepted the button closes, so a second one cannot be added.
    if (nId == IDC_GE_EQUAL) {
        if (sDisplay.size() >= 80 && !Names())
            Info("You can not enter more than 80 characters");
        else if (sDisplay.empty())
            return;
        else if (In(Last(), kOps))
            Info("You can not enter = after an operator");
        else {
            Append("=");
            Enable(IDC_GE_EQUAL, false);
        }
        return;
    }
    if (!Precondition())
        return;
    if (nId >= IDC_GE_DIGIT1 && nId <= IDC_GE_DIGIT0) {
        // A digit extends a number or follows an operator; after a letter or ")" the click is
        // ignored without a message.
        if (!IsLetter(Last()) && Last() != ')')
            Append(std::string(1, nId == IDC_GE_DIGIT0 ? '0' : char('1' + (nId - IDC_GE_DIGIT1))));
        return;
    }
    if (nId == IDC_GE_POINT) {
        if (IsLetter(Last()) || Last() == ')')
            return;
        // The point goes in after a token of one character, such as a typed digit. A longer token,
        // such as "SIN(" or a picked "V12", or no token after Undo, brings the message.
        if (sLastToken.size() == 1)
            Append(".");
        else
            PlainBox("Enter the number before using decimal point");
        return;
    }
    if (nId == IDC_GE_COMMA) {
        auto has = [&](const char* s) {
            const size_t p = sDisplay.find(s);
            // The function must stand after the start of the text, because a left side and "="
            // come before any function.
            return p != std::string::npos && p > 0;
        };
        if (!has("MIN(") && !has("MAX(") && !has("ATAN2(")) {
            Info("Can only be used with Minimum,Maximum or Arc Tangent");
            return;
        }
        if (compexpr::IsAlnum(Last()))
            Append(",");
        return;
    }
    for (const SInsert& i : kInserts)
        if (i.nId == nId) {
            if (Refuses(i.sRefuse, Last()))
                Info(i.sMessage);
            else
                Append(i.sText);
            return;
        }
}

// Adds the picked sample or variable to both texts, in its shown form to sDisplay and in its
// numbered form to sExpression. As the first piece it becomes the left side and brings its own
// "=": picking "Yield   (3)" gives "Yield=" and "V3=". Later picks go in without "=" and need an
// operator before them.
void CGuidedExpnDlg::OnElement()
{
    Enable(IDC_GE_BLOCK, false);
    const SDlgControl* c = Control(IDC_GE_ELEMENTS);
    const int nSel = c ? c->nCurSel : -1;
    if (nSel >= 0 && size_t(nSel) < c->items.size()) {
        const bool bSam = IsChecked(IDC_GE_SAMPLE), bVar = IsChecked(IDC_GE_VARIABLE);
        const std::string& sEntry = c->items[size_t(nSel)];
        if ((bSam && sEntry != " (select sample)") || (bVar && sEntry != " (select variable)")) {
            std::string sShown, sNumber;
            SplitEntry(sEntry, sShown, sNumber);
            const std::string sLetter = bSam ? "S" : "V";
            if (!sDisplay.empty()) {
                // An expression for the whole block starts with "X=" and cannot be mixed with
                // single vectors.
                if (sDisplay.find("X=") != std::string::npos) {
                    PlainBox("Expression contains X. So cannot select Sample or Variables");
                    return;
                }
                if (compexpr::IsAlnum(Last()) || Last() == ')') {
                    PlainBox(bSam ? "Enter an operator before adding the Sample"
                                  : "Enter an operator before entering the Variable");
                } else {
                    sDisplay += sShown;
                    sLastToken = sShown;
                    sExpression += sLetter + sNumber;
                }
            } else {
                sDisplay += sShown + "=";
                // The "=" belongs to the token, so Undo removes the left side and its "=" in one
                // step.
                sLastToken = sShown + "=";
                sExpression += sLetter + sNumber + "=";
                // Must come after "=" was added, since Reenable opens the operator buttons only
                // when it finds one.
                Reenable();
                Enable(IDC_GE_EQUAL, false);
            }
        }
    }
    Enable(IDC_GE_UNDO, true);
    ModeRadios();
}

// Adds the whole block under the button's current caption X, S or V, as left side with "=" when
// the display is empty and as plain operand later. The list and the mode, sample and variable
// radios are then locked, so that no single vectors join a block expression.
void CGuidedExpnDlg::OnBlock()
{
    Enable(IDC_GE_ELEMENTS, false);
    const std::string sCaption = GetText(IDC_GE_BLOCK);
    if (sDisplay.empty()) {
        sDisplay += sCaption + "=";
        sExpression += sCaption + "=";
        sLastToken = sCaption + "=";
        if (sCaption == "X")
            Enable(IDC_GE_EQUAL, false);
    } else {
        sDisplay += sCaption;
        sExpression += sCaption;
        sLastToken = sCaption;
    }
    Enable(IDC_GE_UNDO, true);
    Reenable();
    for (int32_t n : {IDC_GE_NAMES, IDC_GE_NUMBERS, IDC_GE_SAMPLE, IDC_GE_VARIABLE}) {
        SetCheck(n, false);
        Enable(n, false);
    }
    Enable(IDC_GE_ELEMENTS, false);
}

// Takes back the last token from both texts and then forgets it, so a second Undo in a row has
// nothing to remove. The selected list row tells whether the token was a picked element, whose
// numbered form can differ in length from what is shown.
void CGuidedExpnDlg::OnUndo()
{
    Enable(IDC_GE_UNDO, false);
    std::string sShown, sNumber;
    const SDlgControl* c = Control(IDC_GE_ELEMENTS);
    if (c && c->nCurSel >= 0 && size_t(c->nCurSel) < c->items.size()) {
        SplitEntry(c->items[size_t(c->nCurSel)], sShown, sNumber);
        // A first pick was stored with its "=", so the row's texts get one too before they are
        // compared with the token.
        if (!sDisplay.empty() && sDisplay.back() == '=') {
            sShown += "=";
            sNumber += "=";
        }
    }
    if (sLastToken.empty())
        return;
    // The count is limited to the length of the text, so a token longer than the text empties it
    // rather than reaching before its start.
    auto cut = [](std::string& s, size_t n) { s.erase(s.size() - std::min(n, s.size())); };
    if (sLastToken != sShown) {
        cut(sDisplay, sLastToken.size());
        cut(sExpression, sLastToken.size());
    } else {
        cut(sDisplay, sLastToken.size());
        // Removes characters from the end while they occur in the numbered form. With "pH=Yield"
        // over "V4=V3" the token "Yield" cuts the display to "pH="; the form is "V3", so "3" and
        // "V" go and "=" stops the loop, leaving "V4=".
        const std::string sForm = (IsChecked(IDC_GE_SAMPLE) ? "S" : "V") + sNumber;
        while (!sExpression.empty() && sForm.find(sExpression.back()) != std::string::npos)
            sExpression.pop_back();
    }
    sLastToken.clear();
}

void CGuidedExpnDlg::OnClear()
{
    sDisplay.clear();
    sLastToken.clear();
    sExpression.clear();
    SetText(IDC_GE_BLOCK, "X");
    Enable(IDC_GE_BLOCK, true);
    for (int32_t n : {IDC_GE_EQUAL, IDC_GE_SAMPLE, IDC_GE_VARIABLE, IDC_GE_NAMES, IDC_GE_NUMBERS})
        Enable(n, true);
    Enable(IDC_GE_UNDO, false);
    Enable(IDC_GE_ELEMENTS, false);
    ResetElements();
    Reenable();
    // Must follow Reenable, which unchecks both mode radios while the display is empty.
    SetCheck(IDC_GE_NUMBERS, true);
    SetCheck(IDC_GE_SAMPLE, false);
    SetCheck(IDC_GE_VARIABLE, false);
}

// With an empty display a mode click opens a fresh choice of sample or variable. With text
// present, switching to numbers opens the list or the block button by the second character: "V3="
// opens the list, "V=" the block.
void CGuidedExpnDlg::OnMode(bool bNumbers)
{
    bShowNumbers = bNumbers;
    SetCheck(IDC_GE_NUMBERS, bNumbers);
    SetCheck(IDC_GE_NAMES, !bNumbers);
    if (sDisplay.empty()) {
        Enable(IDC_GE_SAMPLE, true);
        Enable(IDC_GE_VARIABLE, true);
        SetCheck(IDC_GE_SAMPLE, false);
        SetCheck(IDC_GE_VARIABLE, false);
        ResetElements();
    } else if (bNumbers) {
        const bool bElement = sDisplay.size() > 1 &&
                              (Upper(sDisplay[0]) == 'S' || Upper(sDisplay[0]) == 'V') &&
                              IsDigit(sDisplay[1]);
        Enable(IDC_GE_ELEMENTS, bElement);
        Enable(IDC_GE_BLOCK, !bElement);
    }
}

// Choosing one kind locks the other radio; Clear, or a mode click while the display is still
// empty, opens both again. The rows are filled for the mode checked at this moment.
void CGuidedExpnDlg::OnSetRadio(bool bSamples)
{
    SetCheck(IDC_GE_SAMPLE, bSamples);
    SetCheck(IDC_GE_VARIABLE, !bSamples);
    Enable(IDC_GE_BLOCK, true);
    Enable(IDC_GE_ELEMENTS, true);
    Enable(bSamples ? IDC_GE_VARIABLE : IDC_GE_SAMPLE, false);
    FillElements(bSamples);
}

void CGuidedExpnDlg::OnMore()
{
    const bool bExpand = !IsExpanded();
    SetText(IDC_GE_MORE, bExpand ? "Less <<" : "More >>");
    Show3(bExpand);
}

void CGuidedExpnDlg::OnOwnClick(int32_t nId)
{
    switch (nId) {
    case IDC_GE_NUMBERS:
        OnMode(true);
        break;
    case IDC_GE_NAMES:
        OnMode(false);
        break;
    case IDC_GE_SAMPLE:
        OnSetRadio(true);
        break;
    case IDC_GE_VARIABLE:
        OnSetRadio(false);
        break;
    case IDC_GE_BLOCK:
        OnBlock();
        break;
    case IDC_GE_CLEAR:
        OnClear();
        break;
    case IDC_GE_UNDO:
        OnUndo();
        break;
    case IDC_GE_MORE:
        OnMore();
        break;
    default:
        // Every id without a case of its own is treated as an insert button; once Precondition has
        // passed, OnInsert does nothing for an id it does not know.
        OnInsert(nId);
    }
    Refresh();
}

void CGuidedExpnDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId == IDC_GE_ELEMENTS)
        OnElement();
    Refresh();
}

// Accepts whatever was built, even an incomplete expression; the syntax is checked later, in
// CComputeDlg::DoOK.
bool CGuidedExpnDlg::DoOK()
{
    return true;
}

// ---- Compute -------------------------------------------------------------------------------------

CComputeDlg::CComputeDlg() : CEditScopeDlg(EEditDlgKind::Compute, 9008, "Compute", false)
{
    BindString(IDC_COMPUTE_EXPRESSION, &sExpression);
    AddButton(IDC_COMPUTE_BUILD);
}

// Fills the combo box from the stored history, skipping numbers without an entry. WriteHistory
// stores the last used expression as number 1, so that one comes first and is preselected.
void CComputeDlg::InitOwn()
{
    SDlgControl& c = Ctl(IDC_COMPUTE_EXPRESSION);
    c.items.clear();
    if (pContextDir && pContextDir->DirectoryExists(kHistorySection))
        for (int n = 1; n <= 10; ++n) {
            std::string s;
            if (pContextDir->GetDirItemStr(kHistorySection, "Expression" + std::to_string(n), s))
                c.items.push_back(s);
        }
    c.nCurSel = c.items.empty() ? -1 : 0;
    if (!c.items.empty())
        c.sText = c.items.front();
    // Brings the preselected text into sExpression, which is bound to this field.
    UpdateData(true);
    m_nInitialFocus = IDC_COMPUTE_EXPRESSION;
}

void CComputeDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId != IDC_COMPUTE_EXPRESSION)
        return;
    SDlgControl& c = Ctl(nId);
    if (c.nCurSel >= 0 && size_t(c.nCurSel) < c.items.size())
        c.sText = c.items[size_t(c.nCurSel)];
    UpdateData(true);
}

void CComputeDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_COMPUTE_BUILD)
        OnBuildExpression();
}

// Opens the builder on the current expression and takes its result back. Both sets must be chosen
// first, because the builder lists their members and the numbers in the text are checked against
// them.
void CComputeDlg::OnBuildExpression()
{
    CGuidedExpnDlg b(pExprScopeInfo);
    b.pParentWindow = pScopeInfo ? pScopeInfo->GetParentWindow() : nullptr;
    b.aSamNames = aSamNames;
    b.aVarNames = aVarNames;
    if (SamCombo().GetCurSel() < 0) {
        Message("Select or define a sample set");
        return;
    }
    if (VarCombo().GetCurSel() < 0) {
        Message("Select or Define a variable set");
        return;
    }
    TakeSetNames();
    b.sSamSetName = sSamSetName;
    b.sVarSetName = sVarSetName;
    UpdateData(true);
    sExpression = Trimmed(sExpression);

    // The numbers of the expression must name members of the chosen sets.
    const std::string sCopy = compexpr::WithoutBlanks(sExpression) + ":";
    // The ":" added to the copy guarantees a first character even when the expression is empty.
    const char c0 = Upper(sCopy[0]);
    const CSet* pSams = pExprScopeInfo ? pExprScopeInfo->GetSamSet(sSamSetName) : nullptr;
    const CSet* pVars = pExprScopeInfo ? pExprScopeInfo->GetVarSet(sVarSetName) : nullptr;
    const char* kBadVar = "Variable Number is invalid. Clear the combo box before using Build Expression";
    char cLastLetter = 0;
    for (const compexpr::SNumber& num : compexpr::Numbers(sCopy)) {
        cLastLetter = num.cLetter;
        const char cL = Upper(num.cLetter);
        if (c0 != 'X') {
            if (c0 != 'S' && c0 != 'V')
                continue;
            const int32_t n = std::atoi(num.sDigits.c_str());
            // Only numbers directly after S or V are checked against a set. In "V3=V12*0.5" these
            // are 3 and 12, while 0.5 follows "*" and passes as a constant.
            const bool bBad = (cL == 'S' && !(pSams && pSams->HasMember(n))) ||
                              (cL == 'V' && !(pVars && pVars->HasMember(n)));
            if (!bBad)
                continue;
            const char* sText =
                c0 == 'S' ? "Sample Number is invalid. Clear the combo box before using Build Expression"
                          : kBadVar;
            // Yes drops the expression and opens the builder empty; any other answer leaves the
            // text as it is and ends here. No is the default button.
            if (plat::Hooks().MessageBox(sText, plat::MB_YESNO | plat::MB_DEFBUTTON2, 0) != plat::IDYES)
                return;
            sExpression.clear();
            UpdateData(false);
            cLastLetter = 0;
            // X stands for the whole block and takes no number, so "X=X2" is refused.
            break;
        } else if (cL == 'X') {
            PlainBox(kBadVar);
            return;
        }
    }
    // Catches a number after X at the end of an expression that does not begin with X, such as
    // "V3=X2".
    if (Upper(cLastLetter) == 'X') {
        PlainBox(kBadVar);
        return;
    }

    // The builder gets the numbered text in both cases. As long as sBuiltDisplay is empty it
    // starts with numbers; after that the last mode is used again, and the builder's InitOwn turns
    // the numbers into names where needed.
    if (sBuiltDisplay.empty()) {
        if (!sExpression.empty())
            sBuiltDisplay = sExpression;
        b.sDisplay = sBuiltDisplay;
        b.bShowNumbers = true;
    } else {
        b.sDisplay = sExpression;
        b.bShowNumbers = bBuildShowNumbers;
    }
    if (RunEditDlg(b)) {
        if (!b.sDisplay.empty()) {
            SDlgControl& c = Ctl(IDC_COMPUTE_EXPRESSION);
            // The combo box gets the numbered form, which is what DoOK passes to the engine; the
            // form with names is kept only in sBuiltDisplay.
            c.items.insert(c.items.begin(), b.sExpression);
            c.nCurSel = 0;
            c.sText = b.sExpression;
            SelectAllIn(IDC_COMPUTE_EXPRESSION);
            sBuiltDisplay = b.sDisplay;
        }
        bBuildShowNumbers = b.bShowNumbers;
    } else {
        // After a cancel the next build starts with numbers.
        bBuildShowNumbers = true;
    }
    UpdateData(true);
}

// Deletes the section and writes it anew, so no entry of an older, longer list stays behind. The
// current expression goes first and is left out of the rest: with A, B, C in the list and B just
// used, the order becomes B, A, C.
void CComputeDlg::WriteHistory()
{
    if (!pContextDir)
        return;
    if (pContextDir->DirectoryExists(kHistorySection))
        pContextDir->DeleteDirectory(kHistorySection);
    pContextDir->CreateDirectory(kHistorySection);
    pContextDir->SetDirItemStr(kHistorySection, "Expression1", sExpression);
    const SDlgControl* c = Control(IDC_COMPUTE_EXPRESSION);
    int n = 2;
    for (size_t i = 0; c && i < c->items.size() && i < 10; ++i)
        if (c->items[i] != sExpression)
            pContextDir->SetDirItemStr(kHistorySection, "Expression" + std::to_string(n++), c->items[i]);
}

namespace {

/// What the user is told when the expression field takes no more.
std::string LimitNote()
{
    return editdlg::Format("The expression can not be longer than %d characters: the field did not take the "
                           "text that would have made it longer.",
                           int(compexpr::kMaxChars));
}

} // namespace

// Remembers the text the field kept when it refused more, so DoOK can tell whether a refused
// expression is still that shortened one.
void CComputeDlg::OnExpressionCut()
{
    UpdateData(true);
    m_sCutExpression = sExpression;
    m_bCut = true;
    Message(LimitNote());
}

// Checks in order the sets, their cells, the expression's presence and length, and finally its
// syntax. Each failure returns false before anything is stored.
bool CComputeDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    m_pSamSet = pScopeInfo->GetSamSetFromCombo(&SamCombo());
    if (!VCHECK_EXPR(m_pSamSet != nullptr, "pSamSet != NULL", "CComputeDlg::OnOK-1"))
        return false;
    m_pVarSet = pScopeInfo->GetVarSetFromCombo(&VarCombo());
    if (!VCHECK_EXPR(m_pVarSet != nullptr, "pVarSet != NULL", "CComputeDlg::OnOK-2"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells and/or levelled/mixture variables.\nCan not "
                  "compute using such vectors"))
        return false;
    UpdateData(true);
    if (sExpression.empty()) {
        Message("Please enter an expression");
        FocusOn(IDC_COMPUTE_EXPRESSION);
        return false;
    }
    // A built expression may be longer than the engine takes: the excess is shown selected.
    const std::string sTrimmed = TrimRight(sExpression);
    // Trailing blanks do not count towards the limit, but the selection runs to the end of the
    // untrimmed text.
    if (sTrimmed.size() > compexpr::kMaxChars) {
        Message(
            editdlg::Format("The expression can not be longer than %d characters", int(compexpr::kMaxChars)));
        SelectCharsIn(IDC_COMPUTE_EXPRESSION, long(compexpr::kMaxChars), long(sExpression.size()));
        return false;
    }
    // Flattens the inclusive intervals of both sets into plain lists of vector numbers for the
    // engine: 2 to 4 and 7 to 7 become 2, 3, 4, 7.
    std::vector<int32_t> sams, vars;
    for (const CSetItem& it : m_pSamSet->GetItems())
        for (int32_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
            sams.push_back(n);
    for (const CSetItem& it : m_pVarSet->GetItems())
        for (int32_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
            vars.push_back(n);
    int32_t nPos = 0, nCode = 0, nFlag = 0;
    EDTCOMPU(nullptr, nullptr, int32_t(sams.size()), int32_t(vars.size()), 0, sExpression.c_str(),
             int32_t(sExpression.size()), 1, sams.data(), vars.data(), nullptr, nPos, nCode, nFlag);
    // A flag of 1 means the expression was refused, with the reason in nCode and the place in
    // nPos.
    if (nFlag == 1) {
        // what the field kept of a longer expression is likely to be refused: the limit is named
        const bool bCut = m_bCut && sExpression == m_sCutExpression;
        // The note on the limit is added only while the text is exactly what the field kept; after
        // an edit the plain error text is shown.
        Message(compexpr::ErrorText(nCode) + (bCut ? "\n\n" + LimitNote() : std::string()));
        // nPos counts from 1, so 5 selects the character between offsets 4 and 5. At 0 both ends
        // are held at 0 and nothing is selected.
        SelectCharsIn(IDC_COMPUTE_EXPRESSION, std::max(0L, long(nPos) - 1), std::max(0L, long(nPos)));
        return false;
    }
    // Reached only with an accepted expression, so refused ones do not enter the history.
    WriteHistory();
    StoreDefaultSets();
    return true;
}
