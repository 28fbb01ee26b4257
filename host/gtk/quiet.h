// Tells the widgets' signal handlers whether a change comes from the program, which they do not
// report, or from the user, which they do.
#pragma once

namespace host {

// The program changes widgets while one lives; any number may be nested.
class Quiet {
 public:
  Quiet() { ++depth_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
  ~Quiet() { --depth_; }

  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

}  // namespace host
