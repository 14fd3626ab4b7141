// Draws a clan's emblem from its three layers, wherever a clan is shown: the block `ClanEmblem`.
#pragma once

#include "data/battle/library_data.h"
#include "engine/ui/widget.h"

namespace qx {

class Image;
struct ClanEmblem;
struct Contexts;

class ClanEmblemView : public Widget {
 public:
  void BindFields(FieldBinder& fields) override;

  // Back, middle and front, each over the one before. A layer of `kNoEmblemLayer` is hidden.
  void Init(Contexts& contexts, const ClanEmblem& emblem);
  void SetImage(int id, Image& image, EmblemType type);

  Handle<Image> front;
  Handle<Image> middle;
  Handle<Image> back;

 private:
  Contexts* _contexts = nullptr;
};

}  // namespace qx
