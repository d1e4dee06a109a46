// LIST and NLST: directory listings written on the data connection inside
// the handler. A listing whose sending fails ends with the failure reply.
#include "win/dosrt.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data_connection.h"
#include "dos_date.h"
#include "handler_support.h"
#include "handlers.h"
#include "notify.h"
#include "reply.h"
#include "send_blocking.h"
#include "transfer.h"

namespace ftpd {

namespace {

constexpr size_t kListSendAt = 2048;
constexpr size_t kNamesSendAt = 2000;

void Lower(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

// Appends "*.*" (or "\*.*") to a directory's path; false when it does not fit.
bool SearchWholeDirectory(char (&path)[FTPD_LIST_BUFFER]) {
  size_t length = std::strlen(path);
  const char* pattern = (length > 0 && path[length - 1] == '\\') ? "*.*" : "\\*.*";
  if (length + std::strlen(pattern) >= sizeof path) return false;
  std::strcat(path, pattern);
  return true;
}

std::string ListLine(const find_t& entry, bool names_only) {
  std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
  if (names_only) return name + "\r\n";
  Lower(name);
  char size[32];
  if (entry.attrib & _A_SUBDIR)
    std::snprintf(size, sizeof size, "     <DIR>  ");
  else
    std::snprintf(size, sizeof size, "%10ld  ", long(entry.size));
  char date[26];
  DosDateToText(entry.wr_time, entry.wr_date, date);
  std::string line = name;
  if (line.size() < 20) line.append(20 - line.size(), ' ');
  line += size;
  line.append(date, 24);
  line += "\r\n";
  return line;
}

// The NLST form of a block: forward slashes, lower case.
void NamesForm(std::string& block) {
  for (char& c : block)
    if (c == '\\') c = '/';
  Lower(block);
}

int HandleListing(int slot, const FtpdArgs& args, int code) {
  if (!RequireLogin(slot)) return 0;
  if (TransferRunning(slot)) {
    Reply(slot, 503, "Transfer already in progress.");
    return 1;
  }
  const bool names_only = code == FTPD_CMD_NLST;
  const char* argument = PathArgument(args);
  char path[FTPD_LIST_BUFFER];
  if (!CopyIntoNotice(slot, argument, path, sizeof path)) return 1;
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, code, path, sizeof path);
  if (!StillHeld(hold) || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  // A listing is allowed by the reading verdict, or by a plain "handled".
  if (verdict != FTPD_RETR_OK && verdict != FTPD_HANDLED) {
    Reply(slot, 550, "%s: Read permission denied.", argument);
    return 1;
  }
  struct _stat status;
  if (path[0] && _stat(path, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR &&
      !SearchWholeDirectory(path)) {
    Reply(slot, 501, "%s: name too long.", argument);
    return 1;
  }

  SOCKET data = OpenDataConnection(slot);
  if (data == INVALID_SOCKET) return 1;
  if (!StillHeld(hold)) {
    closesocket(data);
    return 1;
  }
  FtpdSession& s = Slot(slot);
  s.data_socket = data;  // a release meanwhile closes it

  bool sent_all = true;
  auto flush = [&](std::string& block) {
    if (block.empty() || !sent_all) return;
    if (names_only) NamesForm(block);
    if (SendBlocking(data, block.data(), block.size(), &hold) != kSendDone) sent_all = false;
    block.clear();
  };
  std::string block;
  find_t entry{};
  if (_dos_findfirst(path, _A_SUBDIR, &entry) != 0) {
    static const char kNotFound[] = "File not found\r\n";
    if (SendBlocking(data, kNotFound, sizeof kNotFound - 1, &hold) != kSendDone) sent_all = false;
  } else {
    do {
      if (std::strcmp(entry.name, ".") == 0 || std::strcmp(entry.name, "..") == 0) continue;
      block += ListLine(entry, names_only);
      if (block.size() >= (names_only ? kNamesSendAt : kListSendAt)) flush(block);
    } while (sent_all && _dos_findnext(&entry) == 0);
  }
  flush(block);
  // Unless a release or a new client took it over meanwhile, the data
  // socket is still this listing's own.
  if (s.data_socket == data) {
    closesocket(data);
    s.data_socket = INVALID_SOCKET;
  }
  if (!StillHeld(hold)) return 1;
  if (!sent_all)
    Reply(slot, 550, "Socket error, can't complete data transfer.");
  else if (names_only)
    Reply(slot, 226, "NLST command okay.");
  else
    Reply(slot, 226, "LIST command okay.");
  return 1;
}

}  // namespace

int HandleList(int slot, const FtpdCommand&, const FtpdArgs& args) { return HandleListing(slot, args, FTPD_CMD_LIST); }
int HandleNlst(int slot, const FtpdCommand&, const FtpdArgs& args) { return HandleListing(slot, args, FTPD_CMD_NLST); }

}  // namespace ftpd
