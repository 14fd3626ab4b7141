#include "engine/app/heap_pages.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qx {
namespace {

// Whether the memory map puts the address in a mapping marked for huge pages ("hg").
bool MarkedForHugePages(const void* address) {
  const auto place = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    unsigned long start = 0;
    unsigned long end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {
      inside = place >= start && place < end;
    } else if (inside && line.starts_with("VmFlags:")) {
      std::istringstream flags(line.substr(8));
      for (std::string flag; flags >> flag;) {
        if (flag == "hg") {
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

// Small blocks, as a scene's objects are, in all of the heap that they grow it by.
TEST(HeapPagesTest, WhatTheHeapGrowsIntoIsMarkedForHugePages) {
  if (!HeapPages::Begin()) {
    GTEST_SKIP() << "this system gives huge pages unasked or not at all, or the heap is not the C "
                    "library's own";
  }
  EXPECT_TRUE(HeapPages::Begin()) << "a second call gives the first one's answer";

  // Past the step that the start grew it by, so that it grows again, more than once. The first
  // quarter may still come from what was freed before the start.
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < (96 << 20) / 256; ++i) {
    blocks.push_back(std::make_unique<char[]>(256));
    if (i % 4096 == 0) {
      HeapPages::Follow();
    }
  }
  HeapPages::Follow();
  for (std::size_t i = blocks.size() / 4; i < blocks.size(); i += blocks.size() / 16) {
    EXPECT_TRUE(MarkedForHugePages(blocks[i].get())) << "block " << i;
  }
  EXPECT_TRUE(MarkedForHugePages(blocks.back().get()));
}

}  // namespace
}  // namespace qx
