// Resources: the tests' own script, compiled by the build into the test
// task's module, read back through the resource calls; a library of
// resources only loaded and freed by its bare name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests_ids.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

struct StringCase {
  UINT id;
  int buffer;
  const char* text;
};

TEST(Resources, StringsAreCutToTheBufferAndNulTerminated) {
  win16test::Session session;
  HINSTANCE self = session.instance();
  const StringCase cases[] = {
      {IDS_HELLO, 64, "Hello, world"},
      {IDS_HELLO, 6, "Hello"},
      {IDS_HELLO, 1, ""},
      {IDS_TABBED, 64, "Name:\tValue\n"},
      {IDS_QUOTED, 64, "He said \"yes\" AB"},
      {IDS_OTHER, 64, "From a second table"},
      {20, 64, "Block two"},
      {65535, 64, "Last"},
  };
  for (const StringCase& c : cases) {
    char buffer[80];
    memset(buffer, 'x', sizeof buffer);
    int n = LoadString(self, c.id, buffer, c.buffer);
    EXPECT_EQ(n, int(strlen(c.text))) << c.id << " into " << c.buffer;
    EXPECT_STREQ(buffer, c.text) << c.id << " into " << c.buffer;
    EXPECT_EQ(buffer[c.buffer], 'x') << "wrote past the buffer";
  }
}

TEST(Resources, MissingStringsGiveZeroAndAnEmptyBuffer) {
  win16test::Session session;
  // 4 shares a block with strings that exist; 100 has no block at all.
  for (UINT id : {4u, 100u, 65534u}) {
    char buffer[16] = "untouched";
    EXPECT_EQ(LoadString(session.instance(), id, buffer, sizeof buffer), 0) << id;
    EXPECT_STREQ(buffer, "") << id;
  }
  char buffer[4] = "abc";
  EXPECT_EQ(LoadString(session.instance(), IDS_HELLO, buffer, 0), 0);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(LoadString(0, IDS_HELLO, buffer, sizeof buffer), 0);
}

TEST(Resources, StringBlocksThroughFindResource) {
  win16test::Session session;
  HRSRC block = FindResource(session.instance(), MAKEINTRESOURCE(IDS_HELLO / 16 + 1), RT_STRING);
  ASSERT_NE(block, 0);
  EXPECT_EQ(FindResource(session.instance(), "#1", RT_STRING), block);
  EXPECT_EQ(FindResource(session.instance(), MAKEINTRESOURCE(IDS_HELLO / 16 + 1), RT_STRING), block);
  // Sixteen strings, each its length byte and characters.
  ASSERT_GE(SizeofResource(session.instance(), block), 16u);
  HGLOBAL data = LoadResource(session.instance(), block);
  ASSERT_NE(data, 0);
  auto* bytes = static_cast<const BYTE*>(LockResource(data));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[0], 0);  // string 0 is not there
  EXPECT_EQ(bytes[1], strlen("Hello, world"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 2), 12), "Hello, world");
  UnlockResource(data);
  EXPECT_FALSE(FreeResource(data));
  EXPECT_EQ(FindResource(session.instance(), MAKEINTRESOURCE(300), RT_STRING), 0);
  EXPECT_EQ(FindResource(session.instance(), MAKEINTRESOURCE(1), RT_DIALOG), 0);
}

// The resource-only library sits with the host test modules.
class ResourceLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("WIN16_MODULES");
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("WIN16_MODULES", TEST_MODULE_DIR, 1);
  }
  void TearDown() override {
    if (saved_) setenv("WIN16_MODULES", saved_->c_str(), 1);
    else unsetenv("WIN16_MODULES");
  }
  std::optional<std::string> saved_;
};

TEST_F(ResourceLibrary, LoadedByBareNameAndFreed) {
  win16test::Session session;
  for (const char* name : {"rcsample", "RCSAMPLE.DLL", "RcSample.dll"}) {
    HINSTANCE lib = LoadLibrary(name);
    ASSERT_GE(lib, 32) << name;
    char buffer[32];
    EXPECT_EQ(LoadString(lib, 1, buffer, sizeof buffer), int(strlen("Sample library"))) << name;
    EXPECT_STREQ(buffer, "Sample library");
    FreeLibrary(lib);
    EXPECT_EQ(GetModuleHandle("RCSAMPLE"), 0) << name;
  }
  EXPECT_EQ(LoadLibrary("nosuchrc.dll"), 2);
  EXPECT_LT(LoadLibrary("NOSUCHRC"), 32);
}

}  // namespace
