/*
 * Copies one key's complete definition out of the server's keymap into a CapsLockKey, and puts
 * such a copy back. Each read or write fetches the keymap afresh, so nothing is cached between
 * calls. write first checks that the saved key still fits that keymap, then edits the fetched copy
 * in memory, and at the end sends the server just this key's parts; a return before that point
 * leaves the server unchanged. switchLockOff needs no keymap and only clears the lock state.
 */
#include "platform/linux/xkb_caps_lock_key_access.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBstr.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <memory>
#include <string>

namespace wf {
namespace {

constexpr unsigned capsLockPosition = 66;  // evdev's Caps Lock
// Both halves are needed: symbols, types and the modifier map live in the client part, actions,
// behaviors, explicit components and virtual modifiers in the server part.
constexpr unsigned mapParts = XkbAllClientInfoMask | XkbAllServerInfoMask;

struct FreeKeyboard {
  // True frees every component and the description itself, so the component mask of 0 plays no
  // part.
  void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};
using Keyboard = std::unique_ptr<XkbDescRec, FreeKeyboard>;

CapsLockRemapError noXkb() { return {"the X server has no XKB extension"}; }

bool hasXkb(Display* display) {
  int opcode = 0;
  int eventBase = 0;
  int errorBase = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  return XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor);
}

Keyboard fetch(Display* display) {
  if (!hasXkb(display)) return nullptr;
  return Keyboard(XkbGetMap(display, mapParts, XkbUseCoreKbd));
}

std::optional<unsigned> capsKeycode(Display* display, XkbDescPtr xkb) {
  // Key names are four bytes without a guaranteed terminator, hence the bounded comparison. The
  // counter is unsigned rather than KeyCode because an 8-bit one would wrap from 255 to 0 and
  // never pass a max_key_code of 255.
  if (XkbGetNames(display, XkbKeyNamesMask, xkb) == Success && xkb->names && xkb->names->keys) {
    for (unsigned keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode)
      if (std::strncmp(xkb->names->keys[keycode].name, "CAPS", XkbKeyNameLength) == 0) return keycode;
  }
  if (capsLockPosition >= xkb->min_key_code && capsLockPosition <= xkb->max_key_code) return capsLockPosition;
  return std::nullopt;
}

}  // namespace

std::expected<CapsLockKey, CapsLockRemapError> XkbCapsLockKeyAccess::read() {
  Display* display = connection_.display();
  Keyboard xkb = fetch(display);
  if (!xkb) return std::unexpected(noXkb());
  auto keycode = capsKeycode(display, xkb.get());
  if (!keycode) return std::unexpected(CapsLockRemapError{"the keymap has no Caps Lock key"});
  const unsigned k = *keycode;
  CapsLockKey key;
  key.keycode = k;
  key.groupInfo = xkb->map->key_sym_map[k].group_info;
  for (int group = 0; group < 4; ++group) key.types[std::size_t(group)] = xkb->map->key_sym_map[k].kt_index[group];
  const KeySym* symbols = XkbKeySymsPtr(xkb.get(), k);
  // The count is groups times the key's width: two groups of two levels give four symbols, the
  // first group's two and then the second's.
  for (int i = 0; i < XkbKeyNumSyms(xkb.get(), k); ++i) key.symbols.push_back(static_cast<std::uint32_t>(symbols[i]));
  if (XkbKeyHasActions(xkb.get(), k)) {
    const XkbAction* actions = XkbKeyActionsPtr(xkb.get(), k);
    for (int i = 0; i < XkbKeyNumActions(xkb.get(), k); ++i) {
      std::array<unsigned char, 8> bytes{};
      static_assert(sizeof(XkbAction) == 8);
      std::memcpy(bytes.data(), &actions[i], 8);
      key.actions.push_back(bytes);
    }
  }
  key.explicitComponents = xkb->server->c_explicit[k];
  key.modifiers = xkb->map->modmap[k];
  key.virtualModifiers = xkb->server->vmodmap[k];
  key.behavior = {xkb->server->behaviors[k].type, xkb->server->behaviors[k].data};
  return key;
}

