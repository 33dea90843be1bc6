#pragma once
// One description per component type: its name and its fields (type, default, whether the field
// names an object or component). The same description serves loading from content files, copying
// with reference remapping, and scene listings.
//
//   registry.add<Light>("Light").field("range", &Light::range).field("target", &Light::target);
//
// Registration is explicit (each module has a register function the app calls) because static
// registrars in static libraries are dropped by the linker.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace lh {

struct FieldInfo {
  std::string name;
  std::string
      type;  // "float", "int", "bool", "string", "vec3", "object", "component", "object[]", ...
  nlohmann::json defaultValue;
  bool isReference = false;

  // Copies the field from one component of the type to another (instantiation).
  std::function<void(Component& to, const Component& from)> copy;

  // Value fields. write throws (nlohmann::json::exception or std::invalid_argument) on a mismatch.
  std::function<nlohmann::json(const Component&)> read;
  std::function<void(Component&, const nlohmann::json&)> write;

  // Reference fields: a single reference takes one target, a list takes all of them. A target
  // object is turned into the component the field wants (nullptr when it has none).
  std::function<void(Component&, const std::vector<GameObject*>&)> assign;
  std::function<std::vector<Object*>(const Component&)> targets;
  // Points the references at the copies of their targets where `mapped` knows one.
  std::function<void(Component&, const std::function<Object*(Object*)>&)> remap;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  // A fresh component with the registered fields of `original`; state that is not a registered
  // field starts from its default, as it would after loading.
  std::unique_ptr<Component> copy(const Component& original) const;

  const FieldInfo* field(std::string_view fieldName) const;
};

