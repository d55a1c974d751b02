/*
 * Runs five dialogs that settle the size of a new table and where incoming data lands. Each
 * constructor binds controls to members; InitOwn then corrects presets, disables barred choices
 * and writes the members to the controls, and DoOK reads them back, refusing with false. The
 * members are therefore both the presets and the result. The two table dialogs share the four
 * count fields; their layout switch enables one secondary count at most, and DoOK zeroes the
 * unused ones only after the checks have passed.
 */
#include "editdlgs/ImportDlgs.h"

#include "base/Assert.h"

#include <algorithm>

namespace {

using editdlg::Format;

// Rounds the quotient up, so that b groups of the result hold at least a items: 100 by 30 gives
// (100 + 29) / 30 = 4. The sum is formed in 64 bits because a + b - 1 can pass the 32-bit range,
// and a divisor of zero or less yields 0.
int32_t CeilDiv(int32_t a, int32_t b)
{
    return b <= 0 ? 0 : int32_t((int64_t(a) + b - 1) / b);
}

std::string VarsProductTooLarge()
{
    return Format(
        "The number of primary variables times the number of secondary variables must not exceed %ld",
        long(kMaxTableCount));
}

std::string SamsProductTooLarge()
{
    return Format("The number of primary samples times the number of secondary samples must not exceed %ld",
                  long(kMaxTableCount));
}

} // namespace

// ---- the count fields ---------------------------------------------------------------------------

void CTableCountsDlg::BindCountFields(int32_t* pPriVars, int32_t* pSecVars, int32_t* pPriSams,
                                      int32_t* pSecSams)
{
    // One row ties a count's label, edit and spin ids to the variable it fills, so the loop below
    // can treat the four counts alike.
    struct SField {
        int32_t nLabel, nEdit, nSpin;
        const char* sLabel;
        int32_t* p;
    };
    const SField fields[] = {
        {IDC_NEWTAB_PRIVARS_LABEL, IDC_NEWTAB_PRIVARS, IDC_NEWTAB_PRIVARS_SPIN,
         "Primary &variables:", pPriVars},
        {IDC_NEWTAB_SECVARS_LABEL, IDC_NEWTAB_SECVARS, IDC_NEWTAB_SECVARS_SPIN,
         "Secondary va&riables:", pSecVars},
        {IDC_NEWTAB_PRISAMS_LABEL, IDC_NEWTAB_PRISAMS, IDC_NEWTAB_PRISAMS_SPIN,
         "Primary &samples:", pPriSams},
        {IDC_NEWTAB_SECSAMS_LABEL, IDC_NEWTAB_SECSAMS, IDC_NEWTAB_SECSAMS_SPIN,
         "Secondary sa&mples:", pSecSams},
    };
    for (const SField& f : fields) {
        AddStatic(f.nLabel, f.sLabel);
        BindLong(f.nEdit, f.p);
        // The spin starts at 1 although a bound secondary count may be 0 when its layout does not
        // use it. Typed numbers are checked again in DoOK.
        AddSpin(f.nSpin, f.nEdit, 1, kMaxTableCount);
    }
}

// ---- New Data Table -----------------------------------------------------------------------------

CNewDataTableDlg::CNewDataTableDlg(bool bAllow3D)
    : CTableCountsDlg(EEditDlgKind::NewDataTable, IDD_NEW_DATA_TABLE, "New Data Table", true, false, false),
      m_bAllow3D(bAllow3D)
{
    // The order of the ids is the meaning of m_nFormat: the plain button is 0, OV2 is 1 and O2V is
    // 2. ApplyFormat and DoOK compare with these numbers, so reordering the list changes the
    // result.
    BindRadio({IDC_NEWTAB_PLAIN, IDC_NEWTAB_OV2, IDC_NEWTAB_O2V}, &m_nFormat);
    BindCountFields(&m_nNumPriVars, &m_nNumSecVars, &m_nNumPriSams, &m_nNumSecSams);
}

