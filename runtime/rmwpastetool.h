// The runtime tool bar's Cut, Copy and Paste buttons while text is edited.
#pragma once

// Enables or greys the Paste button (203) by whether the text editor can
// paste what the clipboard holds.
void rmwUpdatePasteTool();
// Enables or greys Cut (201) and Copy (202), then refreshes Paste.
void rmwSetEditTools(bool on);
