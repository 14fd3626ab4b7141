// The word over the boards while the battle waits for the other player: after this client's READY
// the server holds the battle until every player has said it, or, for one who went away at the
// start, until that player comes back or loses the seat, also when this client was already in play.
// Without it the board looks live and says nothing for as long as two minutes.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

struct Contexts;

class OpponentWaitNotice : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);

 protected:
  void OnUpdate() override;

 private:
  bool WaitsForPlayer() const;
  bool AgainstPlayer() const;
  bool IsHeldInPlay(float delta);

  Contexts* _contexts = nullptr;
  Handle<Node> _panel;
  float _waited = 0;  // seconds since the battle began to wait
  // The master's time as last seen, and how long it has stood there; the pings' echoes so far, and
  // the seconds since the last.
  float _syncTime = 0;
  float _heldFor = 0;
  int _echoes = 0;
  float _sinceEcho = 0;
};

}  // namespace qx
