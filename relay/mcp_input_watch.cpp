#include "relay/mcp_input_watch.h"

#include <utility>

namespace wf {

MCPInputWatch::MCPInputWatch(int fd, std::function<void()> handOn) : fd_(fd), handOn_(std::move(handOn)) {}

void MCPInputWatch::handOn() {
  if (handedOn_) return;
  handedOn_ = true;
  if (handOn_) handOn_();
}

}  // namespace wf
