// VNFTPD's user accounts: the list that the User Setup dialog edits, kept
// in vnftpd.ini, and the lookup of one account that the login decisions
// make.
//
// Names: the list's find, remove and add take a name exactly (letter case
// included), so two accounts whose names differ only in case can both be
// kept. Replace, which the dialog's Add and Update use, takes the name
// without regard to case, as the dialog's own name list finds it, so that
// storing "Anna" over "anna" leaves one account and never a stray copy in
// the file. A client's login name matches an account without regard to
// case; its password must match exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "user_record.h"
#include "vnftpd_ini.h"
#include "win/types.h"

constexpr size_t kMaxUsers = 100;

class CUserList {
 public:
  // Reads every account of the file in file order; an unreadable file gives
  // an empty list (and FALSE).
  BOOL Load(const std::string& path);
  // Writes the whole file with the minimize flag; see WriteVnftpdIni.
  IniSaveResult Save(const std::string& path, int minimize) const;

  // A copy of the first account whose name equals name exactly.
  std::optional<CUserRecord> Find(std::string_view name) const;
  // Deletes the first account whose name equals name exactly.
  void Remove(std::string_view name);
  // Appends a copy; FALSE when kMaxUsers accounts exist or one of exactly
  // the same name does.
  BOOL Add(const CUserRecord& user);
  // Removes every account whose name equals user's without regard to case,
  // then appends a copy; FALSE (and nothing changed) when the list is full.
  BOOL Replace(const CUserRecord& user);

  const std::vector<CUserRecord>& users() const { return users_; }
  size_t count() const { return users_.size(); }

 private:
  std::vector<CUserRecord> users_;
};

// Fills user's name, password (plain), home directory and the four numbers
// from the first account of the file whose name equals name exactly; TRUE
// when there is one, otherwise user is left as it was.
BOOL ReadUserAccount(const std::string& path, std::string_view name, CUserRecord* user);

// The login comparisons: the name a client sends against an account's name
// without regard to case, the password exactly.
BOOL AccountNameMatches(const CUserRecord& user, std::string_view sent_name);
BOOL PasswordMatches(const CUserRecord& user, std::string_view sent_password);
