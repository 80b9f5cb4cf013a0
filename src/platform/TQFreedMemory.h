#pragma once
// Memory freed in bulk (a large list replaced by a new one) stays with the allocator, counted in
// the process's resident size, until it is handed back. giveBackSoon() asks for that on a
// thread of its own, at most once at a time; a no-op where the allocator has no such call.
namespace TQFreedMemory {

void giveBackSoon();

} // namespace TQFreedMemory
