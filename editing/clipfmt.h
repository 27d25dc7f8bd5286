// The object clipboard: objects go onto the clipboard in every form other
// programs may want, and come back from the richest form there.
//
// Formats, in the priority Paste takes them, with the names the chooser
// dialogs show:
//   1 "QZ32OBJFormat" (registered)  "Quillvane Object"   a packed object tree
//                                                        (model/obpack.h)
//   2 "QZ32Text" (registered)       "Quillvane Text"     rich text
//   3 CF_TEXT                       "Text"               lines ended by CR LF
//   4 CF_ENHMETAFILE                "Enhanced Meta File"
//   5 CF_BITMAP                     "Bitmap"
//   6 CF_DIB                        "Device Independent Bitmap"
// The chooser dialogs list the names as "Quillvane Object", "Quillvane
// Text", "Enhanced Meta File", "Bitmap", "Device Independent Bitmap",
// "Text".
//
// Everything on the clipboard may come from another process: every length
// read from it is checked against the size of the block that holds it. The
// clipboard is opened with the page view as its owner (the program's main
// window without one). A clipboard another program holds open gives a box
// only in clipCanPaste; everything else then finds no data.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Registers the object format under the name (null or empty:
// "QZ32OBJFormat") and the rich-text format "QZ32Text", and keeps both ids;
// false when either registration failed.
bool clipInit(const char* name);
UINT clipObjFormat();    // 0 before clipInit
UINT clipTextFormat();
// Empties the clipboard only when it holds one of the two private formats:
// their data names records of this run that no later run can read back.
void clipEmptyOwn(HWND w);
// Empties it whatever it holds.
void clipEmpty(HWND w);

// The six formats in Paste priority (the private ones 0 before clipInit).
struct ClipFormatRow {
    UINT format;
    const char* name;
};
enum { kClipFormatCount = 6 };
void clipFormatList(ClipFormatRow out[kClipFormatCount]);
// The chooser name of a format, null for one not in the list.
const char* clipFormatName(UINT format);

// Whether the clipboard holds one of the six formats. When it cannot be
// opened: clipCanPaste shows "Can not open clipboard " (caption "Press OK
// button to continue") and answers false; the quiet twin (the Paste button's
// state and the clipboard watch) just answers false.
bool clipCanPaste(HWND ws);
bool clipCanPasteQuiet(HWND ws);

// Puts the object's packed tree under the format on the open clipboard: its
// page-list links are left out of the packing. True when the clipboard took
// the block.
bool clipPutPacked(GmHandle obj, UINT format);
// Copy and Cut: empties the clipboard and puts the object on it packed, then
// by type its texts, a bitmap (drawn at 100 % on white) and the two
// pictures (CF_METAFILEPICT, CF_ENHMETAFILE), the pictures left out when
// anything in the tree is a bitmap object or pattern-filled. The object is
// packed before the clipboard is emptied: when packing fails (or the
// clipboard cannot be opened) the clipboard stays as it was and the answer
// is false.
bool clipCopyObj(HWND ws, GmHandle obj);
// Puts the object on the emptied clipboard in the one format only. False,
// the clipboard as it was, when the object gives nothing in that format.
bool clipCopyAs(HWND ws, GmHandle obj, UINT format);
// Copy Special: the list "Select a Clip Board format" offers the formats
// ("Text" only for texts, buttons, check boxes, radio buttons, group boxes
// and labels) and the chosen one alone goes onto the clipboard. False after
// Cancel or when the object gives nothing in that format.
bool clipCopySpecial(HWND ws, GmHandle obj);

// A new unlinked object (the caller adds it to the page) from the clipboard's
// highest-priority format, or from the format given, its top-left corner at
// pt. None when the format is absent or the conversion fails.
GmHandle clipPaste(HWND ws, PagePoint pt);
GmHandle clipPasteFormat(HWND ws, UINT format, PagePoint pt);
// Paste Special's chooser: "Select a format from the Clip Board" lists the
// formats the clipboard holds; answers the chosen one's id, 0 after Cancel.
UINT clipChooseFormat(HWND ws);

// Unpacks a packed object block for the page view: a table or report table
// goes through the table paste step, the root takes the current layer (the
// members keep theirs), and a name the current page already uses is taken
// away after saying so. None when the block cannot be unpacked. The bytes
// form reads held bytes at p.
GmHandle clipUnpackObj(HWND ws, GmHandle block);
GmHandle clipUnpackObjBytes(HWND ws, const void* p, uint32_t held);
// When the current page already has an object of obj's name, obj loses its
// name (with tell, after the box "The object's name \r\n'<name>'\r\n has
// been used.  Rename if desired"). True when the name was taken away.
bool clipCheckName(HWND ws, GmHandle obj, bool tell);
// The margin check after pasting a text object, against the default text
// frame: wholly outside the frame (when the frame is at least as high as the
// text) says "The text object is outside your page margin.  You may want to
// move it afterward."; reaching below its bottom asks what to do ("Keep the
// text as is.", or posting the page view 2202 to flow it, 2203 to cut it off,
// 455 to choose a smaller font).
void clipCheckTextFit(HWND ws, GmHandle obj);
// Kinds of clipMakeTextObj's text.
enum { kClipTextPlain = 3, kClipTextRich = 14 };
// A new text object (type 40) on the default text frame holding the text of
// the block: rich text for kind 14, plain text for kind 3. The block stays
// the caller's; none when the text is not well formed or memory runs out.
GmHandle clipMakeTextObj(HWND ws, GmHandle text, int kind);
