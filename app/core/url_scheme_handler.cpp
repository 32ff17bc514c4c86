/*
 * Parses an address at once but opens its route from a queued task, which lifetime_ guards so that
 * it does not run on a destroyed handler.
 */
#include "app/core/url_scheme_handler.h"

#include "app/core/app_state.h"

namespace wf {

void URLSchemeHandler::handleURL(std::string_view address) {
  auto route = parseAppRoute(address);
  if (!route) return;
  mainQueue_.async(lifetime_.guard([this, route = *route] { openRoute(route); }));
}

void URLSchemeHandler::openRoute(AppRoute route) {
  switch (route) {
    case AppRoute::notebook:
      state_.openNotebook();
      return;
    case AppRoute::settings:
      state_.openSettings(SettingsTab::general);
      return;
  }
}

}  // namespace wf
