// Thin version: menus are always in the default language until the menu-language setting lands.
#include "designer/mwpage.h"

int mwGetMenuLangId() { return 0; }
