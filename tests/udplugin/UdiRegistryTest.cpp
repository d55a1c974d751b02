/*
 * Tests the models behind the register, unregister and import dialogs without a window, and the
 * text file that holds library hashes. The models reach the library list through a callback or a
 * reference, and their messages and questions go to callbacks that store them, so the tests
 * compare the texts exactly. Registering hands over a library entry together with its file hash,
 * which the fixture keeps in a map by path.
 */
#include "UdiSupport.h"

#include "store/UDIDllProps.h"
#include "udplugin/UdiRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace udi;
using udi_test::Library;

namespace {

// Stands in for the program around the model: one callback supplies the list, one collects
// messages, one stores a registered library. The callbacks use the members through this, so list,
// hashes and shown are declared before the model and outlive it.
class RegisterUdi : public ::testing::Test {
protected:
    RegisterUdi()
        : model([this]() -> const CUDIDllList& { return list; },
                [this](const std::string& s) { shown.push_back(s); },
                [this](std::unique_ptr<CUDIDllProps> p, const std::string& sha) {
                    // The path has to be read before the pointer is moved into the list, because p
                    // is null afterwards.
                    hashes[p->GetPath()] = sha;
                    list.push_back(std::move(p));
                })
    {}
    void Add(const char* title, const char* path, bool bSystem = false)
    {
        list.push_back(std::make_unique<CUDIDllProps>(title, path, "about it", bSystem));
    }

    CUDIDllList list;
    HashList hashes;
    std::vector<std::string> shown;
    CRegisterUDIModel model;
};

} // namespace

TEST_F(RegisterUdi, RegistersALibraryWithItsHashAndClearsTheEntry)
{
    Library lib(VELT_TESTUDI_LIB);
    SUdiEntry e{lib.Path(), "Test import", "Reads test tables"};
    ASSERT_TRUE(model.OnRegister(e));
    ASSERT_EQ(list.size(), 1u);
    auto* r = dynamic_cast<CUDIDllProps*>(list.front().get());
    EXPECT_EQ(r->GetName(), "Test import");
    EXPECT_EQ(r->GetDescription(), "Reads test tables");
    EXPECT_FALSE(r->IsSystemUDI());
    EXPECT_EQ(hashes[lib.Path()], lib.Sha());
    EXPECT_EQ(shown, std::vector<std::string>{lib.Path() + "     Successfully registered"});
    // On success the model empties the caller's entry, ready for the next library. A refused entry
    // does not go into the list.
    EXPECT_TRUE(e.sPath.empty() && e.sTitle.empty() && e.sDescription.empty());
    // Registered a moment ago, it is a duplicate now.
    shown.clear();
    SUdiEntry again{lib.Path(), "Other title", ""};
    EXPECT_FALSE(model.OnRegister(again));
    EXPECT_EQ(shown, std::vector<std::string>{"DLL has been already registered"});
}

TEST_F(RegisterUdi, DuplicatesAndEmptyFieldsAreRefusedWithTheirMessages)
{
    Add("Old", "/opt/udi/libreader.so");
    // A library counts as a duplicate by its file name alone: /home/x/libreader.so collides with
    // /opt/udi/libreader.so, while libReader.so with a capital R does not. Checks do not stop at
    // the first problem, so one entry can yield two messages, in the order listed.
    struct Case {
        SUdiEntry entry;
        std::vector<std::string> messages;
    } cases[] = {
        {{"/home/x/libreader.so", "New", ""}, {"DLL has been already registered"}},
        {{"/home/x/libReader.so", "", ""}, {"Please Enter the title "}},
        {{"/home/x/other.so", "Old", ""}, {"Name is already registered for other DLL"}},
        {{"", "", ""}, {"Please Enter the title ", "Please Enter the path"}},
        {{"/opt/udi/libreader.so", "Old", ""},
         {"DLL has been already registered", "Name is already registered for other DLL"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.entry.sPath + "|" + c.entry.sTitle);
        shown.clear();
        EXPECT_FALSE(model.OnRegister(c.entry));
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(list.size(), 1u);
    }
}

TEST_F(RegisterUdi, MissingFunctionsAreNamedAndNothingIsRegistered)
{
    Library lib(VELT_TESTUDI_PARTIAL_LIB);
    SUdiEntry e{lib.Path(), "Partial", ""};
    EXPECT_FALSE(model.OnRegister(e));
    // The message text is fixed to the last space. getData stands without quotes and comma, while
    // the other names get both.
    EXPECT_EQ(shown,
              std::vector<std::string>{"\" importDataUI\" ,  getData  function signature does not match"});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(CRegisterUDIModel::MissingText({"closeHandleUDI", "importData"}),
              "\" closeHandleUDI\" ,  \" importData\" ,   function signature does not match");
}

TEST_F(RegisterUdi, AnUnloadableOrUnsafeLibraryIsRefusedWithItsReason)
{
    Library bad(VELT_TESTUDI_BADVERSION_LIB);
    Library lib(VELT_TESTUDI_LIB, "libother.so");
    // The file is the ordinary test library, so its mode, writable by everyone, is what sets this
    // case apart. chmod ignores the umask, so the mode is exact.
    chmod(lib.Path().c_str(), 0666);
    // Four different reasons: a bad version, the file mode, a path that is not absolute and a path
    // of 301 characters. Each has to give exactly one message; its wording is left open.
    SUdiEntry cases[] = {{bad.Path(), "Bad", ""},
                         {lib.Path(), "Unsafe", ""},
                         {"relative/lib.so", "Rel", ""},
                         {"/" + std::string(300, 'p'), "Long", ""}};
    for (SUdiEntry& e : cases) {
        shown.clear();
        EXPECT_FALSE(model.OnRegister(e));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].find("Successfully"), std::string::npos);
    }
    EXPECT_TRUE(list.empty());
}

