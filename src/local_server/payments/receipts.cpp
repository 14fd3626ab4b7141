#include "local_server/payments/receipts.h"

#include <algorithm>
#include <cctype>

#include "data/store/store_purchase.h"
#include "engine/crypto/crypto.h"
#include "engine/serial/json.h"
#include "engine/serial/json_value.h"
#include "engine/storage/descriptor.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "engine/text/text.h"
#include "local_server/backend.h"
#include "local_server/call.h"

namespace qx::local::Receipts {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kOrderIdDigits = 32;
constexpr char kPartSeparator = '.';
// Names what is signed, so that the key signs nothing else that could pass for a receipt.
constexpr char kPurpose[] = "quorvex store receipt";

struct Settings {
  String receiptKey;
};
QX_JSON(Settings, receiptKey);

bool IsHex(std::string_view text) {
  return std::ranges::all_of(
      text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Over a JSON list, so that no value can pass part of itself off as the next.
std::string Signature(std::string_view key, std::string_view product,
                      const PaymentParameters& order, std::string_view orderId,
                      std::string_view time) {
  const Json::Value signed_ = Json::Value::Array{
      kPurpose,     std::string(orderId), std::string(time),   std::string(product), order.type,
      order.userId, order.targetUserId,   order.gameProductId, order.holiday};
  return Crypto::ToHex(Crypto::HmacSha256(key, signed_.ToString()));
}

}  // namespace

std::string LoadKey(const std::string& dataDir) {
  const std::string path = dataDir + "/" + kSettingsFile;
  if (!Files::Exists(path)) {
    try {
      Files::WritePrivate(path,
                          Json::Write(Settings{Crypto::ToHex(Crypto::RandomBytes(kKeyBytes))}));
    } catch (const Error& error) {
      // A full disk, most likely: the folder is what the player has to see to.
      throw PathError(PathError::Kind::Folder, dataDir, error.what());
    }
  }
  // The player has to see to such a file, as to a damaged database: it is left as it is.
  const std::optional<std::string> text = Files::TryRead(path);
  if (!text) {
    const bool denied = errno == EACCES;
    throw PathError(denied ? PathError::Kind::NoRights : PathError::Kind::File, path,
                    fmt::format("Cannot read {}: {}", path, LastSystemError()));
  }
  // The key is written in hexadecimal digits: any other character in it is damage, which would
  // change the key and refuse the receipts that it signed before.
  const Ref<Settings> settings = Json::TryRead<Settings>(*text);
  const auto isDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (!settings || settings->receiptKey.size() < 2 * kKeyBytes ||
      !std::ranges::all_of(std::string_view(settings->receiptKey), isDigit)) {
    throw PathError(PathError::Kind::File, path,
                    fmt::format("{}: is damaged: it holds no key of {} hexadecimal digits or more "
                                "for the store's receipts",
                                path, 2 * kKeyBytes));
  }
  return settings->receiptKey;
}

std::string Sign(std::string_view key, std::string_view product, const PaymentParameters& order,
                 std::string_view orderId, std::int64_t time) {
  const std::string written = std::to_string(time);
  return fmt::format("{}{}{}{}{}", orderId, kPartSeparator, written, kPartSeparator,
                     Signature(key, product, order, orderId, written));
}

bool Redeem(Call& call, std::string_view product, const PaymentParameters& order) {
  const std::vector<std::string> parts =
      Text::Split(std::string(StoreReceipt::Of(order.gameVersion)), kPartSeparator);
  if (product.empty() || parts.size() != 3 || parts[0].size() != kOrderIdDigits ||
      !IsHex(parts[0]) || !Text::ParseLong(parts[1])) {
    return false;
  }
  const std::string expected =
      Signature(call.backend.receiptKey, product, order, parts[0], parts[1]);
  if (!Crypto::SameBytes(expected, parts[2])) {
    return false;
  }
  if (call.database.Value("SELECT user_id FROM store_receipts WHERE order_id = ?", {parts[0]})) {
    return false;
  }
  call.database.Run("INSERT INTO store_receipts (order_id, user_id, time) VALUES (?, ?, ?)",
                    {parts[0], order.userId, call.now});
  return true;
}

}  // namespace qx::local::Receipts
