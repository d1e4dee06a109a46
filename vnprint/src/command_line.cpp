#include "command_line.h"

#include <sstream>

PrintCommandLine ParseCommandLine(const char* line) {
  PrintCommandLine result;
  std::vector<std::string> words;
  std::istringstream in(line ? line : "");
  for (std::string word; in >> word;) words.push_back(word);
  if (words.empty()) return result;
  // Only the words 0 and 1 themselves name a connection, so that a job
  // file whose name begins with a digit still opens as a job file.
  if (words[0] == "0" || words[0] == "1") {
    if (words.size() < 3) {
      result.refused = true;
      return result;
    }
    result.connection = true;
    result.protocol = short(words[0][0] - '0');
    result.host = words[1];
    result.user = words[2];
    return result;
  }
  for (const std::string& word : words)
    if (word[0] != '-' && word[0] != '/') result.jobFiles.push_back(word);
  return result;
}
