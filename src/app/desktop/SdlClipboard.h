#pragma once
// The system clipboard through SDL. Install it once the video subsystem is up and remove it
// (Clipboard::SetBackend(nullptr)) before SDL shuts down.
#include "platform/Clipboard.h"

namespace idletree {

class SdlClipboard : public Clipboard::Backend {
public:
    std::optional<std::string> GetText() override;
    bool SetText(std::string_view text) override;
};

}  // namespace idletree
