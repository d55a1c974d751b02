/*
 * Describes the pages of the set-up sheets as data and builds their wx controls from it. The small
 * functions at the top compose items, rows and boxes, and MakeTemplates files the results under
 * template ids. FindSheetTemplate looks among the registered templates first and then among the
 * built-in ones. BuildTemplate walks the boxes of a template, has MakeControl create each item,
 * and returns the controls by id together with the labels of each row, so that a sheet can reach
 * them without knowing the layout.
 */
#include "ui/setup/SheetTemplates.h"

#include "ui/controls/ExtControls.h"
#include "ui/controls/ThumbnailWx.h"
#include "ui/controls/WholeSpin.h"

#include <algorithm>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using K = STemplateItem;

// A plain caption: the id -1 is never looked up, since BuildTemplate keeps labels out of the
// control map and files them with their row.
STemplateItem L(const char* s)
{
    return {K::Label, -1, s};
}
// bGroup matters for radio buttons only: it starts a new group, which the radio buttons after it
// join.
STemplateItem I(K::Kind k, int id, const char* s = "", bool bGroup = false)
{
    return {k, id, s, bGroup};
}
STemplateItem Num(int id)
{
    STemplateItem it{K::Edit, id, ""};
    // Makes MakeControl build a short number field instead of the wide one for lists of members.
    it.bNumber = true;
    return it;
}

// The simple form has one set-up button (1232) for both methods. The full form gives each method
// its own (1287 and 1288) and adds the uncertainty test row. The radio ids are the same in both,
// so code that reads the chosen method need not know which form is shown.
STemplateBox ValidationBox(bool bSimple)
{
    // The last value is the column: 0 puts the box on the left of the page, 1 on the right.
    STemplateBox b{"Validation Method", {}, 0};
    b.rows.push_back({{I(K::Radio, 1021, "&Leverage Correction", true)}});
    if (bSimple) {
        b.rows.push_back({{I(K::Radio, 1049, "C&ross Validation")}});
        b.rows.push_back({{I(K::Radio, 1034, "&Test Set")}});
        b.rows.push_back({{I(K::Button, 1232, "Set&up...")}});
    } else {
        b.rows.push_back({{I(K::Radio, 1049, "C&ross Validation"), I(K::Button, 1287, "Set&up...")}});
        b.rows.push_back({{I(K::Radio, 1034, "&Test Set"), I(K::Button, 1288, "Set&up...")}});
        b.rows.push_back({{I(K::Check, 1298, "Uncertaint&y test:"), I(K::Text, 1305, "Opt PCs"),
                           I(K::Button, 1303, "...")}});
    }
    return b;
}

STemplateBox MethodBox()
{
    STemplateBox b{"Method", {}, 0};
    b.rows.push_back({{I(K::Text, 1138, ""), I(K::Radio, 1186, "PLS&1", true), I(K::Radio, 1185, "PLS&2"),
                       I(K::Radio, 1035, "P&CR"), I(K::Radio, 1187, "&MLR")}});
    return b;
}

STemplateBox OptionsBox()
{
    STemplateBox b{"Options", {}, 1};
    b.rows.push_back({{I(K::Text, 1039, "Num &PCs:"), Num(1042)}});
    b.rows.push_back({{I(K::Text, 1306, "M&odel Size:"), I(K::Combo, 1307)}});
    b.rows.push_back({{I(K::Check, 1161, "C&enter Data")}});
    b.rows.push_back({{I(K::Check, 1054, "Add Start &Noise")}});
    b.rows.push_back({{I(K::Check, 1162, "&Issue Warnings"), I(K::Button, 1235, "&Warning Limits...")}});
    return b;
}

STemplateBox InfoBox()
{
    STemplateBox b{"In&formation", {}, 1};
    b.rows.push_back({{I(K::Info, 1023)}});
    return b;
}

// The rows shared by the variable and sample pages: the set to use and the members kept out of it.
// Both pages use the same ids, so a lookup has to name the page or rely on the active one.
STemplateBox SetBox(const char* sSetLabel, bool bIntSqu)
{
    // An empty caption makes BuildTemplate lay the rows out without a frame.
    STemplateBox b{"", {}, 0};
    STemplateRow first{{L(sSetLabel), I(K::SetCombo, 1155), I(K::Button, 1156, "&Define...")}};
    // The doubled ampersand shows as a single "&"; one alone would mark a keyboard shortcut.
    if (bIntSqu)
        first.items.push_back(I(K::Button, 1290, "I && S..."));
    b.rows.push_back(first);
    b.rows.push_back({{L("&Keep Out of Calculation:"), I(K::Edit, 1158), I(K::Button, 1157, "&Select...")}});
    return b;
}

