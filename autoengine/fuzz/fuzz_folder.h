#pragma once
// The fuzz targets' work folder: the process's scratch folder under the temporary folder
// (memory under scripts/fuzz, where a file's replacement costs no disk sync; removed at exit),
// which becomes the current folder and the module folder, with its Spot folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "autoengine/strategylist.h"
#include "platform/afxwin.h"
#include "platform/objbase.h"

namespace autoengine_fuzz {

inline const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    AfxSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
    ::CoInitialize(nullptr);
    std::filesystem::path f = fuzz::ScratchDir();
    std::filesystem::create_directories(f / "Spot");
    std::filesystem::current_path(f);
    CSpotFileManager::SetModulePath((f.string() + "/").c_str());
    return f;
  }();
  return folder;
}

inline void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  if (FILE* file = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
}

}  // namespace autoengine_fuzz
