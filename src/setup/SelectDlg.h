#pragma once
// "Select one Model": the small choice a prediction sheet offers when a typed model name matches
// more than one stored model file. Each line is "name|type" (two list columns); the answer is the
// 0-based position of the chosen line in the caller's array. The window layer installs a runner
// that shows the list; tests script it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSelectDlg {
public:
    static constexpr const char* kCaption = "Select one Model";
    static constexpr const char* kPrompt = "More than one model is found, please select the correct one.";
    static constexpr int32_t kTemplateId = 10019;
    static constexpr int32_t IDC_MODEL_LIST = 1090;

    /// Shows the dialog modally and answers 1 (OK) or 2 (Cancel); it calls OnInitDialog first and
    /// OnOK for the OK button (or a double click), which may refuse. Without a runner: Cancel.
    using Runner = std::function<int(CSelectDlg&)>;
    static void SetRunner(Runner r);

    /// The array and the integer stay the caller's; the array must not be empty
    /// ("CSelectDlg::CSelectDlg-1").
    CSelectDlg(const std::vector<std::string>* pModelNameArray, int32_t* pnSelected);

    /// 1 with the chosen index written to the caller's integer; 2 leaves it unchanged.
    int DoModal();

    // --- what the window layer calls ---
    /// Fills the list with the caller's lines in order and selects line 0.
    void OnInitDialog();
    /// True (close with OK) when a line is selected, its index written to the caller's integer;
    /// false (beep, stay open) otherwise.
    bool OnOK();
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int32_t GetCurSel() const { return m_nCurSel; }
    /// -1 clears the selection; positions outside the list are ignored.
    void SetCurSel(int32_t n);

private:
    const std::vector<std::string>* m_pModelNameArray;
    int32_t* m_pnSelected;
    std::vector<std::string> m_lines;
    int32_t m_nCurSel = -1;
};
