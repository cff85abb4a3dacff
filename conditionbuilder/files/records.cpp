// The condition records own what they hold: freeing one frees its children and destroys
// the windows made for its controls.
#include "conditionbuilder/conditionfiles.h"

namespace {

template <class Array>
void DeleteAll(Array& array) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete array[i];
  array.RemoveAll();
}

}  // namespace

CONDITION_CONTROL::~CONDITION_CONTROL() { DestroyWindow(); }

void CONDITION_CONTROL::DestroyWindow() {
  if (Window == nullptr) return;
  if (::IsWindow(Window->GetSafeHwnd())) Window->DestroyWindow();
  delete Window;
  Window = nullptr;
}

void CONDITION_CONTROL::CopyFrom(const CONDITION_CONTROL& other) {
  Type = other.Type;
  Title = other.Title;
  Name = other.Name;
  Value = other.Value;
  Rect = other.Rect;
  List.Copy(other.List);
  Values.Copy(other.Values);
}

CONDITION_ENTRY::~CONDITION_ENTRY() { DeleteAll(Controls); }

CONDITION_ITEM::~CONDITION_ITEM() {
  DeleteAll(Input);
  DeleteAll(Variables);
  DeleteAll(Condition);
}

CONDITION_LIST_NODE::~CONDITION_LIST_NODE() {
  DeleteAll(Groups);
  DeleteAll(Items);
}

void FreeConditionListNodes(CConditionListNodeArray& nodes) { DeleteAll(nodes); }

void FreeCompoundFiles(CCompoundFileArray& files) { DeleteAll(files); }
