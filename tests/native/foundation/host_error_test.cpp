// Host errors on their way through nested frames.
#include "foundation/host_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/error.h"
#include "tezra/host/utility.h"

namespace {

TEST(HostError, ReachesOnlyTheInnermostFrameUntilPassedOn) {
  QSErrorCode inner = kNoError;
  const QSErrorCode outer = CatchHostError([&] {
    // The inner frame ends the error here. The outer one sees it only because the code is raised
    // again.
    inner = CatchHostError([] { host::Raise(kErrorBadParameter, "No such page."); });
    RaiseHostError(inner);
  });
  EXPECT_EQ(inner, kErrorBadParameter);
  EXPECT_EQ(outer, kErrorBadParameter);
  char message[8];
  // The message survives being raised a second time, and the buffer of 8 bytes holds 7 characters
  // of it.
  EXPECT_STREQ(HostUtility_GetErrorString(outer, message, sizeof message), "No such");
}

TEST(HostError, FrameIsClosedWhenAnotherExceptionPassesThrough) {
  const auto error = host::Try([] {
    // The foreign exception skips the normal end of the inner frame. Were that frame still
    // registered, the error raised next would go to it and not to the surrounding Try.
    EXPECT_THROW(CatchHostError([] { throw std::logic_error("other"); }), std::logic_error);
    RaiseHostError(kErrorNotImplemented);
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, kErrorNotImplemented);
}

TEST(HostError, CodeWithoutANumberIsStillAnError) {
  // Raising has to end in an error whatever the code. A caller that compares the result with
  // kNoError would otherwise take the failure for success.
  EXPECT_EQ(CatchHostError([] { RaiseHostError(0x400A0000); }), kErrorGeneral);
  EXPECT_THROW(CQS::Bridged([] { RaiseHostError(0x400A0000); }), CQS::InternalException);
  // Even kNoError, when raised, leads to the fallback value.
  EXPECT_EQ(OrOnHostError(7, []() -> int { RaiseHostError(kNoError); }), 7);
}

TEST(HostError, FullAtomTableRaisesAndKeepsItsAtoms) {
  // Runs in a child process, since the filled table would spoil the tests that follow. The exit
  // status is the only thing that gets back, so both conditions are folded into it.
  const auto fillTable = [] {
    const QSAtom first = HostKernel_AtomFromString("first");
    const QSErrorCode code = CatchHostError([] {
      for (int i = 0; i < 0x10000; ++i) HostKernel_AtomFromString(std::to_string(i).c_str());
    });
    _exit(code == kErrorTooManyAtoms && HostKernel_AtomFromString("first") == first ? 0 : 1);
  };
  // In this style the child is forked and goes straight on from here, without starting the test
  // program again.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(fillTable(), testing::ExitedWithCode(0), "");
}

}  // namespace
