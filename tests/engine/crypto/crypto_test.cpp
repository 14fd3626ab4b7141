/*
 * Checks digests, key derivation and AES against published results, and the message functions by
 * round trips, since their output changes from call to call. FromHex reads the vectors in either
 * case; ToHex writes capitals, so the expected strings are in capitals.
 */
#include "engine/crypto/crypto.h"

#include <gtest/gtest.h>

namespace qx::Crypto {
namespace {

// Each pair of digits becomes one byte, so "2b7e" gives 43 and 126.
Bytes FromHex(const std::string& text) {
  Bytes bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    bytes.push_back(std::stoi(text.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// RFC 1321, FIPS 180-2 and RFC 6070.
TEST(Crypto, DigestsAndKeysMatchThePublishedVectors) {
  EXPECT_EQ(ToHex(Md5("")), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(ToHex(Md5("abc")), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(ToHex(Sha256("abc")),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(ToHex(Pbkdf2("password", "salt", 4096, 20)),
            "4B007901B765489ABEAD49D926F721D065A429C1");
}

// RFC 4231, test case 2.
TEST(Crypto, HmacMatchesThePublishedVectorAndComparesWhole) {
  const Bytes signature = HmacSha256("Jefe", "what do ya want for nothing?");
  EXPECT_EQ(ToHex(signature), "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
  Bytes altered = signature;
  // Only one bit of the last byte differs, which a comparison that stops early would miss.
  altered.back() ^= 1;
  EXPECT_TRUE(SameBytes(signature, HmacSha256("Jefe", "what do ya want for nothing?")));
  EXPECT_FALSE(SameBytes(signature, altered));
  EXPECT_FALSE(SameBytes(signature, Bytes(signature.begin(), signature.end() - 1)));
}

// The first 16 bytes are the customary PKCS#5 example; the rest was computed independently.
TEST(Crypto, Pbkdf1GoesOnBeyondOneDigest) {
  // 32 bytes are more than the 20 of one SHA-1 digest, where the standard's PBKDF1 ends.
  EXPECT_EQ(ToHex(Pbkdf1("password", FromHex("7884010CBC1B66C5"), 1000, 32)),
            "DC19847E05C64D2FAF10EBFB4A3D2A20B4E35EFE47C649E328E30E1231F1F811");
}

// NIST SP 800-38A, F.2.1 and F.2.5.
TEST(Crypto, AesMatchesThePublishedVectors) {
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  const std::pair<const char*, const char*> cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "7649ABAC8119B246CEE98E9B12E9197D"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "F58C4C04D6E5F1BA779EABFB5F7BFBD6"}};
  for (const auto& [key, firstBlock] : cases) {
    const Bytes cipher = AesEncrypt(FromHex(key), iv, plain);
    // The plain text fills one block of 16 bytes exactly, and padding then adds a whole block. The
    // vectors have no padding, so only the first 32 digits are compared.
    EXPECT_EQ(cipher.size(), 2 * kAesBlockSize);
    EXPECT_EQ(ToHex(cipher).substr(0, 32), firstBlock);
    EXPECT_EQ(AesDecrypt(FromHex(key), iv, cipher), plain);
  }
  EXPECT_THROW(AesEncrypt("short", iv, plain), Error);
}

TEST(Crypto, MessagesDifferEachTimeAndDamagedOnesGiveNothing) {
  const Bytes key = RandomBytes(16);
  Bytes message = AesEncryptMessage(key, "hello");
  EXPECT_NE(message, AesEncryptMessage(key, "hello"));
  EXPECT_EQ(AesDecryptMessage(key, message), ByteView("hello").ToBytes());
  // None of these sizes has room for an IV and a whole cipher block.
  for (const std::size_t size : {0, 15, 16, 31}) {
    EXPECT_FALSE(AesDecryptMessage(key, ByteView(message.data(), size))) << size;
  }
  // CBC XORs the IV into the first plain block, so this bit lands in the padding: "hello" leaves
  // 11 bytes of value 11, and the last becomes 75, more than a block.
  message[kAesBlockSize - 1] ^= 0x40;
  EXPECT_FALSE(AesDecryptMessage(key, message));
}

}  // namespace
}  // namespace qx::Crypto