std::map<int, SSheetTemplate> MakeTemplates()
{
    std::map<int, SSheetTemplate> t;
    // The full and simple forms come in pairs: 10003 and 10004 are 10001 and 10002 with the method
    // box placed on top.
    t[10001] = {{ValidationBox(false), OptionsBox()}};
    t[10002] = {{ValidationBox(true), InfoBox()}};
    t[10003] = {{MethodBox(), ValidationBox(false), OptionsBox()}};
    t[10004] = {{MethodBox(), ValidationBox(true), InfoBox()}};
    STemplateBox weights{"Weights", {{{I(K::Text, 1159, "All 1.0"), I(K::Button, 1160, "&Weights...")}}}, 0};
    // Differs from 10100 only in the interaction and squares button, 1290.
    t[10110] = {{SetBox("V&ariable Set:", true), weights}};
    t[10100] = {{SetBox("V&ariable Set:", false), weights}};
    STemplateBox samples = SetBox("S&ample Set:", false);
    // The frozen samples row is appended to the shared box, so its label is aligned with the two
    // above it.
    samples.rows.push_back(
        {{L("Fro&zen Calibration Samples:"), I(K::Edit, 1294), I(K::Button, 1295, "Select...")}});
    t[10112] = {{samples}};
    // Works on the same map, so its templates are found in the same way as those above.
    AddModelSheetTemplates(t);
    return t;
}

wxWindow* MakeControl(const STemplateItem& it, wxWindow* pParent)
{
    const wxString label = wxString::FromUTF8(it.sLabel);
    switch (it.kind) {
    case K::Label:
        return new wxStaticText(pParent, wxID_ANY, label);
    case K::Text:
        return new wxStaticText(pParent, it.id, label);
    case K::Edit: {
        auto* e = new CExtEdit(pParent, it.id);
        // Both forms take numbers. The wide one also accepts comma, dash and space, so that a list
        // such as "1,3-5, 9" can be typed.
        e->SetDataType(EXT_EDIT_NUM);
        if (it.bNumber) {
            e->SetMaxLength(10);
            e->SetMinSize(wxSize(pParent->FromDIP(60), -1));
        } else {
            e->SetLegalChars(",- ", false);
            e->SetMaxLength(5000);
            e->SetMinSize(wxSize(pParent->FromDIP(180), -1));
        }
        return e;
    }
    case K::Info:
        return new wxTextCtrl(pParent, it.id, wxEmptyString, wxDefaultPosition,
                              wxSize(pParent->FromDIP(220), pParent->FromDIP(90)),
                              wxTE_MULTILINE | wxTE_READONLY);
    case K::Combo:
        return new CExtComboBox(pParent, it.id, wxDefaultPosition, wxSize(pParent->FromDIP(110), -1));
    case K::SetCombo: {
        auto* c = new CSetComboBox(pParent, it.id, wxDefaultPosition, wxSize(pParent->FromDIP(240), -1));
        c->InitColumns();
        return c;
    }
    case K::Check:
        return new CExtCheckBox(pParent, it.id, label);
    case K::Radio: {
        auto* r = new wxRadioButton(pParent, it.id, label, wxDefaultPosition, wxDefaultSize,
                                    it.bGroup ? wxRB_GROUP : 0);
        // A plain wx radio button, so the call to PostPerformAction on gaining focus is attached
        // here. Skip lets the control's own focus handling go on.
        r->Bind(wxEVT_SET_FOCUS, [r](wxFocusEvent& e) {
            e.Skip();
            PostPerformAction(r);
        });
        return r;
    }
    case K::Button:
        return new CExtButton(pParent, it.id, label);
    case K::TextEdit: {
        auto* e = new wxTextCtrl(pParent, it.id, wxEmptyString);
        e->SetMinSize(wxSize(pParent->FromDIP(180), -1));
        return e;
    }
    case K::List: {
        // With a line count the height follows the font: 5 lines at a character height of 16 give
        // 5 * (16 + 6) + 4 = 114 pixels. Without one it is a fixed 110, scaled for the display.
        const int nHeight =
            it.nLines > 0 ? it.nLines * (pParent->GetCharHeight() + 6) + 4 : pParent->FromDIP(110);
        auto* l = new CExtListBox(pParent, it.id, wxDefaultPosition, wxSize(pParent->FromDIP(380), nHeight),
                                  wxBORDER_SUNKEN);
        // The template gives column positions in DPI-independent units; ListHeader scales the same
        // values, so headers and columns stay lined up.
        for (const int c : it.columns)
            l->SetColumnPos(pParent->FromDIP(c));
        return l;
    }
    case K::Picture:
        return new CThumbnailCtrl(pParent, it.id, pParent->FromDIP(wxSize(120, 100)));
    case K::Spin: {
        auto* sp = new wxSpinCtrl(pParent, it.id, wxEmptyString, wxDefaultPosition,
                                  wxSize(pParent->FromDIP(130), -1), wxSP_ARROW_KEYS, 0, 9999, 0);
        sp->SetIncrement(it.nStep);
        TakeEveryKey(*sp);
        return sp;
    }
    }
    return nullptr;
}

