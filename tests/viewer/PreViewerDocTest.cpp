// The result viewer document: a result from memory or from a file, the read-only question and the
// companion locks, refused models and damaged files, the variable ranges and the first options.

#include "ViewerFixture.h"

#include "base/Codes.h"
#include "engine/Csv.h"
#include "kernels/Distributions.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "plotting/PlotTypes.h"
#include "plotting/ResDepOpt.h"
#include "results/Model.h"
#include "results/ResPredData.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace viewer_test;

namespace {

// Saves the result under the test's folder and hands back the full path, which the tests need for
// opening it and for deriving the names of its companion files.
std::string Save(CResData& res, const test::TempDir& dir, const std::string& name)
{
    const std::string path = dir.File(name);
    res.SaveToFile(path);
    return path;
}

TEST(PreViewerDoc, PcaFromMemory)
{
    test::ScriptedHooks hooks;
    // The fake panes have to be in place before the document is made: its constructor already
    // creates the seven panes, as the count right after it shows.
    FakePanes panes;
    CPreViewerDoc doc;
    ASSERT_EQ(panes.made.size(), 7u);
    // The document takes over the result first and sets itself up from it in OnNewDocument. The
    // calls in the other order would leave nothing to initialise from.
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    EXPECT_TRUE(doc.IsInitialized());
    EXPECT_EQ(doc.m_DocData.m_sFileName, "RESULT1");
    EXPECT_EQ(doc.GetFTC(), FTC_RES_PCA);
    // A result that came from memory has not been saved, so it counts as modified from the start,
    // yet it may be edited.
    EXPECT_TRUE(doc.GetModifiedState(1));
    EXPECT_FALSE(doc.IsReadOnly());
    EXPECT_EQ(doc.m_DocData.m_nNumSam, 16);
    EXPECT_EQ(doc.m_DocData.m_nNumXVar, 5);
    // No kept-out variables: 1 .. N; no Y variables: the empty range.
    const SVarRange& x = doc.GetXVarRange();
    EXPECT_EQ(x.m_nCount, 5);
    EXPECT_EQ(x.m_nFirst, 1);
    EXPECT_EQ(x.m_nLast, 5);
    const SVarRange& y = doc.GetYVarRange();
    EXPECT_EQ(y.m_nCount, 0);
    EXPECT_EQ(y.m_nFirst, -1);
    EXPECT_EQ(y.m_nLast, -1);
    // The look-ups know the result.
    EXPECT_TRUE(doc.m_DocData.m_MatrixLookUp.Find(30)->m_bExists);
    EXPECT_FALSE(doc.m_DocData.m_PlotLookUp.Find(6)->m_bYVarAllowed);
    for (CFakePane* p : panes.made) {
        // The panes hold a pointer to the document's own data, not a copy, so they see later
        // changes and must not outlive the document.
        EXPECT_EQ(p->m_pDocData, &doc.m_DocData);
        EXPECT_EQ(p->m_nInitPredefined, 1);
    }
    // A second InitDocument does nothing.
    doc.SetModifiedState(1, false);
    // The modified flag was cleared just before. A second run of the set-up would raise it again
    // and call the panes' initialisation a second time, and both are checked.
    EXPECT_TRUE(doc.InitDocument());
    EXPECT_EQ(panes.made[0]->m_nInitPredefined, 1);
    EXPECT_FALSE(doc.GetModifiedState(1));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(PreViewerDoc, KeptOutVariablesNarrowTheRange)
{
    test::ScriptedHooks hooks;
    CPreViewerDoc doc;
    // X-variables 1 and 4 and sample 1 are kept out. Of five variables 2, 3 and 5 remain, so the
    // count is 3 while the range runs from 2 to 5.
    doc.SetResultDataPtr(MakeOliveOilPca("1,4", "1"));
    ASSERT_TRUE(doc.OnNewDocument("RESULT2"));
    const SVarRange& x = doc.GetXVarRange();
    EXPECT_EQ(x.m_nCount, 3);
    // First and last are the outer ends of what remains and may have gaps between them: last minus
    // first plus one is 4 here, one more than the count.
    EXPECT_EQ(x.m_nFirst, 2);
    EXPECT_EQ(x.m_nLast, 5);
    // The first offered items skip the kept-out ones.
    EXPECT_EQ(doc.GetResDepOpt().GetSamples(), "2");
    EXPECT_EQ(doc.GetResDepOpt().GetXVariables(), "2");
}

TEST(PreViewerDoc, PcaAndPls1FromFilesLockTheirCompanions)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    struct SCase {
        std::unique_ptr<CResData> res;
        const char* name;
        int32_t ftc;
        int32_t nY;
    };
    SCase cases[] = {{MakeOliveOilPca(), "oil.11D", FTC_RES_PCA, 0},
                     {MakePls1(), "pls.41D", FTC_RES_PLS1, 1}};
    // The companions are gathered from those that exist after saving, since not every result need
    // have each of them. The assertion after the loop keeps the lock checks from passing on an
    // empty list.
    for (auto& c : cases) {
        const std::string path = Save(*c.res, dir, c.name);
        std::vector<std::string> companions;
        for (const std::string& f :
             {CFIB::GetNotesFileName(path), CFIB::GetLogFileName(path), CFIB::GetDefaultsFileName(path)})
            if (std::filesystem::exists(f))
                companions.push_back(f);
        ASSERT_FALSE(companions.empty());
        {
            CPreViewerDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path)) << c.name;
            EXPECT_EQ(doc.GetFTC(), c.ftc);
            EXPECT_EQ(doc.GetNoOfY(), c.nY);
            EXPECT_EQ(doc.m_DocData.m_sFileName, path);
            EXPECT_FALSE(doc.IsReadOnly());
            // The result file itself is not kept locked. Its lock object knows the file name but
            // stays open, while the companions are held for as long as the document is.
            EXPECT_FALSE(doc.GetResultLock().IsLocked());
            EXPECT_EQ(doc.GetResultLock().GetLockFileName(), path);
            EXPECT_TRUE(doc.GetDefaultsLock().IsLocked());
            // While the viewer is open no other program may write its companions.
            EXPECT_EQ(InChild([&] { return CanLockAll(companions); }), 1);
            // Closing must give the locks back by itself. The document object is still alive at
            // this point, so its destructor cannot be what releases them.
            doc.OnCloseDocument();
            EXPECT_EQ(InChild([&] { return CanLockAll(companions); }), 0);
        }
        EXPECT_TRUE(hooks.boxes.empty()) << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    }
}

