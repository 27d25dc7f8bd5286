// The command language's bodies of the fill-in engine's hooks.
#pragma once

struct FisHooks;

// Fills the command-state and field-reference hooks of the table.
void rcmdInstallFillInHooks(FisHooks* hooks);
