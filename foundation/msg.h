// Message boxes captioned with the program title, texts by literal or by
// string-table id, and help by keyword. Every box goes through one sink that
// a test or a batch run can replace.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The sink shows one box and answers the button pressed.
typedef int (*MsgSinkFn)(HWND owner, const char* text, const char* caption, unsigned type);
// Installs a sink (null restores the real MessageBoxA); answers the previous one.
MsgSinkFn msgSetSink(MsgSinkFn sink);
// The box type a refusal beep reaches the sink with (no real box has it):
// the real sink sounds the default beep for it and answers IDOK.
const unsigned kMsgBeep = 0xFFFFFFFFu;
// The refusal beep of the editing commands, through the sink (owner none,
// empty text and caption, type kMsgBeep).
void msgBeep();

void msgInit(HWND mainWindow, const char* title);
HWND msgDefaultOwner();
const char* msgTitle();

int16_t msgBox(HWND owner, const char* text, const char* suffix, unsigned type);
GmHandle msgCaption(const char* suffix);   // new block: title + suffix
// The same box with its caption built on the stack: used where allocating
// is not possible (the allocator's own failure report).
int16_t msgBoxStatic(HWND owner, const char* text, const char* suffix, unsigned type);
int16_t msgError(HWND owner, const char* text);
// A box with a caption of its own instead of the program title.
int16_t msgBoxCaption(HWND owner, const char* text, const char* caption, unsigned type);
int16_t msgWarning(HWND owner, const char* text);
int16_t msgMessage(HWND owner, const char* text, unsigned type);
int16_t msgErrorId(HWND owner, int id);
int16_t msgWarningId(HWND owner, int id);
int16_t msgMessageId(HWND owner, int id, unsigned type);
int16_t msgErrorIds(HWND owner, int textId, int captionId);
int16_t msgLoadString(HWND owner, int id, char* out);   // out holds 255 bytes
GmHandle msgLoadStringDup(HWND owner, int id, int n);

// Help through HTML Help. The viewer seam has HtmlHelpA's shape.
typedef HWND (*HelpViewerFn)(HWND caller, const char* file, unsigned command, uintptr_t data);
HelpViewerFn hlpSetViewer(HelpViewerFn viewer);   // null restores the real viewer

// The keyword link record handed to the viewer with the keyword lookup.
struct HelpKeywordLink {
    int32_t size;            // 32
    int32_t reserved;
    const char* keywords;
    const char* url;
    const char* msgText;
    const char* msgTitle;
    const char* window;
    int32_t indexOnFail;
};
static_assert(sizeof(HelpKeywordLink) == 32, "keyword link record is 32 bytes");

enum { kHelpDisplayTopic = 0, kHelpKeywordLookup = 13 };

void hlpUseHtmlHelp();
void hlpSetFile(const char* path);
void hlpFreeFile();
const char* hlpFile();   // null when there is none
void hlpShowKeyword(HWND owner, const char* keyword);
void hlpCommand(HWND owner, int commandId);
