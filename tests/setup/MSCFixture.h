#pragma once
// An editor document over a table of spectra with Modify > Transform > MSC/EMSC registered, a
// core whose save dialog answers a path, and the dialog answered by a script.

#include "SetupFixture.h"
#include "TableTaskFixture.h"

#include "appcore/DocTemplate.h"
#include "editdlgs/MSCDlg.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorDocTemplate.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/SamProps.h"
#include "results/ResMSCData.h"
#include "setup/MSCAnalInfoManager.h"
#include "store/User.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace setup_test {

/// A core whose "save result" dialog answers `savePath` (empty: cancelled).
class MSCTestCore : public CVeltraneCore {
public:
    MSCTestCore() : CVeltraneCore(50, false) {}
    bool RunSaveResultDialog(const std::string&, const std::string&, std::string& sChosen) override
    {
        sChosen = savePath;
        return !savePath.empty();
    }
    std::string savePath;
};

/// Opens the dialog as its window does, then lets `answer` act; OK when it returns true.
inline void ScriptMSC(std::function<bool(CMSCDlg&)> answer)
{
    SetEditDlgRunner<CMSCDlg>([answer](CMSCDlg& d) {
        EXPECT_TRUE(d.OnInitDialog());
        return answer(d);
    });
}

class MSCFixture : public testing::Test {
protected:
    MSCFixture(int32_t nSams, int32_t nVars, const std::vector<float>& cells)
        : nNumSams(nSams), nNumVars(nVars)
    {
        root = LogInOverFreshRoot(core, tmp);
        core.InstallStdEditorDocTemplate(&tmpl);
        RegisterDataTableClasses();
        RegisterScatterResultClasses();
        RegisterMSCCommand();
        doc = OpenAsData1(tmpl, MakeTable(nSams, nVars, cells));
        original = Values();
    }
    ~MSCFixture() override
    {
        ClearEditDlgRunners();
        CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, {});
        while (!tmpl.GetDocuments().empty())
            tmpl.CloseDocument(tmpl.GetDocuments().front().get());
        pAppCore = nullptr;
    }
    std::vector<float> Values() const
    {
        std::vector<float> out;
        const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t v = 1; v <= nNumVars; ++v)
            for (int32_t s = 1; s <= nNumSams; ++s)
                out.push_back(m->GetValue(v, s, m->GetStartPln()));
        return out;
    }
    float Value(int32_t v, int32_t s) const
    {
        const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        return m->GetValue(v, s, m->GetStartPln());
    }
    void CodeTestSamples(std::initializer_list<int32_t> sams, int32_t nCode)
    {
        for (int32_t s : sams)
            doc->GetRawData()->GetSamProps(s)->SetTestSampleCode(nCode);
    }
    CEditorTaskManager& Tasks() { return *doc->GetTaskManager(); }

    test::TempDir tmp;
    test::ScriptedHooks hooks;
    std::string root;
    int32_t nNumSams, nNumVars;
    MSCTestCore core;
    CStdEditorDocTemplate tmpl;
    CStdEditorDoc* doc = nullptr;
    std::vector<float> original;
};

} // namespace setup_test
