/*
 * An empty struct with no members, guarded against a second inclusion.
 */
#pragma once

struct HighPart
{
};
