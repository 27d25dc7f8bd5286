// The state record of a page view (record type 1020, 288 bytes). One block
// per page view, zero-filled when the window is created, freed when it is
// destroyed; it is never written to a file. A state block made by wsNew
// serves a form without a window (the page store and tests take it).
//
// Page-view window extra data (36 bytes):
//   +0  long  base window procedure (the class procedure)
//   +4  long  procedure saved when the current edit mode was entered
//   +8  word  current edit mode           +10 word  mode before it
//   +12 long  the WsState block
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "foundation/map.h"

// The single object undo step of a view; recording and undoing it belong
// to object editing (editing/udstep.h). Recording a step replaces the one
// before; the step goes when it is undone or discarded.
#pragma pack(push, 1)
struct UndoStep {
    GmHandle obj;           // reference: the step's object; for kinds 1, 4, 30 its predecessor
    GmHandle saved;         // owned: the saved data
    int16_t kind;           // 1 to 31; 0: no step stored
    int16_t arg;            // the sub-kind of kind 3
    int16_t command;        // the command kind 2 sends
    GmHandle children;      // owned: an array of member handles (kinds 12 to 14)
    int16_t childCount;
    unsigned char reserved20[4];
};

struct WsState {
    int32_t length;             // 288
    int16_t type;               // 1020
    HWND docWnd;                // parent at creation
    HWND rulerWnd;
    HWND outputWnd;
    HWND panoramicWnd;
    GmHandle form;
    GmHandle previewSave;
    int16_t selType;
    GmHandle selObj;
    int32_t modified;
    int32_t modifiedSinceBackup;
    int16_t autoSaveMinutes;
    GmHandle backupName;
    int32_t hScrollMin, hScrollMax;
    int32_t vScrollMin, vScrollMax;
    int32_t viewOriginX, viewOriginY;
    MappingState view;
    int32_t keepVisible;
    int16_t zoomCode;
    uint16_t viewOptions;       // bit 0: field-properties view
    GmHandle memberGroup;
    GmHandle memberObj;
    GmHandle memberParent;
    GmHandle memberSibling;
    UndoStep undo;
    HCURSOR savedCursor;
    int16_t nestedMode;
    WNDPROC nestedProc;
    GmHandle textEditState;
    int32_t tableEdit;
    GmHandle pageRects;
    int32_t continuousOffset;
    uint16_t viewFlags;         // kWsView...
    GmHandle hiddenTypes;       // int16 object types
    int32_t hiddenCount;
    int16_t cropShape;
    int16_t scrollStyle;
    int16_t pageBound;
    PageRect cropRect;
    int16_t returnPage;
    int32_t pasteKind;
    GmHandle dbLinkText;
    int16_t cmdResult;          // result of the runtime page window's last command
    unsigned char reserved264[24];
};
#pragma pack(pop)

enum { kWsStateType = 1020, kWsStateSize = 288, kWsExtraBytes = 36 };
enum { kWsLongBaseProc = 0, kWsLongSavedProc = 4, kWsWordMode = 8, kWsWordPrevMode = 10,
       kWsLongState = 12 };
// The selection mode's words: the hover code of the last mouse move and the
// focus-click flag (editing/selmode.h).
enum { kWsWordHover = 16, kWsWordFocusClick = 18 };
enum : uint16_t { kWsViewFullScreen = 0x1, kWsViewPen = 0x2, kWsViewReport = 0x4,
                  kWsViewRepaintOwed = 0x8000 };
enum { kWsNoForm = -2, kWsBasePage = -1 };

