// An edit opened on a window of its own through the edit-on-a-window
// protocol: the mode procedure's messages, the end record the owner gets,
// an owner refusing the text, and a text emptied by the edit.
#include "tests/editor/txedit_fixture.h"
#include "editor/txanywnd.h"
#include "editor/txkeys.h"
#include "editor/txedittext.h"
#include "tests/support/msgrecorder.h"

namespace {
// One end record as the owner got it. The record is copied out while the message is handled, so
// the tests do not depend on the handle afterwards; read keeps whether that worked.
struct EndSeen {
    UINT id;
    bool read;
    TxEditEndRec rec;
};

// The hooks and window procedures are plain functions without a pointer to the test, so what they
// see and how they answer goes through these globals. SetUp resets them for each test.
std::vector<EndSeen> g_endsSeen;
std::vector<std::pair<HWND, GmHandle>> g_deleted;
std::vector<int> g_modeEntered;
std::vector<std::pair<int, RECT>> g_viewCommands;
bool g_front = true;
int g_refuse = 0;
std::vector<GmHandle> g_asked;
WNDPROC g_anyWndHostProc = nullptr;

const int16_t kEndId = 701;
std::vector<std::pair<WPARAM, LPARAM>> g_sentOn;   // WM_COMMAND 1 reaching the owner
// 0 leaves allocation alone; n makes the refuser arm a failure of the n-th allocation after it is
// asked.
int g_failAt = 0;                                  // allocation the accepting owner makes fail
std::vector<LPARAM> g_rightUps;                     // WM_RBUTTONUP reaching the owner

// The owner's window: it reads the end record as a page view does.
LRESULT CALLBACK ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == static_cast<WORD>(kEndId)) {
        EndSeen e = {LOWORD(wp), false, {}};
        // The lParam of this command is the handle of the record, not a number. The message stops
        // here, while the others go on to the host's former procedure.
        e.read = txTakeEditEndRec(reinterpret_cast<GmHandle>(lp), &e.rec);
        g_endsSeen.push_back(e);
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == 1) g_sentOn.push_back({wp, lp});
    if (msg == WM_RBUTTONUP) g_rightUps.push_back(lp);
    return CallWindowProcA(g_anyWndHostProc, w, msg, wp, lp);
}

// Notes the request and reports success without deleting anything, so a test can still compare the
// handle.
bool deleteObj(HWND view, GmHandle obj)
{
    g_deleted.push_back({view, obj});
    return true;
}
void modeEntered(HWND) { g_modeEntered.push_back(1); }
LRESULT viewCommand(HWND, int id, LPARAM lp)
{
    // lParam points to a rectangle of the caller; it is copied here because the pointer need not
    // outlast the call.
    g_viewCommands.push_back({id, *reinterpret_cast<const RECT*>(lp)});
    return 0;
}
bool isFrontDoc(HWND) { return g_front; }

// Stands in for the owner's callback: 0 refuses the text, 1 accepts it. The allocation failure is
// armed here, so the count starts at the moment the owner is asked and skips everything before.
int refuser(GmHandle obj, HWND, int, void*, GmHandle)
{
    g_asked.push_back(obj);
    if (g_failAt) gmFailAfter(g_failAt);
    return g_refuse ? 0 : 1;
}
}  // namespace

class TxAnyWnd : public TxEditFixture {
protected:
    void SetUp() override
    {
        TxEditFixture::SetUp();
        g_endsSeen.clear();
        g_deleted.clear();
        g_modeEntered.clear();
        g_viewCommands.clear();
        g_asked.clear();
        g_front = true;
        g_refuse = 0;
        g_sentOn.clear();
        g_failAt = 0;
        g_rightUps.clear();
        // The current hooks are read first and four of them replaced, so those set by the base
        // fixture stay in force.
        TxHostHooks h = txGetHostHooks();
        h.deleteObj = deleteObj;
        h.editModeEntered = modeEntered;
        h.viewCommand = viewCommand;
        h.isFrontDoc = isFrontDoc;
        txSetHostHooks(&h);
        // Needs the host window, so it comes after the base SetUp.
        g_anyWndHostProc = reinterpret_cast<WNDPROC>(SetWindowLongA(host, GWL_WNDPROC, reinterpret_cast<LONG>(ownerProc)));
    }
    void TearDown() override
    {
        // The former procedure goes back before ends(), so nothing sent from there on is recorded
        // by ownerProc.
        SetWindowLongA(host, GWL_WNDPROC, reinterpret_cast<LONG>(g_anyWndHostProc));
        ends();
        TxEditFixture::TearDown();
    }
    // Opens an edit on the named object with kEndId as the command of its end record. Setting the
    // text would count as a change, so the modified flag is cleared afterwards and reports just
    // what the test itself types.
    GmHandle edit(const char* name, const std::string& rich, TxEndCallback cb = nullptr)
    {
        GmHandle obj = named(name);
        EXPECT_NE(nullptr, obj);
        EXPECT_EQ(1, txEditField(host, obj, 0, kEndId, 0, 0, cb));
        setText(rich);
        txClearModified();
        return obj;
    }
    // Calls the mode procedure directly, so its own return value is tested and no message queue is
    // involved.
    static LRESULT send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return txAnyWndProc(w, msg, wp, lp); }
};

