// Zoom choices made without a document.
#include "shell/envzoomcmd.h"
#include "model/envsetup.h"

namespace {
// Looks a Scale command up in a table and, on a match, stores its code and percent in the
// environment; 181 gives code -20 and 400 percent, an unlisted command changes nothing.
const struct {
    int command;
    int16_t code, percent;
} kScale[] = {
    {176, -101, 100}, {181, -20, 400}, {182, -21, 200}, {183, -3, 66},  {184, -5, 33},   {185, -1, 100},
    {186, -4, 50},    {187, -2, 80},   {188, -6, 25},   {189, -100, 100}, {2250, 125, 125}, {2251, 150, 150},
};
}  // namespace

bool envCmdZoom(int command)
{
    for (const auto& s : kScale)
        if (s.command == command) {
            envSetZoomCode(s.code);
            envSetZoom(s.percent);
            return true;
        }
    return false;
}
