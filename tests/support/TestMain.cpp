// The main of every test binary: each test starts from the process state of start-up, so a
// binary run whole (or shuffled) behaves as one process per test does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "tests/support/TestSupport.h"

namespace {

// Before each test: the process state of start-up and an empty default persistent folder.
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
 public:
  explicit ResetBeforeEachTest(std::filesystem::path persistent) : persistent_(std::move(persistent)) {}

 private:
  void OnTestStart(const ::testing::TestInfo&) override {
    testsupport::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(persistent_, ec);
  }
  std::filesystem::path persistent_;
};

}  // namespace

int main(int argc, char** argv) {
  // The default persistent folder ($XDG_DATA_HOME/idlerpg) lies in a temporary folder of this
  // process, never in the player's data folder.
  testsupport::TempDir dataHome;
  ::setenv("XDG_DATA_HOME", dataHome.str().c_str(), 1);
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest(dataHome.path / "idlerpg"));
  return RUN_ALL_TESTS();
}
