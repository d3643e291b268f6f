#include "app/desktop/SdlClipboard.h"

#include <string>

#include <SDL.h>

namespace idletree {

std::optional<std::string> SdlClipboard::GetText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();  // an empty text on failure, never null by contract
    if (text == nullptr) return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    if (copy.empty()) return std::nullopt;
    return copy;
}

bool SdlClipboard::SetText(std::string_view text) {
    const std::string copy(text);  // SDL wants a terminated text
    return SDL_SetClipboardText(copy.c_str()) == 0;
}

}  // namespace idletree
