// The one data component that the game and the progress context share.
#pragma once

namespace qx {

// The entity's creation index. The two contexts count separately; 0 is valid and -1 means none.
struct IdComponent {
  int value = 0;
};

}  // namespace qx
