// The network message decoder on any bytes a peer could send: it never reads out of bounds, and
// whatever it accepts is one valid message that encodes back to exactly the bytes it came from.
#include "src/net/MessageCodec.h"

#include <cstdlib>

using namespace lanes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Message> decoded = MessageCodec::decode({data, size});
    if (!decoded) {
        return 0;
    }
    const std::vector<std::uint8_t> again = MessageCodec::encode(*decoded);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
        std::abort();
    }
    return 0;
}
