#include "OpenSslRc4.h"

// The low-level RC4 calls are deprecated in OpenSSL 3 but remain its fastest RC4 path.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/rc4.h>

struct OpenSslRc4::Keyed {
  RC4_KEY key;
};

OpenSslRc4::OpenSslRc4(std::string_view key) : keyed_(std::make_unique<Keyed>()) {
  RC4_set_key(&keyed_->key, static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(key.data()));
}

OpenSslRc4::~OpenSslRc4() = default;

void OpenSslRc4::run(const uint8_t* in, uint8_t* out, size_t n) const {
  RC4_KEY k = keyed_->key;
  RC4(&k, n, in, out);
}
#pragma GCC diagnostic pop