TEST(PreViewerDoc, TheNotesAndLogLocksPauseForAFileDialogAndComeBack)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = Save(*MakePls1(), dir, "pause.41D");
    const std::string notes = CFIB::GetNotesFileName(path), log = CFIB::GetLogFileName(path);
    // The notes file is created when saving did not leave one, because this test needs both locks
    // to be held before it can show them being released.
    if (!std::filesystem::exists(notes))
        plat::CFile(notes, plat::CFile::modeCreate | plat::CFile::modeWrite).Close();
    ASSERT_TRUE(std::filesystem::exists(log));
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.GetNotesLock().IsLocked());
    ASSERT_TRUE(doc.GetLogLock().IsLocked());
    // The result says which locks were really let go, 3 for both and 0 for neither. It has to be
    // kept and passed back when they are taken again.
    const uint32_t n = doc.ReleaseNotesAndLogLocks();
    EXPECT_EQ(n, 3u);
    EXPECT_FALSE(doc.GetNotesLock().IsLocked());
    EXPECT_FALSE(doc.GetLogLock().IsLocked());
    EXPECT_TRUE(doc.GetDefaultsLock().IsLocked()) << "the other companions stay held";
    // Meanwhile another program may write them.
    EXPECT_EQ(InChild([&] { return CanLockAll({notes, log}); }), 0);
    EXPECT_TRUE(doc.RetakeNotesAndLogLocks(n));
    EXPECT_TRUE(doc.GetNotesLock().IsLocked());
    EXPECT_TRUE(doc.GetLogLock().IsLocked());
    // The two files are asked about separately. In one joint question a single held file would be
    // enough to make the other program fail, and the second lock could be missing unnoticed.
    EXPECT_EQ(InChild([&] { return CanLockAll({notes}); }), 1);
    EXPECT_EQ(InChild([&] { return CanLockAll({log}); }), 1);

    // Only what was released is taken again.
    doc.OnCloseDocument();
    // After closing there is nothing to release, and taking back nothing succeeds without locking
    // anything. A caller can therefore pair the two calls without asking first whether a document
    // is open.
    EXPECT_EQ(doc.ReleaseNotesAndLogLocks(), 0u);
    EXPECT_TRUE(doc.RetakeNotesAndLogLocks(0));
    EXPECT_FALSE(doc.GetNotesLock().IsLocked());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(PreViewerDoc, AFileHeldByAnotherProgramOpensReadOnly)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = Save(*MakeOliveOilPca(), dir, "held.11D");
    // The child holds the file for the lifetime of this object, which is the whole test, so both
    // attempts to open below meet the same lock.
    CHeldByChild held(path);
    ASSERT_TRUE(held.IsHeld());

    // No: no document.
    hooks.AnswerNextBox(plat::IDNO);
    {
        // The first document lives in a block of its own, so the second attempt starts with a new
        // one and owes nothing to the refused open.
        CPreViewerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.GetResult(), nullptr);
    }
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The file '" + path +
                                       "' has already been opened\nby another program or is protected from "
                                       "modification.\nIt can be opened on a read-only basis only.\n\nDo you "
                                       "want to open the file as read-only?");
    // Yes: read-only, nothing locked.
    hooks.AnswerNextBox(plat::IDYES);
    CPreViewerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(doc.IsReadOnly());
    // A read-only document takes none of the five locks, which also means that it never stands in
    // the way of the program that holds the file.
    for (const CFileLock* l : {&doc.GetNotesLock(), &doc.GetLogLock(), &doc.GetResultLock(),
                               &doc.GetWarningsLock(), &doc.GetDefaultsLock()})
        EXPECT_FALSE(l->IsLocked());
}

