// Host names that are not DOS names: DOS programs never create them, see
// every one of them in directory searches under a stable alias of their
// own, and reach the host entry through that alias with every call that
// takes a path.
#include <sys/stat.h>

#include <cctype>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "win/dos.h"
#include "win/dosrt.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

class DosAliases : public ::testing::Test {
 protected:
  std::string Host(const std::string& relative) { return session_.HostPath(relative); }
  void WriteHost(const std::string& relative, const std::string& text) {
    std::ofstream out(Host(relative), std::ios::binary);
    out << text;
  }
  std::string ReadHost(const std::string& relative) {
    std::ifstream in(Host(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every name a search of the pattern lists, and the size it gives each.
  static std::map<std::string, long> Listed(const std::string& pattern, unsigned attributes = _A_SUBDIR) {
    std::map<std::string, long> found;
    find_t f;
    for (unsigned r = _dos_findfirst(pattern.c_str(), attributes, &f); r == 0; r = _dos_findnext(&f))
      found[f.name] = f.size;
    return found;
  }
  win16test::Session session_;
};

// True when name is start, '~', three hexadecimal digits and, when ext is
// not empty, a dot and ext.
bool IsAliasOf(const std::string& name, const std::string& start, const std::string& ext) {
  std::string tail = ext.empty() ? "" : "." + ext;
  if (name.size() != start.size() + 4 + tail.size() || name.compare(0, start.size(), start) != 0) return false;
  if (name[start.size()] != '~' || name.substr(start.size() + 4) != tail) return false;
  for (size_t i = start.size() + 1; i < start.size() + 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::islower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// Host names that are no DOS names, with the start of the alias each gets.
struct LongName {
  const char* host;
  const char* alias_start;  // the characters before '~'
  const char* extension;    // what follows the dot, "" for none
};
const LongName kLongNames[] = {
    {"probe_list.txt", "PROB", "TXT"},
    {"my file.txt", "MYFI", "TXT"},
    {"archive.tar.gz", "ARCH", "GZ"},
    {"Mixed+Case[1].Html", "MIXE", "HTM"},
    {"verylongname", "VERY", ""},
    {".profile", "PROF", ""},
};

TEST_F(DosAliases, LongHostNamesAreListedUnderAliasesThatEveryCallAccepts) {
  fs::create_directories(Host("LONG"));
  for (const LongName& n : kLongNames) WriteHost(std::string("LONG/") + n.host, n.host);
  WriteHost("LONG/PLAIN.TXT", "plain");
  fs::create_directories(Host("LONG/a directory"));
  WriteHost("LONG/a directory/inner.txt", "inner");

  auto listed = Listed("C:\\LONG\\*.*");
  ASSERT_EQ(listed.size(), std::size(kLongNames) + 4) << "., .., PLAIN.TXT, the directory and each long name";
  EXPECT_TRUE(listed.count("PLAIN.TXT"));
  std::map<std::string, std::string> alias_of;  // host name -> alias
  for (const auto& [name, size] : listed) {
    if (name == "." || name == ".." || name == "PLAIN.TXT") continue;
    std::string host;
    for (const LongName& n : kLongNames)
      if (IsAliasOf(name, n.alias_start, n.extension)) host = n.host;
    if (host.empty() && IsAliasOf(name, "ADIR", "")) host = "a directory";
    ASSERT_FALSE(host.empty()) << name;
    EXPECT_FALSE(alias_of.count(host)) << name;
    alias_of[host] = name;
    if (host != "a directory") {
      EXPECT_EQ(size, long(host.size())) << name;
    }
  }
  ASSERT_EQ(alias_of.size(), std::size(kLongNames) + 1);

  for (const LongName& n : kLongNames) {
    SCOPED_TRACE(n.host);
    std::string dos = "C:\\long\\" + alias_of[n.host];
    // Open and read, in another letter case too.
    std::string lower = dos;
    for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
    int fd = _sopen(lower.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO);
    ASSERT_GE(fd, 5);
    char buffer[64] = {};
    EXPECT_EQ(_read(fd, buffer, sizeof buffer), int(std::strlen(n.host)));
    EXPECT_STREQ(buffer, n.host);
    EXPECT_EQ(_close(fd), 0);
    struct _stat st;
    ASSERT_EQ(_stat(dos.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, LONG(std::strlen(n.host)));
    // A search for the alias itself finds it.
    EXPECT_EQ(Listed(dos, _A_NORMAL).size(), 1u);
  }
  // The directory: its files, a current directory, a new file and a
  // directory inside it, then its removal.
  std::string dir = "C:\\LONG\\" + alias_of["a directory"];
  EXPECT_EQ(Listed(dir + "\\*.*", _A_NORMAL), (std::map<std::string, long>{{"inner.txt", 5}}));
  ASSERT_EQ(_chdir(dir.c_str()), 0);
  char cwd[260];
  ASSERT_TRUE(_getcwd(cwd, sizeof cwd));
  EXPECT_EQ(std::string(cwd), dir) << "the current directory is named by its alias";
  int fd = _sopen("NEW.TXT", _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  ASSERT_GE(fd, 5);
  EXPECT_EQ(_close(fd), 0);
  EXPECT_TRUE(fs::exists(Host("LONG/a directory/NEW.TXT")));
  EXPECT_EQ(_mkdir("SUB"), 0);
  EXPECT_EQ(_rmdir("SUB"), 0);
  EXPECT_EQ(_unlink("NEW.TXT"), 0);
  EXPECT_EQ(_unlink("inner.txt"), 0);
  ASSERT_EQ(_chdir("C:\\"), 0);
  EXPECT_EQ(_rmdir(dir.c_str()), 0);
  EXPECT_FALSE(fs::exists(Host("LONG/a directory")));

  // Rename through the alias to a DOS name, delete through the alias.
  std::string probe = "C:\\LONG\\" + alias_of["probe_list.txt"];
  EXPECT_EQ(_rename(probe.c_str(), "C:\\LONG\\PROBE.TXT"), 0);
  EXPECT_EQ(ReadHost("LONG/PROBE.TXT"), "probe_list.txt");
  std::string spaced = "C:\\LONG\\" + alias_of["my file.txt"];
  EXPECT_EQ(_unlink(spaced.c_str()), 0);
  EXPECT_FALSE(fs::exists(Host("LONG/my file.txt")));
}

TEST_F(DosAliases, AnAliasStaysWhileItsFileExistsAndNeverPassesToAnother) {
  fs::create_directories(Host("KEEP"));
  WriteHost("KEEP/probe_list_one.txt", "one");
  auto first = Listed("C:\\KEEP\\*.*", _A_NORMAL);
  ASSERT_EQ(first.size(), 1u);
  const std::string alias = first.begin()->first;
  // Many more names of the same start, some of them created through DOS
  // under the very names other aliases would take.
  std::set<std::string> seen{alias};
  for (int i = 0; i < 40; ++i) WriteHost("KEEP/probe_list_" + std::to_string(i) + ".txt", "x");
  auto later = Listed("C:\\KEEP\\*.*", _A_NORMAL);
  EXPECT_EQ(later.size(), 41u) << "no two entries share an alias";
  EXPECT_EQ(later[alias], 3) << "the first file kept its alias";
  std::string taken = "C:\\KEEP\\" + std::next(later.begin(), 5)->first;
  // A DOS program that creates a file by an alias's name reaches that file.
  int fd = _sopen(taken.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  ASSERT_GE(fd, 5);
  EXPECT_EQ(_close(fd), 0);
  EXPECT_EQ(Listed("C:\\KEEP\\*.*", _A_NORMAL).size(), 41u);
  // An alias whose file is gone finds nothing.
  fs::remove(Host("KEEP/probe_list_one.txt"));
  struct _stat st;
  EXPECT_NE(_stat(("C:\\KEEP\\" + alias).c_str(), &st), 0);
  EXPECT_EQ(Listed("C:\\KEEP\\*.*", _A_NORMAL).count(alias), 0u);
}

TEST_F(DosAliases, NamesDosRefusesAreNeverMade) {
  fs::create_directories(Host("MADE"));
  WriteHost("MADE/OLD.TXT", "old");
  const char* bad[] = {"my file.txt", "a.b.c", "probe+list.txt", "semi;colon"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    std::string dos = std::string("C:\\MADE\\") + name;
    errno = 0;
    EXPECT_LT(_sopen(dos.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_NE(_mkdir(dos.c_str()), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_NE(_rename("C:\\MADE\\OLD.TXT", dos.c_str()), 0);
    EXPECT_EQ(errno, ENOENT);
    // The DOS create call gives the error of a name it cannot hold.
    DOSBUFFER buffer{};
    ASSERT_TRUE(DosAllocBuffer(128, &buffer));
    strcpy(reinterpret_cast<char*>(buffer.ptr), dos.c_str());
    DOSREGS r{};
    r.AX = 0x3C00;
    r.DS = buffer.segment;
    r.DX = buffer.offset;
    DOS3Call(&r);
    DosFreeBuffer(&buffer);
    EXPECT_TRUE(r.FLAGS & 1);
    EXPECT_EQ(r.AX, 3);
  }
  // Nothing was made: the directory holds what it held.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Host("MADE"))) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"OLD.TXT"});
  // DOS names of any letter case are made as given; parts too long are cut
  // as DOS cuts them, and found again by the long name.
  int fd = _sopen("C:\\MADE\\probe_list.text", _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  ASSERT_GE(fd, 5);
  EXPECT_EQ(_close(fd), 0);
  EXPECT_TRUE(fs::exists(Host("MADE/probe_li.tex")));
  struct _stat st;
  EXPECT_EQ(_stat("C:\\MADE\\PROBE_LIST.TEXT", &st), 0);
  EXPECT_EQ(_unlink("C:\\MADE\\probe_li.tex"), 0);
  EXPECT_EQ(_mkdir("C:\\MADE\\newdir"), 0);
  EXPECT_EQ(_rename("C:\\MADE\\OLD.TXT", "C:\\MADE\\new.txt"), 0);
  EXPECT_TRUE(fs::is_directory(Host("MADE/newdir")));
  EXPECT_TRUE(fs::exists(Host("MADE/new.txt")));
}

}  // namespace