static_assert(sizeof(MappingState) == 72, "view record is 72 bytes");
static_assert(sizeof(UndoStep) == 24, "undo slot is 24 bytes");
static_assert(offsetof(UndoStep, saved) == 4, "undo saved data");
static_assert(offsetof(UndoStep, kind) == 8, "undo kind");
static_assert(offsetof(UndoStep, arg) == 10, "undo argument");
static_assert(offsetof(UndoStep, command) == 12, "undo command");
static_assert(offsetof(UndoStep, children) == 14, "undo members");
static_assert(offsetof(UndoStep, childCount) == 18, "undo member count");
static_assert(sizeof(WsState) == kWsStateSize, "workspace state is 288 bytes");
static_assert(offsetof(WsState, type) == 4, "type");
static_assert(offsetof(WsState, docWnd) == 6, "document window");
static_assert(offsetof(WsState, rulerWnd) == 10, "ruler window");
static_assert(offsetof(WsState, outputWnd) == 14, "output window");
static_assert(offsetof(WsState, panoramicWnd) == 18, "panoramic window");
static_assert(offsetof(WsState, form) == 22, "form");
static_assert(offsetof(WsState, previewSave) == 26, "preview save");
static_assert(offsetof(WsState, selType) == 30, "selection type");
static_assert(offsetof(WsState, selObj) == 32, "selected object");
static_assert(offsetof(WsState, modified) == 36, "modified");
static_assert(offsetof(WsState, modifiedSinceBackup) == 40, "modified since backup");
static_assert(offsetof(WsState, autoSaveMinutes) == 44, "auto-save minutes");
static_assert(offsetof(WsState, backupName) == 46, "backup name");
static_assert(offsetof(WsState, hScrollMin) == 50, "horizontal range");
static_assert(offsetof(WsState, vScrollMin) == 58, "vertical range");
static_assert(offsetof(WsState, viewOriginX) == 66, "view origin");
static_assert(offsetof(WsState, view) == 74, "view record");
static_assert(offsetof(WsState, keepVisible) == 146, "keep visible");
static_assert(offsetof(WsState, zoomCode) == 150, "zoom code");
static_assert(offsetof(WsState, viewOptions) == 152, "view option word");
static_assert(offsetof(WsState, memberGroup) == 154, "member edit");
static_assert(offsetof(WsState, undo) == 170, "undo slot");
static_assert(offsetof(WsState, savedCursor) == 194, "saved cursor");
static_assert(offsetof(WsState, nestedMode) == 198, "nested mode");
static_assert(offsetof(WsState, nestedProc) == 200, "nested procedure");
static_assert(offsetof(WsState, textEditState) == 204, "suspended text edit");
static_assert(offsetof(WsState, tableEdit) == 208, "table edit");
static_assert(offsetof(WsState, pageRects) == 212, "page rectangles");
static_assert(offsetof(WsState, continuousOffset) == 216, "continuous offset");
static_assert(offsetof(WsState, viewFlags) == 220, "view flags");
static_assert(offsetof(WsState, hiddenTypes) == 222, "hidden types");
static_assert(offsetof(WsState, hiddenCount) == 226, "hidden count");
static_assert(offsetof(WsState, cropShape) == 230, "crop shape");
static_assert(offsetof(WsState, scrollStyle) == 232, "scroll style");
static_assert(offsetof(WsState, pageBound) == 234, "page-bound scrolling");
static_assert(offsetof(WsState, cropRect) == 236, "crop rectangle");
static_assert(offsetof(WsState, returnPage) == 252, "return page");
static_assert(offsetof(WsState, pasteKind) == 254, "paste kind");
static_assert(offsetof(WsState, dbLinkText) == 258, "database link text");
static_assert(offsetof(WsState, cmdResult) == 262, "command result");

// Locks a state block for one access; empty for none, a block too short to
// be a state, or another record type.
class WsLock {
public:
    explicit WsLock(GmHandle h) : h_(h)
    {
        if (h && gmSize(h) >= sizeof(WsState)) {
            WsState* s = static_cast<WsState*>(gmLock(h));
            if (s && s->type == kWsStateType) s_ = s;
            else if (s) gmUnlock(h);
        }
    }
    ~WsLock()
    {
        if (s_) gmUnlock(h_);
    }
    WsLock(const WsLock&) = delete;
    WsLock& operator=(const WsLock&) = delete;
    explicit operator bool() const { return s_ != nullptr; }
    WsState* operator->() const { return s_; }
    WsState* get() const { return s_; }

private:
    GmHandle h_;
    WsState* s_ = nullptr;
};
