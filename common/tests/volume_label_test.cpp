// Volume labels through DOS find-first: a search for the label alone in a
// drive's root gives the label WIN16.INI [labels] sets, as DOS lists it; a
// label DOS could not hold, a drive without one, a directory other than the
// root and a pattern the label does not match give none; other searches
// never list the label.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win/dosrt.h"
#include "win16test/testing.h"

namespace {

std::string LabelOf(const char* path) {
  find_t found{};
  if (_dos_findfirst(path, _A_VOLID, &found) != 0) return "(none)";
  EXPECT_EQ(found.attrib, _A_VOLID) << path;
  EXPECT_EQ(_dos_findnext(&found), 18u) << "one label a drive: " << path;
  return found.name;
}

TEST(VolumeLabel, FindFirstGivesTheLabelOfTheDrivesRoot) {
  win16test::Session session({{"drives", "D", "disk,fixed"},
                              {"drives", "E", "ram,ramdisk"},
                              {"drives", "F", "other,fixed"},
                              {"drives", "G", "long,fixed"},
                              {"drives", "H", "odd,fixed"},
                              {"labels", "C", "system disk"},
                              {"labels", "D:", "DATA"},
                              {"labels", "e", "RAMDRIVE   "},
                              {"labels", "G", "LABEL TOO LONG"},
                              {"labels", "H", "A.B"},
                              {"labels", "Q", "NOWHERE"}});
  for (const char* d : {"disk", "ram", "other", "long", "odd", "VANTREL"})
    std::filesystem::create_directories(session.HostPath(d));
  struct Case {
    const char* path;
    const char* label;
  } cases[] = {
      {"C:\\*.*", "SYSTEM D.ISK"},  // eleven characters listed as an 8.3 name
      {"C:\\SYSTEM?D.*", "SYSTEM D.ISK"},
      {"\\*.*", "SYSTEM D.ISK"},  // the current drive
      {"D:\\*.*", "DATA"},
      {"d:\\DATA", "DATA"},
      {"E:\\*.*", "RAMDRIVE"},  // trailing blanks are DOS's padding
      {"F:\\*.*", "(none)"},     // no label set
      {"G:\\*.*", "(none)"},     // longer than DOS keeps
      {"H:\\*.*", "(none)"},     // a character DOS refuses in a label
      {"Q:\\*.*", "(none)"},     // no such drive
      {"C:\\VANTREL\\*.*", "(none)"},  // the label lives in the root
      {"D:\\X*.*", "(none)"},          // the pattern does not match
  };
  for (const Case& c : cases) EXPECT_EQ(LabelOf(c.path), c.label) << c.path;

  // A search for files does not list the label.
  find_t found{};
  for (unsigned r = _dos_findfirst("D:\\*.*", _A_NORMAL | _A_SUBDIR | _A_HIDDEN | _A_SYSTEM, &found); r == 0;
       r = _dos_findnext(&found))
    ADD_FAILURE() << "D: is empty, yet lists " << found.name;
}

}  // namespace
