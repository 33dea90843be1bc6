#include "platform/content/ContentFile.h"

#include "platform/content/ContentError.h"

#include <fstream>
#include <sstream>

namespace lh::content {

nlohmann::json readJson(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file, "", "the file cannot be opened (missing resource or scene?)");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file, "byte " + std::to_string(e.byte),
                       std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace lh::content
