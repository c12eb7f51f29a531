// Binds the dispatch handlers of an interface to its member-table rows when
// the code compiles: handler k serves row k of the interface's own members,
// and its name and kind must be those of the row. A misspelt, missing or
// misplaced handler is a compile error that names the row, so it can never
// become a "not supported" (438) at run time. The index by dispatch id is
// built at compile time too.
//
// A derived interface binds its own rows the same way; its dispatch looks up
// its own bound rows first and the base's after them.
#ifndef ORBELIN_AUTOMATION_MEMBER_BINDING_HPP_
#define ORBELIN_AUTOMATION_MEMBER_BINDING_HPP_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "automation/arguments.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/type_library.hpp"

namespace orbelin::automation {

// One handler: what the member does with the converted arguments.
template <typename Target>
struct Handler {
  std::u16string_view name;
  MemberKind kind;
  Value (*call)(Target&, Arguments&);
};

// A member-table row with its handler and argument counts.
template <typename Target>
struct BoundMember {
  const MemberInfo* member;
  Arity arity;
  Value (*call)(Target&, Arguments&);
};

constexpr std::uint16_t FlagOf(MemberKind kind) noexcept {
  switch (kind) {
    case MemberKind::kMethod:
      return kInvokeMethod;
    case MemberKind::kPropertyGet:
      return kInvokePropertyGet;
    case MemberKind::kPropertyPut:
      return kInvokePropertyPut;
  }
  return 0;
}

// A name as a template argument, so that the compiler's message spells out
// the row and the handler that do not match.
// (Narrow characters: the compiler writes those as text, wide ones as codes.)
template <std::size_t N>
struct NameText {
  char text[N + 1] = {};
  consteval NameText(std::u16string_view name) {
    for (std::size_t i = 0; i < N; ++i) text[i] = static_cast<char>(name[i]);
  }
};
template <NameText kRowName, NameText kHandlerName>
inline constexpr bool kHandlerNamedAsItsRow = false;
template <NameText kName>
inline constexpr bool kHandlerNamedAsItsRow<kName, kName> = true;

// The handler of a row; a row past the last handler has none.
template <const auto& kHandlers, std::size_t kRow>
consteval std::u16string_view HandlerName() {
  if constexpr (kRow < std::size(kHandlers)) {
    return kHandlers[kRow].name;
  } else {
    return u"(no handler)";
  }
}

template <typename Target, const InterfaceInfo& kInterface, const auto& kHandlers, std::size_t kRow>
consteval BoundMember<Target> BindRow() {
  constexpr const MemberInfo& row = kInterface.members[kRow];
  constexpr std::u16string_view handler_name = HandlerName<kHandlers, kRow>();
  static_assert(kHandlerNamedAsItsRow<NameText<row.name.size()>(row.name),
                                      NameText<handler_name.size()>(handler_name)>,
                "the dispatch handler in this row's place is not named as the row: "
                "one handler per member-table row, in slot order");
  if constexpr (kRow < std::size(kHandlers)) {
    static_assert(kHandlers[kRow].kind == row.kind,
                  "the dispatch handler in this row's place is not of the row's kind");
    static_assert(row.params.size() <= kMaxParams, "more parameters than Arguments holds");
    return {&row, ArityOf(row), kHandlers[kRow].call};
  } else {
    return {&row, ArityOf(row), nullptr};
  }
}

// The bound rows of an interface, sorted by dispatch id (a property's read
// and write stay in slot order), with a collision-free hash of the ids found
// when the code compiles: each call finds its rows with one remainder and
// one comparison.
template <typename Target, std::size_t kRows>
struct DispatchIndex {
  static constexpr std::size_t kMaxBuckets = 256;
  std::array<BoundMember<Target>, kRows> bound{};
  std::uint32_t modulus = 0;
  // 1 + the index of the first bound row of the ids in each bucket; 0: none.
  std::array<std::uint16_t, kMaxBuckets> first{};

  static constexpr std::uint32_t Bucket(DispId id, std::uint32_t modulus) noexcept {
    return static_cast<std::uint32_t>(id) % modulus;
  }
};

template <typename Target, std::size_t kRows>
consteval DispatchIndex<Target, kRows> IndexRows(std::array<BoundMember<Target>, kRows> bound) {
  using Index = DispatchIndex<Target, kRows>;
  std::sort(bound.begin(), bound.end(), [](const auto& a, const auto& b) {
    return a.member->dispid != b.member->dispid ? a.member->dispid < b.member->dispid
                                                : a.member->slot < b.member->slot;
  });
  Index index;
  index.bound = bound;
  for (std::uint32_t modulus = 1; modulus <= Index::kMaxBuckets; ++modulus) {
    index.first = {};
    bool collides = false;
    for (std::size_t i = 0; i < kRows && !collides; ++i) {
      if (i > 0 && bound[i].member->dispid == bound[i - 1].member->dispid) continue;
      auto& slot = index.first[Index::Bucket(bound[i].member->dispid, modulus)];
      collides = slot != 0;
      slot = static_cast<std::uint16_t>(i + 1);
    }
    if (!collides) {
      index.modulus = modulus;
      return index;
    }
  }
  throw "no collision-free hash of the dispatch ids within kMaxBuckets";
}

// Every own row of kInterface with its handler, indexed by dispatch id.
template <typename Target, const InterfaceInfo& kInterface, const auto& kHandlers>
consteval auto BindInterface() {
  constexpr std::size_t kRows = kInterface.members.size();
  static_assert(std::size(kHandlers) <= kRows,
                "more dispatch handlers than member-table rows: one handler per row");
  return IndexRows<Target, kRows>([]<std::size_t... kRow>(std::index_sequence<kRow...>) {
    return std::array<BoundMember<Target>, kRows>{
        BindRow<Target, kInterface, kHandlers, kRow>()...};
  }(std::make_index_sequence<kRows>{}));
}

// Whether any bound row has this id.
template <const auto& kIndex>
bool HasId(DispId id) noexcept {
  constexpr std::uint32_t kModulus = kIndex.modulus;
  const std::uint16_t first = kIndex.first[kIndex.Bucket(id, kModulus)];
  return first != 0 && kIndex.bound[first - 1].member->dispid == id;
}

// The bound member with this id whose kind is among flags; nullptr when no
// row has the id.
template <const auto& kIndex>
const auto* Resolve(DispId id, std::uint16_t flags) {
  constexpr std::uint32_t kModulus = kIndex.modulus;
  const std::uint16_t first = kIndex.first[kIndex.Bucket(id, kModulus)];
  if (first == 0 || kIndex.bound[first - 1].member->dispid != id) {
    return static_cast<decltype(&kIndex.bound[0])>(nullptr);
  }
  bool readable = false;
  for (std::size_t i = first - 1; i < kIndex.bound.size() && kIndex.bound[i].member->dispid == id;
       ++i) {
    const auto& b = kIndex.bound[i];
    if ((flags & FlagOf(b.member->kind)) != 0) return &b;
    if (b.member->kind == MemberKind::kPropertyGet) readable = true;
  }
  // A property that can only be read rejects a write as an invalid
  // assignment, as automation clients report it.
  if (readable && (flags & kInvokePropertyPut) != 0) ThrowWrongArguments();
  ThrowNotSupported();
}

}  // namespace orbelin::automation

#endif  // ORBELIN_AUTOMATION_MEMBER_BINDING_HPP_
