// The registry script: parsed into a key tree first, then written or removed.
#include "platform/registrar.h"

#include <cctype>
#include <memory>

#include "platform/objbase.h"
#include "platform/winmodule.h"
#include "platform/winres.h"
#include "platform/winreg.h"

namespace {

struct ScriptValue {
  std::string name;  // empty: the key's default value
  std::string text;
};

struct ScriptKey {
  std::string name;
  bool noRemove = false;
  bool forceRemove = false;
  bool hasDefault = false;
  std::string defaultText;
  std::vector<ScriptValue> values;
  std::vector<ScriptKey> children;
};

class Parser {
 public:
  Parser(const std::string& text, const RegistrarSubstitutions& subs) : m_text(text), m_subs(subs) {}

  bool Token(std::string& out, bool& quoted) {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    if (m_pos >= m_text.size()) return false;
    quoted = false;
    const char c = m_text[m_pos];
    if (c == '{' && m_pos + 1 < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos + 1]))) {
      // A key named by a GUID in braces.
      const size_t close = m_text.find('}', m_pos);
      if (close != std::string::npos && close - m_pos == 37) {
        out = m_text.substr(m_pos, close + 1 - m_pos);
        m_pos = close + 1;
        return true;
      }
    }
    if (c == '{' || c == '}' || c == '=') {
      out.assign(1, c);
      ++m_pos;
      return true;
    }
    if (c == '\'') {
      quoted = true;
      out.clear();
      for (++m_pos; m_pos < m_text.size(); ++m_pos) {
        if (m_text[m_pos] == '\'') {
          if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
            out += '\'';
            ++m_pos;
            continue;
          }
          ++m_pos;
          out = Substitute(out);
          return true;
        }
        out += m_text[m_pos];
      }
      return false;  // unterminated text
    }
    const size_t start = m_pos;
    while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos])) &&
           m_text[m_pos] != '{' && m_text[m_pos] != '}' && m_text[m_pos] != '=' && m_text[m_pos] != '\'')
      ++m_pos;
    out = Substitute(m_text.substr(start, m_pos - start));
    return true;
  }

  bool Peek(std::string& out, bool& quoted) {
    const size_t saved = m_pos;
    const bool ok = Token(out, quoted);
    m_pos = saved;
    return ok;
  }

  // "s 'text'" after an '='.
  bool StringValue(std::string& text) {
    std::string t;
    bool q = false;
    if (!Token(t, q) || q || (t != "s" && t != "S")) return false;
    return Token(text, q) && q;
  }

  // The keys up to a closing brace (or the end at the top).
  bool Keys(std::vector<ScriptKey>& keys, bool top) {
    std::string t;
    bool q = false;
    while (Token(t, q)) {
      if (!q && t == "}") return !top;
      ScriptKey key;
      if (!q && (t == "NoRemove" || t == "ForceRemove")) {
        (t == "NoRemove" ? key.noRemove : key.forceRemove) = true;
        if (!Token(t, q)) return false;
      }
      if (!q && t == "val") {
        ScriptValue value;
        if (!Token(value.name, q) || !Token(t, q) || t != "=" || !StringValue(value.text)) return false;
        if (keys.empty() && top) return false;
        m_pendingValues.push_back(std::move(value));
        continue;
      }
      if (!q && (t == "{" || t == "=")) return false;
      key.name = t;
      std::string next;
      if (Peek(next, q) && !q && next == "=") {
        Token(next, q);
        if (!StringValue(key.defaultText)) return false;
        key.hasDefault = true;
      }
      if (Peek(next, q) && !q && next == "{") {
        Token(next, q);
        std::vector<ScriptValue> outer;
        outer.swap(m_pendingValues);
        if (!Keys(key.children, false)) return false;
        key.values.swap(m_pendingValues);
        m_pendingValues.swap(outer);
      }
      keys.push_back(std::move(key));
    }
    return top;
  }

  bool PendingEmpty() const { return m_pendingValues.empty(); }

 private:
  std::string Substitute(std::string s) const {
    for (const auto& [name, value] : m_subs) {
      const std::string marker = "%" + name + "%";
      for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at + value.size()))
        s.replace(at, marker.size(), value);
    }
    return s;
  }

  const std::string& m_text;
  const RegistrarSubstitutions& m_subs;
  size_t m_pos = 0;
  std::vector<ScriptValue> m_pendingValues;  // "val" lines of the key being read
};

bool SetText(HKEY key, const char* name, const std::string& text) {
  return ::RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool Write(HKEY parent, const ScriptKey& key) {
  if (key.forceRemove) ::RegDeleteTree(parent, key.name.c_str());
  HKEY h = nullptr;
  if (::RegCreateKeyEx(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return false;
  bool ok = !key.hasDefault || SetText(h, nullptr, key.defaultText);
  for (const ScriptValue& value : key.values) ok = ok && SetText(h, value.name.c_str(), value.text);
  for (const ScriptKey& child : key.children) ok = ok && Write(h, child);
  ::RegCloseKey(h);
  return ok;
}

void Remove(HKEY parent, const ScriptKey& key) {
  if (key.forceRemove && !key.noRemove) {
    ::RegDeleteTree(parent, key.name.c_str());
    return;
  }
  HKEY h = nullptr;
  if (::RegOpenKeyEx(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return;
  for (const ScriptKey& child : key.children) Remove(h, child);
  if (!key.noRemove)
    for (const ScriptValue& value : key.values) ::RegDeleteValue(h, value.name.c_str());
  char name[256];
  const bool hasSubkeys = ::RegEnumKey(h, 0, name, sizeof name) == ERROR_SUCCESS;
  ::RegCloseKey(h);
  if (!key.noRemove && !hasSubkeys) ::RegDeleteKey(parent, key.name.c_str());
}

HKEY Root(const std::string& name) {
  if (name == "HKCR" || name == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
  if (name == "HKCU" || name == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
  if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
  return nullptr;
}

}  // namespace

long RunRegistryScript(const std::string& script, const RegistrarSubstitutions& substitutions, bool bRegister) {
  std::vector<ScriptKey> roots;
  Parser parser(script, substitutions);
  if (!parser.Keys(roots, true) || !parser.PendingEmpty()) return E_FAIL;
  for (const ScriptKey& root : roots)
    if (Root(root.name) == nullptr || root.hasDefault) return E_FAIL;
  bool ok = true;
  for (const ScriptKey& root : roots)
    for (const ScriptKey& key : root.children) {
      if (bRegister)
        ok = Write(Root(root.name), key) && ok;
      else
        Remove(Root(root.name), key);
    }
  return ok ? S_OK : E_FAIL;
}

long RunModuleRegistryScript(HMODULE module, UINT scriptId, bool bRegister) {
  HRSRC found = module != nullptr ? ::FindResource(module, MAKEINTRESOURCE(scriptId), "REGISTRY") : nullptr;
  HGLOBAL data = found != nullptr ? ::LoadResource(module, found) : nullptr;
  const char* bytes = data != nullptr ? static_cast<const char*>(::LockResource(data)) : nullptr;
  char path[MAX_PATH * 4] = {};
  const DWORD n = module != nullptr ? ::GetModuleFileName(module, path, sizeof path) : 0;
  if (bytes == nullptr || n == 0 || n >= sizeof path) return SELFREG_E_CLASS;
  const std::string script(bytes, ::SizeofResource(module, found));
  return RunRegistryScript(script, {{"MODULE", std::string(path, n)}}, bRegister) == S_OK ? S_OK : SELFREG_E_CLASS;
}
