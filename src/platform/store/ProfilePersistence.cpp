#include "platform/store/ProfilePersistence.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lh {

#ifdef __EMSCRIPTEN__

// The page (web/longhaul-page.js) owns the IndexedDB copy; a page without it keeps nothing.
// clang-format off
EM_JS(void, askPageToPersist, (int now), {
  if (Module.persistProfile) Module.persistProfile(now !== 0);
});
// clang-format on

void persistProfileSoon() { askPageToPersist(0); }
void persistProfileNow() { askPageToPersist(1); }

#else

void persistProfileSoon() {}
void persistProfileNow() {}

#endif

}  // namespace lh
