// Thin version: the runtime's Paste button follows the clipboard once the runtime clipboard lands.
#pragma once

// Enables or greys the Paste button (command 203) by what the clipboard
// holds; does nothing yet.
void rmwUpdatePasteTool();
