#pragma once
// The browser build's GL: WebGL2 through emscripten's GLES 3.0 headers, with the few loader
// queries the renderer asks the desktop's loader for. The browser context is always GLES 3.0.
#include <GLES3/gl3.h>
// The extensions' names, after the core ones they build on.
#include <GLES2/gl2ext.h>

#include <cstring>

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }

// Whether the context offers the extension, as the desktop loader answers it.
inline bool epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* offered = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (offered && std::strcmp(offered, name) == 0) return true;
  }
  return false;
}
