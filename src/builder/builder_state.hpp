// The state inside a clsOrbelin's storage: the accessors the builder's
// members use, and StateAccess, through which the tests and fuzzers read and
// change it.
#ifndef ORBELIN_BUILDER_BUILDER_STATE_HPP_
#define ORBELIN_BUILDER_BUILDER_STATE_HPP_

#include <new>

#include "orbelin/builder.hpp"
#include "render/state.hpp"

namespace orbelin {

inline internal::BuilderState& clsOrbelin::state() {
  if (statement_kept_) [[unlikely]]
    DropKeptStatement();
  return *std::launder(reinterpret_cast<internal::BuilderState*>(state_));
}

inline const internal::BuilderState& clsOrbelin::state() const noexcept {
  return *std::launder(reinterpret_cast<const internal::BuilderState*>(state_));
}

namespace internal {

// The whole state of an instance.
struct StateAccess {
  static BuilderState& Of(clsOrbelin& b) { return b.state(); }
  static const BuilderState& Of(const clsOrbelin& b) { return b.state(); }
};

}  // namespace internal
}  // namespace orbelin

#endif  // ORBELIN_BUILDER_BUILDER_STATE_HPP_
