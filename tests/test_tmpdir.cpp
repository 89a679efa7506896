#include <gtest/gtest.h>

#include <stdexcept>

#include "tmpdir.h"

namespace {

// A fixture that cannot be written ends the test instead of letting it go
// on without its input.
TEST(TempDir, FixtureThatCannotBeWrittenThrows) {
  qmtest::TempDir dir;
  EXPECT_THROW(dir.Write(std::string("Missing") + qmtest::Sep() + "a.txt", "x"), std::runtime_error);
  dir.Write("a.txt", "x");
  EXPECT_EQ(qmtest::TempDir::ReadFile(dir.Path("a.txt")), "x");
}

}  // namespace
