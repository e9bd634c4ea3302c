// The player record's stored JSON: any text either loads as a record or is refused, and a loaded
// record writes back to a text that loads as the same record.
#include "src/progression/PersistableStateJson.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto record = lanes::PersistableStateJson::read(text);
    if (!record) {
        return 0;
    }
    const std::string written = lanes::PersistableStateJson::write(*record);
    const auto again = lanes::PersistableStateJson::read(written);
    if (!again || lanes::PersistableStateJson::write(*again) != written) {
        std::abort();
    }
    return 0;
}
