#pragma once

// What a test host may read of the editor behind a unit: the component
// exports Nubrik_EditorControls, which a host looks up by name in the
// bundle's executable. Plain C records, so that host and component need
// share no class.

#include "platform/audiounit/AudioUnit.h"

struct NubrikControlRecord
{
  int index;
  const char* className;  // the control's class; valid during the call
  int L, T, R, B;         // drawing rectangle, editor pixels at the current scale
  int param;              // -1 when unbound
  int hidden;
  int grayed;
  const char* tooltip;  // "" when none; valid during the call
};

typedef void (*NubrikControlVisitor)(void* context, const NubrikControlRecord* control);
// Reports the editor's size and visits every control in index order; false
// (nothing visited) when unit has no editor.
typedef bool (*NubrikEditorControlsProc)(AudioUnit unit, int* width, int* height, NubrikControlVisitor visit,
                                         void* context);
constexpr const char* kNubrikEditorControlsSymbol = "Nubrik_EditorControls";
