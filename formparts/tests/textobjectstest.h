#pragma once
// Support of the text-object tests: a trip of one object through a saved and reloaded form
// file; they draw on the object tests' canvas.
#include <functional>
#include <memory>
#include <string>

#include "formparts/textobjects.h"
#include "formtest.h"
#include "screenobjecttest.h"
#include "platform/afxwin.h"

namespace textobjectstest {

using screenobjecttest::Canvas;

using KindForm = formtest::CKindForm;

// Saves a new T, set up by build, as the one object of a form file at path, reads the file
// into loaded and returns its first object as a T (null when missing or of another class).
template <class T>
T* SavedAndLoaded(const std::function<void(T&)>& build, const std::string& path, std::unique_ptr<KindForm>& loaded) {
  KindForm saving;
  saving.SetScriptLanguage("JavaScript");
  auto* object = new T;
  saving.AddBaseObject(object);
  build(*object);
  saving.SaveForm(path.c_str());
  loaded = std::make_unique<KindForm>();
  loaded->LoadForm(path.c_str());
  return dynamic_cast<T*>(loaded->GetBaseObject(0));
}

}  // namespace textobjectstest
