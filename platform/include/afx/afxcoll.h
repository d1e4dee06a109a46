// The framework's collections that the programs use: CStringList, a doubly
// linked list of CStrings walked by POSITION (null at either end).
#pragma once

#include "afx/afxobj.h"
#include "afx/afxstr.h"

struct AfxPosition;
typedef AfxPosition* POSITION;

class CStringList : public CObject {
  DECLARE_DYNAMIC(CStringList)
 public:
  // Nodes are allocated one by one: the block size is taken and not needed.
  explicit CStringList(int nBlockSize = 10);
  ~CStringList() override;
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // The head and tail of an empty list, and a null position, read as an
  // empty string.
  CString& GetHead();
  const CString& GetHead() const;
  CString& GetTail();
  const CString& GetTail() const;
  CString RemoveHead();  // empty string when the list is empty
  CString RemoveTail();

  POSITION AddHead(LPCSTR newElement);
  POSITION AddTail(LPCSTR newElement);
  void AddHead(const CStringList* pNewList);
  void AddTail(const CStringList* pNewList);
  void RemoveAll();

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  CString& GetNext(POSITION& rPosition);
  const CString& GetNext(POSITION& rPosition) const;
  CString& GetPrev(POSITION& rPosition);
  const CString& GetPrev(POSITION& rPosition) const;
  CString& GetAt(POSITION position);
  const CString& GetAt(POSITION position) const;
  void SetAt(POSITION pos, LPCSTR newElement);
  void RemoveAt(POSITION position);
  POSITION InsertBefore(POSITION position, LPCSTR newElement);
  POSITION InsertAfter(POSITION position, LPCSTR newElement);

  // Exact match (letter case counts), searched after startAfter.
  POSITION Find(LPCSTR searchValue, POSITION startAfter = nullptr) const;
  POSITION FindIndex(int nIndex) const;

  // A 16-bit count, then the strings head first; loading appends.
  void Serialize(CArchive& ar) override;

 private:
  AfxPosition* m_pHead = nullptr;
  AfxPosition* m_pTail = nullptr;
  int m_nCount = 0;
  CString m_empty;
};
