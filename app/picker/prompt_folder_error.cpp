#include "app/picker/prompt_folder_error.h"

#include <cstring>

#include "platform/base/text.h"

namespace wf {

std::string PromptFolderError::description() const {
  switch (kind_) {
    case Kind::exists:
      return "\u201C" + name_ +
             "\u201D already exists. Wrenfold only creates a new folder and never writes into an existing one; "
             "choose another name.";
    case Kind::system: return std::strerror(code_);
    case Kind::notDownloaded:
      return "It isn't downloaded from the cloud yet. Open it in your file manager to download it.";
  }
  return {};
}

bool operator==(const PromptFolderError& lhs, const PromptFolderError& rhs) {
  return lhs.kind_ == rhs.kind_ && canonicallyEqual(lhs.name_, rhs.name_) && lhs.code_ == rhs.code_;
}

}  // namespace wf