void CNewDataTableDlg::InitOwn()
{
    Enable(IDC_NEWTAB_OV2, m_bAllow3D);
    Enable(IDC_NEWTAB_O2V, m_bAllow3D);
    // A preset of 1 or 2 would otherwise select a button that has just been disabled.
    if (!m_bAllow3D)
        m_nFormat = 0;
    // The members must reach the controls before ApplyFormat, which begins by reading the controls
    // back; in the other order the presets would be overwritten.
    UpdateData(false);
    ApplyFormat();
}

void CNewDataTableDlg::ApplyFormat()
{
    ReadQuietly();
    const bool bOV2 = m_nFormat == 1;
    const bool bO2V = m_nFormat == 2;
    SetText(IDC_NEWTAB_PRIVARS_LABEL, bOV2 ? "Primary &variables:" : "&Variables:");
    SetText(IDC_NEWTAB_PRISAMS_LABEL, bO2V ? "Primary &samples:" : "&Samples:");
    for (int32_t nId : {IDC_NEWTAB_SECVARS_LABEL, IDC_NEWTAB_SECVARS})
        Enable(nId, bOV2);
    for (int32_t nId : {IDC_NEWTAB_SECSAMS_LABEL, IDC_NEWTAB_SECSAMS})
        Enable(nId, bO2V);
    // An unused secondary count shows 1 because DoOK range-checks all four counts, disabled ones
    // included. Leaving 0 there, as an accepted OK stores it, would make a plain table fail that
    // check when the dialog is used again.
    if (!bOV2)
        SetText(IDC_NEWTAB_SECVARS, "1");
    if (!bO2V)
        SetText(IDC_NEWTAB_SECSAMS, "1");
}

void CNewDataTableDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_NEWTAB_PLAIN || nId == IDC_NEWTAB_OV2 || nId == IDC_NEWTAB_O2V)
        ApplyFormat();
}

bool CNewDataTableDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    // The first count out of range is reported and selected, in the order of this list.
    for (const auto& [nId, n] : {std::pair{IDC_NEWTAB_PRIVARS, m_nNumPriVars},
                                 {IDC_NEWTAB_SECVARS, m_nNumSecVars},
                                 {IDC_NEWTAB_PRISAMS, m_nNumPriSams},
                                 {IDC_NEWTAB_SECSAMS, m_nNumSecSams}}) {
        if (n < 1 || n > kMaxTableCount) {
            Message(Format("Please enter an integer between 1 and %ld.", long(kMaxTableCount)));
            SelectAllIn(nId);
            return false;
        }
    }
    if (m_nFormat == 1) {
        // The product is formed in 64 bits, since two counts of 999999 give about 10^12. Two
        // counts can each be valid and still be refused together: 1000 times 1000 is 1000000, one
        // above the limit.
        if (int64_t(m_nNumPriVars) * m_nNumSecVars > kMaxTableCount) {
            Message(VarsProductTooLarge());
            SelectAllIn(IDC_NEWTAB_PRIVARS);
            return false;
        }
        // Zero marks the secondary count as not used by this format. It is set only after the
        // product check, so a refusal leaves the counts as they were read.
        m_nNumSecSams = 0;
    } else if (m_nFormat == 2) {
        if (int64_t(m_nNumPriSams) * m_nNumSecSams > kMaxTableCount) {
            Message(SamsProductTooLarge());
            SelectAllIn(IDC_NEWTAB_PRISAMS);
            return false;
        }
        m_nNumSecVars = 0;
    } else {
        m_nNumSecVars = 0;
        m_nNumSecSams = 0;
    }
    return true;
}

// ---- Import 3-D ---------------------------------------------------------------------------------

