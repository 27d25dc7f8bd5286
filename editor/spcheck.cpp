// The check of one edit: the engine opened for the check, the words walked
// line by line, unknown words shown in the modeless dialog while this loop
// pumps the messages itself, and the engine closed again.
#include "editor/spcheck.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "editor/lexapi.h"
#include "editor/spdict.h"
#include "editor/spstate.h"
#include "editor/spword.h"
#include "editor/txcaret.h"
#include "editor/txcaretmove.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/gm.h"
#include "foundation/msg.h"

// Walks the text of one edit window word by word and, for each word, moves on, corrects the text
// itself or stops for the user. runCheck drives it: beginCheck resets the shared state in g_sp,
// openEngine opens the lexicons, nextWord moves the scan and spCheckCheckWord judges the word.
// When an answer is needed, waiting is set and the loop only pumps messages until the dialog
// clears it or is gone. The dialog has to close before the engine, since its buttons use the
// session.
SpCheckState g_sp;

namespace {
const int kReplBuffer = 64;
const int kSuggestBuffer = 1025;

// Every lexicon opened so far and the session are closed, also after a
// failure while opening.
void closeEngine()
{
    // A negative id means not open, so this copes with a half-opened engine and does nothing on a
    // second call. The lexicons go before the session because closing them needs its id.
    if (g_sp.session < 0) return;
    for (int16_t& id : g_sp.lex) {
        if (id >= 0) lexCloseLex(g_sp.session, id);
        id = -1;
    }
    lexCloseSession(g_sp.session);
    g_sp.session = -1;
}

bool openEngine(HWND window)
{
    g_sp.session = lexOpenSession();
    if (g_sp.session < 0) {
        msgErrorId(window, kSpMsgInitFailed);
        return false;
    }
    g_sp.lex[kSpMain] = lexOpenLex(g_sp.session, spMainLexPath().c_str(), kLexMain);
    if (g_sp.lex[kSpMain] < 0) {
        closeEngine();
        msgErrorId(window, kSpMsgMainLex);
        return false;
    }
    const std::string personal = spPersonalPath();
    g_sp.lex[kSpPersonal] = lexOpenLex(g_sp.session, personal.c_str(), kLexPersonal);
    // A personal dictionary that does not open, for instance because it has no file yet, is
    // created under the same path; only if that fails too is the check given up.
    if (g_sp.lex[kSpPersonal] < 0) g_sp.lex[kSpPersonal] = lexCreateLex(g_sp.session, personal.c_str(), 1, kLexLanguage);
    if (g_sp.lex[kSpPersonal] < 0) {
        closeEngine();
        msgErrorId(window, kSpMsgPersonalLex);
        return false;
    }
    g_sp.lex[kSpReplace] = lexCreateLex(g_sp.session, "", kLexReplacement, kLexLanguage);
    if (g_sp.lex[kSpReplace] < 0) {
        closeEngine();
        msgErrorId(window, kSpMsgReplaceLex);
        return false;
    }
    g_sp.lex[kSpIgnore] = lexCreateLex(g_sp.session, "", kLexIgnore, kLexLanguage);
    if (g_sp.lex[kSpIgnore] < 0) {
        closeEngine();
        msgErrorId(window, kSpMsgIgnoreLex);
        return false;
    }
    return true;
}

// The next word from the scan position; false at the end of the text.
bool nextWord()
{
    // The first pass goes on from inside the scan line, later ones from offset 0 of the next line.
    // A line that cannot be locked counts as having no word.
    TxPos p = g_sp.scan;
    while (p.line) {
        bool found = false;
        {
            GmLock<TxLine> l(p.line);
            if (l) found = spNextWordInLine(txLineBytes(l.get()), txLineLen(p.line), p.offset, &g_sp.word);
        }
        if (found) {
            g_sp.start = TxPos{p.line, g_sp.word.start};
            g_sp.scan = TxPos{p.line, g_sp.word.end};
            return true;
        }
        p = TxPos{txNextLineRec(p.line), 0};
    }
    return false;
}

void showLengthError(HWND window)
{
    char format[256] = "", text[300];
    msgLoadString(window, kSpMsgWordLength, format);
    snprintf(text, sizeof text, format, kSpWordLimit);
    msgError(window, text);
}

// The check's answer for a word: known, replaced automatically (repl
// filled) or misspelled; a failure counts as known.
int16_t checkOne(const std::string& word, char* repl)
{
    const int16_t r = lexCheckWord(g_sp.session, kLexCheckOptions, word.c_str(), repl, kReplBuffer);
    if (r < 0) return kLexKnown;
    if (r == kLexKnown) return kLexKnown;
    return (r & kLexAutoChange) ? kLexAutoChange : kLexMisspelled;
}

// Checks the current word; true when it is shown to the user.
bool spCheckCheckWord()
{
    const std::string& word = g_sp.word.text;
    if (g_sp.word.chars < 63) {
        char repl[kReplBuffer] = "";
        int16_t r = checkOne(word, repl);
        if (r == kLexKnown) return false;
        if (r == kLexAutoChange) {
            spReplaceWord(repl);
            return false;
        }
        // The apostrophe may be a possessive or a closing quote, so the word gets a second try
        // without it: dogs' passes if dogs is known.
        if (!word.empty() && word.back() == '\'') {
            r = checkOne(word.substr(0, word.size() - 1), repl);
            if (r == kLexKnown) return false;
            if (r == kLexAutoChange) {
                spReplaceWord(repl);
                return false;
            }
        }
    }
    // The dialog must exist before spHighlightWord, which hands its handle to txShowRange, and
    // before spShowWord, which does nothing without one.
    if (!spOpenDialog()) return false;
    std::vector<std::string> suggestions;
    if (g_sp.word.chars <= 63) {
        char buf[kSuggestBuffer];
        int16_t scores[16];
        // The suggestions lie one after another, each ended by a NUL, with an empty string last:
        // cat, NUL, car, NUL, NUL gives two entries.
        if (lexSuggest(g_sp.session, word.c_str(), -1, buf, kSuggestBuffer, scores, 16) >= 0)
            for (const char* p = buf; *p; p += strlen(p) + 1) suggestions.push_back(p);
    }
    spHighlightWord();
    spShowWord(word, suggestions);
    return true;
}

void beginCheck(HWND window)
{
    g_sp.edit = window;
    g_sp.busy = true;
    g_sp.wordShown = false;
    g_sp.waiting = false;
    // endCheck does not clear this flag, so without the reset a check following a cancelled one
    // would end as cancelled too.
    g_sp.cancelled = false;
    txSetStateSave(window, false);
    txHideSel(window);
    txCaretTextStart(window);
    g_sp.scan = TxPos{txGetFirstLine(), 0};
}

void endCheck(HWND window)
{
    // If a word is still highlighted, as after Cancel, its selection is left in place; otherwise
    // the caret goes to the end of the text.
    if (!g_sp.wordShown) {
        txClearSel();
        txCaretTextEnd(window);
    }
    txSetStateSave(window, true);
    g_sp.busy = false;
    g_sp.wordShown = false;
    g_sp.waiting = false;
    g_sp.edit = nullptr;
}

// One message for the dialog or anyone else; false once the dialog is gone.
bool pumpOne()
{
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PM_REMOVE took the quit message off the queue, so it is posted again for the outer
            // message loop. Destroying the dialog makes this function return false, which ends the
            // check.
            PostQuitMessage(static_cast<int>(m.wParam));
            if (g_sp.dialog) DestroyWindow(g_sp.dialog);
        } else if (!g_sp.dialog || !IsDialogMessageA(g_sp.dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    } else if (g_sp.waiting) {
        // Blocks only while an answer is awaited. Between words the function returns at once, so
        // the walk goes on with at most one message taken per word.
        WaitMessage();
    }
    return g_sp.dialog && IsWindow(g_sp.dialog);
}

// The early returns leave finished untouched, so a caller must set it beforehand or look at the
// result first.
int runCheck(HWND window, int show, int* finished)
{
    if (g_sp.busy) {
        msgErrorId(window, kSpMsgBusy);
        return 0;
    }
    if (spPresentLanguages().empty()) {
        msgErrorId(window, kSpMsgNoWordList);
        return 0;
    }
    beginCheck(window);
    if (!openEngine(window)) {
        endCheck(window);
        return 0;
    }
    for (;;) {
        if (!g_sp.waiting) {
            if (!nextWord()) break;
            if (g_sp.word.chars > kSpWordLimit) {
                spHighlightWord();
                showLengthError(window);
                break;
            }
            g_sp.waiting = spCheckCheckWord();
        }
        // Until an unknown word has opened the dialog, this loop pumps no messages and walks the
        // text in one go.
        if (g_sp.dialog && !pumpOne()) {
            g_sp.dialog = nullptr;
            g_sp.cancelled = true;
            break;
        }
    }
    if (g_sp.dialog) spCloseDialog();
    closeEngine();
    if (g_sp.cancelled) {
        if (finished) *finished = 0;
        SendMessageA(window, WM_COMMAND, kSpCmdCancelled, 0);
    } else {
        if (finished) *finished = 1;
        if (show) msgMessageId(window, kSpMsgCompleted, MB_OK | MB_ICONINFORMATION);
    }
    // busy is still set while this notice is handled, so a check started from its handler is
    // refused; endCheck releases it afterwards.
    SendMessageA(window, WM_COMMAND, kSpCmdEnded, 1);
    endCheck(window);
    return 1;
}
}  // namespace

