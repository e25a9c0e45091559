// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "soakreport.h"
#include "soakworld.h"

#include <QtCore/qlogging.h>

#include <csignal>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define PLSOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLSOAK_SANITIZED 1
#endif
#endif

#ifdef PLSOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Not owned; null means disarmed. The world must outlive the time it is armed, since a dying
// process reads its operation list from here.
const SoakWorld *armedWorld = nullptr;
QString armedReplay;
QtMessageHandler previousHandler = nullptr;
// A fatal Qt message reports first and then aborts the process, which brings SIGABRT to
// onSignal(); this flag stops a second report.
bool reported = false;

void reportDeath(const char *cause)
{
    if (!armedWorld || reported)
        return;
    // Set before printing, so that a crash inside print() does not start another report.
    reported = true;
    SoakReport::print(*armedWorld, armedReplay, QString::fromLocal8Bit(cause));
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        reportDeath(qPrintable(message));
    if (previousHandler)
        previousHandler(type, context, message);
}

void onSignal(int signalNumber)
{
    reportDeath(signalNumber == SIGABRT ? "abort" : "crash signal");
    // With the default action back in place, the raised signal ends the process with its own
    // status instead of entering this handler again.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

#ifdef PLSOAK_SANITIZED
void onSanitizerDeath()
{
    reportDeath("sanitizer error (see above)");
}
#endif

} // namespace

void SoakReport::arm(const SoakWorld *world, const QString &replay)
{
    armedWorld = world;
    armedReplay = replay;
    reported = false;
    // Installing twice would make onMessage() its own previousHandler, and a message would then
    // recurse without end.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previousHandler = qInstallMessageHandler(onMessage);
#ifdef PLSOAK_SANITIZED
    __sanitizer_set_death_callback(onSanitizerDeath);
#else
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signalNumber, onSignal);
#endif
}

void SoakReport::disarm()
{
    // The handlers stay installed; with no world armed, reportDeath() returns at once and messages
    // are still passed on.
    armedWorld = nullptr;
}

void SoakReport::print(const SoakWorld &world, const QString &replay, const QString &failure)
{
    const QStringList &operations = world.operations();
    std::fprintf(stderr, "soak: FAILED after operation %lld: %s\n", qlonglong(operations.size()),
                 qPrintable(failure));
    std::fprintf(stderr, "soak: shortest failing prefix (%lld operations):\n", qlonglong(operations.size()));
    for (qsizetype i = 0; i < operations.size(); ++i)
        std::fprintf(stderr, "%6lld  %s\n", qlonglong(i + 1), qPrintable(operations.at(i)));
    std::fprintf(stderr, "soak: replay with: %s\n", qPrintable(replay));
    std::fflush(stderr);
}
