#pragma once
// The tests' precompiled header: the shared one plus Qt Test, which every test includes whole.
#include "pch.h"
#ifdef __cplusplus
#include <QtTest>
#include <QSignalSpy>
#include <QApplication>
#include <QTemporaryDir>
#endif
