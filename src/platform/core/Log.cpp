/*
 * Filters each line by level, then passes it to stderr, the open file and the sinks in the order
 * they were added. Level, file and sinks live in one shared state created on first use.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

namespace lh::log {
namespace {

struct LogState {
  Level minimum = Level::Info;
  std::ofstream file;
  std::vector<std::pair<Sink, void*>> sinks;
};

LogState& state() {
  static LogState instance;
  return instance;
}

const char* levelName(Level level) {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void setMinimumLevel(Level level) { state().minimum = level; }
Level minimumLevel() { return state().minimum; }

void setFile(const std::string& path) {
  auto& file = state().file;
  // Opening a stream that is already open fails, so the old file is closed first.
  if (file.is_open()) file.close();
  if (!path.empty()) file.open(path, std::ios::app);
}

void addSink(Sink sink, void* context) { state().sinks.emplace_back(sink, context); }

void removeSink(Sink sink, void* context) {
  auto& sinks = state().sinks;
  // Function and context must both match; the same function added with another context stays.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), std::make_pair(sink, context)), sinks.end());
}

void write(Level level, std::string_view message) {
  auto& s = state();
  if (level < s.minimum) return;
  // A string_view need not end in a null, so the length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
  if (s.file.is_open()) {
    s.file << '[' << levelName(level) << "] " << message << '\n';
    // Flushing each line keeps it in the file even if the program crashes right after.
    s.file.flush();
  }
  // Copy: a sink may remove itself while being told.
  auto sinks = s.sinks;
  for (auto& [sink, context] : sinks) sink(level, message, context);
}

}  // namespace lh::log
