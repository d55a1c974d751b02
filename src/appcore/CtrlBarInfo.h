#pragma once
// The show state of one control bar of the main frame: whether the user wants to see it and
// whether the program keeps it hidden. The bar itself lives in the shell and is reached through
// ICtrlBar; the record outlives it.

class ICtrlBar {
public:
    virtual ~ICtrlBar() = default;
    virtual void ShowBar(bool bShow, bool bDelay) = 0;
    virtual bool IsBarVisible() const = 0;
};

class CCtrlBarInfo {
public:
    /// Binds the bar (both bar and frame must be given; the frame is implied by the bar here).
    void SetControlBar(ICtrlBar* pBar);
    ICtrlBar* GetControlBar() const { return m_pBar; }
    /// The bar is going away; the record stays.
    void ReleaseControlBar() { m_pBar = nullptr; }

    /// The program shows or hides the bar; hidden-by-program becomes !bShow.
    void Show(bool bShow, bool bDelay = false);
    /// The program hides the bar.
    void Hide(bool bDelay = false);
    bool IsVisible() const;

    void Enable(bool b = true) { m_bEnabled = b; }
    void Disable() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetHiddenByProgram(bool b) { m_bHiddenByProgram = b; }
    bool IsHiddenByProgram() const { return m_bHiddenByProgram; }

    /// The bar is being hidden while visible and not by the program: the user closed it.
    void OnBarClosedByUser();

private:
    ICtrlBar* m_pBar = nullptr;
    bool m_bEnabled = true;
    bool m_bHiddenByProgram = true;
};
