#include "app/keys/caps_lock_remapper.h"

#include <exception>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/json.h"

namespace wf {
namespace {

std::string serialise(const OrderedJson& document) {
  try {
    return document.dump();
  } catch (const std::exception&) {
    return "{}";
  }
}

std::expected<ExitStatus, SystemError> runUtility(ProcessRunner& processes, const std::string& document) {
  return processes.run(CapsLockRemapper::utilityPath, {"property", "--set", document});
}

}  // namespace

std::string CapsLockRemapper::applyDocument() {
  OrderedJson mapping = OrderedJson::object();
  mapping["HIDKeyboardModifierMappingSrc"] = capsLockUsage;
  mapping["HIDKeyboardModifierMappingDst"] = f18Usage;
  OrderedJson document = OrderedJson::object();
  document["UserKeyMapping"] = OrderedJson::array({mapping});
  return serialise(document);
}

std::string CapsLockRemapper::restoreDocument() {
  OrderedJson document = OrderedJson::object();
  document["UserKeyMapping"] = OrderedJson::array();
  return serialise(document);
}

void CapsLockRemapper::apply(ProcessRunner& processes) {
  auto status = runUtility(processes, applyDocument());
  if (!status) {
    logRawLine("CapsLockRemapper: Failed to run hidutil: " + status.error().description());
    return;
  }
  if (!status->succeeded()) {
    logRawLine("CapsLockRemapper: hidutil exited with status " + std::to_string(status->code));
    return;
  }
  logRawLine("CapsLockRemapper: Caps Lock → F18 active");
}

void CapsLockRemapper::restore(ProcessRunner& processes) {
  auto status = runUtility(processes, restoreDocument());
  if (!status) {
    logRawLine("CapsLockRemapper: Failed to restore: " + status.error().description());
    return;
  }
  // A utility that refused the document left Caps Lock sending F18; saying
  // "restored" then would tell whoever reads the log the opposite.
  if (!status->succeeded()) {
    logRawLine("CapsLockRemapper: Failed to restore: hidutil exited with status " + std::to_string(status->code));
    return;
  }
  logRawLine("CapsLockRemapper: Caps Lock restored");
}

}  // namespace wf
