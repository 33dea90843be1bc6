#pragma once
// Small helpers for the store tests: a scratch folder and a log listener.
#include "platform/core/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lh::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "longhaul-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() { log::addSink(&LogCapture::collect, this); }
  ~LogCapture() { log::removeSink(&LogCapture::collect, this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  int count(const std::string& piece) const {
    int found = 0;
    for (const auto& line : lines_) found += line.find(piece) != std::string::npos;
    return found;
  }

 private:
  static void collect(log::Level, std::string_view line, void* self) {
    static_cast<LogCapture*>(self)->lines_.emplace_back(line);
  }
  std::vector<std::string> lines_;
};

// SQLite's own verdict on a file, read through a connection of its own.
inline std::string integrityOf(const std::string& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return verdict;
}

}  // namespace lh::testing
