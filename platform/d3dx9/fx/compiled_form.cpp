#include "compiled_form.h"

namespace fx {

namespace {
const std::string kMagic = "ORVELFXO 1 ";
}

std::string encodeCompiled(const std::string& sourceName, const std::string& source) {
    std::string name = sourceName;
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    return kMagic + name + "\n" + source;
}

bool decodeCompiled(const std::string& bytes, std::string* sourceName, std::string* source) {
    // The header must start the bytes exactly; anything else is treated as plain source by the
    // caller.
    if (bytes.compare(0, kMagic.size(), kMagic) != 0) return false;
    const size_t end = bytes.find('\n');
    if (end == std::string::npos) return false;
    *sourceName = bytes.substr(kMagic.size(), end - kMagic.size());
    *source = bytes.substr(end + 1);
    return true;
}

}  // namespace fx
