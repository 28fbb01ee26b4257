// Chains of causes: attaching, copying, dropping duplicates, walking and visiting.
#include "Common/QSUtil/Public/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace QSUtil;

std::vector<unsigned long> Codes(const ChainedException& exception) {
  std::vector<unsigned long> codes;
  for (auto at = exception.beginChain(); at != exception.endChain(); ++at) {
    codes.push_back(dynamic_cast<const SimpleException&>(*at).getCode());
  }
  return codes;
}

// A cause that cannot be copied.
class Uncopyable : public ChainedException {
 public:
  Uncopyable* clone() const override { throw std::bad_alloc(); }
};

TEST(ChainedExceptions, EnsureThrowsWithWhereItWasRaised) {
  EXPECT_NO_THROW(ensure(true, kOutOfMemory, "memory.cpp", 87));
  try {
    ensure(false, kOutOfMemory, "memory.cpp", 87);
    FAIL();
  } catch (const SimpleException& exception) {
    EXPECT_EQ(exception.getCode(), kOutOfMemory);
    EXPECT_STREQ(exception.getFile(), "memory.cpp");
    EXPECT_EQ(exception.getLine(), 87);
    EXPECT_EQ(exception.getCause(), nullptr);
    EXPECT_EQ(&exception.getRootCause(), &exception);
  }
  try {
    ensure(false, kOutOfMemory, kEncodingFailed, "coder.cpp", 3);
  } catch (const SimpleException& exception) {
    EXPECT_EQ(Codes(exception), (std::vector{kEncodingFailed, kOutOfMemory}));
  }
}

TEST(ChainedExceptions, AttachingDropsEveryCauseWithTheSameCode) {
  const auto chained = [](unsigned long code, const ChainedException& cause) {
    try {
      throwWithChain<SimpleException, unsigned long, const char*, int>(code, "f", 1, cause);
    } catch (const SimpleException& exception) {
      return Codes(exception);
    }
    return std::vector<unsigned long>();
  };
  EXPECT_EQ(chained(kEncodingFailed, SimpleException(kEncodingFailed, "f", 1)),
            std::vector{kEncodingFailed});
  EXPECT_EQ(chained(kEncodingFailed, SimpleException(kOutOfMemory, "f", 1)),
            (std::vector{kEncodingFailed, kOutOfMemory}));

  SimpleException middle(kOutOfMemory, "f", 2);
  middle.attachChain(SimpleException(kDecodingFailed, "f", 3));
  SimpleException outer(kDecodingFailed, "f", 1);
  outer.attachChain(middle);
  EXPECT_EQ(Codes(outer), (std::vector{kDecodingFailed, kOutOfMemory}));

  // A platform exception and a simple one of the same code are not mutual duplicates.
  SimpleException simple(kOutOfMemory, "f", 1);
  simple.attachChain(PlatformException(kOutOfMemory, "f", 2));
  EXPECT_EQ(Codes(simple), (std::vector{kOutOfMemory, kOutOfMemory}));
}

TEST(ChainedExceptions, CopiesOwnTheirChainAndAFailedCopyEndsIt) {
  auto* copy = [] {
    SimpleException original(kEncodingFailed, "f", 1);
    original.attachChain(SimpleException(kOutOfMemory, "g", 2));
    return original.clone();
  }();
  EXPECT_EQ(Codes(*copy), (std::vector{kEncodingFailed, kOutOfMemory}));
  EXPECT_STREQ(dynamic_cast<const CErr&>(copy->getRootCause()).getFile(), "g");
  delete copy;

  SimpleException holder(kEncodingFailed, "f", 1);
  holder.attachChain(Uncopyable());
  EXPECT_EQ(holder.getCause(), &ChainingFailure::getInstance());
  {
    const SimpleException second(holder);
    EXPECT_EQ(second.getCause(), &ChainingFailure::getInstance());
  }
  EXPECT_EQ(ChainingFailure::getInstance().clone(), &ChainingFailure::getInstance());
  auto end = holder.beginChain();
  end++;
  ++end;
  EXPECT_EQ(end, holder.endChain());
  EXPECT_EQ(&*end, &ChainingFailure::getInstance());
  EXPECT_EQ(&*++end, &ChainingFailure::getInstance());
}

struct SimpleOnly : BaseVisitor, Visitor<SimpleException>, Visitor<const SimpleException> {
  void visit(SimpleException&) override { ++visited; }
  void visit(const SimpleException&) override { ++visitedConst; }
  void visitOther() override { ++others; }
  int visited = 0, visitedConst = 0, others = 0;
};

TEST(ChainedExceptions, VisitorsSeeOnlyTheirExactClass) {
  SimpleOnly visitor;
  SimpleException simple(kOutOfMemory, "f", 1);
  PlatformException platform(kOutOfMemory, "f", 1);
  simple.accept(visitor);
  static_cast<const SimpleException&>(simple).accept(visitor);
  platform.accept(visitor);
  EXPECT_EQ(visitor.visited, 1);
  EXPECT_EQ(visitor.visitedConst, 1);
  EXPECT_EQ(visitor.others, 1);
}

}  // namespace
