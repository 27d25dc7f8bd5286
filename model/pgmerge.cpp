// Layers of a page brought in from elsewhere, added to the layers in force.
#include "model/pg.h"
#include "model/layer.h"
#include "model/pgdata.h"

void pgMergeLayers(GmHandle page)
{
    LayerState st;
    {
        PgLock p(page);
        if (!p) return;
        st = p.data()->layers;
    }
    // The merge reads each list within its block, whatever count it claims.
    lyrMergeState(&st);
}