CImport3DDlg::CImport3DDlg(int32_t nSrcCols, int32_t nSrcRows, int32_t nOV2PriVars, int32_t nOV2SecVars,
                           int32_t nO2VPriSams, int32_t nO2VSecSams)
    : CTableCountsDlg(EEditDlgKind::Import3D, IDD_IMPORT_3D, "Import 3-D", true, false, false),
      m_nNumPriVars(nSrcCols), m_nNumPriSams(nSrcRows), m_nSrcCols(nSrcCols), m_nSrcRows(nSrcRows),
      m_nOV2PriVars(nOV2PriVars), m_nOV2SecVars(nOV2SecVars), m_nO2VPriSams(nO2VPriSams),
      m_nO2VSecSams(nO2VSecSams)
{
    AddStatic(IDC_IMP3D_TEXT);
    // The layout buttons share the ids of the new table's three-way formats.
    BindRadio({IDC_NEWTAB_OV2, IDC_NEWTAB_O2V}, &m_nLayout);
    BindCountFields(&m_nNumPriVars, &m_nNumSecVars, &m_nNumPriSams, &m_nNumSecSams);
}

void CImport3DDlg::InitOwn()
{
    const char* sSource = m_bThreeWaySource ? "You have just selected a 3-D import data source, read as"
                                            : "You have just selected a 2-D import data source with";
    SetText(IDC_IMP3D_TEXT,
            Format("%s %ld row%s and %ld column%s. Now select how to map these data into a 3-D data table.",
                   sSource, long(m_nSrcRows), m_nSrcRows == 1 ? "" : "s", long(m_nSrcCols),
                   m_nSrcCols == 1 ? "" : "s"));
    UpdateData(false);
    ApplyLayout();
    // Set last, so that change notices arriving while the start values are written do not reach
    // Follow and replace the proposed counts.
    m_bOpen = true;
}

// Switching the layout restarts the counts from the constructor's values: the undivided direction
// takes the source's size, the divided one its proposed pair. Counts typed before the click are
// lost.
void CImport3DDlg::ApplyLayout()
{
    // This read is needed for m_nLayout alone; the counts it fetches are overwritten below.
    ReadQuietly();
    const bool bOV2 = m_nLayout == 0;
    SetText(IDC_NEWTAB_PRIVARS_LABEL, bOV2 ? "Primary &variables:" : "&Variables:");
    SetText(IDC_NEWTAB_PRISAMS_LABEL, bOV2 ? "&Samples:" : "Primary &samples:");
    for (int32_t nId : {IDC_NEWTAB_SECVARS_LABEL, IDC_NEWTAB_SECVARS})
        Enable(nId, bOV2);
    for (int32_t nId : {IDC_NEWTAB_SECSAMS_LABEL, IDC_NEWTAB_SECSAMS})
        Enable(nId, !bOV2);
    if (bOV2) {
        m_nNumPriSams = m_nSrcRows;
        m_nNumSecSams = 0;
        m_nNumPriVars = m_nOV2PriVars;
        m_nNumSecVars = m_nOV2SecVars;
    } else {
        m_nNumPriVars = m_nSrcCols;
        m_nNumSecVars = 0;
        m_nNumPriSams = m_nO2VPriSams;
        m_nNumSecSams = m_nO2VSecSams;
    }
    UpdateData(false);
}

void CImport3DDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_NEWTAB_OV2 || nId == IDC_NEWTAB_O2V)
        ApplyLayout();
}