TEST(UnRegisterUdi, ListsUserLibrariesAsksAndRemoves)
{
    CUDIDllList list;
    list.push_back(std::make_unique<CUDIDllProps>("Sys", "/opt/sys.so", "system one", true));
    list.push_back(std::make_unique<CUDIDllProps>("Mine", "/opt/mine.so", "my own", false));
    CUnRegisterUDIModel m([&]() -> const CUDIDllList& { return list; });
    // Indexes refer to the filtered entries, not to the list: system libraries are left out, so
    // index 0 is Mine although it stands second in the list.
    ASSERT_EQ(m.Entries().size(), 1u);
    EXPECT_EQ(m.Entries()[0].sTitle, "Mine");
    m.OnSelChange(0);
    EXPECT_EQ(m.GetLocation(), "/opt/mine.so");
    EXPECT_EQ(m.GetDescription(), "my own");
    std::string asked;
    bool removed = false;
    auto remove = [&](const std::string& t, const std::string&) {
        removed = true;
        list.remove_if([&](const auto& p) { return dynamic_cast<CUDIDllProps*>(p.get())->GetName() == t; });
    };
    // A refused question leaves the list alone and returns false. So does index -1 below, even
    // though its callback would agree.
    EXPECT_FALSE(m.OnUnregister(
        0,
        [&](const std::string& q) {
            asked = q;
            return false;
        },
        remove));
    EXPECT_EQ(asked, "Are you sure you want to delete UDI Mine?");
    EXPECT_FALSE(removed);
    EXPECT_FALSE(m.OnUnregister(
        -1, [](const std::string&) { return true; }, remove));
    EXPECT_TRUE(m.OnUnregister(
        0, [](const std::string&) { return true; }, remove));
    // After the removal the entries are empty and the shown location is cleared, while the system
    // library stays in the list.
    EXPECT_TRUE(m.Entries().empty());
    EXPECT_TRUE(m.GetLocation().empty());
    EXPECT_EQ(list.size(), 1u);
}

TEST(UdiDlg, ListsByTitleAndShowsTheSelectedLibrary)
{
    CUDIDllList list;
    list.push_back(std::make_unique<CUDIDllProps>("Zeta", "/opt/z.so", "last", false));
    list.push_back(std::make_unique<CUDIDllProps>("Alpha", "/opt/a.so", "first", true));
    CUDIDlgModel m(list);
    ASSERT_EQ(m.Entries().size(), 2u);
    // Entries are sorted by title, so Alpha comes first although it was added second, and index 1
    // is Zeta.
    EXPECT_EQ(m.Entries()[0].sTitle, "Alpha");
    EXPECT_FALSE(m.IsImportEnabled());
    m.OnSelChange(1);
    EXPECT_TRUE(m.IsImportEnabled());
    EXPECT_EQ(m.GetInfo(), "Location:\t/opt/z.so\r\n\r\nDescription:\tlast\r\n\r\nIs System UDI:\tNo");
    m.OnSelChange(0);
    EXPECT_EQ(m.GetInfo(), "Location:\t/opt/a.so\r\n\r\nDescription:\tfirst\r\n\r\nIs System UDI:\tYes");
    // Losing the selection does not disable the import again once it has been enabled.
    m.OnSelChange(-1);
    EXPECT_TRUE(m.IsImportEnabled());
    // An index of -1 chooses nothing. The location is set only by an import with a valid index,
    // not by selecting.
    m.OnImport(-1);
    EXPECT_TRUE(m.GetSelectedLocation().empty());
    m.OnImport(0);
    EXPECT_EQ(m.GetSelectedLocation(), "/opt/a.so");
}

TEST(UdiHashList, RoundTripsAndSkipsWhatIsNotAnEntry)
{
    test::TempDir dir;
    // The second path contains a space, so a path has to be read up to the end of its line.
    HashList h{{"/opt/a.so", std::string(64, 'a')}, {"/opt/b c.so", std::string(64, '0')}};
    const std::string file = dir.File(kHashFileName);
    // Three lines that must be skipped without losing the good ones: no hash at all, 64 characters
    // that are not hex digits, and a proper hash with a relative path.
    std::ofstream(file) << HashListText(h) << "junk line\n"
                        << std::string(64, 'Z') << " /x.so\n"
                        << std::string(64, 'b') << " relative.so\n";
    EXPECT_EQ(ReadHashList(file), h);
    EXPECT_TRUE(ReadHashList(dir.File("none")).empty());
    // One byte over the limit gives an empty list, the same result as a file that does not exist.
    std::ofstream(file) << std::string(kMaxHashFileBytes + 1, 'a');
    EXPECT_TRUE(ReadHashList(file).empty());
}
