/*
 * Silences X errors on one connection by replacing Xlib's per-error-code wire-to-error hooks. The
 * scoped object points codes 1 to 255 at Drop and puts the previous hooks back when it goes. The
 * static call installs DropWindowGone for good.
 */
#include "platform/x11/NubrikX11QuietErrors.h"

#include <X11/Xlibint.h>

namespace
{
using Hook = Bool (*)(Display*, XErrorEvent*, xError*);

// False: the error goes no further.
Bool Drop(Display*, XErrorEvent*, xError*) { return False; }

// True: the error goes on to the process's handler.
Bool DropWindowGone(Display*, XErrorEvent* error, xError*)
{
  // BadWindow and BadDrawable are always dropped. BadMatch is dropped only for a focus request and
  // goes on for any other request.
  return error->error_code == BadMatch && error->request_code != X_SetInputFocus;
}
}  // namespace

void NubrikX11QuietErrors::DropWindowGoneErrors(Display* display)
{
  XESetWireToError(display, BadWindow, &DropWindowGone);
  XESetWireToError(display, BadDrawable, &DropWindowGone);
  XESetWireToError(display, BadMatch, &DropWindowGone);
}

NubrikX11QuietErrors::NubrikX11QuietErrors(Display* display) : mDisplay(display)
{
  XSync(mDisplay, False);
  for (int code = 1; code < int(mPrevious.size()); ++code)
    mPrevious[std::size_t(code)] = reinterpret_cast<AnyHook>(XESetWireToError(mDisplay, code, &Drop));
}

NubrikX11QuietErrors::~NubrikX11QuietErrors()
{
  XSync(mDisplay, False);
  for (int code = 1; code < int(mPrevious.size()); ++code)
    XESetWireToError(mDisplay, code, reinterpret_cast<Hook>(mPrevious[std::size_t(code)]));
}
