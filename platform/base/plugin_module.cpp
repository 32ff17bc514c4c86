#include "platform/base/plugin_module.h"

#include <dlfcn.h>

namespace wf {

namespace {

std::string lastLoaderError(const std::string& fallback) {
  const char* text = ::dlerror();
  return text ? text : fallback;
}

}  // namespace

std::expected<void*, PluginModuleError> loadPluginEntry(const std::string& path, const char* entry) {
  // RTLD_LOCAL: a module's own symbols stay its own, so two modules that
  // carry copies of the same helpers never see each other's.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return std::unexpected(PluginModuleError{lastLoaderError(path + ": cannot be loaded")});
  ::dlerror();
  void* address = ::dlsym(module, entry);
  if (!address) return std::unexpected(PluginModuleError{lastLoaderError(path + ": no " + entry)});
  return address;
}

}  // namespace wf
