/*
 * Places the background picture at the origin with the size of one frame; its three mouse handlers
 * do nothing.
 */
#include "editor/IBackgroundControl.h"

IBackgroundControl::IBackgroundControl(IPlugBase* plug, const IBitmap* bitmap)
  : IBitmapControlExt(plug, 0, 0, bitmap)
{
}

void IBackgroundControl::OnMouseDown(int, int, IMouseMod*) {}

void IBackgroundControl::OnMouseUp(int, int, IMouseMod*) {}

void IBackgroundControl::OnMouseDblClick(int, int, IMouseMod*) {}
