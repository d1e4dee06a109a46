// Where a client's path lands on this machine, and whether an account may
// go there. A client names paths as it likes ("sub/x", "/FTP/ANNA/x",
// "D:", "..\..\x"); MapClientPath turns them into DOS paths relative to the
// session's current directory, and the rights check then lets a path
// through only as its account's read or write access allows: for "home
// only" the path is first resolved as DOS resolves it (dots, "..", letter
// case, trailing dots, host links) and must then be the home directory or
// lie below it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "user_record.h"

// The client's text mapped onto a DOS path from the current directory
// (drive letter and colon first); nothing when the result would not fit
// size bytes with its zero.
std::optional<std::string> MapClientPath(std::string_view client, std::string_view current_directory,
                                         size_t size);

// The full DOS path that DOS takes the path for, host links followed;
// nothing when DOS cannot resolve it or it leads off every drive.
std::optional<std::string> TrueDosPath(const std::string& dos_path);

// Whether a resolved path is the home directory or lies below it, the two
// compared as DOS compares names (without regard to letter case):
// "C:\HOMEX" is never inside "C:\HOME".
bool IsInsideHome(std::string_view path, std::string_view home);

// Whether a home directory can confine an account: a full DOS path with a
// drive ("C:\FTP"). An empty or relative home gives no file access.
bool IsUsableHome(std::string_view home);

// The read or write check of a file command: with the account's access
// value, the client's text is mapped (and for "home only" resolved and
// confined) and the local path written into the notice buffer of size
// bytes; false when the account may not, and the buffer is then left as
// it was.
bool CheckClientPath(int access, const CUserRecord& account, char* buffer, size_t size);