TEST(PreViewerDoc, SmallModelsAreRefused)
{
    const struct {
        int32_t size;
        const char* text;
    } cases[] = {
        {MS_MINIMUM, "A Minimum model does not contain the necessary data to display plots in the Viewer"},
        {MS_MICRO, "A Micro model does not contain the necessary data to display plots in the Viewer"}};
    test::TempDir dir;
    for (const auto& c : cases) {
        // New hooks for each case start with no recorded boxes, so the count of one below belongs
        // to this model size alone.
        test::ScriptedHooks hooks;
        auto res = MakeOliveOilPca();
        // The size is set before saving, so that the viewer learns it from the file, as it would
        // with a real small model.
        res->SetModelSize(c.size);
        const std::string path = Save(*res, dir, "small" + std::to_string(c.size) + ".11D");
        CPreViewerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        // The refusal leaves nothing behind: no result in the document and no lock on the defaults
        // file, although the file itself could be read.
        EXPECT_EQ(doc.GetResult(), nullptr);
        EXPECT_FALSE(doc.GetDefaultsLock().IsLocked());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.text);
    }
}

TEST(PreViewerDoc, DamagedFilesGiveAFileErrorAndNoDocument)
{
    test::TempDir dir;
    const std::string good = Save(*MakeOliveOilPca(), dir, "good.11D");
    std::string bytes = test::ReadFileBytes(good);
    // A file too short for a file information block; a type code without a result class; a
    // folder.
    test::WriteFileBytes(dir.File("short.11D"), bytes.substr(0, 100));
    // The second damaged file is a full copy of the good one in which just the four bytes of the
    // type code differ, so a failure to open it comes from that code and not from its length.
    std::string other = bytes;
    const int32_t code = 1999;
    std::memcpy(other.data() + 80, &code, 4);
    test::WriteFileBytes(dir.File("other.11D"), other);
    std::filesystem::create_directory(dir.File("folder.11D"));
    // The last name is never created, which adds the missing file to the three damaged ones.
    for (const char* name : {"short.11D", "other.11D", "folder.11D", "missing.11D"}) {
        test::ScriptedHooks hooks;
        CPreViewerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(dir.File(name))) << name;
        EXPECT_EQ(doc.GetResult(), nullptr);
        // Damage in a file is the user's concern and not a fault of the program: it is told in one
        // box that names the file, and no internal error may be raised on the way.
        EXPECT_TRUE(hooks.internalErrors.empty()) << name;
        ASSERT_EQ(hooks.boxes.size(), 1u) << name;
        EXPECT_NE(hooks.boxes[0].text.find("Could not open document"), std::string::npos)
            << hooks.boxes[0].text;
        EXPECT_NE(hooks.boxes[0].text.find(name), std::string::npos) << hooks.boxes[0].text;
    }
}

