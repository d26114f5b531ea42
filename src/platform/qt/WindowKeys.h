// Closing a window from the keyboard as the program's dialogs close.
#pragma once

class QWidget;

// Escape and the Close key (Ctrl+W) that reach `window` (no field inside it took them) close
// it. A dialog keeps its own Escape (it cancels) and takes the Close key from here; so does a
// window whose Escape means something else (`closeKeyOnly`).
void CloseFromKeyboard(QWidget* window, bool closeKeyOnly = false);
