// The places a user meets in the program's file choosers: File > Open lists the data root and the
// user's folders among GTK's shortcuts, and its Find... opens "Find File", whose "Look in:" box
// offers the same places; a place chosen there is where the search runs. A PNG per step.

#include "FileChooserWalk.h"

#include "datatable/RawData.h"
#include "filedlg/Places.h"
#include "matrix/Matrix.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/shell/MainFrame.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

/// The shortcut folders a GTK chooser lists besides its own places.
std::vector<std::string> ShortcutFolders(wxDialog& d)
{
    struct SList {
        void* data;
        SList* next;
    };
    using ListFn = SList* (*)(void*);
    using FreeFn = void (*)(SList*, void (*)(void*));
    using FreeDataFn = void (*)(void*);
    static auto list =
        reinterpret_cast<ListFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_list_shortcut_folders"));
    static auto freeList = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "g_slist_free_full"));
    static auto freeData = reinterpret_cast<FreeDataFn>(dlsym(RTLD_DEFAULT, "g_free"));
    std::vector<std::string> out;
    if (!list || !freeList || !freeData)
        return out;
    SList* l = list(d.GetHandle());
    for (SList* p = l; p; p = p->next)
        out.push_back(static_cast<const char*>(p->data));
    if (l)
        freeList(l, freeData);
    return out;
}

/// Opens the drop-down list of a combo box with a text field by its arrow button, as a person
/// does, and takes the entry with the arrow keys and Return (what the box then shows is the
/// caller's to check). False when the box has no such entry.
bool ChooseFromDropDown(wxComboBox& box, const std::string& sItem, const std::function<void()>& whileOpen)
{
    int nWanted = wxNOT_FOUND;
    for (unsigned i = 0; i < box.GetCount(); ++i)
        if (box.GetString(i).utf8_string() == sItem)
            nWanted = int(i);
    if (nWanted == wxNOT_FOUND) {
        ADD_FAILURE() << "no entry \"" << sItem << "\"";
        return false;
    }
    const wxRect r = box.GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(r.GetRight() - r.GetHeight() / 2, r.GetTop() + r.GetHeight() / 2);
    PumpEvents(2);
    sim.MouseClick();
    PumpEvents(10);
    whileOpen();
    // The list opens on the entry shown, or on the first when the text is no entry.
    const int nFrom = std::max(0, box.GetSelection());
    for (int k = nFrom; k < nWanted; ++k)
        sim.Char(WXK_DOWN);
    for (int k = nFrom; k > nWanted; --k)
        sim.Char(WXK_UP);
    PumpEvents(3);
    sim.Char(WXK_RETURN);
    PumpEvents(5);
    return true;
}

bool Has(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

/// The folders of the rows of a GTK chooser's sidebar that the user sees, from top to bottom
/// (rows that are no folder, such as Recent, left out).
std::vector<std::string> SidebarFolders(wxDialog& d)
{
    struct SList {
        void* data;
        SList* next;
        SList* prev;
    };
    using NameFn = const char* (*)(void*);
    using TypeFn = unsigned long (*)();
    using IsAFn = int (*)(void*, unsigned long);
    using ChildrenFn = SList* (*)(void*);
    using FreeListFn = void (*)(SList*);
    using FlagFn = int (*)(void*);
    using GetFn = void (*)(void*, const char*, ...);
    using FromUriFn = char* (*)(const char*, char**, void**);
    using FreeFn = void (*)(void*);
    static auto name = reinterpret_cast<NameFn>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
    static auto containerType = reinterpret_cast<TypeFn>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
    static auto isA = reinterpret_cast<IsAFn>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static auto children = reinterpret_cast<ChildrenFn>(dlsym(RTLD_DEFAULT, "gtk_container_get_children"));
    static auto freeList = reinterpret_cast<FreeListFn>(dlsym(RTLD_DEFAULT, "g_list_free"));
    static auto visible = reinterpret_cast<FlagFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    static auto childVisible = reinterpret_cast<FlagFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_child_visible"));
    static auto get = reinterpret_cast<GetFn>(dlsym(RTLD_DEFAULT, "g_object_get"));
    static auto fromUri = reinterpret_cast<FromUriFn>(dlsym(RTLD_DEFAULT, "g_filename_from_uri"));
    static auto release = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "g_free"));
    std::vector<std::string> out;
    if (!name || !containerType || !isA || !children || !freeList || !visible || !childVisible || !get ||
        !fromUri || !release)
        return out;
    std::function<void(void*)> walk = [&](void* w) {
        if (std::string_view(name(w)) == "GtkSidebarRow") {
            char* uri = nullptr;
            get(w, "uri", &uri, nullptr);
            if (uri && visible(w) && childVisible(w))
                if (char* path = fromUri(uri, nullptr, nullptr)) {
                    out.push_back(path);
                    release(path);
                }
            release(uri);
            return;
        }
        if (!isA(w, containerType()))
            return;
        SList* l = children(w);
        for (SList* p = l; p; p = p->next)
            walk(p->data);
        freeList(l);
    };
    walk(d.GetHandle());
    return out;
}

