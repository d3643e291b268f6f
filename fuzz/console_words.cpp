// The console's word splitter: any line either splits or is refused with the console's own
// error, and the words it gives, quoted again, split back to the same words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/ConsoleSession.h"

namespace {

std::string Quoted(const std::string& word) {
    std::string q = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    q += '"';
    return q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    try {
        words = idletree::SplitCommandWords(line);
    } catch (const idletree::ConsoleError&) {
        return 0;
    }
    std::string again;
    for (const std::string& w : words) {
        if (!again.empty()) again += ' ';
        again += Quoted(w);
    }
    if (idletree::SplitCommandWords(again) != words) std::abort();
    return 0;
}
