// The socket table and the tasks' states, under core::TableLock().
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "winsock/socket_record.h"
#include "winsock/task_sockets.h"

namespace win16::winsock {

std::recursive_mutex& Lock();  // core::TableLock()

// Sockets by number; nullptr when the number names no socket.
WinSocket* FindSocket(SOCKET s);
SOCKET AddSocket(const WinSocket& socket);  // INVALID_SOCKET when the table is full
void RemoveSocket(SOCKET s);
std::vector<SOCKET> SocketsOf(HTASK task);
std::map<SOCKET, WinSocket>& AllSockets();

// The calling task's state (a thread that is no task shares task 0's).
TaskSockets& ThisTask();
void ForgetTask(HTASK task);
void ForgetAllTasks();  // the session ended

}  // namespace win16::winsock