/// The places of `places` in the order `shown` lists them.
std::vector<std::string> InShownOrder(const std::vector<std::string>& shown,
                                      const std::vector<SPlace>& places)
{
    std::vector<std::string> out;
    for (const std::string& s : shown)
        if (std::any_of(places.begin(), places.end(), [&](const SPlace& p) { return p.sPath == s; }) &&
            !Has(out, s))
            out.push_back(s);
    return out;
}

} // namespace

TEST_F(FileChooserWalk, TheChoosersPlacesAndFindFilesLookIn)
{
    // The user's folders and a bookmark in the configuration folder of the fresh home.
    const std::string home = tmp.path().string();
    for (const char* d : {"Documents", "Projects"})
        std::filesystem::create_directories(home + "/" + d);
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = xdg && *xdg == '/' ? std::string(xdg) : home + "/.config";
    std::filesystem::create_directories(config + "/gtk-3.0");
    std::ofstream(config + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
    std::ofstream(config + "/gtk-3.0/bookmarks") << "file://" << home << "/Projects Projects\n";
    struct SRemove {
        std::string s;
        ~SRemove()
        {
            std::error_code ec;
            std::filesystem::remove(s + "/user-dirs.dirs", ec);
            std::filesystem::remove(s + "/gtk-3.0/bookmarks", ec);
        }
    } remove{config};
    // A table in a folder below the data root, for the search.
    const std::string dataRoot = std::filesystem::path(root).lexically_normal().parent_path().string();
    std::filesystem::create_directories(dataRoot + "/wheat");
    {
        CRawData t;
        t.Initialize();
        CNameList vn, sn;
        vn.push_back(MakeName("Protein"));
        sn.push_back(MakeName("W1"));
        CVarProps vp;
        vp.Initialize();
        CSamProps sp;
        sp.Initialize();
        t.CreateMatrix(1, 1, vp, sp, std::move(vn), std::move(sn));
        t.SaveToFile(dataRoot + "/wheat/harvest.00D");
    }

    std::vector<std::string> shortcuts, places, found;
    std::string sLookIn;
    {
        ModalAnswer open("Open File", [&](wxDialog& d) {
            PumpEvents(20);
            shortcuts = ShortcutFolders(d);
            Snap("places-open-chooser");
            {
                ModalAnswer find("Find File", [&](wxDialog& f) {
                    PumpEvents(5);
                    auto* lookIn = dynamic_cast<wxComboBox*>(FieldAfterLabel(f, "Look in:"));
                    ASSERT_NE(lookIn, nullptr);
                    for (unsigned i = 0; i < lookIn->GetCount(); ++i)
                        places.push_back(lookIn->GetString(i).utf8_string());
                    EXPECT_TRUE(ChooseFromDropDown(*lookIn, "Data Root  (" + dataRoot + ")",
                                                   [&] { Snap("places-find-look-in-list"); }));
                    PumpEvents(5);
                    sLookIn = lookIn->GetValue().utf8_string();
                    Snap("places-find-look-in");
                    wxWindow* what = FieldAfterLabel(f, "Search For:");
                    ASSERT_NE(what, nullptr);
                    EXPECT_TRUE(TypeInto(*what, "harv*"));
                    SearchFiles(f, &found);
                    Snap("places-find-found");
                    ClickLabel(f, "Cancel");
                });
                ClickLabel(d, "Find...");
                PumpUntil([&] { return find.Done(); });
            }
            using ResponseFn = void (*)(void*, int);
            static auto respond = reinterpret_cast<ResponseFn>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
            ASSERT_NE(respond, nullptr);
            respond(d.GetHandle(), -6);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return open.Done(); });
    }
    // GTK lists the data root and the user's folder; its own home and bookmarks it lists itself.
    EXPECT_TRUE(Has(shortcuts, dataRoot)) << testing::PrintToString(shortcuts);
    EXPECT_TRUE(Has(shortcuts, home + "/Documents")) << testing::PrintToString(shortcuts);
    EXPECT_FALSE(Has(shortcuts, home)) << testing::PrintToString(shortcuts);
    EXPECT_FALSE(Has(shortcuts, home + "/Projects"));
    // "Look in:" offers every place, the data root first.
    ASSERT_GE(places.size(), 4u) << testing::PrintToString(places);
    EXPECT_EQ(places[0], "Data Root  (" + dataRoot + ")");
    EXPECT_EQ(places[1], "Home  (" + home + ")");
    EXPECT_TRUE(Has(places, "Documents  (" + home + "/Documents)")) << testing::PrintToString(places);
    EXPECT_TRUE(Has(places, "Projects  (" + home + "/Projects)")) << testing::PrintToString(places);
    EXPECT_TRUE(Has(places, "File System  (/)")) << testing::PrintToString(places);
    // The chosen place puts its folder in the box, and the search runs there.
    EXPECT_EQ(sLookIn, dataRoot);
    EXPECT_EQ(found, (std::vector<std::string>{dataRoot + "/wheat/harvest"}));
}

TEST_F(FileChooserWalk, EveryChooserListsThePlacesInTheOrderOfLookIn)
{
    // User folders, a bookmark and a folder under the data root in the fresh home.
    const std::string home = tmp.path().string();
    for (const char* d : {"Documents", "Music", "Pictures", "Projects"})
        std::filesystem::create_directories(home + "/" + d);
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = xdg && *xdg == '/' ? std::string(xdg) : home + "/.config";
    std::filesystem::create_directories(config + "/gtk-3.0");
    std::ofstream(config + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                                              << "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                              << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    std::ofstream(config + "/gtk-3.0/bookmarks") << "file://" << home << "/Projects Projects\n";
    struct SRemove {
        std::string s;
        ~SRemove()
        {
            std::error_code ec;
            std::filesystem::remove(s + "/user-dirs.dirs", ec);
            std::filesystem::remove(s + "/gtk-3.0/bookmarks", ec);
        }
    } remove{config};
    const std::vector<SPlace> places = ProgramPlaces();
    // GTK lists its home folder and the bookmarks itself, as this process's GTK read them at its
    // start (before the test wrote them): the folders the program adds are compared.
    std::vector<std::string> order;
    std::vector<SPlace> added;
    for (const SPlace& p : places)
        if (p.kind != EPlaceKind::Bookmark && p.kind != EPlaceKind::Home) {
            order.push_back(p.sPath);
            added.push_back(p);
        }
    ASSERT_GE(order.size(), 5u) << testing::PrintToString(order);
    ASSERT_EQ(places.back().sPath, home + "/Projects");

    // The table that Save As and Export write.
    const std::string dataRoot = std::filesystem::path(root).lexically_normal().parent_path().string();
    const std::string table = dataRoot + "/oats.00D";
    {
        CRawData t;
        t.Initialize();
        CNameList vn, sn;
        vn.push_back(MakeName("Protein"));
        sn.push_back(MakeName("O1"));
        CVarProps vp;
        vp.Initialize();
        CSamProps sp;
        sp.Initialize();
        t.CreateMatrix(1, 1, vp, sp, std::move(vn), std::move(sn));
        CMatrix* m = t.GetRawDataMatrix();
        m->SetValue(12.5f, 1, 1, m->GetStartPln());
        t.SaveToFile(table);
    }
    std::vector<std::string> lookIn;
    const auto sidebarOf = [&](const std::vector<std::string>& menu, const std::string& sTitle, bool bFind) {
        std::vector<std::string> shown;
        ModalAnswer chooser(sTitle, [&](wxDialog& d) {
            PumpEvents(30);
            shown = InShownOrder(SidebarFolders(d), added);
            Snap("places-order-" + sTitle);
            if (bFind) {
                ModalAnswer find("Find File", [&](wxDialog& f) {
                    PumpEvents(5);
                    if (auto* box = dynamic_cast<wxComboBox*>(FieldAfterLabel(f, "Look in:")))
                        for (unsigned i = 0; i < box->GetCount(); ++i)
                            lookIn.push_back(box->GetString(i).utf8_string());
                    ClickLabel(f, "Cancel");
                });
                ClickLabel(d, "Find...");
                PumpUntil([&] { return find.Done(); });
            }
            EndDialog(d, false);
        });
        EXPECT_TRUE(ChooseMenu(*frame, menu));
        PumpUntil([&] { return chooser.Done(); });
        return shown;
    };
    // This GTK's sidebar is the one whose numbers the order knows (elsewhere the order is GTK's).
    {
        ModalAnswer open("Open File", [&](wxDialog& d) { EndDialog(d, false); });
        EXPECT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return open.Done(); });
    }
    const SGtkSidebarInternals seen = GtkSidebarInternals();
    EXPECT_EQ(seen.nMajor, 3u);
    EXPECT_EQ(seen.nMinor, 24u);
    EXPECT_EQ(seen.section, (SGtkRowProperty{true, true, 0, 6}));
    EXPECT_EQ(seen.kind, (SGtkRowProperty{true, true, 0, 12}));
    EXPECT_TRUE(IsKnownGtkSidebar(seen));
    // Each chooser, Open twice: the order does not depend on which folder GTK looked up first.
    EXPECT_EQ(sidebarOf({"File", "Open..."}, "Open File", true), order) << "Open";
    EXPECT_EQ(sidebarOf({"File", "Import", "ASCII..."}, "Import", false), order) << "Import";
    ASSERT_TRUE(OpenInFront(table));
    EXPECT_EQ(sidebarOf({"File", "Save As..."}, "Save As", false), order) << "Save As";
    EXPECT_EQ(sidebarOf({"File", "Export..."}, "Export", false), order) << "Export";
    EXPECT_EQ(sidebarOf({"File", "Open..."}, "Open File", false), order) << "Open again";
    // Find File's "Look in:" lists the same places in the same order.
    ASSERT_EQ(lookIn.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_NE(lookIn[i].find("(" + places[i].sPath + ")"), std::string::npos) << lookIn[i];
}

} // namespace test