// Splits the label at each "|" and places the parts at the list's column starts. "Name|Size" gives
// "Name" at the first position and "Size" at the second; a trailing bar gives an empty last
// header. Parts beyond the given columns are placed at 0.
wxWindow* ListHeader(const STemplateItem& it, wxWindow* pParent)
{
    auto* header = new wxWindow(pParent, wxID_ANY);
    int nHeight = 0;
    size_t nStart = 0;
    for (size_t c = 0; nStart <= it.sLabel.size(); ++c) {
        const size_t nBar = it.sLabel.find('|', nStart);
        // Without a further bar, npos as the length takes the rest of the text.
        const std::string sText = it.sLabel.substr(nStart, nBar == std::string::npos ? nBar : nBar - nStart);
        const int x = c < it.columns.size() ? pParent->FromDIP(it.columns[c]) : 0;
        auto* t = new wxStaticText(header, wxID_ANY, wxString::FromUTF8(sText), wxPoint(x + 2, 0));
        nHeight = std::max(nHeight, t->GetBestSize().GetHeight());
        if (nBar == std::string::npos)
            break;
        nStart = nBar + 1;
    }
    // The texts are placed by position and not by a sizer, so the height has to be set here for
    // the row to get its space.
    header->SetMinSize(wxSize(-1, nHeight));
    return header;
}

// Controls that gain from extra width share what the row has to spare; number fields, buttons and
// the like keep their own width.
bool Stretches(const STemplateItem& it)
{
    return it.kind == K::SetCombo || it.kind == K::Info || it.kind == K::TextEdit || it.kind == K::List ||
           (it.kind == K::Edit && !it.bNumber);
}

} // namespace

namespace {

std::map<int, SSheetTemplate>& RegisteredTemplates()
{
    // Created at first use, so templates can be registered during static initialisation whatever
    // the order of the source files.
    static std::map<int, SSheetTemplate> t;
    return t;
}

} // namespace

void RegisterSheetTemplate(int nTemplateId, SSheetTemplate t)
{
    // Registering an id again replaces its template. The entry is assigned in place, so a pointer
    // returned earlier by FindSheetTemplate then shows the new content.
    RegisteredTemplates()[nTemplateId] = std::move(t);
}

const SSheetTemplate* FindSheetTemplate(int nTemplateId)
{
    // Searched first, so a registered template takes precedence over a built-in one with the same
    // id. The pointers returned stay valid as templates are added, because a map does not move its
    // entries.
    if (const auto r = RegisteredTemplates().find(nTemplateId); r != RegisteredTemplates().end())
        return &r->second;
    static const std::map<int, SSheetTemplate> templates = MakeTemplates();
    const auto it = templates.find(nTemplateId);
    return it == templates.end() ? nullptr : &it->second;
}

