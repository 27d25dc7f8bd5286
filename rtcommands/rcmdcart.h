// The shopping cart of a page window: a record database in a temporary "~"
// file of the system's temporary folder, whose identification block is the
// form's FormID and whose items are record images (kind 310) of the form,
// each stored under a record name. The fill-in state holds the cart record's
// handle (fisGetCart / fisSetCart).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct CartRec {
    int32_t length;         // the record's own length
    int16_t itemCounter;    // items stored since the cart was made
    GmHandle lib;           // descriptor of the cart container
    HWND window;            // the window showing the cart; checked with IsWindow
    HWND returnWindow;      // the calling page window of an external cart
    int32_t keepFile;       // the container file outlives the cart
    int32_t noPrompt;       // closing the form does not offer to save the items
};
#pragma pack(pop)
static_assert(sizeof(CartRec) == 26, "cart record is 26 bytes");
static_assert(offsetof(CartRec, itemCounter) == 4, "item counter");
static_assert(offsetof(CartRec, lib) == 6, "library");
static_assert(offsetof(CartRec, window) == 10, "cart window");
static_assert(offsetof(CartRec, returnWindow) == 14, "return window");
static_assert(offsetof(CartRec, keepFile) == 18, "keep file");
static_assert(offsetof(CartRec, noPrompt) == 22, "no prompt");

// Cart error codes and their texts ("%s" the command word).
enum {
    kCartSyntax = -11,
    kCartNotDefined = -6,
    kCartNone = -4,
    kCartNoDatabase = -3,
    kCartSaveFailed = -2,
    kCartNoDataView = -20,
};
// The text of a code, formatted with the command word; empty for another code.
void cartErrorText(int code, const char* word, char* out, size_t size);
// Reports the code in the fill-in error report, no box location, the
// command word as the second text.
void cartReportError(HWND page, int code, const char* word);

// A new cart for the form the page window shows (its container written
// empty); none when the FormID, the name or the file cannot be made.
GmHandle cartMake(HWND page);
// A cart over an existing container file (an external cart edited again):
// the file's definition must be readable ("Read failed on shopping cart
// DB\r\n %s") and fit the FormID given (copied) ("Shopping cart DB\r\n %s
// is not compatible."); none after the error box otherwise. The file is
// kept (keep file and no prompt set).
GmHandle cartOpenFile(HWND page, const char* path, GmHandle formId);
// Frees the cart: the file deleted unless keep file (and only a "~" file),
// the descriptor freed, the window destroyed.
void cartFree(GmHandle cart);
// The cart file's path (260 bytes); false without one.
bool cartPath(GmHandle cart, char* out);
// The cart's descriptor and window (null when gone; the field is cleared).
GmHandle cartLib(GmHandle cart);
HWND cartWindow(GmHandle cart);
void cartSetWindow(GmHandle cart, HWND w);
// Writes the container again empty (the old file deleted); 1 done.
int cartRewrite(HWND page, GmHandle cart);
// Writes the container empty when the file has vanished; 1 when it exists.
int cartEnsureFile(HWND page, GmHandle cart);
// Valid entries of the cart file.
int32_t cartItemCount(HWND page, GmHandle cart);
// Tells an open cart window to read the file again.
void cartReloadWindow(GmHandle cart);
// Whether the file name begins with "~" (a cart's own temporary file).
bool cartIsTempName(const char* path);

// The fill-in engine's hooks: the cart, the external cart record.
void fisFreeCart(GmHandle cart);
void fisFreeCartData(GmHandle data);
