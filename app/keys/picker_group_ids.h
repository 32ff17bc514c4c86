#pragma once
// The fixed identifiers of the two built-in picker groups.
//
// They belong to the shortcut library, below the picker: its built-in list
// names one ("Prompt Picker" opens the built-in prompts group), and the
// picker library, which links this one (the snippet migration reads
// shortcuts), takes them from here. `PickerGroup::builtInPromptsID()` and
// `PickerGroup::builtInSnippetsID()` return these same values.
#include "platform/base/uuid.h"

namespace wf::picker_group_ids {

// Made once, on first use, and shared by the whole process.
inline const Uuid& builtInPrompts() {
  static const Uuid id = *Uuid::parse("5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11");
  return id;
}

inline const Uuid& builtInSnippets() {
  static const Uuid id = *Uuid::parse("3F371127-B019-4006-84BB-D9EE98927E01");
  return id;
}

}  // namespace wf::picker_group_ids
