#include "screens/GameUIForm.h"

namespace idletree {

void GameUIForm::OnOpen(const std::any&) {}

void GameUIForm::OnClose(bool, const std::any&) {}

void GameUIForm::OnUpdate(float, float) {}

}  // namespace idletree