// Keeps the product of the divided direction large enough for the source, as DoOK demands. With
// 100 source columns, typing 30 primary variables gives 4 secondary ones, and 30 times 4 = 120
// covers the 100. A negative count makes the partner 0, which DoOK refuses. Fields of the
// direction that the layout does not divide have no partner.
void CImport3DDlg::Follow(int32_t nId)
{
    const bool bOV2 = m_nLayout == 0;
    int32_t nPartner = 0, nValue = 0;
    if (bOV2 && nId == IDC_NEWTAB_PRIVARS && m_nNumPriVars != 0) {
        m_nNumSecVars = CeilDiv(m_nSrcCols, m_nNumPriVars);
        nPartner = IDC_NEWTAB_SECVARS;
        nValue = m_nNumSecVars;
    } else if (bOV2 && nId == IDC_NEWTAB_SECVARS && m_nNumSecVars != 0) {
        m_nNumPriVars = CeilDiv(m_nSrcCols, m_nNumSecVars);
        nPartner = IDC_NEWTAB_PRIVARS;
        nValue = m_nNumPriVars;
    } else if (!bOV2 && nId == IDC_NEWTAB_PRISAMS && m_nNumPriSams != 0) {
        m_nNumSecSams = CeilDiv(m_nSrcRows, m_nNumPriSams);
        nPartner = IDC_NEWTAB_SECSAMS;
        nValue = m_nNumSecSams;
    } else if (!bOV2 && nId == IDC_NEWTAB_SECSAMS && m_nNumSecSams != 0) {
        m_nNumPriSams = CeilDiv(m_nSrcRows, m_nNumSecSams);
        nPartner = IDC_NEWTAB_PRISAMS;
        nValue = m_nNumPriSams;
    }
    // Only the partner is written: the typed field keeps its text.
    if (nPartner && GetText(nPartner) != editdlg::LongText(nValue))
        SetText(nPartner, editdlg::LongText(nValue));
}

void CImport3DDlg::OnEditChange(int32_t nId)
{
    if (!m_bOpen)
        return;
    const bool bSamsField = nId == IDC_NEWTAB_PRISAMS || nId == IDC_NEWTAB_SECSAMS;
    const bool bVarsField = nId == IDC_NEWTAB_PRIVARS || nId == IDC_NEWTAB_SECVARS;
    if (bSamsField) {
        // A samples field is read with the framework's message on every change.
        if (!UpdateData(true))
            return;
    } else if (bVarsField) {
        // While the text cannot be read, the partner keeps its last value and no message
        // interrupts the typing.
        if (!ReadQuietly())
            return;
    } else {
        return;
    }
    Follow(nId);
}

void CImport3DDlg::OnFieldLeft(int32_t nId)
{
    // Leaving a variables field sets the partner once more from the counts last read; nothing is
    // read here.
    if (m_bOpen && m_nLayout == 0 && (nId == IDC_NEWTAB_PRIVARS || nId == IDC_NEWTAB_SECVARS))
        Follow(nId);
}

bool CImport3DDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    // Always returns false, so a check can return it directly. The selection goes to the primary
    // field of the pair even if the secondary count is at fault.
    auto refuse = [this](const std::string& s, bool bVars) {
        Message(s);
        SelectAllIn(bVars ? IDC_NEWTAB_PRIVARS : IDC_NEWTAB_PRISAMS);
        return false;
    };
    // Only the secondary count that the layout uses is tested, as the other one is 0 by design. If
    // both directions are at fault, the variables field is selected.
    if (m_nNumPriVars < 1 || m_nNumPriSams < 1 || (m_nLayout == 0 ? m_nNumSecVars : m_nNumSecSams) < 1)
        return refuse(Format("Please enter an integer between 1 and %ld.", long(kMaxTableCount)),
                      m_nNumPriVars < 1 || (m_nLayout == 0 && m_nNumSecVars < 1));
    if (m_nLayout == 0) {
        // The product may exceed the source's columns, since Follow rounds up, but must not fall
        // below them, or columns would find no place. The samples are not divided in this layout
        // and need at least the source's rows.
        const int64_t n = int64_t(m_nNumPriVars) * m_nNumSecVars;
        if (n > kMaxTableCount)
            return refuse(VarsProductTooLarge(), true);
        if (n < m_nSrcCols)
            return refuse(
                Format("The number of primary variables times the number of secondary variables must be "
                       "equal to or larger than %ld",
                       long(m_nSrcCols)),
                true);
        if (m_nNumPriSams < m_nSrcRows)
            return refuse(
                Format("The number of samples must be equal to or larger than %ld", long(m_nSrcRows)), false);
        m_nNumSecSams = 0;
    } else {
        // The mirror case: here the samples are divided and their product must cover the source's
        // rows, while the variables must reach its column count by themselves.
        const int64_t n = int64_t(m_nNumPriSams) * m_nNumSecSams;
        if (n > kMaxTableCount)
            return refuse(SamsProductTooLarge(), false);
        if (n < m_nSrcRows)
            return refuse(
                Format("The number of primary samples times the number of secondary samples must be "
                       "equal to or larger than %ld",
                       long(m_nSrcRows)),
                false);
        if (m_nNumPriVars < m_nSrcCols)
            return refuse(
                Format("The number of variables must be equal to or larger than %ld", long(m_nSrcCols)),
                true);
        m_nNumSecVars = 0;
    }
    return true;
}

