#pragma once

// The panel IGraphics::PromptForFile shows: a save panel for kFileSave, an
// open panel for anything else.
enum EFileAction
{
  kFileOpen = 0,
  kFileSave = 1
};
