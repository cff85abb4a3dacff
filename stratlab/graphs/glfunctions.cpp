#include "stratlab/graphs/glfunctions.h"

#include <algorithm>
#include <cstdio>

#include "platform/afx.h"

namespace {

// The OpenGL library of the folder this library lies in (the program folder), whatever the
// current folder is; by its bare name where that folder is unknown.
HMODULE LoadBesideThisLibrary() {
  HMODULE self = nullptr;
  char path[MAX_PATH] = {};
  if (::GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&LoadBesideThisLibrary), &self) &&
      ::GetModuleFileName(self, path, sizeof path) > 0) {
    CString folder(path);
    const int slash = std::max(folder.ReverseFind('/'), folder.ReverseFind('\\'));
    if (slash > 0) {
      if (const HMODULE library = ::LoadLibrary(folder.Left(slash + 1) + "platform_gl.dll")) return library;
    }
  }
  return ::LoadLibrary("platform_gl.dll");
}

}  // namespace

const GlFunctions* LoadGlFunctions() {
  static const GlFunctions* const functions = []() -> const GlFunctions* {
    const HMODULE library = LoadBesideThisLibrary();
    const auto find = library ? reinterpret_cast<FARPROC(WINAPI*)(LPCSTR)>(::GetProcAddress(library, "wglGetProcAddress"))
                              : nullptr;
    if (find == nullptr) {
      std::fprintf(stderr, "stratlab: the OpenGL library cannot be loaded, 3-D graphs stay blank\n");
      return nullptr;
    }
    auto* bound = new GlFunctions;
    bool complete = true;
#define STRATLAB_GL_BIND(name)                                               \
  bound->name = reinterpret_cast<decltype(&::name)>(find(#name));            \
  if (bound->name == nullptr) {                                              \
    std::fprintf(stderr, "stratlab: the OpenGL library lacks %s\n", #name);  \
    complete = false;                                                        \
  }
    STRATLAB_GL_FUNCTIONS(STRATLAB_GL_BIND)
#undef STRATLAB_GL_BIND
    if (complete) return bound;
    delete bound;
    return nullptr;
  }();
  return functions;
}
