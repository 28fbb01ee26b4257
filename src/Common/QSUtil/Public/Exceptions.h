// The utility library's exceptions: a code, where it was raised, and an owned chain of causes.
#pragma once

#include <typeinfo>

namespace QSUtil {

// A visitor derives from this and from Visitor<T> of each class that it handles.
class BaseVisitor {
 public:
  // Called for a class that the visitor does not handle.
  virtual void visitOther() {}
  virtual ~BaseVisitor() = default;
};

template <class T>
class Visitor {
 public:
  virtual void visit(T& visited) = 0;
  virtual ~Visitor() = default;
};

class BaseVisitable {
 public:
  virtual ~BaseVisitable() = default;
  virtual void accept(BaseVisitor& visitor) = 0;

 protected:
  // Only an exact match of the class is visited; there is no fall-back to a base's visitor.
  template <class T>
  static void Dispatch(T& visited, BaseVisitor& visitor) {
    if (auto* exact = dynamic_cast<Visitor<T>*>(&visitor)) {
      exact->visit(visited);
    } else {
      visitor.visitOther();
    }
  }
};

class ExceptionChainIterator;

class ChainedException : public BaseVisitable {
 public:
  ChainedException() = default;
  // Copies the whole chain; where a copy fails, the shared ChainingFailure ends it.
  ChainedException(const ChainedException& other);
  ChainedException& operator=(const ChainedException&) = delete;
  ~ChainedException() override;

  void accept(BaseVisitor& visitor) override { Dispatch(*this, visitor); }
  // A new heap copy of the object's own class.
  virtual ChainedException* clone() const = 0;
  virtual void accept(BaseVisitor& visitor) const { Dispatch(*this, visitor); }
  virtual bool isDuplicateOf(const ChainedException&) const { return false; }

  // Replaces the causes with a copy of this chain, from which every mutual duplicate of this
  // exception is dropped.
  void attachChain(const ChainedException& cause);
  // clone(), or the shared ChainingFailure when that fails.
  ChainedException* safeClone() const noexcept;
  const ChainedException& getRootCause() const;
  const ChainedException* getCause() const { return cause_; }

  ExceptionChainIterator beginChain() const;
  ExceptionChainIterator endChain() const;

 private:
  void deleteCause() noexcept;

  ChainedException* cause_ = nullptr;
};

class CErr : public ChainedException {
 public:
  CErr(const char* file, int line) : file_(file), line_(line) {}
  void accept(BaseVisitor& visitor) override { Dispatch(*this, visitor); }
  void accept(BaseVisitor& visitor) const override { Dispatch(*this, visitor); }
  CErr* clone() const override { return new CErr(*this); }

  const char* getFile() const { return file_; }
  int getLine() const { return line_; }

 private:
  const char* file_;
  int line_;
};

class SimpleException : public CErr {
 public:
  SimpleException(unsigned long code, const char* file, int line) : CErr(file, line), code_(code) {}
  void accept(BaseVisitor& visitor) override { Dispatch(*this, visitor); }
  void accept(BaseVisitor& visitor) const override { Dispatch(*this, visitor); }
  SimpleException* clone() const override { return new SimpleException(*this); }
  bool isDuplicateOf(const ChainedException& other) const override;

  unsigned long getCode() const { return code_; }

 private:
  unsigned long code_;
};

class PlatformException : public SimpleException {
 public:
  using SimpleException::SimpleException;
  void accept(BaseVisitor& visitor) override { Dispatch(*this, visitor); }
  void accept(BaseVisitor& visitor) const override { Dispatch(*this, visitor); }
  PlatformException* clone() const override { return new PlatformException(*this); }
  bool isDuplicateOf(const ChainedException& other) const override;
};

// The one instance that stands for a cause that could not be copied. Nobody owns it.
class ChainingFailure : public ChainedException {
 public:
  static ChainingFailure& getInstance();

  void accept(BaseVisitor& visitor) override { Dispatch(*this, visitor); }
  void accept(BaseVisitor& visitor) const override { Dispatch(*this, visitor); }
  ChainingFailure* clone() const override { return &getInstance(); }
  bool isDuplicateOf(const ChainedException& other) const override { return &other == this; }

 private:
  ChainingFailure() = default;
};

// Walks an exception and its causes. The end dereferences to the shared ChainingFailure.
class ExceptionChainIterator {
 public:
  explicit ExceptionChainIterator(const ChainedException* start) : current_(start) {}

  ExceptionChainIterator& operator++() {
    if (current_) current_ = current_->getCause();
    return *this;
  }
  ExceptionChainIterator operator++(int) {
    ExceptionChainIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const ExceptionChainIterator&) const = default;
  const ChainedException& operator*() const {
    return current_ ? *current_ : ChainingFailure::getInstance();
  }
  const ChainedException* operator->() const { return &**this; }

 private:
  const ChainedException* current_;
};

// The codes that the library raises.
inline constexpr unsigned long kOutOfMemory = 0x10000002;
inline constexpr unsigned long kEncodingFailed = 0x1000000E;
inline constexpr unsigned long kDecodingFailed = 0x1000000F;
inline constexpr unsigned long kNoPemBlock = 0x10000014;
inline constexpr unsigned long kSeveralPemBlocks = 0x10000015;

void ensure(bool condition, unsigned long code, const char* file, int line);
// The exception thrown has a cause of the first code.
void ensure(bool condition, unsigned long causeCode, unsigned long code, const char* file,
            int line);

template <class Exception, class... Arguments>
[[noreturn]] void throwWithChain(Arguments... arguments, const ChainedException& cause) {
  Exception exception(arguments...);
  exception.attachChain(cause);
  throw exception;
}

}  // namespace QSUtil
