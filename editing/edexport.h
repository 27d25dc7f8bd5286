// Export of pictures: the selected object or a whole page written as a BMP,
// JPEG, PCX or TIFF file ("General Export...", "Export to JPEG..."), and
// every page of a form as numbered picture files. A page is rendered off
// screen as it looks at 100 % zoom; an object by itself.
//
// Writers answer 1 when the file was written, 0 when not (refused, failed
// or the page empty), and kImgCancelled (-90) when the JPEG options were
// cancelled: then nothing is written and nothing is reported.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Name flags of a multi-page export, applied in this order.
enum {
    kXptNameForm = 0x01,       // the form's file name (name and extension)
    kXptNameSep = 0x02,        // "_"
    kXptNameP = 0x04,          // "p"
    kXptNameIndex0 = 0x08,     // the page index counted from 0
    kXptNameIndex1 = 0x10,     // the page index counted from 1
};

// Command 105: asks for a file and a format, writes the selected object or
// the current page. Non-zero on success; the path is then remembered.
int xptCmdGeneral(HWND ws, GmHandle sel);
// Command 1101: the "Save to JPEG" dialog on the selected object or the
// current page; 0 when there is no picture ("Export to JPEG file failed.").
int xptCmdJpeg(HWND ws, GmHandle sel);
// The export save dialog; path holds 260 bytes and receives the choice,
// format is the filter entry in and out. Non-zero on OK.
int xptAskFile(HWND owner, char* path, int16_t* format);
int xptSaveObj(HWND ws, GmHandle obj, const char* path, int16_t format, bool report);
int xptSavePage(HWND ws, int16_t index, const char* path, int16_t format, bool skipOverwrite, bool report);
// Writes the pages named by the list (count 16-bit indexes) or, without
// one, every page of the form into the folder; the number written.
int xptSavePages(HWND ws, GmHandle list, int16_t count, const char* folder, uint16_t flags, const char* ext,
                 int16_t format, bool report);
// The page drawn at 100 % on white, as large as its sheet at screen
// resolution; none for a page without objects. The caller frees / deletes.
GmHandle xptPageToDib(HWND ws, GmHandle page, int16_t index);
HBITMAP xptPageToBitmap(HWND ws, GmHandle page, int16_t index);
// out (260 bytes) = folder joined with the name the flags build for the
// page, "." and the extension; name holds the form's file name for 0x01.
void xptMakePageName(char* out, const char* folder, const char* name, const char* ext, int16_t index,
                     uint16_t flags);
