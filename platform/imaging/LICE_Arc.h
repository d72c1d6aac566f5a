#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Round shapes about the centre (cx, cy), an integer coordinate naming a
// pixel's centre. Angles are in radians, 0 at 12 o'clock, growing clockwise.
// Outlines are one pixel wide and, like lines, paint the colour as opaque at
// the given opacity; with aa a pixel's weight falls off with its distance
// from the exact circle. Clipped to dest.

// The part of the circle of radius r between minAngle and maxAngle, running
// clockwise from the smaller to the larger whichever is given first; a span
// of a full turn or more is the whole circle.
void LICE_Arc(LICE_IBitmap* dest, float cx, float cy, float r, float minAngle, float maxAngle, LICE_pixel color,
              float alpha, int mode, bool aa);
void LICE_Circle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha, int mode, bool aa);

// The disc of radius r: without aa every pixel whose centre lies within r;
// with aa the edge pixels by how far they reach in. As a fill it takes the
// colour's alpha into account under LICE_BLIT_USE_ALPHA.
void LICE_FillCircle(LICE_IBitmap* dest, float cx, float cy, float r, LICE_pixel color, float alpha, int mode, bool aa);
