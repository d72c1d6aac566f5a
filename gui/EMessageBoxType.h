#pragma once

// The type IGraphics::ShowMessageBox takes: the buttons in the low four bits,
// and kMessageBoxError for a box that reports a failure (the system shows it
// as a stop alert).
enum EMessageBoxType
{
  kMessageBoxOK = 0,
  kMessageBoxOKCancel = 1,
  kMessageBoxYesNoCancel = 3,
  kMessageBoxYesNo = 4,
  kMessageBoxButtons = 0x0F,
  kMessageBoxError = 0x10
};
