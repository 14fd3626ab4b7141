/*
 * Runs HTTP requests on one libcurl multi handle, with a `Call` that owns the easy handle of each
 * request. `Send` only registers the call; bytes move when `Poll` runs libcurl, which hands body
 * data to `Receive` and reports ended transfers, which `Poll` passes to `Finish`. The caller holds
 * the `HttpTransfer` and the call just a weak reference to it, so an expired reference means both
 * "finished" and "dropped by the caller". `Poll` then erases such calls.
 */
#include "engine/net/http_client.h"

#include <cstdlib>

#include <curl/curl.h>

#include "engine/math/scalar.h"
#include "engine/time/clock.h"

namespace qx {
namespace {

// Redirects that are not followed count as errors too: a 302 to a request with headers ends as
// `ProtocolError`.
constexpr int kFirstErrorStatus = 300;
constexpr long kMaxRedirects = 8;
constexpr std::size_t kMaxBodySize = 256 << 20;
constexpr int kWaitSliceMilliseconds = 20;

CURLM* CreateMulti() {
  // The static makes libcurl's global start run once per process, however many clients are made.
  static const CURLcode kStarted = curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLM* multi = kStarted == CURLE_OK ? curl_multi_init() : nullptr;
  Check(multi != nullptr, "The HTTP client cannot start");
  return multi;
}

// How a server that hangs up on a request shows: closed, or reset with the request unread. Before
// a whole line of an answer, it has not answered.
bool IsHangUp(CURLcode code) {
  return code == CURLE_GOT_NOTHING || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR;
}

// The hosts that the user reaches without a proxy, and always loopback.
std::string DirectHosts() {
  // Setting `CURLOPT_NOPROXY` makes libcurl ignore the environment's own list, so that list is
  // read here and joined on. A "*" matches every host only when it stands alone, so it is passed
  // on unjoined.
  const char* listed = std::getenv("no_proxy") ? std::getenv("no_proxy") : std::getenv("NO_PROXY");
  const std::string hosts = listed ? listed : "";
  return hosts == "*" ? hosts : "localhost,127.0.0.0/8,::1," + hosts;
}

}  // namespace

// One request in flight.
class HttpClient::Call {
 public:
  Call(CURLM* multi, const HttpRequest& request, const Ref<HttpTransfer>& transfer)
      : _multi(multi), _transfer(transfer.shared()), _resends(request.repeatable ? 1 : 0) {
    Check(_easy != nullptr, "The HTTP request cannot start");
    Set(CURLOPT_URL, request.url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_NOPROXY, DirectHosts().c_str());
    Set(CURLOPT_NOSIGNAL, 1L);
    // Rounded up because libcurl takes 0 as no limit: 0.0004 seconds become 1 ms.
    Set(CURLOPT_TIMEOUT_MS, long{CeilToInt(request.timeoutSeconds * 1000)});
    Set(CURLOPT_FOLLOWLOCATION, long{request.headers.empty()});
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_WRITEFUNCTION, &Call::Receive);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_PRIVATE, this);
    SetHeaders(request);
    if (request.method == HttpMethod::Post) {
      // The size must come before the body, since `CURLOPT_COPYPOSTFIELDS` copies that many bytes
      // and would otherwise stop at the first zero byte. The copy means that the request need not
      // outlive this constructor. An empty body passes "" because a null pointer would make
      // libcurl ask a read callback for the data.
      Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      Set(CURLOPT_COPYPOSTFIELDS,
          request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
    }
    Check(curl_multi_add_handle(_multi, _easy.get()) == CURLM_OK, "The HTTP request cannot start");
  }

  // A call destroyed in flight reports `ConnectionError` to a caller who still holds the transfer.
  // After a normal end `_transfer` is already empty, and `Finish` changes nothing.
  ~Call() {
    curl_multi_remove_handle(_multi, _easy.get());
    Finish(CURLE_ABORTED_BY_CALLBACK);
  }

  // Finished, or wanted by nobody.
  bool isOver() const { return _transfer.expired(); }

