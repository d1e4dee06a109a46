// Same as <windows.h>.
#pragma once

#include "../windows.h"