// ---- Import Target ------------------------------------------------------------------------------

CImportTargetDlg::CImportTargetDlg(bool bOwnsTable, bool bAtCursor, bool bAtOrigin, bool bLocked)
    : CEditScopeDlg(EEditDlgKind::ImportTarget, IDD_IMPORT_TARGET, "Import Target", false, false, false),
      m_bOwnsTable(bOwnsTable), m_bAtCursor(bAtCursor), m_bAtOrigin(bAtOrigin), m_bLocked(bLocked)
{
    BindRadio({IDC_IMPTGT_NEW, IDC_IMPTGT_CURSOR, IDC_IMPTGT_ORIGIN}, &m_nTarget);
}

void CImportTargetDlg::InitOwn()
{
    // A barred target hands the choice to the next one, so these blocks depend on their order.
    // With no new table and no cursor import, a preset of 0 becomes 1 here and 2 in the next
    // block. If both current-table buttons are barred, the choice ends on a disabled one.
    if (!m_bOwnsTable) {
        if (m_nTarget == 0)
            m_nTarget = 1;
        Enable(IDC_IMPTGT_NEW, false);
    }
    // The opener must allow at least one import into the current table, whether or not the
    // document is locked.
    VCHECK(m_bAtCursor || m_bAtOrigin, "bLocalImportOK");
    if (!m_bAtCursor || m_bLocked) {
        if (m_nTarget == 1)
            m_nTarget = 2;
        Enable(IDC_IMPTGT_CURSOR, false);
    }
    if (!m_bAtOrigin || m_bLocked) {
        if (m_nTarget == 2)
            m_nTarget = 1;
        Enable(IDC_IMPTGT_ORIGIN, false);
    }
    UpdateData(false);
}

bool CImportTargetDlg::DoOK()
{
    UpdateData(true);
    // A choice whose button is disabled is no choice (both current-table buttons off on a table
    // the document does not own and cannot change).
    const int32_t ids[] = {IDC_IMPTGT_NEW, IDC_IMPTGT_CURSOR, IDC_IMPTGT_ORIGIN};
    // The range test comes first because m_nTarget starts at -1 and would otherwise index outside
    // the array.
    return m_nTarget >= 0 && m_nTarget <= 2 && IsEnabled(ids[m_nTarget]);
}

// ---- Insert method ------------------------------------------------------------------------------

CImportMethodDlg::CImportMethodDlg(int32_t nOrientation, int32_t nMode, int32_t nNumCols, int32_t nNumRows,
                                   bool bNoCols, bool bNoRows)
    : CEditScopeDlg(EEditDlgKind::ImportMethod, IDD_IMPORT_METHOD, "", false, false, false),
      m_nOrientation(nOrientation), m_nMode(nMode), m_nNumCols(nNumCols), m_nNumRows(nNumRows),
      m_bNoCols(bNoCols), m_bNoRows(bNoRows)
{
    SetCaption(Format("Select %s Method", nMode == 1 ? "Paste" : "Drop"));
    BindRadio({IDC_IMPMETH_COLS, IDC_IMPMETH_ROWS, IDC_IMPMETH_OVERWRITE}, &m_nMethod);
}

