// The frame's records and the accessors every subsystem reads them through.
#include "foundation/mwrec.h"
#include <cstring>

namespace {
HWND g_frame = nullptr;

// Null resolves to the main frame here, so the accessors need no special case; before mwSetFrame
// it stays null and they find no record.
HWND frameOf(HWND frame) { return frame ? frame : g_frame; }

GmHandle blockAt(HWND frame, int index)
{
    frame = frameOf(frame);
    // A destroyed window is caught before its extra bytes are read, so late calls during shutdown
    // find no block.
    if (!frame || !IsWindow(frame)) return nullptr;
    return reinterpret_cast<GmHandle>(GetWindowLongPtrA(frame, index));
}

template <class T>
bool readBlock(HWND frame, int index, T* out)
{
    // Clearing first means a caller that ignores the result still reads zeros, never stack
    // garbage.
    memset(out, 0, sizeof *out);
    GmLock<T> p(blockAt(frame, index));
    if (!p) return false;
    *out = *p.get();
    return true;
}

// Replaces the whole record, so the setters read a copy, change their field and put everything
// back. A frame without a record is left alone.
template <class T>
void writeBlock(HWND frame, int index, const T& value)
{
    GmLock<T> p(blockAt(frame, index));
    if (p) *p.get() = value;
}

bool makeBlock(HWND frame, int index, const void* bytes, int32_t size)
{
    frame = frameOf(frame);
    // An existing block is kept with its content and counts as success, so a second creation
    // neither leaks nor resets it. Without a frame the answer is false.
    if (!frame || blockAt(frame, index)) return blockAt(frame, index) != nullptr;
    GmHandle h = gmFromBytes(bytes, size);
    if (!h) return false;
    SetWindowLongPtrA(frame, index, reinterpret_cast<LONG_PTR>(h));
    return true;
}

void freeBlock(HWND frame, int index)
{
    GmHandle h = blockAt(frame, index);
    if (!h) return;
    // The slot is cleared before the block is freed, so a later read finds no record instead of a
    // stale handle, and a second call returns early.
    SetWindowLongPtrA(frameOf(frame), index, 0);
    gmFree(h);
}

// A window handle kept in a record reads as none once the window is gone.
HWND live(HWND w) { return w && IsWindow(w) ? w : nullptr; }
}  // namespace

void mwSetFrame(HWND frame) { g_frame = frame; }
HWND mwGetFrame() { return g_frame; }

bool mwCreateFrameInfo(HWND frame)
{
    FrameInfo info = {};
    info.size = sizeof info;
    return makeBlock(frame, kMwLongInfo, &info, sizeof info);
}

void mwFreeFrameInfo(HWND frame) { freeBlock(frame, kMwLongInfo); }

bool mwCreateFrameData(HWND frame, uint16_t toolFlags)
{
    FrameData data = {};
    data.toolFlags = toolFlags;
    return makeBlock(frame, kMwLongData, &data, sizeof data);
}

void mwFreeFrameData(HWND frame) { freeBlock(frame, kMwLongData); }

bool mwGetFrameData(HWND frame, FrameData* out) { return out && readBlock(frame, kMwLongData, out); }
bool mwGetFrameInfo(HWND frame, FrameInfo* out) { return out && readBlock(frame, kMwLongInfo, out); }
void mwPutFrameData(HWND frame, const FrameData& data) { writeBlock(frame, kMwLongData, data); }
void mwPutFrameInfo(HWND frame, const FrameInfo& info) { writeBlock(frame, kMwLongInfo, info); }

HWND mwGetMDIClient(HWND frame)
{
    FrameInfo i;
    return mwGetFrameInfo(frame, &i) ? live(i.client) : nullptr;
}

HWND mwGetMDIClient() { return mwGetMDIClient(nullptr); }

void mwSetMDIClient(HWND frame, HWND client)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return;
    i.client = client;
    mwPutFrameInfo(frame, i);
}

