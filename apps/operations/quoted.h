#pragma once
// The command line's messages quote the user's words as every message of the program does
// (platform/quoted.h).

#include "idle/platform/quoted.h"
