#pragma once
// Base of everything a Ref<T> can point at (game objects and components).
// Each object owns an anchor that Refs share; destroying the object clears the anchor, so a Ref
// reads empty from that moment on while the memory itself is freed at the end of the frame.
#include <memory>

namespace lh {

class Component;
void destroy(Component&);

class Object {
 public:
  Object() : anchor_(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *anchor_ = nullptr; }

  // True once destroy() has been called on this object (or an owner of it).
  bool isDestroyed() const { return *anchor_ == nullptr; }

 protected:
  void clearAnchor() { *anchor_ = nullptr; }

 private:
  template <class T>
  friend class Ref;
  friend class GameObject;
  friend void destroy(class Component&);
  std::shared_ptr<Object*> anchor_;
};

}  // namespace lh
