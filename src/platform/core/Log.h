#pragma once
// Engine log: every line goes to stderr and, once a data folder is known, to "longhaul.log" in it.
#include <string>
#include <string_view>

namespace lh::log {

enum class Level { Debug, Info, Warning, Error };

// Lines below this level are dropped (Info by default; tests may lower or raise it).
void setMinimumLevel(Level level);
Level minimumLevel();

// Also appends every later line to this file (created if missing). An empty path stops file output.
void setFile(const std::string& path);

// Observers see every line that passes the level filter; tests use one to assert on messages.
using Sink = void (*)(Level level, std::string_view line, void* context);
void addSink(Sink sink, void* context);
void removeSink(Sink sink, void* context);

void write(Level level, std::string_view message);
inline void debug(std::string_view message) { write(Level::Debug, message); }
inline void info(std::string_view message) { write(Level::Info, message); }
inline void warning(std::string_view message) { write(Level::Warning, message); }
inline void error(std::string_view message) { write(Level::Error, message); }

}  // namespace lh::log