void mwSetWideScreen(HWND frame, bool on)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return;
    // Only bit 0x1 changes: flags 0x5 become 0x4 when switched off, and 0x4 becomes 0x5 when
    // switched on.
    i.flags = on ? (i.flags | 0x1) : (i.flags & ~0x1);
    mwPutFrameInfo(frame, i);
}

bool mwIsWideScreen(HWND frame)
{
    FrameInfo i;
    return mwGetFrameInfo(frame, &i) && (i.flags & 0x1);
}

void mwSetNewFormText(HWND frame, const char* text)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return;
    memset(i.newFormText, 0, sizeof i.newFormText);
    // At most 63 characters are copied; strncpy adds no NUL to a longer text, so the cleared last
    // byte ends it. A null text empties the field.
    if (text) strncpy(i.newFormText, text, sizeof i.newFormText - 1);
    mwPutFrameInfo(frame, i);
}

bool mwGetNewFormText(HWND frame, char* out)
{
    FrameInfo i;
    // The result can be ignored because a missing record leaves i zeroed, which reads as an empty
    // text.
    mwGetFrameInfo(frame, &i);
    // All 64 bytes are copied whatever the text's length, so a shorter buffer would be overrun.
    if (out) memcpy(out, i.newFormText, sizeof i.newFormText);
    return i.newFormText[0] != 0;
}

HWND mwGetDataWnd(HWND frame)
{
    FrameInfo i;
    return mwGetFrameInfo(frame, &i) ? live(i.dataWnd) : nullptr;
}

void mwSetDataWnd(HWND frame, HWND data)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return;
    i.dataWnd = data;
    mwPutFrameInfo(frame, i);
}

HWND mwGetNextViewer(HWND frame)
{
    FrameInfo i;
    // Returned as stored, without the IsWindow check the client and data window get, so the handle
    // may belong to a window already gone.
    return mwGetFrameInfo(frame, &i) ? i.nextViewer : nullptr;
}

void mwSetNextViewer(HWND frame, HWND next)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return;
    i.nextViewer = next;
    mwPutFrameInfo(frame, i);
}

void mwSetSplitPaneH(HWND frame, HWND pane)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return;
    i.split1Pane = pane;
    // The neighbour is the MDI client recorded at this moment, so mwSetMDIClient has to come
    // first, and a later change of client does not reach this field. A null pane clears both.
    i.split1Neighbour = pane ? i.client : nullptr;
    mwPutFrameInfo(frame, i);
}

void mwSetSplitPaneV(HWND frame, HWND neighbour, HWND pane)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return;
    // Here the caller names the neighbour; it is not taken from the record as in mwSetSplitPaneH.
    i.split2Neighbour = neighbour;
    i.split2Pane = pane;
    mwPutFrameInfo(frame, i);
}

HWND mwGetToolBox(HWND frame)
{
    FrameData d;
    return mwGetFrameData(frame, &d) ? live(d.drawTools) : nullptr;
}

HWND mwGetMainToolBox() { return mwGetToolBox(nullptr); }

HWND mwGetStdBar(HWND frame)
{
    FrameData d;
    return mwGetFrameData(frame, &d) ? live(d.stdBar) : nullptr;
}

HWND mwGetStatusWnd(HWND frame)
{
    FrameData d;
    return mwGetFrameData(frame, &d) ? live(d.status) : nullptr;
}

HWND mwGetEditTools(HWND frame)
{
    FrameData d;
    return mwGetFrameData(frame, &d) ? live(d.editTools) : nullptr;
}

HWND mwGetCommandLine(HWND frame)
{
    FrameData d;
    return mwGetFrameData(frame, &d) ? live(d.cmdLine) : nullptr;
}

HWND mwGetRightStripOf(HWND frame)
{
    FrameData d;
    return mwGetFrameData(frame, &d) ? live(d.rightStrip) : nullptr;
}

int mwGetFrameBarsHeight1() { return 0; }
int mwGetFrameBarsHeight2() { return 0; }
int appGetMasterSwitch() { return 0; }

void mwGetBasePageName(char* out)
{
    // Needs room for 10 bytes, nine characters and the NUL.
    if (out) strcpy(out, "Base Page");
}
