// The login decisions that the look-out windows and the session views
// share: which account a client's USER names, and the logged-in names of
// the single-login rule.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "user_accounts.h"
#include "windows.h"

// The account of the user-name list (a list box of account names, in its
// order) whose name equals the name a client sent without regard to letter
// case, read from vnftpd.ini; FALSE when there is none.
BOOL FindLoginAccount(HWND user_list, const std::string& profile_path, std::string_view sent_name,
                      CUserRecord* account);

// The names of the accounts logged in now. An account may be logged in more
// than once (without the single-login flag), so each login counts.
class LoggedInNames {
 public:
  void Add(const std::string& name) { names_.insert(name); }
  // Removes one login of the name.
  void Remove(const std::string& name);
  bool Contains(const std::string& name) const { return names_.count(name) != 0; }

 private:
  std::multiset<std::string> names_;
};
