// The record store the runtime's record commands reach: record images of a
// form, storing and reading them in the form's database, the record lists
// and the database chooser. Everything goes through one table of functions
// that a test replaces with a store of its own (rcdSetStore).
//
// The default table works on the form's record database (rtdatabase/rcddb.h):
// stores replace a record of the same name, "Save Record As" asks for the
// name in the library's name dialog, "Select Record" lists the valid
// entries, the neighbours follow the case-blind order of the names, and
// loading puts each page record into its page's boxes. The database chooser
// is the database manager (rtdatabase/dbmdlg.h).
//
// Record image (kind 310): rtdatabase/rcdimage.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"

enum { kRcdImageKind = 310, kRcdPageKind = 301, kRcdNameMax = 31, kRcdNoRecords = -5 };

struct RcdStore {
    // A new image of the page window's record (the caller frees it).
    GmHandle (*makeImage)(HWND page);
    // Stores the image under the name in the database; 1 stored.
    int (*storeImage)(HWND page, const char* db, const char* name, GmHandle image);
    // The "Save Record As" dialog: name (32 bytes) in as the default, out as
    // the chosen one; 1 chosen.
    int (*askName)(HWND page, const char* db, char* name);
    // The image stored under the name, a new block; none when there is none.
    GmHandle (*readImage)(HWND page, const char* db, const char* name);
    // The "Select Record" list with name (32 bytes) preselected; 1 chosen.
    int (*pickRecord)(HWND page, const char* db, char* name);
    // The name next to cur in direction dir (1 next, -1 previous) into out
    // (32 bytes); 1 found, 0 after its own message.
    int (*neighborName)(HWND page, const char* db, const char* cur, int dir, char* out);
    // Loads an image of kind 310 into the boxes of every page; 1 loaded.
    int (*loadImage)(HWND page, GmHandle image);
    // The database chooser: path (261 bytes) in as the current one and out
    // as the chosen one, list the form's database list (may be replaced);
    // 1 chosen; *listChanged when the list changed.
    int (*selectDb)(HWND page, const char* title, GmHandle* list, char* path, bool* listChanged);
    // Removes the record; 1 removed.
    int (*deleteRecord)(HWND page, const char* db, const char* name);
    // The drop-down list of record names at the point (client pixels), whose
    // choice comes back as command 9413; 1 shown, kRcdNoRecords for none.
    int (*dropDown)(HWND page, const char* db, POINT at, const char* cur);
};

const RcdStore& rcdStore();
// Installs a store (null restores the default); answers the previous one.
const RcdStore* rcdSetStore(const RcdStore* store);

// Whether the image holds no value (no field block longer than 6 bytes); a
// damaged image counts as empty.
bool rcdImageIsEmpty(GmHandle image);

// The entries the record commands use; name buffers hold 32 bytes.
GmHandle rcdMakeImage(HWND page);
// Both refuse an empty record with "The record is empty.  Will not be saved.".
int rcdSaveImage(HWND page, const char* name);
int rcdSaveImageAs(HWND page, char* name);
GmHandle rcdGetByName(HWND page, const char* name);
int rcdPickRecord(HWND page, char* name);
int rcdNeighborName(HWND page, const char* cur, int dir, char* out);
// Refuses a block of another kind than 310 with "Error at LoadMRPtoRcdList.".
int LoadMRPtoRcdList(HWND page, GmHandle image);
// rcdAttachDb (rtdatabase/rcddb.h) binds a database to the form.
int dbSelectFormDbDlg(HWND page, const char* title, GmHandle* list, char* path, bool* listChanged);
int rcdDeleteByName(HWND page, const char* name);
int rcdDropDown(HWND page, POINT at, const char* cur);
// The control id of the record-name drop-down; its choice is sent to the
// page window as command 9413 with the name.
enum { kRcdDropDownId = 9413 };