TEST(ResDepOpt, AResultWithoutViewerDefaults)
{
    test::ScriptedHooks hooks;
    // Samples 1 and 2 are kept out, so the first sample on offer is 3, while the variables start
    // at 1.
    auto res = MakeOliveOilPca("", "1-2");
    ASSERT_FALSE(res->GetDefaultsDirectory().DirectoryExists(DIR_VIEWER_DEFAULTS));
    CResDepOpt opt;
    opt.Initialize(res.get());
    EXPECT_EQ(opt.GetSamples(), "3");
    EXPECT_EQ(opt.GetXVariables(), "1");
    EXPECT_EQ(opt.GetYVariables(), "1");
    EXPECT_EQ(opt.GetComponents(), std::to_string(res->GetRecommendedPC()));
    EXPECT_EQ(opt.Get_nSignificanceLevelType(), 4);
    // The layout is -1 as long as the result stores no defaults. After they have been written
    // below it reads back as 0 or more.
    EXPECT_EQ(opt.GetLinePlotLayout(), -1);
    // Initialising only reads. If it created the directory, merely looking at a result would
    // change it.
    EXPECT_FALSE(res->GetDefaultsDirectory().DirectoryExists(DIR_VIEWER_DEFAULTS));
    // Written back and read again.
    opt.m_sComponents = "2";
    opt.Set_nSignificanceLevelType(SLT_TEN);
    // Called with false, LoadOptions writes the options into the result's defaults directory,
    // whatever its name suggests. The second object finds the components and the level there.
    opt.LoadOptions(res.get(), false);
    CResDepOpt again;
    again.Initialize(res.get());
    EXPECT_EQ(again.GetComponents(), "2");
    EXPECT_EQ(again.Get_nSignificanceLevelType(), SLT_TEN);
    EXPECT_GE(again.GetLinePlotLayout(), 0);
    std::string s;
    // The set of primary X-variables is not written for this kind of result, so looking it up
    // fails even though the directory now exists.
    EXPECT_FALSE(res->GetDefaultsDirectory().GetDirItemStr(std::string(DIR_VIEWER_DEFAULTS) + "\\SETS",
                                                           "PriXVariables", s));
    // A regression result has no responses' optima to read; an out-of-range response is reported.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(opt.Get_nPreferredOptimum(1), 0);
    EXPECT_NE(hooks.LastInternalError().find("CResDepOpt::Get_nPreferredOptimum,2"), std::string::npos);
}