TEST_F(TxAnyWnd, ModeEnteredAndCommitBeforeSave)
{
    GmHandle obj = edit("Wrapped", "");
    EXPECT_EQ(0, send(host, kTxMsgModeEntered));
    EXPECT_EQ(1u, g_modeEntered.size());
    txOnChar(host, 'Q', 0);
    EXPECT_EQ(0, send(host, kTxMsgCommit));
    // The object holds the typed text while the edit stays open.
    EXPECT_EQ(obj, txGetEditObj());
    // Looks at the stored bytes of the object, not at the editor's lines: this shows that the
    // commit wrote the text back although the edit is still open.
    GmLock<ObjRec> r(obj);
    const std::string bytes(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
    EXPECT_NE(std::string::npos, bytes.find("Q"));
}

TEST_F(TxAnyWnd, EndingSendsTheThirtyByteRecord)
{
    // wParam must come back as the record's command and lParam as its lParam, whatever their
    // values; modified follows from typing alone.
    struct {
        const char* what;
        bool type;
        WPARAM wp;
        LPARAM lp;
        int32_t modified;
    } const cases[] = {
        {"Esc, unchanged", false, 1, 0, 0},
        {"Enter, typed", true, 1, 1, 1},
        {"owner's own end", false, 0, 0x12345678, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_endsSeen.clear();
        GmHandle obj = edit("Wrapped", "some text");
        // One typed character is enough to turn modified from 0 to 1.
        if (c.type) txOnChar(host, 'Z', 0);
        EXPECT_EQ(0, send(host, kTxMsgEndEdit, c.wp, c.lp));
        EXPECT_EQ(nullptr, txGetEditObj());
        ASSERT_EQ(1u, g_endsSeen.size());
        const EndSeen& e = g_endsSeen[0];
        EXPECT_TRUE(e.read);
        EXPECT_EQ(30, e.rec.size);
        EXPECT_EQ(obj, e.rec.obj);
        EXPECT_EQ(static_cast<int16_t>(c.wp), e.rec.command);
        EXPECT_EQ(static_cast<int32_t>(c.lp), e.rec.lParam);
        EXPECT_EQ(0, e.rec.refused);
        EXPECT_EQ(c.modified, e.rec.modified);
        for (uint8_t b : e.rec.reserved) EXPECT_EQ(0, b);
        // The view's dispatcher was told the area the edit covered.
        ASSERT_EQ(1u, g_viewCommands.size());
        EXPECT_EQ(kTxCmdEditGrown, g_viewCommands[0].first);
        // Emptied here because each round expects exactly one command from the view.
        g_viewCommands.clear();
    }
}

TEST_F(TxAnyWnd, ARefusingOwnerKeepsTheEditUnlessAnotherDocumentIsInFront)
{
    GmHandle obj = edit("Wrapped", "abc", refuser);
    g_refuse = 1;
    // The refusal keeps the edit open and no record is sent, though the owner was asked once.
    EXPECT_EQ(0, send(host, kTxMsgEndEdit, 1, 0));
    EXPECT_EQ(obj, txGetEditObj());
    EXPECT_EQ(1u, g_asked.size());
    EXPECT_TRUE(g_endsSeen.empty());
    // The user switched to another document: the edit ends, refused.
    g_front = false;
    EXPECT_EQ(0, send(host, kTxMsgEndEdit, 1, 0));
    EXPECT_EQ(nullptr, txGetEditObj());
    ASSERT_EQ(1u, g_endsSeen.size());
    // The callback still answers 0, but with another document in front that no longer holds the
    // edit open; the record carries the refusal instead.
    EXPECT_EQ(1, g_endsSeen[0].rec.refused);
    EXPECT_EQ(obj, g_endsSeen[0].rec.obj);
}

TEST_F(TxAnyWnd, AnAcceptingOwnerEndsTheEdit)
{
    GmHandle obj = edit("Wrapped", "abc", refuser);
    // Called without the mode procedure around it, so its own result shows: 1 for an edit that
    // really ended.
    EXPECT_EQ(1, txDetachEdit(host, 1, 0));
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_EQ(obj, g_asked[0]);
    ASSERT_EQ(1u, g_endsSeen.size());
    EXPECT_EQ(0, g_endsSeen[0].rec.refused);
}

TEST_F(TxAnyWnd, AnEmptiedTextIsDeletedUnlessKept)
{
    // An empty text is handed to the deleteObj hook and the record then names no object, so the
    // owner cannot use a deleted one. With the keep flag the hook is not called and the record
    // holds the object.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "deleted");
        g_endsSeen.clear();
        g_deleted.clear();
        GmHandle obj = edit("Wrapped", "");
        // Set after the edit is open, as it applies to the current edit.
        if (keep) txSetKeepEmpty();
        EXPECT_EQ(0, send(host, kTxMsgEndEdit, 1, 0));
        ASSERT_EQ(1u, g_endsSeen.size());
        if (keep) {
            EXPECT_TRUE(g_deleted.empty());
            EXPECT_EQ(obj, g_endsSeen[0].rec.obj);
        } else {
            ASSERT_EQ(1u, g_deleted.size());
            EXPECT_EQ(obj, g_deleted[0].second);
            EXPECT_EQ(nullptr, g_endsSeen[0].rec.obj);
        }
    }
}

TEST_F(TxAnyWnd, KeysAndCommandsReachTheEditor)
{
    edit("Wrapped", "abc");
    // The caret goes behind "abc", so the typed "d" must give "abcd".
    caretAt(0, 3);
    EXPECT_EQ(0, send(host, WM_CHAR, 'd'));
    EXPECT_EQ("abcd", lines());
    // Undo is the editor's; an id it does not know goes on to the window.
    EXPECT_EQ(0, send(host, WM_COMMAND, 200));
    EXPECT_EQ("abc", lines());
    EXPECT_EQ(0, send(host, WM_COMMAND, 9999));
}

TEST(TxEditEndRecord, TakingReadsOnlyAWholeRecordOfItsOwnSize)
{
    // Two independent conditions: the block must hold at least 30 bytes, and its size field must
    // be exactly 30. A block of 40 bytes passes, as an allocation may be larger than the record.
    struct {
        const char* what;
        int32_t blockSize;
        int32_t sizeField;
        bool read;
    } const cases[] = {
        {"good", 30, 30, true},
        {"larger block", 40, 30, true},
        {"short block", 20, 30, false},
        {"wrong size field", 30, 29, false},
        {"zero size field", 30, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GmHandle rec = gmReAlloc(nullptr, c.blockSize);
        ASSERT_NE(nullptr, rec);
        {
            GmLock<char> p(rec);
            memset(p.get(), 0, static_cast<size_t>(c.blockSize));
            // The 20-byte block claims 30 as well, so it can be refused for its real size alone.
            if (c.blockSize >= 4) memcpy(p.get(), &c.sizeField, 4);
            // The other fields are written just where the whole record fits, else the test would
            // write past the block.
            if (c.blockSize >= 30) {
                TxEditEndRec* e = reinterpret_cast<TxEditEndRec*>(p.get());
                e->command = 7;
                e->lParam = 99;
                e->modified = 1;
                e->refused = 1;
            }
        }
        TxEditEndRec out;
        // Filled with a pattern so that the zeros expected after a refusal must have been written
        // by the call.
        memset(&out, 0xAB, sizeof out);
        EXPECT_EQ(c.read, txTakeEditEndRec(rec, &out));
        EXPECT_EQ(c.read ? 30 : 0, out.size);
        EXPECT_EQ(c.read ? 7 : 0, out.command);
        EXPECT_EQ(c.read ? 99 : 0, out.lParam);
        EXPECT_EQ(c.read ? 1 : 0, out.modified);
        EXPECT_EQ(c.read ? 1 : 0, out.refused);
    }
    // A null handle is refused like a bad record, and the size is cleared here too.
    TxEditEndRec out;
    EXPECT_FALSE(txTakeEditEndRec(nullptr, &out));
    EXPECT_EQ(0, out.size);
}

TEST_F(TxAnyWnd, ServicesOnTheOpenEdit)
{
    GmHandle obj = edit("Wrapped", "abc def");
    EXPECT_FALSE(txEditHasSelection());
    // A selection from column 0 to 3 of the first line; a bare caret, as before this call, does
    // not count as one.
    txSetSel(pos(0, 0), pos(0, 3));
    EXPECT_TRUE(txEditHasSelection());
    // The frame is replaced.
    const RECT frame = {1000, 1000, 4000, 2000};
    txSetEditFrame(host, &frame);
    RECT now;
    txGetFrameRect(&now);
    EXPECT_EQ(frame.left, now.left);
    EXPECT_EQ(frame.top, now.top);
    EXPECT_EQ(frame.right, now.right);
    // The object's colours become the base format's.
    {
        // The lock ends with this block, before the colours are read by the sync below.
        GmLock<ObjRec> r(obj);
        r->fillColor = 0x0000FF;
        r->backColor = 0x00FF00;
    }
    // The colours were changed behind the open edit, which takes them over through this call: fill
    // becomes the text colour, back the background.
    txSyncObjColors(host);
    TxFmtState base;
    txGetFmtState(&base, kTxFmtBase);
    EXPECT_EQ(0x0000FFu, base.textColor);
    EXPECT_EQ(0x00FF00u, base.backColor);
    // Edits on a window answer no link clicks.
    EXPECT_EQ(0, txLinksActive());
}

TEST_F(TxAnyWnd, WithoutMemoryForTheEndRecordTheEndingMessageIsSentOn)
{
    // The owner accepts and then the n-th allocation fails: whichever step
    // it hits, the owner hears of the end either way, and once it is the
    // record that could not be made.
    int sentOnly = 0;
    // Trying each n in turn avoids fixing here which allocation belongs to the end record; that
    // may shift when the ending code changes.
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        g_endsSeen.clear();
        g_sentOn.clear();
        edit("Wrapped", "some text", refuser);
        MsgRecorder boxes;
        // Set after the edit is open, so that opening it cannot be what fails.
        g_failAt = n;
        send(host, kTxMsgEndEdit, 1, 0);
        // Disarmed at once, since a failure that was not reached would otherwise hit the next
        // round.
        gmFailAfter(0);
        g_failAt = 0;
        EXPECT_EQ(nullptr, txGetEditObj());
        // The sum must be exactly 1: the owner hears by the record or by the plain message, not by
        // both and not by neither.
        EXPECT_EQ(1u, g_endsSeen.size() + g_sentOn.size());
        if (g_endsSeen.empty() && g_sentOn.size() == 1) {
            ++sentOnly;
            // The plain message carries the wParam and lParam of the ending request itself.
            EXPECT_EQ(1u, g_sentOn[0].first);
            EXPECT_EQ(0, g_sentOn[0].second);
        }
    }
    // At least one n has to hit the record's allocation, or the loop would pass without having
    // tested the fallback.
    EXPECT_LE(1, sentOnly);
}

TEST_F(TxAnyWnd, PlainTextKeepsSoftWrapsAsLineFeeds)
{
    edit("Wrapped", "");
    // Two paragraphs, the first wrapped once: three lines.
    txSetLineText(txGetFirstLine(), "one ");
    txAppendLine(txNewLine("two\r", 4, nullptr));
    txAppendLine(txNewLine("three", 5, nullptr));
    // The lines were changed directly, so they are measured anew before they are used.
    txMeasureEditLines(txGetFirstLine(), nullptr, nullptr);
    txSetCaret(txGetFirstLine(), 0);
    ASSERT_EQ(3, lineCount());
    // 4 for "one ", 1 for the line feed of the soft wrap, 3 for "two", 2 for the paragraph end and
    // 5 for "three" make 15; the ending zero is not counted.
    EXPECT_EQ(15, txGetPlainLengthLF());
    char buf[32];
    // With the buffer full of X, a missing ending zero would show up in the comparison.
    memset(buf, 'X', sizeof buf);
    txGetPlainTextLF(buf);
    EXPECT_EQ(std::string("one \ntwo\r\nthree"), std::string(buf));
}

// A right click beside the open text belongs to what lies under it there
// (a table's own menu, say): the owner's procedure gets it.
TEST_F(TxAnyWnd, ARightClickBesideTheTextReachesTheOwner)
{
    edit("Wrapped", "one two");
    RECT f;
    txGetFrameRect(&f);
    POINT below = {f.left + 30, f.bottom + 2000};
    // The frame is in logical units, while a mouse message carries device units, so the point has
    // to be converted first.
    LPtoDP(txGetEditDC(), &below, 1);
    const LPARAM at = MAKELPARAM(below.x, below.y);
    EXPECT_EQ(0, send(host, WM_RBUTTONUP, 0, at));
    ASSERT_EQ(1u, g_rightUps.size());
    // The position arrives unchanged, still in the coordinates of the host window.
    EXPECT_EQ(at, g_rightUps[0]);
    // The edit stays open: the owner decides what the click does.
    EXPECT_NE(nullptr, txGetEditObj());
}
