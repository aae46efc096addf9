// libFuzzer target for the save-text reader.
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

#include "save_text_fuzz.h"

namespace {

class Md5 : public platform::Digest {
 public:
  std::string Md5Hex(std::string_view bytes) override {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
      out.push_back(kHex[md[i] >> 4]);
      out.push_back(kHex[md[i] & 15]);
    }
    return out;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Md5 md5;
  if (const char* fault = fuzz::SaveTextInput(data, size, md5)) {
    std::fprintf(stderr, "save text fuzz: %s\n", fault);
    std::abort();
  }
  return 0;
}
