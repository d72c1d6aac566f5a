// The editor's side of mouse and keyboard input.
#include "gui/IGraphics.h"

void IGraphics::ReleaseMouseCapture()
{
  mMouseCapture = mMouseX = mMouseY = -1;
}

// The popup of a list's texts and the in-place text field come with the
// input dispatch; until then a prompt offers nothing.
void IGraphics::PromptUserInput(IControl*, IParam*, IRECT*) {}
