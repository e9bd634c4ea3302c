#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <sodium.h>
#include <string>
#include <vector>

namespace engine {

// Seals and opens values with libsodium's secretbox under one key kept in a key file. A sealed value
// is the random nonce followed by the ciphertext. Not for use outside engine/storage.
class SecretBox {
public:
    using Bytes = std::vector<unsigned char>;

    // The box of the key in `keyFile`, creating the file (mode 0600, never readable by others even
    // for a moment) when absent. A key file of the wrong size is renamed aside with a warning and a
    // new key made; one readable by others is narrowed to 0600 with a warning. Throws
    // std::runtime_error naming the file when it can be neither read nor created.
    static SecretBox fromKeyFile(const std::filesystem::path& keyFile);

    SecretBox(const SecretBox&) = delete;
    SecretBox& operator=(const SecretBox&) = delete;
    SecretBox(SecretBox&& other) noexcept;
    SecretBox& operator=(SecretBox&&) = delete;
    ~SecretBox();

    // `plainText` sealed under a fresh random nonce.
    Bytes seal(const std::string& plainText) const;
    // The plain text of `sealed`, or none when it was not sealed with this key or was altered.
    std::optional<std::string> open(const Bytes& sealed) const;
    // A keyed hash of `name` (hex), so that names which carry secrets never reach the file.
    std::string hashName(const std::string& name) const;

private:
    using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;
    explicit SecretBox(const Key& secret);

    Key key;
};

} // namespace engine
