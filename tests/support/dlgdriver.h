// Drives a real modal dialog from a thread timer, which the dialog's own
// modal loop dispatches: each tick finds the thread's active dialog, runs one
// scripted step on it (fill controls, select items, check buttons, inspect)
// and presses a button, recording what it saw before and after the press.
// Nested dialogs opened by a press are driven by the following steps.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One control as the driver saw it.
struct DlgControlState {
    std::string className;               // upper case: EDIT, LISTBOX, COMBOBOX, BUTTON, ...
    std::string text;                    // window text (a combo box's edit text)
    std::vector<std::string> items;      // list and combo box items, in order
    std::vector<int> selected;           // selected indexes (list: all of them; combo: current)
    int checked = 0;                     // BM_GETCHECK of buttons
    bool enabled = false;
    bool visible = false;
};

// A dialog as the driver saw it; controls by item id.
struct DlgSnapshot {
    bool open = false;                   // false: the dialog had ended
    std::string caption;
    std::map<int, DlgControlState> controls;
    // The control's state; an empty state (className "") when missing.
    const DlgControlState& at(int id) const;
    std::string text(int id) const { return at(id).text; }
    const std::vector<std::string>& items(int id) const { return at(id).items; }
};

// One scripted step: actions run in order on the dialog, then a press.
class DlgStep {
public:
    DlgStep& set(int id, const std::string& text);       // SetDlgItemText
    DlgStep& select(int id, int index);                  // list or combo, with its notification
    DlgStep& selectText(int id, const std::string& text);// exact item text, ignoring case
    DlgStep& multiSelect(int id, const std::vector<int>& indexes);  // multiple-selection list
    DlgStep& check(int id, bool on = true);              // BM_SETCHECK
    DlgStep& command(int id, int code);                  // WM_COMMAND notification from a control
    DlgStep& scroll(int spinId, int code, bool vertical = true);  // WM_VSCROLL/WM_HSCROLL from a control
    DlgStep& run(std::function<void(HWND)> fn);          // anything else
    DlgStep& press(int button);                          // WM_COMMAND BN_CLICKED; 0 presses nothing
    DlgStep& menu(int commandId);                        // WM_COMMAND from a menu item
    // Helpers used by the driver.
    void apply(HWND dlg) const;
    void applyMenu(HWND dlg) const;
    int button() const { return button_; }
private:
    std::vector<std::function<void(HWND)>> actions_;
    int button_ = 0;
    int menu_ = 0;
};

// Shorthands.
DlgStep dlgPress(int button);
DlgStep dlgSetPress(int id, const std::string& text, int button);

// What one step saw.
struct DlgSeen {
    DlgSnapshot before;   // after the step's actions, before the press
    DlgSnapshot after;    // after the press (open false when the dialog ended)
};

// Installs a script for the lifetime of the object (one at a time).
class DialogDriver {
public:
    explicit DialogDriver(std::vector<DlgStep> steps, UINT intervalMs = 20);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    const std::vector<DlgSeen>& seen() const { return seen_; }
    const DlgSeen& seen(size_t i) const { return seen_.at(i); }
    size_t stepsRun() const { return next_; }
    // True when a dialog was still open after the last step: the driver then
    // cancelled it so the test could go on.
    bool overran() const { return overran_; }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);
    void onTick();
    std::vector<DlgStep> steps_;
    std::vector<DlgSeen> seen_;
    size_t next_ = 0;
    bool overran_ = false;
    UINT_PTR timer_ = 0;
};

// The active (visible, enabled) dialog of this thread; null when none.
HWND dlgDriverFindDialog();
// Everything a dialog shows: its caption and every child control.
DlgSnapshot dlgDriverSnapshot(HWND dlg);
