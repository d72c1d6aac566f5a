/*
 * Checks that FillScopeColors writes every seed colour of the editor somewhere in the scope's
 * colour table.
 */
#include "editor/EditorColors.h"
#include "editor/ScopeColors.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(EditorColors, EverySeedColourIsInTheScopesTable)
{
  IColor table[kScopeNumColors];
  FillScopeColors(table);
  for (const IColor& seed : kScopeSeedColors)
    EXPECT_NE(std::find(std::begin(table), std::end(table), seed), std::end(table))
      << seed.A << ", " << seed.R << ", " << seed.G << ", " << seed.B;
}
