// CStringList: nodes of a doubly linked list, each holding one CString.
#include "afx/afxarch.h"
#include "afx/afxcoll.h"

// Keeps strings in heap nodes linked both ways, where a POSITION is simply a pointer to a node.
// The list owns its nodes: the add and insert methods allocate them, and RemoveAt and RemoveAll
// free them, after which a POSITION to a freed node must not be used. m_pHead, m_pTail and
// m_nCount change together, and both ends are null when the list is empty. Reads through a null
// position or from an empty list yield the shared m_empty.
struct AfxPosition {
  AfxPosition* pNext;
  AfxPosition* pPrev;
  CString data;
};

IMPLEMENT_DYNAMIC(CStringList, CObject)

CStringList::CStringList(int) {}

CStringList::~CStringList() { RemoveAll(); }

CString& CStringList::GetHead() {
  // m_empty is cleared first because the caller gets a writable reference and may have stored text
  // in it earlier.
  if (!m_pHead) return m_empty = CString();
  return m_pHead->data;
}
const CString& CStringList::GetHead() const { return m_pHead ? m_pHead->data : m_empty; }
CString& CStringList::GetTail() {
  if (!m_pTail) return m_empty = CString();
  return m_pTail->data;
}
const CString& CStringList::GetTail() const { return m_pTail ? m_pTail->data : m_empty; }

CString CStringList::RemoveHead() {
  if (!m_pHead) return CString();
  // The text is copied out before RemoveAt deletes the node that holds it.
  CString s = m_pHead->data;
  RemoveAt(m_pHead);
  return s;
}

CString CStringList::RemoveTail() {
  if (!m_pTail) return CString();
  CString s = m_pTail->data;
  RemoveAt(m_pTail);
  return s;
}

POSITION CStringList::AddHead(LPCSTR newElement) {
  AfxPosition* node = new AfxPosition{m_pHead, nullptr, CString(newElement)};
  // In an empty list the new node is also the tail.
  if (m_pHead) m_pHead->pPrev = node; else m_pTail = node;
  m_pHead = node;
  ++m_nCount;
  return node;
}

POSITION CStringList::AddTail(LPCSTR newElement) {
  AfxPosition* node = new AfxPosition{nullptr, m_pTail, CString(newElement)};
  if (m_pTail) m_pTail->pNext = node; else m_pHead = node;
  m_pTail = node;
  ++m_nCount;
  return node;
}

void CStringList::AddHead(const CStringList* pNewList) {
  if (!pNewList || pNewList == this) return;
  // Walking the source backwards keeps its order: adding {a, b} in front of {c} pushes b, then a,
  // giving {a, b, c}. The source list is left unchanged.
  for (AfxPosition* p = pNewList->m_pTail; p; p = p->pPrev) AddHead(p->data);
}

void CStringList::AddTail(const CStringList* pNewList) {
  // A list is not appended to itself: each added node would become the next one to visit, and the
  // loop would not end.
  if (!pNewList || pNewList == this) return;
  for (AfxPosition* p = pNewList->m_pHead; p; p = p->pNext) AddTail(p->data);
}

void CStringList::RemoveAll() {
  AfxPosition* p = m_pHead;
  while (p) {
    // The link must be read before the node is deleted.
    AfxPosition* next = p->pNext;
    delete p;
    p = next;
  }
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
}

POSITION CStringList::GetHeadPosition() const { return m_pHead; }
POSITION CStringList::GetTailPosition() const { return m_pTail; }

CString& CStringList::GetNext(POSITION& rPosition) {
  AfxPosition* p = rPosition;
  if (!p) return m_empty = CString();
  // The position moves on before the string is returned, and turns null after the last node, which
  // ends a caller's loop. To remove the returned element, keep its position from before the call.
  rPosition = p->pNext;
  return p->data;
}
const CString& CStringList::GetNext(POSITION& rPosition) const {
  AfxPosition* p = rPosition;
  if (!p) return m_empty;
  rPosition = p->pNext;
  return p->data;
}
CString& CStringList::GetPrev(POSITION& rPosition) {
  AfxPosition* p = rPosition;
  if (!p) return m_empty = CString();
  rPosition = p->pPrev;
  return p->data;
}
const CString& CStringList::GetPrev(POSITION& rPosition) const {
  AfxPosition* p = rPosition;
  if (!p) return m_empty;
  rPosition = p->pPrev;
  return p->data;
}
CString& CStringList::GetAt(POSITION position) {
  if (!position) return m_empty = CString();
  return position->data;
}
const CString& CStringList::GetAt(POSITION position) const { return position ? position->data : m_empty; }
void CStringList::SetAt(POSITION pos, LPCSTR newElement) {
  if (pos) pos->data = newElement;
}

void CStringList::RemoveAt(POSITION position) {
  if (!position) return;
  // A node with no neighbour on one side is that end of the list, so m_pHead or m_pTail moves
  // instead of a neighbour's link. Removing the sole node sets both to null.
  if (position->pPrev) position->pPrev->pNext = position->pNext; else m_pHead = position->pNext;
  if (position->pNext) position->pNext->pPrev = position->pPrev; else m_pTail = position->pPrev;
  delete position;
  --m_nCount;
}

POSITION CStringList::InsertBefore(POSITION position, LPCSTR newElement) {
  // A null position means the front here, but the back in InsertAfter.
  if (!position) return AddHead(newElement);
  AfxPosition* node = new AfxPosition{position, position->pPrev, CString(newElement)};
  if (position->pPrev) position->pPrev->pNext = node; else m_pHead = node;
  // This link changes last, since the lines above still need the old predecessor.
  position->pPrev = node;
  ++m_nCount;
  return node;
}

POSITION CStringList::InsertAfter(POSITION position, LPCSTR newElement) {
  if (!position) return AddTail(newElement);
  AfxPosition* node = new AfxPosition{position->pNext, position, CString(newElement)};
  if (position->pNext) position->pNext->pPrev = node; else m_pTail = node;
  position->pNext = node;
  ++m_nCount;
  return node;
}

POSITION CStringList::Find(LPCSTR searchValue, POSITION startAfter) const {
  // The search begins after startAfter, so passing the last match back finds the next one. Null
  // starts at the head.
  for (AfxPosition* p = startAfter ? startAfter->pNext : m_pHead; p; p = p->pNext) {
    if (p->data == searchValue) return p;
  }
  return nullptr;
}

POSITION CStringList::FindIndex(int nIndex) const {
  // The range check lets the walk below follow pNext without testing for null.
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  AfxPosition* p = m_pHead;
  while (nIndex-- > 0) p = p->pNext;
  return p;
}

void CStringList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count is stored as a WORD, so a list of more than 65535 strings throws before anything
    // is written.
    if (m_nCount > 0xFFFF) AfxThrowArchiveException(CArchiveException::generic);
    ar << static_cast<WORD>(m_nCount);
    for (AfxPosition* p = m_pHead; p; p = p->pNext) ar << p->data;
  } else {
    WORD count;
    ar >> count;
    while (count-- > 0) {
      CString s;
      ar >> s;
      // Loaded strings are appended to whatever the list already holds.
      AddTail(s);
    }
  }
}
