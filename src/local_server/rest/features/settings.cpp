/*
 * Tells the client which versions are accepted, which game library is current and which of its
 * data to fetch anew. The library's digest and its text both come from
 * `call.backend.libraryDocument`, so they must stay the same bytes for a client to compare them.
 * Refresh orders take two requests: `GetValues` reads them and `ConfirmRefresh` confirms them.
 */
#include "data/rest/settings.h"

#include "data/rest/account.h"
#include "engine/base/version.h"
#include "engine/crypto/md5_hash.h"
#include "local_server/backend.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/refresh.h"

namespace qx::local {
namespace {

// The digest tells the client when the library has changed, so this never needs to.
constexpr std::int32_t kLibraryVersion = 1;
// Fills the version fields of both `GetSettings` and `GetValues`, so a change here reaches both
// answers.
constexpr char kOldestClient[] = "1.0.0";

SettingsRes GetSettings(Call&, const SettingsReq&) {
  return {kOldestClient, kOldestClient, kOldestClient};
}

ConfigsVersionRes GetLibraryVersion(Call& call, const ConfigsGetVersionReq&) {
  return {.version = kLibraryVersion,
          .clientVersion = AppVersion(),
          .hash = MD5Hash::CalcHash(call.backend.libraryDocument)};
}

// The very bytes that the digest is of.
std::string GetLibrary(Call& call, Account*, std::string_view json) {
  // The parsed request is dropped, as nothing in it changes the answer.
  ReadRequest<ConfigsGetDataReq>(json);
  return call.backend.libraryDocument;
}

CheckValuesRes GetValues(Call& call, Account& account, const CheckValuesReq&) {
  // One read gives a set of bits, and each flag below tests its own, so one answer can order
  // several refreshes.
  const std::int32_t orders = Refresh::Read(call, account);
  const auto ordered = [orders](Refresh::Order order) { return (orders & order) != 0; };
  return {.minClientVersion = kOldestClient,
          .minClientVersionIOS = kOldestClient,
          .minClientVersionAndroid = kOldestClient,
          .refresh = ordered(Refresh::kDay),
          .battlePassRefresh = ordered(Refresh::kBattlePass),
          .battlePassQuestsRefresh = ordered(Refresh::kBattlePassQuests),
          .shopRefresh = ordered(Refresh::kShop),
          .clanShopRefresh = ordered(Refresh::kClanShop),
          .leaguesRefresh = ordered(Refresh::kLeagues)};
}

ConfirmRefreshRes ConfirmRefresh(Call&, Account& account, const ConfirmRefreshReq&) {
  Refresh::Confirm(account);
  return {.confirm = true};
}

}  // namespace

void AddSettingsRoutes(Routes& routes) {
  routes.AddPublic<endpoint::GetSettings>(GetSettings);
  routes.AddPublic<endpoint::ConfigsGetVersion>(GetLibraryVersion);
  // Added by path with a raw handler, because the answer is the document's own text, not a
  // response struct.
  routes.Add(endpoint::ConfigsGetData::kPath, {.handle = GetLibrary});
  routes.Add<endpoint::GetValues>(GetValues);
  routes.Add<endpoint::ConfirmRefresh>(ConfirmRefresh);
}

}  // namespace qx::local
