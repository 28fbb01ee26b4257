// The cause chains of the utility library's exceptions.
#include "Common/QSUtil/Public/Exceptions.h"

namespace QSUtil {

ChainedException::ChainedException(const ChainedException& other)
    : BaseVisitable(other), cause_(other.cause_ ? other.cause_->safeClone() : nullptr) {}

ChainedException::~ChainedException() { deleteCause(); }

void ChainedException::deleteCause() noexcept {
  if (cause_ != &ChainingFailure::getInstance()) delete cause_;
  cause_ = nullptr;
}

ChainedException* ChainedException::safeClone() const noexcept {
  try {
    return clone();
  } catch (...) {
    return &ChainingFailure::getInstance();
  }
}

void ChainedException::attachChain(const ChainedException& cause) {
  deleteCause();
  cause_ = cause.safeClone();
  ChainedException* previous = this;
  while (ChainedException* element = previous->cause_) {
    if (!(element->isDuplicateOf(*this) && isDuplicateOf(*element))) {
      previous = element;
      continue;
    }
    previous->cause_ = element->cause_;
    element->cause_ = nullptr;
    if (element != &ChainingFailure::getInstance()) delete element;
  }
}

const ChainedException& ChainedException::getRootCause() const {
  const ChainedException* root = this;
  while (root->cause_) root = root->cause_;
  return *root;
}

ExceptionChainIterator ChainedException::beginChain() const { return ExceptionChainIterator(this); }

ExceptionChainIterator ChainedException::endChain() const {
  return ExceptionChainIterator(nullptr);
}

bool SimpleException::isDuplicateOf(const ChainedException& other) const {
  const auto* simple = dynamic_cast<const SimpleException*>(&other);
  return simple && simple->code_ == code_;
}

bool PlatformException::isDuplicateOf(const ChainedException& other) const {
  const auto* platform = dynamic_cast<const PlatformException*>(&other);
  return platform && platform->getCode() == getCode();
}

ChainingFailure& ChainingFailure::getInstance() {
  static ChainingFailure instance;
  return instance;
}

void ensure(bool condition, unsigned long code, const char* file, int line) {
  if (!condition) throw SimpleException(code, file, line);
}

void ensure(bool condition, unsigned long causeCode, unsigned long code, const char* file,
            int line) {
  if (!condition) {
    throwWithChain<SimpleException, unsigned long, const char*, int>(
        code, file, line, SimpleException(causeCode, file, line));
  }
}

}  // namespace QSUtil
