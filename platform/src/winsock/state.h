// The Windows Sockets state, as every file of it includes it: the socket
// records (socket_record.h), the tasks' states (task_sockets.h), the table
// of both (socket_table.h), the shared socket operations (socket_entry.h),
// the notices (notices.h) and the settings (settings.h). Every access is
// under core::TableLock().
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/core.h"
#include "win/windows.h"
#include "win/winsock.h"
#include "winsock/host_socket.h"
#include "winsock/notices.h"
#include "winsock/settings.h"
#include "winsock/socket_entry.h"
#include "winsock/socket_record.h"
#include "winsock/socket_table.h"
#include "winsock/task_sockets.h"
