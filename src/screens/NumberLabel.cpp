/*
 * Formats a value and records it with the notation serial for Show's next comparison.
 */
#include "screens/NumberLabel.h"

#include "core/NumberText.h"

namespace idletree {

void NumberLabel::Format(const BigDouble& value) {
    m_text->SetText(NumberText(value));
    m_last = value;
    m_notation = ScreenNotationSerial();
    m_shown = true;
}

}  // namespace idletree
