#pragma once
// Opens a link in the device's browser or the app that owns it (SDL's open-URL). Tests and
// scripted sessions replace the opener, so a run never starts a browser.
#include <functional>
#include <string>

namespace lh {

// False when the system could not open it (logged).
bool openUrl(const std::string& url);
// Replaces what openUrl does; null restores the system's opener.
void setUrlOpener(std::function<bool(const std::string&)> opener);

}  // namespace lh
