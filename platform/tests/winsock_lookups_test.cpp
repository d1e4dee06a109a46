// Asynchronous lookups: the entry starts the caller's buffer at whatever
// address it has, with every pointer inside it, and the last WSACleanup
// cancels what is still waiting.
#include <gtest/gtest.h>

#include <cstring>

#include "win16test/testing.h"
#include "win/winsock.h"

namespace {

using win16test::CallerWindow;
using win16test::Session;

constexpr UINT kLookup = WM_USER + 2;

// The range is half-open: a pointer just past the last byte is outside. The pointer is only
// compared, not followed, so a bad one fails the check before the test reads through it.
bool Inside(const void* p, const char* buffer, size_t size) {
  auto* c = static_cast<const char*>(p);
  return c >= buffer && c < buffer + size;
}

// Repeats one lookup with the buffer shifted by 0, 1, 2 and 4 bytes. The entry must start at the
// address passed in, without padding to align it.
TEST(WinsockLookups, EntryStartsTheCallersBufferAtAnyAddress) {
  Session session({{"resolver", "ftphost", "127.0.0.5,127.0.0.6"}});
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  // The eight spare bytes leave room for a full MAXGETHOSTSTRUCT even at the largest offset, 4.
  alignas(8) char storage[MAXGETHOSTSTRUCT + 8];
  for (size_t offset : {0, 1, 2, 4}) {
    SCOPED_TRACE(offset);
    char* buf = storage + offset;
    size_t size = MAXGETHOSTSTRUCT;
    // Wipes the previous round's entry, so that its pointers cannot pass for new ones.
    std::memset(storage, 0xF0, sizeof storage);
    caller.Clear();
    HANDLE h = WSAAsyncGetHostByName(caller.hwnd(), kLookup, "ftphost", buf, static_cast<int>(size));
    ASSERT_NE(h, 0);
    auto done = caller.WaitFor(kLookup);
    ASSERT_TRUE(done);
    ASSERT_EQ(WSAGETASYNCERROR(done->lParam), 0);
    size_t used = WSAGETASYNCBUFLEN(done->lParam);
    ASSERT_LE(used, size);
    hostent entry;
    std::memcpy(&entry, buf, sizeof entry);  // the caller reads it where it asked for it
    ASSERT_TRUE(Inside(entry.h_name, buf, used));
    EXPECT_STREQ(entry.h_name, "ftphost");
    EXPECT_EQ(entry.h_addrtype, AF_INET);
    EXPECT_EQ(entry.h_length, 4);
    ASSERT_TRUE(Inside(entry.h_aliases, buf, used));
    ASSERT_TRUE(Inside(entry.h_addr_list, buf, used));
    // Room for the two configured addresses and the null pointer that ends the list.
    char* addresses[3];
    std::memcpy(addresses, entry.h_addr_list, sizeof addresses);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(Inside(addresses[i], buf, used));
      uint32_t a;
      std::memcpy(&a, addresses[i], 4);
      EXPECT_EQ(ntohl(a), 0x7F000005u + i);
    }
    EXPECT_EQ(addresses[2], nullptr);
  }
  WSACleanup();
}

TEST(WinsockLookups, LastCleanupCancelsWaitingLookups) {
  Session session({{"resolver", "ftphost", "127.0.0.5"}});
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  // The second start raises the count to two, so the first clean-up below leaves one and only the
  // next one is the last.
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  alignas(8) char buf[MAXGETHOSTSTRUCT];
  ASSERT_NE(WSAAsyncGetHostByName(caller.hwnd(), kLookup, "ftphost", buf, sizeof buf), 0);
  ASSERT_EQ(WSACleanup(), 0);  // not the last one: the lookup goes on
  ASSERT_TRUE(caller.WaitFor(kLookup));
  caller.Clear();
  ASSERT_NE(WSAAsyncGetHostByName(caller.hwnd(), kLookup, "ftphost", buf, sizeof buf), 0);
  ASSERT_EQ(WSACleanup(), 0);
  // The wait must run out: a cancelled lookup posts no message, not even one with an error.
  EXPECT_FALSE(caller.WaitFor(kLookup, 300));
}

}  // namespace
