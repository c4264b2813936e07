// The headless evaluation command of tubalon-calc:
//
//     tubalon-calc --eval TEXT [--value NAME=VALUE]...
//
// TEXT is evaluated as the property dialog does it, with a named-values table holding
// t = 20 and p = 100, each --value changing a row or adding one. Three lines are printed:
// the value in the 15-digit form, the error code and its message. Plain Qt Core: no
// application object is needed.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace tubalon {

// args: the arguments after the program name, starting with "--eval".
// Returns 0 when the code is 0, 1 for a formula error, 2 for a bad command line.
int RunEvalCommand(const QStringList& args, QTextStream& out);

// The evaluation of the command line without printing: `usage` says what is wrong with the
// command line (then nothing was evaluated), else `value` and the parser's `code` (0: none).
struct EvalOutcome {
    QString usage;
    long double value = 0;
    int code = 0;
};
EvalOutcome EvaluateCommand(const QStringList& args);
// A formula error code for programs ("division-by-zero", "unknown-function", ...;
// "formula-error" for the rare ones) and its Chinese text ("除数为零").
QString EvalErrorName(int code);
QString EvalErrorText(int code);

} // namespace tubalon
