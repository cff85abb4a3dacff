// Compound formulas of the condition wizard (scrambled XML files whose "Language" element
// holds a signal's text) and the lists of compound and exported formula files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "manager/libraryfolder.h"
#include "platform/afxdisp.h"
#include "platform/afxfile.h"
#include "platform/afxfilefind.h"
#include "platform/msxml.h"
#include "platform/winprofile.h"

namespace {

constexpr char kCompoundFolder[] = ".\\TivLang\\Conditionbuilder\\Compound\\";
constexpr char kCompoundExtension[] = "ucf";
constexpr char kSettingsFile[] = "SysFiles/Default/TextCipher.ini";
constexpr char kSection[] = "FormulaCipher";

// The compound-file scrambler: its sixteen key bytes and the cipher's bit permutation, from
// the settings beside this library; valid is false when they are missing or out of range.
struct CompoundKey {
  bool valid = false;
  signed char key[16] = {};
  BYTE permuted[256] = {};
};

using formulaui_files::LibraryFolder;

CompoundKey LoadKey() {
  CompoundKey k;
  const CString path = LibraryFolder() + kSettingsFile;
  FormulaCipherSettings settings{};
  const int multiplier = static_cast<int>(::GetPrivateProfileInt(kSection, "CompoundKeyMultiplier", 0, path));
  const int modulus = static_cast<int>(::GetPrivateProfileInt(kSection, "CompoundKeyModulus", 0, path));
  if (multiplier < 1 || multiplier > 65535 || modulus < 2 || modulus > 128 || !CZMC::ReadSettings(path, settings)) {
    TRACE("Compound formula files cannot be read: [%s] of %s is missing or invalid.\n", kSection, path.GetString());
    return k;
  }
  for (int i = 0; i < 16; ++i) k.key[i] = static_cast<signed char>(-(i * multiplier) % modulus);
  for (int value = 0; value < 256; ++value) {
    int moved = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (value & (1 << bit)) moved |= 1 << settings.permutation[bit];
    k.permuted[value] = static_cast<BYTE>(moved);
  }
  std::memset(&settings, 0, sizeof settings);
  k.valid = true;
  return k;
}

const CompoundKey& Key() {
  static const CompoundKey key = LoadKey();
  return key;
}

// Bit shift of byte j: from the text of the key sum when the sum is even, else from the key.
unsigned ShiftOf(const CompoundKey& k, int sum, const char* text, int period, int j) {
  return sum % 2 == 0 ? static_cast<BYTE>(text[j % period]) % 8u : static_cast<BYTE>(k.key[j % 16]) % 8u;
}

// Both directions of the formula-file scrambler under the compound-file key. A byte whose
// shift is 0 is bit-permuted instead (the permutation is its own inverse).
bool Transform(BYTE* bytes, int length, bool encode) {
  const CompoundKey& k = Key();
  if (!k.valid) return false;
  int sum = 0;
  for (signed char b : k.key) sum += b;
  char text[16];
  const int period = std::snprintf(text, sizeof text, "%d", sum) + 1;  // with its zero byte
  for (int j = 0; j < length; ++j) {
    const unsigned s = ShiftOf(k, sum, text, period, j);
    if (encode) {
      const BYTE x = bytes[j];
      bytes[j] = static_cast<BYTE>(~(s ? static_cast<BYTE>((x << s) | (x >> (8 - s))) : k.permuted[x]));
    } else {
      const BYTE x = static_cast<BYTE>(~bytes[j]);
      bytes[j] = s ? static_cast<BYTE>((x >> s) | (x << (8 - s))) : k.permuted[x];
    }
  }
  return true;
}

[[noreturn]] void ThrowOle(HRESULT hr) { AfxThrowOleException(FAILED(hr) ? hr : E_FAIL); }

CString TitleOf(const CString& path) {
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  CString name = path.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

}  // namespace

bool CFormulaManager::ScrambleCompoundBytes(BYTE* bytes, int length) {
  return length <= 0 || bytes == nullptr ? Key().valid : Transform(bytes, length, true);
}

bool CFormulaManager::UnscrambleCompoundBytes(BYTE* bytes, int length) {
  return length <= 0 || bytes == nullptr ? Key().valid : Transform(bytes, length, false);
}

void CFormulaManager::LoadUCFFileList(CPtrArray& list) {
  CFileFind find;
  for (BOOL more = find.FindFile(CString(kCompoundFolder) + "*." + kCompoundExtension); more;) {
    more = find.FindNextFile();
    if (find.IsDots() || find.IsDirectory()) continue;
    const CString title = find.GetFileTitle();
    INT_PTR lo = 0, hi = list.GetSize() - 1;
    bool found = false;
    while (lo <= hi && !found) {
      const INT_PTR mid = (lo + hi) / 2;
      const int order = CompareFormulaName(title, static_cast<const _UCF_FILE_INFO*>(list[mid])->title);
      if (order == 0) found = true;
      else if (order < 0) hi = mid - 1;
      else lo = mid + 1;
    }
    if (found) continue;
    auto* entry = new _UCF_FILE_INFO;
    entry->title = title;
    entry->path = find.GetFilePath();
    list.InsertAt(lo, entry);
  }
}

CString CFormulaManager::GetUCFFormulaText(LPCSTR lpszPath) {
  IXMLDOMDocument2* doc = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                reinterpret_cast<void**>(&doc))) ||
      doc == nullptr)
    return CString();
  IXMLDOMDocument2Ptr document(doc, false);
  document->put_async(VARIANT_FALSE);
  // Nothing from outside the file: no DTD, no external entities.
  document->put_resolveExternals(VARIANT_FALSE);
  document->put_validateOnParse(VARIANT_FALSE);
  document->setProperty(_bstr_t("ProhibitDTD"), _variant_t(true));

  CFile file;
  if (file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
    const ULONGLONG size = file.GetLength();
    if (size < 0x7FFFFFF0u) {
      const int length = static_cast<int>(size);
      std::unique_ptr<BYTE[]> buffer(new BYTE[size_t(length) + 1]());
      const UINT read = file.Read(buffer.get(), static_cast<UINT>(length));
      file.Close();
      if (read == static_cast<UINT>(length) && Transform(buffer.get(), length, false)) {
        const CString text(reinterpret_cast<const char*>(buffer.get()), length);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        document->loadXML(_bstr_t(text.GetString()), &loaded);
      }
      std::memset(buffer.get(), 0, size_t(length));
    }
  }

  IXMLDOMNode* compound = nullptr;
  HRESULT hr = document->selectSingleNode(_bstr_t("Compound"), &compound);
  if (compound == nullptr) ThrowOle(hr);
  IXMLDOMNodePtr compoundNode(compound, false);
  IXMLDOMNode* language = nullptr;
  hr = compoundNode->selectSingleNode(_bstr_t("Language"), &language);
  if (language == nullptr) ThrowOle(hr);
  IXMLDOMNodePtr languageNode(language, false);
  IXMLDOMElement* element = nullptr;
  hr = languageNode->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element));
  if (FAILED(hr) || element == nullptr) ThrowOle(hr);
  IXMLDOMElementPtr languageElement(element, false);
  _variant_t code;
  hr = languageElement->getAttribute(_bstr_t("Code"), &code);
  if (FAILED(hr)) ThrowOle(hr);
  if (code.vt != VT_BSTR || code.bstrVal == nullptr) return CString();
  return CString(static_cast<const char*>(_bstr_t(code.bstrVal)));
}

