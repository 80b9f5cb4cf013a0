#pragma once
// The tests' precompiled header: the shared one plus Qt Test's classes. Not the whole QtTest module
// header, which brings all of Qt Core and makes the header a third larger and slower to load.
#include "pch.h"
#ifdef __cplusplus
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#endif
