#pragma once

// Working state of one run of the parameter handler.
struct NubrikParamChangeState
{
  bool changed = false;     // the common tail re-sets the bands
  int band = -1;            // the one band that changed; -1: all six
  bool resetState = false;  // the tail also resets the bands' meter readings
};