int CFormulaManager::MakeFomulaBasicInfoFromUCF(_FORMULA_BASICINFO* pInfo) {
  if (pInfo == nullptr || pInfo->kind != KIND_SIGNAL) return 0;
  CString text = GetUCFFormulaText(pInfo->path);
  if (text.IsEmpty()) return 0;
  CFile file(pInfo->path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
  file.Close();
  const int compiled = CompileSignalText(pInfo, text);
  WipeText(text);
  return compiled;
}

int CFormulaManager::CompileSignalText(_FORMULA_BASICINFO* pInfo, const CString& text) {
  if (pInfo == nullptr || pInfo->kind != KIND_SIGNAL) return 0;
  CFormulaManager manager;
  manager.LoadNewFormula(pInfo);
  auto* signal = static_cast<SIGNAL*>(pInfo->data);
  if (signal == nullptr) return 0;
  signal->body.text = text;
  SecurityTempSet(signal->body.text, 1);

  CExecuteLang executor;
  if (!executor.ParseExecute(pInfo, 0, nullptr)) return 0;
  signal->header.verified = 1;
  if (signal->inputs == nullptr) signal->inputs = new CPtrArray;
  if (signal->optimizeInputs == nullptr) signal->optimizeInputs = new CPtrArray;
  executor.GetParameter(signal->inputs);
  CExecuteLang::CopySimulationParameter(signal->optimizeInputs, signal->inputs);
  if (const SpecialFuncInfo* orders = executor.GetSpecialFuncInfo()) {
    for (int k = 0; k < 4; ++k) signal->orderKinds[k] = orders->orderKinds[k];
  }
  return 1;
}

void CFormulaManager::GetExportedFormula(CPtrArray* pList, int nKind, BOOL bSignalMarks) {
  if (pList == nullptr) return;
  const CString pattern = CString(GetExcuteDirectory()) + GetFormulaPath(nKind) + "*" + GetFormulaDotExportExtension(nKind);
  CFileFind find;
  for (BOOL more = find.FindFile(pattern); more;) {
    more = find.FindNextFile();
    if (find.IsDots() || find.IsDirectory()) continue;
    auto item = std::make_unique<_OPEN_ITEM_STRUCT>();
    item->kind = nKind;
    item->path = find.GetFilePath();
    FormulaHeader header;
    FormulaSecurity security;
    if (GetFomulaCommonData(item.get(), &header, &security, bSignalMarks) != 0) continue;
    item->verified = header.verified;
    item->readOnly = header.readOnly;
    item->securityFlags = security.flags;
    item->description = header.description;
    if (nKind == KIND_SIGNAL && bSignalMarks == 1 && header.version >= 3 && item->orderKinds[0] != 1 &&
        item->orderKinds[2] != 1)
      continue;
    item->inUse = SendFormulaNotice(FORMULA_NOTICE_IN_USE, nKind, item->path, nullptr, nullptr, nullptr);
    item->title = TitleOf(item->path);
    CFileStatus status;
    if (CFile::GetStatus(item->path, status)) {
      status.m_mtime.GetAsSystemTime(item->modified);
      item->modified.wMilliseconds = 0;
    }
    pList->Add(item.release());
  }
}
