#include "app/GuardedRun.h"

#include "platform/core/Log.h"

#include <new>
#include <stdexcept>
#include <string>

namespace lh::app {

int guardedRun(const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Unwinding has freed what the run held, so the message has room again.
    log::error("the game stopped: out of memory");
  } catch (const std::exception& e) {
    log::error(std::string("the game stopped: ") + e.what());
  } catch (...) {
    log::error("the game stopped on an exception of unknown type");
  }
  return 1;
}

}  // namespace lh::app
