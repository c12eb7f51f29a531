// The spare buffers each thread keeps: when a list of a builder gives back a
// large buffer (32 KiB or more), the thread keeps it for the next list that
// grows that large, up to a limit (16 MiB by default), so that a program
// making one large statement after another does not fault fresh pages in
// for each. Each thread's spares are its own: the functions here act on the
// calling thread's only and may be called from any thread at any time.
// Windows builds keep no spares; there they do nothing.
#ifndef ORBELIN_SPARE_BUFFERS_HPP_
#define ORBELIN_SPARE_BUFFERS_HPP_

#include <cstddef>

#include "orbelin/export.hpp"

namespace orbelin {

// Hands the calling thread's spare buffers back to the allocator.
ORBELIN_EXPORT void ReleaseSpareBuffers() noexcept;

// Sets how many bytes of spare buffers the calling thread keeps at most;
// 0 turns keeping off. Spares beyond the new limit are released at once.
ORBELIN_EXPORT void SetSpareBufferLimit(std::size_t bytes) noexcept;
// The calling thread's limit.
ORBELIN_EXPORT std::size_t SpareBufferLimit() noexcept;

}  // namespace orbelin

#endif  // ORBELIN_SPARE_BUFFERS_HPP_
