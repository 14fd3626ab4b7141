// Huge pages under the heap. A battle's scene is thousands of small objects (nodes, behaviours,
// their strings and lists) spread over tens of megabytes, and a frame visits most of them; on pages
// of 4 KiB a good part of the frame goes to finding the pages. Where the system gives huge pages to
// memory that asks for them, the heap asks: it grows in large steps, and each step is marked before
// much of it is written to.
#pragma once

namespace qx {

class HeapPages {
 public:
  // Once for the process, before its objects are made; later calls do nothing. False where the
  // system gives huge pages to every memory or to none, or the heap is not the C library's own.
  static bool Begin();
  // Marks what the heap has grown by since the last call. Cheap enough for every frame.
  static void Follow();
};

}  // namespace qx
