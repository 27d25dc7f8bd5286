// The database link of a linked object ("dbfnedt", "Change Database Link"):
// the link text is a database path or the path of a token file naming the
// database. A token link is changed in the token file and stays; a direct
// link is changed in the open form only.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum {
    kLinkTextToken = 100,   // shown for a token link
    kLinkTextDirect = 101,  // shown for a direct link
    kLinkPath = 110,        // the database path
    kLinkBrowse = 120,      // "Select Database"
    kLinkRelative = 131,    // use a relative file name
    kLinkRelText = 132,     // the relative (or typed) name
};

// Runs the dialog over the link text (in: the link, out: the new link text
// of a direct link; a token link's text stays). *token tells which kind it
// was. 1 when the user pressed OK.
int rcdEditDbLink(HWND page, GmHandle* link, bool* token);
