#pragma once

class IPlugBase;

// Parameter access for the editor's menus, which read a parameter's value to
// check their items and write a chosen value straight into the parameter.
// Both happen under the plug-in mutex, since host threads read and write the
// same values.

// trunc(value) of the parameter; 0 for an index the plug-in does not have.
int MenuParamIndex(IPlugBase* plug, int paramIdx);

// The parameter takes the value (normalised or plain, limited to its range)
// and the plug-in's handler runs for it. The host is not told and no control
// bound to the parameter moves.
void SetMenuParam(IPlugBase* plug, int paramIdx, double value, bool normalized);
