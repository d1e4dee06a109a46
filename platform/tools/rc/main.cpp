// rc: the resource compiler of the build.
//   rc [-I DIR]... --module NAME [--library] [--depfile FILE] -o OUT.cpp SCRIPT.rc
// Reads the script (and its includes and picture files), writes the
// module's resources as a C++ source, and with --depfile the files it read
// for the build's dependencies. A fault stops it with "file:line: ..." on
// standard error, exit status 1, and no output file.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emit.h"
#include "parser.h"
#include "preprocessor.h"

namespace {

int Usage() {
  fprintf(stderr, "usage: rc [-I DIR]... --module NAME [--library] [--depfile FILE] -o OUT.cpp SCRIPT.rc\n");
  return 2;
}

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Written under a temporary name and renamed, so that a build never sees
// half a file; an output that would not change is left alone, so that the
// module is not compiled again for nothing.
bool WriteFile(const std::string& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    std::string current((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (old && current == text) return true;
  }
  std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> include_dirs;
  std::string output, depfile, script;
  rc::EmitOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "-I") {
      const char* v = value();
      if (!v) return Usage();
      include_dirs.push_back(v);
    } else if (arg.rfind("-I", 0) == 0) {
      include_dirs.push_back(arg.substr(2));
    } else if (arg == "-o" || arg == "--module" || arg == "--depfile") {
      const char* v = value();
      if (!v) return Usage();
      (arg == "-o" ? output : arg == "--depfile" ? depfile : options.module) = v;
    } else if (arg == "--library") {
      options.library = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (script.empty()) {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (script.empty() || output.empty() || options.module.empty()) return Usage();
  for (char& c : options.module) c = char(std::toupper((unsigned char)c));
  options.script = std::filesystem::path(script).filename().string();

  // A failed compile leaves no output behind, so the build cannot go on with a stale one.
  auto fail = [&](const std::string& message) {
    std::error_code ec;
    std::filesystem::remove(output, ec);
    fprintf(stderr, "%s\n", message.c_str());
    return 1;
  };
  rc::Preprocessor pre(include_dirs);
  std::vector<rc::Token> tokens;
  if (!pre.Run(script, tokens)) return fail(pre.error().Text());
  rc::Parser parser(std::move(tokens), pre);
  std::vector<rc::Resource> resources;
  if (!parser.Run(resources)) return fail(parser.error().Text());
  if (!WriteFile(output, rc::EmitSource(resources, options))) return fail(output + ": cannot write the output");
  if (!depfile.empty()) {
    std::string deps = DepfileEscape(output) + ":";
    for (const auto& f : pre.files_read()) deps += " \\\n  " + DepfileEscape(f);
    for (const auto& f : parser.files_read()) deps += " \\\n  " + DepfileEscape(f);
    deps += "\n";
    if (!WriteFile(depfile, deps)) return fail(depfile + ": cannot write the dependency file");
  }
  return 0;
}