std::expected<void, CapsLockRemapError> XkbCapsLockKeyAccess::write(const CapsLockKey& key) {
  Display* display = connection_.display();
  Keyboard xkb = fetch(display);
  if (!xkb) return std::unexpected(noXkb());
  const unsigned k = key.keycode;
  const int groups = key.groups();
  if (k < xkb->min_key_code || k > xkb->max_key_code || groups > XkbNumKbdGroups)
    return std::unexpected(CapsLockRemapError{"the saved key no longer fits the keymap"});
  // The symbols must fill the groups' types, which must exist.
  std::size_t width = 0;
  for (int group = 0; group < groups; ++group) {
    const unsigned type = key.types[std::size_t(group)];
    if (type >= xkb->map->num_types)
      return std::unexpected(CapsLockRemapError{"the saved key no longer fits the keymap"});
    // The widest type sets the width of all groups: with types of 2 and 4 levels, two groups need
    // 4 * 2 = 8 symbols. Without groups the list must be empty.
    width = std::max<std::size_t>(width, xkb->map->types[type].num_levels);
  }
  if (key.symbols.size() != width * std::size_t(groups))
    return std::unexpected(CapsLockRemapError{"the saved key no longer fits the keymap"});

  XkbMapChangesRec changes;
  std::memset(&changes, 0, sizeof changes);
  int types[XkbNumKbdGroups] = {};
  for (int group = 0; group < XkbNumKbdGroups; ++group) types[group] = key.types[std::size_t(group)];
  // The mask selects the groups to change: two groups give (1 << 2) - 1 = 3, bits 0 and 1. This
  // call also rearranges the key's symbols and group count, so the saved group info and symbols
  // must be written after it.
  if (groups > 0 &&
      XkbChangeTypesOfKey(xkb.get(), static_cast<int>(k), groups, (1u << groups) - 1, types, &changes) != Success)
    return std::unexpected(CapsLockRemapError{"the X server's keymap cannot take the key's types"});
  xkb->map->key_sym_map[k].group_info = key.groupInfo;
  if (!key.symbols.empty()) {
    KeySym* symbols = XkbResizeKeySyms(xkb.get(), static_cast<int>(k), static_cast<int>(key.symbols.size()));
    if (!symbols) return std::unexpected(CapsLockRemapError{"out of memory"});
    for (std::size_t i = 0; i < key.symbols.size(); ++i) symbols[i] = key.symbols[i];
  }
  if (key.actions.empty()) {
    // An offset of 0 marks a key without actions.
    xkb->server->key_acts[k] = 0;
  } else {
    XkbAction* actions = XkbResizeKeyActions(xkb.get(), static_cast<int>(k), static_cast<int>(key.actions.size()));
    if (!actions) return std::unexpected(CapsLockRemapError{"out of memory"});
    for (std::size_t i = 0; i < key.actions.size(); ++i) std::memcpy(&actions[i], key.actions[i].data(), 8);
  }
  xkb->server->c_explicit[k] = key.explicitComponents;
  xkb->map->modmap[k] = key.modifiers;
  xkb->server->vmodmap[k] = key.virtualModifiers;
  xkb->server->behaviors[k].type = key.behavior[0];
  xkb->server->behaviors[k].data = key.behavior[1];

  changes.changed |= XkbKeySymsMask | XkbKeyActionsMask | XkbExplicitComponentsMask | XkbModifierMapMask |
                     XkbVirtualModMapMask | XkbKeyBehaviorsMask;
  const auto first = static_cast<KeyCode>(k);
  // Each range starts at k and covers one key, so for keycode 66 the request carries key 66 and no
  // neighbour.
  changes.first_key_sym = changes.first_key_act = changes.first_key_explicit = first;
  changes.first_modmap_key = changes.first_vmodmap_key = changes.first_key_behavior = first;
  changes.num_key_syms = changes.num_key_acts = changes.num_key_explicit = 1;
  changes.num_modmap_keys = changes.num_vmodmap_keys = changes.num_key_behaviors = 1;
  Bool sent = False;
  // sent only tells that the request went out; a refusal by the server arrives later as an X
  // error, so both are checked.
  const int error = connection_.trapErrors([&] { sent = XkbChangeMap(display, xkb.get(), &changes); });
  if (!sent || error != 0)
    return std::unexpected(CapsLockRemapError{"the X server refused the change (error " + std::to_string(error) + ")"});
  return {};
}

std::expected<void, CapsLockRemapError> XkbCapsLockKeyAccess::switchLockOff() {
  Display* display = connection_.display();
  if (!hasXkb(display)) return std::unexpected(noXkb());
  Bool sent = False;
  // LockMask names the modifier to affect and 0 its new state, so other locked modifiers such as
  // Num Lock stay.
  const int error = connection_.trapErrors([&] { sent = XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0); });
  if (!sent || error != 0)
    return std::unexpected(
        CapsLockRemapError{"the X server refused to change the lock (error " + std::to_string(error) + ")"});
  return {};
}

}  // namespace wf
