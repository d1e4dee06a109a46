// WinExec: a module of the suite starts as a new task of the session, a
// host command as a child process without a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/modules.h"

extern char** environ;

using namespace win16::core;

namespace {

std::vector<std::string> SplitArgs(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!word.empty()) words.push_back(word), word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

UINT StartHostCommand(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 2;  // file not found
  // Reap it in the background so that no zombie stays behind.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return 33;
}

}  // namespace

UINT WinExec(LPCSTR cmdline, UINT show) {
  if (!cmdline) return 2;
  std::vector<std::string> words = SplitArgs(cmdline);
  if (words.empty()) return 2;
  std::string first = words[0];
  // The program's command line is what follows the first word (quoted or not).
  std::string_view line(cmdline);
  size_t at = line.find_first_not_of(' ');
  if (at != std::string_view::npos && line[at] == '"') {
    size_t close = line.find('"', at + 1);
    at = close == std::string_view::npos ? line.size() : close + 1;
  } else if (at != std::string_view::npos) {
    at = line.find(' ', at);
  }
  std::string rest;
  if (at != std::string_view::npos) {
    size_t start = line.find_first_not_of(' ', at);
    if (start != std::string_view::npos) rest = std::string(line.substr(start));
  }
  if (FindModule(ModuleNameOf(first))) {
    const ModuleDescriptor* m = FindModule(ModuleNameOf(first));
    if (m->kind == MODULE_PROGRAM) return StartProgram(m->name, rest, show);
  }
  return StartHostCommand(words);
}
