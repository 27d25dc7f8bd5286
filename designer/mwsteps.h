// Steps of the design program's start-up, frame creation, shutdown and
// message loop that are worth calling on their own.
#pragma once
#include <windows.h>
#include <cstdint>

// The fill-pattern library "qzptn.evl" in the program folder.
void mwNamePatternLib();
// The object and rich-text clipboard formats of this program.
bool mwRegisterClipFormats();
// "ImportDir" and "ExportDir": non-empty values become the import's and the
// export's last paths; the export path's extension ("jpg" when it has none)
// chooses the format of the next export.
void mwLoadTransferDirs();
// Writes both settings back from the import's and the export's last paths.
void mwStoreTransferDirs();
// The remembered places of dialogs kept in the settings: read at the
// frame's creation (each only when present), written at shutdown (each only
// when known).
void mwRestoreDialogPlaces();
void mwStoreDialogPlaces();
// The export format code of a path's extension ("jpg" without one): the
// save dialog's filter entry with that pattern, 0 when none has it.
int16_t mwExportFormatOfPath(const char* path);
// The "Data" window when the editor traces, kept in the frame's record;
// none otherwise.
HWND mwOpenTraceWindow(HWND frame);
// One message of the loop: the open field sheet, the MDI keys, then the
// frame's keys; true when one of them took it.
bool mwTranslateLoopMessage(HWND frame, HWND client, HACCEL keys, MSG* msg);
