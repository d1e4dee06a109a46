// The tests' application.
#include "test_application.h"

#include "win/dosrt.h"

#include <cstring>

namespace ftpdtest {

namespace {

// The engine's notices arrive at the static window procedure, which is given a window but no
// object, so it reaches the application through this pointer. It then finds the slot by its window
// and lets Decide answer from the accounts and overrides. The constructor sets the pointer and the
// destructor clears it, after which a notice gets the default handling.
TestApplication* g_current = nullptr;  // the one application of the test process

// Ignores case, so "ANNA" finds the account "anna".
bool SameName(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

// Copies text into the notice buffer, cut to the size the engine gives for
// the command.
void Put(char* buffer, int code, const std::string& text) {
  // The path size stands for any code not named below. lstrcpyn counts the NUL in the size, so
  // longer text is cut to size - 1 characters.
  size_t size = FTPD_PATH_BUFFER;
  if (code == FTPD_CMD_RETR || code == FTPD_CMD_STOR) size = FTPD_TRANSFER_BUFFER;
  if (code == FTPD_CMD_LIST || code == FTPD_CMD_NLST) size = FTPD_LIST_BUFFER;
  if (code == FTPD_CMD_PWD) size = FTPD_PWD_BUFFER;
  if (code == FTPD_CMD_USER || code == FTPD_CMD_PASS) size = FTPD_WORD_BUFFER;
  lstrcpyn(buffer, text.c_str(), int(size));
}

}  // namespace

TestApplication::TestApplication(std::string home_dos) : home_(std::move(home_dos)) {
  g_current = this;
  WNDCLASS wc{};
  wc.lpfnWndProc = &TestApplication::Proc;
  wc.lpszClassName = "FtpdTestApplication";
  // The result is not checked: a class already registered by an earlier application in the same
  // process serves as well.
  RegisterClass(&wc);
  _mkdir(home_.c_str());
}

TestApplication::~TestApplication() {
  for (auto& w : slots_)
    if (w.hwnd) DestroyWindow(w.hwnd);
  g_current = nullptr;
}

// Stops at the first refused handle and keeps the slots already taken, so fewer than count may be
// added. Growing the vector can move the records, which makes earlier pointers and references to
// them invalid.
void TestApplication::ReserveSlots(int count) {
  slots_.reserve(slots_.size() + size_t(count));
  for (int i = 0; i < count; ++i) {
    SlotWindow w;
    w.handle = GETSESSIONHANDLE();
    if (w.handle < 0) return;
    w.hwnd = CreateWindow("FtpdTestApplication", "session", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    SETSESSIONWINDOW(w.handle, w.hwnd);
    SETCOMMANDNOTIFYMSG(w.handle, kNotifyMessage);
    slots_.push_back(w);
  }
}

SlotWindow* TestApplication::ByHandle(FtpdSessionHandle handle) {
  for (auto& w : slots_)
    if (w.handle == handle) return &w;
  return nullptr;
}

int TestApplication::total_quits() const {
  int n = 0;
  for (auto& w : slots_) n += w.quits;
  return n;
}

const Account* TestApplication::Find(const std::string& name) const {
  for (auto& a : accounts_)
    if (SameName(a.name, name)) return &a;
  return nullptr;
}

// The slot asking is left out by its address, so a client naming its own account again is not
// counted as a second login.
bool TestApplication::LoggedInElsewhere(const std::string& name, const SlotWindow& self) const {
  for (auto& w : slots_)
    if (&w != &self && SameName(w.account, name)) return true;
  return false;
}

void TestApplication::Login(SlotWindow& w, const std::string& name) {
  w.account = name;
  w.cwd = "/";
}

// Resolves the client's path against the slot's directory and puts the result under home. With cwd
// "/pub", "..\docs/a.txt" becomes "/pub/../docs/a.txt", the parts docs and a.txt remain, and the
// result is C:\FTP\docs\a.txt. Empty text gives the current directory itself.
std::string TestApplication::MapPath(const SlotWindow& w, const std::string& client) const {
  if (!map_all_to_.empty()) return map_all_to_;
  std::string text = client;
  for (char& c : text)
    if (c == '\\') c = '/';
  std::string full = (!text.empty() && text[0] == '/') ? text : w.cwd + "/" + text;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= full.size()) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    std::string part = full.substr(start, end - start);
    if (part == "..") {
      // A ".." at the top has nothing to remove and is dropped, so the path stays under home.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string local = home_;
  for (auto& p : parts) local += "\\" + p;
  return local;
}

// wParam carries the command code and lParam the text buffer, which Decide may overwrite with its
// answer.
LRESULT CALLBACK TestApplication::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kNotifyMessage || !g_current) return DefWindowProc(hwnd, message, wParam, lParam);
  for (auto& w : g_current->slots_)
    if (w.hwnd == hwnd) return g_current->Decide(w, int(wParam), reinterpret_cast<char*>(lParam));
  return 0;
}

// Log and quit notices are answered first because they need no login; USER and PASS come next, and
// the rest requires an account. The returned verdict is the application's answer to the engine.
LRESULT TestApplication::Decide(SlotWindow& w, int code, char* buffer) {
  w.codes.push_back(code);
  if (code == FTPD_CMD_LOG) {
    std::string text = buffer ? buffer : "";
    w.log.push_back(text);
    all_log_.push_back(text);
    // Nothing uses w after the hook, because the hook may reserve slots and so move the record.
    if (on_log_) on_log_(w, text);
    return FTPD_HANDLED;
  }
  if (code == FTPD_CMD_QUIT) {
    ++w.quits;
    w.account.clear();
    w.candidate.clear();
    if (release_on_quit_) {
      RELEASESESSIONHANDLE(w.handle);
      // A released handle can be given out again, so this record must stop matching it.
      w.handle = -1;
    }
    return FTPD_HANDLED;
  }
  std::string text = buffer ? buffer : "";
  if (code == FTPD_CMD_USER) {
    // As the server program does: the candidate is taken before the
    // single-login test.
    const Account* a = Find(text);
    if (!a) {
      w.candidate.clear();
      return FTPD_USER_UNKNOWN;
    }
    w.candidate = a->name;
    // Placed after the candidate is stored, so a PASS that follows an overridden USER still has an
    // account to check.
    if (overrides_.count(code)) return overrides_[code];
    if (a->single_login && LoggedInElsewhere(a->name, w)) return FTPD_USER_REJECTED;
    if (a->password.empty()) {
      Login(w, a->name);
      return FTPD_USER_OK;
    }
    return FTPD_USER_NEEDPASS;
  }
  if (code == FTPD_CMD_PASS) {
    const Account* a = w.candidate.empty() ? nullptr : Find(w.candidate);
    // The password was copied to text above, so the buffer can now take the account name.
    Put(buffer, code, w.candidate);
    // Returns before Login, so even an overridden success leaves the window logged out.
    if (overrides_.count(code)) return overrides_[code];
    if (!a || a->password != text) return FTPD_PASS_BAD;
    Login(w, a->name);
    return FTPD_PASS_OK;
  }
  if (w.account.empty()) return FTPD_NOT_LOGGED_IN;
  const Account* a = Find(w.account);
  if (code == FTPD_CMD_PWD) {
    Put(buffer, code, w.cwd);
    return overrides_.count(code) ? overrides_[code] : FTPD_HANDLED;
  }
  // Mapped before the overrides are looked at, so the engine gets a local path whatever the
  // verdict.
  std::string local = MapPath(w, text);
  Put(buffer, code, local);
  if (overrides_.count(code)) return overrides_[code];
  switch (code) {
    case FTPD_CMD_RETR: return a->may_read ? FTPD_RETR_OK : FTPD_RETR_DENIED;
    case FTPD_CMD_LIST:
    case FTPD_CMD_NLST: return a->may_read ? FTPD_HANDLED : FTPD_RETR_DENIED;
    case FTPD_CMD_STOR: return a->may_write ? FTPD_STOR_OK : FTPD_STOR_DENIED;
    case FTPD_CMD_RNFR:
    case FTPD_CMD_RNTO: return a->may_write ? FTPD_RENAME_OK : FTPD_RENAME_DENIED;
    case FTPD_CMD_DELE: return a->may_write ? FTPD_DELE_OK : FTPD_DELE_DENIED;
    case FTPD_CMD_CWD: {
      if (!a->may_read) return FTPD_CWD_DENIED;
      struct _stat st;
      if (_stat(local.c_str(), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFDIR) return FTPD_CWD_NODIR;
      // Cutting off home turns C:\FTP\pub into \pub and then /pub; home itself leaves nothing and
      // becomes "/".
      std::string virt = local.substr(home_.size());
      for (char& c : virt)
        if (c == '\\') c = '/';
      w.cwd = virt.empty() ? "/" : virt;
      return FTPD_CWD_OK;
    }
    case FTPD_CMD_MKD:
      if (!a->may_write) return FTPD_MKD_DENIED;
      // _mkdir also fails when the name exists or its parent does not, and both give the same
      // verdict.
      return _mkdir(local.c_str()) == 0 ? FTPD_MKD_OK : FTPD_MKD_FAILED;
    case FTPD_CMD_RMD:
      if (!a->may_write) return FTPD_RMD_DENIED;
      return _rmdir(local.c_str()) == 0 ? FTPD_RMD_OK : FTPD_RMD_FAILED;
    default: return FTPD_HANDLED;
  }
}

}  // namespace ftpdtest
