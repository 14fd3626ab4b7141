/*
 * Plays keyframed clips on independent layers. Calls such as `Play` and `SetBool` choose a layer's
 * clip, `OnUpdate` advances the layers that have not ended, and `FinishRound` picks what follows.
 * Each change of clip passes through `Start`, whose counter tells `Advance` that a listener has
 * switched clips under it. Layers and `_resting` point into `_clips`, so that list must not change
 * after binding.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/scene/stage.h"

namespace qx {

QX_BEHAVIOUR(Animator);

void Animator::BindFields(FieldBinder& fields) {
  QX_BIND(fields, _clips, _skins, _play, _realTime, speed);
  const auto require = [&](const std::string& name) {
    Check(name.empty() || Has(name), "{}: there is no clip '{}'", fields.source(), name);
  };
  require(_play);
  for (const Clip& clip : _clips) {
    require(clip.next);
  }
  _resting = Find(_play);
  SharePuppets();
}

void Animator::SkinSlot::BindFields(FieldBinder& fields) {
  Handle<Node> node;
  QX_BIND(fields, node, sprite);
  puppet = std::make_shared<Puppet>(*node);
  // `SetSkin` relies on the star: without one, its `replace` would throw.
  Check(puppet->spriteHolder() && sprite.find('*') != std::string::npos,
        "{}: a skin needs a node with a sprite, and a name with a *", fields.source());
}

// Tracks on one node, even from different clips, end up with the first one's puppet and so share
// its state.
void Animator::SharePuppets() {
  std::vector<std::shared_ptr<Puppet>> puppets;
  for (Clip& clip : _clips) {
    for (Track& track : clip.tracks) {
      const auto same = std::find_if(puppets.begin(), puppets.end(), [&](const auto& puppet) {
        return puppet->node() == track.puppet->node();
      });
      track.puppet = same != puppets.end() ? *same : puppets.emplace_back(track.puppet);
    }
  }
}

void Animator::Play(std::string_view clip, std::optional<bool> loop, int layer) {
  // Resolved first, so that an unknown name fails before the queue is lost.
  const Entry entry = EntryOf(clip, loop);
  _layers.at(layer).queue.clear();
  Start(_layers.at(layer), entry);
}

void Animator::Queue(std::string_view clip, std::optional<bool> loop, int layer) {
  if (isPlaying(layer)) {
    _layers.at(layer).queue.push_back(EntryOf(clip, loop));
  } else {
    // An ended layer is no longer advanced, so a queued entry would never be taken.
    Play(clip, loop, layer);
  }
}

void Animator::Stop() {
  for (Layer& layer : _layers) {
    layer.queue.clear();
    Start(layer, {});
  }
}

std::string_view Animator::current(int layer) const {
  const Clip* clip = _layers.at(layer).entry.clip;
  return clip ? clip->name : std::string_view();
}

bool Animator::isPlaying(int layer) const {
  return !_layers.at(layer).ended;
}

void Animator::SetTrigger(std::string_view clip) {
  if (Has(clip)) {
    Play(clip);
  }
}

void Animator::SetBool(std::string_view clip, bool on) {
  const Clip* named = Find(clip);
  // Switching off a clip that is not the resting one changes nothing.
  if (!named || on == (_resting == named)) {
    return;
  }
  const Clip* before = std::exchange(_resting, on ? named : Find(_play));
  Layer& layer = _layers.front();
  const Clip* shown = layer.entry.clip;
  // A running one-shot or a held pose is left alone. With idle resting and attack running,
  // switching walk on lets attack finish, and `TakeFollower` then brings in walk.
  if (shown != _resting && (!shown || shown == before || (layer.ended && !shown->hold))) {
    Start(layer, {_resting, _resting && _resting->loop});
  }
}

void Animator::SetFloat(std::string_view name, float value) {
  std::erase_if(_floats, [&](const auto& entry) { return entry.first == name; });
  _floats.emplace_back(name, value);
}

void Animator::SetSkin(std::string_view skin) {
  for (const SkinSlot& slot : _skins) {
    std::string name = slot.sprite;
    // Only the first star is replaced: `hero_*` with `red` gives `hero_red`.
    name.replace(name.find('*'), 1, skin);
    if (slot.puppet->node()) {
      slot.puppet->spriteHolder()->SetSprite(stage().Get<SpriteLibrary>().Get(name));
    }
  }
}

void Animator::OnEnable() {
  // A layer that still has its clip was only paused and continues from its time.
  if (!_layers.front().entry.clip && _resting) {
    Play(_resting->name);
  }
}

// One with a clip of its own starts afresh, as a pooled view must. Any other only pauses.
void Animator::OnDisable() {
  if (!_play.empty()) {
    Stop();
    // Drops what `SetBool` chose, so that the next enabling starts `_play` again.
    _resting = Find(_play);
  }
}

void Animator::OnUpdate() {
  const float seconds = speed * (_realTime ? stage().realDeltaTime() : stage().deltaTime());
  for (Layer& layer : _layers) {
    if (!layer.ended) {
      Advance(layer, seconds * SpeedOf(*layer.entry.clip));
    }
  }
}

const Clip* Animator::Find(std::string_view name) const {
  const auto found = std::find_if(_clips.begin(), _clips.end(),
                                  [&](const Clip& clip) { return clip.name == name; });
  return found == _clips.end() ? nullptr : &*found;
}

Animator::Entry Animator::EntryOf(std::string_view name, std::optional<bool> loop) const {
  const Clip* clip = Find(name);
  if (!clip) {
    Fail("{} has no clip '{}'", node().path(), name);
  }
  return {clip, loop.value_or(clip->loop)};
}

float Animator::SpeedOf(const Clip& clip) const {
  for (const auto& [name, value] : _floats) {
    if (name == clip.speedBy) {
      return value;
    }
  }
  return 1;
}

void Animator::Start(Layer& layer, Entry entry) {
  if (const Clip* old = layer.entry.clip) {
    // The old clip lets go before the new one applies, since both may use the same puppets.
    for (const Track& track : old->tracks) {
      track.Release();
    }
  }
  // The queue survives, which is why `Play` clears it itself. Without a clip the layer counts as
  // ended.
  layer = {entry, std::move(layer.queue), 0, 0, !entry.clip, layer.starts + 1};
  if (entry.clip) {
    for (const Track& track : entry.clip->tracks) {
      track.Apply(0);
    }
  }
}

void Animator::Advance(Layer& layer, float seconds) {
  const Clip& clip = *layer.entry.clip;
  const int starts = layer.starts;
  layer.time += std::max(seconds, 0.0f);
  for (const Track& track : clip.tracks) {
    // Clamped, so that a long frame still lands on the clip's last pose.
    track.Apply(std::min(layer.time, clip.duration));
  }
  const auto& events = clip.events.keys;
  // A long frame fires each event it passed, in order. If a listener starts another clip, the rest
  // are dropped, as `nextEvent` then belongs to the new one.
  while (layer.starts == starts && layer.nextEvent < events.size() &&
         events[layer.nextEvent].time <= layer.time) {
    onEvent.Emit(events[layer.nextEvent++].value);
  }
  if (layer.starts == starts && layer.time >= clip.duration) {
    FinishRound(layer);
  }
}

void Animator::FinishRound(Layer& layer) {
  const Clip& clip = *layer.entry.clip;
  if (const Entry follower = TakeFollower(layer); follower.clip) {
    Start(layer, follower);
  } else if (layer.entry.loop) {
    // The overrun carries over: at 0.6 s, a 0.5 s loop resumes at 0.1 s. However many rounds a
    // frame spans, it completes once. Zero length is kept from `fmod`, which would give NaN.
    layer.time = clip.duration > 0 ? std::fmod(layer.time, clip.duration) : 0;
    layer.nextEvent = 0;
  } else {
    layer.ended = true;
  }
  // Emitted last, so that a listener's `Play` replaces the follower instead of being overwritten
  // by it.
  onComplete.Emit(clip.name);
}

// The queue comes first, even for a loop, then the clip's `next`, then the resting clip.
Animator::Entry Animator::TakeFollower(Layer& layer) {
  const auto [clip, loop] = layer.entry;
  if (!layer.queue.empty()) {
    const Entry queued = layer.queue.front();
    layer.queue.erase(layer.queue.begin());
    return queued;
  }
  if (!loop && !clip->next.empty()) {
    return EntryOf(clip->next);
  }
  // Only the first layer returns to rest. A resting clip that does not loop simply ends, rather
  // than restarting itself.
  const bool rests = !loop && !clip->hold && &layer == &_layers.front() && clip != _resting;
  return rests && _resting ? EntryOf(_resting->name) : Entry{};
}

}  // namespace qx
