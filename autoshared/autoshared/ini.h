#pragma once
// EZIni: typed keys of an INI file over the private-profile functions. A file hands out
// sections, a section hands out keys; a key converts itself to and from int, unsigned,
// 64-bit integers, bool, double, text, points, rectangles and dates by assignment and
// conversion, with compound operators that read, compute and write back at once. Every read
// has a per-key default; every write the system refuses throws EZIni::Exception. Nothing is
// cached: every read and write goes to the file.
#include <vector>

#include "platform/afx.h"
#include "platform/afxtime.h"
#include "platform/afxtypes.h"

#ifndef AUTOSHARED_API
#define AUTOSHARED_API PLATFORM_EXPORT
#endif

namespace autoshared {

class AUTOSHARED_API EZIni {
 public:
  class AUTOSHARED_API Exception {
   public:
    explicit Exception(LPCSTR lpszMessage) : m_strMessage(lpszMessage) {}
    CString GetErrorMessage() const { return m_strMessage; }

   private:
    CString m_strMessage;
  };

  class AUTOSHARED_API Key {
   public:
    Key(LPCSTR lpszPath, LPCSTR lpszSection, LPCSTR lpszKey);

    // Writing.
    Key& operator=(int n);
    Key& operator=(unsigned int n);
    Key& operator=(long long n);
    Key& operator=(unsigned long long n);
    Key& operator=(bool b);
    Key& operator=(double d);
    Key& operator=(LPCSTR lpsz);
    Key& operator=(const CString& s) { return *this = s.GetString(); }
    Key& operator=(POINT pt);
    Key& operator=(const RECT* pRect);
    Key& operator=(const COleDateTime& dt);

    // Reading, with the key's default when it is missing.
    operator int() const;
    operator long() const { return static_cast<int>(*this); }
    operator unsigned int() const;
    operator long long() const;
    operator unsigned long long() const;
    operator bool() const;
    operator double() const;
    operator CString() const;
    operator CPoint() const;
    operator CRect() const;
    operator COleDateTime() const;

    // Defaults (both shift directions are the same operation). The non-text defaults share
    // one 16-byte storage.
    Key& operator<<(int n);
    Key& operator<<(unsigned int n);
    Key& operator<<(long long n);
    Key& operator<<(unsigned long long n);
    Key& operator<<(bool b);
    Key& operator<<(double d);
    Key& operator<<(const COleDateTime& dt);
    Key& operator<<(POINT pt);
    Key& operator<<(LPCSTR lpsz);
    Key& operator<<(const RECT* pRect);
    template <class T>
    Key& operator>>(T value) {
      return *this << value;
    }

    // Integer arithmetic.
    Key& operator++();
    Key& operator--();
    Key& operator+=(int n);
    Key& operator-=(int n);
    Key& operator*=(int n);
    Key& operator/=(int n);
    Key& operator%=(int n);
    // Unsigned arithmetic and bits (shift counts modulo 32).
    Key& operator+=(unsigned int n);
    Key& operator-=(unsigned int n);
    Key& operator*=(unsigned int n);
    Key& operator/=(unsigned int n);
    Key& operator%=(unsigned int n);
    Key& operator<<=(unsigned int n);
    Key& operator>>=(unsigned int n);
    Key& operator&=(unsigned int n);
    Key& operator|=(unsigned int n);
    Key& operator^=(unsigned int n);
    // Double arithmetic.
    Key& operator+=(double d);
    Key& operator-=(double d);
    Key& operator*=(double d);
    Key& operator/=(double d);
    // Text: appends.
    Key& operator+=(LPCSTR lpsz);
    // Points and rectangles moved by a point or size; rectangles widened or narrowed.
    Key& operator+=(POINT pt);
    Key& operator-=(POINT pt);
    Key& operator+=(SIZE size);
    Key& operator-=(SIZE size);
    Key& operator+=(const RECT* pRect);
    Key& operator-=(const RECT* pRect);
    // Dates.
    Key& operator+=(const COleDateTimeSpan& span);
    Key& operator-=(const COleDateTimeSpan& span);

    BOOL IsExist() const;
    BOOL Delete();

   private:
    CString Read(const CString& strDefault) const;
    void Write(const CString& strValue, LPCSTR lpszFormat, const CString& strShown);
    void Offset(int dx, int dy);
    static CString _Point2String(const POINT& pt);
    static CString _Rect2String(const RECT& rc);
    static CString _DateTime2String(const COleDateTime& dt);
    static CPoint _String2Point(const CString& s);
    static CRect _String2Rect(const CString& s);
    static COleDateTime _String2DateTime(const CString& s);

    CString m_strPath;
    CString m_strSection;
    CString m_strKey;
    CString m_strDefault;
    union {
      BYTE bytes[16];
      int n;
      unsigned int u;
      long long ll;
      unsigned long long ull;
      bool b;
      double d;
      DATE date;
      POINT pt;
      RECT rc;
    } m_default;
  };

  class AUTOSHARED_API Section {
   public:
    Section(LPCSTR lpszPath, LPCSTR lpszSection) : m_strPath(lpszPath), m_strSection(lpszSection) {}
    Key operator[](LPCSTR lpszKey) const { return Key(m_strPath, m_strSection, lpszKey); }
    BOOL IsExist() const;
    BOOL Delete();
    // The key names of the section in file order; 0 when the file does not exist.
    BOOL EnumKeyNames(std::vector<CString>& names) const;

   private:
    CString m_strPath;
    CString m_strSection;
  };

  EZIni() = default;
  EZIni(LPCSTR lpszPath, int bUnicode = 0) { SetFileName(lpszPath, bUnicode); }
  // With bUnicode a file that does not exist yet is created holding only the UTF-16LE byte
  // order mark, so that the profile functions keep it in UTF-16.
  void SetFileName(LPCSTR lpszPath, int bUnicode = 0);
  CString GetFileName() const { return m_strPath; }
  Section operator[](LPCSTR lpszSection) const { return Section(m_strPath, lpszSection); }
  // The section names in file order; 0 when the file does not exist.
  BOOL EnumSectionNames(std::vector<CString>& names) const;

 private:
  friend class Key;
  static CString _GetErrorMessage();

  CString m_strPath;
};

}  // namespace autoshared