// Set texts of a damaged defaults file: each is replaced by the default, none reaches a failed
// internal check.
TEST(ResDepOpt, DamagedStoredSetTextsGiveTheDefaults)
{
    test::ScriptedHooks hooks;
    auto res = MakeOliveOilPca("", "1-2");
    const std::string sets = std::string(DIR_VIEWER_DEFAULTS) + "\\SETS";
    CDirectory& d = res->GetDefaultsDirectory();
    // The parent directory is created first, then the one for the sets inside it.
    d.CreateDirectory(DIR_VIEWER_DEFAULTS);
    d.CreateDirectory(sets);
    const char* bad[] = {"1-x", "99999", "\x01\x02", "", "1,,2"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The same damaged text is put under the four keys at once, so each kind of set has to
        // fall back to its own default: sample 3, because 1 and 2 are kept out, and variable 1.
        for (const char* key : {"Samples", "XVariables", "YVariables", "Components"})
            d.SetDirItemStr(sets, key, text);
        CResDepOpt opt;
        opt.Initialize(res.get());
        EXPECT_EQ(opt.GetSamples(), "3");
        EXPECT_EQ(opt.GetXVariables(), "1");
        EXPECT_EQ(opt.GetYVariables(), "1");
        // 99999 is a well-formed number, unlike the other texts, and the test leaves open what the
        // components become for it.
        if (std::string(text) != "99999") {
            EXPECT_EQ(opt.GetComponents(), std::to_string(res->GetRecommendedPC()));
        }
    }
    // A valid text must still be honoured, so the fallback is not simply applied whenever defaults
    // are stored. The other keys keep the last damaged text and do not disturb this one.
    d.SetDirItemStr(sets, "Samples", "4-5");
    CResDepOpt good;
    good.Initialize(res.get());
    EXPECT_EQ(good.GetSamples(), "4-5");
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(PreViewerDoc, StoredFieldsKeepASignedResultClass)
{
    test::ScriptedHooks hooks;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakePls1());
    ASSERT_TRUE(doc.OnNewDocument("RESULT3"));
    EXPECT_EQ(doc.GetYVarRange().m_nCount, 1);
    EXPECT_EQ(doc.GetYVarRange().m_nFirst, 1);
    EXPECT_EQ(doc.GetYVarRange().m_nLast, 1);
    // This model has four X-variables and one Y-variable, and unlike the PCA result it allows
    // plots that take both kinds.
    EXPECT_EQ(doc.GetXVarRange().m_nLast, 4);
    EXPECT_TRUE(doc.m_DocData.m_PlotLookUp.Find(8)->m_bXYVarAllowed);
    // Undesigned data: grouping by calibration/validation and by the value of a variable only.
    const tagSGAllows& a = doc.m_DocData.m_SGAllows;
    EXPECT_TRUE(a.IsAllowed(SG_CAL_VAL));
    EXPECT_TRUE(a.IsAllowed(SG_VALOFVAR));
    EXPECT_FALSE(a.IsAllowed(SG_REFERENCE));
    EXPECT_FALSE(a.IsAllowed(SG_DESIGN));
    EXPECT_EQ(doc.GetResultClass(), 3);
    // A viewer without a class (a scatter-correction model) stores -1.
    doc.SetResultClass(-1);
    plat::CMemFile f;
    {
        plat::CArchive ar(&f, plat::CArchive::store);
        doc.SerializeViewerFields(ar);
        ar.Close();
    }
    // The stream holds just the result class and the result type, eight bytes together. A field of
    // another width would shift what follows it in a stored document.
    EXPECT_EQ(f.Data().size(), 8u);
    f.SeekToBegin();
    CPreViewerDoc other;
    // The receiving document starts with a different class, so finding -1 afterwards proves that
    // the value was read, and read with its sign.
    other.SetResultClass(7);
    {
        plat::CArchive ar(&f, plat::CArchive::load);
        other.SerializeViewerFields(ar);
    }
    EXPECT_EQ(other.GetResultClass(), -1);
    EXPECT_EQ(other.GetFTC(), FTC_RES_PLS1);
    // A stream cut short changes nothing.
    plat::CMemFile cut(std::vector<uint8_t>(f.Data().begin(), f.Data().begin() + 6));
    // Six of the eight bytes are present, so reading runs out partway through. The exception has
    // to come before the document's fields are touched.
    plat::CArchive ar(&cut, plat::CArchive::load);
    EXPECT_THROW(other.SerializeViewerFields(ar), plat::CArchiveException);
    EXPECT_EQ(other.GetResultClass(), -1);
}

} // namespace

