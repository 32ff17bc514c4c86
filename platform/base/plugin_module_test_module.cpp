// A module for plugin_module_test: its entry point makes twice the number
// it is given.
extern "C" __attribute__((visibility("default"))) int* wrenfoldTestModuleMake(int& number) {
  return new int(number * 2);
}
