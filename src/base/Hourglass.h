#pragma once
// Wait cursor with an optional status-bar text, for the lifetime of a scope. Reaches the user
// interface through plat::Hooks(); without a main window only the cursor changes.

class CHourglass {
public:
    /// With bShow the wait cursor is shown at once; otherwise nothing happens yet.
    explicit CHourglass(bool bShow = true);
    /// Shows the wait cursor and puts the text into the status bar.
    explicit CHourglass(const char* sStatusText);
    /// Ends every wait cursor this object began, then puts the idle text back into the status bar.
    virtual ~CHourglass();

    CHourglass(const CHourglass&) = delete;
    CHourglass& operator=(const CHourglass&) = delete;

    /// TRUE begins a wait cursor (again: a second Show(true) needs a second Show(false));
    /// FALSE ends the last one begun, if any.
    void Show(bool bShow);
    /// Puts the text into the status bar when there is a main window ("CHourglass::SetStatusText-1"
    /// for a null text).
    void SetStatusText(const char* sStatusText);
    /// Puts the idle text ("For Help, press F1") back when there is a main window.
    void RestoreStatusText();

    /// Wait cursors begun by this object and not yet ended.
    int GetShownCount() const { return m_nShown; }

private:
    int m_nShown = 0;
};