  void Finish(CURLcode code) {
    // Removing and adding the handle starts the transfer over with the same options. `_transfer`
    // stays set, so `Poll` keeps the call and a later `curl_multi_perform` sends it. A second
    // hang-up finds `_resends` at 0 and is reported as an error.
    if (IsHangUp(code) && _resends > 0 && !isOver() && Info<long>(CURLINFO_HEADER_SIZE) == 0) {
      --_resends;
      curl_multi_remove_handle(_multi, _easy.get());
      Check(curl_multi_add_handle(_multi, _easy.get()) == CURLM_OK,
            "The HTTP request cannot start");
      return;
    }
    // Emptying `_transfer` is what makes `isOver` true, even while the caller keeps the result.
    const auto transfer = std::exchange(_transfer, {}).lock();
    if (!transfer) {
      return;
    }
    if (code != CURLE_OK) {
      *transfer = {.result = HttpResult::ConnectionError, .error = curl_easy_strerror(code)};
      return;
    }
    transfer->status = Info<long>(CURLINFO_RESPONSE_CODE);
    transfer->downloadProgress = 1;
    transfer->result = HttpResult::Success;
    if (transfer->status >= kFirstErrorStatus) {
      transfer->result = HttpResult::ProtocolError;
      transfer->error = fmt::format("HTTP status {}", transfer->status);
    }
  }

 private:
  // `curl_easy_setopt` is variadic and converts nothing, so the value must have the exact type
  // that the option expects: hence `1L` and `long{...}` above.
  template <class Value>
  void Set(CURLoption option, Value value) {
    curl_easy_setopt(_easy.get(), option, value);
  }

  template <class Value>
  Value Info(CURLINFO info) const {
    Value value{};
    curl_easy_getinfo(_easy.get(), info, &value);
    return value;
  }

  void SetHeaders(const HttpRequest& request) {
    // An empty "Expect" spares large bodies a round trip.
    _headers.reset(curl_slist_append(nullptr, "Expect:"));
    for (const auto& [name, value] : request.headers) {
      // libcurl reads "Name:" as an order to leave the header out; "Name;" sends it with an empty
      // value.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      Check(line.find_first_of("\r\n") == line.npos, "The header {} holds a line break", name);
      curl_slist_append(_headers.get(), line.c_str());
    }
    Set(CURLOPT_HTTPHEADER, _headers.get());
  }

  static std::size_t Receive(char* data, std::size_t, std::size_t size, void* self) {
    const Call& call = *static_cast<Call*>(self);
    const auto transfer = call._transfer.lock();
    // Taking fewer bytes than offered makes libcurl abort the transfer. With a body past the
    // limit, the caller sees a `ConnectionError` and keeps the bytes received so far.
    if (!transfer || transfer->body.size() + size > kMaxBodySize) {
      return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    transfer->body.insert(transfer->body.end(), bytes, bytes + size);
    if (const auto total = call.Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T); total > 0) {
      transfer->downloadProgress = Clamp01(static_cast<float>(transfer->body.size()) / total);
    }
    return size;
  }

  CURLM* _multi;
  std::weak_ptr<HttpTransfer> _transfer;
  int _resends;
  // libcurl does not copy this list, so it must outlive the transfer. Declared before `_easy`, it
  // is freed after it.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> _headers{nullptr, curl_slist_free_all};
  std::unique_ptr<CURL, void (*)(CURL*)> _easy{curl_easy_init(), curl_easy_cleanup};
};

HttpClient::HttpClient() : _multi(CreateMulti(), [](CURLM* multi) { curl_multi_cleanup(multi); }) {}

// Members are destroyed in reverse order, so the calls leave the multi handle before it is cleaned
// up.
HttpClient::~HttpClient() = default;

Ref<HttpTransfer> HttpClient::Send(const HttpRequest& request) {
  auto transfer = MakeRef<HttpTransfer>();
  _calls.push_back(std::make_unique<Call>(_multi.get(), request, transfer));
  return transfer;
}

void HttpClient::Poll() {
  if (_calls.empty()) {
    return;
  }
  int count = 0;
  curl_multi_perform(_multi.get(), &count);
  while (const CURLMsg* message = curl_multi_info_read(_multi.get(), &count)) {
    void* call = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &call);
    // The result is passed by value, because a resend inside `Finish` removes the handle and with
    // it the message. Calls are erased only after the loop, as `Finish` still runs on them here.
    static_cast<Call*>(call)->Finish(message->data.result);
  }
  std::erase_if(_calls, [](const auto& call) { return call->isOver(); });
}

void HttpClient::WaitForAll(float seconds) {
  const double deadline = MonotonicSeconds() + seconds;
  // The first `Poll` runs even when `seconds` is 0. The wait ends early on socket activity, and
  // one slice bounds how far it can run past the deadline.
  for (Poll(); inFlight() > 0 && MonotonicSeconds() < deadline; Poll()) {
    curl_multi_poll(_multi.get(), nullptr, 0, kWaitSliceMilliseconds, nullptr);
  }
}

}  // namespace qx
