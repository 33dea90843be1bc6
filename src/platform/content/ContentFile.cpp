#include "platform/content/ContentFile.h"

#include "platform/content/ContentError.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace lh::content {
namespace {

using nlohmann::json;

// Builds the document from the parser's events, as the library's own builder does, and also
// keeps the path to the value being read: an error names its place, and depth is bounded
// before anything is built below it.
class DocumentBuilder final : public nlohmann::json_sax<json> {
 public:
  explicit DocumentBuilder(const std::string& file) : file_(file) {}
  json document;

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t& value) override { return add(json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool key(string_t& name) override {
    key_ = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    // 406: a number too large for a double ("1e400"); it has a place, not just a byte.
    if (error.id == 406)
      throw ContentError(file_, place(), "the number " + token + " is out of range");
    throw ContentError(file_, "byte " + std::to_string(position),
                       std::string("not valid JSON: ") + error.what());
  }

 private:
  struct Open {
    json* container;
    std::string place;  // JSON pointer of the container
  };

  static std::string escaped(const std::string& key) {
    std::string text;
    for (char c : key) text += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return text;
  }

  // The place of the value read next.
  std::string place() const {
    if (open_.empty()) return "";
    const Open& top = open_.back();
    const std::string step =
        top.container->is_array() ? std::to_string(top.container->size()) : escaped(key_);
    return top.place + "/" + step;
  }

  bool add(json value) {
    insert(std::move(value));
    return true;
  }

  json& insert(json value) {
    if (open_.empty()) {
      document = std::move(value);
      return document;
    }
    json& container = *open_.back().container;
    if (container.is_array()) {
      container.push_back(std::move(value));
      return container.back();
    }
    json& slot = container[key_];
    slot = std::move(value);
    return slot;
  }

  bool open(json container) {
    if (open_.size() >= maxDepth)
      throw ContentError(file_, place(),
                         "nested deeper than " + std::to_string(maxDepth) + " levels");
    std::string at = place();
    open_.push_back({&insert(std::move(container)), std::move(at)});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  const std::string& file_;
  std::vector<Open> open_;
  std::string key_;
};

}  // namespace

json parseJson(const std::string& text, const std::string& file) {
  DocumentBuilder builder(file);
  json::sax_parse(text, &builder);
  return std::move(builder.document);
}

json readJson(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file, "", "the file cannot be opened (missing resource or scene?)");
  std::stringstream text;
  text << in.rdbuf();
  return parseJson(text.str(), file);
}

}  // namespace lh::content
