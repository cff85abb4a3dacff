#pragma once
// Whether a call raised a framework exception of class E. The framework throws its
// exceptions as pointers to objects the catcher deletes; this one deletes it, so a test that
// expects one leaves nothing behind (an exception of another class goes on).
//
//   EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(tool, cut); }));

namespace platform::test {

template <class E, class Call>
bool Raises(Call&& call) {
  try {
    call();
  } catch (E* e) {
    e->Delete();
    return true;
  }
  return false;
}

}  // namespace platform::test
