// Fuzz target: loading an object graph from a CArchive over the input bytes. The graph's
// class holds numbers, text, collections and references to objects of its own class, so
// that new-class, class-reference, object-reference and the long-index tags all reach
// the reader. Every loaded object is tracked and freed by the target, whatever the graph
// (references may be shared or cyclic), so that a leak reported is the reader's.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/afx.h"
#include "platform/afxcoll.h"

class CFuzzNode : public CObject {
  DECLARE_SERIAL(CFuzzNode)
 public:
  CFuzzNode() { Live().insert(this); }
  ~CFuzzNode() override { Live().erase(this); }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) return;
    ar >> m_value >> m_text >> m_pNext >> m_pOther;
    if (m_value & 1) m_names.Serialize(ar);
    if (m_value & 2) m_words.Serialize(ar);
    if (m_value & 4) m_wide = ar.ReadCount();
    if (m_value & 8) m_map.Serialize(ar);
  }
  static std::set<CFuzzNode*>& Live() {
    static std::set<CFuzzNode*> live;
    return live;
  }

  LONG m_value = 0;
  CString m_text;
  CFuzzNode* m_pNext = nullptr;   // not owned: the target frees every node
  CFuzzNode* m_pOther = nullptr;  // not owned
  CStringArray m_names;
  CWordArray m_words;
  DWORD_PTR m_wide = 0;
  CMapStringToString m_map;
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> copy(data, data + size);
  CMemFile mem(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
  try {
    CArchive ar(&mem, CArchive::load);
    CFuzzNode* root = nullptr;
    ar >> root;
    CObject* any = ar.ReadObject(nullptr);
    if (any && !any->IsKindOf(RUNTIME_CLASS(CFuzzNode))) delete any;
    CString tail;
    ar >> tail;
  } catch (CException* e) {
    e->Delete();
  }
  while (!CFuzzNode::Live().empty()) delete *CFuzzNode::Live().begin();
  return 0;
}
