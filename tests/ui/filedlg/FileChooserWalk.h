#pragma once
// The walks of the program's file choosers: the main road's program with a PNG per step and what
// a user reads off a chooser or a message box.

#include "MainRoad.h"

#include "support/ui/MessageBoxWalk.h"
#include "support/ui/UiTest.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

class FileChooserWalk : public MainRoad {
protected:
    /// A PNG of the screen as filedlg-<NN>-<name>.
    void Snap(const std::string& name)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++nSnap);
        std::string file = "filedlg-" + std::string(number) + "-" + name;
        std::replace_if(
            file.begin(), file.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '-');
        EXPECT_FALSE(SaveScreenshot(file).empty()) << name;
    }
    /// The file type the shown chooser is on, as its list names it.
    static std::string ShownType(wxDialog& d)
    {
        auto* fd = dynamic_cast<wxFileDialog*>(&d);
        if (!fd)
            return {};
        const wxArrayString parts = wxSplit(fd->GetWildcard(), '|', 0);
        const size_t at = size_t(std::max(fd->GetFilterIndex(), 0)) * 2;
        return at < parts.size() ? parts[at].BeforeFirst('(').Trim().utf8_string() : std::string();
    }
    /// The file types a chooser lists, in order.
    static std::vector<std::string> ListedTypes(wxDialog& d)
    {
        std::vector<std::string> out;
        auto* fd = dynamic_cast<wxFileDialog*>(&d);
        if (!fd)
            return out;
        const wxArrayString parts = wxSplit(fd->GetWildcard(), '|', 0);
        for (size_t i = 0; i < parts.size(); i += 2)
            out.push_back(parts[i].BeforeFirst('(').Trim().utf8_string());
        return out;
    }
    /// The name in a save chooser's name field.
    static std::string TypedName(wxDialog& d)
    {
        using GetFn = char* (*)(void*);
        using FreeFn = void (*)(void*);
        auto get = reinterpret_cast<GetFn>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_name"));
        auto release = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "g_free"));
        if (!get || !release)
            return {};
        char* s = get(d.GetHandle());
        std::string out = s ? s : "";
        release(s);
        return out;
    }
    /// Clicks `button` and answers the dialog titled sTitle it opens: once its events settle, a
    /// PNG `sShot` and Cancel.
    void ViewAndCancel(wxWindow& button, const std::string& sTitle, const std::string& sShot)
    {
        ModalAnswer dlg(sTitle, [&](wxDialog& v) {
            PumpEvents(10);
            Snap(sShot);
            ClickLabel(v, "Cancel");
        });
        Click(button);
        PumpUntil([&] { return dlg.Done(); });
    }
    /// The first list box below `w`, at any depth, or null.
    static wxListBox* FindListBox(wxWindow& w)
    {
        for (wxWindow* c : w.GetChildren()) {
            if (auto* l = dynamic_cast<wxListBox*>(c))
                return l;
            if (wxListBox* l = FindListBox(*c))
                return l;
        }
        return nullptr;
    }
    /// Find File's Search pressed; the files it then lists are added to `pFound` when given.
    static void SearchFiles(wxDialog& f, std::vector<std::string>* pFound = nullptr)
    {
        ClickLabel(f, "Search");
        PumpEvents(20);
        if (!pFound)
            return;
        if (wxListBox* list = FindListBox(f))
            for (unsigned i = 0; i < list->GetCount(); ++i)
                pFound->push_back(list->GetString(i).utf8_string());
    }
    /// Find File once its events settle: Look in: `sWhere`, Search For: `sWhat`, then SearchFiles.
    static void FindFiles(wxDialog& f, const std::string& sWhere, const std::string& sWhat,
                          std::vector<std::string>* pFound = nullptr)
    {
        PumpEvents(5);
        wxWindow* what = FieldAfterLabel(f, "Search For:");
        wxWindow* where = FieldAfterLabel(f, "Look in:");
        ASSERT_TRUE(what && where);
        EXPECT_TRUE(TypeInto(*where, sWhere));
        EXPECT_TRUE(TypeInto(*what, sWhat));
        SearchFiles(f, pFound);
    }
    /// The tree view of the shown chooser's file list (GTK's widget), or null.
    static void* ListView(wxDialog& d)
    {
        struct SList {
            void* data;
            SList* next;
        };
        using TypeFn = unsigned long (*)();
        using IsAFn = int (*)(void*, unsigned long);
        using ChildrenFn = SList* (*)(void*);
        using FreeListFn = void (*)(SList*);
        using FlagFn = int (*)(void*);
        auto sym = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
        auto treeType = reinterpret_cast<TypeFn>(sym("gtk_tree_view_get_type"));
        auto containerType = reinterpret_cast<TypeFn>(sym("gtk_container_get_type"));
        auto isA = reinterpret_cast<IsAFn>(sym("g_type_check_instance_is_a"));
        auto children = reinterpret_cast<ChildrenFn>(sym("gtk_container_get_children"));
        auto freeList = reinterpret_cast<FreeListFn>(sym("g_list_free"));
        auto mapped = reinterpret_cast<FlagFn>(sym("gtk_widget_get_mapped"));
        if (!treeType || !containerType || !isA || !children || !freeList || !mapped)
            return nullptr;
        std::function<void*(void*)> find = [&](void* w) -> void* {
            if (isA(w, treeType()) && mapped(w))
                return w;
            if (!isA(w, containerType()))
                return nullptr;
            SList* list = children(w);
            void* found = nullptr;
            for (SList* l = list; l && !found; l = l->next)
                found = find(l->data);
            freeList(list);
            return found;
        };
        return find(d.GetHandle());
    }
    /// The names of the files and folders the shown chooser's list holds, from top to bottom (the
    /// rows GTK's filters let through).
    static std::vector<std::string> ListedNames(wxDialog& d)
    {
        struct SIter {
            int stamp;
            void *a, *b, *c;
        };
        using TypeFn = unsigned long (*)();
        using ModelFn = void* (*)(void*);
        using CountFn = int (*)(void*);
        using ColumnTypeFn = unsigned long (*)(void*, int);
        using IterFn = int (*)(void*, SIter*);
        using GetFn = void (*)(void*, SIter*, ...);
        using NameFn = char* (*)(void*);
        using FreeFn = void (*)(void*);
        auto sym = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
        auto fileType = reinterpret_cast<TypeFn>(sym("g_file_get_type"));
        auto model = reinterpret_cast<ModelFn>(sym("gtk_tree_view_get_model"));
        auto columns = reinterpret_cast<CountFn>(sym("gtk_tree_model_get_n_columns"));
        auto columnType = reinterpret_cast<ColumnTypeFn>(sym("gtk_tree_model_get_column_type"));
        auto first = reinterpret_cast<IterFn>(sym("gtk_tree_model_get_iter_first"));
        auto next = reinterpret_cast<IterFn>(sym("gtk_tree_model_iter_next"));
        auto get = reinterpret_cast<GetFn>(sym("gtk_tree_model_get"));
        auto baseName = reinterpret_cast<NameFn>(sym("g_file_get_basename"));
        auto unref = reinterpret_cast<FreeFn>(sym("g_object_unref"));
        auto release = reinterpret_cast<FreeFn>(sym("g_free"));
        std::vector<std::string> out;
        if (!fileType || !model || !columns || !columnType || !first || !next || !get || !baseName ||
            !unref || !release) {
            ADD_FAILURE() << "GTK's list cannot be read";
            return out;
        }
        void* tree = ListView(d);
        void* m = tree ? model(tree) : nullptr;
        if (!m)
            return out;
        // The column that holds each row's file.
        int nFile = -1;
        for (int c = 0; c < columns(m) && nFile < 0; ++c)
            if (columnType(m, c) == fileType())
                nFile = c;
        if (nFile < 0)
            return out;
        SIter it{};
        for (bool b = first(m, &it); b; b = next(m, &it)) {
            void* file = nullptr;
            get(m, &it, nFile, &file, -1);
            if (!file)
                continue;
            if (char* n = baseName(file)) {
                out.push_back(n);
                release(n);
            }
            unref(file);
        }
        return out;
    }

    /// What is wrong with the mnemonics of the shown chooser (its own labels and GTK's, as far as
    /// they are shown): a letter that two labels share ("Alt+f: In_formation:, _Find..."), or a
    /// label whose letter reaches nothing that takes the focus ("In_formation: labels nothing").
    static std::vector<std::string> MnemonicFaults(wxDialog& d)
    {
        using TypeFn = unsigned long (*)();
        using IsAFn = int (*)(void*, unsigned long);
        using ForallFn = void (*)(void*, void (*)(void*, void*), void*);
        using FlagFn = int (*)(void*);
        using KeyFn = unsigned (*)(void*);
        using TextFn = const char* (*)(void*);
        using WidgetFn = void* (*)(void*);
        auto sym = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
        static auto labelType = reinterpret_cast<TypeFn>(sym("gtk_label_get_type"));
        static auto containerType = reinterpret_cast<TypeFn>(sym("gtk_container_get_type"));
        static auto isA = reinterpret_cast<IsAFn>(sym("g_type_check_instance_is_a"));
        static auto forall = reinterpret_cast<ForallFn>(sym("gtk_container_forall"));
        static auto mapped = reinterpret_cast<FlagFn>(sym("gtk_widget_get_mapped"));
        static auto canFocus = reinterpret_cast<FlagFn>(sym("gtk_widget_get_can_focus"));
        static auto keyval = reinterpret_cast<KeyFn>(sym("gtk_label_get_mnemonic_keyval"));
        static auto text = reinterpret_cast<TextFn>(sym("gtk_label_get_label"));
        static auto target = reinterpret_cast<WidgetFn>(sym("gtk_label_get_mnemonic_widget"));
        static auto parent = reinterpret_cast<WidgetFn>(sym("gtk_widget_get_parent"));
        std::vector<std::string> faults;
        if (!labelType || !containerType || !isA || !forall || !mapped || !canFocus || !keyval || !text ||
            !target || !parent) {
            faults.push_back("GTK's labels cannot be read");
            return faults;
        }
        struct SWalk {
            std::vector<void*> labels;
            std::function<void(void*)> visit;
        } walk;
        walk.visit = [&](void* w) {
            if (!mapped(w))
                return;
            if (isA(w, labelType()))
                walk.labels.push_back(w);
            if (isA(w, containerType()))
                forall(
                    w, [](void* c, void* data) { static_cast<SWalk*>(data)->visit(c); }, &walk);
        };
        walk.visit(d.GetHandle());
        constexpr unsigned kNoKey = 0xffffff;
        std::map<unsigned, std::vector<std::string>> byKey;
        for (void* l : walk.labels) {
            const unsigned k = keyval(l);
            if (k == kNoKey)
                continue;
            const std::string sLabel = text(l) ? text(l) : "";
            byKey[k].push_back(sLabel);
            // GTK's target: the label's own widget, else the first ancestor that takes the focus.
            void* t = target(l);
            for (void* a = parent(l); !t && a; a = parent(a))
                if (canFocus(a))
                    t = a;
            if (!t)
                faults.push_back(sLabel + " labels nothing");
        }
        for (const auto& [k, labels] : byKey)
            if (labels.size() > 1) {
                std::string s = "Alt+" + std::string(1, char(k)) + ":";
                for (size_t i = 0; i < labels.size(); ++i)
                    s += (i ? ", " : " ") + labels[i];
                faults.push_back(s);
            }
        return faults;
    }

    int nSnap = 0;
};

/// Answers the next message box (GTK's own dialog, run in a loop of its own) with OK (or the GTK
/// response given: -8 Yes, -9 No) once it is on the screen: `seen` gets its text first, while it
/// shows.
class MessageBoxAnswer : public MessageBoxWalk {
public:
    explicit MessageBoxAnswer(std::function<void(const std::string&)> seen, int nResponse = -5)
        : MessageBoxWalk([seen = std::move(seen), nResponse](wxMessageDialog& box) {
              seen(box.GetMessage().utf8_string());
              RespondToBox(box, nResponse);
          })
    {}
};

} // namespace test
