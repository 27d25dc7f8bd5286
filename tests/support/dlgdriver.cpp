/*
 * Plays scripted steps against whichever dialog is open on the current thread. The DlgStep
 * builders only store closures; no window is touched until a timer tick reaches onTick, which
 * applies the step's actions, takes a snapshot, sends the press or menu command and takes a second
 * snapshot. A timer callback gets no pointer of its own, so the ticks find the driver through
 * g_driver. Messages are sent, not posted, so a press that opens a nested modal dialog returns
 * only once that dialog has ended.
 */
#include "tests/support/dlgdriver.h"
#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
DialogDriver* g_driver = nullptr;

struct FindState {
    HWND found = nullptr;
};

// A modal dialog disables its owner, so of two nested dialogs the enabled one is the inner. #32770
// is the system's window class for dialogs; returning FALSE ends the search at the first match.
BOOL CALLBACK findDialogProc(HWND w, LPARAM arg)
{
    char cls[16];
    if (IsWindowVisible(w) && IsWindowEnabled(w) && GetClassNameA(w, cls, sizeof cls) &&
        strcmp(cls, "#32770") == 0) {
        reinterpret_cast<FindState*>(arg)->found = w;
        return FALSE;
    }
    return TRUE;
}

std::string windowText(HWND w)
{
    int n = GetWindowTextLengthA(w);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(w, &s[0], n + 1);
    // The reported length can be larger than the text copied, so the string is cut at its
    // terminator.
    s.resize(strlen(s.c_str()));
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string itemText(HWND w, bool combo, int i)
{
    LRESULT n = SendMessageA(w, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
    // CB_ERR and LB_ERR are negative, as for an index out of range.
    if (n < 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(w, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(strlen(s.c_str()));
    return s;
}

struct SnapArg {
    HWND dlg;
    DlgSnapshot* snap;
};

BOOL CALLBACK snapChild(HWND w, LPARAM arg)
{
    SnapArg& a = *reinterpret_cast<SnapArg*>(arg);
    if (GetParent(w) != a.dlg) return TRUE;   // only the dialog's own controls
    int id = GetDlgCtrlID(w);
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    DlgControlState st;
    st.className = upper(cls);
    st.text = windowText(w);
    st.enabled = IsWindowEnabled(w) != 0;
    st.visible = IsWindowVisible(w) != 0;
    if (st.className == "LISTBOX") {
        LRESULT n = SendMessageA(w, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            st.items.push_back(itemText(w, false, i));
            // LB_GETSEL answers above zero for a selected item, 0 for an unselected one and
            // LB_ERR, below zero, on failure.
            if (SendMessageA(w, LB_GETSEL, i, 0) > 0) st.selected.push_back(i);
        }
    } else if (st.className == "COMBOBOX") {
        LRESULT n = SendMessageA(w, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) st.items.push_back(itemText(w, true, i));
        LRESULT sel = SendMessageA(w, CB_GETCURSEL, 0, 0);
        if (sel >= 0) st.selected.push_back(static_cast<int>(sel));
    } else if (st.className == "BUTTON") {
        st.checked = static_cast<int>(SendMessageA(w, BM_GETCHECK, 0, 0));
    }
    // The first control of an id wins (a combo box's inner parts are not children of the dialog).
    a.snap->controls.emplace(id, std::move(st));
    return TRUE;
}

bool isCombo(HWND w)
{
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    return upper(cls) == "COMBOBOX";
}

// Selecting by message does not make a list or combo box notify its parent as a user's click
// would, so the steps send the notification themselves; it is handled before this returns.
void notifyParent(HWND dlg, int id, int code)
{
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}
}  // namespace

const DlgControlState& DlgSnapshot::at(int id) const
{
    static const DlgControlState none;
    auto it = controls.find(id);
    return it == controls.end() ? none : it->second;
}

HWND dlgDriverFindDialog()
{
    FindState st;
    EnumThreadWindows(GetCurrentThreadId(), findDialogProc, reinterpret_cast<LPARAM>(&st));
    return st.found;
}

DlgSnapshot dlgDriverSnapshot(HWND dlg)
{
    DlgSnapshot snap;
    // A handle that is null, destroyed or hidden gives the default snapshot, with open false.
    if (!dlg || !IsWindow(dlg) || !IsWindowVisible(dlg)) return snap;
    snap.open = true;
    snap.caption = windowText(dlg);
    SnapArg a{dlg, &snap};
    EnumChildWindows(dlg, snapChild, reinterpret_cast<LPARAM>(&a));
    return snap;
}

DlgStep& DlgStep::set(int id, const std::string& text)
{
    // Captured by value: the action runs on a later tick, when the caller's arguments may be gone.
    actions_.push_back([id, text](HWND d) { SetDlgItemTextA(d, id, text.c_str()); });
    return *this;
}

DlgStep& DlgStep::select(int id, int index)
{
    actions_.push_back([id, index](HWND d) {
        HWND c = GetDlgItem(d, id);
        if (!c) return;
        if (isCombo(c)) {
            SendMessageA(c, CB_SETCURSEL, index, 0);
            notifyParent(d, id, CBN_SELCHANGE);
        } else {
            SendMessageA(c, LB_SETCURSEL, index, 0);
            notifyParent(d, id, LBN_SELCHANGE);
        }
    });
    return *this;
}

DlgStep& DlgStep::selectText(int id, const std::string& text)
{
    actions_.push_back([id, text](HWND d) {
        HWND c = GetDlgItem(d, id);
        if (!c) return;
        bool combo = isCombo(c);
        LRESULT n = SendMessageA(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            // The first match is taken; without one the selection stays as it was and no
            // notification goes out.
            if (upper(itemText(c, combo, i)) != upper(text)) continue;
            SendMessageA(c, combo ? CB_SETCURSEL : LB_SETCURSEL, i, 0);
            notifyParent(d, id, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
            return;
        }
    });
    return *this;
}

DlgStep& DlgStep::multiSelect(int id, const std::vector<int>& indexes)
{
    actions_.push_back([id, indexes](HWND d) {
        HWND c = GetDlgItem(d, id);
        if (!c) return;
        // An index of -1 addresses every item, so old selections are cleared first.
        SendMessageA(c, LB_SETSEL, FALSE, -1);
        for (int i : indexes) SendMessageA(c, LB_SETSEL, TRUE, i);
        notifyParent(d, id, LBN_SELCHANGE);
    });
    return *this;
}

DlgStep& DlgStep::check(int id, bool on)
{
    // CheckDlgButton sends no click notification; a step that needs the dialog to react adds
    // command.
    actions_.push_back([id, on](HWND d) { CheckDlgButton(d, id, on ? BST_CHECKED : BST_UNCHECKED); });
    return *this;
}

DlgStep& DlgStep::command(int id, int code)
{
    actions_.push_back([id, code](HWND d) { notifyParent(d, id, code); });
    return *this;
}

DlgStep& DlgStep::scroll(int spinId, int code, bool vertical)
{
    actions_.push_back([spinId, code, vertical](HWND d) {
        SendMessageA(d, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, spinId)));
    });
    return *this;
}

DlgStep& DlgStep::run(std::function<void(HWND)> fn)
{
    actions_.push_back(std::move(fn));
    return *this;
}

DlgStep& DlgStep::press(int button)
{
    // press and menu clear each other, so the last one called counts.
    button_ = button;
    menu_ = 0;
    return *this;
}

DlgStep& DlgStep::menu(int commandId)
{
    menu_ = commandId;
    button_ = 0;
    return *this;
}

void DlgStep::apply(HWND dlg) const
{
    for (const auto& a : actions_) {
        // An action may end the dialog; the remaining ones are then dropped.
        if (!IsWindow(dlg)) return;
        a(dlg);
    }
}

void DlgStep::applyMenu(HWND dlg) const
{
    if (menu_ && IsWindow(dlg)) SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(menu_, 0), 0);
}

DlgStep dlgPress(int button) { return DlgStep().press(button); }

DlgStep dlgSetPress(int id, const std::string& text, int button)
{
    return DlgStep().set(id, text).press(button);
}

DialogDriver::DialogDriver(std::vector<DlgStep> steps, UINT intervalMs) : steps_(std::move(steps))
{
    // One slot per step before the timer starts: seen_ never grows later, so nested ticks write to
    // their own slots without moving others.
    seen_.resize(steps_.size());
    g_driver = this;
    timer_ = SetTimer(nullptr, 0, intervalMs, tick);
}

DialogDriver::~DialogDriver()
{
    // A tick already queued can still arrive after KillTimer; tick then finds g_driver null and
    // does nothing.
    KillTimer(nullptr, timer_);
    g_driver = nullptr;
}

void CALLBACK DialogDriver::tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_driver) g_driver->onTick();
}

