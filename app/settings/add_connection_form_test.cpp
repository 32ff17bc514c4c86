/*
 * Pins what the form takes from its fields: the trimmed name, whether Add is offered, and the
 * spaces it passes on. The list of available spaces is handed in on each call, so the tests switch
 * meetings off by leaving them out of it.
 */
#include "app/settings/add_connection_form.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(AddConnectionForm, NameIsTrimmedOfSpacesAndTabsOnly) {
  AddConnectionForm form;
  // The bytes C2 A0 are a no-break space in UTF-8, which is trimmed along with the tab and plain
  // spaces around it.
  form.name = "  Claude\t\xC2\xA0 ";
  EXPECT_EQ(form.trimmedName(), "Claude");
  form.name = "\nClaude ";
  EXPECT_EQ(form.trimmedName(), "\nClaude");
}

TEST(AddConnectionForm, AddNeedsANameAndAnAvailableSpace) {
  const std::vector<MCPSpace> available = {MCPSpace::notebook, MCPSpace::snippets, MCPSpace::prompts};
  AddConnectionForm form;
  // Blanks trim to nothing, so a chosen space alone does not enable Add.
  form.name = " \t ";
  form.spaces = {MCPSpace::snippets};
  EXPECT_FALSE(form.canAdd(available));
  form.name = "Claude";
  EXPECT_TRUE(form.canAdd(available));
  form.spaces.clear();
  EXPECT_FALSE(form.canAdd(available));
  // Only meetings chosen, and meetings switched off since.
  form.spaces = {MCPSpace::meetings};
  EXPECT_FALSE(form.canAdd(available));
}

TEST(AddConnectionForm, ChosenSpacesFollowWhatIsStillAvailable) {
  AddConnectionForm form;
  form.spaces = {MCPSpace::meetings, MCPSpace::prompts};
  form.addsNotes = true;
  const std::vector<MCPSpace> withoutMeetings = {MCPSpace::notebook, MCPSpace::snippets, MCPSpace::prompts};
  EXPECT_EQ(form.chosenSpaces(withoutMeetings), (std::vector<MCPSpace>{MCPSpace::prompts}));
  // Writing is asked for whether or not the notebook is chosen; the store
  // decides.
  EXPECT_EQ(form.writeSpaces(), (std::vector<MCPSpace>{MCPSpace::notebook}));
  EXPECT_EQ(AddConnectionForm::addFailedMessage({MCPTokenFileError{EACCES}}),
            "Can't write the token file: Permission denied");
}

}  // namespace
}  // namespace wf
