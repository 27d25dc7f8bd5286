// The DataView's database repair: the "Repair Database" dialog over the view.
#include "rtdatabase/dvcmdthin.h"
#include "rtdatabase/dbrepair.h"

int dvRepairDb(HWND view)
{
    dbrpShowDlg(view);
    return 1;
}
