// Carries the calls of `RestController` to the server and back: encrypts and posts them, tells the
// player of a failure, and keeps each failed call until the player asks for a retry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "data/rest/rest_cipher.h"
#include "engine/routine/routine.h"

namespace qx {

class RestController;
struct Contexts;
struct HttpTransfer;

struct RestCall {
  int requestId = 0;
  std::string path;
  std::string json;
  // Decodes a decrypted answer, and gives what is to be done with it. Throws for a bad one.
  std::function<Action(const Bytes& answer)> decode;
  // When set, the server's refusal ends the call with this, in the place of a retry or silence. It
  // is given whether the player has been told why already.
  std::function<void(bool told)> refused;
};

class RestTransport {
 public:
  RestTransport(RestController& rest, Contexts& contexts);

  // Decrypts an answer's body and reads it with the call's decoder: the plain answer, and what is
  // to be done with it. Throws an `Error` for a body that does not decrypt or read.
  static std::pair<Bytes, Action> Decode(const RestCipher& cipher, const RestCall& call,
                                         const Bytes& body);

  void Post(RestCall call);
  // No call made so far is answered or sent again.
  void DropAll() { _calls.clear(); }

  const List<Ref<HttpTransfer>>& requests() const { return _requests; }
  // Whether a call to `path` is waiting for its answer.
  bool IsOpen(std::string_view path) const;

 private:
  struct OpenCall : RestCall {
    bool failed = false;
    // Failed on a full disk in a battle in play, and tried again while it runs and once it is over.
    bool waitsForPlay = false;
    // Tried again quietly while the word of a full disk stands.
    bool quiet = false;
    int emptyAnswers = 0;
  };

  void Send(const Ref<OpenCall>& call);
  Routine Exchange(Ref<OpenCall> call);
  void OnConnectionError(const Ref<OpenCall>& call, const HttpTransfer& transfer);
  void OnProtocolError(const Ref<OpenCall>& call, const HttpTransfer& transfer);
  void OnDiskFull(const Ref<OpenCall>& call, const HttpTransfer& transfer);
  void OnEmptyAnswer(const Ref<OpenCall>& call);
  void OnAnswer(const Ref<OpenCall>& call, const Bytes& body);
  void AnswerOlderSaves(const OpenCall& save, const Bytes& answer);

  void OfferRetry(const Ref<OpenCall>& call, std::string_view header, const std::string& body);
  bool isBattleInPlay() const;
  Routine RetryOutOfPlay();
  bool isDiskWordUp() const;
  Routine RetryWhileDiskFull();
  static constexpr float kHeldRetrySeconds = 5;
  static constexpr float kHeldRetryStep = 0.25f;
  void ReportServerError(const Ref<OpenCall>& call, const std::string& error);
  void TellDeveloper(const std::string& header, const std::string& body) const;
  void RetryAll();

  std::string RetryLaterText(const Bytes& answer, std::string_view minutes,
                             std::string_view body) const;
  std::string DiskFullFolder(const Bytes& body) const;
  bool IsWrongSession(const Bytes& body) const;
  bool IsSuperseded(const OpenCall& call) const;
  bool cheats() const;

  RestController& _rest;
  Contexts& _contexts;
  RestCipher _cipher;
  List<Ref<OpenCall>> _calls;  // not answered yet, oldest first
  List<Ref<HttpTransfer>> _requests;
  bool _retriesOutOfPlay = false;      // whether `RetryOutOfPlay` runs
  bool _retriesWhileDiskFull = false;  // whether `RetryWhileDiskFull` runs
  // The opening of the shared popup that tells of the server's full disk.
  std::optional<std::uint64_t> _diskWordOpening;
};

}  // namespace qx
