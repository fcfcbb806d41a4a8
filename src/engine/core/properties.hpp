#pragma once
// A component's properties: the values a template sets on it, declared once in the class as a list of
// (template key, member) pairs that everything else is generated from:
//
//   class Image : public ComponentT<Image, Graphic> {
//    public:
//     static constexpr auto Properties() {
//       return std::tuple_cat(Graphic::Properties(), std::tuple{
//           engine::Property("sprite", &Image::spritePath_),
//           engine::Property("imageType", &Image::type_, kImageTypes),       // by name: Named<ImageType>
//           engine::Property("fillOrigin", &Image::fillOrigin_, ReadOrigin)});  // read by hand
//     }
//
// - Loading: each key is read by its exact name into its member, by the member's type (numbers, texts,
//   flags, colours, [x, y], lists, optional values, records), by a table of names, or by the reader the
//   entry gives (called only when the key is there). A key the list does not have is reported by the
//   template loader as unknown. After the keys, the component's OnLoaded checks what needs checking
//   (ranges, sizes of lists).
// - Cloning (a subtree instantiated): the copy is a new component that takes the enabled flag and the
//   current value of every listed property, and nothing else: runtime state, caches and resolved
//   references start as in a fresh component (a reference "set in the scene" is found again by its path
//   in Awake). A class that must hand more to its copies says so in OnCloned.
// - Comparing: the listed properties of two components of one class, by value (tests check clones).
//
// A derived class lists its base's properties first (std::tuple_cat of Base::Properties()).
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/property_reader.hpp"

namespace engine {

// How a property's value is read: by the member's type, by a table of names, or by a reader of its own.
enum class PropertyKind { ByType, ByName, ByReader };

template <class T, class M, PropertyKind K = PropertyKind::ByType>
struct PropertyEntry {
  using Owner = T;
  using Value = M;
  using Reader = void (*)(T& self, const PropertyReader& in, std::string_view key);
  static constexpr PropertyKind kind = K;

  std::string_view name;
  M T::*member;
  Reader read = nullptr;            // ByReader
  std::span<const Named<M>> names;  // ByName
};

template <class T, class M>
constexpr auto Property(std::string_view name, M T::*member) {
  return PropertyEntry<T, M>{name, member, nullptr, {}};
}

template <class T, class M>
constexpr auto Property(std::string_view name, M T::*member,
                        std::type_identity_t<std::span<const Named<M>>> names) {
  return PropertyEntry<T, M, PropertyKind::ByName>{name, member, nullptr, names};
}

template <class T, class M>
constexpr auto Property(std::string_view name, M T::*member, typename PropertyEntry<T, M>::Reader read) {
  return PropertyEntry<T, M, PropertyKind::ByReader>{name, member, read, {}};
}

// How two values of a property are compared; specialised where == says too much (a node reference
// compares by its path: the copy points at its own subtree).
template <class M>
struct PropertyValue {
  static bool Same(const M& a, const M& b) { return a == b; }
};

namespace property_detail {

template <class Self, class Entry>
void Read(Self& self, const Entry& p, const PropertyReader& in) {
  using Owner = typename Entry::Owner;
  using M = typename Entry::Value;
  if (!in.Has(p.name)) return;
  Owner& owner = self;
  M& value = owner.*(p.member);
  if constexpr (Entry::kind == PropertyKind::ByReader) {
    p.read(owner, in, p.name);
  } else if constexpr (Entry::kind == PropertyKind::ByName) {
    in.ReadNamed(p.name, value, p.names);
  } else if constexpr (requires { in.Read(p.name, value); }) {
    in.Read(p.name, value);
  } else if constexpr (requires { ReadProperty(in, p.name, value); }) {
    ReadProperty(in, p.name, value);  // a type that says how it is read (found beside the type)
  } else {
    in.ReadJson(p.name, value);
  }
}

}  // namespace property_detail

template <class Self>
void LoadProperties(Self& self, const PropertyReader& in) {
  std::apply([&](const auto&... p) { (property_detail::Read(self, p, in), ...); }, Self::Properties());
}

template <class Self>
void CopyProperties(const Self& from, Self& to) {
  std::apply(
      [&](const auto&... p) {
        ((static_cast<typename std::remove_cvref_t<decltype(p)>::Owner&>(to).*(p.member) =
              static_cast<const typename std::remove_cvref_t<decltype(p)>::Owner&>(from).*(p.member)),
         ...);
      },
      Self::Properties());
}

// The keys of the properties whose values differ between two components of one class.
template <class Self>
std::vector<std::string_view> DifferingProperties(const Self& a, const Self& b) {
  std::vector<std::string_view> differ;
  std::apply(
      [&](const auto&... p) {
        (
            [&] {
              using Entry = std::remove_cvref_t<decltype(p)>;
              using Owner = typename Entry::Owner;
              if (!PropertyValue<typename Entry::Value>::Same(static_cast<const Owner&>(a).*(p.member),
                                                              static_cast<const Owner&>(b).*(p.member)))
                differ.push_back(p.name);
            }(),
            ...);
      },
      Self::Properties());
  return differ;
}

template <class Self>
std::vector<std::string_view> PropertyNames() {
  return std::apply([](const auto&... p) { return std::vector<std::string_view>{p.name...}; },
                    Self::Properties());
}

}  // namespace engine
