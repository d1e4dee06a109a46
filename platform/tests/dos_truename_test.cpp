// INT 21h AH=60h, the true name of a path: the full DOS path with "." and
// ".." gone, names as DOS spells them, host links followed to where they
// lead; a link off every drive or to nothing has none (error 3), and the
// name is also found on a drive that lies behind a host link.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/dos.h"
#include "win16test/testing.h"

namespace {

// The true name, or "error N".
std::string TrueName(const std::string& path) {
  DOSBUFFER in{}, out{};
  EXPECT_TRUE(DosAllocBuffer(260, &in));
  EXPECT_TRUE(DosAllocBuffer(260, &out));
  std::memcpy(in.ptr, path.c_str(), path.size() + 1);
  DOSREGS r{};
  r.AX = 0x6000;
  r.DS = in.segment;
  r.SI = in.offset;
  r.ES = out.segment;
  r.DI = out.offset;
  DOS3Call(&r);
  std::string result = r.Carry() ? "error " + std::to_string(r.AX) : reinterpret_cast<const char*>(out.ptr);
  DosFreeBuffer(&in);
  DosFreeBuffer(&out);
  return result;
}

TEST(DosTrueName, ResolvesDotsCaseAndHostLinks) {
  namespace fs = std::filesystem;
  std::string linked = win16test::TempDir("truename-d");
  fs::create_directories(linked + "/real/SUB");
  fs::create_directory_symlink(linked + "/real", linked + "/link");
  win16test::Session session({{"drives", "D", linked + "/link"}});
  fs::create_directories(session.HostPath("DATA/SUB"));
  std::ofstream(session.HostPath("DATA/file.txt")) << "x";
  fs::create_directory_symlink("../../DATA", session.HostPath("DATA/SUB/back"));
  fs::create_symlink("/etc/hostname", session.HostPath("DATA/out"));
  fs::create_symlink("missing/x", session.HostPath("DATA/dangling"));
  struct Case {
    const char* path;
    const char* true_name;
  } cases[] = {
      {"C:\\data\\FILE.TXT", "C:\\DATA\\file.txt"},
      {"c:/DATA/./SUB/../file.txt", "C:\\DATA\\file.txt"},
      {"C:\\DATA.\\file.txt.", "C:\\DATA\\file.txt"},
      {"C:\\DATA\\new.txt", "C:\\DATA\\new.txt"},
      {"C:\\DATA\\SUB\\back\\file.txt", "C:\\DATA\\file.txt"},
      {"C:\\DATA\\SUB\\back\\SUB", "C:\\DATA\\SUB"},
      {"D:\\SUB", "D:\\SUB"},
      {"C:\\DATA\\out", "error 3"},
      {"C:\\DATA\\dangling", "error 3"},
      {"C:\\NONE\\x.txt", "error 3"},
      {"C:\\..", "error 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrueName(c.path), c.true_name) << c.path;
  fs::remove_all(linked);
}

}  // namespace
