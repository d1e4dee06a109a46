// Run-time classes: class records chained to their bases, IsKindOf, and
// objects made from a record alone, as document templates and splitters
// make documents, frames and views.
#include <memory>

#include "afx/afxwin.h"
#include "gtest/gtest.h"

namespace {

// Three small classes form the tree the first tests walk: CShape under CObject, with CCircle and
// CSquare as siblings below it. Only the two leaves are declared with DYNCREATE, so one test
// builds a circle from its record and sees the base class refuse, while the next asks about
// kinship upward, sideways and downward. The geometry test stands apart and uses none of these
// classes.
class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
 public:
  int m_nRadius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
  DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

TEST(AfxObject, CreatesObjectsByTheirClassRecord) {
  const CRuntimeClass* pClass = RUNTIME_CLASS(CCircle);
  // The caller owns what CreateObject returns, so it goes straight into a unique_ptr.
  std::unique_ptr<CObject> obj(pClass->CreateObject());
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  EXPECT_STREQ(obj->GetRuntimeClass()->m_lpszClassName, "CCircle");
  EXPECT_EQ(static_cast<CCircle*>(obj.get())->m_nRadius, 7) << "constructed, not just allocated";

  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr) << "a class without dynamic creation";
}

TEST(AfxObject, IsKindOfFollowsTheBaseChain) {
  CCircle circle;
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_FALSE(circle.IsKindOf(nullptr));
  EXPECT_TRUE(RUNTIME_CLASS(CSquare)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));

  // The framework's own classes carry records too.
  CStringList list;
  EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObject)));
  CFileException fe;
  EXPECT_TRUE(fe.IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_FALSE(fe.IsKindOf(RUNTIME_CLASS(CArchiveException)));
}

}  // namespace

namespace {

TEST(AfxGeometry, RectanglesKeepWindowsRules) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.Size(), CSize(100, 50));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(110, 20))) << "right and bottom are outside";
  CRect i;
  // The larger left and top and the smaller right and bottom win: max(10, 100), max(20, 60),
  // min(110, 200), min(70, 200) give (100, 60, 110, 70).
  EXPECT_TRUE(i.IntersectRect(&r, CRect(100, 60, 200, 200)));
  EXPECT_EQ(i, CRect(100, 60, 110, 70));
  EXPECT_FALSE(i.IntersectRect(&r, CRect(200, 200, 300, 300)));
  EXPECT_TRUE(i.IsRectNull()) << "an empty intersection is the null rectangle";
  CRect u;
  EXPECT_TRUE(u.UnionRect(&r, CRect(0, 0, 0, 0)));
  EXPECT_EQ(u, r) << "an empty rectangle adds nothing";
  // A positive amount moves both edges outward and a negative one inward: left 10 - 4 = 6, right
  // 110 + 4 = 114, top 20 + 4 = 24, bottom 70 - 4 = 66.
  r.InflateRect(4, -4);
  EXPECT_EQ(r, CRect(6, 24, 114, 66));
  r.OffsetRect(-6, -24);
  EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
  EXPECT_EQ(CPoint(static_cast<DWORD>(MAKELONG(-3, 5))), CPoint(-3, 5)) << "mouse lParam, signed halves";
  EXPECT_EQ(sizeof(CRect), 8u) << "the 16-bit layout of RECT";
}

}  // namespace
