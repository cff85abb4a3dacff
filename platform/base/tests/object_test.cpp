/*
 * Exercises the runtime class records and the exception classes that come in through afxobj.h.
 * Three small classes, each declared with a different macro, show what each level adds: type
 * checks, creation by name, serialization. The registry tests put extra records into the
 * process-wide class registry and take them out again by scope. The exception tests throw heap
 * objects and follow who deletes them, then check message text, the report hook and the mapping of
 * error codes to causes. The registry and the hook are shared by the whole process, so tests that
 * change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/afxobj.h"

// Declared at the lowest level, with a type record but no factory, so the creation test can expect
// null from CreateObject on a class that is registered. It is also the common base that makes the
// other two siblings.
class CObjShape : public CObject {
  DECLARE_DYNAMIC(CObjShape)
};
IMPLEMENT_DYNAMIC(CObjShape, CObject)

class CObjCircle : public CObjShape {
  DECLARE_DYNCREATE(CObjCircle)
 public:
  int m_radius = 3;
};
IMPLEMENT_DYNCREATE(CObjCircle, CObjShape)

class CObjSquare : public CObjShape {
  DECLARE_SERIAL(CObjSquare)
};
// The 1 is the schema number that the first test reads back as m_wSchema.
IMPLEMENT_SERIAL(CObjSquare, CObjShape, 1)

// An exception that counts its destructions.
class CObjCountedException : public CException {
 public:
  explicit CObjCountedException(int* deleted) : m_deleted(deleted) {}
  // Adds to the caller's counter instead of setting a flag, so one int can run through several
  // blocks and a double delete would show as an extra step. The int must outlive the exception.
  ~CObjCountedException() override { ++*m_deleted; }
  int* m_deleted;
};

namespace {

TEST(RuntimeClasses, KindAndDerivation) {
  CObjCircle circle;
  CObjSquare square;
  EXPECT_EQ(circle.GetRuntimeClass(), RUNTIME_CLASS(CObjCircle));
  EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CObjCircle");
  EXPECT_EQ(RUNTIME_CLASS(CObjCircle)->m_nObjectSize, (int)sizeof(CObjCircle));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObjCircle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObjShape)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CObjSquare)));
  // Derivation runs one way: the circle derives from the shape, but the shape's record must not
  // claim the circle.
  EXPECT_FALSE(RUNTIME_CLASS(CObjShape)->IsDerivedFrom(RUNTIME_CLASS(CObjCircle)));
  EXPECT_EQ(RUNTIME_CLASS(CObjCircle)->m_pBaseClass, RUNTIME_CLASS(CObjShape));
  EXPECT_EQ(RUNTIME_CLASS(CObjCircle)->m_pfnGetBaseClass(), RUNTIME_CLASS(CObjShape));

  EXPECT_FALSE(circle.IsSerializable());
  EXPECT_TRUE(square.IsSerializable());
  EXPECT_EQ(RUNTIME_CLASS(CObjSquare)->m_wSchema, 1u);

  // Going through a CObject pointer drops the static type, so the casts below have to decide from
  // the runtime record.
  CObject* asObject = &circle;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CObjShape, asObject), &circle);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CObjSquare, asObject), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CObjSquare, (CObject*)nullptr), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CObjCircle, asObject), &circle);
}

TEST(RuntimeClasses, CreationByName) {
  CObject* created = CRuntimeClass::CreateObject("CObjCircle");
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CObjCircle)));
  EXPECT_EQ(static_cast<CObjCircle*>(created)->m_radius, 3);  // constructed, not just allocated
  delete created;

  EXPECT_EQ(CRuntimeClass::FromName("CObjSquare"), RUNTIME_CLASS(CObjSquare));
  EXPECT_EQ(AfxClassFromName("CObjSquare"), RUNTIME_CLASS(CObjSquare));
  EXPECT_EQ(CRuntimeClass::FromName("cobjsquare"), nullptr);  // names are exact
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
  // Only dynamic, not creatable.
  EXPECT_EQ(RUNTIME_CLASS(CObjShape)->CreateObject(), nullptr);
  // A registered class without a factory gives the same null as an unknown name, so a caller
  // cannot tell the two cases apart from this result.
  EXPECT_EQ(CRuntimeClass::CreateObject("CObjShape"), nullptr);
}

// Fills the factory slot of the hand-written record below. The test looks that record up and
// enumerates it but does not create an object from it.
CObject* PASCAL CreateNothing() { return nullptr; }

TEST(RuntimeClasses, RegistryFollowsRegistrationLifetime) {
  static CRuntimeClass local = {"CObjTransient", 8, 1, &CreateNothing, nullptr, RUNTIME_CLASS(CObject), nullptr,
                                nullptr};
  {
    // Registration lasts as long as this object. The inner block ends it, and the lookup after the
    // block must then return null although the record itself, being static, still exists.
    AFX_CLASSINIT init(&local);
    EXPECT_EQ(CRuntimeClass::FromName("CObjTransient"), &local);
    bool seen = false;
    // The lambda captures nothing, so it can be passed as a plain function pointer; the result
    // flag travels through the context argument instead.
    AfxEnumRuntimeClasses(
        [](CRuntimeClass* pClass, void* context) -> BOOL {
          if (std::strcmp(pClass->m_lpszClassName, "CObjTransient") == 0) *static_cast<bool*>(context) = true;
          return TRUE;
        },
        &seen);
    EXPECT_TRUE(seen);
  }
  EXPECT_EQ(CRuntimeClass::FromName("CObjTransient"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CObjCircle"), RUNTIME_CLASS(CObjCircle));  // the chain is intact
}

TEST(RuntimeClasses, RegistryIsSafeAcrossThreads) {
  // One record per thread, so no record is registered twice at once and the threads meet only in
  // the shared registry.
  static CRuntimeClass classes[4] = {
      {"CObjThread0", 8, 1, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"CObjThread1", 8, 1, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"CObjThread2", 8, 1, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"CObjThread3", 8, 1, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  std::atomic<int> misses{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference, which holds because the threads are joined before these locals go away.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        // Destroyed at the end of each pass, so four threads make 2000 register and unregister
        // cycles between them.
        AFX_CLASSINIT init(&classes[t]);
        if (CRuntimeClass::FromName(classes[t].m_lpszClassName) != &classes[t]) ++misses;
        // This class stays registered throughout, so a miss would mean the chain was broken while
        // other threads linked or unlinked their records.
        if (CRuntimeClass::FromName("CObjCircle") != RUNTIME_CLASS(CObjCircle)) ++misses;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(misses.load(), 0);
  for (auto& cls : classes) EXPECT_EQ(CRuntimeClass::FromName(cls.m_lpszClassName), nullptr);
}

// ---------------------------------------------------------------------------------------
// Exceptions.

TEST(Exceptions, TryCatchDeletesUnlessRethrown) {
  int deleted = 0;
  bool caught = false;
  TRY { throw new CObjCountedException(&deleted); }
  CATCH(CFileException, e) { ADD_FAILURE() << "wrong handler"; }
  AND_CATCH(CException, e) {
    caught = true;
    // The exception must stay alive while its handler runs; END_CATCH then deletes it and the
    // count becomes 1.
    EXPECT_EQ(deleted, 0);
  }
  END_CATCH
  EXPECT_TRUE(caught);
  EXPECT_EQ(deleted, 1);

  CException* outer = nullptr;
  try {
    TRY { throw new CObjCountedException(&deleted); }
    // THROW_LAST passes the same object on, so the inner block must leave it undeleted and the
    // outer catch takes over ownership.
    CATCH_ALL(e) { THROW_LAST(); }
    END_CATCH_ALL
  } catch (CException* e) {
    outer = e;
  }
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(deleted, 1);  // still alive after the inner handler ended
  outer->Delete();
  EXPECT_EQ(deleted, 2);

  // With no handler at all, END_TRY swallows the exception and deletes it, taking the count from 2
  // to 3.
  TRY { throw new CObjCountedException(&deleted); }
  END_TRY
  EXPECT_EQ(deleted, 3);

  // A handler written for plain try/catch deletes it itself: still exactly once.
  TRY {
    TRY { throw new CObjCountedException(&deleted); }
    CATCH(CException, e) { e->Delete(); }
    END_CATCH
  }
  CATCH_ALL(e) { ADD_FAILURE() << "escaped"; }
  END_CATCH_ALL
  EXPECT_EQ(deleted, 4);
}

TEST(Exceptions, MemoryExceptionIsStatic) {
  CMemoryException* first = nullptr;
  CMemoryException* second = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    first = e;
    e->Delete();  // must not free the shared instance
  }
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    second = dynamic_cast<CMemoryException*>(e);
    e->Delete();
  }
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  char text[64];
  // Both handlers have already called Delete, so this also shows that the shared instance is still
  // usable afterwards.
  EXPECT_TRUE(second->GetErrorMessage(text, sizeof text));
  EXPECT_STRNE(text, "");
}

TEST(Exceptions, ThrowHelpersThrowTheirClasses) {
  // Pairs a thrower with the class it must throw. Helpers that take arguments are wrapped in
  // captureless lambdas to fit the plain function pointer.
  struct Case {
    void (*thrower)();
    CRuntimeClass* cls;
  };
  const Case cases[] = {
      {&AfxThrowNotSupportedException, RUNTIME_CLASS(CNotSupportedException)},
      {&AfxThrowInvalidArgException, RUNTIME_CLASS(CInvalidArgException)},
      {&AfxThrowUserException, RUNTIME_CLASS(CUserException)},
      {&AfxThrowResourceException, RUNTIME_CLASS(CResourceException)},
      {[] { AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "x"); }, RUNTIME_CLASS(CFileException)},
      {[] { AfxThrowArchiveException(CArchiveException::badClass); }, RUNTIME_CLASS(CArchiveException)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls->m_lpszClassName);
    // Starts as null so that a thrower which returns normally fails the comparison below. The
    // class record is not part of the exception, so it can be compared after Delete.
    CRuntimeClass* got = nullptr;
    try {
      c.thrower();
    } catch (CException* e) {
      got = e->GetRuntimeClass();
      EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
      e->Delete();
    }
    EXPECT_EQ(got, c.cls);
  }
}

TEST(Exceptions, FileExceptionMessageNamesTheFile) {
  CFileException error(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "C:\\data\\quotes.dat");
  char text[256];
  // A nonzero start value proves that the call itself writes the 0 checked below.
  UINT help = 99;
  ASSERT_TRUE(error.GetErrorMessage(text, sizeof text, &help));
  EXPECT_NE(std::strstr(text, "C:\\data\\quotes.dat"), nullptr);
  EXPECT_EQ(help, 0u);

  // Truncated, terminated, and never split inside a double-byte character.
  CFileException chinese(CFileException::accessDenied, ERROR_ACCESS_DENIED, "行情行情行情行情");
  std::string full;
  ASSERT_TRUE(chinese.GetErrorMessage(text, sizeof text));
  full = text;
  // Runs from 1, where only the terminator fits, to full.size() + 1, where the whole text fits. A
  // 20-byte message is tried with buffers of 1 to 21 bytes.
  for (UINT size = 1; size < full.size() + 2; ++size) {
    std::vector<char> small(size, '#');
    ASSERT_TRUE(chinese.GetErrorMessage(small.data(), size));
    std::string got(small.data());
    ASSERT_LT(got.size(), size);
    EXPECT_EQ(full.compare(0, got.size(), got), 0);
    EXPECT_EQ(CString(got.c_str()).GetLength(), (int)got.size());
    // The cut falls on a character boundary of the full text.
    size_t pos = 0;
    while (pos < got.size()) pos += (static_cast<unsigned char>(full[pos]) >= 0x81) ? 2 : 1;
    // The walk steps over whole characters, two bytes for a lead byte of 0x81 or above. If a run
    // of double-byte characters were cut at 5 bytes, it would go 0, 2, 4, 6 and miss the length.
    EXPECT_EQ(pos, got.size());
  }

  CArchiveException archive(CArchiveException::endOfFile, "layout.dat");
  ASSERT_TRUE(archive.GetErrorMessage(text, sizeof text));
  EXPECT_NE(std::strstr(text, "layout.dat"), nullptr);

  CException plain;
  EXPECT_FALSE(plain.GetErrorMessage(text, sizeof text));
  // The buffer still held the archive message, so an empty string shows that the failing call
  // clears it.
  EXPECT_STREQ(text, "");
}

std::string g_reported;
// Copies the message, so the text can be checked after the caller's buffer is gone. The 7 is an
// arbitrary marker that ReportError must hand back, which proves the hook ran.
int RecordReport(LPCSTR message, UINT, UINT) {
  g_reported = message;
  return 7;
}

TEST(Exceptions, ReportErrorGoesThroughTheHook) {
  AFX_REPORT_ERROR_HOOK previous = AfxSetReportErrorHook(&RecordReport);
  CFileException error(CFileException::sharingViolation, ERROR_SHARING_VIOLATION, "book.ini");
  EXPECT_EQ(error.ReportError(), 7);
  EXPECT_NE(g_reported.find("book.ini"), std::string::npos);
  CException plain;
  EXPECT_EQ(plain.ReportError(), 7);
  EXPECT_FALSE(g_reported.empty());  // a fallback text, never an empty box
  // The setter returns the hook it replaces, so one call both restores the earlier hook and
  // confirms that RecordReport was still installed.
  EXPECT_EQ(AfxSetReportErrorHook(previous), &RecordReport);
}

TEST(Exceptions, OsErrorsAndErrnoMapToCauses) {
  struct OsCase {
    LONG error;
    int cause;
  };
  // Several codes may share one cause, as ERROR_ACCESS_DENIED and ERROR_FILE_EXISTS do. NO_ERROR
  // maps to none, while the last row shows a code that ends up as genericException.
  const OsCase osCases[] = {
      {NO_ERROR, CFileException::none},
      {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
      {ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {ERROR_FILE_EXISTS, CFileException::accessDenied},
      {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
      {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
      {ERROR_CRC, CFileException::hardIO},
      {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
      {ERROR_DISK_FULL, CFileException::diskFull},
      {ERROR_HANDLE_EOF, CFileException::endOfFile},
      {ERROR_INVALID_PARAMETER, CFileException::genericException},
  };
  for (const OsCase& c : osCases) {
    EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;
  }
  struct ErrnoCase {
    int err;
    int cause;
  };
  const ErrnoCase errnoCases[] = {
      {ENOENT, CFileException::fileNotFound}, {ENOTDIR, CFileException::badPath},
      {EMFILE, CFileException::tooManyOpenFiles}, {EACCES, CFileException::accessDenied},
      {EBADF, CFileException::invalidFile}, {ESPIPE, CFileException::badSeek},
      {EIO, CFileException::hardIO}, {ENOSPC, CFileException::diskFull},
      {EINTR, CFileException::genericException},
  };
  for (const ErrnoCase& c : errnoCases) {
    EXPECT_EQ(CFileException::ErrnoToException(c.err), c.cause) << c.err;
  }

  try {
    CFileException::ThrowOsError(ERROR_ACCESS_DENIED, "a.txt");
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::accessDenied);
    // The raw system code is kept beside the mapped cause, since the mapping loses detail.
    EXPECT_EQ(e->m_lOsError, ERROR_ACCESS_DENIED);
    EXPECT_EQ(e->m_strFileName, "a.txt");
    e->Delete();
  }
  try {
    CFileException::ThrowErrno(ENOENT, "b.txt");
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_strFileName, "b.txt");
    e->Delete();
  }
}

}  // namespace
