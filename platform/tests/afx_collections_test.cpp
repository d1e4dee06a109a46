// CStringList as the programs keep their filter lists, directory histories
// and names: adding at either end, walking by position, finding with the
// letter case counting, removing and inserting where a position stands.
#include <string>

#include "afx/afxwin.h"
#include "gtest/gtest.h"

namespace {

// Checks CStringList by flattening a list into comma-joined text, once from the head and once from
// the tail, so a bad link in either direction shows up as a different text. Each test builds its
// own lists, edits them, and compares the text, the count or the positions. The helpers rely on
// GetNext and GetPrev returning the element at the position and moving pos on, until it is null
// past the end.
std::string Joined(const CStringList& list) {
  std::string out;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    if (!out.empty()) out += ",";
    out += static_cast<LPCSTR>(list.GetNext(pos));
  }
  return out;
}

std::string JoinedBackwards(const CStringList& list) {
  std::string out;
  for (POSITION pos = list.GetTailPosition(); pos;) {
    if (!out.empty()) out += ",";
    out += static_cast<LPCSTR>(list.GetPrev(pos));
  }
  return out;
}

TEST(AfxStringList, KeepsOrderThroughEveryEdit) {
  CStringList list(10);
  EXPECT_TRUE(list.IsEmpty());
  list.AddTail("b");
  list.AddHead("a");
  list.AddTail("c");
  EXPECT_EQ(Joined(list), "a,b,c");
  EXPECT_EQ(JoinedBackwards(list), "c,b,a");
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_TRUE(list.GetHead() == "a");
  EXPECT_TRUE(list.GetTail() == "c");

  POSITION b = list.Find("b");
  ASSERT_NE(b, nullptr);
  list.InsertBefore(b, "ab");
  list.InsertAfter(b, "bc");
  EXPECT_EQ(Joined(list), "a,ab,b,bc,c");
  // SetAt replaces the text in place, so b still names the same element and Find("B") must give
  // back b itself.
  list.SetAt(b, "B");
  EXPECT_EQ(list.Find("b"), nullptr) << "letter case counts";
  EXPECT_EQ(list.Find("B"), b);
  list.RemoveAt(b);
  EXPECT_EQ(Joined(list), "a,ab,bc,c");
  // Indexes count from zero: in a,ab,bc,c index 2 is bc, and 4 is the first one past the end.
  EXPECT_TRUE(list.GetAt(list.FindIndex(2)) == "bc");
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  EXPECT_TRUE(list.RemoveTail() == "c");
  EXPECT_TRUE(list.RemoveHead() == "a");
  EXPECT_EQ(Joined(list), "ab,bc");
  list.RemoveAt(list.GetTailPosition());
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(AfxStringList, FindStartsAfterThePositionGiven) {
  CStringList list;
  POSITION first = list.AddTail("x");
  list.AddTail("y");
  // The second x makes the start matter: a search after first passes y and reaches this one.
  POSITION second = list.AddTail("x");
  EXPECT_EQ(list.Find("x"), first);
  EXPECT_EQ(list.Find("x", first), second);
  EXPECT_EQ(list.Find("x", second), nullptr);
}

TEST(AfxStringList, EmptyListAndNullPositionsReadAsEmpty) {
  CStringList list;
  EXPECT_TRUE(list.GetHead().IsEmpty());
  EXPECT_TRUE(list.GetTail().IsEmpty());
  EXPECT_TRUE(list.RemoveHead().IsEmpty());
  EXPECT_TRUE(list.RemoveTail().IsEmpty());
  POSITION none = nullptr;
  EXPECT_TRUE(list.GetNext(none).IsEmpty());
  EXPECT_TRUE(list.GetAt(nullptr).IsEmpty());
  list.RemoveAt(nullptr);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(AfxStringList, AddsWholeListsInTheirOrder) {
  CStringList a, b;
  a.AddTail("1");
  a.AddTail("2");
  b.AddTail("x");
  b.AddTail(&a);
  // The list goes in front as a block; adding its elements singly at the head would give 2,1.
  b.AddHead(&a);
  EXPECT_EQ(Joined(b), "1,2,x,1,2");
  b.RemoveAll();
  EXPECT_EQ(b.GetCount(), 0);
  EXPECT_EQ(Joined(a), "1,2");
}

}  // namespace
