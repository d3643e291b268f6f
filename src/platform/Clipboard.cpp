/*
 * Passes clipboard calls to one process-wide backend that is never null, since both its creation
 * and SetBackend fall back to a text held in memory.
 */
#include "platform/Clipboard.h"

#include <utility>

namespace idletree {

namespace {

class MemoryClipboard : public Clipboard::Backend {
public:
    std::optional<std::string> GetText() override {
        // An empty text that was set therefore reads back as nothing, as the interface asks.
        if (m_text.empty()) return std::nullopt;
        return m_text;
    }
    bool SetText(std::string_view text) override {
        m_text.assign(text);
        return true;
    }

private:
    std::string m_text;
};

std::unique_ptr<Clipboard::Backend>& Current() {
    static std::unique_ptr<Clipboard::Backend> backend = std::make_unique<MemoryClipboard>();
    return backend;
}

}  // namespace

std::optional<std::string> Clipboard::Get() { return Current()->GetText(); }

bool Clipboard::Set(std::string_view text) { return Current()->SetText(text); }

void Clipboard::SetBackend(std::unique_ptr<Backend> backend) {
    Current() = backend ? std::move(backend) : std::make_unique<MemoryClipboard>();
}

}  // namespace idletree
