#include "base/ErrorMsg.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace {

// One exception of each class the error box tells apart, with the expected title.
struct TitleCase {
    const char* name;
    std::shared_ptr<std::exception> e;
    const char* title;
};

std::vector<TitleCase> TitleCases()
{
    return {
        {"archive", std::make_shared<CArchiveException>(CArchiveException::badClass), "File (archive) Error"},
        {"memory", std::make_shared<CMemoryException>(), "Memory Error"},
        {"bad_alloc", std::make_shared<std::bad_alloc>(), "Memory Error"},
        {"ext file", std::make_shared<CExtFileException>(2, "/a"), "File Error"},
        {"file", std::make_shared<CFileException>(2, 2), "File Error"},
        {"internal", std::make_shared<CInternErrException>(), "Internal Error"},
        {"structured", std::make_shared<CStructuredException>(SE_ACCESS_VIOLATION), "Internal Error"},
        {"dispatch", std::make_shared<COleDispatchException>("d", 5, "app"), "OLE Automation Dispatch Error"},
        {"ole", std::make_shared<COleException>(7), "General OLE/COM Error"},
        {"not supported", std::make_shared<CNotSupportedException>(), "Unknown Error Exception Type"},
        {"errcode", std::make_shared<CErrCodeException>(3), "Unknown Error Exception Type"},
        {"std", std::make_shared<std::runtime_error>("x"), "Unknown Error Exception Type"},
    };
}

} // namespace

TEST(KestErrorMsg, TitleFollowsTheExceptionClass)
{
    for (const auto& c : TitleCases()) {
        test::ScriptedHooks hooks;
        KestErrorMsg(c.e.get(), nullptr);
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.name;
        EXPECT_EQ(hooks.boxes[0].text, c.title) << c.name;
        EXPECT_EQ(hooks.boxes[0].type, plat::MB_OK | plat::MB_ICONEXCLAMATION) << c.name;
        EXPECT_EQ(hooks.boxes[0].helpId, 0u) << c.name;
    }
}

TEST(KestErrorMsg, TextRules)
{
    CFileException fileError(2, 2);
    CInternErrException internal;
    struct Case {
        const std::exception* e;
        const char* msg;
        const char* shown;
    } cases[] = {
        {nullptr, "Importing interrupted", "Importing interrupted"},
        {&internal, nullptr, "Internal Error"},
        {&internal, "", "Internal Error"},
        {&internal, "Cannot Proceed", "Internal Error\n\nCannot Proceed"},
        {&fileError, "File Error", "File Error"},
        {&fileError, "file error", "File Error\n\nfile error"},
    };
    for (const auto& c : cases) {
        test::ScriptedHooks hooks;
        KestErrorMsg(c.e, c.msg);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.shown);
    }
}

TEST(KestErrorMsg, NothingToShowFailsTheCheckFirst)
{
    test::ScriptedHooks hooks;
    EXPECT_THROW(KestErrorMsg(nullptr, nullptr), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("KestErrorMsg-1"), std::string::npos);
    EXPECT_TRUE(hooks.boxes.empty());

    hooks.SetContinueOnInternalError(true);
    KestErrorMsg(nullptr, nullptr);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "");
}

TEST(ReportCaughtException, TextPerExceptionClass)
{
    const char* a = "Cannot Proceed";
    struct Case {
        const char* name;
        std::shared_ptr<std::exception> e;
        const char* shown;
    } cases[] = {
        {"ext file", std::make_shared<CExtFileException>(206, "/d/log.00L"),
         "File Error\n\nWrong file type:\n/d/log.00L\n\nCannot Proceed"},
        {"archive", std::make_shared<CArchiveException>(CArchiveException::endOfFile),
         "File (archive) Error\n\nReached end of file while reading an object\nCannot Proceed"},
        {"structured", std::make_shared<CStructuredException>(SE_FLT_DIVIDE_BY_ZERO),
         "Internal Error\n\nFloating point Divide by zero\n\nCannot Proceed"},
        {"dispatch", std::make_shared<COleDispatchException>("Bad parameter", 12, "ScaleShift"),
         "OLE Automation Dispatch Error\n\nError code: 12\nDescription: Bad parameter\nApplication: "
         "ScaleShift\n\nCannot Proceed"},
        {"ole", std::make_shared<COleException>(-2147467259),
         "General OLE/COM Error\n\nError code: -2147467259\n\nCannot Proceed"},
        {"plain file", std::make_shared<CFileException>(2, 2), "File Error\n\nCannot Proceed"},
        {"plain file with its name", std::make_shared<CFileException>(11, 11, "/d/pca.11D"),
         "File Error\n\nThe file has been opened by another process:\n/d/pca.11D\n\nCannot Proceed"},
        {"internal", std::make_shared<CInternErrException>(), "Internal Error\n\nCannot Proceed"},
        {"bad_alloc", std::make_shared<std::bad_alloc>(), "Memory Error\n\nCannot Proceed"},
    };
    for (const auto& c : cases) {
        test::ScriptedHooks hooks;
        ReportCaughtException(a, *c.e);
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.name;
        EXPECT_EQ(hooks.boxes[0].text, c.shown) << c.name;
    }
}

TEST(ReportCaughtException, FromAnExceptionPointer)
{
    test::ScriptedHooks hooks;
    try {
        throw CExtFileException(2, "/missing.00D");
    } catch (...) {
        ReportCaughtException("Unable to open", std::current_exception());
    }
    try {
        throw 42;
    } catch (...) {
        ReportCaughtException("Unable to open", std::current_exception());
    }
    ReportCaughtException("Unable to open", std::exception_ptr());
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].text,
              "File Error\n\nThe file could not be located:\n/missing.00D\n\nUnable to open");
    EXPECT_EQ(hooks.boxes[1].text, "Unknown Error Exception Type\n\nUnable to open");
}
