#pragma once
#include <QString>
#include <gtest/gtest.h>

// Reference files for text output (reports, exports): the text must equal the checked-in file.
// With PW_REGENERATE_GOLDEN=1 in the environment the file is written from the text instead (and
// the check passes), so references change only on purpose. A difference fails with the lines
// that differ.
::testing::AssertionResult MatchesGolden(const QString& path, const QString& actual);
