#include "universe/Globals.h"

GlobalsRecord Globals;

void resetGlobals() { Globals = GlobalsRecord{}; }
