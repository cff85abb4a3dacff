// conditionbuild: enciphers the delivered condition items into the program folder.
//
//   conditionbuild --source <data folder> --out <program folder>
//
// The data folder holds ConditionbuilderList.xml (the list file), Wizard/NAME.xml (one item
// file per item, named after the item) and Wizard/Image/ (the items' pictures). The sources
// are UTF-8; the delivered files hold the system code page, enciphered whole with the text
// cipher, as TivLang/Conditionbuilder/ConditionbuilderList.qwl and
// TivLang/Conditionbuilder/Wizard/NAME.qfw, each replaced atomically. Items no longer in the
// data folder are removed from the delivered folder; pictures are copied.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "basekit/cipher.h"
#include "platform/atomicfile.h"
#include "platform/toolargs.h"
#include "platform/winnls.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::fprintf(stderr, "usage: conditionbuild --source <data folder> --out <program folder>\n");
  return 2;
}

bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// UTF-8 source text to the system code page; false for text that is no UTF-8.
bool ToSystemCodePage(const std::string& utf8, std::string& out) {
  if (utf8.empty()) return false;
  const int n = static_cast<int>(utf8.size());
  const int wide = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, nullptr, 0);
  if (wide <= 0) return false;
  std::u16string text(size_t(wide), u'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, text.data(), wide);
  const int narrow = ::WideCharToMultiByte(CP_ACP, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  if (narrow <= 0) return false;
  out.assign(size_t(narrow), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), wide, out.data(), narrow, nullptr, nullptr);
  return true;
}

bool Deliver(const fs::path& source, const fs::path& target) {
  std::string utf8, bytes;
  if (!ReadWhole(source, utf8) || !ToSystemCodePage(utf8, bytes)) {
    std::fprintf(stderr, "conditionbuild: %s cannot be read as UTF-8 text\n", source.c_str());
    return false;
  }
  try {
    CZMCLibrary cipher;
    cipher.Encryption(bytes.data(), static_cast<int>(bytes.size()), 1);
  } catch (CException* e) {
    e->Delete();
    std::fprintf(stderr, "conditionbuild: the text cipher's settings are missing or invalid\n");
    return false;
  }
  platform::AtomicFile out;
  if (!out.Open(target.string()) || !out.Write(bytes) || !out.Commit()) {
    std::fprintf(stderr, "conditionbuild: %s cannot be written\n", target.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, out;
  if (!platform::ReadToolOptions(argc, argv, {{"--source", &source}, {"--out", &out}})) return Usage();

  const fs::path folder = fs::path(out) / "TivLang" / "Conditionbuilder";
  const fs::path wizard = folder / "Wizard";
  std::error_code ec;
  fs::create_directories(wizard / "Image", ec);
  if (ec) {
    std::fprintf(stderr, "conditionbuild: %s cannot be made: %s\n", wizard.c_str(), ec.message().c_str());
    return 1;
  }

  int failures = 0;
  if (!Deliver(fs::path(source) / "ConditionbuilderList.xml", folder / "ConditionbuilderList.qwl")) ++failures;

  const fs::path items = fs::path(source) / "Wizard";
  for (const auto& entry : fs::directory_iterator(wizard, ec)) {
    const fs::path& file = entry.path();
    if (entry.is_regular_file() && file.extension() == ".qfw" && !fs::exists(items / (file.stem().string() + ".xml")))
      fs::remove(file, ec);
  }
  int delivered = 0;
  for (const auto& entry : fs::directory_iterator(items, ec)) {
    const fs::path& file = entry.path();
    if (!entry.is_regular_file() || file.extension() != ".xml") continue;
    if (Deliver(file, wizard / (file.stem().string() + ".qfw")))
      ++delivered;
    else
      ++failures;
  }
  for (const auto& entry : fs::directory_iterator(items / "Image", ec)) {
    if (!entry.is_regular_file()) continue;
    fs::copy_file(entry.path(), wizard / "Image" / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "conditionbuild: %s cannot be copied\n", entry.path().c_str());
      ++failures;
    }
  }
  std::printf("conditionbuild: the list and %d condition items delivered\n", delivered);
  return failures == 0 ? 0 : 1;
}
