/*
 * Writes the values of keyed tracks into the nodes they animate and takes them out again.
 * Track::Apply evaluates each kind of key that it has and hands pose, colour and activity to the
 * Puppet, which notes the rest state before it writes. Track::Release then goes back to what was
 * noted, while sprites and progress are set on their components directly and stay. Tracks on one
 * node may share a Puppet, and so its rest state.
 */
#include "engine/anim/clip.h"

#include "engine/scene/behaviour.h"

namespace qx {

// The components are looked up once and kept as plain pointers, so Apply and Release ask whether
// the node still exists before they use them.
Puppet::Puppet(Node& node)
    : _node(&node),
      _tintable(node.Get<Tintable>()),
      _spriteHolder(node.Get<SpriteHolder>()),
      _progressive(node.Get<Progressive>()) {}

// With a rest x of 5, an offset of 2 writes 7; the next call finds 7 as written, keeps 5 and
// writes 8 for an offset of 3. Had something else moved the node to 20, that would be the new
// rest, giving 23.
void Puppet::Move(Vec3 offset) {
  _node->SetLocalPosition(_position.Rest(_node->localPosition()) + offset);
  _position.written = _node->localPosition();
}

void Puppet::Turn(float degrees) {
  _node->SetLocalRotation(_rotation.Rest(_node->localRotation()) * Quat::AboutZ(degrees));
  _rotation.written = _node->localRotation();
}

void Puppet::Scale(Vec2 factor) {
  _node->SetLocalScale(_scale.Rest(_node->localScale()) * Vec3::From(factor, 1));
  _scale.written = _node->localScale();
}

void Puppet::SetColor(Color color) {
  _restColor = _restColor.value_or(_tintable->color());
  _tintable->SetColor(color);
}

void Puppet::SetAlpha(float alpha) {
  _restAlpha = _restAlpha.value_or(_tintable->color().a);
  _tintable->SetAlpha(alpha);
}

void Puppet::SetActive(bool active) {
  _restActive = _restActive.value_or(_node->activeSelf());
  _node->SetActive(active);
}

void Track::BindFields(FieldBinder& fields) {
  OptionalHandle<Node> node;
  QX_BIND(fields, node, position, angle, scale, color, alpha, progress, active, sprite);
  puppet = std::make_shared<Puppet>(node ? *node : fields.node());
  const auto require = [&](bool unused, const void* target, std::string_view what) {
    Check(unused || target, "{}: {} has no {}", fields.source(), puppet->node()->name(), what);
  };
  require(color.empty() && alpha.empty(), puppet->tintable(), "colour");
  require(sprite.empty(), puppet->spriteHolder(), "sprite");
  require(progress.empty(), puppet->progressive(), "progress");
  // Time passes only while the animator is active, so a clip that switched its node off could not
  // switch it on again.
  Check(active.empty() || puppet->node() != &fields.node(),
        "{}: a clip cannot switch its animator's own node", fields.source());
}

float Track::duration() const {
  return std::max({position.duration(), angle.duration(), scale.duration(), color.duration(),
                   alpha.duration(), progress.duration(), active.duration(), sprite.duration()});
}

void Track::Apply(float time) const {
  if (!puppet->node()) {
    return;
  }
  if (!position.empty()) {
    puppet->Move(position.Evaluate(time));
  }
  if (!angle.empty()) {
    puppet->Turn(angle.Evaluate(time));
  }
  if (!scale.empty()) {
    puppet->Scale(scale.Evaluate(time));
  }
  // Colour goes before alpha, as it carries an alpha of its own that would overwrite the keyed
  // one.
  if (!color.empty()) {
    puppet->SetColor(color.Evaluate(time));
  }
  if (!alpha.empty()) {
    puppet->SetAlpha(alpha.Evaluate(time));
  }
  if (!progress.empty()) {
    puppet->progressive()->SetProgress(progress.Evaluate(time));
  }
  if (!sprite.empty()) {
    puppet->spriteHolder()->SetSprite(sprite.Held(time));
  }
  if (!active.empty()) {
    puppet->SetActive(active.Held(time));
  }
}

void Track::Release() const {
  if (!puppet->node()) {
    return;
  }
  if (!position.empty()) {
    puppet->Move({});
  }
  if (!angle.empty()) {
    puppet->Turn(0);
  }
  if (!scale.empty()) {
    puppet->Scale({1, 1});
  }
  // Alpha goes first here: with both keyed, its rest value may have been noted after SetColor had
  // run. The rest colour then brings back the true alpha.
  if (!alpha.empty() && puppet->_restAlpha) {
    puppet->tintable()->SetAlpha(*std::exchange(puppet->_restAlpha, std::nullopt));
  }
  if (!color.empty() && puppet->_restColor) {
    puppet->tintable()->SetColor(*std::exchange(puppet->_restColor, std::nullopt));
  }
  if (!active.empty() && puppet->_restActive) {
    puppet->node()->SetActive(*std::exchange(puppet->_restActive, std::nullopt));
  }
}

void Clip::BindFields(FieldBinder& fields) {
  QX_BIND(fields, name, loop, hold, next, speedBy, events, tracks);
  duration = events.duration();
  for (const Track& track : tracks) {
    duration = std::max(duration, track.duration());
  }
  // Bound after the keys have been measured, so that a given duration replaces the computed one.
  QX_BIND(fields, duration);
}

}  // namespace qx
