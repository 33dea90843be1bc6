/*
 * Keeps linked GL programs as files and hands them back to the driver in place of a compile. The
 * constructor sets folder_ only when the folder can be made and the driver offers a binary format;
 * while it is empty, load, store and prepareForLinking do nothing. Sources and driver strings form
 * one key, which names the file and is also passed to the encoder and decoder. A caller tries load
 * first, and after a miss calls prepareForLinking before its link and store after it.
 */
#include "platform/render/GlProgramCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/ProgramBinaryFile.h"

namespace lh {

namespace {

std::string glText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// epoxy gives versions as ten times major plus minor, so 41 is GL 4.1. A driver can have the calls
// and still offer zero formats, hence the second question.
bool driverKeepsBinaries() {
  const bool api = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 41 ||
                                               epoxy_has_gl_extension("GL_ARB_get_program_binary")
                                         : epoxy_gl_version() >= 30;
  if (!api) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

std::string hex(std::uint64_t value) {
  // Sixteen digits and the closing zero; 255 becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::vector<std::uint8_t> readWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

GlProgramCache::GlProgramCache(std::string folder) {
  if (folder.empty() || !driverKeepsBinaries()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    log::warning("Renderer: no program cache in " + folder + ": " + error.message());
    return;
  }
  folder_ = std::move(folder);
  driver_ = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION);
}

std::string GlProgramCache::keyFor(std::string_view sources) const {
  return driver_ + "\n" + hex(fnv1a(sources));
}

// Hashing the whole key keeps the slashes and line breaks of driver strings out of the file name.
std::string GlProgramCache::fileFor(std::string_view sources) const {
  return folder_ + "/" + hex(fnv1a(keyFor(sources))) + ".program";
}

void GlProgramCache::prepareForLinking(GLuint program) const {
  if (enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

bool GlProgramCache::load(GLuint program, std::string_view sources) {
  if (!enabled()) return false;
  const std::string file = fileFor(sources);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return false;
  const std::optional<ProgramBinary> binary = decodeProgramBinary(readWhole(file), keyFor(sources));
  GLint linked = GL_FALSE;
  if (binary) {
    glProgramBinary(program, binary->format, binary->bytes.data(),
                    static_cast<GLsizei>(binary->bytes.size()));
    // glProgramBinary reports a refused binary through the link status, just as a failed link
    // does.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
  }
  if (linked) {
    ++counts_.loaded;
    return true;
  }
  // Counts files that failed to decode as well as those the driver refused; a missing file has
  // already returned uncounted.
  ++counts_.refused;
  log::info("Renderer: kept program " + file + " is not usable; compiling it again");
  std::filesystem::remove(file, error);
  return false;
}

void GlProgramCache::store(GLuint program, std::string_view sources) {
  if (!enabled()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  ProgramBinary binary;
  binary.bytes.resize(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei got = 0;
  glGetProgramBinary(program, length, &got, &format, binary.bytes.data());
  if (got <= 0) return;
  // The driver may write fewer bytes than it announced, so the unused tail is cut before encoding.
  binary.bytes.resize(static_cast<std::size_t>(got));
  binary.format = format;
  const std::vector<std::uint8_t> bytes = encodeProgramBinary(keyFor(sources), binary);
  // Written aside and renamed over: a run killed while writing leaves no half file under the name.
  const std::string file = fileFor(sources);
  const std::string partial = file + ".partial";
  bool written = false;
  {
    // The inner scope closes the stream before the rename, which some systems refuse for an open
    // file.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    written = bool(out.flush());
  }
  std::error_code error;
  if (written) std::filesystem::rename(partial, file, error);
  if (!written || error) {
    std::filesystem::remove(partial, error);
    return;
  }
  ++counts_.stored;
}

}  // namespace lh
