/*
 * Passes SDL's size, seek, read, write and close calls on to a stream, found through a
 * heap-allocated StreamPtr that StreamToRWops stores in the RWops' user data. The callbacks keep
 * no position of their own, so they share the stream's with its other users.
 */
#include "platform/stream_rwops.h"

namespace {

StreamPtr* Held(SDL_RWops* ops) {
  return static_cast<StreamPtr*>(ops->hidden.unknown.data1);
}

Sint64 SizeOf(SDL_RWops* ops) {
  return StreamSize(*Held(ops));
}

Sint64 SeekIn(SDL_RWops* ops, Sint64 offset, int whence) {
  const StreamPtr& s = *Held(ops);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR)
    base = StreamPos(s);
  else if (whence == RW_SEEK_END)
    base = StreamSize(s);
  if (!StreamSetPos(s, base + offset)) return -1;
  return StreamPos(s);
}

size_t ReadFrom(SDL_RWops* ops, void* dst, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  const StreamPtr& s = *Held(ops);
  const int64_t got = StreamReadBytes(s, dst, static_cast<int64_t>(size * count));
  // Loaders read past the end on purpose; that is not a fault of the stream.
  s->failed = false;
  // SDL counts whole items: 10 bytes got with size 4 are reported as 2.
  return static_cast<size_t>(got) / size;
}

size_t WriteTo(SDL_RWops* ops, const void* src, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  const int64_t put = StreamWriteBytes(*Held(ops), src, static_cast<int64_t>(size * count));
  return static_cast<size_t>(put) / size;
}

int CloseOps(SDL_RWops* ops) {
  // The StreamPtr is deleted first, because its address is held in ops, which SDL_FreeRW releases.
  delete Held(ops);
  SDL_FreeRW(ops);
  return 0;
}

}  // namespace

SDL_RWops* StreamToRWops(const StreamPtr& stream) {
  if (!stream) return nullptr;
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) return nullptr;
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->size = SizeOf;
  ops->seek = SeekIn;
  ops->read = ReadFrom;
  ops->write = WriteTo;
  ops->close = CloseOps;
  ops->hidden.unknown.data1 = new StreamPtr(stream);
  return ops;
}