SBuiltTemplate BuildTemplate(const SSheetTemplate& t, wxWindow* pParent, wxSizer* pSizer)
{
    SBuiltTemplate built;
    wxBoxSizer* columns[2] = {new wxBoxSizer(wxVERTICAL), new wxBoxSizer(wxVERTICAL)};
    // Labels line up: the first label of each row of a page box gets the width of the widest.
    for (const STemplateBox& box : t.boxes) {
        wxSizer* boxSizer = nullptr;
        wxWindow* parent = pParent;
        if (!box.sCaption.empty()) {
            auto* sb = new wxStaticBoxSizer(wxVERTICAL, pParent, wxString::FromUTF8(box.sCaption));
            // The controls of a framed box are made as children of the static box, as
            // wxStaticBoxSizer expects; those of an unframed box belong directly to `pParent`.
            parent = sb->GetStaticBox();
            boxSizer = sb;
        } else {
            boxSizer = new wxBoxSizer(wxVERTICAL);
        }
        std::vector<wxWindow*> firstLabels;
        bool bBoxStretches = false;
        for (const STemplateRow& row : box.rows) {
            auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
            std::vector<wxWindow*> labels;
            // The first control that is not a label names the row. In the sample set row this is
            // 1155, so rowLabels[1155] holds the "Sample Set:" label, and a sheet can hide or
            // disable the label along with its control.
            int nFirstId = -1;
            for (size_t i = 0; i < row.items.size(); ++i) {
                const STemplateItem& it = row.items[i];
                wxWindow* w = MakeControl(it, parent);
                const bool bLast = i + 1 == row.items.size();
                if (it.kind == K::List && !it.sLabel.empty()) {
                    // Column headers ("|" between them) above the list, at its column starts.
                    auto* column = new wxBoxSizer(wxVERTICAL);
                    column->Add(ListHeader(it, parent), 0, wxEXPAND | wxBOTTOM, 2);
                    column->Add(w, 1, wxEXPAND);
                    rowSizer->Add(column, 1, wxEXPAND | (bLast ? 0 : wxRIGHT), 6);
                } else {
                    // A picture that comes and goes keeps its place, so the sheet keeps its layout.
                    const int nReserve = it.kind == K::Picture ? wxRESERVE_SPACE_EVEN_IF_HIDDEN : 0;
                    const int nAlign = it.kind == K::List ? int(wxEXPAND) : int(wxALIGN_CENTER_VERTICAL);
                    // The gap of 6 goes between items only, so the last one ends flush with the
                    // row.
                    rowSizer->Add(w, Stretches(it) ? 1 : 0, nAlign | (bLast ? 0 : wxRIGHT) | nReserve, 6);
                }
                if (it.kind == K::Label) {
                    labels.push_back(w);
                    // Only a label that opens its row is aligned; one further along would be
                    // widened for no use.
                    if (i == 0)
                        firstLabels.push_back(w);
                    continue;
                }
                // An id used twice in one template would leave only the later control reachable.
                built.controls[it.id] = w;
                if (nFirstId < 0)
                    nFirstId = it.id;
            }
            // Stored after the whole row was read, so labels that follow the first control are
            // included. A row of labels alone has no id to be filed under.
            if (nFirstId >= 0)
                built.rowLabels[nFirstId] = labels;
            // A list takes the height its page has to spare, so that it shows as many lines as fit.
            const bool bListRow = std::any_of(row.items.begin(), row.items.end(),
                                              [](const STemplateItem& it) { return it.kind == K::List; });
            // One list row is enough to make the whole box stretch; otherwise the row could not
            // grow inside it.
            bBoxStretches = bBoxStretches || bListRow;
            boxSizer->Add(rowSizer, bListRow ? 1 : 0, wxEXPAND | wxALL, 4);
        }
        // The width is worked out per box: labels 80 and 120 wide both get 120, so the controls
        // after them start at the same place.
        int widest = 0;
        for (wxWindow* w : firstLabels)
            widest = std::max(widest, w->GetBestSize().GetWidth());
        for (wxWindow* w : firstLabels)
            w->SetMinSize(wxSize(widest, -1));
        // Every column number other than 1 falls to the left.
        columns[box.nColumn == 1 ? 1 : 0]->Add(boxSizer, bBoxStretches ? 1 : 0, wxEXPAND | wxBOTTOM, 6);
    }
    auto* both = new wxBoxSizer(wxHORIZONTAL);
    // Spare width goes to the left column alone; the right one stays as wide as its boxes need.
    both->Add(columns[0], 1, wxEXPAND | wxRIGHT, 8);
    both->Add(columns[1], 0, wxEXPAND);
    pSizer->Add(both, 1, wxEXPAND | wxALL, 8);
    return built;
}
