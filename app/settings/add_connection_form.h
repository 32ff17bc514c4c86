#pragma once
// The form of the add-connection sheet: a name, the chosen spaces and the
// notebook's access, and what an Add makes of them.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_connection_add_error.h"
#include "app/bridge/mcp_space.h"

namespace wf {

struct AddConnectionForm {
  std::string name;
  std::set<MCPSpace> spaces;
  // Notebook access: false reads, true also adds notes.
  bool addsNotes = false;

  // The name without leading and trailing spaces (category Zs) and tabs;
  // line breaks stay.
  std::string trimmedName() const;
  // Add is offered once the trimmed name is not empty and a space that is
  // still `available` is chosen.
  bool canAdd(const std::vector<MCPSpace>& available) const;
  // The chosen spaces that are still `available`, in that order.
  std::vector<MCPSpace> chosenSpaces(const std::vector<MCPSpace>& available) const;
  // [notebook] when notes may be added, whether or not the notebook is
  // chosen (the store grants writing only with reading).
  std::vector<MCPSpace> writeSpaces() const;

  // The message of a failed Add.
  static std::string addFailedMessage(const MCPConnectionAddError& error);
};

}  // namespace wf
