/*
 * Defines the entry function, which returns 0 as exit code.
 */
#include "core/startup.h"

#include "frontend/frontend.h"

int ModuleEntry() { return 0; }
