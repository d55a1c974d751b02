/*
 * Fills the caller's map with page layouts for the prediction sheet, keyed by template number.
 * Small helpers make single items and the set row, the boxes collect the rows, and a finished page
 * is assigned to its number. An entry already in the map under that number is replaced.
 */
#include "ui/setup/SheetTemplates.h"

namespace {

using K = STemplateItem;

STemplateItem L(const char* s)
{
    return {K::Label, -1, s};
}
// The values in braces are positional, so they must follow the field order of STemplateItem: kind,
// id, label.
STemplateItem I(K::Kind k, int id, const char* s = "")
{
    return {k, id, s};
}
STemplateItem Num(int id)
{
    STemplateItem it{K::Edit, id, ""};
    it.bNumber = true;
    return it;
}

// With bLabelHasId the label becomes a text item with the id 1017, which can be told apart from
// other labels; without it the label has the shared id -1.
STemplateRow SetRow(const char* sLabel, bool bLabelHasId)
{
    STemplateRow r;
    r.items.push_back(bLabelHasId ? I(K::Text, 1017, sLabel) : L(sLabel));
    r.items.push_back(I(K::SetCombo, 1155));
    r.items.push_back(I(K::Button, 1156, "&Define..."));
    return r;
}

} // namespace

void AddModelSheetTemplates(std::map<int, SSheetTemplate>& t)
{
    // Prediction: the model, its components and transformations; warnings beside them.
    STemplateBox model{"Model", {}, 0};
    model.rows.push_back(
        {{I(K::Text, 1088, "&Model Name:"), I(K::TextEdit, 1089), I(K::Button, 1233, "&Find...")}});
    model.rows.push_back({{I(K::Text, 1091, "N&umber of Components:"), Num(1042),
                           I(K::Button, 1237, "&Variance..."), I(K::Button, 1291, "Pretreat...")}});
    model.rows.push_back({{I(K::Text, 1297, "Number of Pretreatments:"), Num(1296)}});
    model.rows.push_back({{I(K::Text, 1314, "Num Of Pretreatment Vars:"), Num(1316)}});
    STemplateBox options{"Options", {}, 1};
    options.rows.push_back({{I(K::Check, 1162, "&Issue Warnings")}});
    options.rows.push_back({{I(K::Button, 1235, "Warnin&g Limits...")}});
    options.rows.push_back({{I(K::Picture, 1217)}});
    t[10010] = {{model, options}};

    STemplateBox samples{"", {}, 0};
    samples.rows.push_back({{L("S&ample Set:"), I(K::SetCombo, 1155), I(K::Button, 1156, "&Define...")}});
    samples.rows.push_back(
        {{L("&Keep Out of Calculation:"), I(K::Edit, 1158), I(K::Button, 1157, "&Select...")}});
    t[10103] = {{samples}};

    // The keep-out edit has the id 1272 here and no button beside it, whereas the sample page uses
    // 1158 with a button to select.
    STemplateBox xvars{"", {}, 0};
    xvars.rows.push_back(SetRow("V&ariable Set:", true));
    xvars.rows.push_back({{L("&Keep Out of Calculation:"), I(K::Edit, 1272)}});
    t[10108] = {{xvars}};

    // The check box stands above the set row in the same box, so both belong to one group on the
    // page.
    STemplateBox yref{"", {}, 0};
    yref.rows.push_back({{I(K::Check, 1087, "Include &Y-reference")}});
    yref.rows.push_back(SetRow("V&ariable Set:", true));
    t[10105] = {{yref}};

    STemplateBox pretreat{"", {}, 0};
    pretreat.rows.push_back(SetRow("V&ariable Set:", true));
    t[16052] = {{pretreat}};
}