void spReplaceWord(const std::string& by)
{
    HWND window = g_sp.edit;
    const TxPos end{g_sp.start.line, g_sp.word.end};
    // txDeleteSel takes the codes inside the word away with it, so they are put back behind the
    // new text.
    const std::string rich = by + g_sp.word.codes;
    txSetSel(g_sp.start, end);
    txDeleteSel(window);
    TxPos s{}, e{};
    if (!rich.empty() && txInsertRich(window, rich.c_str(), &s, &e)) {
        g_sp.start = s;
        // Scanning goes on behind the inserted text, so the replacement is not checked itself and
        // cannot be replaced over and over.
        g_sp.scan = e;
        g_sp.word.end = e.offset;
    } else {
        // With nothing inserted the word has shrunk to the caret position, and the scan resumes
        // there.
        txGetCaretPos(&g_sp.scan);
        g_sp.start = g_sp.scan;
    }
    txClearSel();
    txClearUndo();
    txRepaintChanged(window);
    txMarkModified(window);
}

void spHighlightWord()
{
    HWND window = g_sp.edit;
    const TxPos end{g_sp.start.line, g_sp.word.end};
    txHideSel(window);
    txSetSel(g_sp.start, end);
    txSetCaret(end.line, end.offset);
    txInvertSel(window, nullptr);
    txShowRange(window, g_sp.dialog, g_sp.start);
    g_sp.wordShown = true;
}

void spUnhighlightWord()
{
    if (g_sp.wordShown) txHideSel(g_sp.edit);
    g_sp.wordShown = false;
}

int spCheckCmd(HWND window, int showCompletion) { return runCheck(window, showCompletion, nullptr); }

int spCheckField(HWND window, int showCompletion, int* finished)
{
    return runCheck(window, showCompletion, finished);
}

int txSpellEdit(HWND view, int showCompletion)
{
    HWND edit = txGetEditWnd();
    if (!edit) edit = view;
    return edit ? spCheckCmd(edit, showCompletion) : 0;
}

bool spIsBusy() { return g_sp.busy; }
HWND spGetDialog() { return g_sp.dialog; }
