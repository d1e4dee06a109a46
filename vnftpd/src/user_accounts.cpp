/*
 * Keeps the accounts in memory between Load and Save, and answers single lookups straight from the
 * file. The list's own searches compare names exactly; Replace and the login comparison share one
 * test that ignores case.
 */
#include "user_accounts.h"

#include <algorithm>

#include "win/kernel.h"

namespace {

BOOL SameNameIgnoringCase(const std::string& a, std::string_view b) {
  // Equal sizes are required first, so a name with a zero byte inside cannot match a shorter one.
  return a.size() == b.size() && lstrcmpi(a.c_str(), std::string(b).c_str()) == 0;
}

}  // namespace

BOOL CUserList::Load(const std::string& path) {
  VnftpdIni ini;
  BOOL read = ReadVnftpdIni(path, &ini);
  // The former contents go even when the read fails.
  users_ = std::move(ini.users);
  return read;
}

IniSaveResult CUserList::Save(const std::string& path, int minimize) const {
  return WriteVnftpdIni(path, minimize, users_);
}

std::optional<CUserRecord> CUserList::Find(std::string_view name) const {
  for (const CUserRecord& user : users_) {
    if (user.name == name) return user;
  }
  return std::nullopt;
}

void CUserList::Remove(std::string_view name) {
  auto it = std::find_if(users_.begin(), users_.end(), [name](const CUserRecord& u) { return u.name == name; });
  if (it != users_.end()) users_.erase(it);
}

BOOL CUserList::Add(const CUserRecord& user) {
  if (users_.size() >= kMaxUsers || Find(user.name)) return FALSE;
  users_.push_back(user);
  return TRUE;
}

BOOL CUserList::Replace(const CUserRecord& user) {
  auto same = [&user](const CUserRecord& u) { return SameNameIgnoringCase(u.name, user.name); };
  // A full list still takes an account that displaces another: with 100 accounts, one is removed
  // and one appended.
  if (users_.size() >= kMaxUsers && std::none_of(users_.begin(), users_.end(), same)) return FALSE;
  std::erase_if(users_, same);
  users_.push_back(user);
  return TRUE;
}

BOOL ReadUserAccount(const std::string& path, std::string_view name, CUserRecord* user) {
  // The file is read anew on each call, so a saved change counts from the next lookup.
  VnftpdIni ini;
  if (!ReadVnftpdIni(path, &ini)) return FALSE;
  for (const CUserRecord& found : ini.users) {
    if (found.name != name) continue;
    // Copied field by field, so the caller's current_directory and session stay untouched.
    user->name = found.name;
    user->password = found.password;
    user->home_directory = found.home_directory;
    user->single_login = found.single_login;
    user->keep_window = found.keep_window;
    user->read_access = found.read_access;
    user->write_access = found.write_access;
    return TRUE;
  }
  return FALSE;
}

BOOL AccountNameMatches(const CUserRecord& user, std::string_view sent_name) {
  return SameNameIgnoringCase(user.name, sent_name);
}

BOOL PasswordMatches(const CUserRecord& user, std::string_view sent_password) {
  return user.password == sent_password;
}
