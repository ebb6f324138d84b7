#pragma once

// Qt's warnings about damaged input (a seek past the end, bad XML) would
// flood the fuzzer's log and slow every run; the targets drop them.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}
