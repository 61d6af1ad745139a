#pragma once
// The application log. Every Qt message of the process reaches
// nuvelMessageOutput; critical and fatal ones are written as records to the
// log file that the plug-in named on the command line; a record goes to the
// standard error (the user's terminal) only when no log file takes it, or
// when it is fatal. The first record of a process is preceded by a header
// naming the application, its build revision and the date. A fatal message,
// or one about a failed signal-slot connection ("Object::connect..."), ends
// the process once written.

#include <QFlags>
#include <QtGlobal>

class NuvelLogger
{
public:
    enum Option { LogDebug = 1, LogCritical = 2, LogOther = 4 };
    Q_DECLARE_FLAGS(Options, Option)

    static void SetLogFileName(char const* path);
    static Options getMask();
    static void setMask(Options mask);

    static void nuvelMessageOutput(QtMsgType type, char const* message);
    // The handler in the form Qt 5 installs (qInstallMessageHandler).
    static void messageHandler(QtMsgType type, QMessageLogContext const& context, QString const& message);
    static void install();
    // Makes the next record write the header again (tests).
    static void resetHeader();
};
Q_DECLARE_OPERATORS_FOR_FLAGS(NuvelLogger::Options)
