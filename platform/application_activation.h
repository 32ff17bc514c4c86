#pragma once
// Bringing this application to the front, ahead of whatever application the
// user was in (the application's windows come forward and one of them gets
// the keyboard).
//
// Main thread only.
namespace wf {

class ApplicationActivation {
 public:
  virtual ~ApplicationActivation() = default;
  virtual void activate() = 0;
};

}  // namespace wf
