/*
 * Models a file dialog without any X calls. The constructor lists the folder's visible regular
 * files whose extension matches an allowed type, sorted. After that, the state is the typed field,
 * the selected row and the first visible row. Every box is derived from the class constants: each
 * sits below the one before, and the buttons are anchored to the bottom right. The input methods
 * change that state and report whether a redraw is needed. Once Accept or Cancel has set the
 * answer and marked the panel done, every input method except Scroll ignores input.
 */
#include "platform/x11/NubrikX11FilePanelState.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

NubrikX11FilePanelState::NubrikX11FilePanelState(const NubrikPanelShown& shown)
  : mOpen(shown.open), mFolder(shown.directory.stringByExpandingTildeInPath().utf8()), mField(shown.name.utf8())
{
  for (const NSString& t : shown.allowedTypes)
    mTypes.push_back(t.utf8());
  if (DIR* dir = ::opendir(mFolder.c_str()))
  {
    while (const dirent* e = ::readdir(dir))
    {
      const std::string name = e->d_name;
      struct stat st{};
      // Skips names starting with a dot (hidden files, "." and ".."), names of other types,
      // entries that stat cannot read, and anything that is not a regular file, such as a folder.
      // Because stat follows symbolic links, a link to a regular file is listed.
      if (name.empty() || name[0] == '.' || !Allowed(name) || ::stat((mFolder + "/" + name).c_str(), &st) != 0 ||
          !S_ISREG(st.st_mode))
        continue;
      mFiles.push_back(name);
    }
    ::closedir(dir);
  }
  // This is byte-wise string order, so "Zeta" sorts before "alpha".
  std::sort(mFiles.begin(), mFiles.end());
}

bool NubrikX11FilePanelState::Allowed(const std::string& name) const
{
  // With no allowed types, every file is listed.
  if (mTypes.empty())
    return true;
  // Only the text after the last dot counts, compared without case: with types {"wav"},
  // "take.1.WAV" matches, but a file named "wav" with no dot does not.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return false;
  for (const std::string& t : mTypes)
    if (::strcasecmp(name.c_str() + dot + 1, t.c_str()) == 0)
      return true;
  return false;
}

NubrikPixelRect NubrikX11FilePanelState::LabelBox() const
{
  return NubrikPixelRect{kMargin, kMargin, kWidth - 2 * kMargin, kLabelHeight};
}

NubrikPixelRect NubrikX11FilePanelState::FieldBox() const
{
  const NubrikPixelRect label = LabelBox();
  // Worked numbers: the label is at y 12 with height 18, so the field starts at y 34 (12 + 18 +
  // 4), is 26 high and is 396 wide (420 - 2 * 12).
  return NubrikPixelRect{kMargin, label.y + label.height + 4, kWidth - 2 * kMargin, kFieldHeight};
}

NubrikPixelRect NubrikX11FilePanelState::ListBox() const
{
  const NubrikPixelRect field = FieldBox();
  // The list starts at y 72 (34 + 26 + 12) and is 202 high; the extra 2 pixels leave a one-pixel
  // border above and below the rows, which RowBox insets by 1.
  return NubrikPixelRect{kMargin, field.y + field.height + kMargin, kWidth - 2 * kMargin, kVisibleRows * kRowHeight + 2};
}

NubrikPixelRect NubrikX11FilePanelState::RowBox(int file) const
{
  // Rows scrolled out of view or past the end get an empty box, so hit tests in ButtonPressed
  // never match them.
  if (file < mFirst || file >= mFirst + kVisibleRows || file >= int(mFiles.size()))
    return NubrikPixelRect{};
  const NubrikPixelRect list = ListBox();
  // For example, with mFirst 5, file 7 sits at y 113 (72 + 1 + 2 * 20).
  return NubrikPixelRect{list.x + 1, list.y + 1 + (file - mFirst) * kRowHeight, list.width - 2, kRowHeight};
}

NubrikPixelRect NubrikX11FilePanelState::OkBox() const
{
  // OK sits at x 318 (420 - 12 - 90) and y 300 (340 - 12 - 28); Cancel lands one margin and one
  // button width to its left, at x 216.
  return NubrikPixelRect{kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight, kButtonWidth,
                      kButtonHeight};
}

NubrikPixelRect NubrikX11FilePanelState::CancelBox() const
{
  const NubrikPixelRect ok = OkBox();
  return NubrikPixelRect{ok.x - kMargin - kButtonWidth, ok.y, kButtonWidth, kButtonHeight};
}

bool NubrikX11FilePanelState::CanAccept() const { return !mField.empty(); }

