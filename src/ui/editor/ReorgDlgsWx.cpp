/*
 * Answers two reorganising requests by loading each into a dialog model, running the dialog and
 * copying the fields back. The copying happens after OK alone, so a cancelled request keeps its
 * values and the runner returns false.
 */
#include "ui/editor/ReorgDlgsWx.h"

#include "editing/DuplicateCommands.h"
#include "ui/editdlgs/Dup3DDlgWx.h"
#include "ui/editdlgs/VecChoiceDlgsWx.h"

#include <string>
#include <vector>

namespace {

bool RunDup3D(SDup3DRequest& q)
{
    if (!q.pScope)
        return false;
    CDup3DDlg m;
    m.pScopeInfo = q.pScope;
    if (!RunDup3DDlg(m))
        return false;
    q.sSamSetName = m.sSamSetName;
    q.sVarSetName = m.sVarSetName;
    q.nLayout = m.m_nLayout;
    q.nPriVars = m.m_nPriVars;
    q.nSecVars = m.m_nSecVars;
    q.nPriSams = m.m_nPriSams;
    q.nSecSams = m.m_nSecSams;
    return true;
}

bool RunConvertVector(SConvertVectorRequest& q)
{
    // Every vector has a name to show.
    std::vector<std::string> vars = q.colNames, sams = q.rowNames;
    // Missing names are padded with empty strings: 3 names for 5 variables become 5 entries, the
    // last two empty. A count of 0 still gives one entry, and a longer list is never cut.
    vars.resize(std::max(vars.size(), size_t(std::max(1, q.nTableVars))));
    sams.resize(std::max(sams.size(), size_t(std::max(1, q.nTableSams))));
    CConvertVectorDlg m(q.bColumn ? 0 : 1, q.nVecNo, 1, q.nTableSams, 1, q.nTableVars,
                        std::max(1, q.nTableVars), std::max(1, q.nTableSams), &vars, &sams);
    if (!RunConvertVectorDlg(m, nullptr))
        return false;
    // The dialog counts a column as kind 0 and a row as 1, the reverse of bColumn.
    q.bColumn = m.m_nVecKind == 0;
    q.nVecNo = m.m_nVecNo;
    q.nNumVars = m.m_nNumVars;
    q.nNumSams = m.m_nNumSams;
    return true;
}

} // namespace

void InstallReorgDialogsWx()
{
    SetDup3DDialog(&RunDup3D);
    SetConvertVectorDialog(&RunConvertVector);
}
