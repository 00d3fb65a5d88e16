#pragma once
#include <QString>

// The short names of the transaction types ("수입", "지출", "이체") and of the nine attribute codes
// as the lists show them; "NULL" for any other code.
QString TypeName(int type);
QString TTypeName(int attribute);
