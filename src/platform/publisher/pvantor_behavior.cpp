/*
 * Subscribes to the SDK's events to log failures, and turns the answer to its initialization into
 * a routine that start-up can wait on.
 */
#include "platform/publisher/pvantor_behavior.h"

#include "engine/base/log.h"
#include "platform/publisher/pvantor.h"

namespace qx {
namespace {

template <class Result>
void LogFailureOf(const Result& result) {
  // Tests for null and not for empty, as an empty text also reports a failure.
  if (!result.error_message.isNull()) {
    Log::Error("{}: {}", TypeName(typeid(Result)), result.error_message.c_str());
  }
}

}  // namespace

QX_BEHAVIOUR(PVantorBehavior);

void PVantorBehavior::OnCreate() {
  SoleInstance::OnCreate();
  PVantor& sdk = PVantor::GetInstance();
  sdk.InitializeEvent.Connect(this, &PVantorBehavior::SdkInitializeHandler);
  sdk.AuthorizeResultEvent.Connect(this, LogFailureOf<AuthorizeResult>);
  sdk.SocialFriendsEvent.Connect(this, LogFailureOf<FriendsContainer>);
  sdk.InviteEvent.Connect(this, LogFailureOf<InviteResult>);
}

Routine PVantorBehavior::Initialize() {
  // Cleared before the request, so a retry after a failure waits for its own answer.
  _answered = false;
  PVantor::GetInstance().Initialize();
  co_await Until([this] { return _initialize || _answered; });
}

void PVantorBehavior::SdkInitializeHandler(const InitResult& result) {
  LogFailureOf(result);
  // Once true it stays true, even if a later answer reports failure.
  _initialize |= result.is_initialized;
  _answered = true;
}

}  // namespace qx
