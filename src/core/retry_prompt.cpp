/*
 * Shows the shared network-error popup and runs a probe beside it that dismisses it once a request
 * succeeds.
 */
#include "core/retry_prompt.h"

#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/config/game_config.h"
#include "engine/net/http_client.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

// Between the asks while the popup is up.
constexpr float kProbeSeconds = 5;

// `opening` ties the probe to one showing of the popup. If the popup has been reopened under
// another number, the old probe ends and leaves the new message alone.
Routine ProbeWhileAsked(Handle<InfoPopup> popup, std::uint64_t opening) {
  const auto asks = [popup, opening] {
    return popup && popup->isOpen() && !popup->isClosing() && popup->opening() == opening;
  };
  while (true) {
    co_await Seconds(kProbeSeconds);
    if (!asks()) {
      co_return;
    }
    const Ref<HttpTransfer> transfer = Service<HttpClient>().Send(
        {.url = Service<GameConfig>().serverListUrl(), .repeatable = true});
    co_await Until([transfer] { return transfer->isDone(); });
    // The popup may have closed or reopened while the request ran, so it is checked again before
    // the press. After a failed request the loop waits another 5 seconds.
    if (transfer->result == HttpResult::Success && asks()) {
      popup->OnBack();
      co_return;
    }
  }
}

}  // namespace

void RetryWhenReachable(const Handle<InfoPopup>& popup) {
  if (popup && popup->isOpen()) {
    Stage::Current().routines().Start(popup.get(), typeid(InfoPopup),
                                      ProbeWhileAsked(popup, popup->opening()));
  }
}

Routine AwaitRetry(std::string header, std::string body) {
  const Handle<InfoPopup> popup = SharedUI().networkError;
  const auto isClosed = [popup] { return !popup->isOpen(); };
  // The popup is shared: this neither displaces another failure's retry nor relies on its own.
  co_await Until(isClosed);
  popup->Init([] {}, header, body, "str_retry");
  RetryWhenReachable(popup);
  co_await Until(isClosed);
}

}  // namespace qx
