// Run-time classes: class records chained to their bases, IsKindOf, and
// objects made from a record alone, as document templates and splitters
// make documents, frames and views.
#include <memory>

#include "afx/afxwin.h"
#include "gtest/gtest.h"

namespace {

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
