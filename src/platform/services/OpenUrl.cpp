/*
 * Passes links to a replaceable handler when one is set, and otherwise to SDL, whose zero result
 * means success.
 */
#include "platform/services/OpenUrl.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace lh {
namespace {

// An empty function stands for no replacement, which is why openUrl tests it first.
std::function<bool(const std::string&)>& opener() {
  static std::function<bool(const std::string&)> replaced;
  return replaced;
}

}  // namespace

bool openUrl(const std::string& url) {
  if (opener()) return opener()(url);
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  log::warning("the link " + url + " cannot be opened: " + SDL_GetError());
  return false;
}

void setUrlOpener(std::function<bool(const std::string&)> replacement) {
  opener() = std::move(replacement);
}

}  // namespace lh
