#include "app/settings/add_connection_form.h"

#include "platform/base/text.h"

namespace wf {

std::string AddConnectionForm::trimmedName() const { return std::string(trimSpacesAndTabs(name)); }

bool AddConnectionForm::canAdd(const std::vector<MCPSpace>& available) const {
  // A Meetings choice left over after meetings were switched off does not
  // count: the connection would be made with no space at all.
  return !trimmedName().empty() && !chosenSpaces(available).empty();
}

std::vector<MCPSpace> AddConnectionForm::chosenSpaces(const std::vector<MCPSpace>& available) const {
  std::vector<MCPSpace> chosen;
  for (MCPSpace space : available)
    if (spaces.contains(space)) chosen.push_back(space);
  return chosen;
}

std::vector<MCPSpace> AddConnectionForm::writeSpaces() const {
  if (addsNotes) return {MCPSpace::notebook};
  return {};
}

std::string AddConnectionForm::addFailedMessage(const MCPConnectionAddError& error) {
  return "Can't write the token file: " + error.description();
}

}  // namespace wf
