#pragma once
// The system clipboard, for carrying a save line between machines. The window installs the real
// one; without it (the console, tests) an in-memory text stands in, kept for the whole process
// so that a restart of the game's state still finds what was copied.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace idletree {

class Clipboard {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        // The clipboard's text; nothing when it is empty, holds no text or cannot be read.
        virtual std::optional<std::string> GetText() = 0;
        // Whether the text was placed on the clipboard.
        virtual bool SetText(std::string_view text) = 0;
    };

    static std::optional<std::string> Get();
    static bool Set(std::string_view text);

    // Installs a backend; nullptr goes back to the in-memory one (which starts empty again).
    static void SetBackend(std::unique_ptr<Backend> backend);
};

}  // namespace idletree
