#pragma once
// The dialog templates of the set-up sheets: the sheets' own parts (the validation choices, the
// components, the model size, the method of a regression) and their pages (set combo, keep-out,
// weights, frozen samples), as rows of controls in boxes. BuildTemplate makes the controls of a
// template in a window with sizers; ids repeat from page to page.

#include <map>
#include <string>
#include <vector>

class wxSizer;
class wxWindow;

struct STemplateItem {
    enum Kind {
        Label, ///< a text without id of its own; shown with the row's first control that has one
        Text,  ///< a text the sheet changes (it has an id)
        Edit,  ///< a set or number edit, checked when left
        Info,  ///< a read-only text of several lines
        Combo, ///< an owner-drawn combo box with "|" columns
        SetCombo,
        Check,
        Radio,    ///< a radio button; `bGroup` starts a group
        Button,   ///< a push button
        TextEdit, ///< an edit of any text (a name)
        List,     ///< a list box with "|" columns starting at `columns`
        Picture,  ///< the explained-variance thumbnail of the file its text names
        Spin,     ///< a number with arrows stepping by `nStep`
    };
    Kind kind = Label;
    int id = -1;
    std::string sLabel;
    bool bGroup = false;
    /// Edits: digits only (a count), else digits and ",- " (a set text).
    bool bNumber = false;
    /// Lists: the column starts in pixels at 96 dpi.
    std::vector<int> columns = {};
    /// Spins: the step of one click of an arrow.
    int nStep = 1;
    /// Lists: the lines shown without scrolling (0: a list of the default height).
    int nLines = 0;
};

struct STemplateRow {
    std::vector<STemplateItem> items;
};

/// A column of boxes (a titled box when `sCaption` is not empty).
struct STemplateBox {
    std::string sCaption;
    std::vector<STemplateRow> rows;
    int nColumn = 0; ///< boxes of column 0 are left of those of column 1
};

struct SSheetTemplate {
    std::vector<STemplateBox> boxes;
};

/// The templates of the sheets that use stored models (their main parts and pages).
void AddModelSheetTemplates(std::map<int, SSheetTemplate>& t);

/// The template of that id, or null.
const SSheetTemplate* FindSheetTemplate(int nTemplateId);
/// Adds (or replaces) a template of a sheet defined elsewhere; FindSheetTemplate finds it first.
void RegisterSheetTemplate(int nTemplateId, SSheetTemplate t);

/// The controls made from a template: by id, and the rows (label and controls) for showing them.
struct SBuiltTemplate {
    std::map<int, wxWindow*> controls;
    /// Each control with an id and the labels of its row (hidden with it).
    std::map<int, std::vector<wxWindow*>> rowLabels;
};

/// Makes the template's controls as children of `pParent`, laid out in `pSizer`.
SBuiltTemplate BuildTemplate(const SSheetTemplate& t, wxWindow* pParent, wxSizer* pSizer);