namespace detail {

template <class F>
struct FieldTraits {
  static std::string label() {
    if constexpr (std::is_same_v<F, bool>)
      return "bool";
    else if constexpr (std::is_integral_v<F>)
      return "int";
    else if constexpr (std::is_floating_point_v<F>)
      return "float";
    else if constexpr (std::is_same_v<F, std::string>)
      return "string";
    else if constexpr (std::is_same_v<F, glm::vec2>)
      return "vec2";
    else if constexpr (std::is_same_v<F, glm::vec3>)
      return "vec3";
    else if constexpr (std::is_same_v<F, glm::vec4>)
      return "vec4";
    else if constexpr (std::is_same_v<F, glm::quat>)
      return "rotation";
    else if constexpr (std::is_enum_v<F>)
      return "enum";
    else
      return "value";
  }
};

template <class T>
Object* targetOf(const Ref<T>& ref) {
  return ref.get();
}

template <class T>
void assignTarget(Ref<T>& ref, GameObject* target) {
  if constexpr (std::is_same_v<T, GameObject>) {
    ref = target;
  } else {
    ref = target ? target->getComponent<T>() : nullptr;
  }
}

template <class T>
void remapRef(Ref<T>& ref, const std::function<Object*(Object*)>& mapped) {
  if (Object* target = ref.get()) {
    Object* copy = mapped(target);
    if (copy != target) ref = static_cast<T*>(copy);
  }
}

template <class T>
constexpr const char* refLabel() {
  return std::is_same_v<T, GameObject> ? "object" : "component";
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class F, class Owner>
  TypeBuilder& field(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the registered type");
    if constexpr (!IsRef<F>::value && !IsRefList<F>::value) {
      return valueField<F>(
          std::move(name), [member](auto& c) -> auto& { return c.*member; });
    } else {
      return referenceField(std::move(name), member);
    }
  }

  // A value field of a settings struct the component holds (`group`), loaded and copied under
  // its own name as if it were the component's:
  //   .field("idleRPM", &VehicleController::powertrain, &PowertrainDesign::idleRPM)
  template <class F, class S, class Owner>
  TypeBuilder& field(std::string name, S Owner::*group, F S::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the group must belong to the registered type");
    static_assert(!IsRef<F>::value && !IsRefList<F>::value,
                  "reference fields belong to the component itself");
    return valueField<F>(
        std::move(name), [ group, member ](auto& c) -> auto& { return (c.*group).*member; });
  }

  // A value field of a struct inside such a settings struct (a tyre curve of a wheel's design):
  //   .field("forwardFriction", &VehicleWheel::design, &WheelDesign::longitudinal,
  //          &TyreCurve::peakFriction)
  template <class F, class Inner, class S, class Owner>
  TypeBuilder& field(std::string name, S Owner::*group, Inner S::*inner, F Inner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the group must belong to the registered type");
    static_assert(!IsRef<F>::value && !IsRefList<F>::value,
                  "reference fields belong to the component itself");
    return valueField<F>(
        std::move(name),
        [ group, inner, member ](auto& c) -> auto& { return ((c.*group).*inner).*member; });
  }

 private:
  template <class F, class Owner>
  TypeBuilder& referenceField(std::string name, F Owner::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.copy = [member](Component& to, const Component& from) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    if constexpr (IsRef<F>::value) {
      using Target = typename IsRef<F>::Target;
      info.type = detail::refLabel<Target>();
      info.isReference = true;
      info.assign = [member](Component& c, const std::vector<GameObject*>& targets) {
        detail::assignTarget(static_cast<T&>(c).*member,
                             targets.empty() ? nullptr : targets.front());
      };
      info.targets = [member](const Component& c) {
        return std::vector<Object*>{detail::targetOf(static_cast<const T&>(c).*member)};
      };
      info.remap = [member](Component& c, const std::function<Object*(Object*)>& mapped) {
        detail::remapRef(static_cast<T&>(c).*member, mapped);
      };
    } else if constexpr (IsRefList<F>::value) {
      using Target = typename IsRef<typename F::value_type>::Target;
      info.type = std::string(detail::refLabel<Target>()) + "[]";
      info.isReference = true;
      info.assign = [member](Component& c, const std::vector<GameObject*>& targets) {
        auto& list = static_cast<T&>(c).*member;
        list.assign(targets.size(), {});
        for (std::size_t i = 0; i < targets.size(); ++i) detail::assignTarget(list[i], targets[i]);
      };
      info.targets = [member](const Component& c) {
        std::vector<Object*> found;
        for (const auto& ref : static_cast<const T&>(c).*member)
          found.push_back(detail::targetOf(ref));
        return found;
      };
      info.remap = [member](Component& c, const std::function<Object*(Object*)>& mapped) {
        for (auto& ref : static_cast<T&>(c).*member) detail::remapRef(ref, mapped);
      };
    }
    type_.fields.push_back(std::move(info));
    return *this;
  }

  // `access` gives the field of a component, const or not.
  template <class F, class Access>
  TypeBuilder& valueField(std::string name, Access access) {
    FieldInfo info;
    info.name = std::move(name);
    info.copy = [access](Component& to, const Component& from) {
      access(static_cast<T&>(to)) = access(static_cast<const T&>(from));
    };
    info.type = valueLabel<F>();
    if constexpr (std::is_default_constructible_v<T>) {
      const T fresh{};
      info.defaultValue = nlohmann::json(access(fresh));
    }
    info.read = [access](const Component& c) {
      return nlohmann::json(access(static_cast<const T&>(c)));
    };
    info.write = [access](Component& c, const nlohmann::json& value) {
      access(static_cast<T&>(c)) = value.get<F>();
    };
    type_.fields.push_back(std::move(info));
    return *this;
  }

  template <class F>
  struct IsRefList : std::false_type {};
  template <class R>
  struct IsRefList<std::vector<Ref<R>>> : std::true_type {};

  template <class F>
  static std::string valueLabel() {
    if constexpr (requires { typename F::value_type; } && !std::is_same_v<F, std::string>) {
      return detail::FieldTraits<typename F::value_type>::label() + "[]";
    } else {
      return detail::FieldTraits<F>::label();
    }
  }

  ComponentType& type_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  // Registers a component type under its name; registering the same type under the same name
  // again starts its fields afresh. Throws std::invalid_argument when the name is taken by
  // another type or the type already has another name: content naming either would silently
  // load the wrong class.
  template <class T>
  TypeBuilder<T> add(std::string name) {
    ComponentType& type = slot(name, typeid(T));
    type.create = [] { return std::unique_ptr<Component>(new T()); };
    type.fields.clear();
    return TypeBuilder<T>(type);
  }

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(const Component& component) const;
  std::vector<const ComponentType*> types() const;

 private:
  ComponentType& slot(const std::string& name, std::type_index type);
  std::vector<std::unique_ptr<ComponentType>> types_;
};

// Adds a component by its registered type name with field values, when that type is known (a
// part of the game built on top of the caller's); does nothing otherwise. Returns the component
// added, or null.
Component* addRegisteredComponent(GameObject& object, const std::string& type,
                                  const nlohmann::json& fields = nlohmann::json::object());

}  // namespace lh
