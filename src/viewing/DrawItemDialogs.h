#pragma once
// The models of the draw items' property dialogs, "Text Properties" and "Line Properties": their
// fields, the 43 colour buttons of the current colour scheme, the size and alignment radios of a
// text, and the rules that tie a line's style to its width (a styled line is 1 pixel wide, a wider
// one is solid). The windows only show what these say.

#include "plotting/DrawObjects.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The colours of the 43 buttons, from the screen's current colour scheme.
std::vector<PlotColor> DrawItemColors();

/// Longest text the text field takes.
inline constexpr size_t kMaxDrawTextLength = 255;

class CTextPropertiesModel {
public:
    explicit CTextPropertiesModel(const STextProps& props);

    /// The font families the list offers; the face is selected by its beginning (case ignored),
    /// else the first family.
    void SetFamilies(std::vector<std::string> families);
    const std::vector<std::string>& Families() const { return m_Families; }
    /// The selected family, -1 without any.
    int32_t FamilyIndex() const { return m_nFamily; }
    void SelectFamily(int32_t n);

    const std::string& Text() const { return m_sText; }
    /// Cut to the field's length.
    void SetText(const std::string& s);
    /// 0 "Small", 1 "Normal", 2 "Large".
    int32_t SizeRadio() const { return m_nSize; }
    void SetSizeRadio(int32_t n) { m_nSize = n; }
    /// 0 "Left", 1 "Center", 2 "Right".
    int32_t HAlignRadio() const { return m_nHAlign; }
    void SetHAlignRadio(int32_t n) { m_nHAlign = n; }
    /// 0 "Top", 1 "Center", 2 "Bottom".
    int32_t VAlignRadio() const { return m_nVAlign; }
    void SetVAlignRadio(int32_t n) { m_nVAlign = n; }
    int32_t Color() const { return m_nColor; }
    void SetColor(int32_t n);

    /// The values OK takes back.
    STextProps Result() const;

private:
    STextProps m_In;
    std::string m_sText;
    std::vector<std::string> m_Families;
    int32_t m_nFamily = -1;
    int32_t m_nSize = 1;
    int32_t m_nHAlign = 0;
    int32_t m_nVAlign = 0;
    int32_t m_nColor = 0;
};

class CLinePropertiesModel {
public:
    static constexpr std::array<const char*, kNoOfDrawLineStyles> kStyleTexts = {"Solid", "Dash", "Dot",
                                                                                 "Dash Dot", "Dash Dot Dot"};

    explicit CLinePropertiesModel(const SLineProps& props);

    int32_t StyleIndex() const { return m_nStyle; }
    bool StyleEnabled() const { return m_bStyleEnabled; }
    const std::string& WidthText() const { return m_sWidth; }
    bool WidthEnabled() const { return m_bWidthEnabled; }
    int32_t Color() const { return m_nColor; }
    void SetColor(int32_t n);

    /// A style chosen in the list: any but "Solid" sets the width to 1 and locks the field.
    void SelectStyle(int32_t n);
    /// The width field changed: other than 1 it makes the line solid and locks the list.
    void TypeWidth(const std::string& s);
    /// OK: false with the message when the width is not a whole number from 1 to 20.
    bool Ok(std::string& sMessage);
    /// The values OK takes back.
    SLineProps Result() const { return m_Out; }

private:
    int32_t m_nStyle = 0;
    std::string m_sWidth;
    bool m_bStyleEnabled = true;
    bool m_bWidthEnabled = true;
    int32_t m_nColor = 0;
    SLineProps m_Out;
};
