#pragma once
// The main screen (form GameUI, 100), opened by the menu procedure and kept open until the game
// shuts down. Its combat, labels, boosts and focus handling arrive with the screen itself.
#include "platform/UIForm.h"

namespace idletree {

class GameUIForm : public UIFormLogic {
public:
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace idletree
