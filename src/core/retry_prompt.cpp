#include "core/retry_prompt.h"

#include "core/bootstrap_ui/bootstrap_ui.h"

namespace qx {

Routine AwaitRetry(std::string header, std::string body) {
  const Handle<InfoPopup> popup = SharedUI().networkError;
  const auto isClosed = [popup] { return !popup->isOpen(); };
  // The popup is shared: this neither displaces another failure's retry nor relies on its own.
  co_await Until(isClosed);
  popup->Init([] {}, header, body, "str_retry");
  co_await Until(isClosed);
}

}  // namespace qx
