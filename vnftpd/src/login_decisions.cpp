/*
 * Finds the account that a sent name means by reading the record of one list item after another
 * until a name matches, and takes single logins out of the multiset.
 */
#include "login_decisions.h"

#include <vector>

BOOL FindLoginAccount(HWND user_list, const std::string& profile_path, std::string_view sent_name,
                      CUserRecord* account) {
  if (sent_name.empty()) return FALSE;
  int count = int(SendMessage(user_list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    int length = int(SendMessage(user_list, LB_GETTEXTLEN, WPARAM(i), 0));
    if (length < 0) continue;
    std::vector<char> item(size_t(length) + 1);
    SendMessage(user_list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item.data()));
    CUserRecord found;
    if (!ReadUserAccount(profile_path, item.data(), &found)) continue;
    if (AccountNameMatches(found, sent_name)) {
      *account = found;
      return TRUE;
    }
  }
  return FALSE;
}

void LoggedInNames::Remove(const std::string& name) {
  auto it = names_.find(name);
  // Erasing by iterator drops one login; erasing by name would drop them all.
  if (it != names_.end()) names_.erase(it);
}
