// Spell checking of the open edit: the check commands, the language and
// personal dictionary choices and the runtime's Spell popup.
#pragma once
#include <windows.h>

// String-table texts of the spell check.
enum {
    kSpMsgInitFailed = 670, kSpMsgMainLex = 678, kSpMsgPersonalLex = 679, kSpMsgReplaceLex = 680,
    kSpMsgIgnoreLex = 681, kSpMsgCompleted = 683, kSpMsgUseAnyway = 684, kSpMsgBusy = 685,
    kSpMsgWordLength = 686, kSpMsgDialogFailed = 687, kSpMsgNoWordList = 688,
};
// The dialog's items.
enum {
    kSpDlgWord = 100, kSpDlgReplaceWith = 101, kSpDlgSuggestions = 102, kSpDlgReplace = 103,
    kSpDlgReplaceAll = 104, kSpDlgIgnore = 105, kSpDlgIgnoreAll = 106, kSpDlgAdd = 107, kSpDlgCancel = 108,
};
// The notices the edit window receives.
enum { kSpCmdEnded = 718, kSpCmdCheckEnd = 719, kSpCmdCheck = 720, kSpCmdDictionary = 727,
       kSpCmdLanguage = 728, kSpCmdCancelled = 736 };

// Checks the edit open in the window; the completion message when asked.
// 0 when the check could not run.
int spCheckCmd(HWND window, int showCompletion);
// The same for a field of the runtime; finished is 0 when the user
// cancelled, 1 otherwise, and untouched when another check was busy.
int spCheckField(HWND window, int showCompletion, int* finished);
// Language... : 1 when a language was chosen.
int spChooseLanguage(HWND window);
// Custom Dictionary... : 0 when the list file cannot be read.
int spChooseDictionary(HWND window);
// The Spell popup (Check..., Custom Dictionary..., Language...) at the
// screen point; the chosen command goes to the frame.
int spSpellPopup(HWND frame, POINT screen);
// Checks the open edit of the view (a table cell's); non-zero when the
// check ran.
int txSpellEdit(HWND view, int showCompletion);
// Whether a check is running (tests).
bool spIsBusy();
// The spelling dialog while a check shows it (tests).
HWND spGetDialog();
