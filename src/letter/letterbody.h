#pragma once
// Writes a composed body (lettertexts.h) into the body of a rich-text editor, replacing what the
// body held; header and footer stay. The whole write is one undo step.
#include "letter/lettertexts.h"

namespace platform {
class RichTextEditor;
}

namespace letter {

void textSetzen(platform::RichTextEditor& editor, const TextAufbau& aufbau);

} // namespace letter
