/*
 * Takes a blurred picture of the screen and shows it in an image until that image's node is
 * disabled.
 */
#include "ui/framework/blur.h"

#include "engine/app/app.h"
#include "engine/scene/stage.h"
#include "engine/ui/image.h"

namespace qx {

QX_BEHAVIOUR(BlurController);
QX_FIELDS(BlurController, Behaviour, _resolution);

Sprite BlurController::GenBlurTexture(Color tint) const {
  return stage().Get<App>().BlurredScreen(_resolution, tint);
}

QX_BEHAVIOUR(BlurBackground, Image);
QX_FIELDS(BlurBackground, Behaviour, _color);

void BlurBackground::Init() {
  Image& image = node().Require<Image>();
  // The tint goes on the image, while the picture itself is taken with plain white.
  image.SetColor(_color);
  image.SetSprite(BlurController::Instance().GenBlurTexture(Color::White()));
}

void BlurBackground::OnDisable() {
  // Lets go of the picture; the next showing needs Init again.
  node().Require<Image>().SetSprite(Sprite());
}

}  // namespace qx
