/*
 * Loads or creates a 32-byte secret key, then encrypts values and hashes names with it.
 * fromKeyFile alternates between readKeyFile and createKeyFile for at most three rounds, while
 * failing system calls throw through fail(). The resulting box owns its copy of the key and wipes
 * it on destruction. seal and open share one layout, the nonce followed by tag and ciphertext,
 * whereas hashName is deterministic, so the same name finds the same row again.
 */
#include "engine/storage/SecretBox.h"

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t KEY_SIZE = crypto_secretbox_KEYBYTES;

// Appends the text of errno when it is nonzero, so a caller whose failure has no system cause must
// clear errno first.
[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    const std::string cause = errno != 0 ? fmt::format(" ({})", std::strerror(errno)) : "";
    throw std::runtime_error(fmt::format("Secure preference key {}: {}{}", file.string(), what, cause));
}

void initSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

// Closes the descriptor on every way out, including the throws from fail(). Copying is barred
// because two owners would close it twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int opened) : fd(opened) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int get() const { return fd; }

private:
    int fd;
};

// write may take only part of the data, so the loop goes on from where it stopped. A zero return
// counts as failure, since retrying it could loop forever.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The key is written to a private temporary file first and then linked into place, so no other
// process ever sees a half-written key, and of two first runs at once exactly one key wins.
bool createKeyFile(const std::filesystem::path& file, std::array<unsigned char, KEY_SIZE>& key) {
    const std::filesystem::path temporary = file.string() + fmt::format(".new-{}", ::getpid());
    ::unlink(temporary.c_str());
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        fail(temporary, "cannot create");
    }
    randombytes_buf(key.data(), key.size());
    // Synced before it is linked, so that after a power cut the final name does not stand for a
    // key that never reached the disk.
    if (!writeAll(fd.get(), key.data(), key.size()) || ::fsync(fd.get()) != 0) {
        ::unlink(temporary.c_str());
        fail(temporary, "cannot write");
    }
    // link fails with EEXIST when the name is taken, where rename would replace the other
    // process's key.
    const bool linked = ::link(temporary.c_str(), file.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (!linked && linkError != EEXIST) {
        errno = linkError;
        fail(file, "cannot create");
    }
    // On false, key holds random bytes that were not kept; the caller has to read the key from the
    // file instead.
    return linked;
}

// Missing and WrongSize are the outcomes fromKeyFile can recover from; other failures throw.
enum class KeyRead { Ok, Missing, WrongSize };

KeyRead readKeyFile(const std::filesystem::path& file, std::array<unsigned char, KEY_SIZE>& key) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return KeyRead::Missing;
        }
        fail(file, "cannot open");
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        fail(file, "cannot inspect");
    }
    if (!S_ISREG(info.st_mode)) {
        errno = 0;
        fail(file, "is not a regular file");
    }
    if ((info.st_mode & 077) != 0) {
        if (::fchmod(fd.get(), 0600) == 0) {
            Log::warning(fmt::format("Secure preference key {} was readable by others; narrowed it to 0600.",
                                     file.string()));
        } else {
            Log::warning(
                fmt::format("Secure preference key {} is readable by others and could not be narrowed "
                            "to 0600 ({}).",
                            file.string(), std::strerror(errno)));
        }
    }
    // One byte more than a key, so that a longer file shows: 40 bytes on disk read as 33 and give
    // WrongSize instead of passing for a 32-byte key.
    unsigned char buffer[KEY_SIZE + 1];
    ssize_t size = 0;
    do {
        size = ::read(fd.get(), buffer, sizeof buffer);
    } while (size < 0 && errno == EINTR);
    if (size < 0) {
        fail(file, "cannot read");
    }
    if (static_cast<std::size_t>(size) != KEY_SIZE) {
        return KeyRead::WrongSize;
    }
    std::memcpy(key.data(), buffer, KEY_SIZE);
    sodium_memzero(buffer, sizeof buffer);
    return KeyRead::Ok;
}

} // namespace

SecretBox SecretBox::fromKeyFile(const std::filesystem::path& keyFile) {
    initSodium();
    Key key{};
    // Three rounds are enough for this course: a damaged key is moved aside, another process wins
    // the creation, and the last round reads its key.
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (readKeyFile(keyFile, key)) {
        case KeyRead::Ok:
            return SecretBox(key);
        case KeyRead::WrongSize: {
            const std::filesystem::path aside = DamagedFile::keepAside(keyFile);
            Log::warning(fmt::format("Secure preference key {} is damaged; kept it as {} and made a new key.",
                                     keyFile.string(), aside.filename().string()));
            break;
        }
        case KeyRead::Missing:
            if (createKeyFile(keyFile, key)) {
                SecretBox box(key);
                sodium_memzero(key.data(), key.size());
                return box;
            }
            break; // someone else created it first: read theirs
        }
    }
    errno = 0;
    fail(keyFile, "keeps changing while it is read");
}

SecretBox::SecretBox(const Key& secret) : key(secret) {}

// Moving an array copies it, so the source is wiped to leave one copy. The moved-from box must not
// be used again.
SecretBox::SecretBox(SecretBox&& other) noexcept : key(other.key) {
    sodium_memzero(other.key.data(), other.key.size());
}

SecretBox::~SecretBox() {
    sodium_memzero(key.data(), key.size());
}

SecretBox::Bytes SecretBox::seal(const std::string& plainText) const {
    // With a 24-byte nonce and a 16-byte tag, a 5-byte text gives 45 bytes.
    Bytes sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plainText.size());
    unsigned char* nonce = sealed.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(), nonce,
                          key.data());
    return sealed;
}

std::optional<std::string> SecretBox::open(const Bytes& sealed) const {
    // Without this check the unsigned subtractions below could wrap around to huge sizes. Exactly
    // 40 bytes is long enough and stands for an empty text.
    if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    const unsigned char* nonce = sealed.data();
    const unsigned char* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    std::string plainText(cipherSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plainText.data()), cipher, cipherSize,
                                   nonce, key.data()) != 0) {
        return std::nullopt;
    }
    return plainText;
}

} // namespace engine

namespace engine {

std::string SecretBox::hashName(const std::string& name) const {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(name.data()),
                       name.size(), key.data(), key.size());
    // A 32-byte digest gives 64 hex digits; sodium_bin2hex also writes a NUL, which needs the 65th
    // place and is dropped again below.
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

} // namespace engine
