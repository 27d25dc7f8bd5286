// Installs the shape handle modes' undo restorers.
#include "editing/shpundo.h"
#include "editing/arcmode.h"
#include "editing/cubemode.h"
#include "editing/rrmode.h"
#include "editing/udstep.h"

void shpInstallUndo()
{
    UdRestorers t = udGetRestorers();
    t.angles = arcUndoAngles;
    t.corner = rrUndoCorner;
    t.cube = cubeUndoEdit;
    udSetRestorers(&t);
}
