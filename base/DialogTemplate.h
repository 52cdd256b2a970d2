// Finding a dialog template among the program's resources by its number.
#pragma once

#include "platform/windows.h"

// The template of dialog `id` (RT_DIALOG), or null when the resources do not hold it.
LPCDLGTEMPLATE findDialogTemplate(HINSTANCE instance, int id);