void DialogDriver::onTick()
{
    HWND dlg = dlgDriverFindDialog();
    // Without a dialog no step is used up; the next tick looks again.
    if (!dlg) return;
    if (next_ >= steps_.size()) {
        // The dialog should have ended by now: end it so the test goes on.
        overran_ = true;
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // A dialog that ignores IDCANCEL is ended by force. EndDialog hides the window at once, so
        // a hidden one is already on its way out.
        if (IsWindow(dlg) && IsWindowVisible(dlg)) EndDialog(dlg, IDCANCEL);
        return;
    }
    // A press may run a nested modal loop that dispatches this timer again,
    // so the step is taken and its record slot fixed before anything runs.
    size_t i = next_++;
    const DlgStep& step = steps_[i];
    // Another program's window may have taken the screen's focus since the
    // last step; the dialog then keeps its focused control to itself and
    // GetFocus answers null. Bring it back to the front of this thread, as a
    // user would click on it, so the step sees the dialog as it stands.
    if (GetActiveWindow() != dlg && IsWindowEnabled(dlg)) SetActiveWindow(dlg);
    step.apply(dlg);
    seen_[i].before = dlgDriverSnapshot(dlg);
    if (IsWindow(dlg)) {
        if (step.button())
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(step.button(), BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, step.button())));
        step.applyMenu(dlg);
    }
    // If step 0's press opens a nested modal dialog, step 1 runs inside that SendMessage, and its
    // record is complete before this line is reached for step 0.
    seen_[i].after = dlgDriverSnapshot(dlg);
}
