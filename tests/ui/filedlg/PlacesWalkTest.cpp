// The places a user meets in the program's file choosers: File > Open lists the data root and the
// user's folders among GTK's shortcuts, and its Find... opens "Find File", whose "Look in:" box
// offers the same places; a place chosen there is where the search runs. A PNG per step.

#include "FileChooserWalk.h"

#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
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

} // namespace test
