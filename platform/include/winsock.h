// Windows Sockets 1.1, as a Windows program includes it.
#pragma once

#include "win/winsock.h"