TEST(PreViewerDoc, ClassLimitsFollowTheSignificanceLevel)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    FakePanes panes;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilClassification(dir.path().string()));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    ASSERT_EQ(doc.GetFTC(), FTC_RES_CLASSIFICATION);
    auto* pRes = dynamic_cast<CResModelData*>(doc.GetResult());
    ASSERT_NE(pRes, nullptr);
    CMatrix* pS0 = pRes->FindResultMatrix(RM_S0);
    ASSERT_NE(pS0, nullptr);
    // This is a reference to the live data, so the limits read through it after each change of
    // level are the new ones.
    const CDocData& d = doc.m_DocData;
    // The limits of each model, in the models' order, as the engine gives them for one model.
    const auto expectLimits = [&](float fPercent) {
        // A failed ASSERT in here ends only the lambda. The test itself goes on, so one failure
        // may be followed by others.
        ASSERT_EQ(d.m_HiMax.GetTotRows(), 2);
        ASSERT_EQ(d.m_SMax.GetTotRows(), 2);
        ASSERT_EQ(d.m_SiS0Max.GetTotRows(), 2);
        for (int32_t k = 1; k <= 2; ++k) {
            // The list counts models from 0 while k counts from 1. The S0 matrix has one row per
            // model, hence the k - 1 in both places.
            const CModel& m = *pRes->GetModelList()[static_cast<size_t>(k - 1)];
            const float s0 =
                pS0->GetValue(pS0->GetStartCol(), pS0->GetStartRow() + k - 1, pS0->GetStartPln());
            const int32_t npc = m.GetNumPCsUsed(), nsam = m.GetNumUsedSam(), ntest = m.GetNumTestSam();
            const int32_t cent = m.GetCenteringMethod(), valid = m.GetValidationMethod();
            float limit = 0, levlim = 0;
            // The engine's routine is called for one model at a time and fills in both limits. It
            // serves as the yardstick for the tables, which the document works out for the models
            // together.
            SIGLIMCLAS(&limit, &levlim, &npc, m.GetNumUsedXVar(), &nsam, &ntest, 1, fPercent, &s0, &cent,
                       &valid);
            EXPECT_GT(limit, 0.0f) << k;
            EXPECT_FLOAT_EQ(d.m_SMax(k - 1, 0), limit) << k;
            EXPECT_FLOAT_EQ(d.m_HiMax(k - 1, 0), levlim) << k;
            // The third table is the distance limit relative to the model's own S0: a limit of 0.6
            // with an S0 of 0.5 gives 1.2.
            EXPECT_FLOAT_EQ(d.m_SiS0Max(k - 1, 0), limit / s0) << k;
        }
    };
    expectLimits(SignificanceLevel(doc.GetResDepOpt().Get_nSignificanceLevelType()));
    // The old limit is copied out now, because changing the level overwrites the table that d
    // refers to.
    const float fiveTen = d.m_SMax(0, 0);
    doc.SetSignificanceLevel(5); // 10 %
    // The level is kept in two places, the document's data and the options, and setting it must
    // update both.
    EXPECT_EQ(d.m_nSignificanceLevel, 5);
    EXPECT_EQ(doc.GetResDepOpt().Get_nSignificanceLevelType(), 5);
    expectLimits(10.0f);
    EXPECT_NE(d.m_SMax(0, 0), fiveTen);
    // A model whose S0 is 0 has no relative limit.
    pS0->SetValue(0.0f, pS0->GetStartCol(), pS0->GetStartRow() + 1, pS0->GetStartPln());
    // Changing the matrix alone does not alter the tables. Setting the level again, even to one
    // used before, recalculates them from the current S0 values.
    doc.SetSignificanceLevel(4);
    EXPECT_TRUE(IsMiss(d.m_SiS0Max(1, 0)));
    // A zero S0 would mean dividing by zero, so that model's entry becomes missing. The first
    // model, whose S0 is unchanged, keeps its relative limit.
    EXPECT_FALSE(IsMiss(d.m_SiS0Max(0, 0)));
    // A model without an S0 has neither limit, and the other keeps its own.
    pS0->SetValue(fMissing, pS0->GetStartCol(), pS0->GetStartRow() + 1, pS0->GetStartPln());
    doc.SetSignificanceLevel(4);
    EXPECT_TRUE(IsMiss(d.m_SMax(1, 0))) << d.m_SMax(1, 0);
    EXPECT_TRUE(IsMiss(d.m_SiS0Max(1, 0)));
    EXPECT_GT(d.m_SMax(0, 0), 0.0f);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(PreViewerDoc, ThreeClassModelsGiveThreeRowsOfLimitsAgreeingWithR)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    FakePanes panes;
    auto res = MakeOliveOilClassification(dir.path().string());
    auto* pRes = dynamic_cast<CResModelData*>(res.get());
    ASSERT_NE(pRes, nullptr);
    // A third model: 3 components of 30 samples, leverage correction, mean centring, S0 0.5.
    auto third = std::make_unique<CModel>(*pRes->GetModelList()[0]);
    // The third model starts as a copy of the first, then gets its own values for the inputs of
    // the limit calculation, so the expected figures do not depend on the first model.
    third->SetNumPCsUsed(3);
    third->SetNumUsedSam(30);
    third->SetNumTestSam(0);
    third->SetNumUsedXVar(10);
    third->SetCenteringMethod(MC_MEAN);
    third->SetValidationMethod(VAL_METHOD_LEVERAGE);
    pRes->GetModelList().push_back(std::move(third));
    CMatrix* pOld = pRes->FindResultMatrix(RM_S0);
    ASSERT_NE(pOld, nullptr);
    // The two existing S0 values are read now, because the old matrix does not survive its
    // replacement further down.
    const float s0[3] = {pOld->GetValue(pOld->GetStartCol(), pOld->GetStartRow(), pOld->GetStartPln()),
                         pOld->GetValue(pOld->GetStartCol(), pOld->GetStartRow() + 1, pOld->GetStartPln()),
                         0.5f};
    CNameList cols, rows, plns;
    cols.push_back(MakeName("S0"));
    plns.push_back(MakeName("1"));
    for (const char* r : {"1", "2", "3"})
        rows.push_back(MakeName(r));
    // One column, three rows and one plane: a row for each model, matching the longer model list.
    // The name lists are moved into the matrix and are not used again.
    auto m = std::make_unique<CMatrix>(1, 3, 1, SEQ_COLUMNVISE, MDS_MEMORY, std::move(cols), std::move(rows),
                                       std::move(plns));
    m->Initialize();
    m->SetMatrixId(RM_S0);
    // The start indices are taken from the old matrix, so code that addresses S0 by them finds the
    // new values in the same places.
    m->SetStartCol(pOld->GetStartCol());
    m->SetStartRow(pOld->GetStartRow());
    m->SetStartPln(pOld->GetStartPln());
    for (int32_t k = 0; k < 3; ++k)
        m->SetValue(s0[k], m->GetStartCol(), m->GetStartRow() + k, m->GetStartPln());
    // The new matrix takes the old one's place in the list. That assignment destroys the old
    // matrix, so pOld must not be followed afterwards; the loop still compares it but does not
    // read through it.
    for (auto& p : pRes->GetMatrixList())
        if (p.get() == pOld)
            p = std::move(m);
    CPreViewerDoc doc;
    doc.SetResultDataPtr(std::move(res));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    doc.SetSignificanceLevel(SLT_FIVE);
    const CDocData& d = doc.m_DocData;
    ASSERT_EQ(d.m_SMax.GetTotRows(), 3);
    ASSERT_EQ(d.m_HiMax.GetTotRows(), 3);
    ASSERT_EQ(d.m_SiS0Max.GetTotRows(), 3);
    test::SCsv ref;
    std::string error;
    ASSERT_TRUE(test::ReadCsv(std::string(VELTRANE_TEST_DATA_DIR) + "/class_limits.csv", ref, error))
        << error;
    // Row 2 is the added third model. The two distance limits are compared relative to their size,
    // the leverage limit with a fixed tolerance.
    EXPECT_NEAR(d.m_SMax(2, 0), ref.at(0, 0), 1e-5 * ref.at(0, 0));
    EXPECT_NEAR(d.m_SiS0Max(2, 0), ref.at(0, 1), 1e-5 * ref.at(0, 1));
    EXPECT_NEAR(d.m_HiMax(2, 0), ref.at(0, 2), 1e-6);
    // The first two rows are the first two models, as before.
    EXPECT_GT(d.m_SMax(0, 0), 0.0f);
    EXPECT_NE(d.m_SMax(0, 0), d.m_SMax(2, 0));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(PreViewerDoc, ASignificanceLevelOfAnotherResultIsOnlyStored)
{
    test::ScriptedHooks hooks;
    FakePanes panes;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    doc.SetSignificanceLevel(2);
    EXPECT_EQ(doc.m_DocData.m_nSignificanceLevel, 2);
    // A PCA result has no class models, so the level is kept but the limit tables stay without
    // rows, and no error is reported for it.
    EXPECT_EQ(doc.m_DocData.m_SMax.GetTotRows(), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
}
