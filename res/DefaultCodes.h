#pragma once
#include <QString>

// The built-in default categories and account kinds, as the text of a code file.
QString DefaultCodeText();