void CImportMethodDlg::InitOwn()
{
    SetText(IDC_IMPMETH_COLS,
            Format("Insert as %d new &column%s", int(m_nNumCols), m_nNumCols == 1 ? "" : "s"));
    SetText(IDC_IMPMETH_ROWS, Format("Insert as %d new &row%s", int(m_nNumRows), m_nNumRows == 1 ? "" : "s"));
    SetText(IDC_IMPMETH_OVERWRITE, "&Overwrite existing data");
    // The shorter direction is proposed: 3 rows by 10 columns starts with new rows, while equal
    // counts start with new columns.
    m_nMethod = m_nNumRows < m_nNumCols ? 1 : 0;
    // The orientation is folded into the two flags, so the blocks below need only one test per
    // direction.
    if (m_nOrientation == 1)
        m_bNoRows = true;
    else if (m_nOrientation == 2)
        m_bNoCols = true;
    // If one direction is barred the other is chosen; if both are, overwriting remains, and its
    // button is never disabled here. Both blocks look at both flags, so they agree on 2 when both
    // are set.
    if (m_bNoRows) {
        Enable(IDC_IMPMETH_ROWS, false);
        m_nMethod = m_bNoCols ? 2 : 0;
    }
    if (m_bNoCols) {
        Enable(IDC_IMPMETH_COLS, false);
        m_nMethod = m_bNoRows ? 2 : 1;
    }
    UpdateData(false);
}

bool CImportMethodDlg::DoOK()
{
    // The result needs no check: only radio buttons are bound, and InitOwn has already picked an
    // allowed one.
    UpdateData(true);
    return true;
}

// ---- Non-numeric import -------------------------------------------------------------------------

CNonNumericImportDlg::CNonNumericImportDlg(bool bCategoryVar, int32_t nVarNo)
    : CEditScopeDlg(EEditDlgKind::NonNumericImport, IDD_NONNUMERIC_IMPORT, "Importing Non-numeric Data",
                    false, false, false),
      m_bCategoryVar(bCategoryVar), m_nVarNo(nVarNo)
{
    AddStatic(IDC_NONNUM_TEXT);
    BindRadio({IDC_NONNUM_MISSING, IDC_NONNUM_LEVELS}, &m_nAction);
    BindCheck(IDC_NONNUM_ALL, &m_bHandleAll);
}

void CNonNumericImportDlg::InitOwn()
{
    const long n = long(m_nVarNo);
    SetText(IDC_NONNUM_MISSING, "&Replace all new non-numeric data in this variable with 'missing'");
    if (m_bCategoryVar) {
        SetText(IDC_NONNUM_TEXT, Format("Non-numeric data is being imported into variable no. %ld. This is a "
                                        "category variable, capable of holding non-numeric data as levels.",
                                        n));
        SetText(IDC_NONNUM_LEVELS, "&Interpret non-numeric data as new levels for this category variable");
        SetText(IDC_NONNUM_ALL, "&Handle all category variables receiving non-numeric data this way");
    } else {
        SetText(IDC_NONNUM_TEXT,
                Format("Non-numeric data is being imported into variable no. %ld. This is "
                       "currently a continuous variable, capable of holding numeric data only.",
                       n));
        SetText(IDC_NONNUM_LEVELS, "&Make this a category variable and interpret all current numeric and new "
                                   "non-numeric data as levels");
        SetText(IDC_NONNUM_ALL, "&Handle all continuous variables receiving non-numeric data this way");
    }
    // The choice is moved to "missing" before the members are written to the controls, so the
    // disabled levels button is not the selected one.
    if (!m_bLevelsAllowed) {
        m_nAction = 0;
        Enable(IDC_NONNUM_LEVELS, false);
    }
    UpdateData(false);
}

bool CNonNumericImportDlg::DoOK()
{
    UpdateData(true);
    return true;
}
