// What the command language reaches of the runtime's own shell: the main
// frame's hand-over record, the first enterable field, the page history and
// the message log. The runtime installs its bodies at start
// (rtInstallCommandHost); until then each answers none and does nothing.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/fisstate.h"

struct RcmdHost {
    // Replaces the frame's hand-over (the handles pass to the frame): the
    // form's file name, its identity block (FormID), its record image, the
    // target file name, the page window's hand-over data and the commands.
    void (*setHandOver)(HWND frame, GmHandle formFile, GmHandle formId, GmHandle recordImage,
                        GmHandle targetFile, const FisHandOver* data, GmHandle commands);
    // The stored commands (the frame's) and hand-over data; none when empty.
    GmHandle (*getHandOver)(HWND frame, FisHandOver* data);
    // Copies of the hand-over's record image (answered) and the identity
    // block that names its fields (*formId); none when it holds none.
    GmHandle (*getHandOverRecord)(HWND frame, GmHandle* formId);
    // Frees everything the hand-over holds.
    void (*clearHandOver)(HWND frame);
    // The hand-over's target file name (the frame's), or none.
    GmHandle (*getHandOverFile)(HWND frame);
    // Makes the page window take the first enterable field.
    void (*focusFirstField)(HWND page);
    // The page history can go back (forward when dir > 0).
    bool (*canStepHistory)(HWND page, int dir);
    // Shows the next (dir 1) or previous (-1) record of the page's
    // database; true when it moved.
    bool (*stepRecord)(HWND page, int dir);
    // Appends a line to the runtime's message log.
    void (*logMessage)(const char* text);
    // Puts a field's value block (the caller keeps it) on the clipboard,
    // numbers written with the number format; 1 when put.
    int (*copyFieldValue)(HWND page, GmHandle value, int32_t format);
    // Opens the form file in a new document window; its page window, or
    // none when it could not be opened.
    HWND (*openForm)(HWND frame, const char* path);
    // A new open request (the shell's go-to record) for the file, starting
    // at the named page, else at page index (0 the first); none when the
    // file cannot be used. The window that receives it with WM_COMMAND 9310
    // frees it; freeOpenRequest frees one that was never sent.
    GmHandle (*newOpenRequest)(const char* path, const char* pageName, int16_t index);
    void (*freeOpenRequest)(GmHandle request);
    // The required-fields check of the current record: 1 when it passes;
    // else the question was asked (OK moved to the first unfilled field)
    // and 0. Until installed every record passes.
    int (*checkRequired)(HWND page);
    // Offers to save the changed record ("Save current record?"); 0 when
    // the user cancelled. Until installed it answers 1.
    int (*querySave)(HWND page);
    // A hidden report window of the page window's form and record; none
    // when no report could be made (the reason was shown).
    HWND (*makeReport)(HWND frame, HWND page);
    // The navigation projects of the frame: a new one, the named one (none:
    // ask) and closing the shown one. openProject answers 1 when a project
    // is open afterwards.
    void (*newProject)(HWND frame);
    int (*openProject)(HWND frame, const char* path);
    void (*closeProject)(HWND frame);
    // Replaces the target file of the frame's hand-over (the block passes
    // to the frame).
    void (*setHandOverFile)(HWND frame, GmHandle file);
};

const RcmdHost& rcmdHost();
// Installs the runtime's bodies (null fields keep the none answer); null
// puts the none bodies back.
void rcmdSetHost(const RcmdHost* host);
