#pragma once
#include <QString>

// In a test run by X11TestMain.cpp: why there is no X display (empty when the run has one).
const QString& NoX11Display();