void NubrikX11FilePanelState::Select(int file)
{
  // Passing -1 clears the selection and leaves the field and scroll as they are. Otherwise the
  // field takes the file's name and the list scrolls just far enough to show it: with mFirst 0,
  // selecting file 12 makes mFirst 3.
  mSelected = file;
  if (file < 0)
    return;
  mField = mFiles[std::size_t(file)];
  if (file < mFirst)
    mFirst = file;
  else if (file >= mFirst + kVisibleRows)
    mFirst = file - kVisibleRows + 1;
}

void NubrikX11FilePanelState::Accept()
{
  if (!CanAccept())
    return;
  // The answer is the field's text, not the selected row, so a name typed after selecting is what
  // is returned.
  mAnswer = NubrikPanelAnswer::Choose(NSString(mField));
  mDone = true;
}

void NubrikX11FilePanelState::Cancel()
{
  mAnswer = NubrikPanelAnswer::Cancel();
  mDone = true;
}

bool NubrikX11FilePanelState::Type(const std::string& utf8)
{
  // A single control byte rejects the whole input rather than being filtered out. Typing clears
  // the selection, so a later Up or Down starts again from the first or last file.
  if (mDone || utf8.empty())
    return false;
  // Control characters name no file.
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
  mField += utf8;
  mSelected = -1;
  return true;
}

bool NubrikX11FilePanelState::KeyPressed(Key key)
{
  if (mDone)
    return false;
  switch (key)
  {
    // Return reports a change only when the field was non-empty and the panel therefore closed.
    case Key::kReturn: Accept(); return mDone;
    case Key::kEscape: Cancel(); return true;
    case Key::kBackspace:
    {
      if (mField.empty())
        return false;
      // A whole UTF-8 sequence.
      std::size_t end = mField.size() - 1;
      // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so both bytes of "é"
      // in "café" are erased together. A field made only of continuation bytes empties completely.
      while (end > 0 && (static_cast<unsigned char>(mField[end]) & 0xC0) == 0x80)
        --end;
      mField.erase(end);
      mSelected = -1;
      return true;
    }
    case Key::kUp:
    case Key::kDown:
    {
      if (mFiles.empty())
        return false;
      const int last = int(mFiles.size()) - 1;
      // With nothing selected, Down goes to the first file and Up to the last. Otherwise the step
      // is clamped at the ends, so Up on file 0 stays on 0 but still reports a change.
      const int next = mSelected < 0 ? (key == Key::kDown ? 0 : last)
                                     : std::clamp(mSelected + (key == Key::kDown ? 1 : -1), 0, last);
      Select(next);
      return true;
    }
  }
  return false;
}

bool NubrikX11FilePanelState::ButtonPressed(int x, int y, int clicks)
{
  if (mDone)
    return false;
  // The buttons act on release: a press only records which button was hit, and ButtonReleased
  // fires it only if the release is over that same button.
  mPressed = Pressed::kNone;
  if (OkBox().Contains(x, y))
  {
    mPressed = Pressed::kOk;
    return true;
  }
  if (CancelBox().Contains(x, y))
  {
    mPressed = Pressed::kCancel;
    return true;
  }
  for (int f = mFirst; f < int(mFiles.size()) && f < mFirst + kVisibleRows; ++f)
    if (RowBox(f).Contains(x, y))
    {
      // A double click accepts only when its first press had already selected this row; a double
      // click landing on a new row just selects it.
      const bool again = f == mSelected;
      Select(f);
      if (clicks >= 2 && again)
        Accept();
      return true;
    }
  return false;
}

bool NubrikX11FilePanelState::ButtonReleased(int x, int y)
{
  if (mDone)
    return false;
  const Pressed pressed = mPressed;
  mPressed = Pressed::kNone;
  if (pressed == Pressed::kOk && OkBox().Contains(x, y))
    Accept();
  else if (pressed == Pressed::kCancel && CancelBox().Contains(x, y))
    Cancel();
  // Reports a change whenever a press was pending, so the pressed look is redrawn even when the
  // release missed the button.
  return pressed != Pressed::kNone;
}

bool NubrikX11FilePanelState::Scroll(int steps)
{
  // For example, 25 files give a largest first row of 15; 8 files give 0, so the list never moves.
  const int most = std::max(0, int(mFiles.size()) - kVisibleRows);
  const int first = std::clamp(mFirst + steps, 0, most);
  const bool changed = first != mFirst;
  mFirst = first;
  return changed;
}

bool NubrikX11FilePanelState::Close()
{
  if (mDone)
    return false;
  Cancel();
  return true;
}
